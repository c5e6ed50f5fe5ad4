/*
 * Holds one installed maker function and passes each pad request to it, answering null without
 * one.
 */
#include "shapes/drawing/paddefinitions.h"

namespace {
PadDefinitionMaker g_padMaker = nullptr;
} // namespace

void InstallPadDefinitionMaker(PadDefinitionMaker maker) { g_padMaker = maker; }

CShape* MakePadDefinition(const CPadDefault& entry) { return g_padMaker ? g_padMaker(entry) : nullptr; }
