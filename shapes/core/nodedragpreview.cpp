#include "shapes/core/nodedragpreview.h"

#include <memory>

#include "shapes/core/controlsparams.h"
#include "shapes/core/shape.h"

void DrawDragResult(CShape& shape, CDrawParams* ctx, CControlsParams* request)
{
    if (!ctx || !request)
        return;
    // The drag's release asks every shape with the join codes cleared; the preview does the
    // same so that it shows what the release will make, and leaves the walk's codes alone.
    const int startCode = request->m_startCode;
    const int endCode = request->m_endCode;
    request->m_startCode = 0;
    request->m_endCode = 0;
    ShapeResult code = kResultDone;
    const std::unique_ptr<CShape> result(shape.DragHandle(request, kLayerAny, &code));
    request->m_startCode = startCode;
    request->m_endCode = endCode;
    if (result && code == kResultDone)
        result->DrawWithFillList(ctx, request->m_dragMode, &shape, request->m_shapes);
}
