/*
 * Ties the pad into the general shape machinery: its descriptor sends a pad's intersection with
 * any shape to the pad's centre, and its definition maker builds the drawing's defaults as pads.
 */
#include "board/padkind.h"

#include <new>

#include "board/pad.h"
#include "shapes/drawing/drawing.h"
#include "shapes/drawing/paddefinitions.h"

namespace {

int PadWithShape(CShape& first, CShape& second, CDPointTypeListD* points, CIntersectParams* params)
{
    // The cast relies on the descriptor's pair naming the pad first.
    return static_cast<CPad&>(first).IntersectAtCentre(&second, points, params);
}

// The drawing's default definitions are real pads.
CShape* MakeDefaultDefinition(const CPadDefault& entry)
{
    return new (std::nothrow) CPad(entry.kind, entry.nameId, ThouToMm(entry.thouA), ThouToMm(entry.thouB), entry.mm);
}

} // namespace

CKindDescriptor PadDescriptor()
{
    return {RUNTIME_CLASS(CPad), kTypeCodePad, {{RUNTIME_CLASS(CPad), RUNTIME_CLASS(CShape), &PadWithShape}}};
}

void InstallPadDefinitions() { InstallPadDefinitionMaker(&MakeDefaultDefinition); }
