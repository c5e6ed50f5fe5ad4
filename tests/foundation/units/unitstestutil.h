#pragma once
// A unit set as the full edition has it, for the tests.
#include "foundation/unitids.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"

// Installs unit settings for the lifetime of the guard.
class ScopedUnitSettings {
public:
    explicit ScopedUnitSettings(const CKVUnitSettings& settings) : m_settings(settings)
    {
        InstallUnitSettings(&m_settings);
    }
    ~ScopedUnitSettings() { InstallUnitSettings(nullptr); }
    ScopedUnitSettings(const ScopedUnitSettings&) = delete;
    ScopedUnitSettings& operator=(const ScopedUnitSettings&) = delete;

private:
    CKVUnitSettings m_settings;
};

// A set with every unit, built from the default settings.
inline void BuildFullSet(CUnits& units)
{
    units.Rebuild(FALSE);
}
