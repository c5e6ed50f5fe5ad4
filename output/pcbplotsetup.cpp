/*
 * Keeps the settings with which one pen or one cutter draws a whole board. The mode decides which
 * half counts: IsSameAs compares only the active tool's diameter, and ClampToDevice settles the
 * mode before it limits the values. Defaults come from the device, or from fixed numbers without
 * one. Loading also starts from those fixed numbers, so a field that an older record lacks gets a
 * known value.
 */
#include "output/pcbplotsetup.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/appsettings.h"
#include "foundation/recordschema.h"
#include "foundation/typecodes.h"
#include "output/odevice.h"
#include "output/outputids.h"

IMPLEMENT_SERIAL(CPCBPlotSetup, CODeviceSetup, 1)

namespace {

constexpr WORD kMarker = kTypeCodePCBPlotSetup;
// The cutter type travels only in version 2.
constexpr WORD kVersionWithCutterType = 2;
constexpr WORD kVersionMax = 2;
constexpr double kWideCutterOffset = 0.45;
constexpr double kCutterOffset = 0.25;
constexpr double kCutterDiameter = 0.3;
constexpr double kCutterForceCeiling = 100;
constexpr double kSameTolerance = 1e-6;

bool UsesWideCutterOffset(int language)
{
    return language == 14 || language == 20 || language == 21 || language == 23;
}

WORD VersionForSaveSetting()
{
    return AppSettings().m_saveAsVersion >= 2 ? kVersionWithCutterType : 1;
}

// The upper limit is raised to at least the minimum because std::clamp needs ordered limits. With
// minimum 30 and maximum 20, every force becomes 30.
double ClampForce(double force, const CODevice& device)
{
    return std::clamp(force, device.m_dMinPressure, std::max(device.m_dMinPressure, device.m_dMaxPressure));
}

} // namespace

CODeviceSetup* CPCBPlotSetup::Clone() const { return CloneSetup(*this); }

void CPCBPlotSetup::CopyFrom(const CPCBPlotSetup& other)
{
    CODeviceSetup::CopyFrom(other);
    static_cast<CPCBPlotSetupValues&>(*this) = other;
}

void CPCBPlotSetup::SetOwnDefaultsWithoutDevice()
{
    m_pen.SetDefaults(1, 30, 200);
    m_nMode = kBoardModePen;
    m_nCutterNumber = 2;
    m_nCutterType = 0;
    m_dCutterOffset = kCutterOffset;
    m_dCutterSpeed = 30;
    m_dCutterForce = 100;
    m_dCutterDiameter = kCutterDiameter;
}

void CPCBPlotSetup::SetDefaultsFromDevice(const CODevice* device)
{
    CODeviceSetup::SetDefaultsFromDevice(device);
    if (!device) {
        SetOwnDefaultsWithoutDevice();
        return;
    }
    const CODevice& d = *device;
    m_pen.SetDefaults(d.m_nLowestPen, d.m_dMaxSpeed, d.m_dMaxPressure);
    m_nMode = d.m_nKind == kDeviceCutter ? kBoardModeCutter : kBoardModePen;
    // With programmable pens the cutter takes the highest pen number. Otherwise it gets the number
    // after it, 9 for a highest pen of 8, which no pen uses. ClampToDevice follows the same rule.
    m_nCutterNumber = d.m_nToolChangeMode == kToolChangeProgrammablePen ? d.m_nHighestPen : d.m_nHighestPen + 1;
    m_nCutterType = d.m_nProgCutterType == 1 ? 1 : 0;
    // The device's maximum has the last word: a language with the wide offset starts at 0.45, but
    // at 0.4 if the device allows no more.
    m_dCutterOffset =
        std::min(UsesWideCutterOffset(d.GetLanguage()) ? kWideCutterOffset : kCutterOffset, d.m_dMaxCutterOffset);
    m_dCutterSpeed = d.m_dMaxSpeed;
    m_dCutterForce = std::min(d.m_dMaxPressure, kCutterForceCeiling);
    m_dCutterDiameter = kCutterDiameter;
}

BOOL CPCBPlotSetup::IsSameAs(const CODeviceSetup& other) const
{
    const auto* o = dynamic_cast<const CPCBPlotSetup*>(&other);
    if (!o || o->GetRuntimeClass() != GetRuntimeClass())
        return FALSE;
    if (!(m_strName == o->m_strName) || m_nMode != o->m_nMode)
        return FALSE;
    // Speed, force, offset and cutter number do not make setups different, nor does the diameter
    // of the tool that the mode leaves idle.
    if (m_nMode == kBoardModeCutter)
        return std::fabs(m_dCutterDiameter - o->m_dCutterDiameter) < kSameTolerance;
    return std::fabs(m_pen.m_dDiameter - o->m_pen.m_dDiameter) < kSameTolerance;
}

void CPCBPlotSetup::ClampToDevice(const CODevice& device)
{
    // The order matters: a device without pens is first moved to cutter mode, then a pen plotter
    // is moved back. A pen plotter therefore ends in pen mode whatever its pen flag says.
    if (m_nMode == kBoardModePen && !device.m_bPens)
        m_nMode = kBoardModeCutter;
    if (device.m_nKind == kDevicePenPlotter && m_nMode != kBoardModePen)
        m_nMode = kBoardModePen;
    if (device.m_bPens) {
        // A number outside the range goes to the lowest pen, not to the nearest one: with pens 1
        // to 8, pen 9 becomes pen 1.
        if (m_pen.m_nNumber < device.m_nLowestPen || m_pen.m_nNumber > device.m_nHighestPen)
            m_pen.m_nNumber = device.m_nLowestPen;
        m_pen.m_dSpeed = std::min(m_pen.m_dSpeed, device.m_dMaxSpeed);
        // With pressure control 1 the stored force is replaced by the device's minimum, with 2 it
        // is kept within the limits, and with other values it stays as it is.
        if (device.m_nPressureControl == 1)
            m_pen.m_dForce = device.m_dMinPressure;
        else if (device.m_nPressureControl == 2)
            m_pen.m_dForce = ClampForce(m_pen.m_dForce, device);
    }
    if (device.m_nKind == kDeviceCutter) {
        m_dCutterSpeed = std::min(m_dCutterSpeed, device.m_dMaxSpeed);
        // Unlike the pen, the cutter gets the device's maximum pressure under control 1.
        if (device.m_nPressureControl == 1)
            m_dCutterForce = device.m_dMaxPressure;
        else if (device.m_nPressureControl == 2)
            m_dCutterForce = ClampForce(m_dCutterForce, device);
        if (device.m_nToolChangeMode == kToolChangeProgrammablePen)
            m_nCutterNumber = std::clamp(m_nCutterNumber, device.m_nLowestPen,
                                         std::max(device.m_nLowestPen, device.m_nHighestPen));
        else
            m_nCutterNumber = device.m_nHighestPen + 1;
        if (device.m_bProgCutterOffset)
            m_dCutterOffset = std::min(m_dCutterOffset, device.m_dMaxCutterOffset);
    }
    SetDefaultParkPoint(&device);
    CODeviceSetup::ClampToDevice(device);
}

void CPCBPlotSetup::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (!SerializeCommonPart(ar, abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        // Version 2 from save setting 2 on, so that the cutter type survives a save.
        const WORD version = VersionForSaveSetting();
        ar << kMarker << version << static_cast<WORD>(m_nMode);
        m_pen.SerializeEx(ar, abortMode, abortFlag);
        // The pen may raise the abort flag in the middle of the record; nothing more is written
        // then. The flag pointer may be null.
        if (abortFlag && *abortFlag)
            return;
        if (version >= kVersionWithCutterType)
            ar << static_cast<WORD>(m_nCutterType);
        ar << static_cast<WORD>(m_nCutterNumber) << m_dCutterOffset << m_dCutterDiameter << m_dCutterSpeed
           << m_dCutterForce;
    } else {
        WORD marker = 0, w = 0;
        ar >> marker;
        if (marker != kMarker)
            Refuse(IDS_NOT_PCB_PLOT_SETUP);
        const WORD version = ReadSchema(ar, 1, kVersionMax, this);
        // Version 1 carries no cutter type. Without this reset the member would keep whatever the
        // object held before loading, instead of 0.
        SetOwnDefaultsWithoutDevice();
        ar >> w;
        m_nMode = w;
        m_pen.SerializeEx(ar, abortMode, abortFlag);
        // After an abort inside the pen, the cutter fields keep the defaults set above.
        if (abortFlag && *abortFlag)
            return;
        if (version >= kVersionWithCutterType) {
            ar >> w;
            m_nCutterType = w;
        }
        // The numbers are stored as WORDs and pass through w, because the members are wider ints.
        ar >> w;
        m_nCutterNumber = w;
        ar >> m_dCutterOffset >> m_dCutterDiameter >> m_dCutterSpeed >> m_dCutterForce;
    }
    PollAbort(abortMode, abortFlag);
}
