/*
 * Swaps shapes of a drawing for others while leaving an empty slot where each old one stood. One
 * function handles a whole set in a single walk, asking a callback for each replacement; the other
 * handles one shape and keeps a second list in step.
 */
#include "document/core/replacelisted.h"

#include <unordered_set>

#include "shapes/drawing/drawing.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

int ReplaceListedShapes(CDrawing& drawing, const CShapeList& listed,
                        const std::function<const CShapeList*(CShape*)>& replace)
{
    // A set makes each lookup independent of the selection's size, and erasing a shape when it is
    // met lets the walk stop once none is left.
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
        // The walk's position has already moved past the slot, so shapes inserted after it are not
        // visited themselves.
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

void ReplaceShapeInDrawingAndList(CDrawing& drawing, CShapeList& list, CShape* old, CShape* result)
{
    CShapeList one;
    if (result)
        one.AddShape(result);
    drawing.ReplaceShapeByList(old, &one);
    one.RemoveAll();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        if (list.GetNextShape(pos) != old)
            continue;
        if (result)
            list.SetAt(here, result);
        else
            list.RemoveAt(here);
        // Only the first entry of the old shape is changed.
        break;
    }
}
