#include "shapes/drawing/layerprofile.h"

namespace {
CLayerProfile g_defaultProfile;
CLayerProfile* g_profile = nullptr;
}  // namespace

CLayerProfile& LayerProfile() { return g_profile ? *g_profile : g_defaultProfile; }

void InstallLayerProfile(CLayerProfile* profile) { g_profile = profile; }
