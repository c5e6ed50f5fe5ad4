#pragma once
// The list of output devices the user chooses from, with the name of the current device;
// built from the catalogue for the running edition, stored in drawing and setup files and
// merged back from them.
//
// Naming: resetting the list to the edition's defaults is SetDefaultList; ResetToDefaults is
// the same operation under its other name.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/kvoblist.h"
#include "output/deviceprofile.h"
#include "output/odevice.h"

class CDevicePage;
class CODeviceSetup;
class CPlotterSetup;
class CMillerMultiSetup;
class CPCBEngraveSetup;
class CPCBPlotSetup;

class CODevices : public CKVObject {
    DECLARE_SERIAL(CODevices)
public:
    CODevices() = default;
    explicit CODevices(const CDeviceProfile& profile) : m_profile(profile) {}
    ~CODevices() override;
    CODevices(const CODevices&) = delete;
    CODevices& operator=(const CODevices&) = delete;

    CKVObject* Duplicate() const override;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    // The edition this list is built for; the shell sets it from its edition profile.
    void SetProfile(const CDeviceProfile& profile)
    {
        if (!(profile == m_profile))
            m_editionModels.reset();
        m_profile = profile;
    }
    const CDeviceProfile& GetProfile() const { return m_profile; }

    CODevice* GetCurrentDevice() const;
    CODevice* FindByName(const CString& name) const;
    CODevice* FindSameName(const CODevice& device) const { return FindByName(device.m_strName); }
    void Remove(CODevice* device);
    // Appends a device the list then owns; FALSE (device deleted) when the list refuses it.
    BOOL Append(CODevice* device);
    int GetCount() const { return m_devices.GetCount(); }
    std::vector<CODevice*> Devices() const;

    void GetCurrentSetupCopy(CPlotterSetup& target) const;
    void GetCurrentSetupCopy(CMillerMultiSetup& target) const;
    void GetCurrentSetupCopy(CPCBEngraveSetup& target) const;
    void GetCurrentSetupCopy(CPCBPlotSetup& target) const;
    void SetCurrentSetup(const CPlotterSetup& source);
    void SetCurrentSetup(const CMillerMultiSetup& source);
    BOOL SetCurrentSetup(const CPCBEngraveSetup& source);
    BOOL SetCurrentSetup(const CPCBPlotSetup& source);

    // A device the list's edition offers: one of the edition's models, or one the user made.
    BOOL OffersDevice(const CODevice& device) const;

    BOOL FitPageToCurrentDevice(CDevicePage& page);
    BOOL FindMatchingDevice(CDevicePage& page) const;
    BOOL SetDefaultList();
    BOOL ResetToDefaults() { return SetDefaultList(); }
    BOOL Validate();
    void CopyFrom(const CODevices& source);
    void MergeSingleMulti();
    void DeleteAll();

    // The catalogue: every family the profile offers, in catalogue order.
    BOOL BuildCatalogue(int choice);

    // Ports whose machine may still hold half a command of a stopped job, for this run: the
    // next job to such a port, from whichever drawing, must first make the machine forget it.
    void SetMayHoldHalfCommand(const CString& port, BOOL may);
    BOOL MayHoldHalfCommand(const CString& port) const { return m_halfCommandPorts.count(port.str()) != 0; }

    CString m_strCurrentName;

private:
    const std::vector<CString>& EditionModels() const;

    CKVObListD m_devices{100};
    CDeviceProfile m_profile;
    // The names of the edition's models, kept from the last default list built for the profile
    // (or built once on demand): asking for them must not build the catalogue each time.
    mutable std::optional<std::vector<CString>> m_editionModels;
    std::set<std::string> m_halfCommandPorts;
};

// The application's device list.
CODevices& GetDeviceList();
