#include <cmath>
#include <memory>

#include "document/settings/drawset.h"
#include "platform/base/inputqueue.h"
#include "platform/ui/commondialogs.h"
#include "settingstest.h"
#include "shell/kvproginfo.h"
#include "tests/support/mutation.h"

using namespace settingstest;

namespace {

class DrawingSettingsTest : public SettingsTest {
protected:
    // Records of other classes that the drawing settings embed, as those classes write them
    // (their own tests pin their bytes).
    template <typename T>
    Bytes Embedded(T& object, int level) { return Store(object, level); }
};

// The attach record as its own layout gives it: version, the option bytes, the target size.
Bytes AttachRecord(int level)
{
    Rec r;
    r.W(level == 0 ? 4 : 5);
    r.B(1)                        // attach on
        .B(1).B(0).B(1).B(0)      // end points, mid points, nodes, centres
        .B(0).B(0).B(0).B(0)      // nearest, perpendicular, tangent, intersection
        .B(1);                    // construction points
    if (level > 0)
        r.B(1);                   // pads
    r.B(1).B(1).B(1)              // include text, options 13 and 14
        .W(2);                    // target size
    return r.bytes();
}

// Settings with a value of their own in every stored field.
void Distinct(CDrawSet& s)
{
    s.m_layoutSource = 0;
    s.m_sheet.Init(0);
    s.m_sheet.m_width = 300.0;
    s.m_deviceSheet.InitDeviceDefault();
    s.m_attach.m_attachOn = 1;
    s.m_origin = CDPoint(12.5, -7.25);
    s.m_gridVisible = 1;
    s.m_originVisible = 1;
    s.m_gridLock = 1;
    s.m_stepLock = 0;
    s.m_gridX = 5.0;
    s.m_gridY = 6.0;
    s.m_stepX = 0.5;
    s.m_stepY = 0.25;
    s.m_gridAngleKind = 0;
    s.m_coordKind = 0;
    s.m_gridStyle = 3;
    s.m_gridMinDensity = 8;
    s.m_gridInFront = 1;
    s.m_gridColour = 0x123456;
    s.m_showStep = 1;
    s.m_stepStyle = -2;
    s.m_stepColour = 77;
    s.m_scaleName = "1:2";
    s.m_scaleNum = 1.0;
    s.m_scaleDen = 2.0;
    s.m_radialLock = 1;
    s.m_radialStart = 15.0;
    s.m_radialStep = 30.0;
    s.m_radialLinesOnly = 1;
    for (int i = 0; i < kCustomColourCount; ++i)
        s.m_customColours[i] = 0x010000u * static_cast<COLORREF>(i);
}

// Rows 8 to 21 of the record, which every version writes alike but for row 15.
Rec Tail(const Bytes& head, bool withRow15)
{
    Rec r;
    r.Raw(head);
    r.B(0x11)                               // 8 view flags: origin visible (high), grid visible (low)
        .B(1).B(0)                          // 9, 10 grid lock, step lock
        .D(5.0).D(6.0).D(0.5).D(0.25)       // 11 grid and step spacings
        .D(0.0).D(90.0).D(0.0).D(1.57079632675)   // axis angles, degrees then radians
        .W(0).W(0).W(3).W(8)                // 12 angle kind, coordinate kind, style, density
        .B(1)                               // 13 grid in front
        .DW(0x123456);                      // 14 grid colour
    if (withRow15)
        r.B(1).W(0xFFFE).DW(77);            // 15 show step, reserved word (-2), reserved dword
    r.S("1:2").D(1.0).D(2.0)                // 16, 17 scale name, numerator, denominator
        .B(1).D(15.0).D(30.0)               // 18, 19 radial lock, start, step
        .B(1);                              // 20 radial lock on lines only
    for (unsigned i = 0; i < 16; ++i)
        r.DW(0x010000u * i);                // 21 custom colours
    return r;
}

}  // namespace

TEST_F(DrawingSettingsTest, EachSaveLevelWritesItsVersion)
{
    SelectEdition(kEditionSarvela);   // a grid dialog that keeps every grid value
    CDrawSet s;
    Distinct(s);

    for (int level = 0; level <= 2; ++level) {
        const unsigned version = level == 0 ? 4 : level == 1 ? 6 : 7;
        Rec head;
        head.W(version).Raw(Embedded(s.m_units, level));   // 1, 2 version and units
        if (version >= 6)
            head.W(0);                                      // 3 layout source
        head.Raw(Embedded(s.m_sheet, level));               // 4 current sheet
        if (version >= 6)
            head.Raw(Embedded(s.m_deviceSheet, level));     // 5 device sheet
        head.Raw(AttachRecord(level))                       // 6 attach
            .D(12.5).D(-7.25);                              // 7 origin, two bare doubles
        const Bytes expected = Tail(head, version >= 6);
        EXPECT_EQ(Store(s, level), expected) << "level " << level;

        CDrawSet back;
        Load(back, expected);
        EXPECT_EQ(back.m_origin.x, 12.5);
        EXPECT_EQ(back.m_gridStyle, 3);
        EXPECT_EQ(back.m_gridMinDensity, version >= 6 ? 8 : 4);   // 8 was the old default
        EXPECT_EQ(back.m_showStep, version >= 6 ? 1 : Profile().SecondaryGridOn);
        EXPECT_EQ(back.m_stepStyle, version >= 6 ? -2 : 0);
        EXPECT_EQ(back.m_scaleName, CString("1:2"));
        EXPECT_EQ(back.m_radialStep, 30.0);
        EXPECT_EQ(back.m_customColours[15], 0x0F0000u);
        EXPECT_EQ(back.m_sheet.m_width, 300.0);
        EXPECT_EQ(back.m_drawingSheet.m_width, 300.0);   // a drawing sheet is remembered as such
        EXPECT_EQ(back.m_attach.m_attachOn, 1);
    }
}

TEST_F(DrawingSettingsTest, OldRecordsKeepTheDefaultsOfWhatTheyLack)
{
    SelectEdition(kEditionSarvela);
    CDrawSet s;
    Distinct(s);
    CDrawSet reference;
    reference.SetDefaults(1);

    // Version 5: rows 1, 2, 4, 6, 7 and rows 8 to 21 with row 15; a device sheet is kept as
    // the device sheet too, and density 8 becomes 4.
    s.m_sheet.InitDeviceDefault();
    s.m_sheet.m_name = "Roland Stika, STX-7";
    Rec head5;
    head5.W(5).Raw(Embedded(s.m_units, 2)).Raw(Embedded(s.m_sheet, 2)).Raw(AttachRecord(2)).D(1.0).D(2.0);
    CDrawSet v5;
    Load(v5, Tail(head5, true));
    EXPECT_EQ(v5.m_gridMinDensity, 4);
    EXPECT_EQ(v5.m_layoutSource, 0);
    EXPECT_EQ(v5.m_deviceSheet.m_name, CString("Roland Stika, STX-7"));
    EXPECT_EQ(v5.m_showStep, 1);

    // A user sheet in an old record leaves the device sheet at its default.
    s.m_sheet.InitBoardDefault();
    Rec head4;
    head4.W(4).Raw(Embedded(s.m_units, 2)).Raw(Embedded(s.m_sheet, 2)).Raw(AttachRecord(2)).D(1.0).D(2.0);
    CDrawSet v4;
    Load(v4, Tail(head4, false));
    EXPECT_EQ(v4.m_deviceSheet.m_name, reference.m_deviceSheet.m_name);
    EXPECT_EQ(v4.m_gridMinDensity, 4);

    // Version 1: no origin, no view flags or locks, no radial lock switch, no lines-only
    // switch, no colours.
    Rec v1;
    v1.W(1).Raw(Embedded(s.m_units, 2)).Raw(Embedded(s.m_sheet, 2)).Raw(AttachRecord(2))
        .D(5.0).D(6.0).D(0.5).D(0.25).D(0.0).D(90.0).D(0.0).D(1.57079632675)
        .W(0).W(0).W(1).W(8).B(0).DW(0)
        .S("1:1").D(1.0).D(1.0)
        .D(0.0).D(45.0);
    CDrawSet old;
    old.m_customColours.fill(0);
    Load(old, v1);
    EXPECT_EQ(old.m_origin.x, 0.0);
    EXPECT_EQ(old.m_gridVisible, reference.m_gridVisible);
    EXPECT_EQ(old.m_stepLock, reference.m_stepLock);
    EXPECT_EQ(old.m_radialLock, reference.m_radialLock);
    EXPECT_EQ(old.m_radialLinesOnly, reference.m_radialLinesOnly);
    EXPECT_EQ(old.m_customColours, reference.m_customColours);
    EXPECT_EQ(old.m_gridMinDensity, 4);
    EXPECT_EQ(old.m_gridX, 5.0);
}

TEST_F(DrawingSettingsTest, BoardLayoutsAndColourDialog)
{
    SelectEdition(kEditionSarvela);
    CDrawSet s;
    Distinct(s);
    s.m_layoutSource = 2;
    s.m_sheet.InitBoardDefault();
    s.m_sheet.m_width = 150.0;
    const Bytes stored = Store(s, 2);

    CColorDialog::clrSavedCustom.fill(0xABCDEF);
    CDrawSet back;
    Load(back, stored);   // without the colour argument the dialog keeps its colours
    EXPECT_EQ(CColorDialog::clrSavedCustom[3], 0xABCDEFu);
    EXPECT_EQ(back.m_layoutSource, 2);
    EXPECT_EQ(back.m_boardSheet.m_width, 150.0);
    EXPECT_EQ(back.m_drawingSheet.m_name, CString(Profile().SheetName));

    CMemFile file(stored);
    CArchive ar(&file, CArchive::load);
    int flag = 0;
    back.SerializeEx(ar, 0, &flag, 1);
    EXPECT_EQ(CColorDialog::clrSavedCustom[3], 0x030000u);
}

TEST_F(DrawingSettingsTest, DefaultsByFlagAndEdition)
{
    SelectEdition(kEditionTracora);
    CDrawSet s;   // the constructor takes the fixed values
    EXPECT_EQ(s.m_gridX, 10.0);
    EXPECT_EQ(s.m_stepY, 1.0);
    EXPECT_EQ(s.m_gridStyle, 0);
    EXPECT_EQ(s.m_radialStep, 90.0);
    EXPECT_EQ(s.m_layoutSource, 0);
    EXPECT_EQ(s.m_sheet.m_name, CString("ISO A3"));
    EXPECT_EQ(s.m_scaleName, CString("1:1"));
    EXPECT_EQ(s.m_customColours[1], 0x0000FFu);
    EXPECT_EQ(s.m_customColours[8], 0xFFFFFFu);

    s.SetDefaults(1);
    EXPECT_EQ(s.m_gridX, Profile().LengthDefault10);
    EXPECT_EQ(s.m_stepX, Profile().LengthDefault11);
    EXPECT_EQ(s.m_gridStyle, Profile().GridStyle);
    EXPECT_EQ(s.m_showStep, 1);
    EXPECT_EQ(s.m_radialStep, Profile().RadialLockStep);
    EXPECT_EQ(s.m_radialLinesOnly, 1);
    EXPECT_EQ(s.m_layoutSource, 1);   // the board editions start on a board layout
    EXPECT_EQ(s.m_sheet.m_kind, kSheetUser);
    EXPECT_EQ(s.m_sheet.m_width, 101.6);

    SelectEdition(kEditionTornela);
    s.SetDefaults(1);
    EXPECT_EQ(s.m_customColours[1], 0xFFFFFFu);
    EXPECT_EQ(s.m_customColours[15], 0x800080u);
    EXPECT_EQ(s.FirstFreeCustomColour(), -1);
}

TEST_F(DrawingSettingsTest, EditionLimits)
{
    struct Case {
        int edition;
        int kindIn;
        int kindOut;
        double xAngle;
        int style;
    };
    // 18410 (board editions): orthogonal, appearance kept; 18290 (milling): orthogonal,
    // appearance fixed; 18394 (primary): isometric allowed with its own look.
    const Case cases[] = {
        {kEditionTracora, 1, 0, 0.0, 3},
        {kEditionTornela, 2, 0, 0.0, 0},
        {kEditionMinsela, 1, 1, 30.0, 4},
        {kEditionMinsela, 3, 0, 0.0, 0},
    };
    for (const Case& c : cases) {
        SelectEdition(c.edition);
        CDrawSet s;
        s.m_gridAngleKind = c.kindIn;
        s.m_xAxisAngle = 30.0;
        s.m_xAxisRad = 0.5;
        s.m_yAxisAngle = 100.0;
        s.m_gridStyle = 3;
        s.m_gridX = 3.0;
        s.ApplyEditionLimits();
        EXPECT_EQ(s.m_gridAngleKind, c.kindOut) << c.edition;
        EXPECT_EQ(s.m_coordKind, c.kindOut) << c.edition;
        EXPECT_EQ(s.m_xAxisAngle, c.xAngle) << c.edition;
        EXPECT_EQ(s.m_yAxisAngle, 90.0) << c.edition;
        EXPECT_EQ(s.m_yAxisRad, 1.57079632675) << c.edition;
        EXPECT_EQ(s.m_gridStyle, c.style) << c.edition;
    }
    // 18394 also takes the edition's spacings.
    SelectEdition(kEditionMinsela);
    CDrawSet p;
    p.m_gridX = 3.0;
    p.ApplyEditionLimits();
    EXPECT_EQ(p.m_gridX, Profile().LengthDefault10);

    // Origin, scale, radial lock and attach where the edition lacks them.
    SelectEdition(kEditionTornela);
    CDrawSet m;
    m.m_origin = CDPoint(5, 5);
    m.m_scaleName = "1:5";
    m.m_scaleDen = 5.0;
    m.ApplyEditionLimits();
    EXPECT_EQ(m.m_origin.x, 0.0);
    EXPECT_EQ(m.m_scaleName, CString("1:1"));
    EXPECT_EQ(m.m_scaleDen, 1.0);

    SelectEdition(kEditionTracoraMake);
    CDrawSet b;
    b.m_radialLock = 1;
    b.m_attach.m_attachOn = 1;
    b.ApplyEditionLimits();
    EXPECT_EQ(b.m_radialLock, 0);
    EXPECT_EQ(b.m_attach.m_attachOn, 0);

    SelectEdition(kEditionMinsela);   // no radial-lock settings dialog
    CDrawSet r;
    r.m_radialStep = 10.0;
    r.m_radialStart = 5.0;
    r.ApplyEditionLimits();
    EXPECT_EQ(r.m_radialStep, 45.0);
    EXPECT_EQ(r.m_radialStart, 0.0);
    EXPECT_EQ(r.m_radialLinesOnly, 1);

    // A stored isometric grid loads as orthogonal where the grid dialog is 18410.
    SelectEdition(kEditionSarvela);
    CDrawSet iso;
    iso.m_gridAngleKind = 1;
    iso.m_coordKind = 1;
    iso.m_xAxisAngle = 30.0;
    iso.m_xAxisRad = 0.5235987755833333;
    const Bytes stored = Store(iso, 2);
    SelectEdition(kEditionTracora);
    CDrawSet loaded;
    Load(loaded, stored);
    EXPECT_EQ(loaded.m_gridAngleKind, 0);
    EXPECT_EQ(loaded.m_xAxisAngle, 0.0);
    EXPECT_EQ(loaded.m_yAxisAngle, 90.0);
}

TEST_F(DrawingSettingsTest, CustomColours)
{
    SelectEdition(kEditionTracora);
    CDrawSet s;
    s.m_customColours.fill(0xFFFFFF);
    EXPECT_EQ(s.FirstFreeCustomColour(), 0);
    s.m_customColours[0] = 0;
    EXPECT_EQ(s.FirstFreeCustomColour(), 1);
    s.m_customColours[6] = 5;
    EXPECT_EQ(s.FirstFreeCustomColour(), 7);
    s.m_customColours[15] = 5;
    EXPECT_EQ(s.FirstFreeCustomColour(), -1);

    CDrawSet a, b;
    a.SetDefaultCustomColours();   // slots 0..7 used
    b.m_customColours.fill(0xFFFFFF);
    b.m_customColours[2] = 0x00FF00;   // already there
    b.m_customColours[4] = 0x111111;
    b.m_customColours[9] = 0x222222;
    a.MergeCustomColours(b);
    EXPECT_EQ(a.m_customColours[8], 0x111111u);
    EXPECT_EQ(a.m_customColours[9], 0x222222u);
    EXPECT_EQ(a.m_customColours[10], 0xFFFFFFu);

    CDrawSet white;
    white.m_customColours.fill(0xFFFFFF);
    const auto before = a.m_customColours;
    a.MergeCustomColours(white);
    EXPECT_EQ(a.m_customColours, before);

    // A full set, or the milling edition, takes nothing.
    a.m_customColours[15] = 0x333333;
    const auto full = a.m_customColours;
    b.m_customColours[5] = 0x444444;
    a.MergeCustomColours(b);
    EXPECT_EQ(a.m_customColours, full);
    SelectEdition(kEditionTornela);
    CDrawSet m;
    m.m_customColours.fill(0xFFFFFF);
    m.MergeCustomColours(b);
    EXPECT_EQ(m.FirstFreeCustomColour(), 0);
}

TEST_F(DrawingSettingsTest, SkewedAxesAndSpacing)
{
    CDrawSet s;
    const double axes[][2] = {{0, 90}, {30, 90}, {30, 150}, {-20, 70}, {45, 50}};
    for (const auto& ax : axes) {
        s.m_xAxisRad = ax[0] * 3.1415926535 / 180.0;
        s.m_yAxisRad = ax[1] * 3.1415926535 / 180.0;
        const CDPoint p(12.5, -3.75);
        CDPoint axial, back;
        s.ToSkewedAxes(p, axial, 0);
        s.FromSkewedAxes(axial, back);
        EXPECT_NEAR(back.x, p.x, 1e-9) << ax[0] << "/" << ax[1];
        EXPECT_NEAR(back.y, p.y, 1e-9) << ax[0] << "/" << ax[1];
    }
    // Orthogonal axes change nothing; the mirrored frame turns the first axis round.
    s.m_xAxisRad = 0.0;
    s.m_yAxisRad = 1.57079632675;
    CDPoint a;
    s.ToSkewedAxes(CDPoint(3, 4), a, 0);
    EXPECT_NEAR(a.x, 3.0, 1e-9);
    EXPECT_NEAR(a.y, 4.0, 1e-9);
    s.ToSkewedAxes(CDPoint(3, 4), a, 1);
    EXPECT_NEAR(a.x, -3.0, 1e-9);
    EXPECT_NEAR(a.y, 4.0, 1e-9);

    s.m_xAxisRad = 0.5235987755833333;   // 30 degrees
    CDRect out;
    s.RectToSkewedAxes(CDRect(0, 10, 10, 0), out, 0);
    CDPoint c;
    s.ToSkewedAxes(CDPoint(10, 0), c, 0);
    EXPECT_NEAR(out.right, c.x, 1e-9);
    EXPECT_LT(out.bottom, out.top);

    s.m_gridX = 10.0;
    s.m_stepY = 1.0;
    s.RescaleSpacing(0.0, 2.0);
    EXPECT_EQ(s.m_gridX, 10.0);
    s.RescaleSpacing(1.0, 2.0);
    EXPECT_EQ(s.m_gridX, 20.0);
    EXPECT_EQ(s.m_stepY, 2.0);
}

TEST_F(DrawingSettingsTest, RefusesLaterVersionsAndMalformedRecords)
{
    SelectEdition(kEditionSarvela);
    CDrawSet s;
    Distinct(s);
    const Bytes v7 = Store(s, 2);
    Bytes later = v7;
    later[0] = 8;
    CDrawSet d;
    d.m_gridX = 99.0;
    EXPECT_TRUE(RefusedAsTooNew(d, later));
    EXPECT_EQ(d.m_gridX, Profile().LengthDefault10);   // the defaults set before the version
    Bytes none = v7;
    none[0] = 0;
    EXPECT_TRUE(RefusedAsTooNew(d, none));

    // The style word is followed by the density (2), in front (1), colour (4), row 15 (7),
    // the scale (4 + 16), the radial lock (1 + 16 + 1) and the colours (64); 5 names no style.
    Bytes badStyle = v7;
    const std::size_t styleAt = v7.size() - (2 + 2 + 1 + 4 + 7 + 4 + 16 + 1 + 16 + 1 + 64);
    ASSERT_EQ(badStyle[styleAt], 3);
    badStyle[styleAt] = 5;
    EXPECT_TRUE(RefusedAsMalformed(d, badStyle));

    ExpectEveryCutRefused(v7, [] { return std::make_unique<CDrawSet>(); });
    LoadEveryMutation<CDrawSet>(v7, 2000);
}

TEST_F(DrawingSettingsTest, AUserAbortStopsAfterTheSheet)
{
    SelectEdition(kEditionSarvela);
    CDrawSet s;
    Distinct(s);
    const Bytes v7 = Store(s, 2);
    CInputQueue::Instance().Clear();
    CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
    CScriptedAnswerer answers;
    CDrawSet d;
    CMemFile file(v7);
    CArchive ar(&file, CArchive::load);
    int flag = 0;
    d.SerializeEx(ar, kAbortOnEscape, &flag);
    CInputQueue::Instance().Clear();
    EXPECT_EQ(flag, 1);
    EXPECT_GT(ar.GetBytesRemaining(), 0u);                // the rest is left unread
    EXPECT_EQ(d.m_gridX, Profile().LengthDefault10);      // and keeps the defaults
    EXPECT_EQ(d.m_scaleName, CString("1:1"));
}
