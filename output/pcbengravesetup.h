#pragma once
// The board setup of engravers and millers: engraver, slot drill and up to four drills, with
// the board's spot depth, thickness, clearance and the park and tool-change positions.
#include <array>

#include "output/odevicesetup.h"

inline constexpr int kBoardDrillCount = 4;
// Defaults of a new board setup; building tools from a setup falls back on them where a value of
// 0 would cut nothing.
inline constexpr double kBoardDepthPerPass = 0.5;
inline constexpr double kBoardCutDepth = 0.25;
inline constexpr double kBoardSpotDepth = 0.5;
inline constexpr double kBoardThickness = 1.6;

struct CBoardCutter {
    double m_dMaxDepthPerPass = 0.5;
    double m_dDepth = 0.25;
    double m_dDiameter = 0.3;
    double m_dHorizontalFeed = 4;
    double m_dVerticalFeed = 4;
    double m_dSpindleSpeed = 3000;
};

struct CBoardDrill {
    BOOL m_bEnabled = FALSE;
    double m_dDiameter = 0.8;
    double m_dVerticalFeed = 4;
    double m_dSpindleSpeed = 3000;
};

// The board setup's own plain values, copied as one.
struct CPCBEngraveSetupValues : CToolChangePlace {
    BOOL m_bEngraver = TRUE;
    CBoardCutter m_engraver;
    BOOL m_bSlotDrill = FALSE;
    CBoardCutter m_slotDrill;
    int m_nSlotDrillForTracks = 0;
    std::array<CBoardDrill, kBoardDrillCount> m_drills{};
    double m_dSpotDepth = 0.5;
    double m_dBoardThickness = 1.6;
    double m_dClearance = 2;
};

class CPCBEngraveSetup : public CODeviceSetup, public CPCBEngraveSetupValues {
    DECLARE_SERIAL(CPCBEngraveSetup)
public:
    CPCBEngraveSetup() : CPCBEngraveSetup(nullptr) {}
    explicit CPCBEngraveSetup(const CODevice* device) { SetDefaultsFromDevice(device); }

    CODeviceSetup* Clone() const override;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    BOOL IsSameAs(const CODeviceSetup& other) const override;
    void SetDefaultsFromDevice(const CODevice* device) override;
    BOOL CanDrillHole(double diameter) const override;
    // The enabled drill whose diameter is nearest the hole's, within the matching tolerance;
    // -1 for none. A hole between two drill sizes is drilled once, by this one, not by both.
    int DrillForHole(double diameter) const;
    void ClampToDevice(const CODevice& device) override;
    // The feeds, and with spindles set the spindle speeds, of every tool within the device's
    // speeds: the part of the clamp that leaves the positions alone.
    void ClampSpeedsToDevice(const CODevice& device, BOOL spindles);

    void CopyFrom(const CPCBEngraveSetup& other);
    void SetFeeds(double engraverHorizontal, double engraverVertical, double slotHorizontal, double slotVertical,
                  double drillVertical);
};

// Whether a drill of one diameter drills a hole of the other: they differ by less than a tenth
// of a millimetre. Diameters typed as 0.9 or 1.1 are not exact in binary, so the gap is counted
// in whole nanometres: a hole exactly a tenth away is never matched, one nearer always is.
BOOL DrillMatchesHole(double drillDiameter, double holeDiameter);

// The park and tool-change defaults shared with the miller setup.
double DefaultParkZ(const CODevice* device);
// The spindle speed board tools start with: the device's top speed.
double DefaultBoardSpindle(const CODevice* device);
CDPointz DefaultChangePosition(const CODevice* device);
// The fix-up of the first engraver model's old records: its park position was stored wrongly.
BOOL IsEngraverEGX20WithOldPark(const CString& name, const CDPoint& park);
