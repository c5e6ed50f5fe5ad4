// The frame's records in setup files: the frame state with its bars and tool boxes, and the
// menu customisation. Expected bytes are laid out field by field below, little-endian.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/appsettings.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "tests/shell/mainframe/mainframefixture.h"

namespace {

struct Bytes {
    std::vector<std::uint8_t> v;
    Bytes& B(int b)
    {
        v.push_back(static_cast<std::uint8_t>(b));
        return *this;
    }
    Bytes& W(int w)
    {
        v.push_back(static_cast<std::uint8_t>(w & 0xFF));
        v.push_back(static_cast<std::uint8_t>((w >> 8) & 0xFF));
        return *this;
    }
    Bytes& D(std::uint32_t d) { return W(d & 0xFFFF).W(d >> 16); }
    Bytes& Add(const Bytes& o)
    {
        v.insert(v.end(), o.v.begin(), o.v.end());
        return *this;
    }
};

template <class F> std::vector<std::uint8_t> Store(int saveLevel, F write)
{
    const WORD before = AppSettings().m_saveAsVersion;
    AppSettings().m_saveAsVersion = static_cast<WORD>(saveLevel);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    AppSettings().m_saveAsVersion = before;
    return file.Data();
}

template <class F> void Load(const Bytes& bytes, F read)
{
    CMemFile file(bytes.v);
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// Tool box i (0-based) in the known state: small buttons, 1 + i % 3 columns, fixed icons on odd
// boxes, pick mode on even ones, toolbar help on, tool cursor off, docked in corner i % 4.
void SetKnownBox(CKVTools& box, int i) { box.ApplySettings(0, 1 + i % 3, i % 2, (i + 1) % 2, 1, 0, i % 4); }

Bytes KnownBoxRecord(int i)
{
    return Bytes{}
        .W(1)           // schema
        .W(0)           // size style: small
        .W(1 + i % 3)   // columns
        .W(i % 2)       // fixed icons
        .W((i + 1) % 2) // pick mode
        .B(1)           // toolbar help
        .B(0)           // tool cursor
        .W(i % 4);      // dock corner
}

void SetKnownState(CMainFrame& f)
{
    f.ToolBarShown = 1;
    f.TopAreaShown = 1;
    f.BottomAreaShown = 0;
    f.HelpTitleShown = 1;
    f.HelpBarShown = 0;
    CTopArea& top = f.TopArea();
    top.TextHeight = 15;
    top.ShowLayer = 1;
    top.ShowLine = 0;
    top.ShowFill = 1;
    top.ShowTrackWidth = 1;
    top.ShowPadSize = 0;
    top.CoordinateTextHeight = 13;
    top.EntryFlags[0] = 1;
    top.EntryFlags[1] = 0;
    top.EntryFlags[2] = 1;
    f.BottomArea().TextHeight = 12;
    f.BottomArea().Display = {1, 0, 1, 1};
    f.HelpBar().TextHeight = 17;
    for (int i = 0; i < kToolBoxCount; ++i) SetKnownBox(f.Box(i), i);
    f.Box(0).Visible = 1;
    f.Box(1).Visible = 0;
    f.InactiveItemMode = f.InactiveItemModeCopy = kInactiveDim;
    f.MaximiseFirstChild = 1;
    f.TileChildren = 0;
    f.FrameOptionA = 1;
    f.HelpMessagesOn = 0;
    CKVProgInfo& p = CKVWinApp::Current()->Profile;
    p.Country = 2;
    p.Language = 1;
    p.PaperSizes = 1;
    p.NewDrawingUnits = 1;
    f.HighestProgramLevel = 3;
    f.ProgramLevel = 2;
}

Bytes KnownTopRecord(int version)
{
    Bytes b;
    b.W(version).W(15).B(1).B(0).B(1);   // version, text height, layer / line / fill sections
    if (version >= 2) b.B(1).B(0);       // track width, pad size
    b.W(13).B(1).B(0).B(1);              // coordinate text height, Abs / Rel / Pol
    return b;
}
Bytes KnownBottomRecord(int version) { return Bytes{}.W(version).W(12).B(1).B(0).B(1).B(1); }
Bytes KnownHelpRecord(int version) { return Bytes{}.W(version).W(17); }

// The known state as each save level writes it.
Bytes KnownFrameRecord(int saveLevel)
{
    const int version[] = {5, 6, 8, 9};
    const int topVersion[] = {1, 2, 3, 3};
    const int barVersion[] = {1, 1, 2, 2};
    const int boxesWritten[] = {4, 5, 6, 7};   // boxes 3 and 4 are always written
    Bytes b;
    b.W(version[saveLevel]);
    b.B(1).B(1).B(0).B(1).B(0);   // tool bar, top area, bottom area, help title, help bar
    b.Add(KnownTopRecord(topVersion[saveLevel]));
    b.Add(KnownBottomRecord(barVersion[saveLevel]));
    b.Add(KnownHelpRecord(barVersion[saveLevel]));
    b.B(1).B(0);   // boxes 1 and 2 visible
    for (int i = 0; i < boxesWritten[saveLevel]; ++i) b.Add(KnownBoxRecord(i));
    b.W(2);   // inactive items dimmed
    if (version[saveLevel] == 8)
        b.B(0x21).B(0x10).B(0x11).B(0x10);   // (country 2, maximise 1) (language 1, tile 0) (paper 1, one drawing 1) (units 1, help 0)
    else
        b.B(1).B(0).B(1).B(0);
    if (version[saveLevel] >= 9) b.W(2).W(1).W(1).W(1);   // country, language, paper sizes, units
    b.W(2);   // program level
    return b;
}

class FrameRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.Start());
        ASSERT_NE(CKVWinApp::Current()->Profile.SetupExtensionId, 0);
        SetKnownState(frame());
    }
    TestMainFrame& frame() { return app.Frame(); }
    void ReadFrame(const Bytes& b)
    {
        Load(b, [&](CArchive& ar) {
            int flag = 0;
            frame().SerializeFrameState(ar, 0, &flag);
        });
    }
    MainFrameApp app;
};

struct BoxState {
    int size, columns, fixed, pick, help, cursor, dock;
    bool operator==(const BoxState&) const = default;
};
BoxState StateOf(CKVTools& b)
{
    return {b.SizeStyle, b.Columns(), b.FixedIcons, b.PickMode, b.ToolbarHelp, b.ToolCursor, b.DockCorner};
}

}  // namespace

TEST_F(FrameRecords, EachSaveLevelWritesItsVersionByteForByte)
{
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        const auto bytes = Store(level, [&](CArchive& ar) {
            int flag = 0;
            frame().SerializeFrameState(ar, 0, &flag);
        });
        EXPECT_EQ(bytes, KnownFrameRecord(level).v);
    }
}

TEST_F(FrameRecords, EachSaveLevelReadsBackWhatItWrote)
{
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        SetKnownState(frame());
        const auto bytes = Store(level, [&](CArchive& ar) { frame().SerializeFrameState(ar, 0, nullptr); });
        // Everything else, so that the read must restore it.
        frame().TopAreaShown = 0;
        frame().BottomAreaShown = 1;
        frame().TopArea().TextHeight = 20;
        frame().TopArea().ShowLine = 1;
        frame().BottomArea().Display = {0, 1, 0, 0};
        frame().HelpBar().TextHeight = 9;
        for (int i = 0; i < kToolBoxCount; ++i) frame().Box(i).ApplySettings(1, 4, 1, 1, 0, 0, 3);
        frame().Box(0).Visible = 0;
        frame().Box(1).Visible = 1;
        frame().InactiveItemMode = frame().InactiveItemModeCopy = kInactiveRemove;
        frame().MaximiseFirstChild = 0;
        frame().FrameOptionA = 0;
        frame().ProgramLevel = 3;
        CKVProgInfo& p = CKVWinApp::Current()->Profile;
        p.Country = 0;
        p.Language = 0;
        p.PaperSizes = 0;
        p.NewDrawingUnits = 0;
        ReadFrame(Bytes{bytes});

        EXPECT_EQ(frame().TopAreaShown, 1);
        EXPECT_EQ(frame().BottomAreaShown, 0);
        EXPECT_EQ(frame().TopArea().TextHeight, 15);
        EXPECT_EQ(frame().TopArea().ShowLine, 0);
        EXPECT_EQ(frame().BottomArea().Display, (std::array<int, 4>{1, 0, 1, 1}));
        EXPECT_EQ(frame().HelpBar().TextHeight, 17);
        EXPECT_EQ(frame().Box(0).Visible, 1);
        EXPECT_EQ(frame().Box(1).Visible, 0);
        const int boxesWritten[] = {4, 5, 6, 7};
        for (int i = 0; i < kToolBoxCount; ++i) {
            SCOPED_TRACE(i);
            BoxState expected = i < boxesWritten[level] ? BoxState{0, 1 + i % 3, i % 2, (i + 1) % 2, 1, 0, i % 4}
                                                        : BoxState{1, 4, 1, 1, 0, 0, 3};
            if (i < 2) expected.cursor = 1;   // the first two boxes always take the tool cursor after a read
            EXPECT_EQ(StateOf(frame().Box(i)), expected);
        }
        EXPECT_EQ(frame().InactiveItemMode, kInactiveDim);
        EXPECT_EQ(frame().InactiveItemModeCopy, kInactiveDim);
        EXPECT_EQ(frame().MaximiseFirstChild, 1);
        EXPECT_EQ(frame().FrameOptionA, 1);
        EXPECT_EQ(frame().ProgramLevel, 2);
        // Only versions 8 and 9 carry the international choices.
        const bool choices = level >= 2;
        EXPECT_EQ(p.Country, choices ? 2 : 0);
        EXPECT_EQ(p.Language, choices ? 1 : 0);
        EXPECT_EQ(p.PaperSizes, choices ? 1 : 0);
        EXPECT_EQ(p.NewDrawingUnits, choices ? 1 : 0);
    }
}

// Records of earlier releases, made by hand.
TEST_F(FrameRecords, OlderVersionsLoad)
{
    auto Box = [](int cols, int dock) { return Bytes{}.W(1).W(0).W(cols).W(0).W(0).B(0).B(0).W(dock); };
    auto Bars = [] {
        return Bytes{}
            .Add(Bytes{}.W(1).W(16).B(1).B(1).B(1).W(16).B(1).B(1).B(0))   // top area version 1: 16 reads as 14
            .Add(Bytes{}.W(1).W(16).B(1).B(1).B(0).B(0))                  // bottom area version 1
            .Add(Bytes{}.W(1).W(16));                                      // help bar version 1
    };
    const BoxState untouched{1, 4, 1, 1, 0, 0, 3};
    for (int i = 0; i < kToolBoxCount; ++i) frame().Box(i).ApplySettings(1, 4, 1, 1, 0, 0, 3);
    frame().HighestProgramLevel = 2;

    // Version 7: six boxes, options without choices, the level; the tool bar and help flags
    // of a record before version 8 are not trusted.
    Bytes v7;
    v7.W(7).B(0).B(0).B(1).B(1).B(0).Add(Bars()).B(0).B(1);
    for (int i = 0; i < 6; ++i) v7.Add(Box(2, 1));
    v7.W(1).B(0).B(1).B(0).B(1).W(1);
    ReadFrame(v7);
    EXPECT_EQ(frame().ToolBarShown, 1);
    EXPECT_EQ(frame().TopAreaShown, 0);
    EXPECT_EQ(frame().BottomAreaShown, 1);
    EXPECT_EQ(frame().HelpTitleShown, 0);
    EXPECT_EQ(frame().HelpBarShown, 1);
    EXPECT_EQ(frame().TopArea().TextHeight, 14);
    EXPECT_EQ(frame().TopArea().CoordinateTextHeight, 14);
    EXPECT_EQ(frame().BottomArea().TextHeight, 14);
    EXPECT_EQ(frame().HelpBar().TextHeight, 14);
    for (int i = 2; i < 6; ++i) EXPECT_EQ(StateOf(frame().Box(i)), (BoxState{0, 2, 0, 0, 0, 0, 1})) << i;
    EXPECT_EQ(StateOf(frame().Box(6)), untouched);
    EXPECT_EQ(frame().InactiveItemMode, kInactiveBlank);
    EXPECT_EQ(frame().TileChildren, 1);
    EXPECT_EQ(frame().HelpMessagesOn, 1);
    EXPECT_EQ(frame().ProgramLevel, 1);
    EXPECT_EQ(CKVWinApp::Current()->Profile.Country, 2);   // left as it was

    // Version 5: four boxes; boxes 5 to 7 keep their settings.
    for (int i = 0; i < kToolBoxCount; ++i) frame().Box(i).ApplySettings(1, 4, 1, 1, 0, 0, 3);
    Bytes v5;
    v5.W(5).B(1).B(1).B(1).B(1).B(1).Add(Bars()).B(1).B(1);
    for (int i = 0; i < 4; ++i) v5.Add(Box(3, 2));
    v5.W(0).B(1).B(1).B(1).B(1).W(3);   // level 3 above the highest level 2
    ReadFrame(v5);
    for (int i = 2; i < 4; ++i) EXPECT_EQ(StateOf(frame().Box(i)), (BoxState{0, 3, 0, 0, 0, 0, 2})) << i;
    for (int i = 4; i < kToolBoxCount; ++i) EXPECT_EQ(StateOf(frame().Box(i)), untouched) << i;
    EXPECT_EQ(frame().ProgramLevel, 2);

    // Version 3: three boxes and no level (the highest level applies).
    for (int i = 0; i < kToolBoxCount; ++i) frame().Box(i).ApplySettings(1, 4, 1, 1, 0, 0, 3);
    frame().ProgramLevel = 1;
    Bytes v3;
    v3.W(3).B(1).B(1).B(1).B(1).B(1).Add(Bars()).B(1).B(1);
    for (int i = 0; i < 3; ++i) v3.Add(Box(1, 0));
    v3.W(2).B(0).B(0).B(0).B(0);
    ReadFrame(v3);
    EXPECT_EQ(StateOf(frame().Box(2)), (BoxState{0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(StateOf(frame().Box(3)), untouched);
    EXPECT_EQ(frame().InactiveItemMode, kInactiveDim);
    EXPECT_EQ(frame().ProgramLevel, 2);

    // Version 1: two boxes, the inactive-item mode as a byte (set = Remove, clear = Blank).
    for (const auto& [modeByte, mode] : {std::pair{5, kInactiveRemove}, std::pair{0, kInactiveBlank}}) {
        SCOPED_TRACE(modeByte);
        Bytes v1;
        v1.W(1).B(1).B(1).B(1).B(1).B(1).Add(Bars()).B(1).B(1).Add(Box(1, 0)).Add(Box(1, 0));
        v1.B(modeByte).B(0).B(0).B(0).B(0);
        ReadFrame(v1);
        EXPECT_EQ(frame().InactiveItemMode, mode);
        EXPECT_EQ(frame().InactiveItemModeCopy, mode);
    }
}

TEST_F(FrameRecords, InternationalChoicesOfVersionsEightAndNine)
{
    CKVProgInfo& p = CKVWinApp::Current()->Profile;
    p.Country = p.Language = p.PaperSizes = p.NewDrawingUnits = 0;
    frame().HighestProgramLevel = 2;
    Bytes v8;
    v8.W(8).B(1).B(1).B(1).B(1).B(1);
    v8.Add(KnownTopRecord(3)).Add(KnownBottomRecord(2)).Add(KnownHelpRecord(2)).B(1).B(1);
    for (int i = 0; i < 6; ++i) v8.Add(KnownBoxRecord(i));
    v8.W(0).B(0x21).B(0x10).B(0x01).B(0x11).W(3);
    ReadFrame(v8);
    EXPECT_EQ(p.Country, 2);
    EXPECT_EQ(frame().MaximiseFirstChild, 1);
    EXPECT_EQ(p.Language, 1);
    EXPECT_EQ(frame().TileChildren, 0);
    EXPECT_EQ(p.PaperSizes, 0);
    EXPECT_EQ(frame().FrameOptionA, 1);
    EXPECT_EQ(p.NewDrawingUnits, 1);
    EXPECT_EQ(frame().HelpMessagesOn, 1);
    EXPECT_EQ(frame().HelpTitleShown, 1);   // version 8 trusts the help title flag
    EXPECT_EQ(frame().ProgramLevel, 2);

    // Version 9 keeps the option bytes plain and stores the choices as signed WORDs.
    Bytes v9;
    v9.W(9).B(1).B(1).B(1).B(1).B(1);
    v9.Add(KnownTopRecord(3)).Add(KnownBottomRecord(2)).Add(KnownHelpRecord(2)).B(1).B(1);
    for (int i = 0; i < 7; ++i) v9.Add(KnownBoxRecord(i));
    v9.W(0).B(0).B(1).B(0).B(0).W(0xFFFF).W(3).W(0).W(1).W(1);
    ReadFrame(v9);
    EXPECT_EQ(frame().MaximiseFirstChild, 0);
    EXPECT_EQ(frame().TileChildren, 1);
    EXPECT_EQ(frame().HelpMessagesOn, 0);
    EXPECT_EQ(p.Country, -1);
    EXPECT_EQ(p.Language, 3);
    EXPECT_EQ(p.PaperSizes, 0);
    EXPECT_EQ(p.NewDrawingUnits, 1);
    EXPECT_EQ(frame().ProgramLevel, 1);
}

TEST_F(FrameRecords, BarRecordsOfEachVersionRead)
{
    CTopArea& top = frame().TopArea();
    top.ShowTrackWidth = 1;
    top.ShowPadSize = 1;
    // Top area version 1 has no track and pad bytes: they keep their values.
    Load(Bytes{}.W(1).W(16).B(0).B(1).B(0).W(12).B(0).B(1).B(1), [&](CArchive& ar) { top.SerializeSettings(ar, 0, nullptr); });
    EXPECT_EQ(top.TextHeight, 14);
    EXPECT_EQ(top.CoordinateTextHeight, 12);
    EXPECT_EQ(top.ShowLayer, 0);
    EXPECT_EQ(top.ShowLine, 1);
    EXPECT_EQ(top.ShowFill, 0);
    EXPECT_EQ((std::array{top.EntryFlags[0], top.EntryFlags[1], top.EntryFlags[2]}), (std::array{0, 1, 1}));
    if (top.BoardFeatures) {
        EXPECT_EQ(top.ShowTrackWidth, 1);
        EXPECT_EQ(top.ShowPadSize, 1);
    }
    // Version 2 still maps 16 to 14, for both heights; version 3 takes 16 as it is.
    Load(Bytes{}.W(2).W(16).B(1).B(1).B(1).B(0).B(1).W(16).B(1).B(0).B(0), [&](CArchive& ar) { top.SerializeSettings(ar, 0, nullptr); });
    EXPECT_EQ(top.TextHeight, 14);
    EXPECT_EQ(top.CoordinateTextHeight, 14);
    EXPECT_EQ(top.EntryFlags[0], 1);
    if (top.BoardFeatures) { EXPECT_EQ(top.ShowTrackWidth, 0); }
    Load(Bytes{}.W(3).W(16).B(1).B(1).B(1).B(0).B(0).W(16).B(1).B(0).B(0), [&](CArchive& ar) { top.SerializeSettings(ar, 0, nullptr); });
    EXPECT_EQ(top.TextHeight, 16);
    EXPECT_EQ(top.CoordinateTextHeight, 16);

    CBotArea& bottom = frame().BottomArea();
    Load(Bytes{}.W(1).W(16).B(0).B(1).B(1).B(0), [&](CArchive& ar) { bottom.SerializeSettings(ar, 0, nullptr); });
    EXPECT_EQ(bottom.TextHeight, 14);
    EXPECT_EQ(bottom.Display, (std::array<int, 4>{0, 1, 1, 0}));
    Load(Bytes{}.W(2).W(16).B(1).B(1).B(1).B(1), [&](CArchive& ar) { bottom.SerializeSettings(ar, 0, nullptr); });
    EXPECT_EQ(bottom.TextHeight, 16);

    CHelpMesCtrlBar& help = frame().HelpBar();
    Load(Bytes{}.W(1).W(16), [&](CArchive& ar) { help.SerializeSettings(ar, 0, nullptr); });
    EXPECT_EQ(help.TextHeight, 14);
    Load(Bytes{}.W(2).W(16), [&](CArchive& ar) { help.SerializeSettings(ar, 0, nullptr); });
    EXPECT_EQ(help.TextHeight, 16);
}

// Versions outside what this release knows are refused with 20150 and the user exception, and
// a record that ends early fails the archive; either way the record's own values stay.
TEST_F(FrameRecords, LaterAndTruncatedRecordsAreRefused)
{
    CScriptedAnswerer answers;
    auto readFrame = [&](CArchive& ar) { frame().SerializeFrameState(ar, 0, nullptr); };
    auto readMenu = [&](CArchive& ar) { frame().SerializeMenuCustomisation(ar, 0, nullptr); };
    auto readTop = [&](CArchive& ar) { frame().TopArea().SerializeSettings(ar, 0, nullptr); };
    auto readBottom = [&](CArchive& ar) { frame().BottomArea().SerializeSettings(ar, 0, nullptr); };
    auto readHelp = [&](CArchive& ar) { frame().HelpBar().SerializeSettings(ar, 0, nullptr); };
    auto readBox = [&](CArchive& ar) { frame().Box(2).SerializeEx(ar, 0, nullptr); };
    const struct {
        const char* what;
        Bytes bytes;
        std::function<void(CArchive&)> read;
    } refused[] = {
        {"frame state 10", Bytes{}.W(10).B(0).B(0).B(0).B(0).B(0), readFrame},
        {"menu 3", Bytes{}.W(3).W(0), readMenu},
        {"menu 0", Bytes{}.W(0).W(0), readMenu},
        {"top area 4", Bytes{}.W(4).W(20).B(0).B(0).B(0).B(0).B(0).W(20).B(0).B(0).B(0), readTop},
        {"top area 0", Bytes{}.W(0).W(20).B(0).B(0).B(0).W(20).B(0).B(0).B(0), readTop},
        {"bottom area 3", Bytes{}.W(3).W(20).B(0).B(0).B(0).B(0), readBottom},
        {"bottom area 0", Bytes{}.W(0).W(20).B(0).B(0).B(0).B(0), readBottom},
        {"help bar 3", Bytes{}.W(3).W(20), readHelp},
        {"tool box 2", Bytes{}.W(2).W(1).W(4).W(1).W(1).B(0).B(0).W(3), readBox},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        SetKnownState(frame());
        frame().HiddenCommands = {33001};
        answers.Clear();
        EXPECT_THROW(Load(c.bytes, c.read), CUserException);
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{20150});
        EXPECT_EQ(frame().TopAreaShown, 1);
        EXPECT_EQ(frame().BottomAreaShown, 0);
        EXPECT_EQ(frame().HiddenCommands, std::vector<WORD>{33001});
        EXPECT_EQ(frame().TopArea().TextHeight, 15);
        EXPECT_EQ(frame().BottomArea().TextHeight, 12);
        EXPECT_EQ(frame().BottomArea().Display, (std::array<int, 4>{1, 0, 1, 1}));
        EXPECT_EQ(frame().HelpBar().TextHeight, 17);
        EXPECT_EQ(StateOf(frame().Box(2)), (BoxState{0, 3, 0, 1, 1, 0, 2}));
    }

    // With the too-new message switched off (as while pasting) the refusal is silent.
    AppSettings().m_tooNewMessage = 0;
    answers.Clear();
    EXPECT_THROW(Load(Bytes{}.W(10), readFrame), CUserException);
    EXPECT_TRUE(answers.Shown().empty());
    AppSettings().m_tooNewMessage = 1;

    // Every record cut one byte short.
    SetKnownState(frame());
    const Bytes whole = KnownFrameRecord(3);
    const struct {
        const char* what;
        Bytes bytes;
        std::function<void(CArchive&)> read;
    } cut[] = {
        {"frame state", whole, readFrame},
        {"menu", Bytes{}.W(2).W(2).W(33001).W(33002), readMenu},
        {"top area", KnownTopRecord(3), readTop},
        {"bottom area", KnownBottomRecord(2), readBottom},
        {"help bar", KnownHelpRecord(2), readHelp},
        {"tool box", KnownBoxRecord(2), readBox},
    };
    for (const auto& c : cut) {
        SCOPED_TRACE(c.what);
        SetKnownState(frame());
        frame().TopArea().TextHeight = 30;
        frame().BottomArea().TextHeight = 31;
        frame().HelpBar().TextHeight = 32;
        Bytes shorter = c.bytes;
        shorter.v.pop_back();
        answers.Clear();
        EXPECT_THROW(Load(shorter, c.read), CArchiveException);
        EXPECT_TRUE(answers.Shown().empty());
    }
    // A bar whose record ends early keeps its settings.
    EXPECT_EQ(frame().TopArea().TextHeight, 30);
    EXPECT_EQ(frame().BottomArea().TextHeight, 31);
    EXPECT_EQ(frame().HelpBar().TextHeight, 32);
}

TEST_F(FrameRecords, AnAbortEndsTheRecordAfterTheBarThatSawIt)
{
    // An abort already pending: nothing is written.
    int flag = 1;
    auto bytes = Store(3, [&](CArchive& ar) { frame().SerializeFrameState(ar, kAbortOnEscape, &flag); });
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(flag, 1);

    // Escape waiting: the top area's poll takes it, and the record ends after the top area.
    CInputQueue::Instance().Clear();
    CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
    flag = 0;
    bytes = Store(3, [&](CArchive& ar) { frame().SerializeFrameState(ar, kAbortOnEscape, &flag); });
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(bytes, Bytes{}.W(9).B(1).B(1).B(0).B(1).B(0).Add(KnownTopRecord(3)).v);

    // Reading stops at the same place: the bars and boxes after it keep their settings.
    frame().TopArea().TextHeight = 20;
    frame().BottomArea().TextHeight = 21;
    frame().HelpBar().TextHeight = 22;
    frame().Box(0).Visible = 0;
    frame().InactiveItemMode = kInactiveRemove;
    CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
    flag = 0;
    Load(KnownFrameRecord(3), [&](CArchive& ar) { frame().SerializeFrameState(ar, kAbortOnEscape, &flag); });
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(frame().TopArea().TextHeight, 15);
    EXPECT_EQ(frame().BottomArea().TextHeight, 21);
    EXPECT_EQ(frame().HelpBar().TextHeight, 22);
    EXPECT_EQ(frame().Box(0).Visible, 0);
    EXPECT_EQ(frame().InactiveItemMode, kInactiveRemove);
    CInputQueue::Instance().Clear();
}

// The frame's share of the edition's default setup file: the signature and the header version
// are checked before any record is read.
TEST_F(FrameRecords, DefaultSetupOfAnotherEditionOrLaterReleaseIsRefused)
{
    const CKVProgInfo& p = CKVWinApp::Current()->Profile;
    CScriptedAnswerer answers;
    auto header = [](const CString& signature, int version) {
        Bytes b;
        b.B(static_cast<int>(signature.str().size()));
        for (char c : signature.str()) b.B(static_cast<unsigned char>(c));
        return b.W(version);
    };
    auto readSetup = [&](CArchive& ar) { frame().SerializeSettings(kSettingsKindSetup, ar); };

    AppSettings().m_loadFormatLevel = 2;
    EXPECT_THROW(Load(header("not this edition", 2), readSetup), CUserException);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{static_cast<UINT>(p.DefaultSetupWrongMsgId)});
    EXPECT_EQ(frame().TopArea().TextHeight, 15);

    answers.Clear();
    EXPECT_THROW(Load(header(p.SetupSignature, 6), readSetup), CUserException);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{20150});
    EXPECT_EQ(AppSettings().m_loadFormatLevel, 2);
    EXPECT_EQ(frame().TopArea().TextHeight, 15);
}

TEST_F(FrameRecords, MenuCustomisationRecord)
{
    // Written: version 2, the hidden list with the extra hidden command appended.
    frame().HiddenCommands = {33001, 32805};
    frame().ExtraHiddenCommand = 33190;
    auto bytes = Store(3, [&](CArchive& ar) { frame().SerializeMenuCustomisation(ar, 0, nullptr); });
    EXPECT_EQ(bytes, Bytes{}.W(2).W(3).W(33001).W(32805).W(33190).v);
    EXPECT_EQ(frame().HiddenCommands, (std::vector<WORD>{33001, 32805}));

    // A list of 0xFFFF ids or more counts through the escape and a DWORD; one less does not.
    frame().ExtraHiddenCommand = 0;
    for (std::uint32_t n : {0xFFFEu, 0xFFFFu}) {
        SCOPED_TRACE(n);
        frame().HiddenCommands.assign(n, 32900);
        bytes = Store(3, [&](CArchive& ar) { frame().SerializeMenuCustomisation(ar, 0, nullptr); });
        Bytes expected;
        expected.W(2);
        if (n == 0xFFFF) expected.W(0xFFFF).D(n);
        else expected.W(n);
        for (std::uint32_t i = 0; i < n; ++i) expected.W(32900);
        EXPECT_EQ(bytes, expected.v);
    }

    // Version 1 used the old numbering of five commands.
    frame().HighestProgramLevel = 1;
    frame().EditionExcluded.clear();
    frame().FixedCommands.clear();
    Load(Bytes{}.W(1).W(7).W(33454).W(33014).W(33015).W(33016).W(33565).W(32000).W(33687),
         [&](CArchive& ar) { frame().SerializeMenuCustomisation(ar, 0, nullptr); });
    EXPECT_EQ(frame().HiddenCommands, (std::vector<WORD>{33854, 33687, 33695, 33696, 33694, 32000, 33687}));

    // After the read the edition's exclusions join the list and fixed commands leave it.
    frame().EditionExcluded = {33500};
    frame().FixedCommands = {32000};
    Load(Bytes{}.W(2).W(0xFFFF).D(2).W(32000).W(33100), [&](CArchive& ar) { frame().SerializeMenuCustomisation(ar, 0, nullptr); });
    EXPECT_EQ(frame().HiddenCommands, (std::vector<WORD>{33100, 33500}));
}

// Editions without setup files of this kind neither write nor read the frame's records.
TEST_F(FrameRecords, EditionsWithoutSetupFilesSkipTheRecords)
{
    CKVProgInfo& p = CKVWinApp::Current()->Profile;
    const int kept = p.SetupExtensionId;
    for (int none : {0, 20197}) {
        SCOPED_TRACE(none);
        p.SetupExtensionId = none;
        EXPECT_TRUE(Store(3, [&](CArchive& ar) { frame().SerializeFrameState(ar, 0, nullptr); }).empty());
        EXPECT_TRUE(Store(3, [&](CArchive& ar) { frame().SerializeMenuCustomisation(ar, 0, nullptr); }).empty());
        EXPECT_NO_THROW(Load(Bytes{}, [&](CArchive& ar) {
            frame().SerializeFrameState(ar, 0, nullptr);
            frame().SerializeMenuCustomisation(ar, 0, nullptr);
        }));
        EXPECT_EQ(frame().TopArea().TextHeight, 15);
    }
    p.SetupExtensionId = kept;
}
