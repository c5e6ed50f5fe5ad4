/*
 * Pins the stored form and the rules of sheet presets, the standard sheet list and the scales.
 * Records are built field by field with Rec and compared with what Store gives at a save level,
 * then loaded again to see what each version fills in. The level chooses the version written,
 * while a load goes by the version in the record and, for some fields, by the edition in the
 * profile at that moment. Tests that depend on the edition or its profile settings therefore
 * change them before the call that uses them.
 */
#include <memory>

#include "document/settings/scale.h"
#include "document/settings/shpreset.h"
#include "document/settings/shpresetlist.h"
#include "settingstest.h"
#include "shell/kvproginfo.h"
#include "tests/support/mutation.h"

using namespace settingstest;

namespace {

class SheetPresetTest : public SettingsTest {};

// A user sheet with every field set apart from its default, so that a field out of place shows.
CShPreset DistinctSheet()
{
    CShPreset s;
    // Init gives every field a starting value first; the lines below then move them away from it.
    s.Init(0);
    s.m_kind = kSheetDevice;
    // The long standard name is needed here: it is stored in short form and must come back long.
    s.m_name = "ISO A3 (420mm x 297mm)";
    s.m_width = 400.0;
    s.m_height = 300.0;
    s.m_guideWidth = 380.0;
    s.m_guideHeight = 280.0;
    s.m_guideX = 10.0;
    s.m_guideY = 20.0;
    s.m_presetFlag = 1;
    s.m_rotated = 1;
    s.m_deviceOption = 1;
    s.m_metric = 0;
    s.m_useRegMarks = 1;
    s.m_regMarkStyle = kRegMarksOpas;
    s.m_regApartX = 300.0;
    s.m_regApartY = 200.0;
    s.m_regOffsetX = 5.0;
    s.m_regOffsetY = 6.0;
    s.m_regSize = 7.0;
    s.m_regLineWidth = 0.25;
    s.m_useRotary = 1;
    s.m_rotaryDiameter = 40.0;
    s.m_rotaryStart = 100.0;
    s.m_rotaryWidth = 60.0;
    // Not 40 times pi, which would be about 125.66, so a loader that worked the circumference out
    // from the diameter instead of reading it would be caught.
    s.m_rotaryCirc = 125.0;
    s.m_rotaryAngle = 180.0;
    return s;
}

// The common head of every version: kind, the short name and the six sizes.
Rec Head(unsigned version)
{
    // The head takes 59 bytes: two words, a length byte with six letters, and six doubles of eight
    // bytes. What follows it depends on the version.
    Rec r;
    r.W(version)       // version
        .W(1)          // kind: CNC device
        .S("ISO A3")   // the standard name in its short form
        .D(400.0).D(300.0)     // material size
        .D(380.0).D(280.0)     // design guide
        .D(10.0).D(20.0);      // guide offset
    return r;
}

}  // namespace

TEST_F(SheetPresetTest, EachSaveLevelWritesItsVersion)
{
    // One sheet goes through every level: 0 gives version 2, 1 gives version 4, and 2 gives
    // version 6. Fields that an older version has no room for are dropped without a message.
    CShPreset sheet = DistinctSheet();

    Rec v2 = Head(2);
    v2.B(1)     // rotated
        .B(1);  // preset flag
    EXPECT_EQ(Store(sheet, 0), v2.bytes());

    Rec v4 = Head(4);
    v4.B(1)      // rotated
        .B(1)    // preset flag
        .W(0);   // metric: imperial
    EXPECT_EQ(Store(sheet, 1), v4.bytes());

    Rec v6 = Head(6);
    // Version 6 puts the device option between the rotation and the preset flag, so its tail is
    // not simply the version 4 tail with more added. A reader has to choose the order by version.
    v6.B(1)      // rotated
        .B(1)    // device option
        .B(1)    // preset flag
        .W(0)    // metric
        .B(1)    // registration marks used
        .W(1)    // style: OPAS
        .D(300.0).D(200.0).D(5.0).D(6.0).D(7.0).D(0.25)   // apart, offset, size, line width
        .B(1)    // rotary used
        .D(40.0).D(100.0).D(60.0)   // diameter, start, width
        .D(180.0)                   // the angle comes before the circumference
        .D(125.0);
    EXPECT_EQ(Store(sheet, 2), v6.bytes());
    // The save-as setting 3 writes the newest layout too.
    EXPECT_EQ(Store(sheet, 3), v6.bytes());

    CShPreset back;
    Load(back, v6);
    EXPECT_EQ(back.m_name, CString("ISO A3 (420mm x 297mm)"));
    EXPECT_TRUE(back.Equals(sheet));
    // Equals passes over rotation, device option, preset flag and units, so these four are checked
    // one by one.
    EXPECT_EQ(back.m_rotated, 1);
    EXPECT_EQ(back.m_deviceOption, 1);
    EXPECT_EQ(back.m_presetFlag, 1);
    EXPECT_EQ(back.m_metric, 0);
    EXPECT_EQ(back.m_rotaryAngle, 180.0);
    EXPECT_EQ(back.m_rotaryCirc, 125.0);
}

TEST_F(SheetPresetTest, PinsTheByteFormOfDoublesAndNames)
{
    // The fixed "ISO A3" sheet at level 0, written out in raw hex.
    CShPreset sheet;
    sheet.Init(0);
    // Numbers are stored low byte first and doubles in IEEE form: 420 is 1.640625 times 2 to the
    // 8th, which is hex 407A4 followed by zeros, so the bytes end in 40 7A 40. These bytes do not
    // go through Rec, so a mistake shared by Rec and the archive would show here.
    const Bytes expected = {
        0x02, 0x00,                                       // version 2
        0x00, 0x00,                                       // kind 0
        0x06, 'I', 'S', 'O', ' ', 'A', '3',               // name
        0, 0, 0, 0, 0, 0x40, 0x7A, 0x40,                  // 420.0
        0, 0, 0, 0, 0, 0x90, 0x72, 0x40,                  // 297.0
        0, 0, 0, 0, 0, 0x40, 0x7A, 0x40,                  // guide 420.0
        0, 0, 0, 0, 0, 0x90, 0x72, 0x40,                  // guide 297.0
        0, 0, 0, 0, 0, 0, 0, 0,                           // offset x
        0, 0, 0, 0, 0, 0, 0, 0,                           // offset y
        0x00,                                             // rotated
        0x00,                                             // preset flag
    };
    EXPECT_EQ(Store(sheet, 0), expected);
    // Stored short, it loads with its long name.
    CShPreset back;
    Load(back, expected);
    EXPECT_EQ(back.m_name, CString("ISO A3 (420mm x 297mm)"));
}

TEST_F(SheetPresetTest, OlderVersionsTakeDefaultsForWhatTheyLack)
{
    // Version 2: no metric word, no marks, no rotary, no device option.
    Rec v2 = Head(2);
    // The two bytes differ, so this also settles that the rotation comes before the preset flag.
    v2.B(1).B(0);
    CShPreset s;
    // Set beforehand to show that the load does not keep the old value but takes the edition's
    // SheetFlagB.
    s.m_deviceOption = 1;
    Load(s, v2);
    EXPECT_EQ(s.m_metric, 1);
    EXPECT_EQ(s.m_rotated, 1);
    EXPECT_EQ(s.m_deviceOption, Profile().SheetFlagB);
    EXPECT_EQ(s.m_useRegMarks, 0);
    EXPECT_EQ(s.m_regApartX, 380.0);   // marks reset from the loaded design guide
    EXPECT_EQ(s.m_regApartY, 280.0);
    EXPECT_EQ(s.m_regOffsetX, 10.0);
    EXPECT_EQ(s.m_regOffsetY, 20.0);
    EXPECT_EQ(s.m_regSize, 10.0);
    EXPECT_EQ(s.m_regLineWidth, 0.5);
    EXPECT_EQ(s.m_rotaryDiameter, 50.0);
    // The default circumference is the default diameter times pi to ten decimals: 50 times
    // 3.1415926535. A more exact pi would fail this comparison.
    EXPECT_EQ(s.m_rotaryCirc, 157.079632675);

    // Version 1 carries two more sizes after the guide; a standard sheet's guide is its size.
    Rec v1;
    // The stored guide of 100 by 50 at 3, 4 is read and then given up for kind 0: the guide
    // becomes 297 by 210 at 0, 0. The record ends after the two ignored sizes, with no rotation or
    // flag bytes.
    v1.W(1).W(0).S("ISO A4").D(297.0).D(210.0).D(100.0).D(50.0).D(3.0).D(4.0)
        .D(1.0).D(2.0);   // two sizes of the first release, ignored
    Load(s, v1);
    EXPECT_EQ(s.m_name, CString("ISO A4 (297mm x 210mm)"));
    EXPECT_EQ(s.m_guideWidth, 297.0);
    EXPECT_EQ(s.m_guideHeight, 210.0);
    EXPECT_EQ(s.m_guideX, 0.0);
    EXPECT_EQ(s.m_guideY, 0.0);
    EXPECT_EQ(s.m_metric, 1);

    // A first-release user sheet keeps its stored guide.
    Rec v1user;
    // Kind 3 is a user sheet, so the same guide numbers are kept this time; the empty name is
    // stored as a length of 0.
    v1user.W(1).W(3).S("").D(297.0).D(210.0).D(100.0).D(50.0).D(3.0).D(4.0).D(1.0).D(2.0);
    Load(s, v1user);
    EXPECT_EQ(s.m_kind, kSheetUser);
    EXPECT_EQ(s.m_guideWidth, 100.0);
    EXPECT_EQ(s.m_guideX, 3.0);
}

TEST_F(SheetPresetTest, OldDeviceNamesAreReplacedUpToVersionThree)
{
    struct Case {
        unsigned version;
        const char* stored;
        const char* loaded;
    };
    // Two limits are at work. The Modela and mill names are replaced up to version 3 and left
    // alone from version 4 on, while the HPGL plotter name is replaced in version 1 only, so
    // version 2 still loads as "Generic".
    const Case cases[] = {
        {3, "Roland Modela (single)", "Roland Modela MDX-3 (single)"},
        {2, "Roland Modela (multi)", "Roland Modela MDX-3 (multi)"},
        {3, "Conect mill CMC M-10", "Conect mill CNC M-10"},
        {1, "Conect mill CMC M-20", "Conect mill CNC M-20"},
        {4, "Roland Modela (single)", "Roland Modela (single)"},
        {1, "Generic HPGL plotter", "General HPGL plotter"},
        {2, "Generic HPGL plotter", "Generic HPGL plotter"},
        {4, "Legal (14in x 8.5in)", "Legal (14in x 8.5in)"},
    };
    for (const Case& c : cases) {
        Rec r;
        r.W(c.version).W(1).S(c.stored).D(1).D(1).D(1).D(1).D(0).D(0);
        // The tail grows with the version: 1 has two extra sizes, 2 has two flag bytes in their
        // place, and 3 and 4 add the metric word.
        if (c.version == 1)
            r.D(0).D(0);
        if (c.version >= 2)
            r.B(0).B(0);
        if (c.version >= 3)
            r.W(1);
        CShPreset s;
        Load(s, r);
        EXPECT_EQ(s.m_name, CString(c.loaded)) << c.stored << " version " << c.version;
    }
}

TEST_F(SheetPresetTest, RefusesLaterVersionsTruncationAndUnknownKinds)
{
    CShPreset sheet = DistinctSheet();
    Bytes v6 = Store(sheet, 2);

    Bytes later = v6;
    later[0] = 7;
    CShPreset s;
    s.m_name = "kept";
    EXPECT_TRUE(RefusedAsTooNew(s, later));

    Bytes none = v6;
    // Version 0 has never been valid, and it is refused in the same way as a later version.
    none[0] = 0;
    EXPECT_TRUE(RefusedAsTooNew(s, none));

    Bytes badKind = v6;
    // Byte 2 is the low byte of the kind, straight after the version word. A bad kind counts as a
    // malformed record, not as one that is too new.
    badKind[2] = 5;   // no sheet kind 5
    EXPECT_TRUE(RefusedAsMalformed(s, badKind));

    ExpectEveryCutRefused(v6, [] { return std::make_unique<CShPreset>(); });
}

TEST_F(SheetPresetTest, SurvivesDamagedRecords)
{
    CShPreset sheet = DistinctSheet();
    // Only survival is tested: a changed record may load or be refused, and no field is compared.
    LoadEveryMutation<CShPreset>(Store(sheet, 2), 3000);
}

TEST_F(SheetPresetTest, AnAbortPendingLeavesTheSheetUntouched)
{
    CShPreset sheet = DistinctSheet();
    Bytes v6 = Store(sheet, 2);
    CShPreset s;
    s.m_name = "kept";
    CMemFile file(v6);
    CArchive ar(&file, CArchive::load);
    // The flag is up before the call, so the sheet must return without taking a single byte from
    // the archive.
    int flag = 1;
    s.SerializeEx(ar, kAbortOnEscape, &flag);
    EXPECT_EQ(s.m_name, CString("kept"));
    EXPECT_EQ(ar.GetBytesRemaining(), v6.size());
}

TEST_F(SheetPresetTest, InitialisersAndComparison)
{
    CShPreset s;
    s.InitBoardDefault();
    EXPECT_EQ(s.m_kind, kSheetUser);
    EXPECT_EQ(s.m_name, CString(""));
    // Sizes are held in millimetres even when the sheet is shown in inches: 101.6 is 4 inches and
    // 76.2 is 3, with the metric flag at 0.
    EXPECT_EQ(s.m_width, 101.6);
    EXPECT_EQ(s.m_height, 76.2);
    EXPECT_EQ(s.m_guideWidth, 101.6);
    EXPECT_EQ(s.m_metric, 0);

    s.InitDeviceDefault();
    EXPECT_EQ(s.m_kind, kSheetDevice);
    EXPECT_EQ(s.m_name, CString("General HPGL plotter"));
    EXPECT_EQ(s.m_width, 420.0);
    EXPECT_EQ(s.m_metric, 1);

    // From the application: the edition's default sheet.
    SelectEdition(kEditionVinara);
    // Init(1) reads the profile, so the edition has to be selected before it. The guide is centred
    // across the sheet, 25 + 160 + 25 = 210, and the registration marks follow the guide's 160 and
    // not the sheet's 210.
    s.Init(1);
    EXPECT_EQ(s.m_kind, kSheetDevice);
    EXPECT_EQ(s.m_name, CString("Roland Stika, STX-7"));
    EXPECT_EQ(s.m_width, 210.0);
    EXPECT_EQ(s.m_height, 297.0);
    EXPECT_EQ(s.m_guideWidth, 160.0);
    EXPECT_EQ(s.m_guideX, 25.0);
    EXPECT_EQ(s.m_rotated, 1);
    EXPECT_EQ(s.m_regApartX, 160.0);

    CShPreset a = DistinctSheet();
    CShPreset b = DistinctSheet();
    // Four fields that say how a sheet is shown or offered are changed, and the sheets still count
    // as equal.
    b.m_rotated = 0;
    b.m_metric = 1;
    b.m_presetFlag = 0;
    b.m_deviceOption = 0;
    EXPECT_TRUE(a.Equals(b));
    b.m_regSize = 8.0;
    EXPECT_TRUE(a.Differs(b));
    // The mark sizes still differ, 7 against 8, but with the marks switched off on both sides they
    // are left out of the comparison. The rotary is still in use, so its angle does count.
    a.m_useRegMarks = b.m_useRegMarks = 0;
    EXPECT_TRUE(a.Equals(b));   // unused marks do not count
    a.m_rotaryAngle = 90.0;
    EXPECT_TRUE(a.Differs(b));
    a.m_name = "ISO A3";
    b.Copy(a);
    EXPECT_TRUE(a.Equals(b));

    s.SetCustom();
    EXPECT_EQ(s.m_kind, kSheetUser);
    EXPECT_EQ(s.m_rotated, 0);
}

// Copies carry what the comparison leaves out too: orientation, units, device option, flag.
TEST_F(SheetPresetTest, CopiesCarryEveryField)
{
    const CShPreset a = DistinctSheet();
    CShPreset assigned;
    assigned = a;
    CShPreset constructed(a);
    // Assignment and copy construction are both tested, as a field can be missing from one and not
    // from the other.
    for (const CShPreset* b : {&assigned, &constructed}) {
        EXPECT_TRUE(a.Equals(*b));
        EXPECT_EQ(b->m_presetFlag, 1);
        EXPECT_EQ(b->m_rotated, 1);
        EXPECT_EQ(b->m_deviceOption, 1);
        EXPECT_EQ(b->m_metric, 0);
    }
}

TEST_F(SheetPresetTest, FontDesignSheets)
{
    CShPreset s;
    s.SetForFontDesign({4, 3, 20.0, 30.0, 2.5});
    EXPECT_EQ(s.m_kind, kSheetFontDesign);
    // Each cell is the character size plus the margin on both sides: 20 + 2 × 2.5 = 25 wide and 30
    // + 5 = 35 high, so 4 columns and 3 rows give 100 by 105.
    EXPECT_EQ(s.m_width, 4 * 25.0);
    EXPECT_EQ(s.m_height, 3 * 35.0);
    EXPECT_EQ(s.m_guideHeight, 105.0);
    EXPECT_EQ(s.m_metric, 1);

    Bytes stored = Store(s, 2);
    // The stored bytes are the same for both loads. The edition in force while loading decides
    // whether the font design kind stays or becomes a user sheet.
    SelectEdition(kEditionSarvela);   // offers font design
    CShPreset kept;
    Load(kept, stored);
    EXPECT_EQ(kept.m_kind, kSheetFontDesign);
    SelectEdition(kEditionTornela);   // does not
    CShPreset changed;
    Load(changed, stored);
    EXPECT_EQ(changed.m_kind, kSheetUser);
}

TEST_F(SheetPresetTest, StandardSheetList)
{
    CShPresetListD list;
    // PaperSizes decides how many sheets there are, 6 ISO sizes or 13 with the inch sizes added,
    // and PresetA4 decides only which one is the default.
    Profile().PaperSizes = 0;
    Profile().PresetA4 = 0;
    ASSERT_TRUE(list.SetStandard());
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_EQ(list.m_defaultName, CString("ISO A3 (420mm x 297mm)"));

    Profile().PaperSizes = 1;
    Profile().PresetA4 = 1;
    ASSERT_TRUE(list.SetStandard());
    // The list held 6 sheets before this call; 13 and not 19 shows that SetStandard empties it
    // first.
    ASSERT_EQ(list.GetCount(), 13);
    EXPECT_EQ(list.m_defaultName, CString("ISO A4 (297mm x 210mm)"));

    struct Row {
        const char* name;
        double w, h;
        int metric;
    };
    const Row rows[] = {
        {"ISO A5 (210mm x 148mm)", 210.0, 148.0, 1},        {"ISO A4 (297mm x 210mm)", 297.0, 210.0, 1},
        {"ISO A3 (420mm x 297mm)", 420.0, 297.0, 1},        {"ISO A2 (594mm x 420mm)", 594.0, 420.0, 1},
        {"ISO A1 (841mm x 594mm)", 841.0, 594.0, 1},        {"ISO A0 (1189mm x 841mm)", 1189.0, 841.0, 1},
        {"ANSI A (Letter, 11in x 8.5in)", 279.4, 215.9, 0}, {"ANSI B (Tabloid, 17in x 11in)", 431.8, 279.4, 0},
        {"ANSI C (22in x 17in)", 558.8, 431.8, 0},          {"ANSI D (34in x 22in)", 558.8, 863.6, 0},
        {"ANSI E (44in x 34in)", 1117.6, 863.6, 0},         {"Junior Legal (8in x 5in)", 203.2, 127.0, 0},
        {"Legal (14in x 8.5in)", 355.6, 215.9, 0},
    };
    POSITION pos = list.GetHeadPosition();
    for (const Row& r : rows) {
        // GetPreset moves pos on to the next sheet, so this loop also checks the order of the
        // list.
        const CShPreset* s = list.GetPreset(pos);
        EXPECT_EQ(s->m_name, CString(r.name));
        EXPECT_EQ(s->m_kind, kSheetStandard);
        EXPECT_EQ(s->m_width, r.w);
        EXPECT_EQ(s->m_height, r.h);
        EXPECT_EQ(s->m_guideWidth, r.w);
        EXPECT_EQ(s->m_guideHeight, r.h);
        EXPECT_EQ(s->m_metric, r.metric);
        EXPECT_EQ(s->m_regApartX, r.w);
    }
}

TEST_F(SheetPresetTest, Scales)
{
    CScaleListD list;
    list.SetStandard();
    ASSERT_EQ(list.GetCount(), 28);
    POSITION pos = list.GetHeadPosition();
    const CScale* first = list.GetScale(pos);
    EXPECT_EQ(first->m_name, CString("1:1"));
    // The first call above took scale 1 and these nine take 2 to 10, which leaves pos at the
    // eleventh.
    for (int i = 1; i < 10; ++i)
        list.GetScale(pos);
    const CScale* tenth = list.GetScale(pos);   // the eleventh scale
    EXPECT_EQ(tenth->m_name, CString("2:1"));
    EXPECT_EQ(tenth->m_num, 2.0);
    EXPECT_EQ(tenth->m_den, 1.0);
    const CScale* last = static_cast<const CScale*>(list.GetTail());
    EXPECT_EQ(last->m_name, CString("3\" = 1'"));
    // Three inches stand for one foot of twelve, which comes down to 1 to 4.
    EXPECT_EQ(last->m_den, 4.0);
    list.SetStandard();
    EXPECT_EQ(list.GetCount(), 28);

    CScale scale(CString("1:50"), 1.0, 50.0);
    Rec v1;
    v1.W(1)         // version, at every level
        .S("1:50")  // name
        .D(1.0)     // media
        .D(50.0);   // world
    for (int level = 0; level <= 2; ++level)
        EXPECT_EQ(Store(scale, level), v1.bytes());
    CScale back;
    Load(back, v1);
    EXPECT_EQ(back.m_name, CString("1:50"));
    EXPECT_EQ(back.m_den, 50.0);

    Bytes later = v1;
    later[0] = 2;
    EXPECT_TRUE(RefusedAsTooNew(back, later));
    ExpectEveryCutRefused(v1, [] { return std::make_unique<CScale>(); });

    // The list record: its version, then the list archive's version and count.
    CScaleListD empty;
    Rec list1;
    list1.W(1).W(1).DW(0);
    EXPECT_EQ(Store(empty, 2), list1.bytes());
    // The list still holds 28 scales at this point, so a count of 0 shows that loading replaces
    // the contents and does not add to them.
    Load(list, list1);
    EXPECT_EQ(list.GetCount(), 0);
    Rec list2;
    // Only the list's own version is raised; the archive's version stays 1, so the refusal comes
    // from the first word.
    list2.W(2).W(1).DW(0);
    EXPECT_TRUE(RefusedAsTooNew(list, list2));
}
