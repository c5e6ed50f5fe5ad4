// Set-up files: a plotter or miller set-up on its own, read back fitted to the device it is
// loaded for, and foreign or damaged bytes refused with the program's message.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/appsettings.h"
#include "output/millersetups.h"
#include "output/millertool.h"
#include "output/odevice.h"
#include "output/outputids.h"
#include "output/plottersetup.h"
#include "output/setupfiles.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Serializer = std::function<void(CArchive&)>;

Bytes StoreWith(const Serializer& serialize)
{
    // The layout of the stored records depends on this setting, so it is fixed before writing; the
    // bytes then do not depend on what ran earlier.
    AppSettings().m_saveAsVersion = 2;
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    serialize(ar);
    // The archive buffers its output, and Close flushes it into the memory file. Taking the data
    // before that could miss the tail.
    ar.Close();
    return file.Data();
}

// TRUE when the bytes were taken.
BOOL LoadWith(const Bytes& bytes, const Serializer& serialize)
{
    // A refusal has to arrive as a CException; anything else thrown passes through and fails the
    // test.
    try {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        serialize(ar);
        return TRUE;
    } catch (const CException&) {
        return FALSE;
    }
}

class SetupFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pens 1 to 4 and top speed 400 are the base for the numbers expected in the tests below.
        plotter.m_nKind = kDevicePenPlotter;
        plotter.m_dMaxSpeed = 400;
        plotter.m_nLowestPen = 1;
        plotter.m_nHighestPen = 4;
        mill.m_nKind = kDeviceMiller;
        // The kind is set first, as the foreign-bytes test needs the drawing set-up to be a
        // CMillerMultiSetup. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(mill.CreateSetups());
    }
    CODevice plotter;
    CODevice mill;
    CScriptedAnswerer answers;
    int aborted = 0;
};

TEST_F(SetupFilesTest, APlotterSetupComesBackFittedToTheDevice)
{
    CPlotterSetup saved(plotter);
    // Allowed on the saving device with its limit of 400, but above the 100 of the device it is
    // loaded for, so loading has to bring it down.
    saved.m_dGlobalSpeed = 250;
    saved.m_nOutputMode = kOutputPensOnly;
    const Bytes bytes = StoreWith([&](CArchive& ar) { SerializePlotterSetupFile(ar, saved, plotter, 0, &aborted); });

    // The pen ranges 1 to 4 and 2 to 6 overlap only in part: 1 must go, 2 to 4 come from the file,
    // 5 and 6 must be added, which makes the 5 pens counted below.
    CODevice slower;
    slower.m_nKind = kDevicePenPlotter;
    slower.m_dMaxSpeed = 100;
    slower.m_nLowestPen = 2;
    slower.m_nHighestPen = 6;
    CPlotterSetup loaded;
    ASSERT_TRUE(LoadWith(bytes, [&](CArchive& ar) { SerializePlotterSetupFile(ar, loaded, slower, 0, &aborted); }));
    EXPECT_EQ(loaded.m_nOutputMode, kOutputPensOnly);
    // The pens are the device's: one it lacks goes, one the file lacks comes with defaults.
    EXPECT_EQ(loaded.m_pens.GetCount(), 5);
    EXPECT_EQ(loaded.m_pens.FindById(1), nullptr);
    ASSERT_NE(loaded.m_pens.FindById(6), nullptr);
    EXPECT_LE(loaded.m_pens.FindById(2)->m_dSpeed, 100);
    EXPECT_LE(loaded.m_dGlobalSpeed, 100);
    EXPECT_TRUE(answers.Shown().empty());
}

TEST_F(SetupFilesTest, ForeignAndDamagedBytesAreRefused)
{
    auto* millSetup = dynamic_cast<CMillerMultiSetup*>(mill.GetDrawingSetup());
    ASSERT_NE(millSetup, nullptr);
    const Bytes millBytes = StoreWith([&](CArchive& ar) { SerializeMillerSetupFile(ar, *millSetup, mill, 0, &aborted); });
    CPlotterSetup plotterSetup(plotter);
    const Bytes plotterBytes =
        StoreWith([&](CArchive& ar) { SerializePlotterSetupFile(ar, plotterSetup, plotter, 0, &aborted); });

    CPlotterSetup asPlotter;
    EXPECT_FALSE(LoadWith(millBytes, [&](CArchive& ar) { SerializePlotterSetupFile(ar, asPlotter, plotter, 0, &aborted); }));
    // The list of shown messages must hold this one and nothing else, so a refusal that reports
    // twice fails as well.
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_NOT_PLOTTER_SETUP});

    CMillerMultiSetup asMiller;
    EXPECT_FALSE(LoadWith(plotterBytes, [&](CArchive& ar) { SerializeMillerSetupFile(ar, asMiller, mill, 0, &aborted); }));

    // Every cut of a good file is refused by an exception of the program's, never read past.
    for (std::size_t size = 0; size < plotterBytes.size(); size += 3) {
        // A new target for each cut, so nothing half loaded by the previous one takes part. The
        // first cut is empty, and the loop ends before the full length, which would load.
        CPlotterSetup part;
        const Bytes cut(plotterBytes.begin(), plotterBytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(LoadWith(cut, [&](CArchive& ar) { SerializePlotterSetupFile(ar, part, plotter, 0, &aborted); }))
            << size;
    }
}

TEST_F(SetupFilesTest, AToolWhereAPenBelongsLeavesThatPenToTheDevicesDefaults)
{
    CPlotterSetup saved(plotter);
    // With the device's own pens removed, the tool added below is the sole entry in the file.
    saved.m_pens.DeleteAll();
    auto* tool = new CMillerTool;
    tool->SetDefaults(nullptr);
    // Number 2 lies inside the plotter's range 1 to 4, so the tool claims the place of a pen the
    // device really has.
    ASSERT_TRUE(tool->SetNumber(2));
    ASSERT_TRUE(saved.m_pens.AddTailSafe(tool));
    const Bytes bytes = StoreWith([&](CArchive& ar) { SerializePlotterSetupFile(ar, saved, plotter, 0, &aborted); });

    CPlotterSetup loaded;
    // Unlike foreign bytes, a wrong entry in the list does not refuse the file; the load succeeds
    // and the entry is replaced.
    ASSERT_TRUE(LoadWith(bytes, [&](CArchive& ar) { SerializePlotterSetupFile(ar, loaded, plotter, 0, &aborted); }));
    // The file holds no pen at all, so each of the four must come from the device's defaults,
    // number 2 included.
    for (int number = plotter.m_nLowestPen; number <= plotter.m_nHighestPen; ++number) {
        const CPlotterPen* pen = loaded.m_pens.FindById(number);
        ASSERT_NE(pen, nullptr) << number;
        EXPECT_EQ(pen->m_nNumber, number);
    }
}

}  // namespace
