/*
 * Pins the presets and stored form of CVectConvVar and the three record versions of CSizeVar. Each
 * record is written out by hand, compared with what Store gives, and loaded back. Fields are given
 * odd values before a call to show which ones it replaces and which it leaves.
 */
#include <memory>

#include "document/settings/vectconvvar.h"
#include "settingstest.h"
#include "shapes/core/sizevar.h"

using namespace settingstest;

namespace {
class SmallRecordTest : public SettingsTest {};
// About 2.79 radians. Pi has ten decimals here because the code under test uses the same short
// value; the full pi would be too far off for EXPECT_DOUBLE_EQ.
constexpr double k160DegreesRad = 160.0 * 3.1415926535 / 180.0;
}  // namespace

TEST_F(SmallRecordTest, VectorisationPresets)
{
    struct Case {
        int preset;
        int storedPreset;
        int flags[7];
    };
    const Case cases[] = {
        {0, 0, {0, 0, 0, 0, 0, 0, 0}},
        {1, 1, {1, 1, 0, 0, 1, 1, 1}},
        {2, 2, {1, 1, 1, 0, 1, 1, 1}},
        {3, 3, {0, 0, 0, 1, 1, 1, 1}},
        {5, 1, {1, 1, 0, 0, 1, 1, 1}},   // the old number of the default settings
    };
    for (const Case& c : cases) {
        CVectConvVar v;
        // Values that no preset gives, so a field that Init forgets to set would show.
        v.m_value1 = v.m_value4 = 99.0;
        v.m_unstored = 7;
        v.Init(c.preset);
        const int flags[7] = {v.m_flag1, v.m_flag2, v.m_flag3, v.m_flag4, v.m_flag5, v.m_flag6, v.m_flag7};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(flags[i], c.flags[i]) << "preset " << c.preset << " flag " << i + 1;
        EXPECT_EQ(v.m_preset, c.storedPreset);
        EXPECT_EQ(v.m_value1, 2.0);
        EXPECT_EQ(v.m_value2, 2.0);
        EXPECT_EQ(v.m_value4, 8.0);
        EXPECT_DOUBLE_EQ(v.m_value5, k160DegreesRad);
        EXPECT_EQ(v.m_value6, 50.0);
        EXPECT_EQ(v.m_value7, 50.0);
        EXPECT_EQ(v.m_unstored, 0);
    }
    // Another preset is stored, and only the angle is set.
    CVectConvVar v;
    v.m_value1 = 9.0;
    v.m_flag3 = 1;
    v.m_value5 = 0.0;
    v.Init(4);
    EXPECT_EQ(v.m_preset, 4);
    EXPECT_EQ(v.m_value1, 9.0);
    EXPECT_EQ(v.m_flag3, 1);
    EXPECT_DOUBLE_EQ(v.m_value5, k160DegreesRad);
}

TEST_F(SmallRecordTest, VectorisationRecord)
{
    CVectConvVar v;
    v.Init(kVectoriseLineDrawing);
    v.m_value1 = 1.5;
    v.m_value2 = 2.5;
    v.m_value4 = 4.5;
    v.m_value5 = 0.75;
    v.m_value6 = 6.5;
    v.m_value7 = 7.5;
    v.m_unstored = 3;
    Rec r;
    // Flag 3 has no value beside it, so the pairs are not regular: the record is two words, seven
    // flag bytes and six doubles, 59 bytes in all.
    r.W(1)              // version, at every level
        .W(3)           // preset
        .B(0).D(1.5)    // flag 1, value 1
        .B(0).D(2.5)    // flag 2, value 2
        .B(0)           // flag 3
        .B(1).D(4.5)    // flag 4, value 4
        .B(1).D(0.75)   // flag 5, value 5 (radians)
        .B(1).D(6.5)    // flag 6, value 6
        .B(1).D(7.5);   // flag 7, value 7
    for (int level = 0; level <= 2; ++level)
        EXPECT_EQ(Store(v, level), r.bytes());

    CVectConvVar back;
    Load(back, r);
    EXPECT_EQ(back.m_preset, 3);
    EXPECT_EQ(back.m_flag4, 1);
    EXPECT_EQ(back.m_flag1, 0);
    EXPECT_EQ(back.m_value2, 2.5);
    EXPECT_EQ(back.m_value7, 7.5);
    EXPECT_EQ(back.m_unstored, 0);   // not stored

    Bytes later = r;
    later[0] = 2;
    EXPECT_TRUE(RefusedAsTooNew(back, later));
    ExpectEveryCutRefused(r, [] { return std::make_unique<CVectConvVar>(); });
}

TEST_F(SmallRecordTest, SizingOptionsRecord)
{
    CSizeVar s;
    s.m_options[0] = 1;
    s.m_options[1] = 0;
    s.m_options[2] = 1;
    s.m_options[3] = 1;
    s.m_options[4] = 1;
    Rec v1;
    v1.W(1)      // version at level 0
        .B(1)    // first option
        .B(0)    // a byte of the first release, always 0
        .B(0)    // second
        .B(1);   // third
    Rec v3;
    v3.W(3).B(1).B(0).B(1)
        .B(1).B(1);   // fourth and fifth
    // Level 0 loses the fourth and fifth options, though both are set here.
    EXPECT_EQ(Store(s, 0), v1.bytes());
    EXPECT_EQ(Store(s, 1), v3.bytes());
    EXPECT_EQ(Store(s, 2), v3.bytes());

    CSizeVar back;
    // All options are on before the load, so the zeros below prove that it clears what version 1
    // lacks.
    back.SetAll();
    Load(back, v1);
    EXPECT_EQ(back.m_options[0], 1);
    EXPECT_EQ(back.m_options[2], 1);
    EXPECT_EQ(back.m_options[3], 0);   // the first release has no fourth and fifth option
    EXPECT_EQ(back.m_options[4], 0);

    Rec v2;
    // The 0xAA must be passed over, not read as an option: the five options come out as 1, 1, 0,
    // 1, 0. Version 3 drops this byte.
    v2.W(2).B(1).B(0xAA).B(1).B(0).B(1).B(0);   // version 2 still skips the second byte
    Load(back, v2);
    EXPECT_EQ(back.m_options[1], 1);
    EXPECT_EQ(back.m_options[3], 1);

    Bytes later = v3;
    later[0] = 4;
    EXPECT_TRUE(RefusedAsTooNew(back, later));
    ExpectEveryCutRefused(v3, [] { return std::make_unique<CSizeVar>(); });
}
