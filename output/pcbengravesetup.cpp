/*
 * Holds the tools, depths and positions for cutting a board with an engraver, a slot drill and
 * four drills, and fits them to a device. SetDefaultsFromDevice fills a new setup from the device,
 * or from fixed numbers when there is none, and ClampToDevice later pulls positions, feeds and
 * spindle speeds back into the device's limits. CanDrillHole and DrillForHole share one diameter
 * test, so they agree on which drill fits a hole. SerializeEx stores the values in a fixed order
 * behind the base class's common part and corrects one engraver's old park position while loading.
 */
#include "output/pcbengravesetup.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/appsettings.h"
#include "foundation/recordschema.h"
#include "foundation/typecodes.h"
#include "output/odevice.h"
#include "output/outputids.h"

IMPLEMENT_SERIAL(CPCBEngraveSetup, CODeviceSetup, 1)

namespace {

constexpr WORD kMarker = kTypeCodePCBEngraveSetup;
// Versions 1 and 2 hold the same fields in the same order. The number only tells the loader
// whether the old park position may still be in the record.
constexpr WORD kVersionMax = 2;
constexpr double kSpindleWithoutDevice = 3000;
constexpr double kDefaultParkZ = 2;
constexpr std::array<double, kBoardDrillCount> kDrillDiameters = {0.8, 1.0, 1.2, 1.5};
// A drill takes holes within this gap of its own diameter (exclusive), in nanometres.
constexpr long long kDrillMatchGapNm = 100000;
constexpr double kNmPerMm = 1e6;
// Gaps this large are far outside the match and are not rounded at all.
constexpr double kUnroundedGapMm = 1.0;
constexpr double kSameTolerance = 1e-6;
constexpr const char* kEGX20 = "Roland Engraver, EGX20";
// Where that engraver parks: its whole table, raised to the top of its travel.
constexpr double kEGX20ParkX = 203.2;
constexpr double kEGX20ParkY = 152.4;
constexpr double kEGX20ParkZ = 31.8;
constexpr double kEGX20OldParkY = 150;

// The order of the six values is the file format. ReadCutter and WriteCutter must list them alike,
// or every later value of the record is read from the wrong place.
void ReadCutter(CArchive& ar, CBoardCutter& c)
{
    ar >> c.m_dMaxDepthPerPass >> c.m_dDepth >> c.m_dDiameter >> c.m_dHorizontalFeed >> c.m_dVerticalFeed >>
        c.m_dSpindleSpeed;
}

void WriteCutter(CArchive& ar, const CBoardCutter& c)
{
    ar << c.m_dMaxDepthPerPass << c.m_dDepth << c.m_dDiameter << c.m_dHorizontalFeed << c.m_dVerticalFeed
       << c.m_dSpindleSpeed;
}

bool Same(double a, double b) { return std::fabs(a - b) < kSameTolerance; }

bool StartsWith(const CString& s, const char* prefix)
{
    return s.str().starts_with(prefix);
}

// The minimum is applied last and so wins when the limits cross: a speed of 5000 with maximum 0
// and minimum 1000 gives 1000. std::clamp would be undefined for such limits.
double ClampSpindle(double speed, const CODevice& d)
{
    return std::max(std::min(speed, d.m_dMaxSpindleSpeed), d.m_dMinSpindleSpeed);
}

// Feeds have an upper limit only; a feed of 0 or below passes through unchanged.
void ClampCutter(CBoardCutter& c, const CODevice& d, BOOL spindle)
{
    c.m_dHorizontalFeed = std::min(c.m_dHorizontalFeed, d.m_dMaxHorizSpeed);
    c.m_dVerticalFeed = std::min(c.m_dVerticalFeed, d.m_dMaxVertSpeed);
    if (spindle)
        c.m_dSpindleSpeed = ClampSpindle(c.m_dSpindleSpeed, d);
}

} // namespace

double DefaultParkZ(const CODevice* device)
{
    if (device && (device->m_nDefZPark == 1 || device->m_nDefZPark == 2))
        return device->m_dMaxZTravel;
    return kDefaultParkZ;
}

double DefaultBoardSpindle(const CODevice* device)
{
    return device && device->m_dMaxSpindleSpeed > 0 ? device->m_dMaxSpindleSpeed : kSpindleWithoutDevice;
}

// Place and height are chosen separately: the language decides x and y, the device's change mode
// decides z. A device can therefore change tools at 0, 0 and still go to the top of its travel.
CDPointz DefaultChangePosition(const CODevice* device)
{
    CDPointz p(0, 0, kDefaultParkZ);
    if (!device)
        return p;
    const int lang = device->GetLanguage();
    if (lang == 9 || lang == 12 || lang == 13) {
        p.x = DeviceWorkWidth(*device);
        p.y = DeviceWorkHeight(*device);
    }
    if (device->m_nDefZChange == 1 || device->m_nDefZChange == 2)
        p.z = device->m_dMaxZTravel;
    return p;
}

// The name is matched by its beginning, so a longer name that starts this way counts too. The
// exact comparison works because 0 and 150 have exact binary values.
BOOL IsEngraverEGX20WithOldPark(const CString& name, const CDPoint& park)
{
    return StartsWith(name, kEGX20) && park.x == 0 && park.y == kEGX20OldParkY;
}

CODeviceSetup* CPCBEngraveSetup::Clone() const { return CloneSetup(*this); }

void CPCBEngraveSetup::CopyFrom(const CPCBEngraveSetup& other)
{
    CODeviceSetup::CopyFrom(other);
    // Assigning through the values base copies all its fields at once, the tool-change place
    // included. A field added to that struct is copied without a change here; one added to the
    // class itself is not.
    static_cast<CPCBEngraveSetupValues&>(*this) = other;
}

// A null device is a normal argument, since the default constructor passes one; the spindles then
// start at 3000.
void CPCBEngraveSetup::SetDefaultsFromDevice(const CODevice* device)
{
    SetDefaultParkZ(device);
    SetDefaultChangePosition(device);
    CODeviceSetup::SetDefaultsFromDevice(device);
    const double spindle = device ? device->m_dMaxSpindleSpeed : kSpindleWithoutDevice;
    m_bEngraver = TRUE;
    // The values follow the field order of CBoardCutter: 0.5 per pass, 0.25 deep, 0.3 across, then
    // both feeds at 4. Reordering that struct would silently change these defaults.
    m_engraver = CBoardCutter{kBoardDepthPerPass, kBoardCutDepth, 0.3, 4, 4, spindle};
    m_bSlotDrill = FALSE;
    m_slotDrill = CBoardCutter{kBoardDepthPerPass, kBoardCutDepth, 1.0, 4, 4, spindle};
    m_nSlotDrillForTracks = 0;
    for (int i = 0; i < kBoardDrillCount; ++i)
        m_drills[i] = CBoardDrill{FALSE, kDrillDiameters[i], 4, spindle};
    m_dSpotDepth = kBoardSpotDepth;
    m_dBoardThickness = kBoardThickness;
    m_dClearance = 2;
}

void CPCBEngraveSetup::SetFeeds(double engraverHorizontal, double engraverVertical, double slotHorizontal,
                                double slotVertical, double drillVertical)
{
    m_engraver.m_dHorizontalFeed = engraverHorizontal;
    m_engraver.m_dVerticalFeed = engraverVertical;
    m_slotDrill.m_dHorizontalFeed = slotHorizontal;
    m_slotDrill.m_dVerticalFeed = slotVertical;
    for (CBoardDrill& drill : m_drills)
        drill.m_dVerticalFeed = drillVertical;
}

// Only the name, the switches, the slot drill's track setting and the diameters of enabled tools
// count. Two setups that differ in feeds, depths or positions are still the same, and so are two
// that differ in the diameter of a tool that is off.
BOOL CPCBEngraveSetup::IsSameAs(const CODeviceSetup& other) const
{
    const auto* o = dynamic_cast<const CPCBEngraveSetup*>(&other);
    // The cast also accepts classes derived from this one, so the runtime classes must match as
    // well.
    if (!o || o->GetRuntimeClass() != GetRuntimeClass())
        return FALSE;
    if (!(m_strName == o->m_strName) || m_bEngraver != o->m_bEngraver || m_bSlotDrill != o->m_bSlotDrill ||
        m_nSlotDrillForTracks != o->m_nSlotDrillForTracks)
        return FALSE;
    if (m_bEngraver && !Same(m_engraver.m_dDiameter, o->m_engraver.m_dDiameter))
        return FALSE;
    if (m_bSlotDrill && !Same(m_slotDrill.m_dDiameter, o->m_slotDrill.m_dDiameter))
        return FALSE;
    for (int i = 0; i < kBoardDrillCount; ++i) {
        if (m_drills[i].m_bEnabled != o->m_drills[i].m_bEnabled)
            return FALSE;
        if (m_drills[i].m_bEnabled && !Same(m_drills[i].m_dDiameter, o->m_drills[i].m_dDiameter))
            return FALSE;
    }
    return TRUE;
}

BOOL DrillMatchesHole(double drillDiameter, double holeDiameter)
{
    // A NaN would slip past the size test below, because comparing it gives false, and rounding it
    // to an integer has no defined result.
    if (!std::isfinite(drillDiameter) || !std::isfinite(holeDiameter))
        return FALSE;
    const double gap = std::fabs(drillDiameter - holeDiameter);
    if (gap >= kUnroundedGapMm)
        return FALSE;
    // Drill 1.2 and hole 1.1 differ by 0.09999999999999987 in binary, which a plain comparison
    // with 0.1 would accept. Rounded, the gap is 100000 and the pair is rejected, just like 1.0
    // and 1.1.
    return std::llround(gap * kNmPerMm) < kDrillMatchGapNm ? TRUE : FALSE;
}

BOOL CPCBEngraveSetup::CanDrillHole(double diameter) const
{
    if (!m_bEngraver)
        return FALSE;
    // With a slot drill of 1.0, a hole of 0.7 passes at once, while one of 1.25 passes only if a
    // close drill such as 1.2 is enabled. With the slot drill off, the diameter does not matter.
    if (!m_bSlotDrill || diameter < m_slotDrill.m_dDiameter)
        return TRUE;
    for (const CBoardDrill& drill : m_drills) {
        if (drill.m_bEnabled && DrillMatchesHole(drill.m_dDiameter, diameter))
            return TRUE;
    }
    return FALSE;
}

int CPCBEngraveSetup::DrillForHole(double diameter) const
{
    int best = -1;
    double bestGap = 0.0;
    for (int i = 0; i < kBoardDrillCount; ++i) {
        const CBoardDrill& drill = m_drills[static_cast<size_t>(i)];
        const double gap = std::fabs(drill.m_dDiameter - diameter);
        // With drills of 1.0 and 1.1, a hole of 1.06 goes to the second, as 0.04 is less than
        // 0.06. On an equal gap the lower index stays, so duplicate drills give a stable answer.
        if (drill.m_bEnabled && DrillMatchesHole(drill.m_dDiameter, diameter) && (best < 0 || gap < bestGap)) {
            best = i;
            bestGap = gap;
        }
    }
    return best;
}

void CPCBEngraveSetup::ClampToDevice(const CODevice& device)
{
    double a = DeviceWorkWidth(device);
    double b = DeviceWorkHeight(device);
    // For this origin kind the limits are half the work size: 200 by 100 allows x up to 100 and y
    // up to 50. Only the upper side is limited here, and the Z heights are not touched.
    if (device.m_nOriginKind == 1) {
        a /= 2;
        b /= 2;
    }
    m_parkPoint.x = std::min(m_parkPoint.x, a);
    m_parkPoint.y = std::min(m_parkPoint.y, b);
    m_changePosition.x = std::min(m_changePosition.x, a);
    m_changePosition.y = std::min(m_changePosition.y, b);
    ClampSpeedsToDevice(device, TRUE);
    CODeviceSetup::ClampToDevice(device);
}

void CPCBEngraveSetup::ClampSpeedsToDevice(const CODevice& device, BOOL spindles)
{
    ClampCutter(m_engraver, device, spindles);
    ClampCutter(m_slotDrill, device, spindles);
    for (CBoardDrill& drill : m_drills) {
        drill.m_dVerticalFeed = std::min(drill.m_dVerticalFeed, device.m_dMaxVertSpeed);
        if (spindles)
            drill.m_dSpindleSpeed = ClampSpindle(drill.m_dSpindleSpeed, device);
    }
}

void CPCBEngraveSetup::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    // The common part must come first: the correction at the end of loading tests the name and
    // park point, which are not read below.
    if (!SerializeCommonPart(ar, abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        const WORD version = AppSettings().m_saveAsVersion >= 2 ? 2 : 1;
        // Switches travel as one byte and the track setting as a WORD, so the loader goes through
        // variables of those sizes instead of reading straight into the wider members.
        ar << kMarker << version << static_cast<BYTE>(m_bEngraver);
        WriteCutter(ar, m_engraver);
        ar << static_cast<BYTE>(m_bSlotDrill);
        WriteCutter(ar, m_slotDrill);
        ar << static_cast<WORD>(m_nSlotDrillForTracks);
        for (const CBoardDrill& drill : m_drills)
            ar << static_cast<BYTE>(drill.m_bEnabled) << drill.m_dDiameter << drill.m_dVerticalFeed
               << drill.m_dSpindleSpeed;
        ar << m_dSpotDepth << m_dBoardThickness << m_dClearance << m_dParkZ << m_changePosition.x
           << m_changePosition.y << m_changePosition.z;
    } else {
        WORD marker = 0, version = 0, w = 0;
        BYTE b = 0;
        ar >> marker;
        if (marker != kMarker)
            Refuse(IDS_NOT_PCB_ENGRAVE_SETUP);
        version = ReadSchema(ar, 1, kVersionMax, this);
        ar >> b;
        m_bEngraver = b;
        ReadCutter(ar, m_engraver);
        ar >> b;
        m_bSlotDrill = b;
        ReadCutter(ar, m_slotDrill);
        ar >> w;
        m_nSlotDrillForTracks = w;
        for (CBoardDrill& drill : m_drills) {
            ar >> b >> drill.m_dDiameter >> drill.m_dVerticalFeed >> drill.m_dSpindleSpeed;
            drill.m_bEnabled = b;
        }
        ar >> m_dSpotDepth >> m_dBoardThickness >> m_dClearance >> m_dParkZ >> m_changePosition.x >>
            m_changePosition.y >> m_changePosition.z;
        // All conditions must hold, so a record with any other park position or height keeps it. A
        // corrected record no longer matches, so saving it as version 1 and loading it again
        // changes nothing more.
        if (version == 1 && IsEngraverEGX20WithOldPark(m_strName, m_parkPoint) && m_dParkZ == kDefaultParkZ) {
            m_parkPoint = CDPoint(kEGX20ParkX, kEGX20ParkY);
            m_dParkZ = kEGX20ParkZ;
            m_changePosition.z = kEGX20ParkZ;
        }
    }
    PollAbort(abortMode, abortFlag);
}
