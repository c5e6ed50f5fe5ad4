// Picking an object for a construction: the tools that build on a shape of the drawing (lines
// on objects, corners, text along a path) take it through here.
#include <cmath>
#include <functional>

#include "document/core/orladoc.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/layer.h"

// The object under the point within the pick aperture, nearest first, on a visible layer and of
// a kind the tool takes. A miss or a second pick of the same object beeps and picks nothing.
BOOL COrlaDoc::PickObject(const CDPoint& point, const std::function<bool(const CShape&)>& accepts)
{
    const double unitsPerPixel = m_eventDrawParams ? std::fabs(m_eventDrawParams->PixelWorldX()) : 1.0;
    const CDrawSettings* settings = m_eventDrawParams ? m_eventDrawParams->Settings() : nullptr;
    const int aperture = settings ? settings->pickAperture : kDefaultPickAperture;
    double best = aperture * unitsPerPixel;
    CShape* found = nullptr;
    for (POSITION pos = m_drawing.m_shapes.GetHeadPosition(); pos;) {
        CShape* shape = m_drawing.m_shapes.GetNextShape(pos);
        // Undo leaves empty slots behind, and the walk answers the last ones as null.
        if (!shape)
            continue;
        const CLayer* layer = m_drawing.m_layers.FindById(shape->GetLayer());
        if ((layer && !layer->m_visible) || !accepts(*shape))
            continue;
        const double d = shape->DistanceTo(point, &m_intersect, 1);
        if (d <= best) {
            best = d;
            found = shape;
        }
    }
    bool repeated = false;
    for (int i = 0; found && i < m_redrawCount; ++i)
        repeated = repeated || m_redrawShapes[static_cast<size_t>(i)] == found;
    if (!found || repeated || m_redrawCount >= kMaxRedrawShapes) {
        if (CDocFrameLink* f = Frame())
            f->Beep();
        return FALSE;
    }
    m_redrawShapes[static_cast<size_t>(m_redrawCount++)] = found;
    m_redrawPending = 1;
    DrawShapeInViews(found, 1);
    return TRUE;
}
