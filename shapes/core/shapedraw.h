#pragma once
// The shared stages of the shape drawing pipeline that the kinds call from their own fill stage,
// the handle markers, the device-size tests and the frame routines of the swatch shapes.
#include "platform/gdi/gdidefs.h"
#include "platform/base/wintypes.h"

class CBrush;
class CDC;
class CDPoint;
class CDPointList;
class CDrawParams;
class CLineType;
class CShape;
class CShapeList;

// Handle kinds; kind 2 marks centres. -1 draws nothing.
enum HandleKind : int {
    kHandleNone = -1,
    kHandleCentre = 2,
    kHandleKindCount = 6,
};

// The common fill stage: the body, then the outline.
void DrawPolylineAndPath(CShape& shape, BOOL fill, CDrawParams* ctx, CLineType* lineType);
// Polygon output through GDI or the output device; the two flags say what is done.
void DrawPolygonFill(CShape& shape, BOOL fill, CDrawParams* ctx, BOOL* outlineDone, BOOL* fillDone);
void DrawPathFill(CShape& shape, BOOL fill, CDrawParams* ctx, CLineType* lineType, BOOL* outlineDone, BOOL* fillDone);
// The body painted by the brush through GDI+; output devices take the path route.
void DrawGdiPlusFill(CShape& shape, BOOL fill, CDrawParams* ctx, CLineType* lineType, BOOL* outlineDone,
                     BOOL* fillDone);
// A hatch built afresh and drawn, for shapes that keep no fill geometry.
void DrawHatchLines(CShape& shape, CDrawParams* ctx);
// Fill geometry drawn with each member's own attributes.
BOOL DrawFillGeometry(CShape& shape, CDrawParams* ctx);

void DrawHandle(CDrawParams* ctx, const CDPoint& point, int kind, const CDPointList* selected);
void DrawHandleOnce(CDrawParams* ctx, const CDPoint& point, int kind, CDPointList* drawn);
void DrawHandleUnlessListed(CDrawParams* ctx, const CDPoint& point, int kind, const CDPointList* listed);

// Device-size tests against the context's platform limits (always TRUE with GDI+ on).
BOOL IsBigEnoughIn(const RECT& deviceRect, CDrawParams* ctx);
BOOL IsArcBigEnoughIn(const RECT& deviceRect, POINT a, POINT b, CDrawParams* ctx, BOOL closed);

// Angular step for drawing arcs as chords, never coarser than pi/12.
double ChordStepAngle(double radius, double tolerance);

// The frame routines of the swatch shapes (device units).
void DrawFrameRect(CDC* dc, const RECT& r, int dx, int dy, CBrush* brush);
void DrawShadowFrame(CDC* dc, const RECT& r, int dx, int dy, CBrush* brush);

