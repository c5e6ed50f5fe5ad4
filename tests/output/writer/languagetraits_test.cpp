#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "output/languagetraits.h"
#include "tests/output/writer/writerrig.h"

using namespace writertest;

namespace {

BOOL EndsWith(const std::string& text, const CString& end)
{
    const std::string tail = end.c_str();
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The word each arc command is recognised by in a stream.
const char* ArcWord(ArcCommand arcs)
{
    switch (arcs) {
    case ArcCommand::Hpgl: return "AA";
    case ArcCommand::Dxy: return "G";
    case ArcCommand::Gpgl: return "W";
    case ArcCommand::GcodeNoFeed:
    case ArcCommand::GcodeFeed: return "3X";
    case ArcCommand::Conect: return "K";
    case ArcCommand::Denford: return "CIRC_TRAV";
    case ArcCommand::None: break;
    }
    return "";
}

// The stored square job of each language, written by hand.
const char* const kSquareFixtures[kLanguageCount] = {
    "square_lang00.dxy", "square_lang01.gpgl", "square_lang02.plt", "square_lang03.camm", "square_lang04.camm",
    "square_lang05.plt", "square_lang06.plt", "square_lang07.plt", "square_lang08.qen", "square_lang09.cnc",
    "square_lang10.gnc", "square_lang11.nc", "square_lang12.cnc", "square_lang13.cnc", "square_lang14.gpgl",
    "square_lang15.plt", "square_lang16.camm", "square_lang17.nc", "square_lang18.fnc", "square_lang19.nc",
    "square_lang20.plt", "square_lang21.gpgl", "square_lang22.nc", "square_lang23.gpgl", "square_lang24.nc",
};

// The words a draw command of each family starts with.
std::vector<std::string> DrawWords(LanguageFamily family)
{
    switch (family) {
    case LanguageFamily::Letter: return {"D"};
    case LanguageFamily::HpGl: return {"PD"};
    case LanguageFamily::ZHpGl: return {"Z"};
    case LanguageFamily::Qen: return {"1"};
    case LanguageFamily::Plasma:
    case LanguageFamily::Gcode:
    case LanguageFamily::Conect: return {"G1X", "G01X"};
    case LanguageFamily::Denford: return {"LINEAR_TRAV"};
    }
    return {};
}

int KindFor(const LanguageTraits& row) { return row.zMoves ? kDeviceMiller : kDevicePenPlotter; }

// A quarter circle anticlockwise about (100, 100) from (150, 100), in device units.
CRoundStroke QuarterStroke()
{
    CRoundStroke s;
    s.centre = CDPoint(100, 100);
    s.start = CDPoint(150, 100);
    s.end = CDPoint(100, 150);
    s.radius = 50;
    s.startDegrees = 0;
    s.sweepDegrees = 90;
    return s;
}

}  // namespace

// The row's family and terminator are those of the stored job: a command ends with the
// terminator and the next begins, a draw among them, in the family's words.
TEST(LanguageTraits, EachRowMatchesItsStoredJob)
{
    for (int language = 0; language < kLanguageCount; ++language) {
        const LanguageTraits& row = TraitsOf(language);
        SCOPED_TRACE(kSquareFixtures[language]);
        const std::string stored = ReadFixture(kSquareFixtures[language]);
        ASSERT_FALSE(stored.empty());
        const std::string end = TerminatorOf(row.lineEnd, FALSE).c_str();
        bool drawAfterEnd = false;
        for (const std::string& word : DrawWords(row.family))
            drawAfterEnd = drawAfterEnd || stored.find(end + word) != std::string::npos;
        EXPECT_TRUE(drawAfterEnd);
        EXPECT_EQ(stored.find("\r\n") != std::string::npos, row.lineEnd == LineEnd::CRLF);
        if (row.lineEnd == LineEnd::None || row.lineEnd == LineEnd::Semicolon) {
            EXPECT_EQ(stored.find('\r'), std::string::npos);
        }
    }
}

// Every language's row agrees with what the writer puts in its stream: a draw ends with the
// row's terminator, the arc command appears exactly where the row names one, and real-number
// languages keep the fraction of a coordinate.
TEST(LanguageTraits, EachRowAgreesWithTheStreamItsLanguageWrites)
{
    for (int language = 0; language < kLanguageCount; ++language) {
        const LanguageTraits& row = TraitsOf(language);
        SCOPED_TRACE("language " + std::to_string(language));
        ASSERT_EQ(static_cast<int>(row.language), language);
        Rig rig(KindFor(row), language);
        if (rig.device.m_nKind == kDeviceMiller)
            rig.SingleToolMill();
        else
            rig.TwoPens();
        rig.device.m_nToolChangeMode = rig.device.m_nKind == kDeviceMiller ? 2 : 3;
        WriteSquareAndPoint(rig);
        ASSERT_FALSE(rig.Out().empty());

        // A draw to a new point.
        rig.Clear();
        rig.writer.PenDownTo(700, 800, 0);
        const std::string draw = rig.Out();
        const CString terminator = TerminatorOf(row.lineEnd, FALSE);
        ASSERT_FALSE(draw.empty());
        if (terminator.IsEmpty()) {
            EXPECT_FALSE(EndsWith(draw, ";") || EndsWith(draw, "\r")) << draw;
        } else {
            EXPECT_TRUE(EndsWith(draw, terminator)) << draw;
            // A CR terminator never comes with a line feed.
            if (row.lineEnd == LineEnd::CR) {
                EXPECT_EQ(draw.find('\n'), std::string::npos) << draw;
            }
        }
        const BOOL zInDraw = draw.find('Z') != std::string::npos || draw.find("z=") != std::string::npos;
        EXPECT_EQ(zInDraw, row.zMoves) << draw;

        // An arc: the language's own command, or nothing for the caller to draw as strokes.
        rig.Clear();
        rig.writer.WriteRoundCommands(QuarterStroke(), 0.1);
        const std::string arc = rig.Out();
        if (row.arcs == ArcCommand::None) {
            EXPECT_TRUE(arc.empty()) << arc;
        } else {
            EXPECT_NE(arc.find(ArcWord(row.arcs)), std::string::npos) << arc;
            EXPECT_TRUE(EndsWith(arc, terminator)) << arc;
            // Only the G-code arcs with a feed carry an F word.
            const bool feed = row.arcs == ArcCommand::GcodeFeed || row.arcs == ArcCommand::Conect;
            EXPECT_EQ(arc.find('F') != std::string::npos, feed) << arc;
        }

        // A device point from a drawing point a quarter unit off the grid.
        const CDPoint source(10.25, 20.75);
        CDPoint device;
        CDeviceMapping unit = rig.Mapping();
        unit.worldToDeviceX = unit.worldToDeviceY = 1;
        rig.writer.ToDevicePoints(&source, &device, 1, unit);
        EXPECT_EQ(device.x != std::floor(device.x), row.realCoords) << device.x;
    }
}

// Through the printer driver the languages that end commands with a carriage return unless
// driven end them with nothing.
TEST(LanguageTraits, PrinterDriverDropsTheCarriageReturnOnlyWhereTheRowSays)
{
    for (int language = 0; language < kLanguageCount; ++language) {
        const LanguageTraits& row = TraitsOf(language);
        if (row.zMoves)
            continue;
        SCOPED_TRACE("language " + std::to_string(language));
        Rig rig(kDevicePenPlotter, language);
        rig.TwoPens();
        rig.device.m_nToolChangeMode = 3;
        rig.writer.m_bViaPrinterDriver = TRUE;
        rig.writer.m_nDatumMode = 3;
        rig.writer.ResetForPass(0);
        rig.writer.WriteJobHeader(100, 50, "Square", "square.out");
        rig.Clear();
        rig.writer.PenDownTo(700, 800, 0);
        const std::string draw = rig.Out();
        EXPECT_EQ(EndsWith(draw, "\r"), row.lineEnd == LineEnd::CR) << draw;
    }
}
