#pragma once
// What the one-colour fills need of the shape they paint and of the drawing context, both of
// which belong to the shape core above the fills: the shape's outline traced into a GDI+ path,
// the context's GDI+ graphics and brush, and the colour the context paints in. The shape core
// installs the implementation; the fills never name its classes.
#include "platform/base/wintypes.h"

class CShape;
class CDrawParams;
namespace Gdiplus {
class Brush;
}

class CFillDrawing {
public:
    virtual ~CFillDrawing() = default;

    // Traces the shape's outline into a new path and fills it with the brush on the context's
    // graphics; the context's path state is left as it was.
    virtual void FillTraced(CShape* shape, CDrawParams* ctx, const Gdiplus::Brush& brush) = 0;
    // Whether the context is tracing into a path (no brush is made then).
    virtual BOOL TracesPath(const CDrawParams* ctx) = 0;
    // Hands the context the brush (which it then owns), deleting the one it had.
    virtual void ReplaceBrush(CDrawParams* ctx, Gdiplus::Brush* brush) = 0;
    // The colour a fill of the colour paints in the context: its own, or the one the context
    // forces.
    virtual COLORREF ColourIn(const CDrawParams* ctx, COLORREF own) = 0;
};

// Installed by the shape core before the first context is built; null until then.
void InstallFillDrawing(CFillDrawing* drawing);
CFillDrawing* InstalledFillDrawing();
