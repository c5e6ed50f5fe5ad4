#pragma once
// The pen a shape draws with in a drawing context: the context's scale, colour mode, rubber band
// and path tracing turned into the pen state, and the context's GDI+ pen replaced by this pen's,
// as every draw call of a shape does.
#include "fills/pendraw.h"

class CDrawParams;
class CShapePen;
class CShape;

CPenDrawState PenStateOf(const CDrawParams* ctx);
void ReplaceGdiPlusPen(CDrawParams* ctx, const CShapePen& pen);

// The thick-pen branch of a shape's outline pass: on screen, with the context's wide-pen flag, a
// plain pen of some width is drawn as the filled band around the shape. TRUE when it was; the
// caller then draws nothing more of the outline.
BOOL DrawThickPenBand(CShape& shape, CDrawParams* ctx);
