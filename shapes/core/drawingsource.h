#pragma once
// What the shape core's whole-drawing walks ask of a drawing: an export through a writer's slots
// and a metafile set-up read its shapes, line types, layers and pad definitions, and an export
// works on a copy. The drawing answers them; the core never names the drawing's own class.
#include <memory>

class CDrawing;
class CLayerRules;
class CLineTypeLookup;
class CShapeList;

class CDrawingSource {
public:
    virtual ~CDrawingSource() = default;

    virtual CShapeList& SourceShapes() = 0;
    virtual CLineTypeLookup& SourceLineTypes() = 0;
    virtual CLayerRules& SourceLayers() = 0;
    virtual CShapeList& SourcePadDefinitions() = 0;
    // A copy of everything (all layer passes, the extent too) that a writer may read and change
    // while the drawing's own shapes pass through its slots.
    virtual std::unique_ptr<CDrawingSource> WorkingCopy() const = 0;
    // The drawing itself, for the writers above the core that read more of it.
    virtual CDrawing* SourceDrawing() = 0;

protected:
    CDrawingSource() = default;
    CDrawingSource(const CDrawingSource&) = default;
    CDrawingSource& operator=(const CDrawingSource&) = default;
};
