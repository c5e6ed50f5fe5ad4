/*
 * Keeps one global pointer without owning it; a later install replaces it.
 */
#include "shapes/core/compoundkinds.h"

namespace {
CCompoundKinds* g_installedKinds = nullptr;
}

void InstallCompoundKinds(CCompoundKinds* kinds) { g_installedKinds = kinds; }

CCompoundKinds* InstalledCompoundKinds() { return g_installedKinds; }
