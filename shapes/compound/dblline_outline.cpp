/*
 * Turns a centre path and its width, corner, placement and cap settings into the outline of a
 * band, and sets up a double line from another shape. A full or joined rebuild drops the old
 * outline, splits the centre path into runs, builds a band for each usable run and gathers the
 * bands in one path that becomes m_outline. Each band goes along one side, across the end, back
 * along the other side and across the start, so its pieces have to be added in that order. Failed
 * allocations travel as std::bad_alloc up to the rebuild, which then leaves m_outline null.
 */
#include <cmath>
#include <memory>
#include <new>

#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/dblline_engine.h"
#include "shapes/compound/path.h"
#include "shapes/core/explodesettings.h"
#include "shapes/core/shapesupport.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

namespace {

using PathPtr = std::unique_ptr<CPath>;

// Running out of memory anywhere in a rebuild ends it with no outline: an outline short of a
// side, a cap or a corner would fill another area than the band's.
template <typename T>
T Need(T made)
{
    // Accepts pointers as well as success results such as the one from AddFlattened. It takes no
    // ownership, so the caller still has to hold or wrap what comes back.
    if (!made)
        throw std::bad_alloc();
    return made;
}

PathPtr ReversedCopy(const CPath& run)
{
    // BuildBand uses a run in both directions, so the reversal is made on a copy and the run
    // itself keeps its direction.
    PathPtr copy(Need(static_cast<CPath*>(run.CreateCopy(FALSE))));
    copy->ReverseDirection(0);
    copy->Recalc();
    return copy;
}

PathPtr DuplicateOf(const CPath& run) { return PathPtr(Need(static_cast<CPath*>(run.Duplicate()))); }

// The band joins the outline built so far, or becomes it.
void AddBand(PathPtr& outline, PathPtr band)
{
    // A run without a band, for instance one whose side A came out empty, leaves the outline as it
    // was.
    if (!band)
        return;
    if (!outline) {
        outline = std::move(band);
        return;
    }
    // The band changes owner only on success: Need throws before release() is reached, so after a
    // failure the unique_ptr still frees the band.
    Need(outline->AddFlattened(band.get()));
    band.release();
}


// The turn at the junction of a joined run is sharp when the two members there fold back.
BOOL SharpJunction(const CPath& run, BOOL atHead)
{
    const CShapeListD& members = run.Segments();
    if (members.CountShapes() < 2)
        return FALSE;
    CShape* earlier = nullptr;
    CShape* later = nullptr;
    // Both branches leave earlier and later in path order, although the tail is read backwards.
    // Each read moves pos on, so pos is tested before the second member is fetched.
    if (atHead) {
        POSITION pos = members.GetHeadPosition();
        earlier = members.GetNextShape(pos);
        later = pos ? members.GetNextShape(pos) : nullptr;
    } else {
        POSITION pos = members.GetTailPosition();
        later = members.GetPrevShape(pos);
        earlier = pos ? members.GetPrevShape(pos) : nullptr;
    }
    if (!earlier || !later)
        return FALSE;
    return AngleDifference(earlier->GetEndAngleBack(), later->GetStartAngle(), 0) > kDblSharpTurn;
}

void DropSegments(CPath& side, BOOL fromHead, int count)
{
    for (int i = 0; i < count; ++i) {
        if (fromHead)
            side.DeleteFirstSegment();
        else
            side.DeleteLastSegment();
    }
}

} // namespace

// Hands the runs to visit in list order until visit returns false. The list deletes them
// afterwards, so a visitor may alter a run but must not keep a pointer to it.
template <typename Visit>
void CDblLine::ForEachRun(Visit visit)
{
    if (!m_centre)
        return;
    CDblTolerances tolerances;
    CShapeListD runs(16);
    m_centre->SplitIntoRuns(&runs, FALSE, FALSE, &tolerances.fine);
    // If the split yields nothing, the whole path serves as the single run. It has to be a copy,
    // because DeleteAll below would otherwise destroy the centre path.
    if (!runs.HasShapes()) {
        CShape* whole = Need(m_centre->CreateCopy(FALSE));
        if (!runs.AddTailSafe(whole)) {
            delete whole;
            throw std::bad_alloc();
        }
    } else if (CPath::SegmentsInRuns(runs) != m_centre->Segments().CountShapes()) {
        // Differing counts, say 5 segments in the runs against 6 in the centre path, mean the
        // split is incomplete. This is treated like lack of memory, so both rebuilds discard the
        // outline instead of keeping one with a gap.
        throw std::bad_alloc();
    }
    for (POSITION pos = runs.GetHeadPosition(); pos;) {
        auto* run = dynamic_cast<CPath*>(runs.GetNextShape(pos));
        if (run && !visit(*run))
            break;
    }
    runs.DeleteAll();
}

// ---- the full rebuild -----------------------------------------------------------------------------

void CDblLine::ApplyTransformParams(CTransformParams* params)
{
    // With no parameters given, this local object stands in, so the code below can use params and
    // its abort fields without null tests.
    CTransformParams identity(FALSE);
    if (!params)
        params = &identity;
    // Nothing has been deleted yet at this point, so a pending abort keeps the previous outline
    // and extent.
    if (params->IsAbortPending())
        return;
    params->m_abortFlag = 0;
    m_storedExtent.SetEmpty();
    DeleteOutline();
    if (m_centre) {
        m_centre->SetLayer(m_layer, nullptr);
        CShapePen plain;
        plain.SetDefault();
        CShapeBrush none;
        none.SetNone();
        // The centre path only carries geometry; m_pen and m_brush go to the outline further down.
        m_centre->SetPenAndBrush(plain, none);
        m_centre->ApplyTransformParams(params);
    }
    BOOL clockwise = FALSE;
    PathPtr outline;
    try {
        if (m_centre && !params->m_abortFlag) {
            ForEachRun([&](CPath& run) {
                // Degenerate segments go first, since a run made up of nothing else is empty
                // afterwards and gets skipped. Skipping returns true to go on with the next run;
                // false is kept for an abort.
                run.RemoveDegenerateSegments();
                run.Recalc();
                if (run.IsEmpty())
                    return true;
                BandPlan plan;
                AddBand(outline, PathPtr(BuildBand(run, plan, params->m_abortMode, &params->m_abortFlag)));
                clockwise = m_placement == kDblPlaceRight;
                return !params->m_abortFlag;
            });
        }
        if (outline && !params->m_abortFlag) {
            CDblTolerances tolerances;
            DblLineCleanUp(*outline, clockwise, tolerances, params->m_abortMode, &params->m_abortFlag);
        }
    } catch (const std::bad_alloc&) {
        // Bands already finished are dropped too, and RecalcFillGeometry then falls back on the
        // centre path's extent.
        outline.reset();
    }
    m_outline = outline.release();
    if (m_outline && !params->m_abortFlag) {
        m_outline->RemoveMarkedLines();
        m_outline->SetLayer(m_layer, nullptr);
        m_outline->SetPenAndBrush(m_pen, m_brush);
        m_outline->ApplyTransformParams(params);
    }
    RecalcFillGeometry();
    RecalcDisplayExtent();
    PollAbort(params->m_abortMode, &params->m_abortFlag);
}

// The outline's extent wins over the centre path's, and with neither path the extent is empty. The
// value is read at the time of the call, so this has to run again after either path is replaced,
// as both rebuilds do at their end.
BOOL CDblLine::RecalcFillGeometry()
{
    if (m_outline)
        m_storedExtent = m_outline->StoredExtent();
    else if (m_centre)
        m_storedExtent = m_centre->StoredExtent();
    else
        m_storedExtent.SetEmpty();
    return TRUE;
}

// ---- one band -------------------------------------------------------------------------------------

CPath* CDblLine::BuildBand(CPath& run, const BandPlan& plan, int abortMode, int* abortFlag)
{
    // The caller owns the returned path, and a null result means that the run gives no band.
    CDblTolerances tolerances;
    const BOOL clockwise = m_placement == kDblPlaceRight;
    auto contour = [&](CPath& source, double distance, int sense) {
        return PathPtr(DblLineSide(source, distance, m_corner, sense, plan.combine, m_layer, tolerances, abortMode,
                                   abortFlag));
    };
    // Stays null for right placement, which never reads it. The other placements offset the
    // reversed run to get side B, which therefore already leads back from the run's end to its
    // start.
    PathPtr reversed;
    if (m_placement != kDblPlaceRight)
        reversed = ReversedCopy(run);
    PathPtr sideA, sideB;
    // Which sides were built on the reversed run, and which are offsets rather than copies: the
    // joined rebuild trims them differently.
    BOOL bOnReversed = FALSE, aIsContour = FALSE;
    // Right and left placement keep the run as side A and offset side B by the full width, while
    // centred placement offsets both sides by half. With m_width 10 the distances are 0 and 10, or
    // 5 and 5, so the band is 10 wide either way.
    switch (m_placement) {
    case kDblPlaceRight:
        sideA = DuplicateOf(run);
        sideB = contour(run, m_width, 0);
        break;
    case kDblPlaceLeft:
        sideA = DuplicateOf(run);
        sideB = contour(*reversed, m_width, 1);
        bOnReversed = TRUE;
        break;
    default:
        sideA = contour(run, m_width * 0.5, 0);
        sideB = contour(*reversed, m_width * 0.5, 0);
        aIsContour = TRUE;
        bOnReversed = TRUE;
        break;
    }
    if (plan.joinedRebuild && plan.junction != 0) {
        // What the borrowed neighbour line contributed goes again, at the junction's end of each
        // side; a sharp turn there also left the contour's corner pieces.
        const BOOL atEnd = plan.junction == 1;
        const int cornerPieces = m_corner == kDblCornerRound ? 1 : 2;
        auto trim = [&](CPath* side, BOOL onReversed, BOOL isContour) {
            if (!side)
                return;
            // On the run as it was, the junction is at the side's tail for an end junction; on
            // the reversed run it is at the head.
            const BOOL fromHead = atEnd ? onReversed : !onReversed;
            // One segment stands for the borrowed line. At a sharp start junction a contour loses
            // 2 segments in all with round corners and 3 with other corners.
            int count = 1;
            if (!atEnd && isContour && SharpJunction(onReversed ? *reversed : run, !onReversed))
                count += cornerPieces;
            DropSegments(*side, fromHead, count);
            side->Recalc();
        };
        // Trimming has to come before side B is reversed for right placement, because trim picks
        // head or tail by the direction in which each side was built.
        trim(sideA.get(), FALSE, aIsContour);
        trim(sideB.get(), bOnReversed, TRUE);
    }
    // For right placement side B was built in the run's own direction. Turning it round makes it
    // start at the run's end, where side A stops, as the end cap and the joining below expect.
    if (m_placement == kDblPlaceRight && sideB) {
        sideB->ReverseDirection(0);
        sideB->Recalc();
    }
    if (sideA && sideA->IsEmpty())
        sideA.reset();
    if (sideB && sideB->IsEmpty())
        sideB.reset();
    // Without side A there is no band, and a remaining side B is freed by its unique_ptr. Side A
    // alone is returned without caps.
    if (!sideA)
        return nullptr;
    if (!sideB)
        return sideA.release();
    // The end cap must go in before side B is appended, because AddCap starts from the outline's
    // current end point, which is still the end of side A. The start cap has to wait until side
    // B's end has become the outline's end.
    if (plan.endCap)
        AddCap(sideA.get(), &run, sideB.get(), TRUE, clockwise);
    Need(sideA->AddFlattened(sideB.get()));
    sideB.release();
    if (plan.startCap)
        AddCap(sideA.get(), &run, nullptr, FALSE, clockwise);
    return sideA.release();
}

// ---- caps -----------------------------------------------------------------------------------------

void CDblLine::AddCap(CPath* outline, CShape* run, CPath* nextSide, BOOL atEnd, BOOL clockwise)
{
    // A closed run has no free ends, so it gets no cap at either call.
    if (!outline || (run && run->IsClosed()))
        return;
    CDPoint p1, p2;
    if (!outline->GetEndPoint(&p1))
        return;
    // An end cap leads from the outline's end to the start of side B, which is not part of the
    // outline yet. A start cap leads from the outline's end to its own start and so closes the
    // band.
    int kind = m_startCap;
    double w = m_startCapWidth, h = m_startCapHeight;
    if (atEnd) {
        if (!nextSide || !nextSide->GetStartPoint(&p2))
            return;
        kind = m_endCap;
        w = m_endCapWidth;
        h = m_endCapHeight;
    } else if (!outline->GetStartPoint(&p2)) {
        return;
    }
    // Takes over the piece, which belongs to the outline once AddSegment accepts it and is deleted
    // here otherwise. A null piece from the nothrow allocations ends in the same exception.
    auto add = [&](CShape* piece) {
        if (!piece || !outline->AddSegment(piece)) {
            delete piece;
            throw std::bad_alloc();
        }
    };
    auto line = [&](const CDPoint& a, const CDPoint& b) {
        return new (std::nothrow) CLine(a, b, &m_pen, nullptr, m_layer);
    };
    // Even with no cap the two sides are connected, by a line that is flagged as fill geometry.
    if (kind == kDblCapNone) {
        CLine* closing = line(p1, p2);
        if (closing)
            closing->SetFillGeometryFlag(TRUE);
        add(closing);
        return;
    }
    // A kind outside the range from kDblCapRound to kDblCapLast gets a straight line without that
    // flag.
    if (kind < kDblCapRound || kind > kDblCapLast) {
        add(line(p1, p2));
        return;
    }
    CDPoint m;
    m.SetMidpoint(p1, p2);
    // A cap whose width differs from the band's is centred between the sides and linked to them by
    // two extra lines. With p1 (0,-5), p2 (0,5) and w 6, q1 is (0,-3) and q2 is (0,3), so lines
    // p1-q1 and q2-p2 bridge 2 units each.
    const bool exact = w == m_width;
    CDPoint q1 = p1, q2 = p2;
    if (!exact) {
        m.PointTowards(p1, w * 0.5, q1);
        m.PointTowards(p2, w * 0.5, q2);
        add(line(p1, q1));
    }
    // Direction in which the cap points away from the band. With q1 (0,-5), q2 (0,5) and clockwise
    // FALSE, the angle from q1 to q2 is 90 degrees, and taking off a quarter turn gives 0, along
    // positive x. A square cap of width 10 then has its corners at (5,-5) and (5,5).
    const double a = q1.AngleTo(q2) + (clockwise ? kDblQuarterTurn : -kDblQuarterTurn);
    switch (kind) {
    case kDblCapRound:
        add(new (std::nothrow)
                CArc(m, q1, q2, clockwise ? kArcClockwise : kArcAnticlockwise, &m_pen, nullptr, kArcOpen, m_layer));
        break;
    case kDblCapSquare: {
        const double d = w * 0.5;
        const CDPoint r1(q1.x + d * std::cos(a), q1.y + d * std::sin(a));
        const CDPoint r2(q2.x + d * std::cos(a), q2.y + d * std::sin(a));
        add(line(q1, r1));
        add(line(r1, r2));
        add(line(r2, q2));
        break;
    }
    // The remaining kinds come to a point at distance h from the midpoint; the cap height is used
    // nowhere else here.
    default: {
        const CDPoint t(m.x + h * std::cos(a), m.y + h * std::sin(a));
        add(line(q1, t));
        add(line(t, q2));
        break;
    }
    }
    if (!exact)
        add(line(q2, p2));
}

// ---- the joined rebuild ---------------------------------------------------------------------------

void CDblLine::RebuildOutlineJoined(BOOL atEnd, CPath* neighbour)
{
    // Makes one end fit a neighbouring path. The neighbour's adjoining line is added to the run so
    // that the offset sides form the corner with it, and BuildBand then trims away what that line
    // contributed.
    m_storedExtent.SetEmpty();
    DeleteOutline();
    int aborted = 0;
    if (m_centre) {
        m_centre->SetLayer(m_layer, nullptr);
        CShapePen plain;
        plain.SetDefault();
        CShapeBrush none;
        none.SetNone();
        m_centre->SetPenAndBrushRecalc(plain, none);
        PathPtr outline;
        try {
            CShape* borrowed = nullptr;
            // This shape's end meets the neighbour's first segment, and its start meets the
            // neighbour's last one.
            if (neighbour)
                borrowed = atEnd ? neighbour->Segments().GetFirstShape() : neighbour->Segments().GetLastShape();
            ForEachRun([&](CPath& run) {
                run.RemoveDegenerateSegments();
                BandPlan plan;
                plan.joinedRebuild = TRUE;
                plan.combine = FALSE;
                plan.endCap = FALSE;
                // The start cap is left out only when the start itself joins a neighbour that is
                // not empty.
                plan.startCap = !(!atEnd && neighbour && !neighbour->IsEmpty());
                CShape* own = atEnd ? run.Segments().GetLastShape() : run.Segments().GetFirstShape();
                // A segment is borrowed only where a line meets a line; other pairs leave the run
                // as it is.
                if (borrowed && own && dynamic_cast<CLine*>(borrowed) && dynamic_cast<CLine*>(own)) {
                    auto* copy = Need(static_cast<CShape*>(borrowed->Duplicate()));
                    if (atEnd) {
                        if (!run.AddSegment(copy, FALSE)) {
                            delete copy;
                            throw std::bad_alloc();
                        }
                        plan.junction = 1;
                    } else {
                        // The call's outcome shows only in the member count: if that is unchanged,
                        // the copy was not taken and must be deleted here.
                        const int before = run.CountMembers();
                        run.AddHeadSegment(copy);
                        if (run.CountMembers() == before) {
                            delete copy;
                            throw std::bad_alloc();
                        }
                        plan.junction = 2;
                    }
                }
                run.Recalc();
                AddBand(outline, PathPtr(BuildBand(run, plan, 0, &aborted)));
                return true;
            });
        } catch (const std::bad_alloc&) {
            outline.reset();
        }
        m_outline = outline.release();
    }
    if (m_outline) {
        CDblTolerances tolerances;
        m_outline->MergeSegments(0, FALSE, &tolerances.coarse, 0, &aborted);
        m_outline->RemoveMarkedLines();
        m_outline->SetLayer(m_layer, nullptr);
        m_outline->SetPenAndBrushRecalc(m_pen, m_brush);
    }
    RecalcFillGeometry();
    RecalcDisplayExtent();
}

// ---- the double line of another shape -------------------------------------------------------------

BOOL CDblLine::CreateFromShape(CShape* source, BOOL thickPen, CIntersectParams* tolerances, CDrawParams*,
                               const CDblLineSettings* settings)
{
    // The checks come before anything is deleted, so a refused source leaves this double line as
    // it was. A failure further down leaves it without centre path and outline.
    if (!source)
        return FALSE;
    // Stays bound to the original shape's pen even when source is switched to the duplicate
    // without fill, so colour and width still come from the original.
    const CShapePen& pen = source->GetPen();
    if (thickPen && (!pen.IsPlain() || pen.m_width == 0.0))
        return FALSE;
    const bool suitable = source->IsKindOf(RUNTIME_CLASS(CLine)) || source->IsKindOf(RUNTIME_CLASS(CArc))
                          || source->IsKindOf(RUNTIME_CLASS(CCircle)) || source->IsKindOf(RUNTIME_CLASS(CCurve))
                          || source->IsKindOf(RUNTIME_CLASS(CPolyCurve)) || source->IsKindOf(RUNTIME_CLASS(CPath));
    if (!suitable || source->IsDegenerate())
        return FALSE;
    DeleteCentre();
    DeleteOutline();
    if (!MakeEmptyCentrePath())
        return FALSE;
    CExplodeSettings explode;
    explode.kind = kExplodeFully;
    explode.lineStyles = TRUE;
    explode.removeFills = TRUE;
    explode.separateFills = TRUE;
    CTransformParams identity(FALSE);
    CShapeListD& members = m_centre->Segments();
    // A pen's band follows the outline alone: exploded with its fill, a hatched or patterned
    // shape would hand over its hatch lines and tiles as more of the outline.
    std::unique_ptr<CShape> bare;
    if (thickPen && source->HasFill()) {
        bare.reset(static_cast<CShape*>(source->Duplicate()));
        if (!bare) {
            DeleteCentre();
            return FALSE;
        }
        bare->SetBrushRecalc(CShapeBrush());
        source = bare.get();
    }
    int made = source->Explode(&members, &explode, &identity);
    // The value -1 selects the second way of getting segments, while 0 counts as failure below.
    if (made == -1) {
        int aborted = 0;
        made = source->AppendPathSegments(&members, tolerances, 1, 0, 0, 0, &aborted);
    }
    if (made <= 0 || !members.HasShapes()) {
        DeleteCentre();
        return FALSE;
    }
    m_layer = source->GetLayer();
    m_pen.SetPlainColour(pen.m_colour);
    // A pen with a width overrides settings, even when thickPen is FALSE. A pen of width 2 gives a
    // filled band 2 wide with caps 2 wide, so AddCap finds equal widths and adds no linking lines.
    if (pen.m_width > 0.0) {
        m_brush.SetSolid();
        m_brush.SetFillColour(pen.m_colour);
        m_width = pen.m_width;
        m_startCap = m_endCap = kDblCapRound;
        m_startCapWidth = m_endCapWidth = pen.m_width;
        m_corner = kDblCornerRound;
        m_placement = kDblPlaceCentred;
    } else if (settings) {
        SetSettings(*settings);
    } else {
        m_brush.SetNone();
        m_width = kDblDefaultWidth;
        m_startCap = m_endCap = kDblCapButt;
        m_startCapWidth = m_endCapWidth = kDblDefaultWidth;
        m_placement = kDblPlaceCentred;
    }
    return TRUE;
}
