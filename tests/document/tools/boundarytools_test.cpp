// The boundary tools driven through the document: boundary fill makes a filled path with holes
// where the islands are, and the contour tools add their contours as one undoable step.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <deque>
#include <memory>

#include "dialogs/tools/contourdlg.h"
#include "document/core/arrangeids.h"
#include "document/tools/boundaryids.h"
#include "document/tools/contourtools.h"
#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/compound/path.h"
#include "shapes/curves/polycurve.h"
#include "foundation/finitecheck.h"
#include "shapes/core/shapeids.h"
#include "pathchecks.h"
#include "toolfixture.h"

namespace {

// A frame whose questions are answered from a script (No when it runs out).
class AnsweringFrame : public ToolFrame {
public:
    using ToolFrame::ToolFrame;
    int MessageBoxTitled(int id, int, UINT) override
    {
        m_messages.push_back(id);
        if (m_answers.empty())
            return IDNO;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    std::deque<int> m_answers;
};

class BoundaryToolTest : public ToolDocTest {
protected:
    BoundaryToolTest()
    {
        RegisterShapeKinds();
        doc.SetFrameLink(&answers);
        answers.m_display.m_modalDialogs = 1;
        answers.m_display.m_autoPopUp = 0;
    }
    void Select(int tool, int settingsId)
    {
        doc.SelectTool(tool, settingsId, 0);
        answers.m_event = kEventNone;
        answers.SendCommand(static_cast<UINT>(tool));
    }

    void AddLine(double x1, double y1, double x2, double y2)
    {
        doc.m_drawing.AddShape(new CLine(CDPoint(x1, y1), CDPoint(x2, y2), &doc.m_drawVar.m_pen, &doc.m_noBrush,
                                         doc.CurrentLayer()));
    }
    // A square of four lines from (0, 0) to (size, size).
    void AddSquare(double size)
    {
        AddLine(0, 0, size, 0);
        AddLine(size, 0, size, size);
        AddLine(size, size, 0, size);
        AddLine(0, size, 0, 0);
    }
    void AddCircle(double x, double y, double r)
    {
        doc.m_drawing.AddShape(new CCircle(CDPoint(x, y), CDPoint(x + r, y), kCircleAnticlockwise,
                                           &doc.m_drawVar.m_pen, &doc.m_noBrush, doc.CurrentLayer()));
    }
    std::vector<CShape*> Outlines() { return OutlinesOf(doc.m_drawing.m_shapes); }

    AnsweringFrame answers{doc};
};

} // namespace

TEST_F(BoundaryToolTest, BoundaryFillWithAnIslandIsOneFilledPathAndOneUndoStep)
{
    AddSquare(20);
    AddCircle(10, 10, 3);
    doc.m_drawVar.m_bfillBrush = CShapeBrush(kFillSolid, RGB(0, 0, 255));
    Select(kToolBoundaryFill, kSettingsBoundaryFill);
    EXPECT_EQ(answers.m_prompt, kPromptLocateFillEdge);
    answers.m_answers = {IDYES, IDNO};
    Click(1, 5);
    EXPECT_EQ(answers.m_prompt, kPromptLocateIslandEdge);
    Click(10, 14);   // beside the island, in the region to fill
    ASSERT_EQ(answers.m_messages, (std::vector<int>{kStrAnyIslands, kStrAnyMoreIslands}));
    const auto paths = Outlines();
    ASSERT_EQ(paths.size(), 1u);
    // The island's circle keeps the region a path.
    auto* fill = dynamic_cast<CPath*>(paths[0]);
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(fill->GetBrush().IsSolid());
    ExpectExtent(*fill, 0, 0, 20, 20);
    // The square's four sides and the island's circle.
    EXPECT_GE(fill->Segments().CountShapes(), 5);
    ASSERT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    EXPECT_TRUE(Outlines().empty());

    // Cancel at the question drops the traced boundary and nothing is added.
    Select(kToolBoundaryFill, kSettingsBoundaryFill);
    answers.m_messages.clear();
    answers.m_answers = {IDCANCEL};
    Click(1, 5);
    EXPECT_TRUE(Outlines().empty());
    EXPECT_EQ(answers.m_prompt, kPromptLocateFillEdge);
}

TEST_F(BoundaryToolTest, AFillBetweenALineAndAnArcSurvivesUndoRedoSaveAndReopen)
{
    // A half disc: the diameter is a line, the round side an arc.
    AddLine(0, -10, 0, 10);
    doc.m_drawing.AddShape(new CArc(CDPoint(0, 0), CDPoint(0, -10), CDPoint(0, 10), kArcAnticlockwise,
                                    &doc.m_drawVar.m_pen, &doc.m_noBrush, kArcOpen, doc.CurrentLayer()));
    doc.m_drawVar.m_bfillBrush = CShapeBrush(kFillHatch);
    Select(kToolBoundaryFill, kSettingsBoundaryFill);
    answers.m_answers = {IDNO};
    Click(5, 0);
    ASSERT_EQ(Outlines().size(), 1u);
    ExpectExtent(*Outlines()[0], 0, -10, 10, 10);
    doc.OnEditUndo();
    EXPECT_TRUE(Outlines().empty());
    doc.OnEditRedo();
    ASSERT_EQ(Outlines().size(), 1u);

    CMemFile file;
    int aborted = 0;
    {
        CArchive ar(&file, CArchive::store);
        doc.m_drawing.Serialize(ar, kAbortNever, &aborted);
    }
    CMemFile stored(file.Data());
    CDrawing reopened;
    {
        CArchive ar(&stored, CArchive::load);
        reopened.Serialize(ar, kAbortNever, &aborted);
    }
    ASSERT_EQ(aborted, 0);
    CPath* fill = nullptr;
    for (POSITION pos = reopened.m_shapes.GetHeadPosition(); pos;)
        if (auto* path = dynamic_cast<CPath*>(reopened.m_shapes.GetNextShape(pos)))
            fill = path;
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(fill->GetBrush().IsHatch());
    ExpectExtent(*fill, 0, -10, 10, 10);
}

// The part of an ellipse outside a circle it crosses: the fill is the crescent alone, turning
// from the circle onto the ellipse where they cross.
TEST_F(BoundaryToolTest, BoundaryFillOfAnEllipseOutsideACircleIsTheCrescentAlone)
{
    AddCircle(0, 0, 10);
    auto* ellipse = new CPolyCurve(doc.m_drawVar.m_pen, doc.m_noBrush, doc.CurrentLayer());
    ASSERT_TRUE(ellipse->SetEllipse(CDPoint(-20, -5), CDPoint(20, 5)));
    doc.m_drawing.AddShape(ellipse);
    doc.m_drawVar.m_bfillBrush = CShapeBrush(kFillSolid, RGB(0, 0, 255));
    Select(kToolBoundaryFill, kSettingsBoundaryFill);
    answers.m_answers = {IDNO};
    Click(15, 1);
    CShape* fill = nullptr;
    for (CShape* s : Outlines())
        if (s->GetBrush().IsSolid())
            fill = s;
    ASSERT_NE(fill, nullptr);
    // The ellipse meets the circle near x = sqrt(80) (its Bezier quarters stray a little).
    const CDRect& e = fill->StoredExtent();
    EXPECT_NEAR(e.left, std::sqrt(80.0), 0.01);
    EXPECT_NEAR(e.right, 20, 1e-6);
    EXPECT_NEAR(std::max(e.top, e.bottom), std::sqrt(20.0), 0.01);
    EXPECT_NEAR(std::min(e.top, e.bottom), -std::sqrt(20.0), 0.01);
}

TEST_F(BoundaryToolTest, ANoOutlineFillGoesBeneathItsBoundary)
{
    AddCircle(50, 50, 2);   // first in the list, but not part of the region
    AddSquare(10);
    doc.m_drawVar.m_bfillBrush = CShapeBrush(kFillSolid, RGB(0, 255, 0));
    doc.m_drawVar.m_bfillPen.SetInvisible();
    Select(kToolBoundaryFill, kSettingsBoundaryFill);
    Click(2, 2);
    // Circle, fill (the square's outline as one poly-curve), then the square's sides.
    POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition();
    EXPECT_NE(dynamic_cast<CCircle*>(doc.m_drawing.m_shapes.GetNextShape(pos)), nullptr);
    EXPECT_NE(dynamic_cast<CPolyCurve*>(doc.m_drawing.m_shapes.GetNextShape(pos)), nullptr);
    EXPECT_NE(dynamic_cast<CLine*>(doc.m_drawing.m_shapes.GetNextShape(pos)), nullptr);
}

TEST_F(BoundaryToolTest, ClosedContoursNestInOneUndoStep)
{
    AddSquare(20);
    doc.m_drawVar.m_contClosedSpacing = 1.0;
    doc.m_drawVar.m_contClosedMax = 3;
    doc.m_drawVar.m_contClosedPath = 1;   // square corners: the contours are squares again
    Select(kToolContourClosed, kSettingsContourClosed);
    EXPECT_EQ(answers.m_prompt, kPromptLocateContourEdge);
    Click(1, 5);
    const auto paths = Outlines();
    ASSERT_EQ(paths.size(), 3u);
    for (size_t i = 0; i < paths.size(); ++i) {
        const double d = static_cast<double>(i + 1);
        ExpectExtent(*paths[i], d, d, 20 - d, 20 - d);
    }
    ASSERT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    EXPECT_TRUE(Outlines().empty());
}

// A comb's teeth vanish a quarter of the way through its contours: the contours go on inside the
// body, with round corners and with square ones, and no failure is reported.
TEST_F(BoundaryToolTest, ClosedContoursGoOnPastTheTeethOfAComb)
{
    std::vector<CDPoint> comb{{15.24, 17.78}, {15.24, 60.96}};
    for (int i = 0; i < 7; ++i) {
        const double x = 15.24 + 10.16 * i;
        if (i > 0)
            comb.push_back({x, 60.96});
        comb.push_back({x + 5.08, 60.96});
        comb.push_back({x + 5.08, 38.1});
        comb.push_back({x + 10.16, 38.1});
    }
    comb.push_back({86.36, 17.78});
    for (std::size_t i = 0; i < comb.size(); ++i)
        AddLine(comb[i].x, comb[i].y, comb[(i + 1) % comb.size()].x, comb[(i + 1) % comb.size()].y);
    doc.m_drawVar.m_contClosedSpacing = 0.1;
    doc.m_drawVar.m_contClosedMax = 100;
    for (int pathType : {0, 1}) {
        SCOPED_TRACE(pathType);
        doc.m_drawVar.m_contClosedPath = pathType;
        const std::size_t before = Outlines().size();
        CScriptedAnswerer boxes;
        Select(kToolContourClosed, kSettingsContourClosed);
        Click(50, 25);
        EXPECT_TRUE(boxes.ShownIds().empty());
        const auto paths = Outlines();
        ASSERT_EQ(paths.size(), before + 100);
        // The last one lies 10 inside the body, round corners bulging up where the teeth stood.
        const double top = pathType == 0 ? 38.1 - std::sqrt(100 - 2.54 * 2.54) : 28.1;
        ExpectExtent(*paths.back(), 25.24, 27.78, 76.36, top);
        doc.OnEditUndo();
    }
}

TEST_F(BoundaryToolTest, OutlineAddsTheBoundaryItselfAndEnds)
{
    AddSquare(10);
    doc.m_drawVar.m_outlinePen.SetPlainColour(RGB(255, 0, 0));
    Select(kToolOutline, kSettingsOutline);
    EXPECT_EQ(answers.m_prompt, kPromptLocateOutlineEdge);
    Click(5, 5);
    const auto paths = Outlines();
    ASSERT_EQ(paths.size(), 1u);
    ExpectExtent(*paths[0], 0, 0, 10, 10);
    EXPECT_EQ(paths[0]->GetPen().m_colour, RGB(255, 0, 0));
    EXPECT_EQ(answers.m_endTool, 1);
}

TEST_F(BoundaryToolTest, ASingleContourLiesOnTheSideOfTheClick)
{
    AddLine(0, 0, 10, 0);
    AddLine(0, 100, 10, 100);
    doc.m_drawVar.m_contSingleSpacing = 1.0;
    doc.m_drawVar.m_contSingleMax = 1;
    Select(kToolContourSingle, kSettingsContourSingle);
    for (double side : {-1.0, 1.0}) {
        const double y = side < 0 ? 0.0 : 100.0;
        Click(5, y + 0.5 * side);   // within the pick aperture of the line
        // The contour of a line is the parallel line, put in as the simpler shape.
        CShape* made = doc.m_drawing.m_shapes.GetLastShape();
        ASSERT_NE(made, nullptr);
        const CDRect& e = made->StoredExtent();
        EXPECT_NEAR((e.top + e.bottom) / 2, y + side, 1e-6) << side;
    }
    EXPECT_EQ(doc.m_drawing.m_shapes.CountShapes(), 4);
}

TEST_F(BoundaryToolTest, ContourSelectionAsksForItsSettingsAndNeedsASelection)
{
    Select(kToolContourSelection, kSettingsContourSelection);
    EXPECT_EQ(answers.m_messages, std::vector<int>{kStrNothingSelected});

    AddSquare(10);
    for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
        doc.Selection().AddShape(doc.m_drawing.m_shapes.GetNextShape(pos));
    int asked = 0;
    doc.Tools().Get<CContourTools>().SetDialog([&](CToolContext& c, int id) {
        ++asked;
        EXPECT_EQ(id, kSettingsContourSelection);
        c.Variables().m_contSelSpacing = 2.0;
        c.Variables().m_contSelOutside = 1;
        c.Variables().m_contSelMax = 1;
        c.Variables().m_contSelPath = 1;
        return true;
    });
    Select(kToolContourSelection, kSettingsContourSelection);
    EXPECT_EQ(asked, 1);
    const auto paths = Outlines();
    ASSERT_EQ(paths.size(), 1u);
    ExpectExtent(*paths[0], -2, -2, 12, 12);
}

// Contours round a square at the edge of the coordinate range: those that stay inside join the
// drawing; those that would reach past it are refused with the coordinate message, and the
// drawing, the selection and Undo hold nothing of them.
TEST_F(BoundaryToolTest, ContoursPastTheCoordinateRangeAreRefused)
{
    const double right = kCoordinateRange - 10.0;
    struct Case {
        double spacing;
        bool placed;
    };
    for (const Case c : {Case{2.0, true}, Case{12.0, false}}) {
        SCOPED_TRACE(c.spacing);
        doc.DeleteContents();
        answers.m_messages.clear();
        AddLine(right - 10, 0, right, 0);
        AddLine(right, 0, right, 10);
        AddLine(right, 10, right - 10, 10);
        AddLine(right - 10, 10, right - 10, 0);
        for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
            doc.Selection().AddShape(doc.m_drawing.m_shapes.GetNextShape(pos));
        doc.Tools().Get<CContourTools>().SetDialog([&](CToolContext& ctx, int) {
            ctx.Variables().m_contSelSpacing = c.spacing;
            ctx.Variables().m_contSelOutside = 1;
            ctx.Variables().m_contSelMax = 1;
            ctx.Variables().m_contSelPath = 1;
            return true;
        });
        Select(kToolContourSelection, kSettingsContourSelection);
        const auto paths = Outlines();
        if (c.placed) {
            ASSERT_EQ(paths.size(), 1u);
            ExpectExtent(*paths[0], right - 12, -2, right + 2, 12);
            EXPECT_TRUE(answers.m_messages.empty());
            EXPECT_TRUE(doc.CanUndo());
        } else {
            EXPECT_TRUE(paths.empty());
            EXPECT_EQ(doc.m_drawing.m_shapes.CountShapes(), 4);
            EXPECT_EQ(doc.Selection().CountShapes(), 4);
            EXPECT_EQ(answers.m_messages, std::vector<int>{IDS_COORDINATES_OVER_LIMITS});
            EXPECT_FALSE(doc.CanUndo());
        }
    }
}

// A 20 x 20 picture, one millimetre per pixel: a black 10 x 10 square in the middle of white.
COSBitmap* AddSquarePicture(COrlaDoc& doc)
{
    auto* bmp = new COSBitmap();
    std::vector<COLORREF> px(400, RGB(255, 255, 255));
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            px[static_cast<size_t>(y * 20 + x)] = RGB(0, 0, 0);
    bmp->Image().Create(20, 20, 24);
    bmp->Image().WritePixels(px);
    bmp->SetLayer(doc.CurrentLayer(), nullptr);
    bmp->Refresh();
    bmp->Recalc();
    doc.m_drawing.AddShape(bmp);
    return bmp;
}

TEST_F(BoundaryToolTest, APicturesContourGoesRoundWhatItShows)
{
    struct Case {
        const char* name;
        int command;
        bool selected;
        int exclude;   // the white background left out of the outline
        double expected;   // half the width of the contour's box
    };
    const Case cases[] = {
        {"clicked, background left out", kToolContourBitmap, false, 1, 6.0},
        {"selected, from the Bitmaps menu", kToolContourBitmapMenu, true, 1, 6.0},
        {"background kept: round the whole picture", kToolContourBitmap, false, 0, 11.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.DeleteContents();
        COSBitmap* picture = AddSquarePicture(doc);
        if (c.selected)
            doc.Selection().AddShape(picture);
        int asked = 0;
        doc.Tools().Get<CContourTools>().SetDialog([&](CToolContext& ctx, int id) {
            ++asked;
            EXPECT_EQ(id, kSettingsContourBitmap);
            ctx.Variables().m_contBmpExcludeBg = c.exclude;
            return true;
        });
        doc.m_drawVar.m_contBmpSpacing = 1.0;
        doc.m_drawVar.m_contBmpMax = 1;
        doc.m_drawVar.m_contBmpOutside = 1;
        doc.m_drawVar.m_contBmpPath = 1;
        doc.m_drawVar.m_contBmpExcludeBg = c.exclude;
        Select(c.command, kSettingsContourBitmap);
        if (!c.selected) {
            EXPECT_EQ(answers.m_prompt, kPromptLocateBitmap);
            Click(10, 10);
        }
        EXPECT_EQ(asked, c.selected ? 1 : 0);
        const auto paths = Outlines();
        ASSERT_EQ(paths.size(), 1u);
        const CDRect& e = paths[0]->StoredExtent();
        EXPECT_NEAR((e.right - e.left) / 2, c.expected, 0.05);
        EXPECT_NEAR((e.left + e.right) / 2, 10.0, 0.05);
        EXPECT_TRUE(doc.CanUndo());
        // The picture stays as it was.
        EXPECT_EQ(picture->m_transparent, 0);
    }
}

TEST_F(BoundaryToolTest, AHatchOriginIsLocatedForTheFillTheShapeTakes)
{
    AddSquare(10);
    doc.m_drawVar.m_bfillBrush = CShapeBrush(kFillHatch, RGB(0, 0, 0));
    doc.m_drawVar.m_bfillLocateOrigin = 1;
    Select(kToolBoundaryFill, kSettingsBoundaryFill);
    answers.m_answers = {IDNO};
    Click(2, 2);
    EXPECT_EQ(answers.m_prompt, kPromptLocateHatchOrigin);
    EXPECT_TRUE(Outlines().empty());
    Click(7, 3);
    const auto paths = Outlines();
    ASSERT_EQ(paths.size(), 1u);
    CDPoint origin;
    ASSERT_TRUE(paths[0]->GetBrush().GetFillOrigin(&origin));
    EXPECT_TRUE(origin.Equals(CDPoint(7, 3)));
}

TEST_F(BoundaryToolTest, TheCurrentFillRoutineWithoutAFillStopsTheTool)
{
    AddSquare(10);
    answers.m_display.m_boundaryFillRoutine = 2;
    doc.m_drawVar.m_brush = CShapeBrush();
    answers.m_answers = {IDCANCEL};
    Select(kToolBoundaryFill, kSettingsBoundaryFill);
    EXPECT_EQ(answers.m_messages, std::vector<int>{kStrNoFillSelected});
    EXPECT_EQ(answers.m_endTool, 1);
    Click(2, 2);
    EXPECT_TRUE(Outlines().empty());
}

TEST_F(BoundaryToolTest, ClipPathByBoundaryMakesOneSelectedClipPathOfTheRegionAndItsIslands)
{
    AddSquare(20);
    AddCircle(10, 10, 3);
    Select(kToolClipPathFromBoundary, kCmdDoesNothing);
    EXPECT_EQ(answers.m_prompt, kPromptLocateClipBoundary);
    answers.m_answers = {IDYES, IDNO};
    Click(1, 5);
    EXPECT_EQ(answers.m_prompt, kPromptLocateClipIsland);
    Click(10, 14);   // beside the island
    EXPECT_EQ(answers.m_messages,
              (std::vector<int>{kStrClipAnyIslands, kStrClipAnyMoreIslands, kStrClipPathCreated}));
    const auto paths = Outlines();
    ASSERT_EQ(paths.size(), 1u);
    auto* clip = dynamic_cast<CPath*>(paths[0]);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetKind(), kPathClip);
    EXPECT_TRUE(clip->IsClipPath());
    ExpectExtent(*clip, 0, 0, 20, 20);
    EXPECT_GE(clip->Segments().CountShapes(), 5);   // the square's sides and the island
    EXPECT_TRUE(doc.Selection().ContainsShape(clip));
    EXPECT_EQ(answers.m_endTool, 1);
    ASSERT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    EXPECT_TRUE(Outlines().empty());
}

TEST_F(BoundaryToolTest, ClipPathByBoundaryAddsNothingWhenCancelledOrNoRegionIsFound)
{
    AddSquare(10);
    Select(kToolClipPathFromBoundary, kCmdDoesNothing);
    answers.m_answers = {IDCANCEL};
    Click(2, 2);
    EXPECT_TRUE(Outlines().empty());
    EXPECT_EQ(answers.m_prompt, kPromptLocateClipBoundary);

    // Outside the square nothing closes round the click: a beep, and the user may try again.
    const int beeps = answers.m_beeps;
    Click(30, 30);
    EXPECT_TRUE(Outlines().empty());
    EXPECT_GT(answers.m_beeps, beeps);
    EXPECT_EQ(answers.m_prompt, kPromptLocateClipBoundary);
    EXPECT_EQ(answers.m_endTool, 0);
}

namespace {
// What the windows saw when the calculation let them run: the presses held for its polls and
// the views' paints held off the half-changed drawing. Each run presses Escape.
struct PumpSeen {
    int pumps = 0;
    bool captured = true;
    bool paintsHeld = true;
};
PumpSeen g_seen;
COrlaDoc* g_pumpedDoc = nullptr;

void PressEscapeInPump()
{
    ++g_seen.pumps;
    g_seen.captured = g_seen.captured && InputCaptured();
    g_seen.paintsHeld = g_seen.paintsHeld && g_pumpedDoc->ViewPaintsHeld();
    CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
}
} // namespace

// Escape stops the contour and boundary tools: their calculations hold the presses and let the
// windows run, so a press reaches their polls; nothing is added, and neither the hold nor the
// press outlives the calculation.
TEST_F(BoundaryToolTest, EscapeStopsContoursAndBoundaryTracing)
{
    AddSquare(20);
    doc.m_drawVar.m_contClosedSpacing = 1.0;
    doc.m_drawVar.m_contClosedMax = 3;
    doc.m_drawVar.m_contSelSpacing = 1.0;
    doc.m_drawVar.m_contSelMax = 3;
    doc.Tools().Get<CContourTools>().SetDialog([](CToolContext&, int) { return true; });
    const struct {
        const char* name;
        int tool, settings;
        bool bySelection;
    } cases[] = {
        {"closed contour", kToolContourClosed, kSettingsContourClosed, false},
        {"outline", kToolOutline, kSettingsOutline, false},
        {"contour selection", kToolContourSelection, kSettingsContourSelection, true},
    };
    g_pumpedDoc = &doc;
    SetInputPump(&PressEscapeInPump);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_seen = {};
        // The windows are let run at most every few hundredths of a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        doc.Selection().RemoveAll();
        if (c.bySelection)
            for (POSITION pos = doc.m_drawing.m_shapes.GetHeadPosition(); pos;)
                doc.Selection().AddShape(doc.m_drawing.m_shapes.GetNextShape(pos));
        Select(c.tool, c.settings);
        if (!c.bySelection)
            Click(1, 5);
        EXPECT_GT(g_seen.pumps, 0);
        EXPECT_TRUE(g_seen.captured);
        EXPECT_TRUE(g_seen.paintsHeld);
        EXPECT_EQ(doc.m_drawing.m_shapes.CountShapes(), 4);
        EXPECT_FALSE(InputCaptured());
        EXPECT_FALSE(doc.ViewPaintsHeld());
        EXPECT_EQ(CInputQueue::Instance().Size(), 0u);
        doc.SelectTool(kCmdSelectObjects, kCmdDoesNothing, 0);
    }
    SetInputPump(nullptr);
    doc.Selection().RemoveAll();
}
