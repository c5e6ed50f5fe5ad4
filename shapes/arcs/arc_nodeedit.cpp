// Node editing of an arc: its nodes are the start, the end and the centre. A dragged end keeps
// the arc through its old middle, a dragged centre moves alone, and both ends moved together
// carry the arc along. The node commands make new shapes; the arc itself never changes.
#include <memory>
#include <new>

#include "foundation/dpointlist.h"
#include "foundation/dsize.h"
#include "foundation/geomconst.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcsupport.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/freeline.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/locate.h"
#include "shapes/core/pointmappers.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"
#include "shapes/lines/lineconst.h"

namespace {

// Without a node list no point counts as highlighted. The record itself is not tested here or in
// the next two methods, so callers check it first.
BOOL IsHighlighted(const CControlsParams* rec, const CDPoint& point)
{
    return rec->m_nodes && rec->m_nodes->Contains(point);
}

} // namespace

BOOL CArc::IsInEdit(const CControlsParams* rec) { return rec->m_shapes && rec->m_shapes->Contains(this); }

// Compares by content, because the edit copy is a duplicate made in TestEndsAgainst and therefore
// a different object from this arc.
BOOL CArc::IsEditCopy(const CControlsParams* rec) const
{
    return rec->m_editCopy && IsSameAs(rec->m_editCopy.get(), FALSE);
}

// ---- the moved geometry ------------------------------------------------------------------------

BOOL CArc::MoveEnd(CArc* copy, BOOL startSide, const CDPoint& moved, const CDPoint& middle) const
{
    const CDPoint& other = startSide ? m_end : Start();
    // Tested before the fit, since two equal ends and a middle do not determine one circle.
    if (moved.Equals(other)) {
        // The ends meet: the arc closes into the circle whose diameter runs through its middle.
        CDPoint centre;
        // With both ends at (0,0) and the old middle at (0,10), the centre becomes (0,5) and the
        // radius 5, so the circle still passes through the old middle. FALSE tells the caller that
        // a Recalc is due.
        centre.SetMidpoint(moved, middle);
        copy->SetGeometry(centre, moved, moved);
        return FALSE;
    }
    // The points go in as start, middle, end whichever side moved, so the copy keeps the arc's
    // order of ends.
    const BOOL fitted = startSide ? copy->FromTwoPoints(moved, middle, other)
                                  : copy->FromTwoPoints(Start(), middle, moved);
    return fitted;
}

// Applies the drag in rec to copy, which must already hold this arc's geometry. All positions are
// read from this arc and written to the copy. On FALSE the caller has to call Recalc on the copy,
// as MoveHandle and DrawNodeDrag do; nodeMoved tells separately whether a node of this arc took
// part.
BOOL CArc::ApplyDrag(CControlsParams* rec, CArc* copy, BOOL* nodeMoved)
{
    // TRUE when the copy was rebuilt by a three-point setting that succeeded last.
    BOOL rebuilt = FALSE;
    *nodeMoved = FALSE;
    const CDPoint f = rec->m_pickPoint;
    const CDPoint g = rec->m_currentPoint;
    CDPoint middle;
    PointAtHalfSweep(&middle);
    const BOOL editCopy = IsEditCopy(rec);
    const CDPoint start = Start();
    const CDPoint centre = Centre();
    if (rec->m_dragMode == kDragPickedPoint || rec->m_dragMode == kDragPickedPointInEdit) {
        if (!IsAtPoint(f, &rec->m_intersect))
            return FALSE;
        // With a list of shapes in edit, an arc outside it ignores this kind of drag. Without a
        // list the test is passed over and the arc takes part.
        if (rec->m_dragMode == kDragPickedPointInEdit && rec->m_shapes && !IsInEdit(rec))
            return FALSE;
        *nodeMoved = TRUE;
        // The edit copy sets just the dragged end, as its drag is tied to a constraint made in
        // TestEndsAgainst. Any other arc is refitted through its old middle.
        if (f.Equals(start)) {
            if (editCopy)
                copy->SetStartPoint(g);
            else
                rebuilt = MoveEnd(copy, TRUE, g, middle);
        } else if (f.Equals(m_end)) {
            if (editCopy)
                copy->SetEndPoint(g);
            else
                rebuilt = MoveEnd(copy, FALSE, g, middle);
        } else if (f.Equals(centre)) {
            copy->SetCentre(g);
            rebuilt = FALSE;
        } else {
            *nodeMoved = FALSE;
        }
        return rebuilt;
    }
    if (rec->m_dragMode != kDragSelectedNodes || !rec->m_nodes)
        return FALSE;
    // The offset is measured from the picked point to the current one, so a pick at (10,10)
    // dragged to (13,14) gives (3,4) for the whole selection.
    const CDSize offset(g.x - f.x, g.y - f.y);
    const BOOL inEdit = IsInEdit(rec);
    BOOL startMoved = FALSE;
    BOOL endMoved = FALSE;
    for (POSITION pos = rec->m_nodes->GetHeadPosition(); pos;) {
        const CDPoint* node = rec->m_nodes->GetNextPoint(pos);
        // The node list covers the whole selection and can hold points of other shapes, which are
        // passed over here.
        if (!node || !IsAtPoint(*node, &rec->m_intersect))
            continue;
        // A node shared with a shape in edit moves this arc only when the arc is in edit too.
        if (rec->m_share == 1 && rec->m_shapes && !inEdit && rec->m_shapes->IsAtPoint(*node, &rec->m_intersect))
            continue;
        // With m_nodeMove at 0 each end shifts by the offset: for the offset (3,4), an end at
        // (20,10) goes to (23,14). With another value it lands on the current point itself.
        auto movedFrom = [&](const CDPoint& p) {
            CDPoint out = g;
            if (rec->m_nodeMove == 0)
                OffsetPoint(p, offset, &out);
            return out;
        };
        // Within the edit copy just the picked node takes the direct route; another selected end
        // is still refitted through the middle.
        if (node->Equals(start)) {
            if (editCopy && node->Equals(f))
                copy->SetStartPoint(g);
            else
                rebuilt = MoveEnd(copy, TRUE, movedFrom(start), middle);
            startMoved = TRUE;
        } else if (node->Equals(m_end)) {
            if (editCopy && node->Equals(f))
                copy->SetEndPoint(g);
            else
                rebuilt = MoveEnd(copy, FALSE, movedFrom(m_end), middle);
            endMoved = TRUE;
        } else if (node->Equals(centre)) {
            copy->SetCentre(g);
            rebuilt = FALSE;
        }
        *nodeMoved = TRUE;
    }
    // Each refit above started from the opposite end in its old place, so after two of them the
    // copy reflects just the last one. When both ends have moved, the geometry is therefore set
    // again as a whole, replacing what the loop left.
    if (startMoved && endMoved) {
        const int sign = SignFromFlag(Direction());
        rebuilt = FALSE;
        // The other end is placed one sweep away from the dragged one at the old radius. With sign
        // +1 and a sweep of a quarter turn, a start dragged to 30 degrees puts the end at 120
        // degrees. When the end is dragged the sweep is subtracted, so 120 leads back to 30.
        if (editCopy && f.Equals(start)) {
            // The edit copy turns about its centre with the dragged start.
            copy->SetGeometry(centre, g, arcsupport::OnCircle(centre, m_radius, centre.AngleTo(g) + sign * m_sweep));
        } else if (editCopy && f.Equals(m_end)) {
            copy->SetGeometry(centre, arcsupport::OnCircle(centre, m_radius, centre.AngleTo(g) - sign * m_sweep), g);
        } else {
            // Centre, start and end shift by the same offset, which leaves radius and sweep as
            // they were.
            CDPoint c, s, e;
            OffsetPoint(centre, offset, &c);
            OffsetPoint(start, offset, &s);
            OffsetPoint(m_end, offset, &e);
            copy->SetGeometry(c, s, e);
        }
        // The node steps worked on this same copy, so the arc's own direction is set again before
        // the caller recalculates.
        copy->SetDirection(Direction());
    }
    return rebuilt;
}

// Returns a new shape that the caller owns: the dragged arc, or a circle when its ends have met.
// If no node moved it is a plain copy. A null result goes with kResultNoMemory in code.
CShape* CArc::MoveHandle(CControlsParams* rec, int layerId, ShapeResult* code)
{
    if (code)
        *code = kResultDone;
    std::unique_ptr<CArc> copy(static_cast<CArc*>(CreateCopy(FALSE)));
    if (!copy) {
        if (code)
            *code = kResultNoMemory;
        return nullptr;
    }
    BOOL nodeMoved = FALSE;
    const BOOL rebuilt = ApplyDrag(rec, copy.get(), &nodeMoved);
    if (layerId != kLayerAny)
        copy->SetLayer(layerId, nullptr);
    // The plain setters leave derived values to Recalc, while a successful three-point fit needs
    // no further call. This has to come before the ends are compared.
    if (!rebuilt)
        copy->Recalc();
    // The circle takes centre and start from the dragged copy but pen and brush from this arc. The
    // copy is then freed by its unique_ptr on return.
    if (copy->Start().Equals(copy->m_end)) {
        // The arc has closed: it becomes its circle.
        auto* circle = new (std::nothrow) CCircle(copy->Centre(), copy->Start(), copy->Direction(), &m_pen, &m_brush,
                                                  m_layer);
        if (!circle) {
            if (code)
                *code = kResultNoMemory;
            return nullptr;
        }
        if (layerId != kLayerAny)
            circle->SetLayer(layerId, nullptr);
        return circle;
    }
    return copy.release();
}

CShape* CArc::DragHandle(CControlsParams* rec, int layerId, ShapeResult* code)
{
    if (code)
        *code = kResultCannotApply;
    if (!rec)
        return nullptr;
    if (m_degenerate) {
        CSinglePoint point;
        return ToSinglePoint(&point) ? point.DragHandle(rec, layerId, code) : nullptr;
    }
    CShape* result = MoveHandle(rec, layerId, code);
    if (!result)
        return nullptr;
    // An open arc is left out. For the other kinds a brush on either the old or the new shape is
    // enough to report a changed fill.
    if (m_kind != kArcOpen && (!m_brush.IsEmpty() || !result->GetBrush().IsEmpty()))
        rec->m_fillChanged = 1;
    // The list receives a clone, so the caller still owns result. The failure flag is not read: a
    // clone that could not be added does not undo the drag.
    if (IsInEdit(rec) && rec->m_affectedShapes) {
        int failed = 0;
        rec->m_affectedShapes->AddCloneIfNew(result, &failed);
    }
    // Highlighting is looked up at the old positions and the new ones are recorded, so that the
    // selection follows the dragged nodes. An end highlighted at (10,10) and dragged to (13,14) is
    // entered as (13,14).
    if (rec->m_selectedPoints) {
        CDPoint p;
        if (IsHighlighted(rec, Start()) && result->GetStartPoint(&p))
            rec->m_selectedPoints->AddUnique(p);
        if (IsHighlighted(rec, m_end) && result->GetEndPoint(&p))
            rec->m_selectedPoints->AddUnique(p);
        if (IsHighlighted(rec, Centre()) && result->GetCentre(&p))
            rec->m_selectedPoints->AddUnique(p);
    }
    // The kind has changed when the arc closed into a circle, or when the drag made it degenerate.
    const auto* arc = dynamic_cast<const CArc*>(result);
    if (!arc || arc->IsDegenerate() != m_degenerate)
        rec->m_kindChanged = 1;
    return result;
}

// ---- node commands -----------------------------------------------------------------------------

CShape* CArc::CopyForNodeEdit(int command, CControlsParams* rec, int layerId, CDPointList* nodesOut,
                              CShapeList* editList, int* absorbed, ShapeResult* code)
{
    // A local takes the place of a missing absorbed pointer, so the code below can write through
    // it without testing.
    int absorbedLocal = 0;
    if (!absorbed)
        absorbed = &absorbedLocal;
    *absorbed = 0;
    if (code)
        *code = kResultDone;
    if (!rec)
        return nullptr;
    if (m_degenerate) {
        CSinglePoint point;
        return ToSinglePoint(&point) ? point.CopyForNodeEdit(command, rec, layerId, nodesOut, editList, absorbed, code)
                                     : nullptr;
    }
    const BOOL selected = IsInEdit(rec);
    // These commands act on an arc in edit; for any other arc they fall through to the plain
    // duplicate below. Deleting a node is not among them, because it goes by highlighted ends
    // instead.
    const BOOL selectedOnly = command == kNodeEditAddNode || command == kNodeEditToLine || command == kNodeEditToCurve
                              || command == kNodeEditFlip || command == kNodeEditDeleteSegment
                              || command == kNodeEditAdjust;
    CShape* result = nullptr;
    // Separates an arc that is meant to disappear from a command that produced nothing. In the
    // second case the caller gets a duplicate of the arc.
    bool noResult = false;
    bool offerResult = true;
    if (!selectedOnly || selected) {
        switch (command) {
        case kNodeEditAddNode: {
            // Two arcs meeting at the middle, in a path.
            CDPoint middle;
            PointAtHalfSweep(&middle);
            // Both pieces keep the arc's centre and direction and share the middle point, so the
            // outline stays the same. An arc from 0 to 90 degrees becomes one from 0 to 45 and one
            // from 45 to 90.
            CArc first(Centre(), Start(), middle, Direction(), &m_pen, &m_brush, m_kind, m_layer);
            CArc second(Centre(), middle, m_end, Direction(), &m_pen, &m_brush, m_kind, m_layer);
            int failed = 0;
            // The pieces live on the stack, so both lists take clones. Having been offered here
            // one by one, they make a further offer of the whole path needless, hence offerResult
            // is cleared below.
            if (editList) {
                editList->AddCloneIfNew(&first, &failed);
                editList->AddCloneIfNew(&second, &failed);
            }
            CShapeListD segments;
            segments.AddCloneTail(&first);
            segments.AddCloneTail(&second);
            if (CShape* path = MakePathOfPieces(kClosingPathKind, &m_pen, &m_brush, m_layer, segments)) {
                path->Recalc();
                result = path;
                offerResult = false;
            }
            break;
        }
        case kNodeEditDeleteNode:
            // The start is tested first, so when both ends are highlighted just the start's branch
            // runs.
            if (IsHighlighted(rec, Start())) {
                if (rec->m_startCode == kNodeFreeEnd) {
                    noResult = true;
                } else if (rec->m_startNeighbour) {
                    // The previous shape reaches over this arc to its end: the arc goes.
                    CShape* trial = nullptr;
                    // The trial shape serves to learn whether the neighbour can reach this arc's
                    // end, and is deleted at once. The caller learns of the success through
                    // absorbed. If the neighbour cannot reach, the arc stays as a duplicate.
                    if (rec->m_startNeighbour->ExtendTo(this, rec->m_joinPoint, 0, &trial)) {
                        delete trial;
                        *absorbed = 1;
                        noResult = true;
                    }
                }
            } else if (IsHighlighted(rec, m_end)) {
                // At this end the roles are reversed: this arc is the one extended to its
                // neighbour, and m_joinDone carries the outcome to the code after the switch.
                if (rec->m_endCode == kNodeFreeEnd)
                    noResult = true;
                else if (rec->m_endNeighbour)
                    rec->m_joinDone = ExtendTo(rec->m_endNeighbour, rec->m_joinPoint, 0, &result);
            }
            break;
        case kNodeEditToLine:
            result = new (std::nothrow) CLine(Start(), m_end, &m_pen, &m_brush, m_layer);
            if (!result && code)
                *code = kResultNoMemory;
            break;
        case kNodeEditToCurve:
            result = ToPolyCurve(nullptr);
            if (!result && code)
                *code = kResultNoMemory;
            // A short arc is one Bezier piece and stands as that curve.
            if (result) {
                // The replacement takes over from the first curve, which is deleted here. When
                // there is none, the first curve remains the result.
                if (CShape* curve = result->MakeReplacement(kLayerAny, &rec->m_transform)) {
                    delete result;
                    result = curve;
                }
            }
            break;
        case kNodeEditFlip: {
            // The arc on the other side of its chord.
            CFreeLine chord;
            CDPoint mirrored;
            // The chord has to be recalculated between being set and being used as the mirror,
            // which the comma expression ensures.
            if (chord.SetTwoPoints(Start(), m_end) && (chord.Recalc(), MirrorPoint(Centre(), &chord, &mirrored))) {
                auto* copy = static_cast<CArc*>(CreateCopy(FALSE));
                if (copy) {
                    // For ends (0,0) and (8,0) the centre (4,3) moves to (4,-3). Direction has to
                    // turn as well: an anticlockwise arc dipping to (4,-2) then rises to (4,2),
                    // whereas with the old direction it would run the long way round through
                    // (4,-8).
                    copy->SetCentre(mirrored);
                    copy->SetDirection(Direction() ? kArcAnticlockwise : kArcClockwise);
                    copy->Recalc();
                }
                result = copy;
            } else if (code) {
                *code = kResultCannotApply;
            }
            break;
        }
        // Null with kResultDone means the arc is gone, so callers must read the code and not take
        // null for a failure.
        case kNodeEditDeleteSegment:
            noResult = true;
            break;
        case kNodeEditAdjust:
            if (rec->m_adjusted) {
                // A duplicate is handed out because the caller owns the result while the record
                // keeps its own adjusted shape.
                result = static_cast<CShape*>(rec->m_adjusted->Duplicate());
                if (!result && code)
                    *code = kResultNoMemory;
            }
            break;
        default:
            break;
        }
    }
    if (result) {
        if (layerId != kLayerAny)
            result->SetLayer(layerId, nullptr);
    } else if (!noResult) {
        // A join that succeeded without making a shape leaves nothing to return; a duplicate here
        // would bring the arc back beside the joined shape.
        if (rec->m_joinDone)
            return nullptr;
        result = static_cast<CShape*>(Duplicate());
        if (!result) {
            if (code)
                *code = kResultNoMemory;
            return nullptr;
        }
    }
    // After a join neither list is touched. Otherwise this runs once the layer is set, so the
    // clone in editList carries it.
    if (result && !rec->m_joinDone) {
        if (selected && editList && offerResult) {
            int failed = 0;
            editList->AddCloneIfNew(result, &failed);
        }
        // Unlike in DragHandle, the result's own ends are looked up among the highlighted points,
        // so an end that the command moved elsewhere drops out.
        if (nodesOut) {
            CDPoint p;
            if (result->GetStartPoint(&p) && IsHighlighted(rec, p))
                nodesOut->AddUnique(p);
            if (result->GetEndPoint(&p) && IsHighlighted(rec, p))
                nodesOut->AddUnique(p);
        }
    }
    return result;
}

BOOL CArc::IsNodeInList(CDPointList* nodes, CIntersectParams*)
{
    // As a single point would: only the far end joins a chain.
    return nodes && !m_degenerate && nodes->Contains(m_end);
}

// Returns what AddBlankCopy reported for the ghost list, or 0 when there is no list; the markers
// do not affect it.
int CArc::AddNodeToJoin(const CDPoint& point, CControlsParams* rec, int addAtTail)
{
    if (!rec)
        return 0;
    const int added = rec->m_ghosts ? rec->m_ghosts->AddBlankCopy(this, addAtTail) : 0;
    if (rec->m_markers)
        rec->m_markers->AddUnique(point);
    // Must come before the IsEditCopy test below, since this call may make the edit copy from this
    // very arc.
    TestEndsAgainst(rec);
    if (!rec->m_markers)
        return added;
    const CDPoint start = Start();
    if (!IsEditCopy(rec)) {
        if (point.Equals(start) || point.Equals(m_end))
            rec->m_markers->AddUnique(Centre());
    } else if (point.Equals(start)) {
        // When the opposite end is the one being dragged, the start is named, which matches the
        // point already added above. In other cases the centre is marked.
        rec->m_markers->AddUnique(m_end.Equals(rec->m_pickPoint) ? start : Centre());
    } else if (point.Equals(m_end)) {
        rec->m_markers->AddUnique(start.Equals(rec->m_pickPoint) ? m_end : Centre());
    }
    return added;
}

// ---- the drag's constraint, acceptance and preview -----------------------------------------------

int CArc::TestEndsAgainst(CControlsParams* rec)
{
    // The first arc to make a constraint keeps it for the whole record; later calls leave it and
    // the edit copy alone.
    if (!rec || m_degenerate || rec->m_constraintMade)
        return FALSE;
    const CDPoint f = rec->m_pickPoint;
    const CShapePen pen(kPenStylePlain);
    CShapeBrush empty;
    empty.SetNone();
    std::unique_ptr<CShape> constraint;
    if (f.Equals(Centre())) {
        // The centre keeps the chord's ends on the circle only along the chord's bisector.
        auto bisector = std::make_unique<CFreeLine>(pen, empty, m_layer);
        if (!bisector->SetPerpendicularBisector(Start(), m_end))
            return FALSE;
        bisector->Recalc();
        // An end that moves under m_nodeMove is held to the arc's own circle, so the constraint is
        // built from the present centre and start.
        constraint = std::move(bisector);
    } else if (rec->m_nodeMove && (f.Equals(Start()) || f.Equals(m_end))) {
        constraint = std::make_unique<CCircle>(Centre(), Start(), Direction(), &pen, &empty, m_layer);
    } else {
        return FALSE;
    }
    // The record is written after every check has passed, so a return of FALSE leaves it
    // untouched. It owns both the constraint and the duplicate by which IsEditCopy later
    // recognises this arc.
    rec->m_constraint = std::move(constraint);
    rec->m_editCopy.reset(static_cast<CShape*>(Duplicate()));
    rec->m_constraintMade = 1;
    return TRUE;
}

// Answers in advance whether the drag would give a valid arc, with the same middle point and fits
// as ApplyDrag but without building a shape. Where there is nothing to check the answer is TRUE.
BOOL CArc::CanJoinNodes(CControlsParams* rec)
{
    if (!rec || m_degenerate)
        return TRUE;
    const CDPoint f = rec->m_pickPoint;
    const CDPoint g = rec->m_currentPoint;
    CDPoint middle;
    PointAtHalfSweep(&middle);
    const CDPoint start = Start();
    auto fits = [&](const CDPoint& moved, const CDPoint& other, BOOL startSide) -> BOOL {
        // Ends that meet close into a circle, which fails when they meet at the middle itself:
        // centre and rim would then coincide and the radius be zero.
        if (moved.Equals(other)) {
            CDPoint centre;
            centre.SetMidpoint(moved, middle);
            return !centre.Equals(moved);
        }
        return startSide ? CCircle::CanFitThreePoints(moved, middle, other)
                         : CCircle::CanFitThreePoints(start, middle, moved);
    };
    if (rec->m_dragMode == kDragPickedPoint || rec->m_dragMode == kDragPickedPointInEdit) {
        // The edit copy passes because its dragged end is set directly and needs no three-point
        // fit.
        if (f.Equals(start))
            return IsEditCopy(rec) || fits(g, m_end, TRUE);
        if (f.Equals(m_end))
            return IsEditCopy(rec) || fits(g, start, FALSE);
        return TRUE;
    }
    if (rec->m_dragMode != kDragSelectedNodes || !rec->m_nodes)
        return TRUE;
    const CDSize offset(g.x - f.x, g.y - f.y);
    // Holds the verdict on the last end seen. That is enough, because it is used when at most one
    // end has moved.
    BOOL answer = TRUE;
    BOOL startMoved = FALSE;
    BOOL endMoved = FALSE;
    for (POSITION pos = rec->m_nodes->GetHeadPosition(); pos;) {
        const CDPoint* h = rec->m_nodes->GetNextPoint(pos);
        if (!h || (IsEditCopy(rec) && h->Equals(f)))
            continue;
        CDPoint moved;
        if (h->Equals(start)) {
            OffsetPoint(start, offset, &moved);
            answer = fits(moved, m_end, TRUE);
            startMoved = TRUE;
        } else if (h->Equals(m_end)) {
            OffsetPoint(m_end, offset, &moved);
            answer = fits(moved, start, FALSE);
            endMoved = TRUE;
        }
    }
    // Both ends moved: the arc only moves or turns.
    return startMoved && endMoved ? TRUE : answer;
}

// Runs the same steps as MoveHandle on a stack copy, so the preview agrees with the shape the drag
// will produce, and then adds the handles of the moved nodes.
void CArc::DrawNodeDrag(CDrawParams* ctx, CControlsParams* rec, CDPointList* drawnHandles)
{
    if (!ctx || !rec)
        return;
    if (m_degenerate) {
        CSinglePoint point;
        if (ToSinglePoint(&point))
            point.DrawNodeDrag(ctx, rec, drawnHandles);
        return;
    }
    CArc preview(Direction(), &m_pen, &m_brush, m_kind, m_layer);
    preview.SetGeometry(Centre(), Start(), m_end);
    BOOL nodeMoved = FALSE;
    const BOOL rebuilt = ApplyDrag(rec, &preview, &nodeMoved);
    if (!rebuilt)
        preview.Recalc();
    if (preview.Start().Equals(preview.m_end)) {
        // Closed: the preview is the whole circle.
        if (preview.Centre().Equals(preview.Start()))
            return;
        CCircle circle(preview.Centre(), preview.Start(), Direction(), &m_pen, &m_brush, m_layer);
        circle.DrawWithFillList(ctx, rec->m_dragMode, this, rec->m_shapes);
    } else {
        preview.DrawWithFillList(ctx, rec->m_dragMode, this, rec->m_shapes);
    }
    if (!nodeMoved)
        return;
    // Handles are drawn through a copy of the context, whose state is copied back at the end. The
    // list of drawn handles is passed along so that a node shared by several shapes gets one
    // handle.
    CDrawParams handles(*ctx);
    DrawHandleOnce(&handles, preview.Centre(), kHandleCentre, drawnHandles);
    if (rec->m_dragMode == kDragSelectedNodes) {
        // In a drag of selected nodes an end that lies at the picked point gets no handle here.
        if (preview.Start().NotEquals(rec->m_pickPoint))
            DrawHandleOnce(&handles, preview.Start(), kLineHandleStart, drawnHandles);
        if (preview.m_end.NotEquals(rec->m_pickPoint))
            DrawHandleOnce(&handles, preview.m_end, kLineHandleEnd, drawnHandles);
    }
    ctx->CopyState(handles);
}

// Draws nothing itself for a proper arc: it marks in the record which node commands can be
// offered. Deleting a node depends on a highlighted end, the others on the arc being in edit.
void CArc::DrawNodes(CControlsParams* rec)
{
    if (!rec)
        return;
    if (m_degenerate) {
        CSinglePoint point;
        if (ToSinglePoint(&point))
            point.DrawNodes(rec);
        return;
    }
    if (IsInEdit(rec)) {
        rec->SetAvailable(kAvailAddNode);
        rec->SetAvailable(kAvailToLine);
        rec->SetAvailable(kAvailToCurve);
        rec->SetAvailable(kAvailDeleteSegment);
        rec->SetAvailable(kAvailFlip);
    }
    if (IsHighlighted(rec, Start()) || IsHighlighted(rec, m_end))
        rec->SetAvailable(kAvailDeleteNode);
}

BOOL CArc::TestNodeSelection(int code, CControlsParams* rec)
{
    if (!rec || IsLockedIn(rec->m_drawParams))
        return FALSE;
    if (m_degenerate) {
        CSinglePoint point;
        return ToSinglePoint(&point) && point.TestNodeSelection(code, rec);
    }
    // The range test relies on the command codes being consecutive from add node to adjust.
    // Turning into an arc is refused, as this shape already is one.
    if (code < kNodeEditAddNode || code > kNodeEditAdjust || code == kNodeEditToArc)
        return FALSE;
    const BOOL endHighlighted = IsHighlighted(rec, Start()) || IsHighlighted(rec, m_end);
    if (code == kNodeEditDeleteNode)
        return endHighlighted;
    // A highlighted end is enough here, although CopyForNodeEdit carries out most commands just
    // for an arc in edit and otherwise returns a duplicate.
    return endHighlighted || IsInEdit(rec);
}

// ---- snapping ------------------------------------------------------------------------------------

BOOL CArc::AttachNearest(CAttach* attach)
{
    if (!attach || IsFilteredOut(&attach->m_params))
        return FALSE;
    if (m_degenerate) {
        CSinglePoint point;
        ToSinglePoint(&point);
        if (!point.AttachNearest(attach))
            return FALSE;
        attach->m_foundShape = this;
        return TRUE;
    }
    if (m_closing) {
        if (!m_closing->AttachNearest(attach))
            return FALSE;
        attach->m_displayShape = this;
        return TRUE;
    }
    const CDPoint& c = attach->m_cursor;
    BOOL taken = FALSE;
    BOOL nearestTaken = FALSE;
    // The comparison is strict, so at equal distance the earlier offer stays. With the best at 5,
    // an end at distance 3 is taken and a middle also at 3 is then refused.
    auto offer = [&](const CDPoint& p, double d, int kind) {
        if (d < attach->m_bestDistance) {
            attach->m_best = p;
            attach->m_bestDistance = d;
            attach->m_found = 1;
            attach->m_kind = kind;
            taken = TRUE;
        }
    };
    // Makes no comparison of its own, because d was checked against the best before the switch. In
    // mode 2 it therefore replaces a foot or touching point offered just before.
    auto nearestPoint = [&](double d) {
        CDPoint foot;
        double best = DBL_MAX;
        if (NearestPointForLocate(c, &foot, &best, &attach->m_params)) {
            attach->m_best = foot;
            attach->m_bestDistance = d;
            attach->m_found = 1;
            attach->m_kind = kAttachNearest;
            taken = nearestTaken = TRUE;
        }
    };
    if (attach->m_allowNearest || attach->m_allowPerpendicular || attach->m_tangent) {
        // An arc whose distance is not below the best so far is passed over for all modes; its
        // ends, middle and centre are still offered afterwards.
        const double d = DistanceTo(c, &attach->m_params, TRUE);
        if (d < attach->m_bestDistance) {
            switch (attach->m_mode) {
            case 0:
                if (attach->m_allowNearest)
                    nearestPoint(d);
                break;
            case 1: {
                CDPoint foot;
                double best = DBL_MAX;
                if (NearestPointForLocate(c, &foot, &best, &attach->m_params)) {
                    // One foot is offered under a single kind, with perpendicular before tangent
                    // and tangent before nearest.
                    offer(foot, d, attach->m_allowPerpendicular ? kAttachPerpendicular
                                                                : (attach->m_tangent ? kAttachTangent : kAttachNearest));
                    nearestTaken = taken;
                }
                break;
            }
            case 2: {
                if (attach->m_allowPerpendicular) {
                    CDPoint feet[2];
                    int n = 0;
                    // The array has room for two points, which is the most a line through the
                    // reference and the centre can meet on a circle.
                    GetPointsOnCircle(attach->m_reference, feet, &n, &attach->m_params);
                    for (int i = 0; i < n; ++i)
                        offer(feet[i], feet[i].Distance(c), kAttachPerpendicular);
                }
                if (attach->m_tangent) {
                    CDPoint touching[2];
                    int n = 0;
                    GetSpecialPoints(attach->m_reference, touching, &n);
                    for (int i = 0; i < n; ++i)
                        offer(touching[i], touching[i].Distance(c), kAttachTangent);
                }
                if (attach->m_allowNearest)
                    nearestPoint(d);
                break;
            }
            case 3:
                // Here the cursor itself is offered, not a point on the arc, while the distance is
                // still the one to the arc.
                if (attach->m_allowPerpendicular || attach->m_tangent)
                    offer(c, d, attach->m_allowPerpendicular ? kAttachPerpendicular : kAttachTangent);
                else if (attach->m_allowNearest)
                    nearestPoint(d);
                break;
            default:
                break;
            }
        }
    }
    // Once the nearest point is taken the ends no longer compete with it. The middle and the
    // centre do, and they win by being strictly closer.
    if (!nearestTaken) {
        if (attach->m_nodes)
            offer(Start(), Start().Distance(c), kAttachEndPoint);
        if (attach->m_endPoints)
            offer(m_end, m_end.Distance(c), kAttachEndPoint);
    }
    if (attach->m_midPoints) {
        CDPoint middle;
        PointAtHalfSweep(&middle);
        offer(middle, middle.Distance(c), kAttachMidPoint);
    }
    if (attach->m_centres)
        offer(Centre(), Centre().Distance(c), kAttachCentre);
    if (!taken)
        return FALSE;
    // Reached when at least one offer was accepted, so an earlier shape's better find is not
    // overwritten with this arc.
    attach->RecordOffer(this);
    return TRUE;
}
