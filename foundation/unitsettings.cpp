/*
 * Hands out the installed settings record, or a static default one; the installed pointer is never
 * deleted here.
 */
#include "foundation/unitsettings.h"

namespace {

CKVUnitSettings* g_installed = nullptr;

} // namespace

CKVUnitSettings& UnitSettings()
{
    static CKVUnitSettings defaults;
    return g_installed ? *g_installed : defaults;
}

void InstallUnitSettings(CKVUnitSettings* settings) { g_installed = settings; }
