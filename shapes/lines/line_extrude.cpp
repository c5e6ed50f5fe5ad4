// The line's share of the 3D effects: its two projected images joined at both ends, or its image
// turned to one revolve step.
#include "shapes/lines/line_extrude.h"

#include <memory>

#include "shapes/core/persptarget.h"
#include "shapes/lines/line.h"

// Projects a line's two ends through the effect's target and files the resulting lines in the
// target's image lists. An extruded line makes one joining line per end through AddPerspJoin,
// while a line shrunk to a point goes through ExtrudePerspPoint to the same helper. Revolving
// files a single turned copy instead. The outcome goes back through the ShapeResult pointer, which
// must not be null.
BOOL AddPerspJoin(CPerspTarget* target, const CDPoint& a, const CDPoint& b, int layerId, int* failed)
{
    // The return value is read from the flag, so a caller that passes its own must set it to zero
    // first.
    int localFailed = 0;
    int* fail = failed ? failed : &localFailed;
    const CLine join(a, b, &target->GetPen(), nullptr, layerId);
    target->Images(kPerspFrontFaces).AddCloneIfNew(&join, fail);
    return !*fail;
}

void ExtrudePerspPoint(CPerspTarget* target, const CDPoint& p, int layerId, ShapeResult* code)
{
    CDPoint front;
    CDPoint back;
    if (!target->ProjectPoint(p, TRUE, &front) || !target->ProjectPoint(p, FALSE, &back)) {
        *code = kResultCannotApply;
        return;
    }
    int failed = 0;
    *code = AddPerspJoin(target, front, back, layerId, &failed) ? kResultDone : kResultNoMemory;
}

void CLine::Extrude(CPerspTarget* target, CIntersectParams*, CIntersectParams*, int layerId, ShapeResult* code,
                    CTransformParams*)
{
    const int layer = layerId == kLayerAny ? m_layer : layerId;
    if (m_degenerate) {
        ExtrudePerspPoint(target, m_start, layer, code);
        return;
    }
    *code = kResultCannotApply;
    // All four projections must succeed before anything is filed; a line with one end that cannot
    // be projected adds nothing and keeps the kResultCannotApply set above.
    CDPoint f1, f2, b1, b2;
    if (!target->ProjectPoint(m_start, TRUE, &f1) || !target->ProjectPoint(m_end, TRUE, &f2) ||
        !target->ProjectPoint(m_start, FALSE, &b1) || !target->ProjectPoint(m_end, FALSE, &b2))
        return;
    // The unique_ptrs own both images until the joins are in, so the early return below frees
    // them.
    auto front = std::make_unique<CLine>(f1, f2, &m_pen, &m_brush, layer);
    auto back = std::make_unique<CLine>(b1, b2, &m_pen, &m_brush, layer);
    int failed = 0;
    AddPerspJoin(target, f1, b1, layer, &failed);
    if (!failed)
        AddPerspJoin(target, f2, b2, layer, &failed);
    if (failed) {
        *code = kResultNoMemory;
        return;
    }
    target->Images(kPerspFrontOutlines).AddShape(front.release());
    target->Images(kPerspBackOutlines).AddShape(back.release());
    *code = kResultDone;
}

void CLine::Revolve(double, double b, CPerspTarget* target, CIntersectParams*, CIntersectParams*, int layerId,
                    ShapeResult* code, CTransformParams*)
{
    const int layer = layerId == kLayerAny ? m_layer : layerId;
    if (m_degenerate) {
        // A point turned about the axis stays a point: the ellipse lines show its path.
        *code = kResultDone;
        return;
    }
    CDPoint p3, p4;
    if (!target->RevolveToAngle(m_start, b, &p3) || !target->RevolveToAngle(m_end, b, &p4)) {
        *code = kResultCannotApply;
        return;
    }
    const CLine image(p3, p4, &m_pen, &m_brush, layer);
    int failed = 0;
    // The second angle decides both where the ends turn to and which outline list takes the image;
    // the first is not used.
    target->Images(CPerspTarget::OutlineListAt(b)).AddCloneIfNew(&image, &failed);
    *code = failed ? kResultNoMemory : kResultDone;
}
