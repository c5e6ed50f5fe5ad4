/*
 * Keeps the settings of a plotter, cutter or milling machine and answers what the current pen or
 * tool is, how fast it moves and how deep it goes. The device kind decides which pair of setups
 * the device owns, one for drawings and one for boards. A caller first selects, with SelectPen or
 * SelectStepTool; these keep a borrowed pointer into the drawing setup, which the queries for the
 * current size, number and speed then read. Deleting, replacing, taking out or refreshing the
 * drawing setup clears that pointer, since its target may be gone.
 */
#include "output/odevice.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "output/millersetups.h"
#include "output/outputids.h"
#include "output/pcbengravesetup.h"
#include "output/pcbplotsetup.h"
#include "output/plottersetup.h"

IMPLEMENT_SERIAL(CODevice, CKVObject, 1)

namespace {

constexpr double kMetricDefaultWidth = 420, kMetricDefaultHeight = 297;
constexpr double kUSDefaultWidth = 431.8, kUSDefaultHeight = 279.4;
constexpr double kCutterWorkingRatio = 0.9;
constexpr double kCutterWorkingFallback = 0.3;
constexpr double kPassDepthEpsilon = 1e-6;

} // namespace

CODevice::CODevice() { SetDefaults(); }

CODevice::CODevice(const CDeviceProfile& profile) { SetDefaults(profile); }

CODevice::~CODevice() = default;

// Resets the plain settings to those of a pen plotter. The setups the device owns are neither
// created nor freed here.
void CODevice::SetDefaults(const CDeviceProfile& profile)
{
    m_strName.Empty();
    m_nKind = kDevicePenPlotter;
    m_bUserDevice = FALSE;
    m_nUnits = 1;
    m_dMinMaterialWidth = 10;
    m_dMaxMaterialWidth = 432;
    m_dMinMaterialHeight = 10;
    m_dMaxMaterialHeight = 297;
    // Any other paper size leaves the default material size as it was.
    if (profile.m_nPaperSize == kPaperMetric) {
        m_dDefMaterialWidth = kMetricDefaultWidth;
        m_dDefMaterialHeight = kMetricDefaultHeight;
    } else if (profile.m_nPaperSize == kPaperUS) {
        m_dDefMaterialWidth = kUSDefaultWidth;
        m_dDefMaterialHeight = kUSDefaultHeight;
    }
    m_nOriginKind = 0;
    m_nDefXYPark = m_nDefZPark = m_nDefZChange = 0;
    m_nZDatumMode = 0;
    m_nZDatumDialog = 0;
    m_dZOriginOffset = 0;
    m_nMediaCount = 1;
    m_nDefaultMedia = 0;
    m_nCurrentMedia = 0;
    // The count is 1, so only the first medium is reset; the other entries keep their contents.
    m_media[0] = COMedium{};
    m_bCropMarks = m_bBorder = m_bTiling = m_bFit = TRUE;
    m_nToolChangeMode = 0;
    m_bPens = TRUE;
    m_nLowestPen = 1;
    m_nHighestPen = 8;
    m_dMaxSpeed = 640;
    m_bUpSpeed = FALSE;
    m_bCardCutting = FALSE;
    m_bCreasingTool = FALSE;
    m_bProgCutterOffset = FALSE;
    m_nProgCutterType = 0;
    m_nProgPenSpeed = 0;
    m_dMaxCutterOffset = 0.35;
    m_bCutFilledAreas = FALSE;
    m_nLowestTool = 1;
    m_nHighestTool = 10;
    m_dMaxZTravel = 10;
    m_dMaxHorizSpeed = 30;
    m_dMaxVertSpeed = 10;
    m_nCoolantControl = 0;
    m_nSpindleControl = 0;
    m_dMaxSpindleSpeed = 12000;
    m_dMinSpindleSpeed = 0;
    m_dPassDepthMargin = 0.25;
    m_nPressureControl = 0;
    m_nPressureLevels = 0;
    m_dMinPressure = 30;
    m_dMaxPressure = 200;
    m_nPageFeedMode = 0;
    m_bPageFeedOption = FALSE;
    m_nPreFeedMode = 0;
    m_bPreFeedDefault = FALSE;
    m_nRoute = kRouteSpooler;
    m_nSubRoute = 0;
    m_strPort = "LPT1";
    m_strPrinterName.Empty();
    ResetOperationPanel();
    ResetMarkSettings();
}

void CODevice::ResetOperationPanel()
{
    m_nOperationPanel = 0;
    m_strPanelArgument.Empty();
    m_bPanelByDefault = FALSE;
}

// Each mark preset calls this first, so whatever a preset does not name has the value given here.
void CODevice::ResetMarkSettings()
{
    m_nMediaMapCount = 0;
    m_nMarkControl = 0;
    m_mediaMap.fill(CMediaMapPair{});
    m_nMarkType = 0;
    m_nMarkDesignGuide = 0;
    m_dMarkXOffset = m_dMarkYOffset = 10;
    m_dMarkFarXMargin = m_dMarkFarYMargin = 10;
    m_dMarkLength = 10;
    m_dMarkLineWidth = 0.5;
    m_markLimits = CMarkLimits{};
}

namespace {

// The mark control value of the catalogue's mark presets.
constexpr int kPresetMarkControl = 2;

// Widens the offset limits only; the limits for distance and length stay as the reset left them.
void SetWideMarkLimits(CMarkLimits& l)
{
    l.m_dXOffsetMin = -200;
    l.m_dXOffsetMax = 200;
    l.m_dYOffsetMin = -200;
    l.m_dYOffsetMax = 200;
}

} // namespace

void CODevice::SetMarkPreset1()
{
    ResetMarkSettings();
    m_dMarkXOffset = 14.75;
    m_dMarkYOffset = 14.75;
    m_dMarkFarXMargin = 19.75;
    m_dMarkFarYMargin = 14.75;
    m_nMediaMapCount = 1;
    m_nMarkControl = kPresetMarkControl;
    m_nMarkType = 0;
    m_nMarkDesignGuide = 1;
    SetWideMarkLimits(m_markLimits);
}

void CODevice::SetMarkPreset2()
{
    ResetMarkSettings();
    m_dMarkXOffset = 9.75;
    m_dMarkYOffset = 14.75;
    m_dMarkFarXMargin = 49.75;
    m_dMarkFarYMargin = 14.75;
    m_nMediaMapCount = 1;
    m_nMarkControl = kPresetMarkControl;
    m_nMarkType = 0;
    m_nMarkDesignGuide = 0;
    SetWideMarkLimits(m_markLimits);
}

void CODevice::SetMarkPreset3()
{
    ResetMarkSettings();
    m_dMarkXOffset = 20;
    m_dMarkYOffset = 5;
    m_dMarkFarXMargin = 12;
    m_dMarkFarYMargin = 40;
    m_nMediaMapCount = 1;
    m_nMarkControl = kPresetMarkControl;
    m_mediaMap[0] = CMediaMapPair{1, 0};
    m_nMarkType = 1;
    m_nMarkDesignGuide = 1;
    m_markLimits.m_dXDistanceMax = 610;
    m_markLimits.m_dYDistanceMax = 500;
    // Equal limits pin the mark length to 10, the length that the reset has just set.
    m_markLimits.m_dLengthMin = 10;
    m_markLimits.m_dLengthMax = 10;
}

// Makes fresh default setups for the current kind, so m_nKind must be set beforehand. An unknown
// kind returns FALSE and leaves the existing setups in place. If one of the two objects cannot be
// allocated the result is also FALSE, and the other one stays.
BOOL CODevice::CreateSetups()
{
    switch (m_nKind) {
    case kDevicePenPlotter:
    case kDeviceCutter:
        m_pDrawingSetup.reset(new (std::nothrow) CPlotterSetup(*this));
        m_pBoardSetup.reset(new (std::nothrow) CPCBPlotSetup(this));
        break;
    case kDeviceSingleMiller:
    case kDeviceMiller:
        // Both milling kinds get the multi-tool setup; its own flag covers work with a single
        // tool.
        m_pDrawingSetup.reset(new (std::nothrow) CMillerMultiSetup(this));
        m_pBoardSetup.reset(new (std::nothrow) CPCBEngraveSetup(this));
        break;
    default:
        return FALSE;
    }
    return m_pDrawingSetup && m_pBoardSetup;
}

void CODevice::DeleteSetups()
{
    // The pointer refers to a pen or tool inside the drawing setup, so it is cleared before that
    // setup goes.
    m_pCurrentPenOrTool = nullptr;
    m_pDrawingSetup.reset();
    m_pBoardSetup.reset();
}

void CODevice::SetDrawingSetup(std::unique_ptr<CODeviceSetup> setup)
{
    m_pCurrentPenOrTool = nullptr;
    m_pDrawingSetup = std::move(setup);
}

// The current pen or tool is always taken from the drawing setup, so changing the board setup does
// not affect it.
void CODevice::SetBoardSetup(std::unique_ptr<CODeviceSetup> setup) { m_pBoardSetup = std::move(setup); }

// Ownership passes to the caller, and the device is left without a drawing setup.
std::unique_ptr<CODeviceSetup> CODevice::TakeDrawingSetup()
{
    m_pCurrentPenOrTool = nullptr;
    return std::move(m_pDrawingSetup);
}

std::unique_ptr<CODeviceSetup> CODevice::TakeBoardSetup() { return std::move(m_pBoardSetup); }

namespace {

// Makes one setup suit the device. An absent setup stays absent, one of the wanted type is fitted
// to the device with its values otherwise kept, and one of another type gives way to a new setup
// with the device's defaults.
template <class Wanted>
void RefreshOne(std::unique_ptr<CODeviceSetup>& setup, const CODevice& device)
{
    if (!setup)
        return;
    if (dynamic_cast<Wanted*>(setup.get())) {
        setup->ClampToDevice(device);
        return;
    }
    std::unique_ptr<Wanted> replacement(new (std::nothrow) Wanted);
    if (replacement)
        replacement->SetDefaultsFromDevice(&device);
    // The old setup goes even if no replacement could be allocated, and the device then has none.
    // A setup of the wrong type is not kept.
    setup = std::move(replacement);
}

} // namespace

// To be called after the kind or the limits of the device have changed. Kinds not named here keep
// their setups untouched.
void CODevice::RefreshSetups()
{
    // Fitting a milling setup can delete tools, among them the selected one, so the selection is
    // dropped first.
    m_pCurrentPenOrTool = nullptr;
    if (m_nKind == kDevicePenPlotter || m_nKind == kDeviceCutter) {
        RefreshOne<CPlotterSetup>(m_pDrawingSetup, *this);
        RefreshOne<CPCBPlotSetup>(m_pBoardSetup, *this);
    } else if (m_nKind == kDeviceMiller) {
        RefreshOne<CMillerMultiSetup>(m_pDrawingSetup, *this);
        RefreshOne<CPCBEngraveSetup>(m_pBoardSetup, *this);
    }
}

// Makes this device an independent copy with setups of its own.
void CODevice::CopyFrom(const CODevice& s)
{
    // Copying onto itself would delete the very setups that are to be copied.
    if (&s == this)
        return;
    // This has to come first, because the kind copied here decides which setups are created below.
    Values() = s.Values();
    m_languageSetup.CopyFrom(s.m_languageSetup);

    DeleteSetups();
    if (m_nKind == kDevicePenPlotter || m_nKind == kDeviceCutter || m_nKind == kDeviceMiller) {
        // The setups start with defaults and are then overwritten. If the source has no setup, or
        // one of another type, the defaults remain.
        CreateSetups();
        if (m_pDrawingSetup && s.m_pDrawingSetup) {
            if (auto* dst = dynamic_cast<CPlotterSetup*>(m_pDrawingSetup.get()))
                if (auto* src = dynamic_cast<const CPlotterSetup*>(s.m_pDrawingSetup.get()))
                    dst->CopyFrom(*src);
            if (auto* dst = dynamic_cast<CMillerMultiSetup*>(m_pDrawingSetup.get()))
                if (auto* src = dynamic_cast<const CMillerMultiSetup*>(s.m_pDrawingSetup.get()))
                    dst->CopyFrom(*src);
        }
        if (m_pBoardSetup && s.m_pBoardSetup) {
            if (auto* dst = dynamic_cast<CPCBPlotSetup*>(m_pBoardSetup.get()))
                if (auto* src = dynamic_cast<const CPCBPlotSetup*>(s.m_pBoardSetup.get()))
                    dst->CopyFrom(*src);
            if (auto* dst = dynamic_cast<CPCBEngraveSetup*>(m_pBoardSetup.get()))
                if (auto* src = dynamic_cast<const CPCBEngraveSetup*>(s.m_pBoardSetup.get()))
                    dst->CopyFrom(*src);
        }
    }
}

// The caller owns the copy. Running out of memory gives a null result instead of an exception, and
// the unique_ptr frees the half-made copy.
CKVObject* CODevice::Duplicate() const
{
    try {
        auto copy = std::make_unique<CODevice>();
        copy->CopyFrom(*this);
        return copy.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const COMedium& CODevice::CurrentMedium() const
{
    // An index outside the array is pulled to its nearest end, so -1 gives the first medium and a
    // reference is returned in every case.
    return m_media[static_cast<std::size_t>(std::clamp(m_nCurrentMedia, 0, kMaxMedia - 1))];
}

COMedium& CODevice::CurrentMedium()
{
    return m_media[static_cast<std::size_t>(std::clamp(m_nCurrentMedia, 0, kMaxMedia - 1))];
}

BOOL CODevice::HasOutputOriginChoice() const
{
    return m_nKind == kDeviceMiller || (m_nKind == kDeviceCutter && m_nProgPenSpeed == 1);
}

// ---- queries of the machine-language writer ----

CPlotterSetup* CODevice::PlotterSetup() const { return dynamic_cast<CPlotterSetup*>(m_pDrawingSetup.get()); }

CMillerMultiSetup* CODevice::MultiSetup() const
{
    return dynamic_cast<CMillerMultiSetup*>(m_pDrawingSetup.get());
}

// TRUE also means that a plotter setup exists, so callers may use PlotterSetup() without a check
// of their own once this has returned TRUE.
BOOL CODevice::InCutterMode() const
{
    const CPlotterSetup* setup = PlotterSetup();
    return m_nKind == kDeviceCutter && setup && setup->m_nOutputMode != kOutputPensOnly;
}

namespace {

// The cutter mode's own values: mode 0 cutter only, mode 2 pens then cutter, each cut-all
// or by line kind; the line-kind flag picks the cut lines' set.
const CCutPass& CutterPass(const CPlotterSetup& s)
{
    if (s.m_nCurrentPass == kPlotterPassScore)
        return s.m_bUseCreasingTool ? s.m_crease : s.m_score;
    if (s.m_nCurrentPass == kPlotterPassCut)
        return s.m_cut;
    // Outside the score and cut passes, this flag alone chooses between the cut line values and
    // the set for cutting everything.
    if (s.m_nCutByColour)
        return s.m_cut;
    return s.m_cutAll;
}

} // namespace

// Chooses the pen for a line and returns its number, or -1 if none fits. In cutter mode the number
// depends on the pass alone, and the line's own colour is handed back.
int CODevice::SelectPen(double width, int colour, int& colourUsed)
{
    CPlotterSetup* setup = PlotterSetup();
    // Other devices have no pens to choose from, so the number of the tool already selected is
    // returned and colourUsed is not written.
    if (!setup || (m_nKind != kDevicePenPlotter && m_nKind != kDeviceCutter))
        return GetCurrentPenNumber();
    if (InCutterMode()) {
        colourUsed = colour;
        if (setup->m_nCurrentPass == kPlotterPassScore && setup->m_bUseCreasingTool)
            return setup->m_nCreaseToolNumber;
        return setup->m_nCutterNumber;
    }
    CPlotterPen* pen = setup->FindPenForColour(width, static_cast<COLORREF>(colour), -1, -1);
    // Stored even when null, so that later queries do not answer for the pen of an earlier line.
    m_pCurrentPenOrTool = pen;
    if (!pen)
        return -1;
    colourUsed = static_cast<int>(pen->m_colour);
    return pen->m_nNumber;
}

// For a pen plotter this looks up the pen for the width and colour without selecting it. For a
// milling machine both are ignored, and the tool chosen by SelectStepTool counts. On FALSE the two
// results are not written.
BOOL CODevice::GetPenSize(double width, int colour, double& size, double& workingWidth)
{
    if (m_nKind == kDevicePenPlotter || m_nKind == kDeviceCutter) {
        const CPlotterSetup* setup = PlotterSetup();
        if (!setup)
            return FALSE;
        if (InCutterMode()) {
            size = setup->m_dCutterDiameter;
            // A cutter of 0.5 works 0.45 wide. Without a usable diameter the width falls back to
            // 0.3, so it is never 0.
            workingWidth = size > 0 ? kCutterWorkingRatio * size : kCutterWorkingFallback;
            return TRUE;
        }
        const CPlotterPen* pen = setup->FindPenForColour(width, static_cast<COLORREF>(colour), -1, -1);
        if (!pen)
            return FALSE;
        size = pen->m_dDiameter;
        workingWidth = pen->m_dWorkingWidth;
        return TRUE;
    }
    if (m_nKind == kDeviceMiller) {
        const auto* tool = dynamic_cast<const CMillerTool*>(m_pCurrentPenOrTool);
        if (!tool)
            return FALSE;
        size = tool->m_dDiameter;
        workingWidth = tool->m_dWorkingWidth;
        return TRUE;
    }
    return FALSE;
}

// Where nothing is selected, a and b keep the values the caller passed in, so they should be set
// beforehand.
void CODevice::GetCurrentPenSize(double& a, double& b) const
{
    if (m_nKind == kDevicePenPlotter || m_nKind == kDeviceCutter) {
        if (InCutterMode()) {
            a = PlotterSetup()->m_dCutterDiameter;
            b = a > 0 ? kCutterWorkingRatio * a : kCutterWorkingFallback;
        } else if (const auto* pen = dynamic_cast<const CPlotterPen*>(m_pCurrentPenOrTool)) {
            a = pen->m_dDiameter;
            b = pen->m_dWorkingWidth;
        }
    } else if (m_nKind == kDeviceMiller) {
        if (const auto* tool = dynamic_cast<const CMillerTool*>(m_pCurrentPenOrTool)) {
            a = tool->m_dDiameter;
            b = tool->m_dWorkingWidth;
        }
    }
}

int CODevice::GetCurrentPenNumber() const
{
    if (InCutterMode()) {
        const CPlotterSetup* setup = PlotterSetup();
        // The score lines of a set-up with a creasing tool are creased with it.
        if (setup->m_nCurrentPass == kPlotterPassScore && setup->m_bUseCreasingTool)
            return setup->m_nCreaseToolNumber;
        return setup->m_nCutterNumber;
    }
    // The selection may be a pen or a tool, and the cast finds out which. A null selection fails
    // both casts and gives -1.
    if (const auto* pen = dynamic_cast<const CPlotterPen*>(m_pCurrentPenOrTool))
        return pen->m_nNumber;
    if (const auto* tool = dynamic_cast<const CMillerTool*>(m_pCurrentPenOrTool))
        return tool->GetNumber();
    return -1;
}

// The first source that applies wins: the selected tool on a milling machine, then the cutter
// pass, the global speed and last the selected pen. -1 means that no speed is known.
double CODevice::GetCurrentSpeed() const
{
    if (m_nKind == kDeviceMiller) {
        const auto* tool = dynamic_cast<const CMillerTool*>(m_pCurrentPenOrTool);
        return tool ? tool->m_dHorizontalFeed : -1;
    }
    const CPlotterSetup* setup = PlotterSetup();
    if (!setup)
        return -1;
    if (InCutterMode())
        return CutterPass(*setup).m_dSpeed;
    if (setup->m_bGlobalSpeed)
        return setup->m_dGlobalSpeed;
    const auto* pen = dynamic_cast<const CPlotterPen*>(m_pCurrentPenOrTool);
    return pen ? pen->m_dSpeed : -1;
}

// Has a meaning for cutters only, and answers 0, not -1, when there is no force to report.
double CODevice::GetCurrentForce() const
{
    if (m_nKind != kDeviceCutter)
        return 0;
    const CPlotterSetup* setup = PlotterSetup();
    if (!setup)
        return 0;
    if (InCutterMode()) {
        double force = CutterPass(*setup).m_dForce;
        // When pens and cutter share a job, nothing is cut by colour and pressure control is 1, a
        // force equal to that of the cut lines is lowered by one: 5 is reported as 4.
        if (setup->m_nOutputMode == kOutputPensThenCutter && m_nPressureControl == 1 &&
            force == setup->m_cut.m_dForce && setup->m_nCutByColour == 0)
            force -= 1;
        return force;
    }
    if (setup->m_bGlobalForce)
        return setup->m_dGlobalForce;
    const auto* pen = dynamic_cast<const CPlotterPen*>(m_pCurrentPenOrTool);
    return pen ? pen->m_dForce : 0;
}

// The value is the vertical feed of the selected tool, or -1 without one.
double CODevice::GetCurrentToolValue() const
{
    if (m_nKind != kDeviceMiller)
        return -1;
    const auto* tool = dynamic_cast<const CMillerTool*>(m_pCurrentPenOrTool);
    return tool ? tool->m_dVerticalFeed : -1;
}

void CODevice::SelectStepTool(int order, int& colour)
{
    CMillerMultiSetup* setup = m_nKind == kDeviceMiller ? MultiSetup() : nullptr;
    if (!setup)
        return;
    // In single-tool mode the order is ignored and the colour is not written.
    if (!setup->m_bMultiTool) {
        m_pCurrentPenOrTool = &setup->m_singleTool;
        return;
    }
    // An order that no step has leaves both the colour and the earlier selection unchanged.
    if (const CMillerStep* step = setup->m_steps.FindByOrder(order)) {
        colour = static_cast<int>(step->m_colour);
        m_pCurrentPenOrTool = setup->m_tools.FindById(step->GetToolNumber());
    }
}

BOOL CODevice::GetStepColour(int order, int& colour) const
{
    if (m_nKind != kDeviceMiller) {
        // For kinds other than these three the order itself is handed back as the colour, still
        // with FALSE.
        if (m_nKind != kDevicePenPlotter && m_nKind != kDeviceCutter)
            colour = order;
        return FALSE;
    }
    const CMillerMultiSetup* setup = MultiSetup();
    if (!setup || !setup->m_bMultiTool)
        return FALSE;
    const CMillerStep* step = setup->m_steps.FindByOrder(order);
    if (!step)
        return FALSE;
    colour = static_cast<int>(step->m_colour);
    return TRUE;
}

// Walks through the steps: start with -1, pass each result back in, and stop when -1 comes back.
// Pen plotters and cutters have no steps and end at once.
int CODevice::GetNextStepOrder(int after) const
{
    if (m_nKind == kDevicePenPlotter || m_nKind == kDeviceCutter)
        return -1;
    if (m_nKind != kDeviceMiller)
        return after;
    const CMillerMultiSetup* setup = MultiSetup();
    if (!setup)
        return -1;
    if (!setup->m_bMultiTool)
        return after == -1 ? setup->m_singleStep.m_nOrder : -1;
    return setup->m_steps.NextOrderAfter(after);
}

// Collects the heights of one step and works out how deep each pass goes. In single-tool mode the
// order is ignored.
void CODevice::GetStepDepths(int order, double& a, double& b, double& c, double& passDepth, double& margin,
                             double& toolValue, double& stepValue) const
{
    // Everything is zeroed first, so each early return leaves defined values.
    a = b = c = passDepth = margin = toolValue = stepValue = 0;
    const CMillerMultiSetup* setup = m_nKind == kDeviceMiller ? MultiSetup() : nullptr;
    if (!setup)
        return;
    const CMillerStep* step = nullptr;
    const CMillerTool* tool = nullptr;
    if (setup->m_bMultiTool) {
        step = setup->m_steps.FindByOrder(order);
        if (step)
            tool = setup->m_tools.FindById(step->GetToolNumber());
    } else {
        step = &setup->m_singleStep;
        tool = &setup->m_singleTool;
    }
    if (!step || !tool)
        return;
    a = step->m_dClearance;
    b = step->m_dStartOffset;
    c = step->m_dFinalDepth;
    toolValue = tool->m_dToolOffset;
    stepValue = step->m_nCoolant;
    const double d = b - c;
    // With start and final depth equal there is nothing to divide. The pass depth and margin stay
    // 0, but the heights are already filled in.
    if (std::fabs(d) < kPassDepthEpsilon)
        return;
    // A tool without a usable depth per pass cuts in one pass.
    double n = 1;
    if (tool->m_dMaxDepthPerPass > 0) {
        const double q = d / tool->m_dMaxDepthPerPass;
        // Rounds up to whole passes. From 0 to -1 with at most 0.3 per pass, q is 3.33, so four
        // passes of 0.25 are made.
        n = std::floor(q);
        if (q > n)
            n += 1;
        // A final depth above the start makes q negative, so the count is held at one pass at
        // least.
        n = std::max(n, 1.0);
    }
    // The small addition makes the passes together reach slightly past the full depth, so rounding
    // does not leave a sliver for one more pass.
    passDepth = d / n + kPassDepthEpsilon;
    margin = m_dPassDepthMargin;
}

// The pointer leads into the drawing setup and is good only as long as that setup exists. The same
// goes for GetSetupOrigin, which answers for all kinds of device.
const CDPoint* CODevice::GetDatumPoint() const
{
    if (m_nKind != kDeviceMiller || !m_pDrawingSetup)
        return nullptr;
    return &m_pDrawingSetup->m_datumPoint;
}

const CDPoint* CODevice::GetSetupOrigin() const
{
    return m_pDrawingSetup ? &m_pDrawingSetup->m_parkPoint : nullptr;
}

// The value is the park height of the multi-tool setup, or 0 without one.
double CODevice::GetMillerValue() const
{
    const CMillerMultiSetup* setup = m_nKind == kDeviceMiller ? MultiSetup() : nullptr;
    return setup ? setup->m_dParkZ : 0;
}

void CODevice::UserDeviceName()
{
    CString name;
    // If the text cannot be loaded from the resources, a fixed name is used, so the device does
    // not end up nameless.
    if (!name.LoadString(IDS_USER_DEVICE_NAME))
        name = "USER_DEVICE";
    m_strName = name;
    m_bUserDevice = TRUE;
}
