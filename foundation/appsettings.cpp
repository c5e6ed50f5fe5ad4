/*
 * Serves settings through a borrowed pointer, so an installed record must outlive its use.
 */
#include "foundation/appsettings.h"

namespace {

CKVAppSettings* g_installed = nullptr;

} // namespace

CKVAppSettings& AppSettings()
{
    static CKVAppSettings defaults;
    return g_installed ? *g_installed : defaults;
}

void InstallAppSettings(CKVAppSettings* settings) { g_installed = settings; }
