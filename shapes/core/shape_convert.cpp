// Conversions into tracks, double lines and side faces, and clipping by another shape's outline:
// the base operations that build compound kinds, which they make through the makers the kinds
// register and reach through the shape's own answers.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "fills/fillvar.h"
#include "foundation/dpoint.h"
#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "foundation/kvobject.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"

namespace {
constexpr int kCannotConvert = -1;
constexpr int kConvertFailed = 0;
constexpr int kConverted = 1;
constexpr int kTrackPath = 1;
constexpr int kDrawingPath = 0;
constexpr int kClipPath = 3;
// Track conversion takes the segments that have a pen (an unpenned piece makes no track).
constexpr int kTrackSegmentFilter = 2;
constexpr double kNoPenWidth = 1e-6;
// Pieces of an area closer than this are joined into one outline.
constexpr double kAreaMergeDistance = 0.1;
// The poly-curve's node types: a side face starts with a move and goes on in straight steps.
constexpr int kNodeMoveTo = 0;
constexpr int kNodeLineTo = 1;

CShapeList* SegmentsOf(CShape* path) { return path ? path->PathSegments() : nullptr; }

BOOL HasSegments(CShape* path)
{
    CShapeList* segments = SegmentsOf(path);
    return segments && segments->HasShapes();
}

// A new empty path of the kind with the path's default pen and brush; null when none is made.
CShape* NewEmptyPath(int pathKind)
{
    CShapeListD none(1);
    return MakePathOfPieces(pathKind, nullptr, nullptr, kLayerAny, none);
}

void RemoveMembersWithoutExtent(CShapeList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CShape* s = static_cast<CShape*>(list.GetNext(pos));
        if (s && !s->HasExtent()) {
            list.RemoveAt(here);
            delete s;
        }
    }
}

// A copy of a clip shape as a plain drawing path when it is a clip path.
CShape* AsDrawingShape(CShape* shape)
{
    if (shape->PathKind() != kClipPath)
        return static_cast<CShape*>(shape->Duplicate());
    CShape* path = NewEmptyPath(kDrawingPath);
    CShapeList* to = SegmentsOf(path);
    CShapeList* from = SegmentsOf(shape);
    if (!to || !from) {
        delete path;
        return nullptr;
    }
    int failed = 0;
    to->CopyFrom(from, FALSE, nullptr, &failed);
    return path;
}
}  // namespace

int CShape::GetFillPatternInfo() const
{
    const CFillVar* fill = m_brush.GetFill();
    return IsClosed() && fill ? fill->CanDraw() : 0;
}

int AppendUnnestedSegments(CShape* shape, CShapeList* out, CIntersectParams* ctx, int filterType, int abortMode,
                           int* abortFlag)
{
    CShapeList* members = SegmentsOf(shape);
    if (!members)
        return shape->AppendPathSegments(out, ctx, 0, filterType, 0, abortMode, abortFlag);
    if (shape->HasNothingToDraw(filterType))
        return 0;
    int sum = 0;
    for (POSITION pos = members->GetHeadPosition(); pos && !(abortMode && *abortFlag);)
        if (CShape* member = members->GetNextShape(pos))
            sum += AppendUnnestedSegments(member, out, ctx, filterType, abortMode, abortFlag);
    return sum;
}

int CShape::ConvertToTrack(CShapeList* out, CDrawSet*, CDrawParams*, CIntersectParams*, int,
                           CLayerRules* layers, int layerId)
{
    if (!CanConvertToTrack())
        return kCannotConvert;
    CShape* track = NewEmptyPath(kTrackPath);
    CShapeList* segments = SegmentsOf(track);
    if (!segments) {
        delete track;
        return kConvertFailed;
    }
    track->SetLayer(layerId, nullptr);
    int abortFlag = 0;
    AppendUnnestedSegments(this, segments, nullptr, kTrackSegmentFilter, 0, &abortFlag);
    // A source without a pen width leaves the track the width its kind gives a new track.
    if (std::fabs(m_pen.m_width) >= kNoPenWidth) {
        CShapePen pen = track->GetPen();
        pen.m_width = m_pen.m_width;
        track->SetPen(pen);
    }
    track->Recalc();
    track->ApplyLayerStyle(layers);
    out->AddShape(track);
    return kConverted;
}

int CShape::ConvertToDoubleLine(CShapeList* out, CDrawSet*, CDrawParams*, int, int)
{
    if (!CanConvertToDoubleLine())
        return kCannotConvert;
    int failed = 0;
    CShape* doubleLine = MakeDoubleLineAround(*this, &failed);
    if (!doubleLine)
        return failed ? kConvertFailed : kCannotConvert;
    doubleLine->SetLayer(m_layer, nullptr);
    doubleLine->Recalc();
    out->AddShape(doubleLine);
    return kConverted;
}

CShape* CShape::MakePolyCurveCopy(CShape* first, CShape* second, CShape* brushSource, int direction, int layerId,
                                  int* failed)
{
    *failed = 0;
    CShapePen invisible;
    invisible.SetInvisible();
    const CDPointTypeListD noNodes;
    CShape* face = MakePolyCurveOfNodes(noNodes, invisible, brushSource ? brushSource->GetBrush() : m_brush, m_layer);
    if (!face) {
        *failed = 1;
        return nullptr;
    }
    CDPoint firstEnd, secondEnd;
    if (first && second && first->GetEndPoint(&firstEnd) && second->GetEndPoint(&secondEnd)) {
        face->InsertNodes(firstEnd, kNodeMoveTo);
        face->InsertNodes(secondEnd, kNodeLineTo);
        if (CShape* back = second->CreateCopyWithoutFill()) {
            back->ReverseDirection(direction);
            face->AppendShape(back);
        }
        CDPoint firstStart;
        if (first->GetStartPoint(&firstStart)) {
            face->InsertNodes(firstStart, kNodeLineTo);
            if (CShape* front = first->CreateCopyWithoutFill())
                face->AppendShape(front);
        }
    }
    face->Recalc();
    face->SetLayer(layerId == kLayerAny ? m_layer : layerId, nullptr);
    return face;
}

// ---- clipping by another shape ------------------------------------------------------------------

namespace {
// The fill geometry of the source, clipped by the clip shape as the source itself was.
CShapeListD* ClipFillGeometry(const CShapeListD* geometry, CShape* clip, BOOL keepInside, CTransformParams* params)
{
    auto* clipped = new (std::nothrow) CShapeListD(1);
    if (!clipped)
        return nullptr;
    CIntersectParams ip;
    for (POSITION pos = geometry->GetHeadPosition(); pos;) {
        if (CShape* member = geometry->GetNextShape(pos))
            member->ClipPieces(clip, keepInside ? 0 : 1, clipped, &ip, params);
    }
    return clipped;
}
}  // namespace

int CShape::ClipByShape(CShape* openPieces, CShape* clip, int, CShapeList* out, int layerId, CTransformParams* params,
                        BOOL group, BOOL keepInside, BOOL filledClipping, BOOL forceArea, int)
{
    if (params) {
        if (params->IsAbortPending()) {
            delete openPieces;
            return 0;
        }
        params->m_abortFlag = 0;
    }
    int pathKind = kDrawingPath;
    CShape* link = nullptr;
    if (openPieces) {
        pathKind = std::max(openPieces->PathKind(), kDrawingPath);
        link = openPieces->GetClipTarget();
        if (HasSegments(openPieces)) {
            openPieces->Recalc();
        } else {
            delete openPieces;
            openPieces = nullptr;
        }
    }

    CShape* area = nullptr;
    if (clip && (forceArea || (filledClipping && HasFill() && IsClosed()))) {
        area = NewEmptyPath(pathKind);
        if (CShapeList* segments = SegmentsOf(area)) {
            // A shape without a pen shows no edge when cut either (a pattern's tile cut at the
            // outline it fills).
            area->SetPen(link && openPieces ? openPieces->GetPen() : m_pen.IsNone() ? m_pen : CShapePen());
            area->SetBrush(CShapeBrush());
            area->SetLayer(m_layer, nullptr);
            area->SetClipTarget(link);
            CShapeListD scratch;
            CIntersectParams ip;
            // The area's other edges are the stretches of the clip outline inside this shape,
            // whichever side of the clip is kept.
            clip->ClipPieces(this, 0, &scratch, &ip, params);
            if (params && params->m_abortFlag) {
                delete area;
                area = nullptr;
            } else {
                if (CShapeList* open = SegmentsOf(openPieces)) {
                    for (POSITION pos = open->GetTailPosition(); pos;)
                        scratch.AddCloneHead(open->GetPrevShape(pos));
                }
                int flag = 0;
                for (POSITION pos = scratch.GetHeadPosition(); pos;) {
                    if (CShape* piece = scratch.GetNextShape(pos))
                        piece->AppendPathSegments(segments, &ip, 0, 0, 0, 0, &flag);
                }
                scratch.DeleteAll();
                RemoveMembersWithoutExtent(*segments);
                segments->ChainClosingGaps(0, kAreaMergeDistance, TRUE, 0, &flag);
                RemoveMembersWithoutExtent(*segments);
                area->SplitAtOwnCrossings(0, &flag);
                area->Recalc();
            }
        } else {
            delete area;
            area = nullptr;
        }
    }

    // The result that carries the fill takes this shape's brush and its clipped fill geometry.
    auto takeFill = [&](CShape* target) {
        target->CopyBrushFrom(m_brush, params);
        if (GetFillGeometry()) {
            target->DeleteFillGeometry();
            target->SetFillGeometry(ClipFillGeometry(GetFillGeometry(), clip, keepInside, params));
        }
        target->Recalc();
    };
    if (area && !HasSegments(area)) {
        delete area;
        area = nullptr;
    }
    if (area) {
        takeFill(area);
        if (link && params) {
            int found = 0;
            CShape* replacement = params->FindReplacement(link, &found);
            if (found)
                area->SetClipTarget(replacement);
        }
        // The open pieces carry the outline the area does not draw: they stay while their pen
        // shows.
        if (openPieces && (link || (!openPieces->HasFill() && openPieces->GetPen().IsNone()))) {
            delete openPieces;
            openPieces = nullptr;
        }
    } else if (openPieces) {
        takeFill(openPieces);
    }

    auto replaced = [&](CShape* shape) {
        CShape* replacement = shape->MakeReplacement(layerId, params);
        if (!replacement)
            return shape;
        delete shape;
        return replacement;
    };
    int count = 0;
    if (group) {
        if (area)
            area = replaced(area);
        if (openPieces)
            openPieces = replaced(openPieces);
        CShape* both = area && openPieces ? MakeGroupOfKind(0, nullptr) : nullptr;
        CShapeList* members = both ? both->GroupMembers() : nullptr;
        if (members) {
            members->AddShape(area);
            members->AddShape(openPieces);
            both->Recalc();
            out->AddShape(both);
            ++count;
        } else {
            delete both;
            for (CShape* result : {area, openPieces}) {
                if (result) {
                    out->AddShape(result);
                    ++count;
                }
            }
        }
    } else {
        // The area first: the outline it leaves to the open pieces is drawn over its fill.
        for (CShape* result : {area, openPieces}) {
            if (!result)
                continue;
            if (result->HasFill()) {
                out->AddShape(replaced(result));
                ++count;
                continue;
            }
            // Without a fill the path adds nothing over its pieces.
            if (CShapeList* segments = SegmentsOf(result)) {
                while (CShape* piece = segments->RemoveFirstShape()) {
                    out->AddShape(piece);
                    ++count;
                }
                segments->RemoveAll();
            }
            delete result;
        }
    }
    if (params)
        PollAbort(params->m_abortMode, &params->m_abortFlag);
    return count;
}

int CShape::ClipWhole(CShape* clip, BOOL keepOutside, CShapeList* out, CIntersectParams* ctx, CTransformParams* params,
                      BOOL replace)
{
    if (params) {
        if (params->IsAbortPending())
            return 0;
        params->m_abortFlag = 0;
    }
    if (!clip || !out)
        return 0;
    std::vector<CShape*> results;
    auto keepCopy = [&] {
        if (CShape* copy = CopyTransformed(params))
            results.push_back(copy);
    };
    CDPoint start;
    CDPoint clipStart;
    if (GetStartPoint(&start) && clip->ContainsPoint(start, ctx) != 0) {
        if (!keepOutside)
            keepCopy();
    } else if (!HasFill() || !IsClosed()) {
        if (keepOutside)
            keepCopy();
    } else if (!clip->GetStartPoint(&clipStart) || ContainsPoint(clipStart, ctx) == 0) {
        if (keepOutside)
            keepCopy();
    } else {
        // The clip lies inside this filled shape.
        if (keepOutside) {
            CShape* holed = NewEmptyPath(kDrawingPath);
            if (CShapeList* segments = SegmentsOf(holed)) {
                int flag = 0;
                AppendPathSegments(segments, ctx, 0, 0, 0, 0, &flag);
                clip->AppendPathSegments(segments, ctx, 0, 0, 0, 0, &flag);
                CShapePen none;
                none.SetInvisible();
                holed->SetPen(none);
                holed->CopyBrushFrom(m_brush, params);
                holed->SetLayer(m_layer, nullptr);
                holed->Recalc();
                results.push_back(holed);
            } else {
                delete holed;
            }
            if (CShape* outline = CreateCopyWithoutFill()) {
                outline->Recalc();
                results.push_back(outline);
            }
        } else if (CShape* inner = AsDrawingShape(clip)) {
            inner->SetLayer(m_layer, nullptr);
            inner->SetPenAndBrush(m_pen, m_brush);
            inner->Recalc();
            results.push_back(inner);
        }
    }
    if (replace) {
        for (CShape*& r : results) {
            if (CShape* replacement = r->MakeReplacement(kLayerAny, params)) {
                delete r;
                r = replacement;
            }
        }
        if (results.size() == 2) {
            CShape* both = MakeGroupOfKind(0, nullptr);
            if (CShapeList* members = both ? both->GroupMembers() : nullptr) {
                members->AddShape(results[0]);
                members->AddShape(results[1]);
                both->Recalc();
                results = {both};
            } else {
                delete both;
            }
        }
    }
    for (CShape* r : results)
        out->AddShape(r);
    return static_cast<int>(results.size());
}
