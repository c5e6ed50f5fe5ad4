/*
 * Keeps a pointer to the installed profile, falling back to a default record while it is null, and
 * takes the three default layer colours from the record in force.
 */
#include "shapes/drawing/layerprofile.h"

namespace {
CLayerProfile g_defaultProfile;
CLayerProfile* g_profile = nullptr;
}  // namespace

CLayerProfile& LayerProfile() { return g_profile ? *g_profile : g_defaultProfile; }

void InstallLayerProfile(CLayerProfile* profile) { g_profile = profile; }

void DefaultLayerColours(COLORREF colours[3])
{
    const CLayerProfile& profile = LayerProfile();
    for (int i = 0; i < 3; ++i)
        colours[i] = profile.defaultColours[i];
    if (profile.readDefaultColours) {
        // The callback fills a scratch copy, so a failed read leaves the defaults intact.
        COLORREF own[3] = {colours[0], colours[1], colours[2]};
        if (profile.readDefaultColours(own)) {
            for (int i = 0; i < 3; ++i)
                colours[i] = own[i];
        }
    }
}
