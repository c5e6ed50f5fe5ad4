/*
 * Fills, limits, copies and stores the drawing setups of milling machines. A setup gets its values
 * from a device's defaults, from the device's board engraving setup, which is translated into a
 * tool list and a step list, or from an archive. Steps refer to tools by number alone, so both
 * lists are filled from the same numbers and pruned with the same range test. Loading a multi-tool
 * record goes through ReadRecord, which accepts several older layouts, and then through
 * ApplyModelFixups, which corrects park values by machine name. Storing and loading must keep the
 * same field order.
 */
#include "output/millersetups.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "foundation/appsettings.h"
#include "foundation/typecodes.h"
#include "output/odevice.h"
#include "output/outputids.h"
#include "output/pcbengravesetup.h"

IMPLEMENT_SERIAL(CMillerSingleSetup, CODeviceSetup, 1)
IMPLEMENT_SERIAL(CMillerMultiSetup, CODeviceSetup, 1)

namespace {

// Current records open with one of these type codes and then a version. Older records open with
// the version itself, so the readers compare the first word with the codes to tell the two forms
// apart.
constexpr WORD kSingleMarker = kTypeCodeMillerSingleSetup;
constexpr WORD kMultiMarker = kTypeCodeMillerMultiSetup;
constexpr WORD kSingleVersion = 5;
constexpr WORD kMultiVersionMax = 8;
constexpr double kDefaultParkZ = 2;
constexpr WORD kObListFrameworkForm = 1;

// Board tools built from a board engraving setup.
constexpr int kEngraverTool = 100;
constexpr int kSlotDrillTool = 101;
// Drill i of the board setup becomes tool 102 + i. This base has to stay above the two cutter
// numbers, or a drill would share a number with a cutter and steps could no longer tell them
// apart.
constexpr int kFirstDrillTool = 102;
// A drill's point is cut at 59 degrees to its axis.
constexpr double kDrillPointAngle = 1.0297442586472223;

// The first index of this and the following tables is the board side, 0 or 1, so the same kind of
// work gets a different colour on each side.
constexpr COLORREF kTrackColour[2] = {RGB(255, 0, 0), RGB(0, 255, 0)};
constexpr COLORREF kSpotColour[2] = {RGB(0, 0, 255), RGB(128, 0, 128)};
constexpr COLORREF kDrillColour[2][kBoardDrillCount] = {
    {RGB(255, 0, 255), RGB(192, 220, 192), RGB(164, 200, 240), RGB(192, 192, 192)},
    {RGB(0, 255, 255), RGB(0, 128, 128), RGB(128, 128, 128), RGB(128, 128, 0)},
};
constexpr COLORREF kSlotColour[2] = {RGB(255, 255, 0), RGB(0, 0, 128)};
constexpr COLORREF kOutlineColour[2] = {RGB(0, 0, 0), RGB(128, 0, 0)};

// The version decides what a save contains. Version 5 has no room for the multi-tool flag or the
// single step and tool, so a setup saved that way comes back in multi-tool mode with default
// single values.
WORD MultiVersionForSaveSetting()
{
    switch (AppSettings().m_saveAsVersion) {
    case 0: return 5;
    case 1: return 6;
    default: return 8;
    }
}

bool StartsWith(const CString& s, const char* prefix) { return s.str().starts_with(prefix); }

// Park and tool-change corrections for models whose old records stored other positions.
struct ModelFixup {
    // Unused places are null, and Matches skips them.
    const char* prefixes[3];
    double parkX, parkY, parkZ;
    bool setsChangeZ;
};
constexpr ModelFixup kMDX15 = {{"Roland Modela MDX-15", nullptr, nullptr}, 150, 100, 60, true};
constexpr ModelFixup kMDX20 = {{"Roland Modela MDX-20", nullptr, nullptr}, 200, 150, 60, true};
constexpr ModelFixup kMDX40 = {{"Velquor KV-30", "Roland MDX-40", "Velquor MDX-40"}, 0, 305, 105, true};

// Compares beginnings only, so a name with further text after the model still matches.
bool Matches(const CString& name, const ModelFixup& f)
{
    for (const char* p : f.prefixes) {
        if (p && StartsWith(name, p))
            return true;
    }
    return false;
}

} // namespace

// ---- single-tool setup ----

CODeviceSetup* CMillerSingleSetup::Clone() const { return CloneSetup(*this); }

void CMillerSingleSetup::CopyFrom(const CMillerSingleSetup& other)
{
    CODeviceSetup::CopyFrom(other);
    // The cast limits the assignment to the step and tool; the base part has already been copied
    // by the call above.
    static_cast<CMillerSingleSetupValues&>(*this) = other;
}

void CMillerSingleSetup::SetDefaultsFromDevice(const CODevice* device)
{
    CODeviceSetup::SetDefaultsFromDevice(device);
    m_step.SetDefaults(device);
    m_tool.SetDefaults(device);
}

void CMillerSingleSetup::ClampToDevice(const CODevice& device)
{
    m_step.ClampToDevice(device);
    m_tool.ClampToDevice(device);
    // The park point goes through SetDefaultParkPoint here, whereas the multi-tool setup caps its
    // stored point instead.
    SetDefaultParkPoint(&device);
    CODeviceSetup::ClampToDevice(device);
}

// One sequence of calls serves both directions: base part, header, step, tool. After each nested
// record the abort flag is checked, and an abort during loading leaves the remaining members as
// they were before.
void CMillerSingleSetup::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    CODeviceSetup::SerializeEx(ar, abortMode, abortFlag);
    if (abortFlag && *abortFlag)
        return;
    if (ar.IsStoring()) {
        ar << kSingleMarker << kSingleVersion;
    } else {
        WORD first = 0;
        ar >> first;
        // A word below the type code is taken as the version of a record without a marker. A first
        // word of 1, for example, means version 1, and no second word is read.
        if (first == kTypeCodePlotterSetup || first > kSingleMarker)
            Refuse(IDS_NOT_MILLER_SINGLE_SETUP);
        WORD version = first;
        if (first == kSingleMarker)
            ar >> version;
        // Versions 2 to 4 are refused as the wrong kind of setup, while other unknown numbers are
        // reported as a version problem. That leaves 1 and 5 as the readable ones.
        if (version >= 2 && version <= 4)
            Refuse(IDS_NOT_MILLER_SINGLE_SETUP);
        if (version != 1 && version != kSingleVersion)
            ThrowTooNewVersion(this);
    }
    m_step.SerializeEx(ar, abortMode, abortFlag);
    if (abortFlag && *abortFlag)
        return;
    m_tool.SerializeEx(ar, abortMode, abortFlag);
    if (abortFlag && *abortFlag)
        return;
    // This applies to loading alone, so that a save does not alter the setup it writes.
    if (ar.IsLoading() && IsEngraverEGX20WithOldPark(m_strName, m_parkPoint))
        m_parkPoint = CDPoint(203.2, 152.4);
    PollAbort(abortMode, abortFlag);
}

// ---- multi-tool setup ----

CMillerMultiSetup::CMillerMultiSetup()
{
    SetDefaultParkZ(nullptr);
    SetDefaultChangePosition(nullptr);
}

CODeviceSetup* CMillerMultiSetup::Clone() const { return CloneSetup(*this); }

void CMillerMultiSetup::CopyFrom(const CMillerMultiSetup& other)
{
    CODeviceSetup::CopyFrom(other);
    static_cast<CMillerMultiSetupValues&>(*this) = other;
    m_steps.CopyStepsFrom(other.m_steps);
    m_tools.CopyToolsFrom(other.m_tools);
}

// The lists are not emptied first, so this expects a newly built setup. AdoptDeviceSetup, which
// may meet filled lists, clears them itself.
void CMillerMultiSetup::SetDefaultsFromDevice(const CODevice* device)
{
    SetDefaultParkZ(device);
    SetDefaultChangePosition(device);
    CODeviceSetup::SetDefaultsFromDevice(device);
    m_bMultiTool = TRUE;
    m_singleStep.SetDefaults(device);
    m_singleTool.SetDefaults(device);
    m_steps.AddDefault(device);
    m_tools.AddDefault(device);
}

void CMillerMultiSetup::ClampToDevice(const CODevice& device)
{
    // Steps and tools whose tool number the device cannot take go; the rest are fitted to it.
    auto keepInRange = [&device]<typename Item>(CKVObList& list, int (Item::*number)() const) {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            // GetNext moves pos on before the item is judged, so the saved position can be removed
            // without disturbing the walk.
            const POSITION at = pos;
            auto* item = dynamic_cast<Item*>(list.GetNext(pos));
            if (!item)
                continue;
            const int n = (item->*number)();
            if (n < device.m_nLowestTool || n > device.m_nHighestTool) {
                // Removing the position only unlinks the item. The list owned it, so it has to be
                // deleted here.
                list.RemoveAt(at);
                delete item;
            } else {
                item->ClampToDevice(device);
            }
        }
    };
    keepInRange(m_steps, &CMillerStep::GetToolNumber);
    keepInRange(m_tools, &CMillerTool::GetNumber);
    double a = DeviceWorkWidth(device);
    double b = DeviceWorkHeight(device);
    // With origin kind 1 the upper limits are half the work area: a width of 300 allows x up to
    // 150.
    if (device.m_nOriginKind == 1) {
        a /= 2;
        b /= 2;
    }
    const double zMax = device.m_dMaxZTravel;
    m_parkPoint.x = std::min(m_parkPoint.x, a);
    m_parkPoint.y = std::min(m_parkPoint.y, b);
    // Heights are held between 0 and the device's Z travel, while x and y above get an upper limit
    // only. With a travel of 10, a park Z of 60 becomes 10 and one of -5 becomes 0.
    m_dParkZ = std::max(std::min(m_dParkZ, zMax), 0.0);
    m_changePosition.x = std::min(m_changePosition.x, a);
    m_changePosition.y = std::min(m_changePosition.y, b);
    m_changePosition.z = std::max(std::min(m_changePosition.z, zMax), 0.0);
    CODeviceSetup::ClampToDevice(device);
}

// Rebuilds the setup from the device's board engraving setup: tools first, then the steps that
// name them. Without such a board setup it returns before changing anything.
void CMillerMultiSetup::AdoptDeviceSetup(const CODevice& device)
{
    const auto* board = dynamic_cast<const CPCBEngraveSetup*>(device.GetBoardSetup());
    if (!board)
        return;
    m_bMultiTool = TRUE;
    m_singleStep.SetDefaults(&device);
    m_singleTool.SetDefaults(&device);
    m_steps.DeleteAll();
    m_tools.DeleteAll();
    CopyPlacementFrom(*board);
    m_dParkZ = board->m_dParkZ;
    m_changePosition = board->m_changePosition;

    // A depth or speed of 0 would make a job that runs the whole board without cutting it: such
    // values fall back on the board setup's defaults.
    auto orDefault = [](double value, double fallback) { return value > 0 ? value : fallback; };
    const double boardSpindle = DefaultBoardSpindle(&device);
    const double thickness = orDefault(board->m_dBoardThickness, kBoardThickness);
    const double spotDepth = orDefault(board->m_dSpotDepth, kBoardSpotDepth);

    int sequence = 1;
    // Appends one tool and gives it the next sequence number. Sequence numbers count the tools
    // actually added: an engraver with drills 0 and 2 enabled gives tools 100, 102 and 104 with
    // sequences 1, 2 and 3.
    auto addTool = [&](int number, int kind, double diameter, double depthPerPass, double hFeed, double vFeed,
                       double spindle) {
        auto tool = std::make_unique<CMillerTool>();
        tool->SetNumber(number);
        tool->m_nKind = kind;
        tool->m_nSequence = sequence++;
        tool->SetDiameter(diameter);
        tool->m_dMaxDepthPerPass = depthPerPass;
        tool->m_dToolOffset = 0;
        tool->m_dHorizontalFeed = hFeed;
        tool->m_dVerticalFeed = vFeed;
        tool->m_dSpindleSpeed = orDefault(spindle, boardSpindle);
        // The list owns the tool only once it has accepted it. If it refuses, the unique_ptr keeps
        // the tool and frees it. addStep handles its steps in the same way.
        if (m_tools.AddTailSafe(tool.get()))
            tool.release();
    };
    if (board->m_bEngraver) {
        const CBoardCutter& e = board->m_engraver;
        addTool(kEngraverTool, kToolKindCutter, e.m_dDiameter, orDefault(e.m_dMaxDepthPerPass, kBoardDepthPerPass),
                e.m_dHorizontalFeed,
                e.m_dVerticalFeed, e.m_dSpindleSpeed);
    }
    if (board->m_bSlotDrill) {
        const CBoardCutter& s = board->m_slotDrill;
        addTool(kSlotDrillTool, kToolKindCutter, s.m_dDiameter, orDefault(s.m_dMaxDepthPerPass, kBoardDepthPerPass),
                s.m_dHorizontalFeed,
                s.m_dVerticalFeed, s.m_dSpindleSpeed);
    }
    for (int i = 0; i < kBoardDrillCount; ++i) {
        const CBoardDrill& d = board->m_drills[i];
        // A drill may use the whole Z travel as its depth per pass, so a hole no deeper than that
        // is made in one go. Its horizontal feed is 0.
        if (d.m_bEnabled)
            addTool(kFirstDrillTool + i, kToolKindDrill, d.m_dDiameter, device.m_dMaxZTravel, 0, d.m_dVerticalFeed,
                    d.m_dSpindleSpeed);
    }

    const bool slotForTracks = board->m_nSlotDrillForTracks != 0;
    const int trackTool = slotForTracks ? kSlotDrillTool : kEngraverTool;
    // The depth must come from the same cutter that trackTool names, hence the same condition.
    const double trackDepth =
        orDefault(slotForTracks ? board->m_slotDrill.m_dDepth : board->m_engraver.m_dDepth, kBoardCutDepth);
    // Outlines prefer the slot drill whenever there is one, whatever cutter the tracks use.
    const int outlineTool = board->m_bSlotDrill ? kSlotDrillTool : kEngraverTool;
    const bool anyCutter = board->m_bEngraver || board->m_bSlotDrill;
    int order = 1;
    // Appends one step with the next machining order. Depths are passed as negative numbers, since
    // cutting goes down from 0.
    auto addStep = [&](int tool, COLORREF colour, double finalDepth) {
        auto step = std::make_unique<CMillerStep>();
        step->m_nOrder = order++;
        step->SetToolNumber(tool);
        step->m_colour = colour;
        step->m_dFinalDepth = finalDepth;
        step->m_dClearance = board->m_dClearance;
        step->m_dStartOffset = 0;
        step->m_nFlag = 0;
        step->m_nCoolant = kCoolantOff;
        if (m_steps.AddTailSafe(step.get()))
            step.release();
    };
    // Both sides get the same sequence of work, and the order runs on from one to the other. With
    // an engraver, one drill and no slot drill, each side has a track, spot, drill and outline
    // step, numbered 1 to 4 and 5 to 8.
    for (int side = 0; side < 2; ++side) {
        if (anyCutter)
            addStep(trackTool, kTrackColour[side], -trackDepth);
        // Drill steps follow the spot step and, like it, are added only when the engraver is
        // enabled.
        if (board->m_bEngraver) {
            addStep(kEngraverTool, kSpotColour[side], -spotDepth);
            for (int i = 0; i < kBoardDrillCount; ++i) {
                const CBoardDrill& d = board->m_drills[i];
                // The cone of the point must clear the underside for the hole to have its full
                // diameter there. A drill of 1 in a board of 1.5 has a point about 0.3 long, so it
                // goes down to about -1.8.
                if (d.m_bEnabled)
                    addStep(kFirstDrillTool + i, kDrillColour[side][i],
                            -thickness - d.m_dDiameter / (2 * std::tan(kDrillPointAngle)));
            }
        }
        if (board->m_bSlotDrill)
            addStep(kSlotDrillTool, kSlotColour[side], -thickness);
        if (anyCutter)
            addStep(outlineTool, kOutlineColour[side], -thickness);
    }
}

void CMillerMultiSetup::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (!SerializeCommonPart(ar, abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        const WORD version = MultiVersionForSaveSetting();
        ar << kMultiMarker << version;
        if (version >= 6) {
            ar << static_cast<WORD>(m_bMultiTool);
            m_singleStep.SerializeEx(ar, abortMode, abortFlag);
            if (abortFlag && *abortFlag)
                return;
            m_singleTool.SerializeEx(ar, abortMode, abortFlag);
            if (abortFlag && *abortFlag)
                return;
        }
        m_steps.SerializeEx(ar, abortMode, abortFlag);
        if (abortFlag && *abortFlag)
            return;
        m_tools.SerializeEx(ar, abortMode, abortFlag);
        if (abortFlag && *abortFlag)
            return;
        ar << m_dParkZ << m_changePosition.x << m_changePosition.y << m_changePosition.z;
    } else {
        ReadRecord(ar, abortMode, abortFlag);
        if (abortFlag && *abortFlag)
            return;
    }
    UseTypeCodedLists();
    PollAbort(abortMode, abortFlag);
}

// Reads the part of the record after the common setup data. Fields absent from older versions get
// defaults, and corrections run once everything they depend on has been read.
void CMillerMultiSetup::ReadRecord(CArchive& ar, int abortMode, int* abortFlag)
{
    WORD first = 0;
    ar >> first;
    if (first == kTypeCodePlotterSetup || first == kSingleMarker || first > kMultiMarker)
        Refuse(IDS_NOT_MILLER_MULTI_SETUP);
    WORD version = first;
    if (first == kMultiMarker)
        ar >> version;
    if (version < 1 || version > kMultiVersionMax)
        ThrowTooNewVersion(this);
    // These defaults stand for records before version 6, which hold neither the flag nor the
    // single step and tool.
    m_bMultiTool = TRUE;
    m_singleStep.SetDefaults(nullptr);
    m_singleTool.SetDefaults(nullptr);
    if (version >= 6) {
        // The record keeps the flag as a 16-bit word, so it is read through a WORD and not
        // straight into the wider BOOL.
        WORD w = 0;
        ar >> w;
        m_bMultiTool = w;
        m_singleStep.SerializeEx(ar, abortMode, abortFlag);
        if (abortFlag && *abortFlag)
            return;
        m_singleTool.SerializeEx(ar, abortMode, abortFlag);
        if (abortFlag && *abortFlag)
            return;
    }
    // This has to be set before the step list is read, because it concerns the form in which old
    // lists were stored.
    if (version <= 3)
        AppSettings().m_loadFormatLevel = kObListFrameworkForm;
    m_steps.SerializeEx(ar, abortMode, abortFlag);
    if (abortFlag && *abortFlag)
        return;
    // Only version 1 steps are sorted on loading; later records keep the sequence in which they
    // were stored.
    if (version == 1)
        m_steps.SortByOrder();
    m_tools.SerializeEx(ar, abortMode, abortFlag);
    if (abortFlag && *abortFlag)
        return;
    ar >> m_dParkZ >> m_changePosition.x >> m_changePosition.y >> m_changePosition.z;
    // In these versions a height of 0 is replaced by the default of 2. From version 3 on, 0 is
    // kept as a real value.
    if (version <= 2) {
        if (m_dParkZ == 0)
            m_dParkZ = kDefaultParkZ;
        if (m_changePosition.z == 0)
            m_changePosition.z = kDefaultParkZ;
    }
    if (version <= 7)
        ApplyModelFixups(version);
}

// Expects the park fields already read and old zero heights replaced, because the checks compare
// them. At most one model's correction is applied.
void CMillerMultiSetup::ApplyModelFixups(int version)
{
    // Older releases kept the datum in the park fields of these models.
    auto moveDatum = [&] {
        m_nZDatumMode = 1;
        if (version <= 5) {
            m_datumPoint = m_parkPoint;
            m_dDatumZ = m_dParkZ;
        }
    };
    if (StartsWith(m_strName, "Roland Engraver, EGX20")) {
        // Both the old park point and the default height must still be present, so a park position
        // that was changed is left alone.
        if (IsEngraverEGX20WithOldPark(m_strName, m_parkPoint) && m_dParkZ == kDefaultParkZ) {
            m_parkPoint = CDPoint(203.2, 152.4);
            m_dParkZ = 31.8;
            m_changePosition.z = 31.8;
        }
    } else if (m_strName == "Roland Modela" || StartsWith(m_strName, "Roland Modela MDX-3")) {
        // Any longer name beginning this way is reduced to the plain model name, and the bare
        // "Roland Modela" is given it too.
        m_strName = "Roland Modela MDX-3";
        moveDatum();
        m_parkPoint = CDPoint(150, 100);
        m_dParkZ = kDefaultParkZ;
    } else {
        for (const ModelFixup* f : {&kMDX15, &kMDX20, &kMDX40}) {
            if (Matches(m_strName, *f)) {
                moveDatum();
                m_parkPoint = CDPoint(f->parkX, f->parkY);
                m_dParkZ = f->parkZ;
                if (f->setsChangeZ)
                    m_changePosition.z = f->parkZ;
                break;
            }
        }
    }
}
