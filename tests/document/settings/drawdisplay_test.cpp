#include <memory>

#include "document/settings/drawdisplay.h"
#include "settingstest.h"
#include "shell/kvproginfo.h"
#include "tests/support/mutation.h"

using namespace settingstest;

namespace {

class DisplaySettingsTest : public SettingsTest {};

// What a hand-made old record says where the rows differ between versions.
struct OldRecord {
    unsigned version = 21;
    DWORD oldBackdrop = 0x00FF00;     // versions up to 15
    unsigned oldConstructionFlag = 1; // versions 8 to 13
    unsigned singlePointMode = 1;     // versions 2 to 7
    Bytes modeBytes;                  // versions 8 to 16: the bytes of the old output modes
    unsigned printerPacked = 0x11;    // version 17 on
    unsigned hideGuide = 1;
};

// A record of any version, written row by row as the display record's layout gives them,
// with a value of its own in every field.
Bytes HandRecord(const OldRecord& o)
{
    const unsigned v = o.version;
    Rec r;
    r.W(v);                                  // 1 version
    r.W(3);                                  // 2 cursor: large cross
    r.B(1).B(0);                             // 3 with arrow, jump to attach
    r.W(1);                                  // 4 cursor colour mode: fixed
    r.DW(0x112233);                          // 5 cursor colour
    if (v >= 18)
        r.DW(0x445566);                      // 6 cursor fill colour
    if (v >= 16)
        r.W(5).W(0);                         // 7 backdrop brush: schema 5, no fill
    else
        r.DW(o.oldBackdrop);                 // 7 backdrop as a colour
    r.DW(0x010101).DW(0x020202);             // 8 board colour, border colour
    r.W(3).D(4.5);                           // 9 board border style, width
    r.DW(0x030303).DW(0x040404);             // 10 guide colours
    r.W(2).D(2.5);                           // 11 guide border style, width
    r.B(o.hideGuide);                        // 12 hide design guide
    r.B(1);                                  // 13 show invisible
    r.DW(0x050505);                          // 14 invisible colour
    if (v >= 8 && v <= 13)
        r.B(o.oldConstructionFlag);          // 15 old construction-point flag
    if (v >= 8)
        r.B(1);                              // 16 encircle single points
    else if (v >= 2)
        r.W(o.singlePointMode);              // 16 the old single-point mode
    if (v >= 2)
        r.DW(0x060606).W(11);                // 17, 18 single point colour and size
    if (v >= 6)
        r.B(0).W(13).DW(0x070707);           // 19 constant, 20 origin handle size and colour
    if (v >= 16)
        r.DW(0x080808).DW(0x090909).DW(0x0A0A0A);   // 21 character frame colours
    r.DW(0x0B0B0B);                          // 22 selected objects
    if (v >= 2)
        r.DW(0x0C0C0C).DW(0x0D0D0D).DW(0x0E0E0E);   // 23 groups, edit, selected edit
    r.DW(0x0F0F0F).DW(0x101010).DW(0x111111).DW(0x121212);   // 24 box and handle colours
    r.W(5);                                  // 25 handle size
    if (v == 2)
        r.DW(0xDEAD).DW(0xBEEF);             // 25 two values of version 2, ignored
    r.W(1);                                  // 26 aspect button
    if (v >= 2) {
        r.B(0).B(1).B(0).B(1);               // 27 marquee handles
        r.W(2);                              // 28 palette option
        for (unsigned i = 0; i < 7; ++i)
            r.DW(0x212121 + i);              // 29 marker colours
        r.W(20);                             // 30 handle margin
        r.W(1).W(0);                         // 31 text and curve redraw speed
    }
    if (v >= 16)
        r.W(0);                              // 32 constant
    r.W(2);                                  // 33 right button use
    r.B(0);                                  // 34 auto pop-up
    if (v >= 6)
        r.W(2).B(1);                         // 35 boundary fill routine, force lock
    r.B(0);                                  // 36 modal dialogs
    if (v >= 2)
        r.W(5).W(0).B(1);                    // 37 spare option, 38 marquee right button, 39 drag
    if (v >= 5)
        r.W(2);                              // 40 paste grouping
    if (v >= 7)
        r.B(0).B(1);                         // 41 spare option, thin grey cursor
    if (v >= 21)
        r.W(0);                              // 42 clipping method: trim
    if (v >= 17) {
        r.W(2).W(2).W(0).W(1);               // 43 screen modes
        r.B(0);                              // 44 screen clip vectors
        r.W(0).W(1).W(0).W(1);               // 45 printer modes
        r.B(0).B(1);                         // 46 printer clip vectors, arcs
        r.B(o.printerPacked);                // 47 wide paths and keep-text
        r.W(2).W(2).W(1).W(0);               // 48 metafile modes
        r.B(0).B(0).B(1).B(1);               // 49 metafile clip, arcs, wide paths, end points
        r.W(1).W(1);                         // 50 fill graphics modes
    } else if (v >= 8) {
        r.Raw(o.modeBytes);                  // the old output-mode bytes
    }
    if (v >= 8)
        r.B(0).D(0.5).B(0).D(0.6).B(0).D(0.7).B(0).D(0.8).B(0).D(0.9);   // 51 tightness pairs
    if (v >= 12)
        r.DW(1000).DW(2000).DW(3);           // 52 bitmap limits
    if (v >= 9)
        r.DW(0x131313).DW(0x141414).DW(0x151515).DW(0x161616).B(1);   // 53, 54 board colours, x-ray
    if (v >= 12)
        r.W(2);                              // 55 load option
    if (v >= 14)
        r.DW(0x171717).W(1).DW(0x181818).W(0).W(7);   // 56, 57 clip paths, construction points
    if (v >= 18)
        r.B(1).B(1).B(0).B(1);               // 58 clipboard formats
    if (v >= 20)
        for (unsigned i = 0; i < 16; ++i)
            r.W(100 + i);                    // 59 spare words
    return r.bytes();
}

}  // namespace

TEST_F(DisplaySettingsTest, DefaultsFollowTheEdition)
{
    SelectEdition(kEditionTracora);
    CDrawDisplay d;
    d.SetDefaults();
    EXPECT_EQ(d.m_cursorType, kCursorSmallCross);
    EXPECT_EQ(d.m_cursorWidth, 5);
    EXPECT_EQ(d.m_cursorColourMode, 1);
    EXPECT_EQ(d.m_cursorColour, 0u);
    EXPECT_EQ(d.m_hideGuide, 1);
    EXPECT_EQ(d.m_boundaryFillRoutine, 0);
    EXPECT_EQ(d.m_clippingMethod, 1);
    EXPECT_EQ(d.m_metaArcs, 1);
    EXPECT_EQ(d.m_handleMargin, d.m_handleSize + 2);
    EXPECT_EQ(d.m_redrawStep1, 1);
    EXPECT_EQ(d.m_screenBitmap, 2);
    EXPECT_EQ(d.m_metaBitmap, 1);
    EXPECT_EQ(d.m_metaPattern, 1);
    EXPECT_EQ(d.m_printKeepText, 1);
    EXPECT_EQ(d.m_exportTightness, 0.1);
    EXPECT_EQ(d.m_acornTightness, 0.2);
    EXPECT_EQ(d.m_bitmapPixelLimit1, 163374);
    EXPECT_EQ(d.m_markerColours[6], 0x0000FFu);
    EXPECT_EQ(d.m_clipEmf, 1);
    EXPECT_EQ(d.m_constructionDisplay, kMarkerOnTop);

    SelectEdition(kEditionMinsela);
    d.SetDefaults();
    EXPECT_EQ(d.m_cursorColourMode, 0);
    EXPECT_EQ(d.m_cursorColour, 0xC0C0C0u);
    EXPECT_EQ(d.m_hideGuide, 0);
    EXPECT_EQ(d.m_boundaryFillRoutine, 1);
    SelectEdition(kEditionTornela);
    d.SetDefaults();
    EXPECT_EQ(d.m_metaArcs, 0);
}

TEST_F(DisplaySettingsTest, CursorExtentAndRedrawSteps)
{
    CDrawDisplay d;
    d.SetDefaults();
    d.SetCursorType(kCursorLargeCross);
    EXPECT_EQ(d.m_cursorWidth, 15);
    d.SetCursorType(kCursorDot);   // keeps the last extent
    EXPECT_EQ(d.m_cursorType, kCursorDot);
    EXPECT_EQ(d.m_cursorWidth, 15);
    EXPECT_EQ(d.m_cursorHeight, 15);
    d.SetCursorType(kCursorCrossHairs);
    EXPECT_GT(d.m_cursorWidth, 15);

    d.m_curveRedrawSpeed = 0;
    d.UpdateRedrawSteps();
    EXPECT_EQ(d.m_redrawStep1, 2);
    EXPECT_EQ(d.m_redrawStep2, 4);
    d.m_curveRedrawSpeed = 7;
    d.UpdateRedrawSteps();
    EXPECT_EQ(d.m_redrawStep2, 4);

    d.m_screenVector = d.m_screenBitmap = 2;
    d.m_printVector = 2;
    d.m_printBitmap = 1;
    d.m_metaVector = d.m_metaBitmap = 2;
    EXPECT_TRUE(d.IsModePairA2());
    EXPECT_FALSE(d.IsModePairC2());
    EXPECT_TRUE(d.IsModePairB2());
}

TEST_F(DisplaySettingsTest, TheNewestRecordRoundTrips)
{
    SelectEdition(kEditionTracora);
    OldRecord o;
    const Bytes v21 = HandRecord(o);
    CDrawDisplay d;
    Load(d, v21);
    EXPECT_EQ(d.m_cursorType, kCursorLargeCross);
    EXPECT_EQ(d.m_cursorWidth, 15);
    EXPECT_EQ(d.m_cursorFillColour, 0x445566u);
    EXPECT_TRUE(d.m_backdrop.IsEmpty());
    EXPECT_EQ(d.m_boardBorderWidth, 4.5);
    EXPECT_EQ(d.m_hideGuide, 1);
    EXPECT_EQ(d.m_charBorderColour, 0x0A0A0Au);
    EXPECT_EQ(d.m_markerColours[6], 0x212127u);
    EXPECT_EQ(d.m_handleMargin, 20);
    EXPECT_EQ(d.m_redrawStep1, 2);   // from the loaded curve speed 0
    EXPECT_EQ(d.m_boundaryFillRoutine, 2);
    EXPECT_EQ(d.m_thinGreyCursor, 1);
    EXPECT_EQ(d.m_clippingMethod, 0);
    EXPECT_EQ(d.m_printWidePaths, 1);
    EXPECT_EQ(d.m_printKeepText, 0);
    EXPECT_EQ(d.m_metaEndPoints, 1);
    EXPECT_EQ(d.m_metaUseTightness, 0);
    EXPECT_EQ(d.m_acornTightness, 0.9);
    EXPECT_EQ(d.m_bitmapPixelLimit2, 2000);
    EXPECT_EQ(d.m_loadOption, 2);
    EXPECT_EQ(d.m_constructionSize, 7);
    EXPECT_EQ(d.m_clipWmf, 1);
    EXPECT_EQ(d.m_spareWords[15], 115);

    // Setup files are written at the default save level only.
    EXPECT_EQ(Store(d, 2), v21);

    // The drawing edition writes version 20, without the clipping method.
    SelectEdition(kEditionPlenara);
    o.version = 20;
    const Bytes v20 = HandRecord(o);
    EXPECT_EQ(Store(d, 2), v20);
    CDrawDisplay e;
    e.SetDefaults();
    e.m_clippingMethod = 5;
    Load(e, v20);
    EXPECT_EQ(e.m_clippingMethod, Profile().ClipMethod);
}

TEST_F(DisplaySettingsTest, PrinterPackedByte)
{
    SelectEdition(kEditionTracora);
    struct Case {
        unsigned byte;
        int widePaths;
        int keepText;
    };
    for (const Case& c : {Case{0x11, 1, 0}, Case{0x01, 1, 1}, Case{0x10, 0, 0}, Case{0x00, 0, 1}}) {
        OldRecord o;
        o.printerPacked = c.byte;
        const Bytes rec = HandRecord(o);
        CDrawDisplay d;
        Load(d, rec);
        EXPECT_EQ(d.m_printWidePaths, c.widePaths) << c.byte;
        EXPECT_EQ(d.m_printKeepText, c.keepText) << c.byte;
        EXPECT_EQ(Store(d, 2), rec);
    }
}

TEST_F(DisplaySettingsTest, OldBackdropColours)
{
    SelectEdition(kEditionTracora);
    CDrawDisplay reference;
    reference.SetDefaults();

    OldRecord o;
    o.version = 15;
    o.modeBytes = Bytes(15, 0);
    o.oldBackdrop = 0xFFFF80;
    CDrawDisplay d;
    Load(d, HandRecord(o));
    EXPECT_TRUE(d.m_backdrop.IsSameAs(reference.m_backdrop));   // the backdrop preset

    o.oldBackdrop = 0x00FF00;
    Load(d, HandRecord(o));
    EXPECT_TRUE(d.m_backdrop.IsSolid());
    EXPECT_EQ(d.m_backdrop.GetFillColour(), 0x00FF00u);
}

TEST_F(DisplaySettingsTest, OutputModesOfVersionsEightToSixteen)
{
    SelectEdition(kEditionTracora);
    // Version 16 carries fifteen bytes: screen basic, printer basic, screen bitmap, screen
    // both, (screen clip), (printer arcs), printer wide paths, (printer bitmap), printer both,
    // (printer clip), metafile arcs, metafile wide paths, metafile end points, metafile bitmap,
    // metafile both.
    OldRecord o;
    o.version = 16;
    o.modeBytes = {1, 1, 0, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0};
    CDrawDisplay d;
    Load(d, HandRecord(o));
    EXPECT_EQ(d.m_screenVector, 0);   // basic
    EXPECT_EQ(d.m_screenBitmap, 1);
    EXPECT_EQ(d.m_printVector, 2);    // "both" wins over "basic" read before it
    EXPECT_EQ(d.m_printBitmap, 2);
    EXPECT_EQ(d.m_printArcs, 0);
    EXPECT_EQ(d.m_printWidePaths, 1);
    EXPECT_EQ(d.m_metaArcs, 0);
    EXPECT_EQ(d.m_metaWidePaths, 1);
    EXPECT_EQ(d.m_metaEndPoints, 1);
    EXPECT_EQ(d.m_metaBitmap, 2);
    EXPECT_EQ(d.m_metaVector, 1);
    // The first three tightness pairs are reset, the last two kept.
    EXPECT_EQ(d.m_metaUseTightness, 1);
    EXPECT_EQ(d.m_cncTightness, 0.01);
    EXPECT_EQ(d.m_exportUseTightness, 0);
    EXPECT_EQ(d.m_exportTightness, 0.8);
    // Bitmap limits are read but only kept from version 19.
    EXPECT_EQ(d.m_bitmapPixelLimit1, 163374);
    EXPECT_EQ(d.m_charFrameColour, 0x080808u);

    // Version 8 carries five of them: printer arcs, printer wide paths, metafile arcs,
    // metafile end points (and the ignored printer arcs byte first).
    o.version = 8;
    o.modeBytes = {1, 3, 1, 1};
    CDrawDisplay e;
    Load(e, HandRecord(o));
    EXPECT_EQ(e.m_printArcs, 0);
    EXPECT_EQ(e.m_printWidePaths, 3);
    EXPECT_EQ(e.m_metaArcs, 1);
    EXPECT_EQ(e.m_metaEndPoints, 1);
    EXPECT_EQ(e.m_screenVector, 1);
    EXPECT_EQ(e.m_printBitmap, 2);
    EXPECT_EQ(e.m_solderColour, 0x0000FFu);   // board colours from version 9
    EXPECT_EQ(e.m_constructionDisplay, kMarkerShown);
    EXPECT_EQ(e.m_constructionColour, 0x060606u);
    EXPECT_EQ(e.m_constructionSize, 11);
}

TEST_F(DisplaySettingsTest, SinglePointModesBeforeVersionEight)
{
    SelectEdition(kEditionTracora);
    struct Case {
        unsigned version;
        unsigned mode;
        int encircle;
        int construction;
    };
    const Case cases[] = {
        {5, 2, 0, kMarkerHidden},
        {5, 1, 1, kMarkerShown},
        {7, 0, 0, kMarkerShown},
        {3, 9, 0, kMarkerShown},   // a mode without construction setting: shown
    };
    for (const Case& c : cases) {
        OldRecord o;
        o.version = c.version;
        o.singlePointMode = c.mode;
        CDrawDisplay d;
        Load(d, HandRecord(o));
        EXPECT_EQ(d.m_encircleSinglePoints, c.encircle) << c.version << "/" << c.mode;
        EXPECT_EQ(d.m_constructionDisplay, c.construction) << c.version << "/" << c.mode;
        EXPECT_EQ(d.m_constructionSize, 11);
        EXPECT_EQ(d.m_handleMargin, 7);   // the handle size + 2
        EXPECT_EQ(d.m_metaUseTightness, 1);
        EXPECT_EQ(d.m_metaTightness, 0.01);
        EXPECT_EQ(d.m_screenVector, 1);
        EXPECT_EQ(d.m_printBitmap, 2);
    }
    // Version 3 stores no single-point colour yet (read and dropped), version 4 does.
    OldRecord o;
    o.version = 3;
    CDrawDisplay d;
    Load(d, HandRecord(o));
    EXPECT_EQ(d.m_singlePointColour, 0xC0C0C0u);
    EXPECT_EQ(d.m_constructionColour, 0xC0C0C0u);
    EXPECT_EQ(d.m_spareOption1, 5);
    o.version = 4;
    Load(d, HandRecord(o));
    EXPECT_EQ(d.m_singlePointColour, 0x060606u);
    // Versions 8 to 13 keep the old construction flag apart.
    o.version = 13;
    o.oldConstructionFlag = 0;
    o.modeBytes = Bytes(9, 0);
    Load(d, HandRecord(o));
    EXPECT_EQ(d.m_constructionDisplay, kMarkerHidden);
    EXPECT_EQ(d.m_encircleSinglePoints, 1);
    // Version 2 has two values after the handle size; version 1 lacks most marquee fields.
    o.version = 2;
    Load(d, HandRecord(o));
    EXPECT_EQ(d.m_aspectButton, 1);
    EXPECT_EQ(d.m_spareOption1, 1);
    o.version = 1;
    Load(d, HandRecord(o));
    EXPECT_EQ(d.m_selGroupsColour, 0xFF00FFu);
    EXPECT_EQ(d.m_handleSize, 5);
    EXPECT_EQ(d.m_constructionDisplay, kMarkerShown);
}

TEST_F(DisplaySettingsTest, HiddenGuideOnlyWhereTheEditionHidesIt)
{
    OldRecord o;
    CDrawDisplay d;
    SelectEdition(kEditionSarvela);   // profile default 0: the guide stays shown
    Load(d, HandRecord(o));
    EXPECT_EQ(d.m_hideGuide, 0);
    SelectEdition(kEditionTracora);
    Load(d, HandRecord(o));
    EXPECT_EQ(d.m_hideGuide, 1);
}

TEST_F(DisplaySettingsTest, RefusesLaterVersionsAndMalformedRecords)
{
    SelectEdition(kEditionTracora);
    const Bytes v21 = HandRecord(OldRecord{});
    CDrawDisplay d;
    d.SetDefaults();
    Bytes later = v21;
    later[0] = 22;
    EXPECT_TRUE(RefusedAsTooNew(d, later));
    EXPECT_EQ(d.m_cursorType, kCursorSmallCross);   // the defaults set before the version

    Bytes none = v21;
    none[0] = 0;
    EXPECT_TRUE(RefusedAsTooNew(d, none));

    Bytes badCursor = v21;
    badCursor[2] = 5;   // no cursor type 5
    EXPECT_TRUE(RefusedAsMalformed(d, badCursor));

    ExpectEveryCutRefused(v21, [] { return std::make_unique<CDrawDisplay>(); });

    LoadEveryMutation<CDrawDisplay>(v21, 3000);
}
