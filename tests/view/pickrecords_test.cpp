// The stored forms of the locate and attach settings and the searches' box rules.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/appsettings.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "view/attach.h"
#include "view/locate.h"

namespace {

// Stores locate and attach settings as bytes at a chosen save level, reads them back and compares
// flags, sizes and versions; other tests check pixel sizes, search boxes and flag presets
// directly. Two pieces of global state steer the results: the installed pick environment, whose
// screen height turns settings into pixels, and the save level, which picks the version written.
// The environment has to be installed before a record is built, because a CLocate already has its
// pixel aperture once constructed.
CPickEnvironment ScreenOf(int height)
{
    CPickEnvironment env;
    env.screenHeight = height;
    return env;
}

// The height is a template argument so that each height gives a plain function whose address can
// be installed, with nothing captured.
template <int H>
CPickEnvironment FixedScreen() { return ScreenOf(H); }

// Runs the test with a fixed screen height and save level, and puts both back.
class PickRecords : public ::testing::Test {
protected:
    void SetUp() override { InstallPickEnvironment(&FixedScreen<1024>); }
    void TearDown() override
    {
        InstallPickEnvironment(nullptr);
        // The level goes back to a fixed 2, not to the value found before the test.
        AppSettings().m_saveAsVersion = 2;
    }

    template <class T>
    std::vector<BYTE> Store(T& record, WORD saveLevel)
    {
        // Set before SerializeEx, which picks the version from it; the level stays in force after
        // Store returns.
        AppSettings().m_saveAsVersion = saveLevel;
        CMemFile file;
        {
            // The inner scope closes and destroys the archive before the file's bytes are taken,
            // so nothing is left unwritten.
            CArchive ar(&file, CArchive::store);
            record.SerializeEx(ar, 0, nullptr);
            ar.Close();
        }
        return file.Data();
    }
    template <class T>
    void Load(T& record, const std::vector<BYTE>& bytes)
    {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        record.SerializeEx(ar, 0, nullptr);
    }
};

TEST_F(PickRecords, DefaultApertureAndTargetFollowTheScreenHeight)
{
    CLocate locate;
    EXPECT_EQ(locate.m_aperturePixels, 30);   // 1024 x 6 / 200
    // Swapped before the CAttach is made: 800 x 10 / 200 gives 40, where the old height would give
    // 51.
    InstallPickEnvironment(&FixedScreen<800>);
    CAttach attach;
    attach.SetTargetSize(10);
    EXPECT_EQ(attach.m_targetPixels, 40);
}

TEST_F(PickRecords, LocateVersionsBySaveLevelKeepOnlyTheirFlags)
{
    CLocate saved;
    saved.SetDefaultModes();
    saved.SetAperture(9);
    // Level 0 writes version 5: flags 1 to 15 only.
    const std::vector<BYTE> old = Store(saved, 0);
    // Twenty bytes: two of version, one option, two of aperture and fifteen flags.
    ASSERT_EQ(old.size(), 2u + 1 + 2 + 10 + 1 + 1 + 3);
    EXPECT_EQ(old[0], 5);
    CLocate loaded;
    Load(loaded, old);
    EXPECT_EQ(loaded.m_apertureSetting, 9);
    // The pixels are worked out again from the loaded setting: 9216 / 200 is cut to 46.
    EXPECT_EQ(loaded.m_aperturePixels, 1024 * 9 / 200);
    for (int f = 1; f <= 15; ++f)
        EXPECT_EQ(loaded.Mode(f), saved.Mode(f)) << f;
    for (int f = 16; f <= 19; ++f)
        EXPECT_FALSE(loaded.Mode(f)) << f;
    // Level 2 writes version 8 with every stored flag; flag 20 is never stored.
    saved.SetMode(kLocateSpecialMode, TRUE);
    const std::vector<BYTE> current = Store(saved, 2);
    EXPECT_EQ(current[0], 8);
    CLocate again;
    Load(again, current);
    for (int f = 1; f <= 19; ++f)
        EXPECT_EQ(again.Mode(f), saved.Mode(f)) << f;
    EXPECT_FALSE(again.Mode(kLocateSpecialMode));
}

TEST_F(PickRecords, LocateVersionOneLeavesLaterFlagsOff)
{
    // version, option, aperture, flags 1..10, flag 12
    const std::vector<BYTE> v1 = {1, 0, 1, 6, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    CLocate loaded;
    Load(loaded, v1);
    EXPECT_TRUE(loaded.Mode(12));
    for (int f : {11, 13, 14, 15, 16, 17, 18, 19})
        EXPECT_FALSE(loaded.Mode(f)) << f;
}

TEST_F(PickRecords, LaterVersionsAreRefused)
{
    AppSettings().m_tooNewMessage = FALSE;
    CLocate locate;
    EXPECT_ANY_THROW(Load(locate, std::vector<BYTE>{9, 0}));
    CAttach attach;
    EXPECT_ANY_THROW(Load(attach, std::vector<BYTE>{6, 0}));
    // Put back by hand, as TearDown does not touch this setting.
    AppSettings().m_tooNewMessage = TRUE;
}

TEST_F(PickRecords, AttachVersionOneGetsNodesFromEndPointsAndConstructionPointsOn)
{
    // Ten option bytes and the target size: end 0, mid 1, centre 1, nearest, perpendicular,
    // tangent, intersection, construction 0, include text, option 14.
    const std::vector<BYTE> v1 = {1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 5, 0};
    CAttach attach;
    // Set beforehand so that a load which cleared it would show.
    attach.m_attachOn = 1;
    Load(attach, v1);
    EXPECT_EQ(attach.m_attachOn, 1);   // not in the record: unchanged
    EXPECT_EQ(attach.m_nodes, 0);
    // On although its stored byte is 0: version 1 does not decide this option.
    EXPECT_EQ(attach.m_constructionPoints, 1);
    EXPECT_EQ(attach.m_pads, 0);
    EXPECT_EQ(attach.m_targetSize, 5);
    EXPECT_EQ(attach.m_targetPixels, 1024 * 5 / 200);
}

TEST_F(PickRecords, AttachAtLevelZeroLosesThePadsOption)
{
    CAttach saved;
    saved.m_pads = 1;
    saved.m_attachOn = 1;
    const std::vector<BYTE> old = Store(saved, 0);
    EXPECT_EQ(old.size(), 2u + 13 + 2);
    EXPECT_EQ(old[0], 4);
    CAttach loaded;
    Load(loaded, old);
    EXPECT_EQ(loaded.m_pads, 0);
    EXPECT_EQ(loaded.m_attachOn, 1);
    const std::vector<BYTE> current = Store(saved, 2);
    // One byte more than at level 0, for the pads option.
    EXPECT_EQ(current.size(), 2u + 14 + 2);
    CAttach full;
    Load(full, current);
    EXPECT_EQ(full.m_pads, 1);
}

TEST_F(PickRecords, SearchBoxIsClippedToTheViewAndNeverWidens)
{
    CLocate locate;
    CDRect view(0.0, 100.0, 100.0, 0.0);
    locate.BeginSearch(CDPoint(2.0, 50.0), nullptr, &view, FALSE, 7, 0.5);
    // 30 pixels of one unit each around the point, cut at the view's left edge.
    EXPECT_DOUBLE_EQ(locate.m_box.left, 0.0);
    EXPECT_DOUBLE_EQ(locate.m_box.right, 32.0);
    EXPECT_DOUBLE_EQ(locate.m_best, 60.0);
    EXPECT_EQ(locate.m_resultValues[2], 7);
    // Narrowing to 60 would widen a box that reaches only 30 from the point, so it is refused.
    EXPECT_FALSE(locate.NarrowSearchBox());   // the best distance is wider than the box
    // Stands in for a hit 5 units away: 2 - 5 would put the left edge at -3, but the earlier cut
    // at 0 holds.
    locate.m_best = 5.0;
    EXPECT_TRUE(locate.NarrowSearchBox());
    EXPECT_DOUBLE_EQ(locate.m_box.left, 0.0);
    EXPECT_DOUBLE_EQ(locate.m_box.right, 7.0);
    EXPECT_DOUBLE_EQ(locate.m_box.top, 55.0);
    EXPECT_DOUBLE_EQ(locate.m_box.bottom, 45.0);
}

TEST_F(PickRecords, PresetsSetTheirFlags)
{
    CLocate l;
    l.SetCornerModes();
    // All twenty flags are compared, so one wrongly left on fails as well as one missing.
    for (int f = 1; f <= 20; ++f)
        EXPECT_EQ(l.Mode(f) != 0, f == 3 || f == 9 || f == 12 || f == 13 || f == 19) << f;
    l.SetOutlineModes(FALSE);
    EXPECT_TRUE(l.Mode(6));
    EXPECT_FALSE(l.Mode(10));
    EXPECT_FALSE(l.Mode(1));
    l.SetDefaultModesNoPoints();
    EXPECT_FALSE(l.Mode(2));
    EXPECT_TRUE(l.Mode(17));
    EXPECT_FALSE(l.Mode(kLocateSpecialMode));
}

}  // namespace
