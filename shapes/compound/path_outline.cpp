// Outlines of a path: the outer outline of a filled path whose area is made of adjoining pieces
// (traced or imported fills often are), whose shared edges are dropped so that the fill is one
// area and its pen no longer draws the seams; and the filled outline of an imported track area.
#include <memory>
#include <new>
#include <vector>

#include "foundation/intersectparams.h"
#include "foundation/kvobject.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"

CShape* CPath::ExtractOutline(CIntersectParams*)
{
    if (!m_closed || m_brush.IsEmpty())
        return nullptr;
    std::unique_ptr<CPath> fill(AsPath(CreateCopy(TRUE)));
    if (!fill)
        return nullptr;
    int abortFlag = 0;
    // Shared edges come twice, once from each piece: both go.
    if (!fill->RemoveRepeatedSegments(0, &abortFlag))
        return nullptr;
    CShapePen none;
    none.m_style = kPenStyleNone;
    fill->SetPenAndBrush(none, m_brush);
    fill->ChainSegments(0, TRUE, 0, &abortFlag);
    fill->Recalc();
    if (m_pen.IsNone())
        return fill.release();
    std::unique_ptr<CPath> outline(AsPath(CreateCopy(TRUE)));
    if (!outline)
        return fill.release();
    outline->Recalc();
    std::unique_ptr<CGroup> group(new (std::nothrow) CGroup());
    if (!group || !group->AddMember(fill.get()))
        return fill.release();
    fill.release();
    if (group->AddMember(outline.get()))
        outline.release();
    group->SetLayer(m_layer, nullptr);
    group->Recalc();
    return group.release();
}

namespace {

// Below this a pen has no width; an imported track area without one is outlined this wide.
constexpr double kNoPenWidth = 1e-6;
constexpr double kTrackAreaOutlineWidth = 0.3;

} // namespace

// The contour union of Make PCB reads a path's outline as the path itself (its pen offsets are
// the contour's own work), so a path answers as every shape does.
int CPath::AppendOutlineSegments(CShapeList* out, CIntersectParams* ctx, int sideFlag, int abortMode, int* abortFlag)
{
    return CShape::AppendOutlineSegments(out, ctx, sideFlag, abortMode, abortFlag);
}

void CPath::OutlineTrackArea()
{
    if (m_kind != kPathTrackArea)
        return;
    if (!m_closed)
        m_brush.SetNone();
    if (!m_pen.IsNone() && !m_pen.IsPlain())
        m_pen.m_style = kPenStylePlain;
    if (!m_pen.IsNone() && m_brush.IsEmpty()) {
        if (m_pen.m_width < kNoPenWidth)
            m_pen.m_width = kTrackAreaOutlineWidth;
        CDblLine band(m_layer);
        CShapeListD outline;
        int aborted = 0;
        if (band.CreateFromShape(this, TRUE, nullptr, nullptr, nullptr)) {
            band.Recalc();
            if (CPath* sides = band.GetOutline())
                sides->AppendPathSegments(&outline, nullptr, 1, 0, 0, 0, &aborted);
        }
        // The band is complete before the segments are swapped, so a failure leaves the path.
        if (outline.HasShapes()) {
            m_segments.DeleteAll();
            while (CShape* s = outline.RemoveFirstShape())
                if (!AddSegment(s, TRUE))
                    delete s;
            m_brush.SetSolid();
        }
    }
    m_pen.m_width = 0.0;
    Recalc();
}
