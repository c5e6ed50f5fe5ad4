#pragma once
// The pen a shape draws with in a drawing context: the context's scale, colour mode, rubber band
// and path tracing turned into the pen state, and the context's GDI+ pen replaced by this pen's,
// as every draw call of a shape does.
#include "fills/pendraw.h"

class CDrawParams;
class CShapePen;

CPenDrawState PenStateOf(const CDrawParams* ctx);
void ReplaceGdiPlusPen(CDrawParams* ctx, const CShapePen& pen);
