// The job header and trailer of every language, the datum moves and the page feed.
#include <cmath>

#include "output/languagetraits.h"
#include "output/millersetups.h"
#include "output/odevice.h"
#include "output/plottersetup.h"
#include "output/plotterlanguage.h"

using namespace writer;

namespace {
constexpr const char* kPjlReset = "\x1b%-12345X@PJL RESET\n";
// The E is a separate literal because it is a hex digit: "\x1bE" would be read as one escape
// instead of ESC followed by E.
constexpr const char* kPjlOpen = "\x1b" "E" "\x1b%-12345X@PJL RESET\n";
constexpr const char* kPjlCropMark = "@PJL DO CROPMARK ";
constexpr const char* kPjlCammMode = "@PJL SET CAMMGL3=!FS,ON\n";
constexpr const char* kPjlEnterCamm = "@PJL ENTER LANGUAGE=CAMMGL3\n";
constexpr const char* kPjlEnterReset = "@PJL ENTER LANGUAGE=RESET\n";
constexpr int kMarkControlPjl = 2;
}  // namespace

// Sets the park point and terminator, writes the language's opening, then puts tool mode, levels
// and spindle into their starting state. The first command is written only by the languages whose
// case does so.
void CPlotterLanguage::WriteJobHeader(double sheetWidth, double sheetHeight, const CString& documentName,
                                      const CString& fileName)
{
    if (!m_pDevice)
        return;
    CODeviceSetup* setup = DrawingSetup();
    const CDPoint* origin = m_pDevice->GetSetupOrigin();
    const int kind = m_pDevice->m_nKind;
    if ((kind == kDevicePenPlotter || kind == kDeviceCutter) && origin) {
        SetParkPoint(origin->x, origin->y);
    } else if (kind == kDeviceMiller && origin) {
        SetParkPoint(origin->x, origin->y);
        SetParkZ(m_pDevice->GetMillerValue());
        // Only a multi-tool set-up has its own change position.
        if (const CMillerMultiSetup* miller = MillerSetupOf(); miller && miller->m_bMultiTool)
            SetToolChangePoint(miller->m_changePosition.x, miller->m_changePosition.y, miller->m_changePosition.z);
    }

    const CString first = MachineText(m_pDevice->m_languageSetup.m_strFirstCommand);
    const double units = Units();
    const int l = Language();
    // Must come before the switch, because the openings below, InitConectMill among them, build
    // their commands with this terminator.
    m_strTerminator = TerminatorOf(Traits().lineEnd, m_bViaPrinterDriver);
    // The writer outlives its jobs: the rapid feed is this job's language's choice alone, so a
    // file comes out the same whatever job went before it.
    m_bRapidFeed = l != kLangEmco;
    switch (l) {
    case kLangDxyGl:
        WriteString(first);
        break;
    case kLangGpGl:
        WriteString(first);
        WriteString(CString("=") + kCR + m_strTerminator);
        break;
    case kLangHpGl: case kLangCammGl1Mode2: case kLangCammGl2: case kLangCammGl3: case kLangStikaGl1:
    case kLangStikaGl2: case kLangCammGl3Opas: case kLangCammGl1Mode1:
        switch (m_nDatumMode) {
        case 0:
            // With the z datum still unknown this run is for the datum only, and the normal
            // opening is held back. Otherwise mode 0 turns into 3, the ordinary job.
            if (m_pDevice->m_nZDatumMode == 1 && !m_bDatumKnown) {
                m_bDatumOnly = TRUE;
            } else {
                m_nDatumMode = 3;
                m_bDatumOnly = FALSE;
            }
            break;
        case 3:
            m_bDatumOnly = FALSE;
            break;
        case 1: case 2:
            WriteZDatumMoves(m_nDatumMode);
            break;
        default:
            break;
        }
        // Modes 1 and 2 end here as well, since WriteZDatumMoves sets the flag and writes the
        // first command itself where it has moves to make.
        if (m_bDatumOnly)
            break;
        if (l == kLangCammGl3Opas && m_pDevice->m_nMarkControl == kMarkControlPjl)
            WritePjlOpening();
        WriteString(first);
        if ((l == kLangCammGl1Mode2 || l == kLangCammGl1Mode1) && m_pDevice->m_nZDatumMode == 1 && !m_bDatumKnown &&
            setup)
            Line("!ZO-" + N((setup->m_dDatumZ + m_pDevice->m_dZOriginOffset) * units));
        break;
    case kLangQenGl:
        WriteString(first);
        WriteString(";");
        break;
    case kLangConectR1: case kLangConectM1: case kLangConectM2:
        // The moves append "0X" or "1X" to this prefix, so "G0" gives the two-digit G00 and G01,
        // while the plain "G" of other languages gives G0 and G1.
        m_strG = "G0";
        m_strM = "M0";
        InitConectMill();
        break;
    case kLangDenfordGnc:
        m_strG = "G0";
        m_strM = "M0";
        WriteDenfordProgramHeader(sheetWidth, sheetHeight, documentName);
        break;
    case kLangEmco:
        m_strG = "G";
        m_strM = "M";
        WriteEmcoHeader();
        break;
    case kLangCraftRobo: case kLangCraftRoboCC330:
        WriteString(first);
        WriteCraftRoboLines(sheetWidth, sheetHeight);
        break;
    case kLangRoradeDiz700:
        m_strG = "G0";
        m_strM = "M0";
        WriteRoradeDizHeader(sheetWidth, sheetHeight, documentName, fileName);
        break;
    case kLangDenfordFnc:
        m_strG = "G0";
        m_strM = "M0";
        WriteDenfordFncHeader(sheetWidth, sheetHeight, documentName);
        break;
    case kLangFanuc: case kLangRoradeDiz1000:
        m_strG = "G0";
        m_strM = "M0";
        WriteFanucHeader();
        break;
    case kLangCraftRoboProHp:
        WriteString(first);
        WriteCraftRoboProLines();
        break;
    case kLangCraftRoboProGl:
        WriteString(first);
        WriteCraftRoboProLines();
        break;
    case kLangDazedoDiz:
        m_strG = "G";
        m_strM = "M";
        WritePlasmaHeader();
        break;
    default:
        break;
    }

    if (kind == kDeviceCutter) {
        const CPlotterSetup* plotter = PlotterSetupOf();
        // Any other output mode writes no tool mode here.
        if (plotter && plotter->m_nOutputMode == kOutputCutterOnly)
            WriteCutterToolMode(1, -1);
        else if (plotter && plotter->m_nOutputMode == kOutputPensOnly)
            WriteCutterToolMode(0, -1);
    }
    if (kind == kDevicePenPlotter || kind == kDeviceCutter) {
        // For plotters and cutters the two levels serve to tell pen up from pen down: PenUpTo and
        // PenDownTo compare them with m_dZ to see whether a move is needed.
        SetPassLevels(kPlotterUpLevel, kPlotterUpLevel, kPlotterDownLevel, 0.0, 0);
        // The sent levels are copied by hand so that the first PenUpTo already compares against
        // this job's levels and not those of the job before.
        m_dZUpSent = m_dZUp;
        m_dZDownSent = m_dZDown;
    } else if (kind == kDeviceMiller) {
        // Stays null for a multi-tool set-up, and then the header starts no spindle. The cast
        // covers set-ups of the older single-tool type and yields null for anything else,
        // including a missing set-up.
        const CMillerTool* single = nullptr;
        if (const CMillerMultiSetup* miller = MillerSetupOf(); miller && !miller->m_bMultiTool)
            single = &miller->m_singleTool;
        else if (const auto* older = dynamic_cast<const CMillerSingleSetup*>(setup))
            single = &older->m_tool;
        if (single) {
            m_dSpindleSpeed = single->m_dSpindleSpeed;
            SetSpindle(1, m_dSpindleSpeed);
        }
    }
}

// Expects m_pDevice to be set, as WriteJobHeader has checked. The language switch comes last
// because everything after it is read as that language and no longer as PJL.
void CPlotterLanguage::WritePjlOpening()
{
    WriteString(kPjlOpen);
    if (m_Sheet.m_bUseMarks) {
        const COMedium& medium = m_pDevice->CurrentMedium();
        // Mark positions count from the medium's left and bottom margins: a mark at 30 with a left
        // margin of 10 is sent as 20 times the factor.
        WriteString(kPjlCropMark + N(kPjlMarkFactor * (m_Sheet.m_dMarkPosX - medium.m_dLeft)) + "," +
                    N(kPjlMarkFactor * (m_Sheet.m_dMarkPosY - medium.m_dBottom)) + "," +
                    N(kPjlMarkFactor * m_Sheet.m_dMarkDistX) + "," + N(kPjlMarkFactor * m_Sheet.m_dMarkDistY) + kLF);
    }
    WriteString(kPjlCammMode);
    WriteString(kPjlEnterCamm);
}

void CPlotterLanguage::WriteCraftRoboLines(double sheetWidth, double sheetHeight)
{
    const double units = Units();
    const COMedium& firstMedium = m_pDevice->m_media[0];
    const double mx = firstMedium.m_dLeft + firstMedium.m_dRight;
    const double my = firstMedium.m_dBottom + firstMedium.m_dTop;
    // Rotation swaps the sheet sides but not the margins. A 210 by 297 sheet with margin sums of
    // 10 and 20 at 20 units gives 4000 and 5540, or 5740 and 3800 when rotated. The margins are
    // those of the first medium, whichever one is current.
    const CString a = N(((m_bRotate ? sheetHeight : sheetWidth) - mx) * units);
    const CString b = N(((m_bRotate ? sheetWidth : sheetHeight) - my) * units);
    Line("FM1");
    Line("TB50,0");
    if (m_bMediaSetup) {
        Line("FY0");
        if (Language() == kLangCraftRobo)
            Line("*3,3,0");
        Line("FX30,0");
        Line("FU" + a + "," + b);
    }
    Line("FO" + a);
    if (m_Sheet.m_bUseMarks) {
        const COMedium& medium = m_pDevice->CurrentMedium();
        const double px = m_Sheet.m_dMarkPosX - medium.m_dLeft;
        const double py = m_Sheet.m_dMarkPosY - medium.m_dBottom;
        const double half = m_Sheet.m_dMarkLength / 2;
        // The head goes half a mark length past the mark position on both axes. With px 15, a
        // length of 20 and 20 units that is x = 500, while TB54 below gets the negated position
        // itself, -300.
        Line("M" + N((px + half) * units) + "," + N((py + half) * units));
        Line("TB52,2");
        // The length is sent as stored; line width and distances are multiplied by the units.
        Line("TB51," + N(m_Sheet.m_dMarkLength));
        Line("TB53," + N(m_Sheet.m_dMarkLineWidth * units));
        Line("TB54," + N(-(px * units)) + "," + N(-(py * units)));
        Line("TB99");
        Line("TB55,1");
        Line("TB23," + N(m_Sheet.m_dMarkDistX * units) + "," + N(m_Sheet.m_dMarkDistY * units));
    }
}

// The Pro cutters get their mark commands in another order than in WriteCraftRoboLines, and the
// HP-GL form gets a second TB99 after TB54, so the two sequences cannot simply be merged.
void CPlotterLanguage::WriteCraftRoboProLines()
{
    const int l = Language();
    const double units = Units();
    Line(l == kLangCraftRoboProHp ? "TC24,1" : "TC24,0");
    Line("TC21,0");
    const CODeviceSetup* setup = DrawingSetup();
    // The pen-up speed is set once here because PenUpTo leaves it out for both Pro languages. A
    // speed of 0 means none was chosen and writes nothing.
    if (m_pDevice->m_bUpSpeed && setup && setup->m_dUpSpeed != 0) {
        // A tenth of the speed, rounded half up: 44 gives 4 and 45 gives 5, before the lower limit
        // applies.
        int v = static_cast<int>(std::trunc(setup->m_dUpSpeed / 10 + 0.5));
        if (v < kRoboProMinUpSpeed)
            v = kRoboProMinUpSpeed;
        Line("TC29," + N(v));
    }
    if (m_Sheet.m_bUseMarks) {
        const COMedium& medium = m_pDevice->CurrentMedium();
        const double px = m_Sheet.m_dMarkPosX - medium.m_dLeft;
        const double py = m_Sheet.m_dMarkPosY - medium.m_dBottom;
        const double half = m_Sheet.m_dMarkLength / 2;
        Line(CString(l == kLangCraftRoboProHp ? "PU" : "M") + N((px + half) * units) + "," + N((py + half) * units));
        Line("TB99");
        Line("TB55,1");
        Line("TB52,2");
        Line("TB51," + N(m_Sheet.m_dMarkLength));
        Line("TB53," + N(m_Sheet.m_dMarkLineWidth * units));
        Line("TB54," + N(-(px * units)) + "," + N(-(py * units)));
        if (l == kLangCraftRoboProHp)
            Line("TB99");
        Line("TB23," + N(m_Sheet.m_dMarkDistX * units) + "," + N(m_Sheet.m_dMarkDistY * units));
    }
}

// Drives the tool to the x/y datum, in mode 1 at the datum depth and in mode 2 at height 0.
// Languages outside the condition get no moves, but the flag is set at the end for them too, which
// makes WriteJobHeader skip its ordinary opening.
void CPlotterLanguage::WriteZDatumMoves(int mode)
{
    m_bDatumOnly = FALSE;
    const CODeviceSetup* setup = DrawingSetup();
    const int l = Language();
    if (setup && (l == kLangCammGl1Mode2 || l == kLangCammGl2 || l == kLangCammGl1Mode1)) {
        const double units = Units();
        const CString x = N(setup->m_datumPoint.x * units);
        const CString y = N(setup->m_datumPoint.y * units);
        const CString z = mode == 1 ? N(-(setup->m_dDatumZ * units)) : mode == 2 ? CString("0") : CString();
        const double zOrigin = m_pDevice->m_dZOriginOffset;
        // Zero has its own form so that no "-0" is sent.
        const CString zoLine = zOrigin == 0 ? CString("!ZO0") : "!ZO-" + N(zOrigin * units);
        WriteString(MachineText(m_pDevice->m_languageSetup.m_strFirstCommand));
        Line("!MC0");
        Line(zoLine);
        if (l == kLangCammGl1Mode1) {
            Line("V" + N(m_pDevice->m_dMaxVertSpeed));
            Line("Z" + x + "," + y + ",0");
            // The line before has already arrived at height 0, so a second move is needed only for
            // another depth.
            if (!(z == "0"))
                Line("Z" + x + "," + y + "," + z);
        } else {
            // The first value is the lowered height and 0 the raised one, so the PU below travels
            // raised and the PD lowers on the spot.
            Line("!PZ" + z + ",0");
            Line("VS" + N(m_pDevice->m_dMaxHorizSpeed));
            Line("!VZ" + N(m_pDevice->m_dMaxVertSpeed));
            Line("PU" + x + "," + y);
            Line("PD" + x + "," + y);
        }
    }
    m_bDatumOnly = TRUE;
}

// Brings the tool to rest before coolant and spindle are switched off, then closes the program and
// lets the machine's last command follow.
void CPlotterLanguage::WriteJobTrailer()
{
    if (!m_pDevice)
        return;
    const int l = Language();
    const LanguageFamily family = Traits().family;
    const int kind = m_pDevice->m_nKind;
    if (kind == kDeviceMiller) {
        if (family != LanguageFamily::Denford) {
            // PenUpTo travels at the sent up level, so that level is raised to the park height
            // first; a level already higher is kept.
            if (m_dZUpSent < m_dZPark)
                SetZLevels(m_dZPark, m_dZDownSent);
            PenUpTo(m_ptPark, 0, 1);
        } else {
            // Denford jobs lift where the tool stands and do not travel to the park point.
            PenUpTo(m_ptPos, 0, 1);
        }
        SetCoolant(0);
        SetSpindle(0, 0);
    } else if (kind == kDevicePenPlotter || kind == kDeviceCutter) {
        SelectTool(-1);
        // One ending is chosen: a page feed replaces the return to the park point, and two
        // languages with the page-feed origin go to 0,0 instead.
        if (m_bPageFeed)
            WritePageFeed();
        else if (m_pDevice->m_nOriginKind == kOriginKindPageFeed && (l == kLangCammGl3 || l == kLangCammGl3Opas))
            WriteString("PU;PU0,0;");
        else
            PenUpTo(m_ptPark, 0, 1);
        if (family == LanguageFamily::Plasma) {
            SetCutterToolMode(-1);
            Line("M30");
        }
    }

    if (family == LanguageFamily::Qen) {
        WriteString(":");
    } else if (family == LanguageFamily::Conect) {
        if (HasDirectPort())
            WriteChecked("man" + m_strTerminator);
    } else if (family == LanguageFamily::Denford) {
        Line("EPILOGUE");
        Line("until last_pass");
    }
    WriteProgramEnd();
    WriteLastCommand();
}

void CPlotterLanguage::WriteProgramEnd()
{
    switch (Language()) {
    case kLangEmco: case kLangRoradeDiz700: case kLangFanuc: case kLangRoradeDiz1000:
        Line("M30");
        break;
    case kLangDenfordFnc:
        // In incremental mode the zeros make G28 go to the reference point without a detour; G90
        // then restores absolute coordinates for whatever runs next.
        Line("G91 G28 X0 Y0 Z0 M05");
        Line("G90");
        Line("M30");
        break;
    default:
        break;
    }
}

void CPlotterLanguage::WriteProgramStart()
{
    // A unit factor of exactly 1 means millimetres, G21; any other factor selects inches, G20.
    const BOOL metric = Units() == 1.0;
    switch (Language()) {
    case kLangRoradeDiz700: case kLangFanuc: case kLangRoradeDiz1000:
        Line("%");
        Line(metric ? "G21" : "G20");
        break;
    case kLangDenfordFnc:
        Line(metric ? "G21" : "G20");
        Line("G90");
        Line("G17");
        break;
    default:
        break;
    }
}

// Relies on the caller having checked m_pDevice, as WriteJobTrailer does.
void CPlotterLanguage::WriteLastCommand()
{
    const CString last = MachineText(m_pDevice->m_languageSetup.m_strLastCommand);
    const LanguageTraits& row = Traits();
    if (row.family == LanguageFamily::Conect) {
        // An empty command is not sent, as a lone terminator would still go out as a command of
        // its own.
        if (!last.IsEmpty())
            WriteChecked(last + m_strTerminator);
    } else {
        // Only a carriage return is added here; with any other terminator the text goes out
        // exactly as set up. With no terminator at all a space closes it, except in the Qen
        // family.
        WriteString(m_strTerminator == CString(kCR) ? last + m_strTerminator : last);
        if (m_strTerminator.IsEmpty() && row.family != LanguageFamily::Qen)
            WriteString(" ");
    }
    // Goes behind the last command, because it leaves the cutter language for which that command
    // is meant.
    if (row.language == kLangCammGl3Opas) {
        WriteString(kPjlReset);
        WriteString(kPjlEnterReset);
    }
}

void CPlotterLanguage::WritePageFeed()
{
    const int mode = m_pDevice->m_nPageFeedMode;
    if (mode == 0)
        return;
    // A length equal to the margin would ask for a feed of 0, so only the plain page feed is
    // written then.
    const BOOL withLength = mode == 2 && m_dPageLength != kPageFeedMargin;
    const CString t = m_strTerminator;
    switch (Language()) {
    case kLangHpGl: case kLangStikaGl2: case kLangCraftRoboProHp:
        WriteString("PU" + t + "PG" + t);
        break;
    case kLangCammGl3: case kLangCammGl3Opas:
        WriteString("PU" + t + "!PG" + t);
        if (withLength)
            Line("!PG" + N(m_dPageLength - kPageFeedMargin));
        break;
    case kLangStikaGl1:
        WriteString("PU" + t + "!PG" + t);
        break;
    default:
        break;
    }
}

int CPlotterLanguage::AdjustBrush(CShapeBrush& brush)
{
    // A board cutter set-up drops every fill; the 1 tells the caller that the brush was changed.
    if (m_pDevice && m_pDevice->m_nKind == kDeviceCutter && IsBoardCutterSetup()) {
        brush.SetNone();
        return 1;
    }
    return 0;
}

// Gives the job a tool before any shape has chosen one. BeginStroke relies on it for mills that
// would otherwise cut with no current tool.
void CPlotterLanguage::SelectFirstTool()
{
    if (!m_pDevice)
        return;
    const int kind = m_pDevice->m_nKind;
    if (kind == kDevicePenPlotter || (kind == kDeviceCutter && !IsBoardCutterSetup())) {
        int colourUsed = 0;
        const int pen = m_pDevice->SelectPen(0.3, 0, colourUsed);
        // A negative number means no pen matched, and the current tool then stays.
        if (pen >= 0)
            m_nCurrentTool = pen;
    } else if (kind == kDeviceMiller) {
        int colour = m_nCurrentTool;
        // Passed through a local, so whatever colour the call leaves there becomes the current
        // tool.
        m_pDevice->SelectStepTool(1, colour);
        m_nCurrentTool = colour;
    }
}
