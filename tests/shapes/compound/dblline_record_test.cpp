// The double line's record at every save level against hand-laid bytes, and the damaged records
// it refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kinds/registerkinds.h"
#include "platform/base/exceptions.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/path.h"
#include "shapes/lines/line.h"
#include "tests/support/archiveio.h"

namespace {

using archiveio::Bytes;
using archiveio::Hex;

// Layer 7; a red plain pen 0.5 wide for the double line, the default plain pen for its centre.
const std::string kRedPart = "0100 0700 0300 0100 000000000000E03F FF000000";
// Record uses this part twice, for the centre path and for its line. Sample gives that line the
// red pen, so the expected bytes also show that the centre's own pen is not what gets saved.
const std::string kPlainPart = "0100 0700 0300 0100 0000000000000000 00000000";
// To the right, 4 wide, round corners; start cap round 2 x 3, end cap triangle 5 x 6.
const std::string kSettings = "0100 0100 0000000000001040 0000 0200 0000000000000040 0000000000000840"
                              " 0400 0000000000001440 0000000000001840";
// The centre path's one line, (0,0) to (10,0).
const std::string kLine = "0100 0000000000000000 0000000000000000 0000000000002440 0000000000000000";

// The brush has one form at levels 0 and 1 and another from level 2 on.
std::string Brush(WORD level) { return level < 2 ? "0300 0000" : "0500 0000"; }

// Lays out the double line's own part, brush and settings, then 01 for a centre path that follows,
// or 00 in the tests without one. The path head changes after level 0, the brush and the list
// schema at level 2, so levels 2 and 3 give the same bytes.
std::string Record(WORD level)
{
    const std::string pathHead = level == 0 ? "0200 01 01" : "0400 0000";
    const std::string listSchema = level < 2 ? "0100" : "0200";
    return kRedPart + Brush(level) + kSettings + "01" + kPlainPart + Brush(level) + pathHead + listSchema
           + "01000000 0500" + kPlainPart + Brush(level) + kLine;
}

// Builds the object that Record describes, so the two must be changed together. The width and the
// four cap sizes all differ (4, 2, 3, 5, 6), so that fields stored in the wrong order would show
// up.
std::unique_ptr<CDblLine> Sample()
{
    const CShapePen red(kPenStylePlain, 0.5, 10.0, RGB(255, 0, 0), 0);
    auto line = std::make_unique<CDblLine>(&red, nullptr, 7);
    auto* centre = new CPath(7, kPathDrawing);
    centre->AddSegment(new CLine(CDPoint(0, 0), CDPoint(10, 0), &red, nullptr, 7));
    line->SetCentrePath(centre);
    CDblLineSettings s;
    s.placement = kDblPlaceRight;
    s.width = 4.0;
    s.corner = kDblCornerRound;
    s.startCap = kDblCapRound;
    s.startCapWidth = 2.0;
    s.startCapHeight = 3.0;
    s.endCap = kDblCapTriangle;
    s.endCapWidth = 5.0;
    s.endCapHeight = 6.0;
    line->SetSettings(s);
    line->Recalc();
    return line;
}

// A load that ends normally counts as accepted. An exception of a type other than CException is
// not caught here and fails the test instead of passing as a refusal.
bool Refused(const std::string& hex)
{
    CDblLine back;
    try {
        archiveio::Load(back, Hex(hex));
    } catch (const CException&) {
        return true;
    }
    return false;
}

} // namespace

TEST(DblLineRecord, EverySaveLevelAgainstHandLaidBytes)
{
    RegisterShapeKinds();
    const auto line = Sample();
    for (WORD level : {0, 1, 2, 3}) {
        const Bytes bytes = archiveio::Store(*line, level);
        EXPECT_EQ(bytes, Hex(Record(level))) << level;
        CDblLine back;
        archiveio::Load(back, bytes);
        // Storing the loaded object again catches a field that is read wrongly but not checked
        // below.
        EXPECT_EQ(archiveio::Store(back, level), bytes) << level;
        EXPECT_EQ(back.GetSettings().endCapHeight, 6.0);
        EXPECT_EQ(back.GetLayer(), 7);
        ASSERT_NE(back.GetCentrePath(), nullptr);
        EXPECT_EQ(back.GetCentrePath()->CountMembers(), 1);
        // Loading rebuilds the outline at once: it is never stored.
        EXPECT_NE(back.GetOutline(), nullptr) << level;
    }
}

TEST(DblLineRecord, WithoutCentrePathLoadsEmpty)
{
    RegisterShapeKinds();
    CDblLine back;
    archiveio::Load(back, Hex(kRedPart + Brush(2) + kSettings + "00"));
    EXPECT_EQ(back.GetCentrePath(), nullptr);
    EXPECT_EQ(back.GetOutline(), nullptr);
    EXPECT_TRUE(back.IsEmpty());
    EXPECT_TRUE(back.StoredExtent().IsNull());
    // An untouched double line pins the default settings in the record, with 00 at the end for its
    // missing centre.
    CDblLine empty;
    EXPECT_EQ(archiveio::Store(empty, 2), Hex("0100 0100 0300 0100 0000000000000000 00000000" + Brush(2)
                                              + "0100 0000 0000000000001440 0100 0100 0000000000001440"
                                                " 0000000000001440 0100 0000000000001440 0000000000001440 00"));
}

TEST(DblLineRecord, RefusesDamage)
{
    RegisterShapeKinds();
    const std::string head = kRedPart + Brush(2);
    const std::string good = Record(2);
    // The undamaged record has to load first, or the refusals below would prove nothing.
    ASSERT_FALSE(Refused(good));
    struct Bad {
        const char* what;
        std::string hex;
    };
    std::string nanWidth = kSettings;
    // Offsets count the spaces too: "0100 0100 " takes 10 characters, and the width's 16 digits
    // follow.
    nanWidth.replace(10, 16, "000000000000F87F");
    // substr(4) drops the schema word and substr(9) the schema and the placement, so that the
    // replacement stands in their place and the rest stays aligned.
    for (const Bad& bad : {Bad{"schema 2", head + "0200" + kSettings.substr(4) + "00"},
                           Bad{"schema 0", head + "0000" + kSettings.substr(4) + "00"},
                           Bad{"placement 3", head + "0100 0300" + kSettings.substr(9) + "00"},
                           Bad{"width not a number", head + nanWidth + "00"}}) {
        EXPECT_TRUE(Refused(bad.hex)) << bad.what;
    }
    std::string capKind = good;
    // The first match is the end cap's kind, as no earlier word of the record reads 0400. The
    // replacement has the same length, so nothing after it moves.
    const std::size_t at = capKind.find(" 0400 ");
    capKind.replace(at, 6, " 0500 ");
    EXPECT_TRUE(Refused(capKind));
    // Cuts the text every 14 characters from the first byte on, so the record breaks off in its
    // head, its settings and its centre path. The full length is not tried.
    for (std::size_t cut = 2; cut < good.size(); cut += 14)
        EXPECT_TRUE(Refused(good.substr(0, cut))) << cut;
}
