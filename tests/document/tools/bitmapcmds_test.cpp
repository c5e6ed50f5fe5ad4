// The bitmap display commands on the selection: one undoable step when a picture changes,
// nothing at all when none does.
#include <functional>

#include "dialogs/properties/bitmappreviewdlg.h"
#include "dialogs/properties/bitmapreducecoloursdlg.h"
#include "dialogs/tools/bitmapbwdlg.h"
#include "dialogs/setup/ghostdlg.h"
#include "dialogs/tools/vectorisebitmapdlg.h"
#include "document/tools/bitmapcmdids.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "tests/document/tools/toolfixture.h"

namespace {

// Runs the bitmap commands and tools against a test document and its frame, with scripts answering
// the dialogs, then checks the shapes, the undo state and the prompts. Commands that work on the
// selection go through the frame; tools are started with Select and then given clicks. A dialog
// hook answers only while it is in scope, so it must be set before the step that opens the dialog.
// The changes are made on copies: the tests keep the pointer to the first shape and expect undo to
// bring back that very object. The later fixtures build on this one and share its document, their
// test picture and the dialog counters.
class BitmapCommandTest : public ToolDocTest {
protected:
    // The picture goes into both the drawing and the selection, as the commands sent through the
    // frame work on the selection. Callers keep the pointer and still read it after the picture
    // has been replaced.
    COSBitmap* AddPicture()
    {
        auto* bmp = new COSBitmap();
        bmp->m_image.Create(2, 1, 24);
        bmp->m_image.WritePixels({RGB(255, 255, 255), RGB(40, 40, 40)});
        bmp->SetLayer(1, nullptr);
        bmp->Refresh();
        bmp->Recalc();
        doc.m_drawing.AddShape(bmp);
        doc.Selection().AddShape(bmp);
        return bmp;
    }
};

TEST_F(BitmapCommandTest, MonochromeReplacesThePictureAsOneUndoStep)
{
    COSBitmap* original = AddPicture();
    // Cleared after the picture is set up, so that a modified document further down can only come
    // from the command.
    doc.SetModifiedFlag(FALSE);
    frame.SendCommand(33469);
    const auto pictures = ShapesOf<COSBitmap>();
    ASSERT_EQ(pictures.size(), 1u);
    // Pointers are compared, not contents: a picture changed in place would fail here.
    EXPECT_NE(pictures[0], original);
    EXPECT_EQ(pictures[0]->m_colourMode, kBitmapBlackWhite);
    // The original must keep its colour mode, because undo puts back this same object rather than
    // a rebuilt one.
    EXPECT_EQ(original->m_colourMode, kBitmapFullColour);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    ASSERT_EQ(ShapesOf<COSBitmap>().size(), 1u);
    EXPECT_EQ(ShapesOf<COSBitmap>()[0], original);
}

TEST_F(BitmapCommandTest, CommandThatChangesNothingLeavesNoUndo)
{
    AddPicture();
    frame.SendCommand(33611);   // not inverted already
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.IsModified());
    // A line alone is left as it was.
    doc.Selection().RemoveAll();
    auto* line = new CLine(CDPoint(0, 0), CDPoint(1, 1), &doc.m_drawVar.m_pen, &doc.m_noBrush, 1);
    doc.m_drawing.AddShape(line);
    doc.Selection().AddShape(line);
    frame.SendCommand(33482);
    // Checks the pointer, so swapping the line for an equal copy would fail as well.
    EXPECT_TRUE(doc.Selection().ContainsShape(line));
    EXPECT_FALSE(doc.CanUndo());
}

// ---- Vectorise Bitmap ----------------------------------------------------------------------

class VectoriseToolTest : public BitmapCommandTest {
protected:
    // A 10 x 10 picture, one millimetre per pixel, with a black 4 x 4 square on white.
    COSBitmap* AddSquarePicture()
    {
        auto* bmp = new COSBitmap();
        // All 100 pixels start white; the loop then blackens rows and columns 3 to 6, which is 16
        // pixels from index 33 to index 66, leaving a white border three pixels wide on every
        // side.
        std::vector<COLORREF> px(100, RGB(255, 255, 255));
        for (int y = 3; y < 7; ++y)
            for (int x = 3; x < 7; ++x)
                px[static_cast<std::size_t>(y * 10 + x)] = RGB(0, 0, 0);
        bmp->m_image.Create(10, 10, 24);
        bmp->m_image.WritePixels(px);
        bmp->SetLayer(1, nullptr);
        // With transparency on, the white starts out excluded from tracing, so only the black
        // square gives outlines. A test that needs both colours included must switch this off
        // first.
        bmp->SetTransparency(TRUE);
        bmp->Refresh();
        bmp->Recalc();
        // Unlike AddPicture, this leaves the picture unselected, so a tool has to ask for it.
        // Tests of the route without a click select it themselves.
        doc.m_drawing.AddShape(bmp);
        return bmp;
    }
    // Picks the picture at (x, y) with the tool running; the script answers the vectorisation
    // settings, colours answers Colour Management (OK unless told).
    void Vectorise(double x, double y, const std::function<int(CDialogDriver&)>& script,
                   const std::function<int(CDialogDriver&)>& colours = PressOK)
    {
        // Both counters start again on each call, so a test reads the dialogs of its latest pick
        // only.
        dialogs = 0;
        colourDialogs = 0;
        // The hook lasts until this method returns, which covers the click below. The tool must
        // already be running, since nothing here selects it.
        CModalDialogHook hook([&](CDialog& d) {
            ++dialogs;
            CDialogDriver drive(d);
            // The type of the dialog decides which script answers. Colour Management counts in
            // both counters, so a full run gives 2 dialogs, 1 of them for colours.
            if (dynamic_cast<CBitmapReduceColoursDlg*>(&d)) {
                ++colourDialogs;
                return colours(drive);
            }
            return script(drive);
        });
        Click(x, y);
    }
    // The tests expect a dialog answered this way to count as accepted although IDCANCEL is
    // returned: the pressed button decides. A script that presses nothing answers through its
    // return value alone.
    static int PressOK(CDialogDriver& drive)
    {
        drive.PressOK();
        return IDCANCEL;
    }
    int dialogs = 0;
    int colourDialogs = 0;
};

TEST_F(VectoriseToolTest, TracedOutlinesTakeThePicturesPlaceAsOneUndoStep)
{
    COSBitmap* picture = AddSquarePicture();
    // Taken before the trace, while the picture is still in the drawing; it gives both the point
    // to click and the size to compare the outlines with.
    const CDRect drawn = picture->StoredExtent();
    doc.SetModifiedFlag(FALSE);
    Select(bitmapcmd::kVectoriseBitmap, 0);
    EXPECT_EQ(frame.m_prompt, bitmapcmd::kPromptLocateVectorise);
    Vectorise((drawn.left + drawn.right) / 2, (drawn.top + drawn.bottom) / 2, [](CDialogDriver& drive) {
        drive.Click(kCtlVecExact);
        drive.PressOK();
        return IDCANCEL;
    });
    // Colour Management first, then the vectorisation settings.
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(colourDialogs, 1);
    EXPECT_TRUE(ShapesOf<COSBitmap>().empty());
    const auto paths = ShapesOf<CPath>();
    ASSERT_EQ(paths.size(), 1u);
    const CDRect e = paths[0]->StoredExtent();
    // The black square covers 4 of the 10 pixels across, so its outline must be 0.4 times as wide
    // as the picture. Tracing the white as well would give a wider path.
    EXPECT_NEAR(e.right - e.left, (drawn.right - drawn.left) * 0.4, 1e-6);
    // The outlines take over the layer that the picture was given when it was made.
    EXPECT_EQ(paths[0]->GetLayer(), 1);
    EXPECT_TRUE(doc.IsModified());
    // The chosen settings stay with the picture and become the drawing's.
    EXPECT_EQ(picture->m_vectSettings.m_preset, kVectoriseExact);
    EXPECT_EQ(doc.m_drawVar.m_vectorise.m_preset, kVectoriseExact);
    // The tool asks for the next picture.
    EXPECT_EQ(frame.m_prompt, bitmapcmd::kPromptLocateVectorise);
    // Undo and redo must each swap the picture and the path together; a single undo that left both
    // or neither would show that the step had been split.
    ASSERT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    ASSERT_EQ(ShapesOf<COSBitmap>().size(), 1u);
    EXPECT_EQ(ShapesOf<COSBitmap>()[0], picture);
    EXPECT_TRUE(ShapesOf<CPath>().empty());
    ASSERT_TRUE(doc.CanRedo());
    doc.OnEditRedo();
    EXPECT_TRUE(ShapesOf<COSBitmap>().empty());
    EXPECT_EQ(ShapesOf<CPath>().size(), 1u);
}

TEST_F(VectoriseToolTest, CancelledDialogOrAMissChangesNothing)
{
    COSBitmap* picture = AddSquarePicture();
    const CDRect drawn = picture->StoredExtent();
    Select(bitmapcmd::kVectoriseBitmap, 0);
    // Both dialogs open here: the colours are accepted by the default script and the cancel comes
    // in the vectorisation settings.
    Vectorise(drawn.left + 5, drawn.bottom + 5, [](CDialogDriver&) { return IDCANCEL; });
    EXPECT_EQ(dialogs, 2);
    // Cancel in Colour Management skips the vectorisation settings.
    Vectorise(drawn.left + 5, drawn.bottom + 5, [](CDialogDriver&) { return IDOK; },
              [](CDialogDriver&) { return IDCANCEL; });
    // The settings script would have answered OK, so the count of 1 proves that it was never
    // asked.
    EXPECT_EQ(dialogs, 1);
    // A point far outside the picture hits nothing, so no dialog opens and the tool only beeps.
    Vectorise(drawn.right + 500, drawn.top + 500, [](CDialogDriver&) { return IDOK; });
    EXPECT_EQ(dialogs, 0);
    EXPECT_GE(frame.m_beeps, 1);
    ASSERT_EQ(ShapesOf<COSBitmap>().size(), 1u);
    EXPECT_TRUE(ShapesOf<CPath>().empty());
    EXPECT_FALSE(doc.CanUndo());
    // The picture was picked twice and cancelled twice, so no settings may have been stored in it.
    EXPECT_EQ(picture->m_vectSettings.m_preset, kVectoriseDefault);
    // Cancel ends the tool.
    Event(0, 0, kEventCancel);
    EXPECT_EQ(frame.m_endTool, 1);
}

// A picture held in a group: the group is replaced by a copy holding the outlines instead.
TEST_F(VectoriseToolTest, APictureInAGroupGivesACopyOfTheGroupHoldingTheOutlines)
{
    COSBitmap* picture = AddSquarePicture();
    // The helper put the picture directly into the drawing. It is taken out of the list here so
    // that the group is its only holder; the object itself lives on and is used below.
    doc.m_drawing.m_shapes.RemoveAll();
    auto* group = new CGroup();
    group->AddMember(picture);
    group->AddMember(new CLine(CDPoint(0, 0), CDPoint(10, 0), &doc.m_drawVar.m_pen, &doc.m_noBrush, 1));
    group->Recalc();
    doc.m_drawing.AddShape(group);
    const CDRect drawn = picture->StoredExtent();
    Select(bitmapcmd::kVectoriseBitmap, 0);
    Vectorise((drawn.left + drawn.right) / 2, (drawn.top + drawn.bottom) / 2, PressOK);
    EXPECT_EQ(dialogs, 2);
    const auto groups = ShapesOf<CGroup>();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_NE(groups[0], group);
    int pictures = 0;
    // The call reports through its argument how many pictures the group holds; 0 shows that no
    // picture remains in the copy.
    groups[0]->GetBitmapShape(&pictures);
    EXPECT_EQ(pictures, 0);
    // Still two members: the outlines replace the picture one for one and the line stays.
    EXPECT_EQ(groups[0]->GetMembers().GetCount(), 2);
    // The outlines stand where the picture stood, first in the group.
    const auto* outlines = static_cast<const CShape*>(groups[0]->GetMembers().GetHead());
    // The kind of shape holding the outlines is left open; it is enough that the first member is
    // neither the line nor the picture.
    EXPECT_EQ(dynamic_cast<const CLine*>(outlines), nullptr);
    EXPECT_EQ(dynamic_cast<const COSBitmap*>(outlines), nullptr);
    ASSERT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    ASSERT_EQ(ShapesOf<CGroup>().size(), 1u);
    EXPECT_EQ(ShapesOf<CGroup>()[0], group);
}

// The colours chosen in Colour Management are the ones traced, and the picture keeps the choice.
TEST_F(VectoriseToolTest, TheColoursChosenFirstAreTheOnesTraced)
{
    COSBitmap* picture = AddSquarePicture();
    const CDRect drawn = picture->StoredExtent();
    Select(bitmapcmd::kVectoriseBitmap, 0);
    // The groups come most frequent first: the white (transparent, left out) and the black. The
    // black left out as well leaves nothing to trace.
    Vectorise((drawn.left + drawn.right) / 2, (drawn.top + drawn.bottom) / 2, PressOK, [](CDialogDriver& drive) {
        // White has 84 pixels and black 16, so white is group 0 and black group 1. White starts
        // unchecked because the picture is transparent, and the click below turns black off too.
        EXPECT_FALSE(drive.IsChecked(kCtlRedIncludeFirst));
        EXPECT_TRUE(drive.IsChecked(kCtlRedIncludeFirst + 1));
        drive.Click(kCtlRedIncludeFirst + 1);
        drive.PressOK();
        return IDCANCEL;
    });
    // The settings dialog still opens and is accepted, but with both groups excluded there is
    // nothing to trace, so the picture stays in place.
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(ShapesOf<CPath>().empty());
    ASSERT_EQ(ShapesOf<COSBitmap>().size(), 1u);
    // The choice is stored in the picture itself, even though this run made no outlines.
    EXPECT_EQ(picture->m_vecSel.hasFullSel, 1);
    EXPECT_EQ(picture->m_vecSel.fullInclude[0], 0);
    EXPECT_EQ(picture->m_vecSel.fullInclude[1], 0);
    // The next time the choice comes back as it was left.
    Vectorise((drawn.left + drawn.right) / 2, (drawn.top + drawn.bottom) / 2, PressOK, [](CDialogDriver& drive) {
        EXPECT_FALSE(drive.IsChecked(kCtlRedIncludeFirst + 1));
        return IDCANCEL;
    });
    // Cancelling the colours ends this pick after one dialog, before the settings.
    EXPECT_EQ(dialogs, 1);
}

}  // namespace

// ---- the picture dialog tools ----------------------------------------------------------------

namespace {

// For tools that may open their dialog as soon as they are selected. Run therefore selects the
// tool itself with the hook already set, whereas Vectorise expects a running tool. One script
// answers every dialog, whatever its type.
class PictureDialogToolTest : public VectoriseToolTest {
protected:
    // Runs the tool; the script answers every dialog that opens.
    void Run(UINT tool, const std::function<int(CDialogDriver&)>& script, const CDPoint* click = nullptr)
    {
        dialogs = 0;
        CModalDialogHook hook([&](CDialog& d) {
            ++dialogs;
            CDialogDriver drive(d);
            return script(drive);
        });
        Select(static_cast<int>(tool), 0);
        if (click)
            Click(click->x, click->y);
    }
};

TEST_F(PictureDialogToolTest, OneSelectedPictureOpensItsDialogWithoutAClick)
{
    COSBitmap* original = AddSquarePicture();
    doc.Selection().AddShape(original);
    doc.SetModifiedFlag(FALSE);
    Run(bitmapcmd::kColourProperties, [](CDialogDriver& drive) {
        drive.Click(kCtlBmpMonochrome);
        drive.PressOK();
        return IDCANCEL;
    });
    EXPECT_EQ(dialogs, 1);
    // Having worked on the selection, the tool ends at once instead of asking for another picture.
    EXPECT_EQ(frame.m_endTool, 1);
    const auto pictures = ShapesOf<COSBitmap>();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_NE(pictures[0], original);
    EXPECT_EQ(pictures[0]->m_colourMode, kBitmapBlackWhite);
    EXPECT_TRUE(doc.IsModified());
    doc.OnEditUndo();
    ASSERT_EQ(ShapesOf<COSBitmap>().size(), 1u);
    EXPECT_EQ(ShapesOf<COSBitmap>()[0], original);
}

TEST_F(PictureDialogToolTest, APictureInAGroupIsReplacedByACopyOfTheGroup)
{
    COSBitmap* picture = AddSquarePicture();
    doc.m_drawing.m_shapes.RemoveAll();   // the picture goes into a group instead
    auto* group = new CGroup();
    group->AddMember(picture);
    group->AddMember(new CLine(CDPoint(0, 0), CDPoint(10, 0), &doc.m_drawVar.m_pen, &doc.m_noBrush, 1));
    group->Recalc();
    doc.m_drawing.AddShape(group);
    const CDPoint centre(5, 5);
    // Nothing selected: the tool asks for the picture, a miss beeps and asks again.
    Run(bitmapcmd::kReducePixels, [](CDialogDriver& drive) {
        drive.PressOK();   // half the size
        return IDCANCEL;
    });
    // With nothing selected, selecting the tool only prompts, so the script given to Run is not
    // used yet.
    EXPECT_EQ(frame.m_prompt, bitmapcmd::kPromptLocateReducePixels);
    Click(500, 500);
    EXPECT_EQ(frame.m_beeps, 1);
    EXPECT_EQ(frame.m_prompt, bitmapcmd::kPromptLocateReducePixels);
    {
        // The hook set by Run went away when it returned, so the click that opens the dialog needs
        // one of its own.
        CModalDialogHook hook([](CDialog& d) {
            CDialogDriver(d).PressOK();
            return IDCANCEL;
        });
        Click(centre.x, centre.y);
    }
    const auto groups = ShapesOf<CGroup>();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_NE(groups[0], group);
    int found = 0;
    COSBitmap* reduced = groups[0]->GetBitmapShape(&found);
    // Must hold before the picture is used below: with none found there would be nothing to read.
    ASSERT_EQ(found, 1);
    EXPECT_EQ(reduced->GetImageSize().cx, 8);   // 80 %: eight pixels stay
    // Drawn at the same size.
    EXPECT_NEAR(reduced->StoredExtent().right - reduced->StoredExtent().left, 10.0, 1e-9);
    EXPECT_EQ(groups[0]->GetMembers().GetCount(), 2);
    EXPECT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    ASSERT_EQ(ShapesOf<CGroup>().size(), 1u);
    EXPECT_EQ(ShapesOf<CGroup>()[0], group);
}

TEST_F(PictureDialogToolTest, ReduceColoursMakesAnExcludedGroupTransparent)
{
    COSBitmap* original = AddSquarePicture();
    // Transparency is switched off so that white is not excluded from the start. The one click
    // below then leaves out black alone, and black must become the transparent colour.
    original->SetTransparency(FALSE);
    doc.Selection().AddShape(original);
    Run(bitmapcmd::kReduceColours, [](CDialogDriver& drive) {
        // White (the larger group) first, then black: black is left out.
        drive.Click(kCtlRedIncludeFirst + 1);
        drive.PressOK();
        return IDCANCEL;
    });
    EXPECT_EQ(dialogs, 1);
    const auto pictures = ShapesOf<COSBitmap>();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_NE(pictures[0], original);
    EXPECT_EQ(pictures[0]->m_transparent, 1);
    EXPECT_EQ(pictures[0]->m_keyColourFull, RGB(0, 0, 0));
    // The group is left out by means of the transparent colour; the colour mode does not change.
    EXPECT_EQ(pictures[0]->m_colourMode, kBitmapFullColour);
}

TEST_F(PictureDialogToolTest, TheSilhouetteOfOneSelectedPictureIsSetWithoutAClickAndTheToolEnds)
{
    COSBitmap* original = AddSquarePicture();
    doc.Selection().AddShape(original);
    Run(bitmapcmd::kSilhouette, [](CDialogDriver& drive) {
        drive.SetSliderPos(kCtlBwSlider, 200);
        drive.PressOK();
        return IDCANCEL;
    });
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(frame.m_endTool, 1);
    const auto pictures = ShapesOf<COSBitmap>();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->m_colourMode, kBitmapBlackWhite);
    // The slider position is taken over unchanged as the black and white threshold.
    EXPECT_EQ(pictures[0]->m_bwThreshold, 200);
    doc.OnEditUndo();
    EXPECT_EQ(ShapesOf<COSBitmap>()[0], original);
}

// ---- Make Silhouette ----------------------------------------------------------------------

TEST_F(BitmapCommandTest, MakeSilhouetteReplacesOrRepeatsTheSelectionAsOneGroup)
{
    for (const UINT mode : {kCtlGhostRepeat, kCtlGhostReplace}) {
        SCOPED_TRACE(mode == kCtlGhostRepeat ? "repeat" : "replace");
        // Clears what the previous mode left behind, so that the counts of groups and lines start
        // from zero.
        doc.DeleteContents();
        CShapeBrush red(kFillSolid, RGB(255, 0, 0));
        auto* first = new CLine(CDPoint(0, 0), CDPoint(10, 0), &doc.m_drawVar.m_pen, &doc.m_noBrush, 1);
        auto* second = new CLine(CDPoint(0, 5), CDPoint(10, 8), &doc.m_drawVar.m_pen, &doc.m_noBrush, 1);
        for (CShape* s : {static_cast<CShape*>(first), static_cast<CShape*>(second)}) {
            doc.m_drawing.AddShape(s);
            doc.Selection().AddShape(s);
        }
        int dialogs = 0;
        CModalDialogHook hook([&](CDialog& d) {
            ++dialogs;
            CDialogDriver drive(d);
            drive.Click(mode);
            drive.PressOK();
            return IDCANCEL;
        });
        frame.SendCommand(bitmapcmd::kMakeSilhouette);
        EXPECT_EQ(dialogs, 1);
        const auto groups = ShapesOf<CGroup>();
        ASSERT_EQ(groups.size(), 1u);
        const CShapeListD& members = groups[0]->GetMembers();
        // Three members: the background and one for each of the two lines.
        ASSERT_EQ(members.CountShapes(), 3);
        // The background rectangle first, in black, round both lines.
        const CShape* backdrop = members.GetFirstShape();
        EXPECT_EQ(backdrop->GetBrush().GetFillColour(), RGB(0, 0, 0));
        // Both lines run from x = 0 to 10, so the background is about 10 wide; the tolerance
        // allows for a small margin.
        EXPECT_NEAR(backdrop->StoredExtent().Width(), 10.0, 0.5);
        // Repeat keeps the two lines in the drawing beside the new group, while replace takes them
        // out. Undo must end with both lines in either mode.
        EXPECT_EQ(Lines().size(), mode == kCtlGhostRepeat ? 2u : 0u);
        EXPECT_TRUE(doc.CanUndo());
        doc.OnEditUndo();
        EXPECT_TRUE(ShapesOf<CGroup>().empty());
        EXPECT_EQ(Lines().size(), 2u);
    }
    // Nothing selected: no dialog, nothing made.
    doc.Selection().RemoveAll();
    int dialogs = 0;
    // Cancels whatever opens, but the count of 0 is the real check: an empty selection must stop
    // the command before its dialog.
    CModalDialogHook hook([&](CDialog&) {
        ++dialogs;
        return IDCANCEL;
    });
    frame.SendCommand(bitmapcmd::kMakeSilhouette);
    EXPECT_EQ(dialogs, 0);
}

// The choices are the drawing's variables, which its file keeps: the dialog opens on them and
// its answer is stored back there.
TEST_F(BitmapCommandTest, MakeSilhouetteKeepsItsChoicesInTheDrawingsVariables)
{
    auto* line = new CLine(CDPoint(0, 0), CDPoint(10, 0), &doc.m_drawVar.m_pen, &doc.m_noBrush, 1);
    doc.m_drawing.AddShape(line);
    doc.Selection().AddShape(line);
    // The value 1 stands for repeat and 0 for replace. Starting from 1 and answering replace makes
    // both directions visible: the dialog opens on repeat, and the variable changes to 0.
    doc.m_drawVar.m_silhOption = 1;
    doc.m_drawVar.m_silhValue = static_cast<int>(RGB(0, 0, 200));
    bool openedOnRepeat = false;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        // Read before the click below, which would otherwise overwrite the state the dialog opened
        // with.
        openedOnRepeat = drive.IsChecked(kCtlGhostRepeat) != FALSE;
        drive.Click(kCtlGhostReplace);
        drive.PressOK();
        return IDCANCEL;
    });
    frame.SendCommand(bitmapcmd::kMakeSilhouette);
    EXPECT_TRUE(openedOnRepeat);
    EXPECT_EQ(doc.m_drawVar.m_silhOption, 0);
    const auto groups = ShapesOf<CGroup>();
    ASSERT_EQ(groups.size(), 1u);
    // The script never touches the colour, so it must pass from the variable through the dialog to
    // the background unchanged.
    EXPECT_EQ(groups[0]->GetMembers().GetFirstShape()->GetBrush().GetFillColour(), RGB(0, 0, 200));
}

}  // namespace
