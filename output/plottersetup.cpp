/*
 * Holds how a plotter or cutter job is to be drawn: the pens, the global speed and force, and the
 * speed, force and number of passes for scoring, creasing and cutting. Values start from a
 * device's defaults, a generic set, a board set-up or a stored record, and ClampToDevice then fits
 * them to a particular device. The pen list is owned through m_pens, and the remaining values are
 * copied as a block. Reading and writing also depend on the application settings, which give the
 * save version and the list form in force.
 */
#include "output/plottersetup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "foundation/appsettings.h"
#include "foundation/typecodes.h"
#include "output/odevice.h"
#include "output/outputids.h"
#include "output/pcbplotsetup.h"

IMPLEMENT_SERIAL(CPlotterSetup, CODeviceSetup, 1)

namespace {

constexpr WORD kMarker = kTypeCodePlotterSetup;
constexpr WORD kVersionOld = 7;      // save settings 0 and 1
constexpr WORD kVersionCurrent = 9;  // save settings 2 and 3
// Older records keep score lines drawn with the creasing tool as this score-lines value.
constexpr BYTE kScoreWithCreasingTool = 2;
constexpr double kGlobalSpeedCeiling = 300;
constexpr double kGlobalForceFloor = 30;
constexpr double kWideCutterOffset = 0.45;
constexpr double kCutterOffset = 0.25;
constexpr double kCutterDiameter = 0.3;
constexpr const char* kCraftRoboCC200 = "Graphtec Craft ROBO CC200-20";
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// These are the Craft ROBO languages; they start with an offset of 0.45 where the others start
// with 0.25.
bool UsesWideCutterOffset(int language)
{
    return language == 14 || language == 20 || language == 21 || language == 23;
}

// Reads fields in the order WritePass writes them. Without a colour in the record, the pass keeps
// the colour it already has.
void ReadPass(CArchive& ar, CCutPass& pass, bool withColour)
{
    if (withColour) {
        LONG colour = 0;
        ar >> colour;
        pass.m_colour = static_cast<COLORREF>(colour);
    }
    WORD passes = 0;
    ar >> pass.m_dSpeed >> passes >> pass.m_dForce;
    pass.m_nPasses = passes;
}

void WritePass(CArchive& ar, const CCutPass& pass, bool withColour)
{
    if (withColour)
        ar << static_cast<LONG>(pass.m_colour);
    ar << pass.m_dSpeed << static_cast<WORD>(pass.m_nPasses) << pass.m_dForce;
}

// std::clamp needs its lower bound not to exceed its upper one. Should a device give a maximum
// below its minimum, the minimum serves as both: with 30 and 0, every force becomes 30.
double ClampForce(double force, const CODevice& device)
{
    return std::clamp(force, device.m_dMinPressure, std::max(device.m_dMinPressure, device.m_dMaxPressure));
}

} // namespace

CPlotterSetup::CPlotterSetup() = default;

CPlotterSetup::CPlotterSetup(const CODevice& device)
{
    SetDefaultsFromDevice(&device);
}

CODeviceSetup* CPlotterSetup::Clone() const { return CloneSetup(*this); }

// The pens go through the list's own copy function because they are separate objects; Values()
// covers the plain members only.
void CPlotterSetup::CopyFrom(const CPlotterSetup& other)
{
    CODeviceSetup::CopyFrom(other);
    m_pens.CopyPensFrom(other.m_pens);
    Values() = other.Values();
}

// Without a device only the base class's defaults are applied, and the pens and passes here stay
// as they were. Otherwise the pen list is rebuilt, so edits to single pens are lost.
void CPlotterSetup::SetDefaultsFromDevice(const CODevice* device)
{
    CODeviceSetup::SetDefaultsFromDevice(device);
    if (!device)
        return;
    const CODevice& d = *device;
    const double maxSpeed = d.m_dMaxSpeed;
    const double minP = d.m_dMinPressure;
    const double maxP = d.m_dMaxPressure;
    const int lang = d.GetLanguage();
    const bool programmablePens = d.m_nToolChangeMode == kToolChangeProgrammablePen;

    m_pens.DeleteAll();
    m_pens.BuildFromDevice(d);
    m_bPenSorting = !programmablePens;
    m_bPenChange = d.m_nHighestPen - d.m_nLowestPen > 1;
    m_bGlobalSpeed = TRUE;
    m_dGlobalSpeed = std::min(maxSpeed, kGlobalSpeedCeiling);
    m_bGlobalForce = TRUE;
    m_dGlobalForce = std::max(minP, kGlobalForceFloor);
    m_nOutputMode = d.m_nKind == kDeviceCutter ? kOutputCutterOnly : kOutputPensOnly;
    // With programmable pens the tools take numbers inside the pen range: for pens 1 to 4 the
    // cutter is 4 and the creasing tool 3. Otherwise they come just after it, as 5 and 6, and
    // cannot collide with a pen.
    if (programmablePens) {
        m_nCutterNumber = d.m_nHighestPen;
        m_nCreaseToolNumber = d.m_nHighestPen - 1;
    } else {
        m_nCutterNumber = d.m_nHighestPen + 1;
        m_nCreaseToolNumber = d.m_nHighestPen + 2;
    }
    m_nCutterType = d.m_nProgCutterType == 1 ? 1 : 0;
    // The device's largest offset wins over either default, so a limit of 0.2 gives 0.2.
    m_dCutterOffset = std::min(UsesWideCutterOffset(lang) ? kWideCutterOffset : kCutterOffset, d.m_dMaxCutterOffset);
    m_nCutByColour = 0;
    m_dCutterDiameter = kCutterDiameter;
    m_bCutLines = TRUE;
    m_bScoreLines = FALSE;
    m_bUseCreasingTool = FALSE;
    m_score.m_colour = kBlack;
    m_crease.m_colour = kBlack;
    m_cut.m_colour = kRed;
    // Set before the switch because none of its cases sets this speed.
    m_cutAll.m_dSpeed = maxSpeed;

    const bool craftRobo200 = d.m_strName == kCraftRoboCC200;
    switch (lang) {
    // Each braced list is colour, speed, passes, force. The forces here are fixed numbers and do
    // not follow the device's range; ClampToDevice fits them when the device takes force by
    // command.
    case 3:
        m_cutAll.m_nPasses = 1; m_cutAll.m_dForce = 250;
        m_score = {kBlack, maxSpeed, 1, 50};
        m_crease = {kBlack, maxSpeed, 1, 50};
        m_cut = {kRed, maxSpeed, 1, 250};
        break;
    case 23:
        m_cutAll.m_nPasses = 1; m_cutAll.m_dForce = 85;
        m_score = {kBlack, maxSpeed, 1, minP};
        m_crease = {kBlack, maxSpeed, 2, 200};
        m_cut = {kRed, maxSpeed, 2, 125};
        break;
    case 24:
        m_cutAll.m_nPasses = 1; m_cutAll.m_dForce = maxP;
        m_score = {kBlack, maxSpeed, 1, minP};
        m_crease = {kBlack, maxSpeed, 1, minP};
        m_cut = {kRed, maxSpeed, 1, maxP};
        break;
    // Forces here depend on the device's maximum, and passes make up for lower force. With a
    // maximum of 120, cutting everything uses 120, scoring 100, creasing 120 in three passes and
    // cutting 120 in two.
    default:
        // Cut all.
        m_cutAll.m_nPasses = 1;
        m_cutAll.m_dForce = maxP > 150 ? (craftRobo200 ? 100 : 150) : maxP;
        // Score lines.
        m_score.m_nPasses = 1;
        m_score.m_dSpeed = std::min(maxSpeed, 600.0);
        if (maxP > 100) {
            m_score.m_dForce = 100;
            if (craftRobo200)
                m_score.m_dSpeed = 100;
        } else {
            m_score.m_dForce = maxP;
        }
        // Crease lines.
        m_crease.m_dSpeed = std::min(maxSpeed, 50.0);
        m_crease.m_dForce = maxP;
        // Creasing uses the full force, so a device limited to 200 or less gets a third pass.
        m_crease.m_nPasses = maxP > 200 ? 2 : 3;
        // Cut lines.
        m_cut.m_dSpeed = std::min(maxSpeed, 200.0);
        // A maximum of 350 or more cuts in one pass at 350. Between 200 and 350, say 300, the
        // force stays at 200 with two passes, or three slower ones on the CC200.
        if (maxP >= 350) {
            m_cut.m_dForce = 350;
            m_cut.m_nPasses = 1;
        } else if (maxP > 200) {
            if (craftRobo200) {
                m_cut.m_dSpeed = 75;
                m_cut.m_dForce = 200;
                m_cut.m_nPasses = 3;
            } else {
                m_cut.m_dForce = 200;
                m_cut.m_nPasses = 2;
            }
        } else {
            m_cut.m_dForce = maxP;
            m_cut.m_nPasses = 2;
        }
        break;
    }
}

// Sets fixed values that need no device, including the base class's park point, datum and up
// speed. The pen list is emptied first, since the 256 default pens are meant to replace the old
// ones.
void CPlotterSetup::ResetToGeneric()
{
    m_parkPoint = CDPoint(0, 0);
    m_datumPoint = CDPoint(0, 0);
    m_nZDatumMode = 0;
    m_dDatumZ = 0;
    m_dUpSpeed = 30;
    m_pens.DeleteAll();
    m_pens.BuildDefault256();
    m_bPenSorting = FALSE;
    m_bPenChange = TRUE;
    m_bGlobalSpeed = FALSE;
    m_dGlobalSpeed = 300;
    m_bGlobalForce = TRUE;
    m_dGlobalForce = 0;
    m_nOutputMode = kOutputPensOnly;
    m_nCutterNumber = 9;
    m_nCreaseToolNumber = 10;
    m_nCutterType = 0;
    m_dCutterOffset = 0;
    m_dCutterDiameter = 0;
    m_nCutByColour = 0;
    m_bScoreLines = FALSE;
    m_bUseCreasingTool = FALSE;
    m_bCutLines = TRUE;
    m_score = {kBlack, 300, 1, 100};
    m_crease = {kBlack, 300, 2, 200};
    m_cut = {kRed, 300, 1, 200};
    m_cutAll = {kBlack, 30, 1, 200};
}

// Colour decides first, as the sum of the red, green and blue differences; width only breaks ties.
// Among equally close colours, a pen no wider than wanted beats a wider one, then the nearest
// width wins. For width 0.5 and pens of 0.3, 0.4 and 0.6 in one colour, the result is 0.4. An
// exact tie keeps the earlier pen. Returns null if the list is empty or every pen is excluded; the
// pen returned still belongs to m_pens.
CPlotterPen* CPlotterSetup::FindPenForColour(double width, COLORREF colour, int excluded1, int excluded2) const
{
    constexpr double kTolerance = 1e-6;
    CPlotterPen* best = nullptr;
    int bestDistance = 0;
    double bestE = 0;
    for (POSITION pos = m_pens.GetHeadPosition(); pos;) {
        CPlotterPen* pen = m_pens.GetPen(pos);
        if (!pen || pen->m_nNumber == excluded1 || pen->m_nNumber == excluded2)
            continue;
        const int distance = std::abs(GetRValue(pen->m_colour) - GetRValue(colour)) +
                             std::abs(GetGValue(pen->m_colour) - GetGValue(colour)) +
                             std::abs(GetBValue(pen->m_colour) - GetBValue(colour));
        // Positive means the pen is narrower than wanted, negative wider. Tiny differences become
        // 0, so rounding cannot make a matching pen count as too wide.
        double e = width - pen->m_dDiameter;
        if (std::fabs(e) < kTolerance)
            e = 0;
        bool better = false;
        if (!best || distance < bestDistance) {
            // The case left out below, a wider pen against a best one that fits, deliberately
            // leaves better FALSE.
            better = true;
        } else if (distance == bestDistance) {
            if (e >= 0 && bestE < 0)
                better = true;
            else if (e >= 0 && bestE >= 0)
                better = e < bestE;
            else if (e < 0 && bestE < 0)
                better = std::fabs(e) < std::fabs(bestE);
        }
        if (better) {
            best = pen;
            bestDistance = distance;
            bestE = e;
        }
    }
    return best;
}

// Does nothing unless the device's board set-up is a CPCBPlotSetup; a null pointer also fails the
// cast.
void CPlotterSetup::AdoptDeviceSetup(const CODevice& device)
{
    const auto* board = dynamic_cast<const CPCBPlotSetup*>(device.GetBoardSetup());
    if (!board)
        return;
    // Defaults must come first, because they would overwrite the placement, mode, force and speed
    // taken from the board below.
    SetDefaultsFromDevice(&device);
    CopyPlacementFrom(*board);
    m_nOutputMode = board->m_nMode == kBoardModePen ? kOutputPensOnly : kOutputCutterOnly;
    if (board->m_nMode == kBoardModePen) {
        // The board has a single pen, so its force and speed are made global and apply whichever
        // pen draws; changing and sorting pens then serve no purpose.
        m_bGlobalForce = TRUE;
        m_dGlobalForce = board->m_pen.m_dForce;
        m_bGlobalSpeed = TRUE;
        m_dGlobalSpeed = board->m_pen.m_dSpeed;
        m_bPenChange = FALSE;
        m_bPenSorting = FALSE;
        // The board's pads and tracks are hatched at the pen's working width: taken from the
        // board pen too, or a thin pen leaves stripes bare between the rows.
        for (POSITION pos = m_pens.GetHeadPosition(); pos;) {
            if (CPlotterPen* pen = m_pens.GetPen(pos))
                pen->SetDiameter(board->m_pen.m_dDiameter);
        }
    } else {
        // This flag is not part of the stored record, and ReadRecord clears it.
        m_bBoardCutter = TRUE;
        m_cutAll.m_dForce = board->m_dCutterForce;
        m_cutAll.m_dSpeed = board->m_dCutterSpeed;
        m_dCutterDiameter = board->m_dCutterDiameter;
        m_nCutterType = board->m_nCutterType;
        m_dCutterOffset = board->m_dCutterOffset;
    }
}

// Changes only what the device cannot do, with the output mode settled first, then pens, then
// cutter values. Later steps may overwrite earlier ones, so their order matters.
void CPlotterSetup::ClampToDevice(const CODevice& device)
{
    const double maxSpeed = device.m_dMaxSpeed;
    const double minP = device.m_dMinPressure;
    const double maxP = device.m_dMaxPressure;
    if (m_nOutputMode == kOutputPensOnly && !device.m_bPens)
        m_nOutputMode = kOutputCutterOnly;
    // Tested after the rule above so that a pen plotter ends up in pen mode even if its pens flag
    // is off.
    if (device.m_nKind == kDevicePenPlotter && m_nOutputMode != kOutputPensOnly)
        m_nOutputMode = kOutputPensOnly;

    if (device.m_bPens) {
        for (POSITION pos = m_pens.GetHeadPosition(); pos;) {
            // GetPen moves pos on to the next entry, so the current position is kept for RemoveAt.
            // Removing an entry does not free the pen, hence the delete.
            const POSITION at = pos;
            CPlotterPen* pen = m_pens.GetPen(pos);
            if (!pen)
                continue;
            if (pen->m_nNumber < device.m_nLowestPen || pen->m_nNumber > device.m_nHighestPen) {
                m_pens.RemoveAt(at);
                delete pen;
                continue;
            }
            pen->m_dSpeed = std::min(pen->m_dSpeed, maxSpeed);
            // With control 1 the force is not adjustable per pen and gets the minimum; with 2 it
            // is limited to the device's range; with other values it is left alone.
            if (device.m_nPressureControl == 1)
                pen->m_dForce = minP;
            else if (device.m_nPressureControl == 2)
                pen->m_dForce = ClampForce(pen->m_dForce, device);
        }
        // Afterwards the list covers the device's range, except for numbers whose pen could not be
        // allocated or added. For pens 1 to 4 and a list holding 2 and 7, pen 7 has been removed
        // above and 1, 3 and 4 are appended.
        for (int number = device.m_nLowestPen; number <= device.m_nHighestPen; ++number) {
            if (m_pens.FindById(number))
                continue;
            auto* pen = new (std::nothrow) CPlotterPen;
            if (!pen)
                continue;
            pen->SetDefaults(number, maxSpeed, minP);
            // The list takes ownership only on success; otherwise the pen must be freed here.
            if (!m_pens.AddTailSafe(pen))
                delete pen;
        }
        m_dGlobalSpeed = std::min(m_dGlobalSpeed, maxSpeed);
    }

    if (device.m_nKind == kDeviceCutter) {
        if (!device.m_bCreasingTool)
            m_bUseCreasingTool = FALSE;
        for (CCutPass* pass : {&m_cutAll, &m_score, &m_crease, &m_cut})
            pass->m_dSpeed = std::min(pass->m_dSpeed, maxSpeed);
        // With control 0 scoring is switched off and only cutting remains. With control 1 the
        // forces are replaced: a range of 40 to 200 gives 120 for scoring and 200 for the rest.
        // With control 2 the user's forces are kept within the range.
        switch (device.m_nPressureControl) {
        case 0:
            m_bCutLines = TRUE;
            m_bScoreLines = FALSE;
            break;
        case 1:
            m_cutAll.m_dForce = maxP;
            m_score.m_dForce = (minP + maxP) / 2;
            m_crease.m_dForce = maxP;
            m_cut.m_dForce = maxP;
            break;
        case 2:
            for (CCutPass* pass : {&m_cutAll, &m_score, &m_crease, &m_cut})
                pass->m_dForce = ClampForce(pass->m_dForce, device);
            break;
        default:
            break;
        }
        const int lo = device.m_nLowestPen;
        const int hi = device.m_nHighestPen;
        if (device.m_nToolChangeMode == kToolChangeProgrammablePen) {
            // One pen number cannot be shared out, so both tools use it.
            if (lo == hi) {
                m_nCutterNumber = lo;
                m_nCreaseToolNumber = lo;
            } else {
                m_nCutterNumber = std::clamp(m_nCutterNumber, lo, hi);
                m_nCreaseToolNumber = std::clamp(m_nCreaseToolNumber, lo, hi);
                // Clamping can bring both tools to the same number. For pens 1 to 4, tools 9 and
                // 10 both become 4, and the creasing tool then moves to 3; with the cutter at 1 it
                // moves to 2. The result stays within range because lo is below hi here.
                if (m_nCutterNumber == m_nCreaseToolNumber)
                    m_nCreaseToolNumber = m_nCutterNumber == lo ? lo + 1 : m_nCutterNumber - 1;
            }
        } else {
            // Same rule as in SetDefaultsFromDevice: a highest pen of 8 gives 9 and 10, whatever
            // was set before.
            m_nCutterNumber = hi + 1;
            m_nCreaseToolNumber = hi + 2;
        }
        // Only types 1 to 3 are accepted for such a device; others, including the default 0 of a
        // generic set-up, become 1.
        if (device.m_nProgCutterType == 1 && (m_nCutterType < 1 || m_nCutterType > 3))
            m_nCutterType = 1;
        if (device.m_bProgCutterOffset)
            m_dCutterOffset = std::min(m_dCutterOffset, device.m_dMaxCutterOffset);
        // Has to follow the pressure switch, because it replaces the forces set there: scoring
        // drops from the middle of the range to the minimum.
        if (device.m_nProgPenSpeed == 1) {
            for (CCutPass* pass : {&m_cutAll, &m_score, &m_crease, &m_cut}) {
                pass->m_nPasses = 1;
                pass->m_dSpeed = maxSpeed;
            }
            m_cutAll.m_dForce = maxP;
            m_score.m_dForce = minP;
            m_crease.m_dForce = minP;
            m_cut.m_dForce = maxP;
        }
    }
    SetDefaultParkPoint(&device);
    CODeviceSetup::ClampToDevice(device);
}

// The base class's record comes first, followed by this class's own. An abort during the base part
// stops before any of this class's data is handled.
void CPlotterSetup::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    // The list form the loader put in force for the file being read.
    const WORD fileListForm = AppSettings().m_loadFormatLevel;
    // The file's list form is saved above before this call, so that ReadRecord can put it back for
    // the oldest pen lists.
    UseTypeCodedLists();
    CODeviceSetup::SerializeEx(ar, abortMode, abortFlag);
    if (abortFlag && *abortFlag)
        return;
    if (ar.IsStoring())
        WriteRecord(ar, abortMode, abortFlag);
    else
        ReadRecord(ar, abortMode, abortFlag, fileListForm);
    // Reading a version 1 record leaves the file's own list form in the shared settings, so the
    // type-coded form is set again for whatever is read next.
    UseTypeCodedLists();
    PollAbort(abortMode, abortFlag);
}

void CPlotterSetup::WriteRecord(CArchive& ar, int abortMode, int* abortFlag)
{
    const WORD version = AppSettings().m_saveAsVersion >= 2 ? kVersionCurrent : kVersionOld;
    // The marker tells the reader that a version word follows; the oldest records begin with the
    // version itself.
    ar << kMarker << version;
    m_pens.SerializeEx(ar, abortMode, abortFlag);
    if (abortFlag && *abortFlag)
        return;
    ar << static_cast<BYTE>(m_bPenSorting) << static_cast<BYTE>(m_bPenChange) << static_cast<BYTE>(m_bGlobalSpeed)
       << m_dGlobalSpeed << static_cast<BYTE>(m_bGlobalForce) << m_dGlobalForce << static_cast<WORD>(m_nOutputMode)
       << static_cast<WORD>(m_nCutterNumber);
    if (version >= 8)
        ar << static_cast<WORD>(m_nCreaseToolNumber);
    if (version >= 9)
        ar << static_cast<WORD>(m_nCutterType);
    ar << m_dCutterOffset << m_dCutterDiameter << static_cast<WORD>(m_nCutByColour);
    if (version >= 8) {
        ar << static_cast<BYTE>(m_bScoreLines) << static_cast<BYTE>(m_bUseCreasingTool)
           << static_cast<BYTE>(m_bCutLines);
        WritePass(ar, m_score, true);
        WritePass(ar, m_crease, true);
    } else {
        // Version 7 has room for only one of the two passes, so the value 2 tells the reader that
        // the pass written next is the creasing one. The other pass is not saved, and the reader
        // fills in fixed values for it.
        const BYTE score = (m_bScoreLines && m_bUseCreasingTool) ? kScoreWithCreasingTool
                                                                 : static_cast<BYTE>(m_bScoreLines);
        ar << score << static_cast<BYTE>(m_bCutLines);
        WritePass(ar, m_bUseCreasingTool ? m_crease : m_score, true);
    }
    WritePass(ar, m_cut, true);
    WritePass(ar, m_cutAll, false);
}

// Fields are read in the order WriteRecord gives them, and those an older version lacks get fixed
// values, so a new field needs both a version test and a default here.
void CPlotterSetup::ReadRecord(CArchive& ar, int abortMode, int* abortFlag, WORD fileListForm)
{
    m_bBoardCutter = FALSE;
    WORD first = 0;
    ar >> first;
    if (first > kMarker)
        Refuse(IDS_NOT_PLOTTER_SETUP);
    // A first word below the marker is itself the version. A leading 1 therefore means the oldest
    // layout, whereas the marker followed by 9 means the current one.
    WORD version = first;
    if (first == kMarker)
        ar >> version;
    if (version >= 2 && version <= 4)
        Refuse(IDS_NOT_PLOTTER_SETUP);
    if (version < 1 || version > kVersionCurrent)
        ThrowTooNewVersion(this);

    // The oldest records keep their pens in the list form of the file that holds them.
    if (version == 1)
        AppSettings().m_loadFormatLevel = fileListForm;
    m_pens.SerializeEx(ar, abortMode, abortFlag);
    if (abortFlag && *abortFlag)
        return;
    if (version >= 5)
        UseTypeCodedLists();
    BYTE b = 0;
    ar >> b; m_bPenSorting = b;
    ar >> b; m_bPenChange = b;
    ar >> b; m_bGlobalSpeed = b;
    ar >> m_dGlobalSpeed;
    // Passes missing from an older record run at the record's global speed.
    const double gs = m_dGlobalSpeed;

    // The oldest layout has just a mode byte and one unused byte left. Both must be consumed, or
    // whatever follows in the archive would be read from the wrong place.
    if (version == 1) {
        ar >> b;
        m_nOutputMode = b == 0 ? kOutputPensOnly : kOutputCutterOnly;
        m_bGlobalForce = TRUE;
        m_dGlobalForce = 0;
        m_nCutterNumber = 9;
        m_nCreaseToolNumber = 10;
        m_nCutterType = 0;
        m_dCutterOffset = kCutterOffset;
        m_dCutterDiameter = kCutterDiameter;
        m_nCutByColour = 0;
        m_bScoreLines = FALSE;
        m_bUseCreasingTool = FALSE;
        m_bCutLines = TRUE;
        m_score = {kBlack, gs, 1, 100};
        m_crease = {kBlack, gs, 2, 200};
        m_cut = {kRed, gs, 1, 200};
        m_cutAll = {kBlack, gs, 1, 200};
        ar >> b;   // obsolete
        return;
    }

    WORD w = 0;
    ar >> b; m_bGlobalForce = b;
    ar >> m_dGlobalForce;
    ar >> w; m_nOutputMode = w;
    ar >> w; m_nCutterNumber = w;
    // Stands for records before version 8, which hold no creasing tool number: cutter 9 gives
    // creasing tool 10.
    m_nCreaseToolNumber = m_nCutterNumber + 1;
    if (version >= 8) {
        ar >> w;
        m_nCreaseToolNumber = w;
    }
    m_nCutterType = 0;
    if (version >= 9) {
        ar >> w;
        m_nCutterType = w;
    }
    m_dCutterOffset = kCutterOffset;
    if (version >= 6)
        ar >> m_dCutterOffset;
    m_dCutterDiameter = kCutterDiameter;
    if (version >= 7)
        ar >> m_dCutterDiameter;
    ar >> w; m_nCutByColour = w;
    ar >> b;
    if (version >= 8) {
        m_bScoreLines = b;
        ar >> b; m_bUseCreasingTool = b;
    } else {
        // Before version 8 one byte covers both flags: 0 is no scoring, 1 scoring with the
        // ordinary tool, and 2 scoring with the creasing tool.
        m_bUseCreasingTool = b == kScoreWithCreasingTool;
        m_bScoreLines = b != 0;
    }
    ar >> b; m_bCutLines = b;
    if (version >= 8) {
        ReadPass(ar, m_score, true);
        ReadPass(ar, m_crease, true);
    } else if (m_bUseCreasingTool) {
        ReadPass(ar, m_crease, true);
        m_score = {kBlack, gs, 1, 100};
    } else {
        ReadPass(ar, m_score, true);
        m_crease = {kBlack, gs, 2, 200};
    }
    ReadPass(ar, m_cut, true);
    // No colour is stored for this pass, so m_cutAll keeps the one it had before reading.
    ReadPass(ar, m_cutAll, false);
    if (version == 5)
        ar >> b;   // obsolete
}
