#pragma once
// What the fills need of the shape they paint and of the drawing context, both of which belong
// to the shape core above the fills: the shape's outline traced into a GDI+ path, its extent,
// reference point and transformed copies, the context's GDI+ graphics, brush, device mapping
// and the colour it paints in. The shape core installs the implementation; the fills never name
// its classes.
#include "platform/base/wintypes.h"

class CShape;
class CDrawParams;
class CKVObject;
class CKVXForm;
class CDRect;
class CDPoint;
struct CDeviceMapping;
namespace Gdiplus {
class Brush;
class Bitmap;
class Graphics;
class GraphicsPath;
}

class CFillDrawing {
public:
    virtual ~CFillDrawing() = default;

    // Traces the shape's outline into a new path and fills it with the brush on the context's
    // graphics; the context's path state is left as it was.
    virtual void FillTraced(CShape* shape, CDrawParams* ctx, const Gdiplus::Brush& brush) = 0;
    // Traces the shape's outline (device units) into the path; the context is left as it was.
    virtual void TraceOutline(CShape* shape, CDrawParams* ctx, Gdiplus::GraphicsPath* path) = 0;
    // Whether the context is tracing into a path (no brush is made then).
    virtual BOOL TracesPath(const CDrawParams* ctx) = 0;
    // Hands the context the brush (which it then owns), deleting the one it had.
    virtual void ReplaceBrush(CDrawParams* ctx, Gdiplus::Brush* brush) = 0;
    // The context's current GDI+ brush (owned by the context); null when it has none.
    virtual Gdiplus::Brush* CurrentBrush(const CDrawParams* ctx) = 0;
    // The colour a fill of the colour paints in the context: its own, or the one the context
    // forces.
    virtual COLORREF ColourIn(const CDrawParams* ctx, COLORREF own) = 0;
    // The context's graphics (made when missing); null when there can be none.
    virtual Gdiplus::Graphics* GraphicsOf(CDrawParams* ctx) = 0;
    virtual const CDeviceMapping& MappingOf(const CDrawParams* ctx) = 0;
    virtual BOOL IsAborted(CDrawParams* ctx) = 0;
    // Whether the context lays graduated fills out as geometry (one gradient shape per tile).
    virtual BOOL GradientGeometry(const CDrawParams* ctx) = 0;
    // Whether the context lays pattern fills out as geometry rather than painting them.
    virtual BOOL PatternGeometry(const CDrawParams* ctx) = 0;

    // ---- shapes ---------------------------------------------------------------------------
    virtual BOOL Extent(const CShape* shape, CDRect* extent) = 0;
    // Whether the shape's outline is closed, so that it has an inside to fill.
    virtual BOOL IsClosed(const CShape* shape) = 0;
    // Whether the shape holds fill geometry (the tiles it draws itself).
    virtual BOOL HasFillGeometry(const CShape* shape) = 0;
    // The shape's reference point; the top-left corner of its extent when it names none.
    virtual CDPoint ReferencePoint(const CShape* shape) = 0;
    // A copy of the shape through the matrix, its fill transform reset; the caller deletes it
    // with DeleteShape. Null when the shape cannot be copied.
    virtual CShape* Transformed(const CShape* shape, const CKVXForm& matrix) = 0;
    virtual void DeleteShape(CShape* shape) = 0;
    virtual BOOL SameShape(const CShape* a, const CShape* b) = 0;
    // Shapes kept inside fills (a gradient's contour, a pattern's drawing) are held as objects.
    virtual CKVObject* CopyAsObject(const CShape* shape) = 0;
    virtual CShape* AsShape(CKVObject* object) = 0;
    // The shape drawn into a new bitmap of the size, its extent filling the picture; null when
    // it cannot be drawn.
    virtual Gdiplus::Bitmap* Render(const CShape* shape, int width, int height) = 0;
};

// Installed by the shape core before the first context is built; null until then.
void InstallFillDrawing(CFillDrawing* drawing);
CFillDrawing* InstalledFillDrawing();
