/*
 * Checks the text a plotter language writer produces for numbers, coordinates, tool changes,
 * speeds, forces, moves, strokes and repeated passes. Each test builds a Rig, which joins a device
 * to a writer, sets the few fields that shape the output and compares results or the collected
 * text with fixed values. The writer remembers the position, levels and speeds it has sent and
 * leaves out what has not changed, so the outcome of a call depends on the calls before it.
 * Clearing the rig drops the text but keeps that memory. Stroke tests reset the pass, write the
 * header and select a tool or pen before they draw.
 */
#include <gtest/gtest.h>

#include "tests/output/writer/writerrig.h"

using namespace writertest;

namespace {

// One number to format: realFlag goes straight to FormatNumber as its third argument. The expected
// text is a std::string because it may contain zero bytes.
struct NumberCase {
    int language;
    double value;
    int realFlag;
    std::string expected;
};

TEST(WriterNumbers, FormatByLanguage)
{
    // Language 8 writes two bytes, value / 64 and value % 64, each with 64 added: 65 gives 1 and
    // 1, hence "AA". For 12288 the first part is 192, and 192 + 64 = 256 wraps to zero. Language 2
    // turns tiny values of either sign into a plain "0" without a minus, and language 11 keeps six
    // significant digits.
    const NumberCase cases[] = {
        {8, 0, 0, "@@"},
        {8, 63, 0, std::string("@\x7f")},
        {8, 64, 0, "A@"},
        {8, 65, 0, "AA"},
        // A first part of 192 wraps to the zero byte; the pair keeps both bytes.
        {8, 12288, 0, std::string("\0@", 2)},
        {2, 0.00005, 0, "0"},
        {2, -0.00005, 0, "0"},
        {11, 1e6, 0, "1e+06"},
        {11, 123456.7, 0, "123457"},
        {11, 12.5, 0, "12.5"},
        {10, 12.5, 0, "12.500"},
        {10, 12.5, 1, "12.5"},
        {18, 12.5, 0, "12.500"},
        {18, 3, 1, "3"},
        {19, 0.00005, 0, "0"},
    };
    for (const auto& c : cases) {
        Rig rig(kDevicePenPlotter, c.language);
        CString text;
        rig.writer.FormatNumber(c.value, text, c.realFlag);
        EXPECT_EQ(text.str(), c.expected) << "language " << c.language << " value " << c.value;
    }
}

TEST(WriterNumbers, QenCommandsKeepZeroBytes)
{
    Rig rig(kDevicePenPlotter, 8);
    // The up level is given beforehand so that the move has a level to go to. On this language it
    // shows up only as the leading "0" of the command.
    rig.writer.m_dZUpSent = 1;
    rig.writer.PenUpTo(CDPoint(12288, 64), 0, 0);
    // The explicit length of 5 is needed because a plain literal would end at the embedded zero
    // byte. The bytes are the move command "0", then 12288 as zero and "@", then 64 as "A@".
    EXPECT_EQ(rig.Out(), std::string("0\0@A@", 5));
}

TEST(WriterCoordinates, TransformAndParkRounding)
{
    Rig rig(kDevicePenPlotter, 2);
    // Rotation maps (x, y) to (-y, x), so (10, 20) becomes (-20, 10). With origin kind 9 it turns
    // the other way, to (y, -x).
    rig.writer.m_bRotate = TRUE;
    double x = 10, y = 20;
    rig.writer.TransformPoint(x, y);
    EXPECT_EQ(x, -20);
    EXPECT_EQ(y, 10);
    rig.device.m_nOriginKind = 9;
    // TransformPoint changes its arguments in place, so the inputs are set again before each call.
    x = 10, y = 20;
    rig.writer.TransformPoint(x, y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, -10);
    // The offset is added after the rotation: 20 + 5 = 25. Added before it, the 5 would have ended
    // up in y.
    rig.writer.m_dOffsetX = 5;
    x = 10, y = 20;
    rig.writer.TransformPoint(x, y);
    EXPECT_EQ(x, 25);

    rig.device.m_languageSetup.m_dUnitsPerMm = 40;
    // The results agree with adding 0.5 and cutting toward zero: 40.5 gives 40 but -39.5 gives
    // -39. The rotation and offset set above do not affect the park point.
    rig.writer.SetParkPoint(1, -1);
    EXPECT_EQ(rig.writer.m_ptPark.x, 40);
    EXPECT_EQ(rig.writer.m_ptPark.y, -39);
}

TEST(WriterCoordinates, IntegerLanguagesClampRealOnesDoNot)
{
    Rig plotter(kDevicePenPlotter, 2);
    CDeviceMapping m = plotter.Mapping();
    // 100 mm at 40 units per mm is 4000, beyond the limit of 1000. The point is cut to the limit
    // and the false result tells the caller so.
    m.deviceMax = 1000;
    const CDPoint far(100, 1);
    CDPoint out;
    EXPECT_FALSE(plotter.writer.ToDevicePoints(&far, &out, 1, m));
    EXPECT_EQ(out.x, 1000);
    Rig mill(kDeviceMiller, 11);
    CDeviceMapping mm = mill.Mapping();
    // The limit of 10 is far below the point, yet language 11 passes 100.25 through unrounded and
    // reports success.
    mm.deviceMax = 10;
    const CDPoint fine(100.25, 0.5);
    EXPECT_TRUE(mill.writer.ToDevicePoints(&fine, &out, 1, mm));
    EXPECT_EQ(out.x, 100.25);
}

// ---- machine state commands ----

TEST(WriterTools, ToolChangeByLanguage)
{
    // The field m is the prefix placed before the M number: "M0" gives M06 and "M" gives M6.
    // Language 18 writes the tool as two digits twice, so 3 becomes T0303. Tool -1 on language 1
    // puts the pen away with J0.
    struct Case {
        int language;
        int tool;
        const char* m;
        const char* expected;
    } cases[] = {
        {18, 3, "M0", "T0303 D1 M06\r\n"},
        {18, 12, "M0", "T1212 D1 M06\r\n"},
        {11, 3, "M", "T3 D1 M6\r\n"},
        {19, 2, "M0", "M06T2\r\n"},
        {2, 4, "", "SP4;"},
        {1, -1, "", "J0\r"},
    };
    for (const auto& c : cases) {
        // The rig is built as a mill for every case, then the kind is changed for the pen
        // languages before anything is written.
        Rig rig(kDeviceMiller, c.language);
        if (c.language <= 2)
            rig.device.m_nKind = kDevicePenPlotter;
        rig.device.m_nToolChangeMode = 3;
        rig.writer.m_strM = c.m;
        rig.writer.m_strTerminator = c.language == 2 ? ";" : c.language == 1 ? "\r" : "\r\n";
        rig.writer.WriteToolChange(c.tool, nullptr);
        EXPECT_EQ(rig.Out(), c.expected) << "language " << c.language;
    }
}

TEST(WriterTools, DenfordToolChangeWithoutRecordInInches)
{
    Rig rig(kDeviceMiller, 10);
    rig.device.m_nToolChangeMode = 3;
    rig.device.m_languageSetup.m_dUnitsPerMm = writer::kInchUnitsPerMm;
    rig.writer.m_strTerminator = "\r\n";
    // With a null tool record the writer fills in a diameter of 0.125 and a length of 0, so the
    // change command still has its values.
    rig.writer.WriteToolChange(2, nullptr);
    EXPECT_EQ(rig.Out(), "tool=2\r\ntool_diam=0.125\r\ntool_length=0\r\nCHANGE_TOOL\r\n");
}

TEST(WriterTools, SpeedsByLanguage)
{
    // Language 2 divides the speed by ten, so 40 becomes VS4 and 5 becomes VS0.5, while language 3
    // writes it as given and stays silent for 0. On language 8 the speed is one byte: 64 + 3 is
    // "C".
    struct Case {
        int language;
        double speed;
        const char* t;
        const char* expected;
    } cases[] = {
        {2, 40, ";", "VS4;"},
        {3, 40, ";", "VS40;"},
        {1, 200, "\r", "!120\r"},
        {2, 5, ";", "VS0.5;"},
        {3, 0, ";", ""},
        {20, 30, ";", "TC1,30;"},
        {8, 3, "", "2C"},
    };
    for (const auto& c : cases) {
        Rig rig(kDevicePenPlotter, c.language);
        rig.writer.m_strTerminator = c.t;
        rig.writer.SetXYFeed(c.speed);
        rig.writer.SetXYFeed(c.speed);  // unchanged: written once
        EXPECT_EQ(rig.Out(), c.expected) << "language " << c.language;
    }
}

TEST(WriterTools, CraftRoboForceSteps)
{
    Rig rig(kDeviceCutter, 14);
    rig.writer.m_strTerminator = "\r";
    // The limits 30 and 200 map to FX steps 1 and 30. The number after the asterisk rises with the
    // force too, from 1 to 3.
    rig.device.m_dMinPressure = 30;
    rig.device.m_dMaxPressure = 200;
    rig.writer.WriteForce(1, 30);
    EXPECT_EQ(rig.Out(), "*1,1,0\rFX1,0\r");
    rig.Clear();
    rig.writer.WriteForce(1, 200);
    EXPECT_EQ(rig.Out(), "*3,3,0\rFX30,0\r");
    rig.Clear();
    // Equal limits have one step only instead of a division by zero.
    rig.device.m_dMaxPressure = 30;
    rig.writer.WriteForce(1, 30);
    EXPECT_EQ(rig.Out(), "*1,1,0\rFX1,0\r");
    rig.Clear();
    // A negative force means that none is set, so the writer sends nothing at all.
    rig.writer.WriteForce(1, -1);
    EXPECT_EQ(rig.Out(), "");
}

TEST(WriterTools, CraftRoboProForceLevels)
{
    Rig rig(kDeviceCutter, 20);
    rig.writer.m_strTerminator = ";";
    rig.device.m_dMinPressure = 0;
    rig.device.m_dMaxPressure = 100;
    // Ten levels cover 0 to 100: a force of 55 lands on level 6 and 100 on level 10.
    rig.device.m_nPressureLevels = 10;
    rig.writer.WriteForce(1, 55);
    rig.writer.WriteForce(1, 100);
    EXPECT_EQ(rig.Out(), "TC3,6;TC3,10;");
    rig.Clear();
    // A single level, or limits that are both 0, leaves no range to scale over. Either case has to
    // give level 1.
    rig.device.m_nPressureLevels = 1;
    rig.writer.WriteForce(1, 55);
    rig.device.m_nPressureLevels = 10;
    rig.device.m_dMaxPressure = 0;
    rig.writer.WriteForce(1, 0);
    EXPECT_EQ(rig.Out(), "TC3,1;TC3,1;");
}

TEST(WriterTools, CammZLevelsNeverPositiveDown)
{
    Rig rig(kDeviceMiller, 3);
    rig.writer.m_strTerminator = ";";
    // The down level of 2 is cut to 0 before it is sent, and the cut value is what gets
    // remembered. The second call, asking for 0, therefore matches and adds nothing to the text.
    rig.writer.SetZLevels(5, 2);
    EXPECT_EQ(rig.Out(), "!PZ0,5;");
    EXPECT_EQ(rig.writer.m_dZDownSent, 0);
    rig.writer.SetZLevels(5, 0);
    EXPECT_EQ(rig.Out(), "!PZ0,5;");
}

TEST(WriterTools, CammSpindleSpeedSteps)
{
    Rig rig(kDeviceMiller, 3);
    rig.writer.m_strTerminator = ";";
    rig.device.m_nSpindleControl = 2;
    rig.device.m_dMinSpindleSpeed = 0;
    rig.device.m_dMaxSpindleSpeed = 12000;
    // On a range of 0 to 12000 the speed 7500 becomes step 9. The step is written before the start
    // command, so the spindle starts at the wanted speed.
    rig.writer.SetSpindle(1, 7500);
    rig.writer.SetSpindle(1, 9000);  // the speed alone writes nothing
    EXPECT_EQ(rig.Out(), "!RC9;!MC1;");
    rig.Clear();
    rig.writer.SetSpindle(0, 0);
    rig.device.m_dMaxSpindleSpeed = 0;  // equal limits: the lowest step
    rig.writer.SetSpindle(1, 0);
    EXPECT_EQ(rig.Out(), "!MC0;!RC0;!MC1;");
}

TEST(WriterTools, GcodeSpindleAndCoolant)
{
    Rig rig(kDeviceMiller, 19);
    rig.writer.m_strTerminator = "\r\n";
    rig.writer.m_strM = "M0";
    rig.device.m_nCoolantControl = 1;
    // The wanted coolant is set beforehand and travels with the spindle: M08 follows the start,
    // and M09 comes before the M05 that stops it.
    rig.writer.m_nCoolantWanted = 2;
    rig.writer.SetSpindle(1, 12000);
    rig.writer.SetSpindle(0, 0);
    EXPECT_EQ(rig.Out(), "M03 S12000\r\nM08\r\nM09\r\nM05\r\n");
}

// A G-code mill starts the spindle at its tool's speed, the speed the user gave the tool (0
// included): a single-tool job in its header, a tool change whatever spindle control the machine
// record claims, since the language names the speed anyway.
TEST(WriterTools, MillSpindleStartsAtTheToolsSpeed)
{
    struct Case {
        bool multiTool;
        int spindleControl;
        double toolSpeed;
        const char* start;
    };
    const Case cases[] = {
        {true, 0, 9000, "M03 S9000"},
        {true, 2, 9000, "M03 S9000"},
        {true, 0, 0, "M03 S0"},
        {false, 2, 9000, "M03 S9000"},
        {false, 2, 0, "M03 S0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.multiTool ? "tool change " : "single tool ") + c.start);
        Rig rig(kDeviceMiller, kLangFanuc);
        rig.writer.m_strTerminator = "\r\n";
        rig.writer.m_strM = "M0";
        rig.device.m_nToolChangeMode = writer::kToolChangeProgrammable;
        rig.device.m_nSpindleControl = c.spindleControl;
        // The machine maximum differs from the tool speeds in the table, so finding S12000 would
        // show that the device's limit was used in place of the tool's speed.
        rig.device.m_dMaxSpindleSpeed = 12000;
        rig.Miller().m_bMultiTool = c.multiTool ? TRUE : FALSE;
        if (c.multiTool) {
            CMillerTool* tool = rig.Miller().m_tools.FindById(1);
            ASSERT_NE(tool, nullptr);
            tool->m_dSpindleSpeed = c.toolSpeed;
            rig.writer.SelectTool(1);
        } else {
            rig.Miller().m_singleTool.m_dSpindleSpeed = c.toolSpeed;
            // In single-tool mode the spindle start belongs to the header, so the header is
            // written before the tool is selected.
            rig.writer.WriteJobHeader(100, 50, "Single", "single.nc");
            rig.writer.SelectTool(1);
        }
        // The line end is part of the search, because "S0" or "S9000" alone would also match the
        // beginning of a longer number.
        EXPECT_NE(rig.Out().find(std::string(c.start) + "\r\n"), std::string::npos) << rig.Out();
        EXPECT_EQ(rig.Out().find("S12000"), std::string::npos) << rig.Out();
    }
}

TEST(WriterTools, PlasmaMarkThenCutThenEnd)
{
    Rig rig(kDeviceCutter, 24);
    rig.writer.m_strTerminator = "\r\n";
    // The force tells marking from cutting: 1 is the lower pressure limit and 2 the upper one,
    // while the arguments of the two starting calls stay the same.
    rig.device.m_dMinPressure = 1;
    rig.device.m_dMaxPressure = 2;
    rig.writer.m_dForce = 1;
    rig.writer.WriteCutterToolMode(1, 0);
    rig.writer.m_dForce = 2;
    rig.writer.WriteCutterToolMode(1, 0);
    rig.writer.WriteCutterToolMode(0, 0);
    EXPECT_EQ(rig.Out(), "M110\r\nM111\r\nM15\r\nM16\r\n");
}

// ---- moves and draws ----

TEST(WriterMotion, MovesAndDrawsByFamily)
{
    // One approach, one repeated approach and one draw per language. Language 8 shows its byte
    // pairs again: 100 is 1 * 64 + 36, written "Ad", and 200 is 3 * 64 + 8, written "CH".
    struct Case {
        int language;
        int kind;
        const char* g;
        const char* t;
        const char* expected;
    } cases[] = {
        {0, kDevicePenPlotter, "", "\r", "M100,64\rD200,64\r"},
        {2, kDevicePenPlotter, "", ";", "PU100,64;PD200,64;"},
        {8, kDevicePenPlotter, "", "", "0AdA@1CHA@"},
        {24, kDeviceCutter, "G", "\r\n", "G0X100Y64\r\nG1X200Y64\r\n"},
        // Unset Z: a rise to the up level alone, then across to the target; no F word on
        // language 11.
        {11, kDeviceMiller, "G", "\r\n", "G0Z5\r\nG0X100Y64Z5\r\nG1X100Y64Z-1F120\r\nG1X200Y64Z-1F300\r\n"},
        {19, kDeviceMiller, "G0", "\r\n",
         "G00Z5F1800\r\nG00X100Y64Z5F1800\r\nG01X100Y64Z-1F120\r\nG01X200Y64Z-1F300\r\n"},
        {16, kDeviceMiller, "", ";", "V10;Z100,64,5;V5;Z100,64,-1;Z200,64,-1;"},
        {10, kDeviceMiller, "G0", "\r\n",
         "z=5.000\r\nFAST_TRAV\r\nx=100.000\r\ny=64.000\r\nFAST_TRAV\r\n"
         "z=-1.000\r\nfeed=120.000\r\nLINEAR_TRAV\r\nx=200.000\r\ny=64.000\r\nfeed=300.000\r\nLINEAR_TRAV\r\n"},
    };
    for (const auto& c : cases) {
        Rig rig(c.kind, c.language);
        rig.device.m_dMaxVertSpeed = 10;
        rig.device.m_dMaxHorizSpeed = 30;
        CPlotterLanguage& w = rig.writer;
        w.m_strG = c.g;
        w.m_strTerminator = c.t;
        w.m_bRapidFeed = c.language != 11;
        w.m_dZUpSent = 5;
        w.m_dZDownSent = -1;
        // Speeds are held per second and written per minute in F words: 5 gives F300, 2 gives F120
        // and the device's 30 gives F1800. Setting them as already sent keeps separate speed
        // commands out of the text.
        w.m_dSpeedSent = 5;
        w.m_dZFeedSent = 2;
        w.PenUpTo(CDPoint(100, 64), 0, 0);
        w.PenUpTo(CDPoint(100, 64), 0, 0);  // nothing to do: nothing written
        w.PenDownTo(200, 64, 0);
        EXPECT_EQ(rig.Out(), c.expected) << "language " << c.language;
    }
}

TEST(WriterMotion, ForcedPenUpOnlyOnHpglFamily)
{
    for (int language : {2, 5, 15, 16, 20}) {
        Rig rig(kDevicePenPlotter, language);
        rig.writer.m_strTerminator = ";";
        rig.writer.m_dZUpSent = 5;
        rig.writer.PenUpTo(CDPoint(1, 1), 0, 0);
        // The first move is dropped so that only the repeat to the same point is compared. Its
        // last argument, 1, asks for a pen-up even though nothing has changed.
        rig.Clear();
        rig.writer.PenUpTo(CDPoint(1, 1), 0, 1);
        const bool hpgl = language == 2 || language == 5 || language == 15;
        EXPECT_EQ(rig.Out(), hpgl ? "PU;" : "") << "language " << language;
    }
}

TEST(WriterMotion, PureZChangeWhenOnlyTheLevelDiffers)
{
    Rig rig(kDeviceMiller, 19);
    CPlotterLanguage& w = rig.writer;
    w.m_strG = "G0";
    w.m_strTerminator = "\r\n";
    w.m_bRapidFeed = FALSE;
    w.m_dZUpSent = 5;
    w.PenUpTo(CDPoint(1, 1), 0, 0);
    // Changing the up level alone must produce a move although the position is the same, both when
    // rising to 8 and when falling to 3. The command repeats the unchanged X and Y.
    w.m_dZUpSent = 8;
    w.PenUpTo(CDPoint(1, 1), 0, 0);
    w.m_dZUpSent = 3;
    w.PenUpTo(CDPoint(1, 1), 0, 0);
    EXPECT_EQ(rig.Out(), "G00Z5\r\nG00X1Y1Z5\r\nG00X1Y1Z8\r\nG00X1Y1Z3\r\n");
}

// ---- strokes ----

TEST(WriterStroke, MultiPassDepthsOnAMill)
{
    Rig rig(kDeviceMiller, 19);
    rig.SingleToolMill();
    CPlotterLanguage& w = rig.writer;
    w.m_nDatumMode = 3;
    w.ResetForPass(0);
    w.WriteJobHeader(100, 50, "Pass", "pass.nc");
    int colour = 0;
    rig.device.SelectStepTool(1, colour);
    // Dropping the header and tool text leaves just the stroke to compare, while the writer still
    // knows its tool and feeds.
    rig.Clear();
    // Second pass: the top of the pass lies below the surface, so the tool drops fast to it
    // and plunges at the tool's feed from there.
    w.SetPassLevels(2, -0.5, -1, 0, 0);
    // The tool rises to 5, crosses to the start, drops rapidly to the clearance of 2, feeds at
    // F600 to the pass top at -0.5, then plunges at F120 to -1 and draws at F300.
    w.SetStrokeStart(10, 10);
    w.StrokeTo(20, 10);
    EXPECT_EQ(rig.Out(),
              "G00Z5F1800\r\nG00X10Y10Z5F1800\r\nG00X10Y10Z2F1800\r\nG01X10Y10Z-0.5F600\r\n"
              "G01X10Y10Z-1F120\r\nG01X20Y10Z-1F300\r\n");
    // A stroke starting where the last one ended writes only the draw.
    rig.Clear();
    w.SetStrokeStart(20, 10);
    w.StrokeTo(20, 20);
    EXPECT_EQ(rig.Out(), "G01X20Y20Z-1F300\r\n");
}

TEST(WriterStroke, FastInitialFeedOffPlungesFromClearance)
{
    Rig rig(kDeviceMiller, 19);
    rig.SingleToolMill();
    // Without the fast initial feed the stop at -0.5 disappears: one plunge at F120 covers the
    // whole way from 2 to -1.
    rig.device.m_languageSetup.m_bFastInitialZFeed = FALSE;
    CPlotterLanguage& w = rig.writer;
    w.m_nDatumMode = 3;
    w.ResetForPass(0);
    w.WriteJobHeader(100, 50, "Pass", "pass.nc");
    int colour = 0;
    rig.device.SelectStepTool(1, colour);
    rig.Clear();
    w.SetPassLevels(2, -0.5, -1, 0, 0);
    w.SetStrokeStart(10, 10);
    w.StrokeTo(20, 10);
    EXPECT_EQ(rig.Out(),
              "G00Z5F1800\r\nG00X10Y10Z5F1800\r\nG00X10Y10Z2F1800\r\nG01X10Y10Z-1F120\r\nG01X20Y10Z-1F300\r\n");
}

TEST(WriterStroke, PointOnPlotterIsMoveAndZeroLengthDraw)
{
    Rig rig(kDevicePenPlotter, 2);
    rig.TwoPens();
    rig.device.m_nToolChangeMode = 2;
    rig.writer.m_nDatumMode = 3;
    rig.writer.ResetForPass(0);
    rig.writer.WriteJobHeader(100, 50, "P", "p.plt");
    int used = 0;
    rig.device.SelectPen(0.3, static_cast<int>(kRed), used);
    rig.Clear();
    // At 40 units per mm the point (1, 2) is (40, 80). The pen speed is written between the move
    // and the draw, once the pen is about to touch.
    rig.writer.OutputSinglePointAt(CDPoint(1, 2), rig.Mapping());
    EXPECT_EQ(rig.Out(), "PU40,80;VS40;PD40,80;");
}

// Three pens changed by hand between walks: every walk after the first holds back what
// belongs to the other pens.
TEST(WriterPasses, ThreePensInWalks)
{
    Rig rig(kDevicePenPlotter, 2);
    rig.TwoPens();
    auto* third = new CPlotterPen;
    third->SetDefaults(3, 400, 0);
    third->m_colour = 0x00FF00;
    third->m_dDiameter = 0.3;
    third->m_dSpeed = 400;
    rig.Plotter().m_pens.AddTail(third);
    rig.device.m_nHighestPen = 3;
    // Mode 0 leaves pen changes to the user, so no pen selection command appears in any of the
    // expected walks.
    rig.device.m_nToolChangeMode = 0;
    CPlotterLanguage& w = rig.writer;
    w.m_nDatumMode = 3;
    const COLORREF colours[3] = {kRed, kBlue, 0x00FF00};
    std::vector<std::string> walks;
    int target = 0;
    // Four walks are expected; the bound of 6 ends the test if the writer keeps reporting that
    // work is pending.
    for (int walk = 0; walk < 6; ++walk) {
        rig.Clear();
        // The target that the last walk left behind is handed back before the reset. Target 0 is
        // the opening walk, the one that writes the header.
        w.m_nPassTarget = target;
        w.ResetForPass(target);
        if (target == 0)
            w.WriteJobHeader(100, 50, "Pens", "pens.plt");
        // Every walk offers all three shapes. The writer decides which one to let through, as the
        // pen selection before each stroke tells it whose stroke follows.
        for (int shape = 0; shape < 3 && !w.HasOutputFailed(); ++shape) {
            int used = 0;
            rig.device.SelectPen(0.3, static_cast<int>(colours[shape]), used);
            w.SetStrokeStart(10 * (shape + 1), 0);
            w.StrokeTo(10 * (shape + 1), 5);
        }
        // This flag is read after the shapes have been offered, since holding back a stroke is
        // what makes another walk necessary. The trailer belongs to the walk that leaves nothing
        // pending.
        const bool last = !w.m_bPassPending;
        if (last)
            w.WriteJobTrailer();
        walks.push_back(rig.Out());
        target = w.m_nPassTarget;
        if (last)
            break;
    }
    // The count is asserted first because the lines below index four entries. The opening walk
    // holds no drawing, the next three draw one pen each, and the final "PU;" appears only in the
    // last.
    ASSERT_EQ(walks.size(), 4u);
    EXPECT_EQ(walks[0], "PA;PA;PU0,0;");
    EXPECT_EQ(walks[1], "PU10,0;VS40;PD10,5;PU0,0;");
    EXPECT_EQ(walks[2], "PU20,0;VS40;PD20,5;PU0,0;");
    EXPECT_EQ(walks[3], "PU30,0;VS40;PD30,5;PU0,0;PU;");
}

}  // namespace
