#include "document/core/replacelisted.h"

#include <unordered_set>

#include "shapes/core/drawing.h"
#include "shapes/core/shapelist.h"

int ReplaceListedShapes(CDrawing& drawing, const CShapeList& listed,
                        const std::function<const CShapeList*(CShape*)>& replace)
{
    std::unordered_set<const CShape*> wanted;
    wanted.reserve(static_cast<std::size_t>(listed.GetCount()));
    for (POSITION pos = listed.GetHeadPosition(); pos;)
        if (const CShape* shape = listed.GetNextShape(pos))
            wanted.insert(shape);
    CShapeList& shapes = drawing.m_shapes;
    int found = 0;
    for (POSITION pos = shapes.GetHeadPosition(); pos && !wanted.empty();) {
        const POSITION slot = pos;
        CShape* shape = shapes.GetNextShape(pos);
        // A shape that stands twice in the drawing is replaced where it is met first.
        if (!shape || wanted.erase(shape) == 0)
            continue;
        const CShapeList* list = replace(shape);
        shapes.SetAt(slot, nullptr);
        if (list)
            shapes.InsertListAfter(slot, list);
        ++found;
    }
    drawing.InvalidateIndex();
    drawing.RecalcExtent();
    return found;
}
