// Font design: the Font Grid layout, frame selection and width markers, capturing drawn
// characters into a font file that texts then use, frame changes with undo, the cell tools and
// adding characters from other fonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cmath>
#include <memory>

#include <unistd.h>

#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shapekinds.h"
#include "shapes/curves/polycurve.h"
#include "tests/support/testoutput.h"
#include "text/char.h"
#include "text/fontdesignids.h"
#include "text/kvfont.h"
#include "text/text.h"
#include "text/textenvironment.h"

namespace fs = std::filesystem;

namespace {

// For values that come straight out of the grid arithmetic. Checks on shapes that were stored,
// moved or scaled use the wider 1e-6 instead.
constexpr double kTol = 1e-9;

// Temporary user and shared font folders for one test; the real ones are never touched.
struct FontFolders {
    fs::path root, user, shared;
    // The installed callback captures nothing and reaches the folders through s_current, so
    // s_current is set before the callback is installed. This also means that only one FontFolders
    // can be in use at a time: a second one would redirect the first one's font lookups.
    FontFolders()
    {
        root = TestOutputFolder("text") / ("design_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The output folder outlives the run. Fonts left by an earlier run have to go first, or a
        // check that a file was not written would find the old one.
        fs::remove_all(root);
        user = root / "user";
        shared = root / "shared";
        fs::create_directories(user);
        fs::create_directories(shared);
        s_current = this;
        InstallTextEnvironment([] {
            CTextEnvironment env;
            env.inchVectorFonts = TRUE;
            env.userFontFolder = s_current->user.string();
            env.sharedFontFolder = s_current->shared.string();
            return env;
        });
    }
    // The callback reads this object through s_current, so it has to be taken out before the
    // folder paths are gone.
    ~FontFolders() { InstallTextEnvironment(nullptr); }
    static inline FontFolders* s_current = nullptr;
};

// Makes a new shape with a default pen and brush. The tests pass it straight to a drawing and do
// not delete it themselves.
CShape* Stroke(double x1, double y1, double x2, double y2)
{
    return NewStraightLine({x1, y1}, {x2, y2}, CShapePen(), CShapeBrush(), 1);
}

// A design font over the given codes with the inch frames, its grid shown.
std::unique_ptr<CKVFont> DesignFont(UINT first, UINT last)
{
    // The order matters. CreateEmptyGlyphs makes one glyph for each code from m_firstCode to
    // m_lastCode, so the range is set first; the frame groups are built last, from the finished
    // glyphs and grid.
    auto font = std::make_unique<CKVFont>();
    font->m_firstCode = first;
    font->m_lastCode = last;
    font->CreateEmptyGlyphs();
    font->ComputeFrameGrid();
    // Capturing characters from a drawing is refused while this is 0, so the tests that save or
    // capture depend on it.
    font->m_showFrames = 1;
    font->RebuildFrameGroups();
    return font;
}

// The cell is the frame with its margin, 152.4 wide and high for an unchanged inch font. The code
// must have a glyph, since the result of FindGlyph is passed on unchecked.
CDRect CellOf(const CKVFont& font, UINT code)
{
    CDRect cell;
    font.GetGlyphCell(font.FindGlyph(code), &cell);
    return cell;
}

// The list must not be empty: its head is cast and dereferenced without a check, so callers look
// at the count first.
const CShape& Head(const CShapeList& list) { return *static_cast<CShape*>(list.GetHead()); }

// The same scale goes into both directions. At 1.0 a pixel is one world unit, so distances in the
// tests can be read as pixel distances when a hit is judged.
CDrawParams ViewAt(double worldPerPixel)
{
    CDrawParams view;
    view.m_map.deviceToWorldX = worldPerPixel;
    view.m_map.deviceToWorldY = worldPerPixel;
    return view;
}

} // namespace

// The grid follows from the code range and the frame size alone, which is why it can be computed
// before there are glyphs. Codes 32 to 255 make 224 cells: 11 rows of 19 hold only 209, so a
// twelfth row is needed, and its last four places stay empty.
TEST(FontGrid, LaysTheFramesOutInRowsFromTheTopLeft)
{
    FontFolders folders;
    CKVFont font;
    font.ComputeFrameGrid();
    EXPECT_EQ(font.m_framesPerRow, 19);
    EXPECT_EQ(font.m_rows, 12);
    font.CreateEmptyGlyphs();
    const std::vector<CFontCell> cells = font.GetCells();
    ASSERT_EQ(cells.size(), 224u);
    const double across = 2 * 12.7 + 127, up = across;
    EXPECT_EQ(cells.front().glyph->m_code, 32u);
    EXPECT_NEAR(cells.front().cell.left, 0.0, kTol);
    // Rows are counted from the top while y grows upwards, so code 32 in the top row has 11 rows
    // of 152.4 beneath it and the lowest row stands on 0.
    EXPECT_NEAR(cells.front().cell.bottom, 11 * up, kTol);
    EXPECT_EQ(cells.back().glyph->m_code, 255u);
    // Code 255 has index 223, which is 11 * 19 + 14: column 14 of the last row.
    EXPECT_NEAR(cells.back().cell.left, 14 * across, kTol);
    EXPECT_NEAR(cells.back().cell.bottom, 0.0, kTol);
    CDPoint origin;
    ASSERT_TRUE(font.GetGlyphOrigin(font.FindGlyph('A'), &origin));
    const CDRect a = CellOf(font, 'A');
    // The character origin lies one margin in from the cell's left edge, and one margin plus the
    // base line height, 38.1 together, above its lower edge.
    EXPECT_NEAR(origin.x, a.left + 12.7, kTol);
    EXPECT_NEAR(origin.y, a.bottom + 12.7 + 25.4, kTol);
}

// The columns and rows are derived values, so ComputeFrameGrid has to run again after a change of
// frame size. With 12 columns, 18 rows hold 216 codes and the 224 need a nineteenth. With the huge
// width the column count is held at 1, which gives one row per code and keeps the row count from
// being divided by zero.
TEST(FontGrid, FrameShapeDecidesTheColumnsAndNeverLeavesNone)
{
    FontFolders folders;
    struct Case {
        double width;
        int perRow, rows;
    } cases[] = {
        {127.0 * 3, 12, 19},   // three times as wide as high: fewer columns than rows
        {1e7, 1, 224},         // so wide that the rule gives no column
    };
    for (const Case& c : cases) {
        CKVFont font;
        font.m_frameWidth = c.width;
        font.ComputeFrameGrid();
        EXPECT_EQ(font.m_framesPerRow, c.perRow) << c.width;
        EXPECT_EQ(font.m_rows, c.rows) << c.width;
    }
}

// Snapping finds the cell by dividing the point by the cell size, then goes to that cell's
// character origin. For x = 200, 200 / 152.4 gives column 1, so the origin is at 152.4 + 12.7 + 5
// = 170.1; y = 10 falls in the lowest row and gives 38.1. Points outside on the left or below are
// held at column and row 0.
TEST(FontGrid, SnapsToTheCharacterOriginOfTheCellUnderThePoint)
{
    FontFolders folders;
    CKVFont font;
    // The offset shifts the origin sideways only: it is part of the expected x values and of none
    // of the y values.
    font.m_cellXOffset = 5.0;
    const double across = 152.4;
    struct Case {
        CDPoint point;
        double x, y;
    } cases[] = {
        {{200, 10}, 12.7 + across + 5.0, 12.7 + 25.4},
        {{-100, -100}, 12.7 + 5.0, 12.7 + 25.4},   // left of and below the grid: column and row 0
    };
    for (const Case& c : cases) {
        CDPoint out;
        font.SnapToGlyphOrigin(c.point, &out);
        EXPECT_NEAR(out.x, c.x, kTol);
        EXPECT_NEAR(out.y, c.y, kTol);
    }
}

// A click is passed as a box whose two corners are the same point. A plain selection replaces the
// former one, while the toggling form changes only the frames it meets.
TEST(FontGrid, SelectsFramesByClickAndBox)
{
    FontFolders folders;
    auto font = DesignFont('A', 'F');   // two rows: A B C over D E F
    // The box and click positions below count on A, B and C standing side by side, so the test
    // stops here if the six codes are laid out otherwise.
    ASSERT_EQ(font->m_framesPerRow, 3);
    const CDRect a = CellOf(*font, 'A'), b = CellOf(*font, 'B'), c = CellOf(*font, 'C');
    CDrawParams view = ViewAt(1.0);
    CDRect changed;
    // A click on the edge between A and B belongs to B.
    EXPECT_TRUE(font->SelectFrames({b.left, b.bottom + 50}, {b.left, b.bottom + 50}, FALSE, &view, &changed));
    // A cell owns its left edge but not its right one, so a click on a shared edge selects one
    // frame and not two.
    EXPECT_FALSE(font->FindGlyph('A')->m_selected);
    EXPECT_TRUE(font->FindGlyph('B')->m_selected);
    // A box that reaches exactly to C's right edge leaves C out; plain selection drops B.
    EXPECT_TRUE(font->SelectFrames({c.left - 1, c.bottom - 1}, {c.right, c.top + 1}, FALSE, &view, &changed));
    // This call selects nothing, yet it answers TRUE, because dropping B is a change that has to
    // be redrawn. The box also overlaps B by one unit, which shows that overlapping a cell is not
    // enough to select it.
    EXPECT_FALSE(font->FindGlyph('B')->m_selected);
    EXPECT_FALSE(font->FindGlyph('C')->m_selected);
    // The right side now lies one unit past the cell, so the box reaches all round C and takes it.
    EXPECT_TRUE(font->SelectFrames({c.left - 1, c.bottom - 1}, {c.right + 1, c.top + 1}, FALSE, &view, &changed));
    EXPECT_TRUE(font->FindGlyph('C')->m_selected);
    // Toggling over a selected frame deselects it and keeps the rest.
    font->SelectFrames({a.left + 10, a.bottom + 10}, {a.left + 10, a.bottom + 10}, TRUE, &view, &changed);
    EXPECT_TRUE(font->FindGlyph('A')->m_selected);
    EXPECT_TRUE(font->FindGlyph('C')->m_selected);
    font->SelectFrames({a.left + 10, a.bottom + 10}, {a.left + 10, a.bottom + 10}, TRUE, &view, &changed);
    EXPECT_FALSE(font->FindGlyph('A')->m_selected);
    EXPECT_TRUE(font->AnyFrameSelected());
    EXPECT_TRUE(font->DeselectAllFrames(&changed));
    EXPECT_FALSE(font->AnyFrameSelected());
    // One group per glyph, A to F: selecting and deselecting must not add groups or lose them.
    EXPECT_EQ(font->FrameGroups().GetCount(), 6);
}

// A width marker stands on the base line at the character origin plus the advance. Dragging it
// therefore edits the advance, within the range from 0 to the frame width.
TEST(FontGrid, WidthMarkersDragWithinTheFrameAndUndo)
{
    FontFolders folders;
    auto font = DesignFont('A', 'B');
    CDrawParams view = ViewAt(1.0);
    const CDRect a = CellOf(*font, 'A');
    const CDPoint markerA(a.left + 12.7 + 88.9, a.bottom + 12.7 + 25.4);
    CDPoint marker;
    // A point two units beside the marker still hits it, and the exact marker position comes back
    // instead of the tested point, so a drag can start without a jump. Twenty units away is a
    // miss, answered with -1.
    EXPECT_EQ(font->HitTestWidthMarker({markerA.x + 2, markerA.y}, &view, &marker), 3);
    EXPECT_TRUE(marker.Equals(markerA));
    EXPECT_EQ(font->HitTestWidthMarker({markerA.x + 20, markerA.y}, &view, &marker), -1);

    CWidthDragRequest drag;
    drag.start = markerA;
    CDPoint left, right;
    CDRect limits;
    // The limits are where the marker may go, not how far it may move: 88.9 to the left brings the
    // advance to 0, and 127 - 88.9 = 38.1 to the right brings it to the full frame width of 127.
    font->GetWidthDragLimits(drag, &left, &right, &limits);
    EXPECT_NEAR(left.x, markerA.x - 88.9, kTol);    // advance 0 at the character origin
    EXPECT_NEAR(right.x, markerA.x + 127 - 88.9, kTol);   // the inner right edge

    CKVFont undo;
    drag.current = CDPoint(markerA.x - 20, markerA.y);
    CDRect changed;
    // Moving 20 to the left turns the advance of 88.9 into 68.9. The undo font receives a glyph
    // with the old advance, and only for the character that changed, so B does not appear in it.
    font->MoveWidthMarkers(&drag, &undo, &changed);
    EXPECT_NEAR(font->FindGlyph('A')->m_advance, 68.9, kTol);
    EXPECT_NEAR(font->FindGlyph('B')->m_advance, 88.9, kTol);
    ASSERT_EQ(undo.Glyphs().GetCount(), 1);
    EXPECT_NEAR(static_cast<const CKVFontChar*>(undo.Glyphs().GetHead())->m_advance, 88.9, kTol);

    // Selected frames become picked markers and back.
    font->FindGlyph('B')->m_selected = 1;
    CDPointListD points;
    int failed = 0;
    // This turns the selection over into points: each selected frame gives its marker position and
    // is deselected. The way back has only those positions to go by, so the glyphs must not change
    // width in between.
    font->SelectedFramesToWidthMarkers(&points, &failed, &changed);
    EXPECT_EQ(points.GetCount(), 1);
    EXPECT_FALSE(font->AnyFrameSelected());
    font->WidthMarkersToSelectedFrames(&points);
    EXPECT_TRUE(font->FindGlyph('B')->m_selected);
}

// Follows a character all the way: strokes drawn over the grid are captured into glyphs, written
// to a font file, loaded by name and drawn by a text. Positions change from drawing coordinates to
// ones relative to the character origin, and then to the scale of the text.
TEST(FontDesign, CapturedCharactersBecomeAFontThatTextsDraw)
{
    FontFolders folders;
    auto font = DesignFont('A', 'M');
    CDrawing drawing;
    const CDRect a = CellOf(*font, 'A');
    const CDRect m = CellOf(*font, 'M');
    const double ax = a.left + 12.7, ay = a.bottom + 12.7 + 25.4;   // the glyph origin of A
    drawing.AddShape(Stroke(ax, ay, ax + 40, ay + 70));
    drawing.AddShape(Stroke(ax + 40, ay + 70, ax + 80, ay));
    // This stroke is 118.9 - 30 = 88.9 high, which is the cap height expected after the save.
    drawing.AddShape(Stroke(m.left + 20, m.bottom + 30, m.left + 20, m.bottom + 118.9));
    drawing.AddShape(Stroke(-500, -500, -400, -400));   // in no cell
    drawing.RecalcExtent();

    const std::string path = (folders.user / "Sketch.osf").string();
    // An answer of 0 means saved; a refusal gives a string id instead. The glyphs hold the
    // captured shapes only for the time of the save.
    ASSERT_EQ(font->SaveAsFontFile(&drawing, path), 0);
    EXPECT_NEAR(font->m_capHeight, 88.9, 1e-6);
    EXPECT_FALSE(font->FindGlyph('A')->HasShapes());   // the drawing keeps the characters

    CKVFont loaded;
    // The name is the file name without its extension, looked up in the folders of the installed
    // environment; the path of the save is not used again.
    ASSERT_TRUE(loaded.LoadByName(CString("Sketch"), 0, nullptr));
    CKVFontChar* glyph = loaded.FindGlyph('A');
    ASSERT_TRUE(glyph && glyph->HasShapes());
    EXPECT_EQ(glyph->Shapes()->GetCount(), 2);
    CDRect ink;
    glyph->Shapes()->UnionDisplayRects(&ink);
    // The ink is relative to the character origin: the strokes began at ax and reached ax + 80 and
    // ay + 70, so the loaded glyph covers 0 to 80 across and has its top at 70.
    EXPECT_NEAR(ink.left, 0.0, 1e-6);
    EXPECT_NEAR(ink.right, 80.0, 1e-6);
    EXPECT_NEAR(ink.top, 70.0, 1e-6);
    int shapesInFont = 0;
    for (POSITION pos = loaded.Glyphs().GetHeadPosition(); pos;)
        if (auto* g = static_cast<CKVFontChar*>(loaded.Glyphs().GetNextShape(pos)); g->HasShapes())
            shapesInFont += g->Shapes()->GetCount();
    // Two strokes of A and one of M. The stroke that lay in no cell was left out of the font
    // without making the save fail.
    EXPECT_EQ(shapesInFont, 3);

    // Another drawing's text in that font draws the designed strokes, scaled to its height.
    CText text;
    text.m_string = "A";
    text.m_style.EditStyle().m_ownFont = 1;
    text.m_style.EditStyle().m_fontName = "Sketch";
    // The scale is the text height over the cap height, 8.89 / 88.9 = 0.1, so the ink of 80 by 70
    // is drawn as 8 by 7.
    text.m_style.EditStyle().m_height = 8.89;
    // The characters and their outlines are made by the layout, so the checks on them have to come
    // after it.
    text.Recalc();
    ASSERT_EQ(text.Characters().GetCount(), 1);
    auto* character = static_cast<CChar*>(text.Characters().GetHead());
    ASSERT_NE(character->GetOutline(), nullptr);
    EXPECT_NEAR(character->StoredExtent().Width(), 8.0, 1e-6);
    EXPECT_NEAR(character->StoredExtent().Height(), 7.0, 1e-6);
}

TEST(FontDesign, CapturingWithoutTheGridIsRefusedAndASavedFontSurvivesAFailedSave)
{
    FontFolders folders;
    auto font = DesignFont('A', 'B');
    CDrawing drawing;
    // Without the grid there are no visible cells to sort strokes into, so capture and save both
    // stop with the same string id.
    font->m_showFrames = 0;
    int error = 0;
    EXPECT_FALSE(font->CaptureGlyphShapes(&drawing, &error));
    EXPECT_EQ(error, static_cast<int>(IDS_FONT_GRID_NOT_SHOWING));
    EXPECT_EQ(font->SaveAsFontFile(&drawing, (folders.user / "X.osf").string()), IDS_FONT_GRID_NOT_SHOWING);
    // The refusal comes before the target is opened, so not even an empty file is left behind.
    EXPECT_FALSE(fs::exists(folders.user / "X.osf"));

    font->m_showFrames = 1;
    const fs::path target = folders.user / "Keep.osf";
    // A drawing without characters is no error: the font is saved with empty glyphs.
    ASSERT_EQ(font->SaveAsFontFile(&drawing, target.string()), 0);
    const auto size = fs::file_size(target);
    // Only the folder loses its write permission, while the file keeps its own. Writing over the
    // file in place would still go through, so the failure expected below shows that a save has to
    // create a new file in the folder before the old one is replaced.
    fs::permissions(folders.user, fs::perms::owner_read | fs::perms::owner_exec);
    const bool writable = ::access(folders.user.c_str(), W_OK) == 0;   // root writes anyway
    if (!writable) {
        EXPECT_NE(font->SaveAsFontFile(&drawing, target.string()), 0);
        EXPECT_EQ(fs::file_size(target), size);
    }
    // Given back even when the checks fail, since otherwise the next run could not clear the
    // folder.
    fs::permissions(folders.user, fs::perms::owner_all);
}

TEST(FontDesign, FrameChangesMoveCharactersAndUndoBringsGlyphsBack)
{
    FontFolders folders;
    auto font = DesignFont('A', 'D');
    // An advance unlike the default of 88.9 shows at the end that undo brings back this very
    // glyph's data and not a fresh empty glyph.
    font->FindGlyph('D')->m_advance = 50.0;
    CDrawing drawing;
    const CDRect b = CellOf(*font, 'B');
    drawing.AddShape(Stroke(b.left + 20, b.bottom + 40, b.left + 60, b.bottom + 40));
    drawing.AddShape(Stroke(-500, -500, -400, -400));
    drawing.RecalcExtent();

    // Only the base line changes: nothing moves.
    CKVFont settings;
    // Starting from a copy of the font's own settings keeps the change to the one value set next.
    settings.CopyFrameSettings(*font);
    settings.m_baseLine = 30.0;
    CKVFont undo;
    CShapeList added;
    // FALSE means that no character had to move, not that the settings were refused: the new base
    // line is taken over all the same.
    EXPECT_FALSE(font->ApplyFrameSettings(settings, &undo, &drawing, &added));
    EXPECT_TRUE(added.IsEmpty());
    EXPECT_NEAR(font->m_baseLine, 30.0, kTol);

    // Narrowing to B..C: D goes to the undo font, B's stroke follows its new cell.
    settings.m_firstCode = 'C';
    settings.m_lastCode = 'B';   // upside down: taken as B..C
    // Must come before ApplyFrameSettings, while the font still has its old settings. The apply
    // step then puts the glyphs that fall out of the range into the same undo font.
    font->PrepareUndoFont(&undo);
    ASSERT_TRUE(font->ApplyFrameSettings(settings, &undo, &drawing, &added));
    EXPECT_EQ(font->m_firstCode, static_cast<UINT>('B'));
    EXPECT_EQ(font->m_lastCode, static_cast<UINT>('C'));
    EXPECT_EQ(font->Glyphs().GetCount(), 2);
    ASSERT_EQ(added.GetCount(), 1);   // the shape in no cell does not come back
    const CDRect newB = CellOf(*font, 'B');
    // The stroke keeps its distance of 20 from the cell's left edge. B is now the first code, so
    // its cell is the one at the top left.
    EXPECT_NEAR(Head(added).DisplayExtent().left, newB.left + 20, 1e-6);
    EXPECT_EQ(undo.Glyphs().GetCount(), 2);   // A and D
    // The shapes handed out in this list are freed by the test, since no drawing takes them over
    // here.
    added.DeleteAll();

    // Undo: the old settings and the glyphs that fell out come back at their places.
    CKVFont scratch;
    CDRect changed;
    BOOL set = FALSE;
    // The undo font and the edited font trade settings, so the step can be reversed again. Glyphs
    // that return are put in code order: A has to be at the head of the list, not behind B and C.
    EXPECT_TRUE(font->ExchangeFrameSettings(&undo, &scratch, &changed, &set));
    EXPECT_EQ(font->m_firstCode, static_cast<UINT>('A'));
    EXPECT_EQ(font->m_lastCode, static_cast<UINT>('D'));
    ASSERT_EQ(font->Glyphs().GetCount(), 4);
    EXPECT_EQ(static_cast<CKVFontChar*>(font->Glyphs().GetHead())->m_code, static_cast<UINT>('A'));
    EXPECT_NEAR(font->FindGlyph('D')->m_advance, 50.0, kTol);
    EXPECT_TRUE(set);
    EXPECT_EQ(font->FrameGroups().GetCount(), 4);
}

// The ink runs from 5 to 55, so it is 50 wide. Spaces of 10 give 10 + 50 + 10 = 70, and 20 percent
// of 50 is again 10. In a frame of 60 the advance stops at 60, but the left space is still 10, so
// the ink moves by 5 all the same. With only the right space set, the ink stays and the advance is
// 55 + 7 = 62.
TEST(FontDesign, CellWidthsFollowTheCharacters)
{
    FontFolders folders;
    struct Case {
        const char* name;
        double frameWidth;
        BOOL setLeft, setRight;
        double left, right;
        BOOL percent;
        double advance, moved;
    } cases[] = {
        {"absolute spaces", 127.0, TRUE, TRUE, 10, 10, FALSE, 70.0, 10.0 - 5.0},
        {"frame narrower than the result", 60.0, TRUE, TRUE, 10, 10, FALSE, 60.0, 5.0},
        {"percent of the ink width", 127.0, TRUE, TRUE, 20, 20, TRUE, 70.0, 5.0},
        {"right space only", 127.0, FALSE, TRUE, 0, 7, FALSE, 62.0, 0.0},
    };
    for (const Case& c : cases) {
        auto font = DesignFont('A', 'A');
        font->m_frameWidth = c.frameWidth;
        // The frame width was changed after DesignFont had laid out the grid, so the grid is
        // computed again before a cell is asked for.
        font->ComputeFrameGrid();
        CDrawing drawing;
        const CDRect a = CellOf(*font, 'A');
        const double ox = a.left + 12.7;
        drawing.AddShape(Stroke(ox + 5, a.bottom + 40, ox + 55, a.bottom + 40));   // ink 5..55
        drawing.RecalcExtent();
        CShapeList removed, added;
        CKVFont undo;
        int error = 0;
        CDRect changed;
        // No frame is selected, yet A is worked on: the FALSE after the drawing asks for all
        // characters, not just the selected ones.
        font->SetCellWidthsFromCharacters(&drawing, FALSE, &removed, &added, &undo, &error, c.setLeft, c.left,
                                          c.setRight, c.right, &changed, c.percent);
        EXPECT_EQ(error, 0) << c.name;
        EXPECT_NEAR(font->FindGlyph('A')->m_advance, c.advance, 1e-6) << c.name;
        EXPECT_EQ(undo.Glyphs().GetCount(), 1) << c.name;
        // Setting the left space moves the ink, so a moved shape comes back in added. Without it
        // only the advance changes and the drawing keeps its shape as it is.
        if (c.setLeft) {
            ASSERT_EQ(added.GetCount(), 1) << c.name;
            EXPECT_NEAR(Head(added).DisplayExtent().left - (ox + 5), c.moved, 1e-6) << c.name;
        } else {
            EXPECT_TRUE(added.IsEmpty()) << c.name;
        }
        added.DeleteAll();
    }
}

// The ink is 40 wide in an advance of 80, which leaves (80 - 40) / 2 = 20 on each side, so its
// left edge goes from 5 to 20. The advance itself is not touched.
TEST(FontDesign, CentringMovesTheInkToTheMiddleOfTheAdvance)
{
    FontFolders folders;
    auto font = DesignFont('A', 'B');
    font->FindGlyph('A')->m_advance = 80.0;
    font->FindGlyph('B')->m_selected = 1;
    CDrawing drawing;
    const CDRect a = CellOf(*font, 'A');
    const double ox = a.left + 12.7;
    drawing.AddShape(Stroke(ox + 5, a.bottom + 40, ox + 45, a.bottom + 40));
    drawing.RecalcExtent();
    CShapeList removed, added;
    CKVFont undo;
    int error = 0;
    CDRect changed;
    font->CentreCharactersInCells(&drawing, TRUE, &removed, &added, &undo, &error, &changed);
    EXPECT_TRUE(added.IsEmpty());   // only B is selected, and B's cell is empty
    font->CentreCharactersInCells(&drawing, FALSE, &removed, &added, &undo, &error, &changed);
    ASSERT_EQ(added.GetCount(), 1);
    // A move is handed out as a pair, the old shape in removed and its replacement in added, for
    // the caller to exchange in the drawing.
    EXPECT_EQ(removed.GetCount(), 1);
    EXPECT_NEAR(Head(added).DisplayExtent().left, ox + 20, 1e-6);
    // The undo font records glyph changes, and centring changes shapes only, so nothing is put
    // into it.
    EXPECT_TRUE(undo.Glyphs().IsEmpty());
    added.DeleteAll();
}

// A filled character moved by the cell tools takes its fill along: the hatch lines it keeps
// lie inside its outline at its new place.
TEST(FontDesign, CellMovesTakeTheCharactersFillAlong)
{
    FontFolders folders;
    auto font = DesignFont('A', 'A');
    // The square is 10 wide, so centring in 80 puts its left edge at (80 - 10) / 2 = 35, a move of
    // 30.
    font->FindGlyph('A')->m_advance = 80.0;
    CDrawing drawing;
    const CDRect a = CellOf(*font, 'A');
    const double ox = a.left + 12.7;
    CShapeBrush hatch;
    hatch.SetHatch();
    auto* square = new CPolyCurve(CShapePen(), hatch, 1);
    square->SetRect(CDRect(ox + 5, a.bottom + 45, ox + 15, a.bottom + 35));
    square->Recalc();
    // Without hatch lines before the move the checks after it would prove nothing, so the test
    // stops here.
    ASSERT_NE(square->GetFillGeometry(), nullptr);
    drawing.AddShape(square);
    drawing.RecalcExtent();
    CShapeList removed, added;
    CKVFont undo;
    int error = 0;
    CDRect changed;
    font->CentreCharactersInCells(&drawing, FALSE, &removed, &added, &undo, &error, &changed);
    ASSERT_EQ(added.GetCount(), 1);
    const CShape& moved = Head(added);
    const CDRect box = moved.StoredExtent();
    EXPECT_NEAR(box.left, ox + 35, 1e-6);
    const CShapeListD* lines = moved.GetFillGeometry();
    ASSERT_NE(lines, nullptr);
    CDRect hatched;
    lines->UnionStoredRects(&hatched);
    // Lines left at the old place would begin near ox + 5, well outside the moved box that starts
    // at ox + 35.
    EXPECT_GE(hatched.left, box.left - 1e-6);
    EXPECT_LE(hatched.right, box.right + 1e-6);
    added.DeleteAll();
}

TEST(FontDesign, AddsCharactersFromAVectorFontAndAnOutlineFont)
{
    FontFolders folders;
    // A source font whose A is one stroke, saved as "Src".
    {
        auto source = DesignFont('A', 'B');
        CDrawing drawing;
        const CDRect a = CellOf(*source, 'A');
        // Starts exactly on the character origin (12.7 and 38.1 into the cell) and reaches 40
        // across and 70 up, so the placed copy must begin exactly on the origin of its new cell.
        drawing.AddShape(Stroke(a.left + 12.7, a.bottom + 38.1, a.left + 52.7, a.bottom + 108.1));
        drawing.RecalcExtent();
        source->FindGlyph('A')->m_advance = 44.0;
        ASSERT_EQ(source->SaveAsFontFile(&drawing, (folders.user / "Src.osf").string()), 0);
    }
    auto font = DesignFont('C', 'D');
    // The text serves only as a carrier of style: the font to take characters from is named there,
    // and its string stays unset.
    CText request;
    request.m_style.EditStyle().m_ownFont = 1;
    request.m_style.EditStyle().m_fontName = "Src";
    CShapeList added;
    CKVFont undo;
    // The range is given high to low.
    EXPECT_EQ(font->PlaceCharactersInFrames(&added, request, TRUE, &undo, 'Z', 'A'), 0);
    // The range grows to take in the new codes, but only those the source font has. Z was asked
    // for, yet the source ends at B, so the font covers A to D with four glyphs.
    EXPECT_EQ(font->m_firstCode, static_cast<UINT>('A'));
    EXPECT_EQ(font->Glyphs().GetCount(), 4);
    // The advance travels with the character. B has no shapes in the source, so A alone adds a
    // shape.
    EXPECT_NEAR(font->FindGlyph('A')->m_advance, 44.0, kTol);
    ASSERT_EQ(added.GetCount(), 1);
    CDPoint origin;
    font->GetGlyphOrigin(font->FindGlyph('A'), &origin);
    EXPECT_NEAR(Head(added).DisplayExtent().left, origin.x, 1e-6);
    EXPECT_NEAR(Head(added).DisplayExtent().bottom, origin.y, 1e-6);
    EXPECT_EQ(undo.Glyphs().GetCount(), 2);
    EXPECT_EQ(font->FrameGroups().GetCount(), 4);
    added.DeleteAll();

    // An outline font: each character of the range is placed in its frame as an outline.
    CText outline;
    outline.m_style.EditStyle().m_height = 50.0;
    EXPECT_EQ(font->PlaceCharactersInFrames(&added, outline, TRUE, &undo, 'C', 'D'), 0);
    EXPECT_EQ(added.GetCount(), 2);
    EXPECT_GT(font->FindGlyph('C')->m_advance, 0.0);
    // 88.9 is the advance that C was created with, so a different value shows that the outline
    // font's own width was taken over.
    EXPECT_NE(font->FindGlyph('C')->m_advance, 88.9);
    const CDRect c = CellOf(*font, 'C');
    EXPECT_GE(Head(added).DisplayExtent().left, c.left);
    EXPECT_LE(Head(added).DisplayExtent().right, c.right);
    added.DeleteAll();
}

// Opening starts from a font with a code range but no glyphs. The last two arguments are 0 here
// and the 26 characters come from the font's own range A to Z.
TEST(FontDesign, OpeningAnOutlineFontSizesTheFramesToItsWidestCharacter)
{
    FontFolders folders;
    CKVFont font;
    font.m_firstCode = 'A';
    font.m_lastCode = 'Z';
    CText request;
    request.m_style.EditStyle().m_height = 50.0;
    CShapeList added;
    EXPECT_EQ(font.PlaceCharactersInFrames(&added, request, FALSE, nullptr, 0, 0), 0);
    EXPECT_EQ(font.Glyphs().GetCount(), 26);
    EXPECT_EQ(added.GetCount(), 26);
    // The frame width is the next multiple of 12.7 above the widest advance. A widest character of
    // 40 would give 50.8, which is four steps. The frame stays strictly wider than the character,
    // and the small allowance in the upper bound covers rounding.
    const double steps = font.m_frameWidth / 12.7;
    EXPECT_NEAR(steps, std::round(steps), 1e-9);
    double widest = 0.0;
    for (const CFontCell& c : font.GetCells())
        widest = std::max(widest, c.glyph->m_advance);
    EXPECT_GT(font.m_frameWidth, widest);
    EXPECT_LE(font.m_frameWidth, widest + 12.7 + 1e-9);
    // The grid was never switched on by the test: opening a font shows it.
    EXPECT_TRUE(font.m_showFrames);
    added.DeleteAll();
}
