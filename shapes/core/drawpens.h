#pragma once
// The pen a shape draws with in a drawing context: the context's scale, colour mode, rubber band
// and path tracing turned into the pen state, and the context's GDI+ pen replaced by this pen's,
// as every draw call of a shape does.
#include "fills/pendraw.h"

class CDrawParams;
class CShapePen;
class CShape;
class CLineType;

CPenDrawState PenStateOf(const CDrawParams* ctx);
void ReplaceGdiPlusPen(CDrawParams* ctx, const CShapePen& pen);

// The thick-pen branch of a shape's outline pass: on screen, with the context's wide-pen flag, a
// plain pen of some width is drawn as the filled band around the shape. TRUE when it was; the
// caller then draws nothing more of the outline.
BOOL DrawThickPenBand(CShape& shape, CDrawParams* ctx);

// The steps that start the outline pass of a curved kind, in order: nothing is drawn without a
// pen (unless a path is collected or everything is drawn), a degenerate shape draws as its point,
// a styled pen that the target cannot take itself is walked dash by dash (dashes answers FALSE
// when the pattern cannot be walked), and a thick plain pen draws as its band. TRUE when one of
// them dealt with the outline; the kind then draws nothing more.
using DashWalker = BOOL (*)(CShape& shape, CDrawParams* ctx, const CLineType& lineType);
BOOL DrawOutlineSpecialCases(CShape& shape, CDrawParams* ctx, CLineType* lineType, DashWalker dashes);
