// The view's clipboard copies: the own formats hold drawing records that load back, the extra
// formats follow the edition and the display options, the mill line, failures reported once,
// and the Cut, Copy, To Mill and Font Grid Edit Mode commands.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clipboardapp.h"
#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "foundation/appsettings.h"
#include "formats/wmf/kvwmf.h"
#include "foundation/unitids.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/messageservice.h"
#include "platform/ui/clipboard.h"
#include "board/pad.h"
#include "shapes/arcs/circle.h"
#include "shapes/lines/line.h"
#include "view/orlaview.h"
#include "tests/support/drawingview.h"

namespace {

// The tests find each record by its registered format name, so these strings must match the names
// the view registers. The active format is expected at schema 6, the board format at 4 and the
// plain one at 3.
constexpr const char* kActiveFormat = "Korvane Ostrela V2";
constexpr const char* kBoardFormat = "Korvane Ostrela PCB";
constexpr const char* kPlainFormat = "Korvane Ostrela";
// The first word of a drawing record is its schema, which follows the save level.
constexpr WORD kSchemaLevel0 = 3;
constexpr WORD kSchemaLevel1 = 4;
constexpr WORD kSchemaLevel2 = 6;

// Takes the place of the main frame and notes what the view sends it without carrying anything
// out. A recorded command therefore changes neither the document nor the current tool; tests that
// need such a change make it themselves.
class RecordingFrame : public NoToolFrameLink {
public:
    void SendCommand(UINT id) override
    {
        commands.push_back(id);
        // The hook runs while the command is being sent, so a test can look at the clipboard at
        // that very moment and not just after the whole operation.
        if (onCommand)
            onCommand(id);
    }
    void SetPrompt(int id) override { prompts.push_back(id); }

    std::vector<UINT> commands;
    std::vector<int> prompts;
    std::function<void(UINT)> onCommand;
};

// Registering a name again gives the same format number, so this reads what the view stored. The
// tests take an empty result to mean that the format is not on the clipboard.
std::vector<BYTE> Held(const char* format) { return GetClipboardData(RegisterClipboardFormat(format)); }

// Takes every byte held, so comparisons cover the whole text; without any text the result is an
// empty string.
std::string HeldText()
{
    const std::vector<BYTE> bytes = GetClipboardData(CF_TEXT);
    return std::string(bytes.begin(), bytes.end());
}

// Leaves the known text "old" on the clipboard. A test that still finds it knows the clipboard was
// not emptied; one that finds it gone knows it was.
void PutMarkerText()
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, {'o', 'l', 'd'});
    CloseClipboard();
}

// Reads the first two bytes with the low one first, so 06 00 gives 6. Shorter data gives 0, which
// is none of the expected schemas.
WORD SchemaOf(const std::vector<BYTE>& bytes) { return bytes.size() < 2 ? 0 : static_cast<WORD>(bytes[0] | (bytes[1] << 8)); }

class ClipboardFixture : public DrawingViewTest {
protected:
    ClipboardFixture() : DrawingViewTest(640, 480) {}
    void SetUpDrawing() override
    {
        doc->SetFrameLink(&frame);
        // The rectangle is given as left, top, right, bottom, so the sheet is 420 wide and 297
        // high. The mill line and the transfer origin expected below follow from it.
        doc->m_sheetRect = CDRect(0, 297, 420, 0);
        PutMarkerText();
    }
    // The selection holds pointers to the drawing's own shapes, so it is emptied before the
    // document is taken down.
    void TearDownDrawing() override { doc->Selection().RemoveAll(); }

    // The same line goes into the drawing and, when wanted, into the selection. Shapes enter both
    // in the order of the calls, and the tests of the copied order build on that.
    CLine* AddLine(double x0, double y0, double x1, double y1, bool select)
    {
        const CShapePen pen(kPenStylePlain, 0.5, kDefaultPenPitch, RGB(0, 0, 0), 0);
        auto* line = new CLine(CDPoint(x0, y0), CDPoint(x1, y1), &pen, nullptr, 0);
        doc->m_drawing.AddShape(line);
        if (select)
            doc->Selection().AddShape(line);
        return line;
    }

    RecordingFrame frame;
    // Records the messages and beeps for the length of a test, so that tests can check both that a
    // failure is told and that success stays silent.
    CScriptedAnswerer answers;
};

TEST_F(ClipboardFixture, EmptySelectionCopiesNothingAndSaysNothing)
{
    AddLine(0, 0, 10, 10, false);
    // The copy has to give up before it empties the clipboard, or the marker text would be lost
    // with nothing to replace it.
    EXPECT_FALSE(view->CopyToClipboard(&doc->Selection(), FALSE));
    EXPECT_TRUE(answers.Shown().empty());
    EXPECT_TRUE(answers.Beeps().empty());
    EXPECT_EQ(HeldText(), "old");
}

TEST_F(ClipboardFixture, CopyPlacesDrawingRecordOfCopiesThatLoadsBack)
{
    AddLine(1, 2, 30, 40, true);
    AddLine(5, 5, 6, 6, false);
    AddLine(-10, 0, 0, 25, true);
    // The schema of a record follows the save level, and the copy writes its formats at levels of
    // their own. The user's setting must read the same afterwards, or the next save would use
    // another level.
    const WORD levelBefore = AppSettings().m_saveAsVersion;
    ASSERT_TRUE(view->CopyToClipboard(&doc->Selection(), FALSE));
    EXPECT_EQ(AppSettings().m_saveAsVersion, levelBefore);
    EXPECT_TRUE(answers.Shown().empty());
    // Without the mill the clipboard holds no text: the old text is gone with the rest.
    EXPECT_EQ(HeldText(), "");

    const std::vector<BYTE> bytes = Held(kActiveFormat);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(SchemaOf(bytes), kSchemaLevel2);
    CDrawing loaded;
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    int aborted = 0;
    loaded.Serialize(ar, kAbortNever, &aborted);
    // Only the two selected lines travel; the one from (5, 5) to (6, 6) stays behind.
    ASSERT_EQ(loaded.m_shapes.CountShapes(), 2);
    std::vector<CDRect> extents;
    for (POSITION pos = loaded.m_shapes.GetHeadPosition(); pos;) {
        CShape* shape = loaded.m_shapes.GetNextShape(pos);
        ASSERT_NE(dynamic_cast<CLine*>(shape), nullptr);
        // A list of one shape is used to get the extent of that shape alone. It is emptied again
        // before it goes out of scope, because the shape still belongs to the loaded drawing.
        CShapeList one;
        one.AddShape(shape);
        CDRect r;
        one.UnionStoredRects(&r);
        extents.push_back(r);
        one.RemoveAll();
    }
    // The extents show that the order is kept: the line from 1 to 30 was selected first, the one
    // from -10 to 0 second.
    EXPECT_NEAR(extents[0].left, 1, 1e-9);
    EXPECT_NEAR(extents[0].right, 30, 1e-9);
    EXPECT_NEAR(extents[1].left, -10, 1e-9);
    EXPECT_NEAR(extents[1].right, 0, 1e-9);
    // All layers go along, not just those the copied shapes lie on.
    EXPECT_EQ(loaded.m_layers.GetCount(), doc->m_drawing.m_layers.GetCount());
    // The document keeps its own shapes.
    EXPECT_EQ(doc->m_drawing.m_shapes.CountShapes(), 3);
    // The selection still holds its two shapes, so the record was made from copies and nothing was
    // moved out.
    EXPECT_EQ(doc->Selection().CountShapes(), 2);
}

TEST_F(ClipboardFixture, BoardAndPlainFormatsFollowEditionAndDisplayOptions)
{
    struct Case {
        const char* name;
        bool withApp;
        bool extraFormats;
        bool boardEdition;
        int boardOption;
        int plainOption;
        bool expectBoard;
        bool expectPlain;
    };
    // An extra format needs an application object, an edition that writes extra formats and its
    // own display option; the board format also needs an edition with boards. The last row has
    // both options on but no boards, so only the plain format is expected.
    const Case cases[] = {
        {"no application object", false, false, false, 1, 1, false, false},
        {"options off", true, true, true, 0, 0, false, false},
        {"both on", true, true, true, 1, 1, true, true},
        {"board only", true, true, true, 1, 0, true, false},
        {"plain only", true, true, true, 0, 1, false, true},
        {"edition writes no extra format", true, false, true, 1, 1, false, false},
        {"edition without boards", true, true, false, 1, 1, false, true},
    };
    AddLine(0, 0, 10, 0, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The application object lives for one row and is gone before the next, so no row sees the
        // edition of the one before.
        std::unique_ptr<ClipboardTestApp> app;
        if (c.withApp)
            app = std::make_unique<ClipboardTestApp>(c.extraFormats, c.boardEdition);
        frame.display.m_clipBoardV1 = c.boardOption;
        frame.display.m_clipOwnV1 = c.plainOption;
        ASSERT_TRUE(view->CopyToClipboard(&doc->Selection(), FALSE));
        // The active format is expected in every row, whatever the edition and the options say.
        EXPECT_EQ(SchemaOf(Held(kActiveFormat)), kSchemaLevel2);
        const std::vector<BYTE> board = Held(kBoardFormat);
        const std::vector<BYTE> plain = Held(kPlainFormat);
        // Absence counts as much as presence: a board record left by an earlier row would show up
        // here, so this also checks that each copy clears the clipboard first.
        EXPECT_EQ(!board.empty(), c.expectBoard);
        EXPECT_EQ(!plain.empty(), c.expectPlain);
        if (c.expectBoard) {
            EXPECT_EQ(SchemaOf(board), kSchemaLevel1);
        }
        if (c.expectPlain) {
            EXPECT_EQ(SchemaOf(plain), kSchemaLevel0);
        }
    }
    EXPECT_TRUE(answers.Shown().empty());
}

// The plain format carries a drilled pad's hole as a disc in the board's hole colour, so that a
// program without boards still shows it.
TEST_F(ClipboardFixture, ThePlainFormatShowsPadHolesInTheHoleColour)
{
    // The last argument is the width of the hole, 1.0, which comes back below as a disc of radius
    // 0.5.
    auto* pad = new CPad(kPadCircular, 0, 2.0, 2.0, 1.0);
    pad->m_centre = CDPoint(30, 40);
    pad->SetLayer(kLayerSolderSide, nullptr);
    pad->Recalc();
    doc->m_drawing.AddShape(pad);
    doc->Selection().AddShape(pad);
    // Both edition switches are on, so the display option alone decides whether the plain format
    // is written.
    ClipboardTestApp app(true, true);
    frame.display.m_clipOwnV1 = 1;
    // The colour is set to a value of its own, so the disc can be told to have taken it from the
    // display settings.
    frame.display.m_padHoleColour = RGB(255, 255, 0);
    ASSERT_TRUE(view->CopyToClipboard(&doc->Selection(), FALSE));
    const std::vector<BYTE> bytes = Held(kPlainFormat);
    ASSERT_FALSE(bytes.empty());
    CDrawing loaded;
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    int aborted = 0;
    loaded.Serialize(ar, kAbortNever, &aborted);
    int discs = 0;
    for (POSITION pos = loaded.m_shapes.GetHeadPosition(); pos;) {
        // The pad's copper may be loaded as other kinds of shape; these are passed over and only
        // circles are counted.
        const auto* disc = dynamic_cast<const CCircle*>(loaded.m_shapes.GetNextShape(pos));
        if (!disc)
            continue;
        ++discs;
        EXPECT_TRUE(disc->Centre().Equals(CDPoint(30, 40)));
        EXPECT_NEAR(disc->Radius(), 0.5, 1e-9);
        EXPECT_EQ(disc->GetBrush().GetFillColour(), RGB(255, 255, 0));
    }
    EXPECT_EQ(discs, 1);
    // The document's pad keeps its hole.
    EXPECT_TRUE(pad->m_drilled);
}

// Other programs get the copied shapes as metafiles: enhanced unless the display settings turn it
// off, Windows (placeable) when they ask for it, both for the miller; they read back as the shapes.
TEST_F(ClipboardFixture, MetafileCopiesFollowTheDisplayOptions)
{
    // The two lines form a corner 40 wide and 20 high. With different sides, an exchange of width
    // and height on reading back would be noticed.
    AddLine(0, 0, 40, 0, true);
    AddLine(0, 0, 0, 20, true);
    struct Case {
        int emfOption, wmfOption;
        BOOL forMill;
        bool expectEmf, expectWmf;
    };
    for (const Case c : {Case{1, 0, FALSE, true, false}, Case{0, 1, FALSE, false, true}, Case{0, 0, FALSE, false, false},
                         Case{0, 0, TRUE, true, true}}) {
        // The three inputs are packed into one number for the failure message: 100 is enhanced
        // only, 10 placeable only, 0 neither and 1 the mill with both options off.
        SCOPED_TRACE(c.emfOption * 100 + c.wmfOption * 10 + c.forMill);
        frame.display.m_clipEmf = c.emfOption;
        frame.display.m_clipWmf = c.wmfOption;
        ASSERT_TRUE(view->CopyToClipboard(&doc->Selection(), c.forMill));
        const std::vector<BYTE> emf = GetClipboardData(CF_ENHMETAFILE);
        const std::vector<BYTE> wmf = GetClipboardData(CF_METAFILEPICT);
        EXPECT_EQ(!emf.empty(), c.expectEmf);
        EXPECT_EQ(!wmf.empty(), c.expectWmf);
        // For the mill it is enough that both metafiles are there; their content is read back in
        // the other cases.
        if (c.forMill)
            continue;
        for (const std::vector<BYTE>* bytes : {&emf, &wmf}) {
            // At most one of the two is filled in the cases that get here, and the one that was
            // not asked for has nothing to read.
            if (bytes->empty())
                continue;
            CDrawing back;
            back.m_lineTypes.ResetToDefaults();
            // The import returns 0 on success. A failure ends the test, since the counts and sizes
            // below would mean nothing.
            ASSERT_EQ(ImportMetafileShapes(bytes->data(), bytes->size(), &back, 1, CShapePen(), CShapeBrush()), 0);
            EXPECT_EQ(back.m_shapes.CountShapes(), 2);
            back.RecalcExtent();
            // Metafile coordinates are whole numbers, so the size is compared with half a unit to
            // spare.
            EXPECT_NEAR(back.m_extent.Width(), 40.0, 0.5);
            EXPECT_NEAR(back.m_extent.Height(), 20.0, 0.5);
        }
    }
    // The enhanced metafile names the clipboard as its title.
    frame.display.m_clipEmf = 1;
    ASSERT_TRUE(view->CopyToClipboard(&doc->Selection(), FALSE));
    const std::vector<BYTE> emf = GetClipboardData(CF_ENHMETAFILE);
    const std::string text(emf.begin(), emf.end());
    // The title is stored with two bytes to a character, so the nine letters take 18 bytes. The
    // length has to be given, because the string would otherwise end at the first zero byte.
    EXPECT_NE(text.find(std::string("C\0l\0i\0p\0b\0o\0a\0r\0d\0", 18)), std::string::npos);
    EXPECT_TRUE(answers.Shown().empty());
}

TEST_F(ClipboardFixture, MillLineNamesFileMediaAndUnit)
{
    doc->SetPathName("/home/user/Jobs/plate 1.osd", FALSE);
    AddLine(0, 0, 10, 0, true);
    ASSERT_TRUE(view->CopyToClipboard(&doc->Selection(), TRUE));
    // The figures are the sheet's width and height, not the extent of the line, which is only 10
    // long. Whole numbers are written without decimals.
    EXPECT_EQ(HeldText(), "/home/user/Jobs/plate 1.osd X420 Y297 mm");
    EXPECT_FALSE(Held(kActiveFormat).empty());

    // An inch drawing says inches and gives its figures in inches, whatever decimal mark the
    // user chose for the screen.
    doc->m_drawSet.m_units.SelectLengthUnitById(IDU_INCHES);
    // With a comma as decimal mark, a figure written in the user's style would come out as "3,75"
    // in the last check.
    doc->m_drawSet.m_units.SetDecimalChar(',');
    doc->m_sheetRect = CDRect(0, 127, 254, 0);
    ASSERT_TRUE(view->CopyToClipboard(&doc->Selection(), TRUE));
    // The sheet rectangle stays in millimetres whatever the unit: 254 / 25.4 = 10 and 127 / 25.4 =
    // 5.
    EXPECT_EQ(HeldText(), "/home/user/Jobs/plate 1.osd X10 Y5 in");
    doc->m_sheetRect = CDRect(0, 50.8, 95.25, 0);
    // Here 95.25 / 25.4 = 3.75 has a fraction, so the decimal point itself is tested; the line is
    // asked for directly, without a copy.
    EXPECT_EQ(view->MillLine(), "/home/user/Jobs/plate 1.osd X3.75 Y2 in");
}

TEST_F(ClipboardFixture, BusyClipboardIsReportedOnceAndLeftAlone)
{
    AddLine(0, 0, 10, 0, true);
    ASSERT_TRUE(OpenClipboard(nullptr));   // held by someone else
    // The clipboard is already open, so the view cannot open it. The mill copy has the most
    // formats to place, yet the user must be told just once.
    EXPECT_FALSE(view->CopyToClipboard(&doc->Selection(), TRUE));
    ASSERT_TRUE(CloseClipboard());
    ASSERT_EQ(answers.ShownIds(), std::vector<UINT>{20181});
    EXPECT_EQ(answers.Shown()[0].caption, "Cannot proceed");
    EXPECT_EQ(answers.Beeps().size(), 1u);
    // The failure comes before anything is emptied, so what the other holder had there survives.
    EXPECT_EQ(HeldText(), "old");
    EXPECT_TRUE(Held(kActiveFormat).empty());
}

TEST_F(ClipboardFixture, SendToMillWithNothingToMillSaysSo)
{
    // FALSE sends the whole drawing, here an empty one; TRUE sends the selection alone. Both find
    // nothing, and each call gives its own message.
    EXPECT_FALSE(view->SendToMill(FALSE));
    AddLine(0, 0, 10, 0, false);
    EXPECT_FALSE(view->SendToMill(TRUE));   // shapes, but none selected
    EXPECT_EQ(answers.ShownIds(), (std::vector<UINT>{1079, 1079}));
    EXPECT_EQ(answers.Shown()[0].caption, "Cannot proceed");
    EXPECT_EQ(HeldText(), "old");
}

TEST_F(ClipboardFixture, SendToMillPutsDrawingAndLineOnClipboard)
{
    doc->SetPathName("/tmp/part.osd", FALSE);
    AddLine(0, 0, 10, 0, false);
    ASSERT_TRUE(view->SendToMill(FALSE));
    EXPECT_TRUE(answers.Shown().empty());
    EXPECT_EQ(HeldText(), "/tmp/part.osd X420 Y297 mm");
    EXPECT_FALSE(Held(kActiveFormat).empty());
    EXPECT_EQ(doc->ToolState().curTool, 33282);
    ASSERT_FALSE(frame.prompts.empty());
    // Only the first and the last prompt are fixed; what is shown between them is left open.
    EXPECT_EQ(frame.prompts.front(), 20101);
    EXPECT_EQ(frame.prompts.back(), 511);
}

TEST_F(ClipboardFixture, CutDeletesOnlyAfterTheCopyIsOnTheClipboard)
{
    AddLine(0, 0, 10, 0, true);
    bool copiedFirst = false;
    // Looks for the record while the command is being sent. A check after the Cut could not tell
    // whether the copy or the command came first.
    frame.onCommand = [&](UINT) { copiedFirst = !Held(kActiveFormat).empty(); };

    SendFrameCommand(opened, ID_EDIT_COPY);
    EXPECT_TRUE(frame.commands.empty());
    ASSERT_FALSE(Held(kActiveFormat).empty());

    // Clears away the record left by the Copy above, which would otherwise make the hook report
    // success even if the Cut had copied nothing.
    PutMarkerText();
    SendFrameCommand(opened, ID_EDIT_CUT);
    // The frame only notes the command, so the line stays in the document and selected, and the
    // second Cut below has something to copy.
    EXPECT_EQ(frame.commands, std::vector<UINT>{33208});
    EXPECT_TRUE(copiedFirst);

    // A Cut that could not copy keeps the shapes.
    frame.commands.clear();
    // The test holds the clipboard open, so the copy inside the Cut fails. No command may follow,
    // as the shapes would then be lost with no copy of them anywhere.
    ASSERT_TRUE(OpenClipboard(nullptr));
    SendFrameCommand(opened, ID_EDIT_CUT);
    CloseClipboard();
    EXPECT_TRUE(frame.commands.empty());
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{20181});
}

TEST_F(ClipboardFixture, FontGridEditModeTogglesBetweenFramesAndSelection)
{
    // The command sends whichever of the two tools is not current: 33595 leads to 33160 and back.
    // The recording frame does not switch tools, so the test sets the current one before each
    // call.
    doc->ToolState().curTool = 33595;
    SendFrameCommand(opened, 33641);
    doc->ToolState().curTool = 33160;
    SendFrameCommand(opened, 33641);
    EXPECT_EQ(frame.commands, (std::vector<UINT>{33160, 33595}));
}

}  // namespace

TEST_F(ClipboardFixture, TransferCopyIsDrawDataAboutTheSheetCentre)
{
    // The sheet is 420 by 297, so its centre is (210, 148.5); the line runs from there 10 to the
    // right.
    AddLine(210, 148.5, 220, 148.5, true);
    ASSERT_TRUE(view->CopyTransfer(&doc->Selection()));
    const std::vector<BYTE> data = Held("Ostrela Transfer");
    // The data is a length word of 4 bytes, a header of 40 and one record of 68 for the single
    // line, 112 in all.
    ASSERT_EQ(data.size(), 4u + 40u + 68u);
    auto word = [&data](std::size_t at) {
        // Puts four bytes together with the lowest first. The top byte is widened to unsigned
        // before the shift, so a set high bit does not overflow a signed int and negative values
        // come out right.
        return static_cast<std::int32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                                         static_cast<std::uint32_t>(data[at + 3]) << 24);
    };
    // The length word counts itself as well.
    EXPECT_EQ(word(0), static_cast<std::int32_t>(data.size()));
    EXPECT_EQ(std::string(data.begin() + 4, data.begin() + 8), "Draw");
    // The line starts at the sheet's centre, the origin of transfer data.
    EXPECT_EQ(word(4 + 40 + 44), 0);
    EXPECT_EQ(word(4 + 40 + 48), 0);
    // The line's run of 10 to the right becomes 18142 in transfer units, rounded to a whole
    // number.
    EXPECT_EQ(word(4 + 40 + 56), 18142);
    EXPECT_EQ(doc->m_drawing.m_shapes.CountShapes(), 1);   // the document's shapes stay its own
}

// Embroider: nothing to embroider is told; otherwise the drawing goes on the clipboard as
// transfer data before the partner is called, and a partner that cannot be found is reported
// with its path (no main frame here, so there is no partner to start).
TEST_F(ClipboardFixture, EmbroiderPutsTransferDataOutThenCallsThePartner)
{
    EXPECT_FALSE(view->SendToEmbroidery(FALSE));
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{1063});
    EXPECT_TRUE(Held("Ostrela Transfer").empty());

    AddLine(210, 148.5, 220, 148.5, false);
    // TRUE looks at the selection alone, so the line just added does not count and the message is
    // the same as for the empty drawing.
    EXPECT_FALSE(view->SendToEmbroidery(TRUE)) << "shapes, but none selected";
    // This call has something to send and still returns false, because the partner cannot be
    // started. The third message reports that, and the transfer data placed before it stays on the
    // clipboard.
    EXPECT_FALSE(view->SendToEmbroidery(FALSE));
    EXPECT_EQ(answers.ShownIds(), (std::vector<UINT>{1063, 1063, 18504}));
    EXPECT_FALSE(Held("Ostrela Transfer").empty());
    EXPECT_EQ(doc->ToolState().curTool, 33305);
    // Checked first because back() needs at least one prompt, and an opening and a closing one are
    // expected.
    ASSERT_GE(frame.prompts.size(), 2u);
    EXPECT_EQ(frame.prompts.back(), 510);
}
