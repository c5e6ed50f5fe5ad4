// Tool, pen, speed, force, Z level, spindle and coolant commands with their change tracking.
#include <algorithm>
#include <cmath>

#include "output/languagetraits.h"
#include "output/millersetups.h"
#include "output/odevice.h"
#include "output/plottersetup.h"
#include "output/plotterlanguage.h"

using namespace writer;

namespace {
// Wraps an integer into 0 to 255. The second remainder is needed because % keeps the sign in C++:
// -1 gives 255 and 300 gives 44.
CString CharOf(int value) { return CString(static_cast<char>(((value % 256) + 256) % 256)); }

// The step of a value between two limits, 1 + trunc(steps x fraction); equal limits have only
// the lowest step.
int ForceStep(double f, double fmin, double fmax, int steps)
{
    // Written as a negated test so that reversed limits and NaN also return here, before the
    // division.
    if (!(fmax > fmin))
        return 1;
    // The result is not limited to the step count. With limits 0 and 100 and 10 steps, 50 gives 6
    // but 100 gives 11, and a force below the minimum can give 0 or less, so callers limit it
    // themselves.
    return 1 + static_cast<int>(std::trunc(steps * (f - fmin) / (fmax - fmin)));
}

// A mill refuses a feed move at F0 or below, so a tool without a usable feed (none current, or
// a record made by hand without one) cuts at a new tool's feed; every feed stays within the
// machine's maximum, which a hand-made record may leave unset.
double MillFeed(double wanted, double maximum)
{
    // The comparison also sends NaN to the fallback. The maximum is applied afterwards, so it
    // limits the fallback feed as well.
    double feed = wanted > 0 ? wanted : kFallbackMillFeed;
    if (maximum > 0)
        feed = std::min(feed, maximum);
    return feed;
}
}  // namespace

// ---- change tracking ----

void CPlotterLanguage::WritePlotterParkChange(int tool, BOOL final, BOOL condition, BOOL cutterPark)
{
    // A refused change writes nothing at all, not even the move to the park position.
    if (!condition)
        return;
    CDPoint park = m_ptPark;
    // Only a park x of exactly 0 is replaced, so a position set elsewhere is kept. Adding 0.5
    // before truncating rounds to a whole unit: 12.3 gives 12 and 12.6 gives 13.
    if (cutterPark && m_pDevice->m_nOriginKind == kOriginKindCentre && !final && park.x == 0)
        park.x = std::trunc(Units() * kCutterParkX + 0.5);
    PenUpTo(park, 0, 0);
    // After the last tool the pen is only parked, with no further change command.
    if (!final)
        WriteToolChange(tool, m_pDevice->GetCurrentPenOrTool());
}

// Decides whether a change of tool needs a command, from the device kind, its change mode and the
// plotter setup, and leaves the writing to WriteToolChange, WriteMillChange or
// WritePlotterParkChange. Tool -1 means no tool and ends the job. As m_nLastTool also uses -1 for
// nothing selected, a call with -1 before a tool was chosen returns at once.
void CPlotterLanguage::SelectTool(int tool)
{
    if (!m_pDevice || tool == m_nLastTool)
        return;
    CKVObject* record = nullptr;
    CMillerMultiSetup* miller = MillerSetupOf();
    if (miller) {
        // The list search can come back empty, and then the previous spindle speed stays. A
        // single-tool job uses its one tool whatever number is asked for.
        CMillerTool* found = miller->m_bMultiTool ? miller->m_tools.FindById(tool) : &miller->m_singleTool;
        record = found;
        // The G-code languages write the speed with every spindle start whatever the machine's
        // spindle control, so the tool's speed is taken on every device, as the header does for a
        // single tool: the speed the user gave the tool, 0 included.
        if (found)
            m_dSpindleSpeed = found->m_dSpindleSpeed;
    } else {
        record = m_pDevice->GetCurrentPenOrTool();
    }
    const BOOL final = tool == -1;
    const int kind = m_pDevice->m_nKind;
    const int mode = m_pDevice->m_nToolChangeMode;
    const CPlotterSetup* plotter = PlotterSetupOf();
    const BOOL singlePen = m_pDevice->m_nHighestPen == m_pDevice->m_nLowestPen;
    const BOOL penChange = plotter && plotter->m_bPenChange;
    const BOOL toolSelected = m_nLastTool != -1;
    const BOOL board = IsBoardCutterSetup();
    const int outputMode = plotter ? plotter->m_nOutputMode : kOutputPensOnly;
    const BOOL multiMill = kind == kDeviceMiller && miller && miller->m_bMultiTool;

    if (mode == kToolChangeProgrammable) {
        // With several pens but pen change off, only the first selection and the final one are
        // written: selecting 3, then 5, then -1 writes 3 and -1. A device with a single pen
        // position writes none of them.
        const BOOL plotterRule = !(singlePen || (!penChange && toolSelected && !final));
        if (kind == kDevicePenPlotter) {
            if (plotterRule)
                WriteToolChange(tool, record);
        } else if (kind == kDeviceCutter) {
            // The output modes not named here write no change command on a cutter.
            if (outputMode == kOutputPensOnly) {
                if (plotterRule)
                    WriteToolChange(tool, record);
            } else if (outputMode == kOutputPensThenCutter) {
                if (!(singlePen || (!penChange && toolSelected && !final && !board)))
                    WriteToolChange(tool, record);
            }
        } else if (multiMill) {
            WriteMillChange(tool, record);
        } else {
            WriteToolChange(tool, record);
        }
    } else if (mode == kToolChangeByWalks || mode == kToolChangeByHand || mode == kToolChangeCommand) {
        // Unlike plotterRule, this does not look at the number of pen positions, so a device with
        // one pen can still get a change.
        const BOOL usual = penChange || !toolSelected || final;
        if (kind == kDevicePenPlotter) {
            WritePlotterParkChange(tool, final, usual, FALSE);
        } else if (kind == kDeviceCutter) {
            // When the cutter does all the work, a change needs both a creasing tool in use and
            // cutting by colour, besides the usual rule.
            BOOL condition = FALSE;
            if (outputMode == kOutputPensOnly)
                condition = usual;
            else if (outputMode == kOutputPensThenCutter)
                condition = usual || board;
            else if (plotter)
                condition = plotter->m_bUseCreasingTool && plotter->m_nCutByColour != 0 && (usual || board);
            WritePlotterParkChange(tool, final, condition, TRUE);
        } else if (multiMill) {
            WriteMillChange(tool, record);
        }
        // A change of this kind can end the program, so the values already sent are forgotten. The
        // next feed, force or Z level then differs from its mark and is written again. This must
        // follow the change above, because WriteToolChange sets m_dForceSent itself.
        if (mode == kToolChangeByWalks) {
            m_dZDownSent = 0;
            m_dZUpSent = kLowestDouble;
            m_dZFeedSent = kLowestDouble;
            m_dSpeedSent = kLowestDouble;
            m_dForceSent = kNoForce;
        }
    }
    // Recorded even when no command was written, so the next call counts a tool as selected.
    // CheckCutterPass passes this number on with the force.
    m_nLastTool = tool;
}

// Changes a mill's tool in a fixed order: reach the change height and position, stop the spindle,
// change, start the spindle. SelectTool must have stored the new tool's speed first, as the
// restart uses it.
void CPlotterLanguage::WriteMillChange(int tool, CKVObject* record)
{
    // While m_dZ still holds its lowest-value mark there is no height to compare with, so the
    // highest of the up, change and park levels is taken. Up 2, change 10 and park 20 give 20;
    // with change 30 the result is 30.
    if (m_dZ == kLowestDouble) {
        const double z = (m_dZUp < m_dZPark && m_dZToolChange < m_dZPark) ? m_dZPark : std::max(m_dZUp, m_dZToolChange);
        SetZLevels(z, m_dZDownSent);
        SetZFeed(1, 1);
        // When the change height is below the current one, the tool first crosses at the current
        // height and goes down only over the change position. Otherwise the steps below do it
        // directly.
        PenUpTo(m_ptToolChange, 0, 0);
    } else if (m_dZToolChange < m_dZ) {
        SetZLevels(m_dZ, m_dZDownSent);
        SetZFeed(1, 1);
        PenUpTo(m_ptToolChange, 0, 0);
    }
    SetZFeed(1, 1);
    SetZLevels(m_dZToolChange, m_dZDownSent);
    PenUpTo(m_ptToolChange, 0, 0);
    // The stop also makes the later start effective, because SetSpindle ignores a call that does
    // not alter the on state.
    SetSpindle(0, 0);
    WriteToolChange(tool, record);
    SetSpindle(1, m_dSpindleSpeed);
}

BOOL CPlotterLanguage::ForceAskedByWalk() const
{
    // False for a mill, for a missing device and for the other pressure controls, so callers need
    // no test of their own.
    if (!m_pDevice || !IsPlotterOrCutter() || m_pDevice->m_nPressureControl != kPressureByWalks)
        return FALSE;
    // A cutter cutting everything alike keeps one force for the whole job.
    const CPlotterSetup* plotter = PlotterSetupOf();
    return !(m_pDevice->m_nKind == kDeviceCutter && plotter && plotter->m_nOutputMode == kOutputCutterOnly &&
             plotter->m_nCutByColour == 0);
}

// Acts when the wanted force differs from the one last sent, either by a command or, where the
// operator sets the force, by asking for another walk.
void CPlotterLanguage::CheckCutterPass()
{
    if (!IsPlotterOrCutter() || m_dForceSent == m_dForce)
        return;
    switch (m_pDevice->m_nPressureControl) {
    case kPressureByCommandOnPenSpeed:
        // This control sends the force only if the device's pen speed is programmable; otherwise
        // nothing is written, yet the force still counts as sent.
        if (m_pDevice->m_nProgPenSpeed == 1)
            WriteForce(m_nLastTool, m_dForce);
        break;
    case kPressureByWalks: {
        if (ForceAskedByWalk()) {
            // Once another walk has been asked for, further changes of force are only counted,
            // without parking again.
            if (!m_bPassPending) {
                PenUpTo(m_ptPark, 0, 0);
                // Equality means that the changes this walk was to pass are behind it, so this one
                // is left to the next walk. With both counts at 2 the target becomes 3. The tool
                // stored for that walk is the current one, since only the force changes.
                if (m_nPass == m_nPassTarget) {
                    m_nPassTarget = m_nPass + 1;
                    m_bPassPending = TRUE;
                    m_nNextTool = m_nLastTool;
                    m_nNextPen = m_nCurrentTool;
                    m_pNextToolRec = m_pDevice->GetCurrentPenOrTool();
                    m_nNextPass = CurrentPlotterPass();
                }
            }
            // Counted whether or not the change was acted on, so a change's number depends only on
            // its place in the job.
            ++m_nPass;
        }
        break;
    }
    case kPressureByCommand:
        WriteForce(m_nLastTool, m_dForce);
        break;
    default:
        break;
    }
    // Set for the controls that wrote nothing too, which stops the same force from being handled
    // again on the next call.
    m_dForceSent = m_dForce;
}

void CPlotterLanguage::SetCutterToolMode(int tool)
{
    if (!m_pDevice || m_pDevice->m_nKind != kDeviceCutter)
        return;
    // With programmable pen speed the mode goes out on each call, without comparing it with the
    // current one. The path below writes only when the mode changes.
    if (m_pDevice->m_nProgPenSpeed == 1) {
        WriteCutterToolMode(tool != -1, tool);
        return;
    }
    const CPlotterSetup* plotter = PlotterSetupOf();
    if (!plotter || tool == -1)
        return;
    if (plotter->m_nOutputMode != kOutputCutterOnly && plotter->m_nOutputMode != kOutputPensThenCutter)
        return;
    // The cutter number is tested first, so it wins if both tools share one number. A tool that is
    // neither switches the mode off.
    if (tool == plotter->m_nCutterNumber) {
        if (m_nToolMode != kToolModeCutter)
            WriteCutterToolMode(1, tool);
    } else if (tool == plotter->m_nCreaseToolNumber) {
        if (m_nToolMode != kToolModeCrease)
            WriteCutterToolMode(1, tool);
    } else if (m_nToolMode != kToolModeOff) {
        WriteCutterToolMode(0, tool);
    }
}

void CPlotterLanguage::SetXYFeed(double speed)
{
    // The limit is applied before the comparison, so m_dSpeedSent holds the feed really written
    // and two requests above the maximum cause one command. Plotter speeds pass unchanged, 0
    // included.
    if (IsMiller())
        speed = MillFeed(speed, m_pDevice->m_dMaxHorizSpeed);
    if (speed != m_dSpeedSent)
        WriteSpeed(speed);
    m_dSpeedSent = speed;
}

// Sets the vertical feed on machines other than plotters and cutters. A fast move with tool 0 gets
// the fast feed only if the language setup allows it; a non-zero tool gets it regardless.
void CPlotterLanguage::SetZFeed(int fast, int tool)
{
    if (!m_pDevice || IsPlotterOrCutter())
        return;
    double wanted = m_dZFeed;
    if (fast && (tool != 0 || m_pDevice->m_languageSetup.m_bFastInitialZFeed))
        wanted = std::min(m_pDevice->m_dMaxVertSpeed, kFastZFeedCeiling);
    // A vertical maximum of 0 makes the fast feed 0 or less, which MillFeed replaces with the
    // fallback feed.
    if (IsMiller())
        wanted = MillFeed(wanted, m_pDevice->m_dMaxVertSpeed);
    if (wanted != m_dZFeedSent) {
        WriteZSpeed(wanted);
        m_dZFeedSent = wanted;
    }
}

void CPlotterLanguage::SetZLevels(double up, double down)
{
    if (!IsMiller())
        return;
    // One command carries both levels, so it is left out only if both are unchanged.
    if (up == m_dZUpSent && down == m_dZDownSent)
        return;
    // WriteZLevels takes references and may round the levels, so what is stored next is the
    // rounded pair.
    WriteZLevels(up, down);
    m_dZUpSent = up;
    m_dZDownSent = down;
}

void CPlotterLanguage::SetSpindle(int on, double speed)
{
    // Only on and off are compared: a new speed while the spindle runs writes nothing.
    // WriteMillChange therefore stops the spindle before starting it at the next tool's speed.
    if (!IsMiller() || on == m_nSpindle)
        return;
    WriteSpindle(on, speed);
    m_nSpindle = on;
}

void CPlotterLanguage::SetCoolant(int on)
{
    if (!m_pDevice || m_pDevice->m_nCoolantControl == 0)
        return;
    // Switching on compares the wanted coolant with the running one; switching off writes only if
    // some coolant is on. WriteCoolantCommand updates the running state.
    if (on) {
        if (m_nCoolantWanted != m_nCoolant)
            WriteCoolantCommand(1);
    } else if (m_nCoolant != 0) {
        WriteCoolantCommand(0);
    }
}

// ---- writing ----

void CPlotterLanguage::WriteToolChange(int tool, CKVObject* record)
{
    if (!m_pDevice)
        return;
    // Tool -1 leaves the number empty, so SP goes out alone, which puts the pen away in HP-GL.
    const CString n = tool == -1 ? CString() : Nr(tool);
    const int l = Language();
    switch (m_pDevice->m_nToolChangeMode) {
    case kToolChangeByWalks:
        // Before the count goes up, equality marks the first change this walk does not cover. With
        // both counts at 3 the target becomes 4, or 5 when the force also needs a walk, because
        // CheckCutterPass counts once more right after the change.
        if (!m_bPassPending && m_nPass == m_nPassTarget) {
            // This walk's program ends here; the next tool's work is the next walk's.
            WriteProgramEnd();
            m_bPassPending = TRUE;
            m_nPassTarget = m_nPass + 1;
            m_nNextTool = tool;
            m_nNextPen = m_nCurrentTool;
            m_pNextToolRec = m_pDevice->GetCurrentPenOrTool();
            m_nNextPass = CurrentPlotterPass();
            // The force is asked for again after every change (what was sent is forgotten
            // below), as a walk of its own: the prompt of this change covers that walk too, or
            // the operator would be asked twice for the same pen with an empty walk between.
            if (ForceAskedByWalk())
                m_nPassTarget = m_nPass + 2;
            m_dForceSent = m_dForce;
        }
        break;
    case kToolChangeByHand:
        if (l == kLangHpGl || l == kLangStikaGl2)
            WriteString("NR;");
        else if (l == kLangCammGl1Mode2 || l == kLangCammGl2 || l == kLangCammGl3 || l == kLangCammGl3Opas ||
                 l == kLangCammGl1Mode1 || l == kLangCraftRoboProHp)
            WriteString("!NR;");
        break;
    case kToolChangeCommand:
    case kToolChangeProgrammable:
        switch (l) {
        case kLangDxyGl:
            if (m_pDevice->m_nKind == kDeviceMiller)
                break;
            [[fallthrough]];
        case kLangGpGl:
        case kLangCraftRoboProGl:
            // This command needs a number, so no tool is written as J0.
            Line("J" + (n.IsEmpty() ? CString("0") : n));
            break;
        case kLangHpGl: case kLangCammGl1Mode2: case kLangCammGl2: case kLangCammGl3: case kLangStikaGl2:
        case kLangCammGl3Opas: case kLangCraftRoboProHp:
            Line("SP" + n);
            break;
        case kLangDenfordGnc: {
            Line("tool=" + n);
            // A pen record or a null one fails the cast, and the default diameter for the unit is
            // written instead.
            const auto* milling = dynamic_cast<const CMillerTool*>(record);
            if (milling)
                Line("tool_diam=" + N(Units() * milling->m_dDiameter));
            else
                Line(CString("tool_diam=") + (Units() == 1.0 ? kMetricToolDiameter : kInchToolDiameter));
            Line("tool_length=0");
            Line("CHANGE_TOOL");
            break;
        }
        case kLangEmco:
            Line("T" + n + " D1 " + m_strM + "6");
            break;
        case kLangRoradeDiz700: case kLangFanuc: case kLangRoradeDiz1000:
            Line(m_strM + "6T" + n);
            break;
        case kLangDenfordFnc: {
            // Doubles the padded number as the tool definitions in the header do. An empty number
            // is not padded.
            CString padded = n.GetLength() == 1 ? "0" + n : n;
            Line("T" + padded + padded + " D1 " + m_strM + "6");
            break;
        }
        default:
            break;
        }
        break;
    default:
        break;
    }
    // Counted in each change mode. After the increment, equality means the change just made is the
    // one this walk was started for. A walk that has just asked for a successor matches too, as 3
    // and 3 become 4 and 4, so the condition below also asks NeedsAnotherPass.
    ++m_nPass;
    // The change the walk was asked for: its tool's program starts here.
    if (m_pDevice->m_nToolChangeMode == kToolChangeByWalks && m_nPassTarget > 0 && m_nPass == m_nPassTarget &&
        !HasOutputFailed() && !NeedsAnotherPass())
        WriteProgramStart();
}

void CPlotterLanguage::WriteCutterToolMode(int on, int tool)
{
    const CPlotterSetup* plotter = PlotterSetupOf();
    // Without a plotter setup, -2 matches neither a tool number nor the -1 for no tool.
    const int cutter = plotter ? plotter->m_nCutterNumber : -2;
    const int crease = plotter ? plotter->m_nCreaseToolNumber : -2;
    const double offset = GetCutterOffset();
    const int l = Language();
    // In the languages with their own cutter and crease cases, a tool that is neither writes
    // nothing and keeps the current mode.
    switch (l) {
    case kLangCammGl3: case kLangStikaGl2: case kLangCammGl3Opas:
        if (!on) {
            Line("!ST0");
            m_nToolMode = kToolModeOff;
        } else if (tool == crease) {
            Line(CString("!ST1") + (m_pDevice->m_bProgCutterOffset ? ",0" : ""));
            m_nToolMode = kToolModeCrease;
        } else if (tool == cutter) {
            Line("!ST1" + (m_pDevice->m_bProgCutterOffset ? "," + N(offset * kCammOffsetFactor) : CString()));
            m_nToolMode = kToolModeCutter;
        }
        break;
    case kLangCraftRobo: case kLangCraftRoboCC330:
        if (!on) {
            Line("FC0,1,0");
            m_nToolMode = kToolModeOff;
        } else if (tool == crease) {
            // The same text as for off, but another mode is recorded, so SetCutterToolMode can
            // tell the two apart.
            Line("FC0,1,0");
            m_nToolMode = kToolModeCrease;
        } else if (tool == cutter) {
            Line("FC" + N(offset * kRoboOffsetFactor) + ",1,0");
            m_nToolMode = kToolModeCutter;
        }
        break;
    case kLangCraftRoboProHp: case kLangCraftRoboProGl:
        if (!on) {
            Line("TC4,1");
            m_nToolMode = kToolModeOff;
        } else if (tool == cutter) {
            const int type = GetCutterType();
            // Types 2 and 3 are sent as 3 and 4, and other types as 2.
            Line(CString("TC4,") + (type == 2 ? "3" : type == 3 ? "4" : "2"));
            m_nToolMode = kToolModeCutter;
        } else if (tool == crease) {
            Line("TC4,1");
            m_nToolMode = kToolModeCrease;
        }
        break;
    case kLangDazedoDiz: {
        CString command;
        if (on) {
            // Here the force picks the mode, not the tool: exactly the maximum cuts and exactly
            // the minimum marks, while a value between them writes nothing. The old mode is closed
            // first, so going from marking to cutting writes M111 and then M15.
            if (m_dForce == m_pDevice->m_dMaxPressure && m_nToolMode != kToolModePlasmaCut) {
                if (m_nToolMode == kToolModePlasmaMark)
                    Line("M111");
                command = "M15";
                m_nToolMode = kToolModePlasmaCut;
            } else if (m_dForce == m_pDevice->m_dMinPressure && m_nToolMode != kToolModePlasmaMark) {
                if (m_nToolMode == kToolModePlasmaCut)
                    Line("M16");
                command = "M110";
                m_nToolMode = kToolModePlasmaMark;
            }
        } else {
            if (m_nToolMode == kToolModePlasmaCut)
                command = "M16";
            else if (m_nToolMode == kToolModePlasmaMark)
                command = "M111";
            m_nToolMode = kToolModeOff;
        }
        if (!command.IsEmpty())
            Line(command);
        break;
    }
    default:
        // Other languages have no command for this, so only the state is kept.
        m_nToolMode = on ? kToolModeCutter : kToolModeOff;
        break;
    }
}

void CPlotterLanguage::WriteSpeed(double v)
{
    if (!m_pDevice)
        return;
    switch (Language()) {
    case kLangDxyGl:
        if (m_pDevice->m_nKind == kDeviceMiller)
            Line("F " + N(v));
        break;
    case kLangGpGl: case kLangCraftRobo: case kLangCraftRoboCC330:
        // A speed of 200 is written as !120.
        Line("!" + N(v / 10 + 100));
        break;
    case kLangHpGl: case kLangCammGl3: case kLangStikaGl2: case kLangCammGl3Opas:
        // A speed of 0 writes no command, so the device keeps the one it has.
        if (v / 10 != 0)
            Line("VS" + N(v / 10));
        break;
    case kLangCammGl1Mode2: case kLangCammGl2:
        if (v != 0)
            Line("VS" + N(v));
        break;
    case kLangQenGl:
        // The value is limited before the cast because converting a double outside the int range
        // is undefined. CharOf then wraps it into one byte.
        WriteString("2" + CharOf(kQenCharBase + static_cast<int>(std::trunc(std::clamp(v, -1e6, 1e6)))));
        break;
    case kLangCraftRoboProHp: case kLangCraftRoboProGl:
        Line("TC1," + N(v));
        break;
    default:
        break;
    }
}

void CPlotterLanguage::WriteForce(int tool, double f)
{
    // kNoForce marks a force that was not set, and no command goes out for it.
    if (!m_pDevice || f == kNoForce)
        return;
    const double fmin = m_pDevice->m_dMinPressure;
    const double fmax = m_pDevice->m_dMaxPressure;
    // Full force gives one step more than kRoboFineForceSteps, which the limit brings back; a
    // force far below the minimum stops at 0.
    auto fineStep = [&] { return std::clamp(ForceStep(f, fmin, fmax, kRoboFineForceSteps), 0, kRoboFineForceSteps); };
    switch (Language()) {
    case kLangHpGl:
        Line("FS" + N(f) + "," + N(tool));
        break;
    case kLangCammGl1Mode2: {
        const CString t = m_strTerminator;
        // The force becomes a depth below zero: 50 with units of 1 gives 0.5 after the PZ minus
        // sign.
        WriteString("!MC0" + t + "!VZ" + N(m_pDevice->m_dMaxVertSpeed) + t + "!PZ-" + N(f * Units() / 100) + ",200" + t);
        break;
    }
    case kLangCammGl3: case kLangCammGl3Opas:
        Line("!FS" + N(f));
        break;
    case kLangCraftRobo: {
        const int k3 = std::min(ForceStep(f, fmin, fmax, kRoboForceSteps), kRoboForceSteps);
        Line("*" + N(k3) + "," + N(k3) + ",0");
        Line("FX" + N(fineStep()) + ",0");
        break;
    }
    case kLangCraftRoboProHp: case kLangCraftRoboProGl: {
        const int levels = m_pDevice->m_nPressureLevels;
        int k = 1;
        // Shares the range between the device's own levels: with limits 0 and 200 and 10 levels,
        // 100 gives 6, and 200 gives 11, cut back to 10. One level or equal limits leave level 1.
        if (fmax > fmin && levels > 1)
            k = std::min(static_cast<int>(std::trunc((f - fmin) * levels / (fmax - fmin))) + 1, levels);
        Line("TC3," + N(k));
        break;
    }
    case kLangCraftRoboCC330:
        Line("FX" + N(fineStep()) + ",0");
        break;
    default:
        break;
    }
}

// Languages without a separate vertical speed command write nothing, though SetZFeed still records
// the feed.
void CPlotterLanguage::WriteZSpeed(double v)
{
    const int l = Language();
    if (l == kLangDxyGl)
        Line("V" + N(v));
    else if (l == kLangCammGl1Mode2 || l == kLangCammGl2)
        Line("!VZ" + N(v));
}

void CPlotterLanguage::WriteZLevels(double& up, double& down)
{
    const int l = Language();
    const BOOL camm = l == kLangCammGl1Mode2 || l == kLangCammGl2;
    // A language of whole steps takes whole levels: the down level of a walk that has cut
    // nothing yet is a mark below zero, not a depth.
    if (!IsRealLanguage()) {
        up = std::round(up);
        down = std::round(down);
    }
    if (camm && down >= 0)
        down = 0;
    // The offset goes only into the text. The levels handed back stay without it, so SetZLevels
    // compares like with like.
    const CString u = N(m_dZLevelOffset + up);
    const CString d = N(m_dZLevelOffset + down);
    if (l == kLangDxyGl)
        Line("@" + d + "," + u);
    else if (camm)
        Line("!PZ" + d + "," + u);
}

void CPlotterLanguage::WriteSpindle(int on, double speed)
{
    if (!m_pDevice)
        return;
    const CString s = Nr(speed);
    const int control = m_pDevice->m_nSpindleControl;
    const BOOL switched = control == kSpindleSwitch || control == kSpindleSpeedControl;
    const CString t = m_strTerminator;
    const int l = Language();
    switch (Traits().family) {
    // The stop reverses the order of the start: the spindle is the first thing on and the last
    // off. These commands carry their own terminator.
    case LanguageFamily::Conect:
        if (on) {
            SendConectCommand(m_strM + "4 S" + s + t);
            SendConectCommand(m_strM + "8" + t);
            if (l != kLangConectM1)
                SendConectCommand("M10" + t);
        } else {
            if (l != kLangConectM1)
                SendConectCommand("M11" + t);
            SendConectCommand(m_strM + "9" + t);
            SendConectCommand(m_strM + "5" + t);
        }
        return;
    case LanguageFamily::Denford:
        // The text is the same for on and off, so a stop depends on the caller passing speed 0, as
        // WriteMillChange does.
        Line("spindle=" + s);
        Line("CHANGE_SPINDLE");
        return;
    case LanguageFamily::Gcode:
        if (on) {
            Line(m_strM + "3 S" + s);
            // Coolant starts after the spindle and, in the branch below, stops before it.
            SetCoolant(1);
        } else {
            SetCoolant(0);
            Line(m_strM + "5");
        }
        return;
    default:
        break;
    }
    switch (l) {
    case kLangDxyGl:
        if (switched)
            Line(on ? "!1" : "!0");
        break;
    case kLangCammGl1Mode2: case kLangCammGl2: case kLangCammGl1Mode1:
        if (on && control == kSpindleSpeedControl) {
            const double range = m_pDevice->m_dMaxSpindleSpeed - m_pDevice->m_dMinSpindleSpeed;
            // Places the speed within the spindle's range: 10000 between 5000 and 15000 gives 0.5,
            // which is half of kCammSpindleSteps. An empty range gives 0, and a speed below the
            // minimum is raised to 0 in the next line. The speed goes out before the start
            // command.
            const double fraction = range > 0 ? (speed - m_pDevice->m_dMinSpindleSpeed) / range : 0.0;
            Line("!RC" + N(std::trunc(std::max(0.0, kCammSpindleSteps * fraction) + 0.5)));
        }
        if (switched)
            Line(on ? "!MC1" : "!MC0");
        break;
    default:
        break;
    }
}

void CPlotterLanguage::WriteCoolantCommand(int on)
{
    if (!m_pDevice || m_pDevice->m_nCoolantControl == 0)
        return;
    if (!on) {
        // Recording 0 here lets SetCoolant skip a second stop and write the next start.
        Line(m_strM + "9");
        // The state uses the numbers of the wanted coolant, 1 for M7 and 2 for M8, so SetCoolant
        // can compare the two directly.
        m_nCoolant = 0;
    } else if (m_nCoolantWanted == 1) {
        Line(m_strM + "7");
        m_nCoolant = 1;
    } else if (m_nCoolantWanted == 2) {
        Line(m_strM + "8");
        m_nCoolant = 2;
    }
}
