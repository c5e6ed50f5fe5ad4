#include <gtest/gtest.h>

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
    // A solid fill copied onto a solid fill takes all its values, the fill transform among
    // them, and the two stay separate fills afterwards; other kinds replace the fill.
    CShapeBrush source(kFillSolid, 0x123456);
    source.SetFillAngle(30.0);
    source.SetOptionB(0);
    source.SetOptionC(1);
    source.SetOptionD(1);
    source.GetFill()->m_transformed = 1;
    source.GetFill()->m_xform.dx = 5.0;
    for (CShapeBrush target : {CShapeBrush(kFillSolid, 0x10), CShapeBrush(kFillHatch), CShapeBrush()}) {
        target.CopyFrom(source);
        EXPECT_FALSE(target.Differs(source));
        EXPECT_TRUE(target.GetFill()->BaseEquals(*source.GetFill()));
        EXPECT_NE(target.GetFill(), source.GetFill());
        target.SetFillColour(0x10);
        EXPECT_EQ(source.GetFillColour(), 0x123456u);
    }
    CShapeBrush solid(kFillSolid, 0x10);
    solid.CopyFrom(CShapeBrush(kFillHatch));
    EXPECT_TRUE(solid.IsHatch());
    solid.CopyFrom(CShapeBrush());
    EXPECT_TRUE(solid.IsEmpty());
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
