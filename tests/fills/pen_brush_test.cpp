#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fills/hatchvar.h"
#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "fills/solidfillvar.h"
#include "foundation/appsettings.h"
#include "foundation/stringids.h"
#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "tests/support/archiveio.h"

namespace {

using archiveio::Bytes;
using archiveio::Hex;
using archiveio::Load;
using archiveio::Store;

}  // namespace

TEST(ShapePen, RecordSizesFollowTheStyle)
{
    CShapePen none(kPenStyleNone);
    CShapePen plain;
    CShapePen patterned(5, 0.5, 12.0, 0x123456, 7);
    EXPECT_EQ(Store(none), Hex("0300 0000"));
    EXPECT_EQ(Store(plain).size(), 16u);
    EXPECT_EQ(Store(patterned).size(), 26u);

    CShapePen back;
    Load(back, Store(patterned));
    EXPECT_EQ(back.m_style, 5);
    EXPECT_EQ(back.m_phase, 7);
    EXPECT_DOUBLE_EQ(back.m_pitch, 12.0);
    EXPECT_DOUBLE_EQ(back.m_width, 0.5);
    EXPECT_EQ(back.m_colour, 0x123456u);
}

TEST(ShapePen, OlderSchemasAndBadSchemas)
{
    // Schema 2 plain pen: colour only, so the width is 0 whatever was drawn.
    CShapePen pen;
    pen.m_width = 3.0;
    Load(pen, Hex("0200 0100 FF000000"));
    EXPECT_EQ(pen.m_style, 1);
    EXPECT_EQ(pen.m_width, 0.0);
    EXPECT_EQ(pen.m_colour, 0xFFu);

    // Schema 2 patterned: width before pitch.
    Load(pen, Hex("0200 0600 03 01 000000000000F03F 0000000000002440 00000000"));
    EXPECT_EQ(pen.m_style, 6);
    EXPECT_DOUBLE_EQ(pen.m_width, 1.0);
    EXPECT_DOUBLE_EQ(pen.m_pitch, 10.0);

    // A style above 32767 is a negative style, which draws plain.
    Load(pen, Hex("0300 FFFF 00 00 0000000000002440 0000000000000000 00000000"));
    EXPECT_EQ(pen.m_style, -1);
    EXPECT_TRUE(pen.IsPlain());

    for (const char* bad : {"0000 0100", "0400 0100"}) {
        CScriptedAnswerer answers;
        EXPECT_THROW(Load(pen, Hex(bad)), CUserException) << bad;
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_TOO_NEW_VERSION});
    }
}

TEST(ShapePen, ComparisonAndScaling)
{
    CShapePen a, b;
    b.m_pitch = 20.0;
    b.m_phase = 3;
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(a.IsSameAs(b));
    CShapePen n1(kPenStyleNone), n2(kPenStyleNone);
    n2.m_colour = 0xFF;
    EXPECT_TRUE(n1.IsSameAs(n2));
    EXPECT_FALSE(n1.Equals(n2));

    CShapePen thin(1, 1e-7, 10.0, 0, 0);
    thin.Scale(2.0);
    EXPECT_EQ(thin.m_width, 1e-7);
    CShapePen none(kPenStyleNone);
    none.m_width = 1.0;
    none.Scale(2.0);
    EXPECT_EQ(none.m_width, 1.0);
    EXPECT_TRUE(none.ApplyScale(2.0));
    EXPECT_EQ(none.m_width, 2.0);
}

TEST(ShapeBrush, CurrentSchemaRoundTripsEveryBuiltKind)
{
    CShapeBrush solid(kFillSolid, 0x00FF00);
    CShapeBrush hatch(kFillHatch, 0x0000FF);
    hatch.SetFillSpacing(2.5);
    hatch.SetOptionD(1);
    CShapeBrush screen(kFillScreenHatch);
    for (CShapeBrush* brush : {&solid, &hatch, &screen}) {
        const Bytes bytes = Store(*brush);
        EXPECT_EQ(bytes[0], 5);
        CShapeBrush back;
        Load(back, bytes);
        EXPECT_EQ(back.GetKind(), brush->GetKind());
        EXPECT_FALSE(back.Differs(*brush));
    }
}

TEST(ShapeBrush, OldLevelsWriteTheInlineForm)
{
    CShapeBrush screen(kFillScreenHatch);
    const Bytes bytes = Store(screen, 0);
    // The older layout has no screen hatch: it goes out as the grey solid.
    EXPECT_EQ(bytes, Hex("0300 0100 80808000 0000000000000000 01 01 01"));
    CShapeBrush back;
    Load(back, bytes);
    EXPECT_TRUE(back.IsSolid());
    EXPECT_EQ(back.GetFillColour(), 0x808080u);

    CShapeBrush hatch(kFillHatch, 0xAA);
    hatch.SetOptionA(1);
    CShapeBrush hatchBack;
    Load(hatchBack, Store(hatch, 1));
    EXPECT_TRUE(hatchBack.IsHatch());
    EXPECT_FALSE(hatchBack.Differs(hatch));
}

TEST(ShapeBrush, OlderSchemasOnLoad)
{
    // Schema 1, kind 1: the solid takes the stored hatch pen's colour and its own defaults.
    const std::string inlineHatch = "0300 0100 0000000000000000 445566 00"   // plain pen, colour 0x665544
                                    "0000000000001440 0000000000000000 01 00 01"  // spacing, angle, A B C
                                    "0000000000000000 0000000000000000 0000";    // origin, dropped word
    CShapeBrush brush;
    Load(brush, Hex("0100 0100" + inlineHatch));
    EXPECT_TRUE(brush.IsSolid());
    EXPECT_EQ(brush.GetFillColour(), 0x665544u);
    EXPECT_EQ(brush.GetOptionB(), 1);

    // Schema 4, kind 5 has no data and no fill.
    Load(brush, Hex("0400 0500"));
    EXPECT_TRUE(brush.IsEmpty());

    // Reading restores the caller's load-format level.
    CKVAppSettings settings;
    settings.m_loadFormatLevel = 1;
    InstallAppSettings(&settings);
    Load(brush, Hex("0500 0000"));
    EXPECT_EQ(AppSettings().m_loadFormatLevel, 1);
    InstallAppSettings(nullptr);
}

TEST(ShapeBrush, RefusesLaterSchemasAndTruncatedData)
{
    CShapeBrush brush;
    {
        CScriptedAnswerer answers;
        EXPECT_THROW(Load(brush, Hex("0600 0100")), CUserException);
    }
    EXPECT_THROW(Load(brush, Hex("0500 0100 0100 FF")), CArchiveException);
}

TEST(ShapeBrush, ComparisonUsesTheFullFillComparison)
{
    CShapeBrush a(kFillSolid, 0x10), b(kFillSolid, 0x10);
    b.SetOptionC(1);
    EXPECT_TRUE(a.IsSameAs(b));
    EXPECT_TRUE(a.Differs(b));

    CShapeBrush g(kFillSolid);
    g.SetSilhouetteFill(nullptr, 0x77, 0, 0);
    EXPECT_TRUE(g.IsSolid());
    EXPECT_EQ(g.GetFillColour(), 0x77u);
}

TEST(ShapeBrush, CopiesTakeEveryValueAndStayApart)
{
    // A copy takes all the values, the fill transform among them, by sharing the fill object;
    // once either brush changes, the two are separate fills. Other kinds replace the fill.
    CShapeBrush source(kFillSolid, 0x123456);
    source.SetFillAngle(30.0);
    source.SetOptionB(0);
    source.SetOptionC(1);
    source.SetOptionD(1);
    source.EditFill()->m_transformed = 1;
    source.EditFill()->m_xform.dx = 5.0;
    for (CShapeBrush target : {CShapeBrush(kFillSolid, 0x10), CShapeBrush(kFillHatch), CShapeBrush()}) {
        target.CopyFrom(source);
        EXPECT_FALSE(target.Differs(source));
        EXPECT_EQ(target.GetFill(), source.GetFill());
        target.SetFillColour(0x10);
        EXPECT_NE(target.GetFill(), source.GetFill());
        EXPECT_TRUE(target.GetFill()->BaseEquals(*source.GetFill()));
        EXPECT_EQ(target.GetFillOptionD(), 1);
        EXPECT_EQ(source.GetFillColour(), 0x123456u);
    }
    CShapeBrush solid(kFillSolid, 0x10);
    solid.CopyFrom(CShapeBrush(kFillHatch));
    EXPECT_TRUE(solid.IsHatch());
    solid.CopyFrom(CShapeBrush());
    EXPECT_TRUE(solid.IsEmpty());
}

// Whatever way a brush changes a fill it shares, the change is its own: the brush it was copied
// from writes the same bytes as before, and the changed one does not.
TEST(ShapeBrush, AChangeToASharedFillIsTheChangingBrushsAlone)
{
    CKVXForm turn;
    turn.RotateAbout(CDPoint(1.0, 2.0), 0.5, FALSE);
    const struct {
        const char* name;
        int kind;
        std::function<void(CShapeBrush&)> change;
    } cases[] = {
        {"colour", kFillSolid, [](CShapeBrush& b) { b.SetFillColour(0x10); }},
        {"angle", kFillSolid, [](CShapeBrush& b) { b.SetFillAngle(45.0); }},
        {"option", kFillSolid, [](CShapeBrush& b) { b.SetOptionB(0); }},
        {"defaults", kFillSolid, [](CShapeBrush& b) { b.ResetDefaults(); }},
        {"screen colour", kFillScreenHatch, [](CShapeBrush& b) { b.SetFillColour(0x10); }},
        {"spacing", kFillHatch, [](CShapeBrush& b) { b.SetFillSpacing(3.0); }},
        {"pen", kFillHatch, [](CShapeBrush& b) { b.SetFillPen(CShapePen(kPenStylePlain, 0.5, 1.0, 0x20, 0)); }},
        {"origin", kFillHatch, [](CShapeBrush& b) { b.SetFillOrigin(CDPoint(1.0, 1.0)); }},
        {"scale", kFillHatch, [](CShapeBrush& b) { b.ScaleFill(2.0); }},
        {"transform", kFillHatch, [&](CShapeBrush& b) { b.EditFill()->ComposeTransform(turn); }},
        {"tile offset", kFillTexture, [](CShapeBrush& b) { b.SetTileOffset(CDPoint(1.0, 2.0)); }},
        {"tile scale", kFillGraduated, [](CShapeBrush& b) { b.ScaleFill(2.0); }},
    };
    for (const auto& c : cases) {
        CShapeBrush original(c.kind, 0x123456);
        original.SetFillAngle(30.0);
        const Bytes before = Store(original);
        CShapeBrush copy(original);
        ASSERT_EQ(copy.GetFill(), original.GetFill()) << c.name;
        c.change(copy);
        EXPECT_EQ(Store(original), before) << c.name;
        EXPECT_NE(Store(copy), before) << c.name;
    }

    // A change that leaves the values as they were keeps the fill shared: scaling or tiling a
    // one-colour fill, or giving it the colour it has.
    CShapeBrush solid(kFillSolid, 0x123456);
    CShapeBrush copy(solid);
    copy.ScaleFill(2.0);
    copy.SetFillColour(0x123456);
    copy.SetTileOffset(CDPoint(1.0, 1.0));
    EXPECT_EQ(copy.GetFill(), solid.GetFill());
    // A shape moved or turned takes such a fill as it is.
    CShapeBrush moved;
    moved.CopyTransformed(solid, nullptr);
    EXPECT_EQ(moved.GetFill(), solid.GetFill());
}

// Brushes read one after another share the fill of the one read before when the two are the
// same bit for bit; read back, they write the bytes they were read from, and a change to one of
// them is its own.
TEST(ShapeBrush, ReadBrushesShareTheFillOfTheOneBefore)
{
    CShapeBrush red(kFillSolid, 0x0000FF), blue(kFillSolid, 0xFF0000), redNegativeZero(kFillSolid, 0x0000FF);
    redNegativeZero.SetFillAngle(-0.0);
    CShapeBrush screen(kFillScreenHatch), none;
    std::vector<CShapeBrush*> written = {&red, &red, &redNegativeZero, &blue, &none, &blue, &screen, &screen, &red};
    for (WORD level : {1, 2}) {
        const auto write = [](std::vector<CShapeBrush*> brushes, WORD saveLevel) {
            return archiveio::StoreAtLevel(saveLevel, [&](CArchive& ar) {
                int flag = 0;
                for (CShapeBrush* b : brushes)
                    b->SerializeEx(ar, 0, &flag);
            });
        };
        const Bytes bytes = write(written, level);
        std::vector<CShapeBrush> read(written.size());
        archiveio::LoadWith(bytes, [&](CArchive& ar) {
            int flag = 0;
            for (CShapeBrush& b : read)
                b.SerializeEx(ar, 0, &flag);
        });
        EXPECT_EQ(read[0].GetFill(), read[1].GetFill()) << level;
        EXPECT_NE(read[1].GetFill(), read[2].GetFill()) << level;   // -0.0 is stored apart from 0.0
        EXPECT_EQ(read[3].GetFill(), read[5].GetFill()) << level;   // a brush without a fill between
        EXPECT_EQ(read[6].GetFill(), read[7].GetFill()) << level;
        EXPECT_NE(read[2].GetFill(), read[3].GetFill()) << level;   // another colour
        // Only the fill read just before is taken: a solid after another kind has its own.
        EXPECT_NE(read[8].GetFill(), read[0].GetFill()) << level;
        EXPECT_EQ(read[8].GetKind(), kFillSolid) << level;
        EXPECT_EQ(read[8].GetFillColour(), 0x0000FFu) << level;
        std::vector<CShapeBrush*> back;
        for (CShapeBrush& b : read)
            back.push_back(&b);
        EXPECT_EQ(write(back, level), bytes) << level;

        read[1].SetFillColour(0x00FF00);
        EXPECT_EQ(read[0].GetFillColour(), 0x0000FFu);
        EXPECT_EQ(read[1].GetFillColour(), 0x00FF00u);
    }
}

TEST(HatchVar, DefaultsRotationAndMinimum)
{
    CHatchVar hatch;
    EXPECT_EQ(hatch.m_angle, 45.0);
    EXPECT_EQ(hatch.m_spacing, 5.0);
    EXPECT_EQ(hatch.m_sampleWidth, 40.0);
    EXPECT_EQ(hatch.m_toolLift, 1);

    hatch.m_angle = 300.0;
    hatch.RotateSimple(nullptr, nullptr, CDPoint(0, 0), 90.0);
    EXPECT_NEAR(hatch.m_angle, 30.0, 1e-9);
    hatch.m_angle = 300.0;
    hatch.RotateSimple(nullptr, nullptr, CDPoint(0, 0), -330.0);
    EXPECT_NEAR(hatch.m_angle, 330.0, 1e-9);
    // Many turns at once are reduced whole: the angle stays one the drawing's reader takes.
    hatch.m_angle = 300.0;
    hatch.RotateSimple(nullptr, nullptr, CDPoint(0, 0), 2.0e7);
    EXPECT_NEAR(hatch.m_angle, 140.0, 1e-6);
    hatch.RotateSimple(nullptr, nullptr, CDPoint(0, 0), -2.0e7 - 1.0e6);
    EXPECT_NEAR(hatch.m_angle, 20.0, 1e-6);

    // Sizing a turned hatch composes its matrix, up to the coordinate range and no further.
    const CKVXForm tenfold(10.0, 0.0, 0.0, 10.0, 0.0, 0.0);
    int composed = 0;
    while (composed < 20 && hatch.ComposeTransform(tenfold))
        ++composed;
    EXPECT_EQ(composed, 7);
    EXPECT_DOUBLE_EQ(hatch.m_xform.m11, 1.0e7);

    hatch.m_spacing = 20.0;
    EXPECT_TRUE(hatch.EnforceMinimum());
    EXPECT_EQ(hatch.m_sampleWidth, 60.0);

    // Schema 1 has no tool-lift byte and keeps the default.
    CHatchVar stored;
    stored.m_toolLift = 0;
    Bytes bytes = Store(stored);
    bytes[0] = 1;
    const std::size_t toolLiftAt = 2 + 1 + 50 + 16 + 8 + 8 + 8 + 2;
    bytes.erase(bytes.begin() + static_cast<long>(toolLiftAt));
    CHatchVar back;
    Load(back, bytes);
    EXPECT_EQ(back.m_toolLift, 1);
}
