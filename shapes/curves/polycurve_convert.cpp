// The poly-curve's conversions: a path of its segments, a board track area, the outline of a
// closed filled poly-curve and its segments handed out as plain shapes; the node questions of
// edit mode and the collected end points answered by the segments.
#include <memory>

#include "foundation/intersectparams.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurvecurves.h"

// Walks the poly-curve's nodes as single segment shapes and builds other objects from them. The
// walk lends out one shape at a time from a scratch set, so whatever must outlive a step is
// duplicated. CopySegmentsInto gathers those duplicates, PathOfSegments assembles them into a
// path, and the conversions and ExtractOutline build on that path. The node queries instead ask
// each lent shape in turn and combine the answers. New shapes stay in a unique_ptr until a list or
// the caller takes them over.
CShape* CPolyCurve::ConvertToPolyCurve(CTransformParams*) { return PathOfSegments(kPolyCurvePathDrawing); }

CShape* CPolyCurve::PathOfSegments(int pathKind) const
{
    CShapeListD segments;
    if (!CopySegmentsInto(segments))
        return nullptr;
    const CShapeBrush none;
    std::unique_ptr<CShape> path(MakePathOfPieces(pathKind, &m_pen, &none, m_layer, segments));
    if (!path)
        return nullptr;
    // The path is assembled with an empty brush, so the poly-curve's own fill has to be put on the
    // finished path here.
    path->SetBrushRecalc(m_brush);
    return path.release();
}

// FALSE means the walk met corrupt nodes. By then the list can already hold the segments before
// that spot, so a caller must discard it, as PathOfSegments does.
BOOL CPolyCurve::CopySegmentsInto(CShapeList& out) const
{
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch, TRUE);
    while (CShape* s = walk.Next()) {
        // Each duplicate keeps the dash phase the walk gave it.
        if (std::unique_ptr<CShape> copy{static_cast<CShape*>(s->Duplicate())}) {
            out.AddShape(copy.get());
            copy.release();
        }
    }
    return walk.Corrupt() ? FALSE : TRUE;
}

// Returns -1 when this poly-curve does not qualify, 0 when no path could be built, and 1 when one
// was added to the list.
int CPolyCurve::ConvertToPath(CShapeList* out, CIntersectParams*, CLayerRules* layers)
{
    if (!CanConvertToPath())
        return -1;
    std::unique_ptr<CShape> path(PathOfSegments(kPolyCurvePathTrackArea));
    if (!path)
        return 0;
    path->SetLayer(m_layer, layers);
    out->AddShape(path.get());
    path.release();
    return 1;
}

CShape* CPolyCurve::ExtractOutline(int solidOnly, int abortMode, int* abortFlag)
{
    if (!m_closed || (solidOnly ? !m_brush.IsSolid() : m_brush.IsEmpty()))
        return nullptr;
    std::unique_ptr<CShape> path(ConvertToPolyCurve(nullptr));
    if (!path)
        return nullptr;
    std::unique_ptr<CShape> outline(path->ExtractOutline(solidOnly, abortMode, abortFlag));
    if (!outline)
        return nullptr;
    // A plainer replacement is a separate shape, so the outline it came from is freed on return.
    if (CShape* plain = outline->MakeReplacement(kLayerAny, nullptr))
        return plain;
    return outline.release();
}

int CPolyCurve::AppendPathSegments(CShapeList* out, CIntersectParams* ctx, int asSegments, int filterType,
                                   int unusedValue, int abortMode, int* abortFlag)
{
    if (!asSegments)
        return CShape::AppendPathSegments(out, ctx, asSegments, filterType, unusedValue, abortMode, abortFlag);
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    // A stop that is already set counts only in an abort mode; otherwise it is cleared and the
    // work starts.
    if (abortMode && *abortFlag)
        return 0;
    *abortFlag = 0;
    if (!out || HasNothingToDraw(filterType))
        return 0;
    int added = 0;
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch, TRUE, ctx);
    while (CShape* s = walk.Next()) {
        if (auto* copy = static_cast<CShape*>(s->Duplicate())) {
            out->AddShape(copy);
            ++added;
        }
        PollAbort(abortMode, abortFlag);
        if (*abortFlag)
            break;
    }
    return added;
}

void CPolyCurve::CollectEndPoints(CDPointList* points, CIntersectParams* params, int* failed)
{
    int local = 0;
    if (!failed)
        failed = &local;
    *failed = 0;
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch);
    while (CShape* s = walk.Next()) {
        s->CollectEndPoints(points, params, failed);
        if (*failed)
            break;
    }
}

BOOL CPolyCurve::IsNodeInList(CDPointList* points, CIntersectParams* ctx)
{
    // The segments' answers are added up, so two segments answering 1 give 2. Test the result
    // against zero, not against TRUE.
    int sum = 0;
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch, TRUE);
    while (CShape* s = walk.Next())
        sum += s->IsNodeInList(points, ctx);
    return sum;
}

BOOL CPolyCurve::IsOtherNodeInList(CDPointList* points, CIntersectParams* ctx)
{
    int sum = 0;
    CPolyCurveSegments scratch(m_layer, &m_pen);
    CPolyCurveWalk walk(*this, scratch, TRUE);
    while (CShape* s = walk.Next())
        sum += s->IsOtherNodeInList(points, ctx);
    return sum;
}
