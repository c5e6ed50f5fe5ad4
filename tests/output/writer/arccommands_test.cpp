// The arc and circle commands of each language family, written from one device-unit quarter
// arc and one clockwise circle, against streams worked out by hand. The terminator and the
// motion prefix are fixed by the test so that the commands themselves are what is compared.
#include <gtest/gtest.h>

#include "foundation/geomconst.h"
#include "tests/output/writer/writerrig.h"

using namespace writertest;

namespace {

// Anticlockwise quarter about (10, 20) from (20, 20) to (10, 30).
CRoundStroke QuarterArc()
{
    CRoundStroke s;
    s.centre = CDPoint(10, 20);
    s.start = CDPoint(20, 20);
    s.end = CDPoint(10, 30);
    s.radius = 10;
    s.startDegrees = 0;
    s.sweepDegrees = 90;
    return s;
}

// Clockwise whole circle about (10, 20) from and back to (20, 20).
CRoundStroke ClockwiseCircle()
{
    CRoundStroke s = QuarterArc();
    s.end = s.start;
    s.sweepDegrees = 360;
    s.clockwise = TRUE;
    s.full = TRUE;
    return s;
}

struct RoundCase {
    int language;
    bool circle;
    bool plunge;   // the tool is above the cut level when the command starts
    std::string expected;
};

std::string Write(const RoundCase& c)
{
    Rig rig(kDeviceMiller, c.language);
    CPlotterLanguage& w = rig.writer;
    w.m_strTerminator = "|";
    w.m_strG = "G";
    w.m_dSpeedSent = 5;
    w.m_dZFeedSent = 2;
    w.m_dZDownSent = -1;
    w.m_dZ = c.plunge ? 2 : -1;
    w.m_ptPos = CDPoint(20, 20);
    // A step of 15 degrees: the HP-GL chord angle stays at its 5 degree ceiling.
    w.WriteRoundCommands(c.circle ? ClockwiseCircle() : QuarterArc(), kPi / 12);
    return rig.Out();
}

TEST(WriterArcCommands, EachFamilyWritesItsOwnCommand)
{
    const RoundCase cases[] = {
        {2, false, false, "PD;AA10,20,90,5|"},
        {2, true, false, "PD;AA10,20,-360,5|"},
        {15, false, false, "PD;AA10,20,90,5|"},
        // A circle runs its centre line straight into the G line.
        {0, false, false, "A10,20|G10,0,90|"},
        {16, true, false, "A10,20G10,0,-360|"},
        // Tenths of a degree, the radius twice.
        {1, false, false, "W10,20,10,10,0,900|"},
        {23, true, false, "W10,20,10,10,0,-3600|"},
        // Centre words relative to where each span starts; a circle is two half circles.
        {24, false, true, "G3X10Y30I-10J0|"},
        {24, true, false, "G2X0Y20I-10J0|G2X20Y20I10J0|"},
        {19, false, true, "G1X20Y20Z-1F120|G3X10Y30I-10J0F300|"},
        {19, false, false, "G3X10Y30I-10J0F300|"},
        {11, true, false, "G2X0Y20I-10J0F300|G2X20Y20I10J0F300|"},
        // Conect: absolute centre, I its Y and K its X, the radius rounded to a whole unit.
        {9, false, true, "G1X20Y20Z-1F120|G3X10Y30I20K10R10F300|"},
        {13, true, false, "G2X0Y20I20K10R10F300|G2X20Y20I20K10R10F300|"},
        {6, false, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Write(c), c.expected) << "language " << c.language << (c.circle ? " circle" : " arc");
}

TEST(WriterArcCommands, DenfordFeedsAreInStepsPerMinute)
{
    Rig rig(kDeviceMiller, 10);
    const double steps = rig.device.m_languageSetup.m_dUnitsPerMm;
    CString feedZ, feedXY;
    rig.writer.FormatNumber(2 * 60 * steps, feedZ, 0);
    rig.writer.FormatNumber(5 * 60 * steps, feedXY, 0);
    const std::string expected = "z=-1.000|feed=" + feedZ.str() + "|LINEAR_TRAV|cx=10.000|cy=20.000|angle=90.000|feed=" +
                                 feedXY.str() + "|CIRC_TRAV|";
    EXPECT_EQ(Write({10, false, true, ""}), expected);
}

TEST(WriterArcCommands, TheToolEndsDownAtTheEndOfTheShape)
{
    Rig rig(kDeviceMiller, 19);
    CPlotterLanguage& w = rig.writer;
    w.m_dZDownSent = -1;
    w.m_dZ = 2;
    w.WriteRoundCommands(QuarterArc(), kPi / 12);
    EXPECT_TRUE(w.m_ptPos.Equals(CDPoint(10, 30)));
    EXPECT_EQ(w.m_dZ, -1);
    w.WriteRoundCommands(ClockwiseCircle(), kPi / 12);
    EXPECT_TRUE(w.m_ptPos.Equals(CDPoint(20, 20)));
}

}  // namespace
