/*
 * Fills, copies, limits and stores the settings shared by the output setups: name, park point, Z
 * datum, up speed and units. Defaults come from a device's current medium, language, origin kind
 * and speed limits, or are fixed values when there is no device. A derived kind's record starts
 * with SerializeCommonPart, which switches the application-wide list format before it runs the
 * base SerializeEx; the kind's own fields may follow only if it returns TRUE.
 */
#include "output/odevicesetup.h"

#include <algorithm>

#include "foundation/appsettings.h"
#include "foundation/kvoblist.h"
#include "foundation/recordschema.h"
#include "output/odevice.h"
#include "output/pcbengravesetup.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"

IMPLEMENT_SERIAL(CODeviceSetup, CKVObject, 1)

namespace {

constexpr WORD kBaseVersionMax = 5;
// Older releases named the setups of one device with these suffixes.
constexpr const char* kMultiSuffix = " (multi)";
constexpr const char* kSingleSuffix = " (single)";
constexpr double kParkInset = 2;
constexpr double kNearDatum = 5;
constexpr double kDatumZ = 2;

WORD BaseVersionForSaveSetting()
{
    // The setting is an index, not a version: 0 writes version 1, 1 writes version 4 and anything
    // else version 5. A lower version leaves fields out of the record, and loading then fills them
    // with fixed defaults.
    switch (AppSettings().m_saveAsVersion) {
    case 0: return 1;
    case 1: return 4;
    default: return 5;
    }
}

void StripSuffix(CString& name, const char* suffix)
{
    const int n = static_cast<int>(std::char_traits<char>::length(suffix));
    if (name.GetLength() >= n && name.Right(n) == suffix)
        name = name.Left(name.GetLength() - n);
}

} // namespace

double DeviceWorkWidth(const CODevice& device) { return device.CurrentMedium().m_dWorkWidth; }
double DeviceWorkHeight(const CODevice& device) { return device.CurrentMedium().m_dWorkHeight; }

CODeviceSetup::CODeviceSetup()
{
    // Inside a constructor this virtual call runs the base version, so a derived kind has to set
    // its own defaults itself.
    SetDefaultsFromDevice(nullptr);
}

CODeviceSetup* CODeviceSetup::Clone() const { return CloneSetup(*this); }

void CODeviceSetup::CopyFrom(const CODeviceSetup& other)
{
    m_strName = other.m_strName;
    CopyPlacementFrom(other);
}

void CToolChangePlace::SetDefaultParkZ(const CODevice* device) { m_dParkZ = DefaultParkZ(device); }

void CToolChangePlace::SetDefaultChangePosition(const CODevice* device)
{
    m_changePosition = DefaultChangePosition(device);
}

BOOL CODeviceSetup::SerializeCommonPart(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return FALSE;
    UseTypeCodedLists();
    // Qualified so that only the base part runs; a plain call would dispatch to a derived
    // SerializeEx and recurse if that one had come through here.
    CODeviceSetup::SerializeEx(ar, abortMode, abortFlag);
    return !(abortFlag && *abortFlag);
}

void CODeviceSetup::CopyPlacementFrom(const CODeviceSetup& other)
{
    // Assigns the placement base as a whole, so a field added to CSetupPlacement is copied too,
    // while the name and m_nPassKind stay as they were.
    static_cast<CSetupPlacement&>(*this) = other;
}

void CODeviceSetup::SetDefaultsFromDevice(const CODevice* device)
{
    if (device) {
        m_strName = device->m_strName;
        m_nUnits = device->m_nUnits;
    } else {
        m_strName.Empty();
        m_nUnits = 1;
    }
    SetDefaultParkPoint(device);
    SetDefaultDatum(device);
    if (!device)
        m_dUpSpeed = 0;
    else
        m_dUpSpeed = device->m_nKind > kDeviceCutter ? device->m_dMaxHorizSpeed : device->m_dMaxSpeed;
}

void CODeviceSetup::SetDefaultParkPoint(const CODevice* device)
{
    if (!device) {
        m_parkPoint = CDPoint(0, 0);
        return;
    }
    const double w = DeviceWorkWidth(*device);
    const double h = DeviceWorkHeight(*device);
    const int lang = device->GetLanguage();
    const bool insetLanguage = lang == 9 || lang == 12 || lang == 13;
    // With a 300 by 200 work area, origin kind 0 gives (298, 198) for language 9 and (300, 200)
    // for a language not listed; origin kind 1 gives (-150, -100) whatever the language.
    switch (device->m_nOriginKind) {
    case 0: case 3: case 4:
        if (lang == 3 || lang == 16)
            m_parkPoint = device->m_nDefXYPark == 0 ? CDPoint(w, h) : CDPoint(0, h);
        else if (insetLanguage)
            m_parkPoint = CDPoint(w - kParkInset, h - kParkInset);
        else if (lang == 10 || lang == 11 || lang == 17 || lang == 18 || lang == 19 || lang == 22 || lang == 24)
            m_parkPoint = CDPoint(0, 0);
        else
            m_parkPoint = CDPoint(w, h);
        break;
    case 1:
        m_parkPoint = CDPoint(-w / 2, -h / 2);
        break;
    default:
        m_parkPoint = insetLanguage ? CDPoint(w - kParkInset, h - kParkInset) : CDPoint(0, 0);
        break;
    }
}

void CODeviceSetup::SetDefaultDatum(const CODevice* device)
{
    m_nZDatumMode = device ? device->m_nZDatumMode : 0;
    if (device && m_nZDatumMode == 1) {
        m_datumPoint = CDPoint(kNearDatum, kNearDatum);
        m_dDatumZ = kDatumZ;
    } else if (device && m_nZDatumMode == 2) {
        m_datumPoint = CDPoint(DeviceWorkWidth(*device) - kParkInset, DeviceWorkHeight(*device) - kParkInset);
        m_dDatumZ = kDatumZ;
    } else {
        m_datumPoint = CDPoint(0, 0);
        m_dDatumZ = 0;
    }
}

void CODeviceSetup::ClampToDevice(const CODevice& device)
{
    // The stored datum is kept only if both modes agree and are 1 or 2; otherwise the device's
    // defaults replace it. Only the upper side is limited: on a width of 300, x = 320 becomes 298
    // in mode 2 and 300 in mode 1.
    if (device.m_nZDatumMode == m_nZDatumMode && (m_nZDatumMode == 1 || m_nZDatumMode == 2)) {
        const double w = DeviceWorkWidth(device);
        const double h = DeviceWorkHeight(device);
        const double inset = m_nZDatumMode == 2 ? kParkInset : 0;
        m_datumPoint.x = std::min(m_datumPoint.x, w - inset);
        m_datumPoint.y = std::min(m_datumPoint.y, h - inset);
        if (device.m_dMaxZTravel <= m_dDatumZ)
            m_dDatumZ = kDatumZ;
    } else {
        SetDefaultDatum(&device);
    }
    m_strName = device.m_strName;
    if (device.m_bUpSpeed) {
        const double limit = device.m_nKind > kDeviceCutter ? device.m_dMaxHorizSpeed : device.m_dMaxSpeed;
        m_dUpSpeed = std::min(m_dUpSpeed, limit);
    }
}

// Both branches must keep the same field order and version tests. The datum mode, stored from
// version 4 on, stands ahead of the datum itself, stored from version 3 on.
void CODeviceSetup::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        const WORD version = BaseVersionForSaveSetting();
        ar << version << m_strName;
        if (version >= 2)
            ar << static_cast<WORD>(m_nUnits);
        ar << m_parkPoint.x << m_parkPoint.y;
        if (version >= 4)
            ar << static_cast<WORD>(m_nZDatumMode);
        if (version >= 3)
            ar << m_datumPoint.x << m_datumPoint.y << m_dDatumZ;
        if (version >= 5)
            ar << m_dUpSpeed;
    } else {
        const WORD version = ReadSchema(ar, 1, kBaseVersionMax, this);
        ar >> m_strName;
        // Each suffix is tried once, in this order: "A (single) (multi)" becomes "A", but "A
        // (multi) (single)" becomes "A (multi)".
        if (version == 1) {
            StripSuffix(m_strName, kMultiSuffix);
            StripSuffix(m_strName, kSingleSuffix);
        }
        WORD w = 1;
        if (version >= 2)
            ar >> w;
        m_nUnits = w;
        ar >> m_parkPoint.x >> m_parkPoint.y;
        // Reset because w still holds the units; without this a version 2 or 3 record would load
        // its units as the datum mode.
        w = 0;
        if (version >= 4)
            ar >> w;
        m_nZDatumMode = w;
        m_datumPoint = CDPoint(0, 0);
        m_dDatumZ = 0;
        if (version >= 3)
            ar >> m_datumPoint.x >> m_datumPoint.y >> m_dDatumZ;
        m_dUpSpeed = 0;
        if (version >= 5)
            ar >> m_dUpSpeed;
    }
    PollAbort(abortMode, abortFlag);
}

void CODeviceSetup::Refuse(UINT messageId)
{
    AfxMessageBox(messageId, MB_OK);
    AfxThrowUserException();
}

void CODeviceSetup::UseTypeCodedLists()
{
    AppSettings().m_loadFormatLevel = kLoadFormatTypeCoded;
}
