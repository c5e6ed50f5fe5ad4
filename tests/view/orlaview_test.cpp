// The drawing view in a real frame: the zoom ring, the commands and the paint order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <QCoreApplication>
#include <QImage>

#include "board/pad.h"
#include "board/padconst.h"
#include "dialogs/setup/redrawids.h"
#include "document/core/orladoc.h"
#include "document/tools/docsetupcontext.h"
#include "document/tools/setupcommands.h"
#include "document/core/fontdesignstate.h"
#include "document/tools/fontdesigntools.h"
#include "text/kvfont.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogdriver.h"
#include "document/tools/selecttool.h"
#include "document/settings/drawdisplay.h"
#include "document/tools/cornertools.h"
#include "document/tools/doctoolcontext.h"
#include "platform/gdi/loggingdc.h"
#include "shapes/arcs/arc.h"
#include "shapes/lines/line.h"
#include "view/orlaview.h"
#include "view/attach.h"
#include "view/viewids.h"
#include "document/core/docids.h"
#include "platform/ui/cwnd.h"
#include "foundation/promptids.h"
#include "output/odevice.h"
#include "output/odevices.h"
#include "foundation/civ.h"
#include "foundation/finitecheck.h"
#include "foundation/stringids.h"
#include "platform/base/messageservice.h"
#include "shapes/curves/curve.h"
#include "tests/support/drawingview.h"
#include "tests/support/referencepicture.h"
#include "platform/gdi/qtbackend.h"
#include "shapes/arcs/circle.h"
#include "shapes/core/borderrect.h"
#include "shapes/core/freeline.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/layerprofile.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/singlepoint.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "text/text.h"

namespace {

// One main frame with one drawing open, the view sized to a fixed client area.
class ViewFixture : public DrawingViewTest {
protected:
    ViewFixture() : DrawingViewTest(900, 700) {}
    void SetUpDrawing() override
    {
        // Without a main frame of the program the document reads a bare display record.
        CDrawDisplay* display = doc->Display();
        display->m_boardColour = RGB(255, 255, 255);
        display->m_boardBorderColour = RGB(0, 0, 0);
        display->m_boardBorderStyle = kBorderShadow;
        display->m_boardBorderWidth = 6.0;
        display->m_hideGuide = 1;
        // A desk of one colour: the pictures and colour checks of these tests are about what
        // lies on the paper.
        display->m_backdrop = CShapeBrush(kFillSolid, kDeskColour);
        view->ApplyZoom();
    }
    CDRect Media() const { return doc->m_sheetRect; }

};

TEST_F(ViewFixture, NewDrawingFillsTheRingWithTheMediaAndTheMargin)
{
    CDRect expected = Media();
    expected.ScaleAboutCentre(kDefaultZoomMargin, kDefaultZoomMargin);
    for (int i = 0; i < kZoomRingEntries; ++i)
        EXPECT_TRUE(view->ZoomEntry(i).Equals(expected)) << i;
    // The view shows at least the entry, with the client's aspect.
    const CDRect& shown = view->ViewRect();
    EXPECT_LE(shown.left, expected.left + 1e-6);
    EXPECT_GE(shown.top, expected.top - 1e-6);
}

TEST_F(ViewFixture, SixteenPushesAndSixteenZoomLastsComeBackAndTheRingWraps)
{
    const int start = view->ZoomIndex();
    const CDRect first = view->ZoomEntry(start);
    for (int i = 0; i < kZoomRingEntries; ++i)
        ASSERT_TRUE(view->PushZoom(CDRect(0.0, 10.0 + i, 10.0 + i, 0.0)));
    EXPECT_EQ(view->ZoomIndex(), start);   // wrapped round the ring
    for (int i = 0; i < kZoomRingEntries; ++i)
        view->ZoomLast();
    EXPECT_EQ(view->ZoomIndex(), start);
    // The seventeenth push overwrote the starting entry.
    EXPECT_FALSE(view->ZoomEntry(start).Equals(first));
    // The document keeps the ring of the view.
    EXPECT_EQ(doc->m_zoomIndex, view->ZoomIndex());
}

TEST_F(ViewFixture, RefusesRepeatedAndTooSmallBoxes)
{
    const int index = view->ZoomIndex();
    EXPECT_FALSE(view->PushZoom(view->ZoomEntry(index)));
    EXPECT_FALSE(view->PushZoom(CDRect(0.0, 0.5, 10.0, 0.0)));
    EXPECT_FALSE(view->PushZoom(CDRect(0.0, 10.0, 0.9, 0.0)));
    EXPECT_EQ(view->ZoomIndex(), index);
}

TEST_F(ViewFixture, ZoomPlusThenMinusReturnsTheRectangleInTwoEntries)
{
    const int index = view->ZoomIndex();
    const CDRect before = view->ZoomEntry(index);
    SendFrameCommand(opened, kCmdZoomPlus);
    SendFrameCommand(opened, kCmdZoomMinus);
    EXPECT_EQ(view->ZoomIndex(), (index + 2) % kZoomRingEntries);
    const CDRect after = view->ZoomEntry(view->ZoomIndex());
    EXPECT_NEAR(after.left, before.left, 1e-6);
    EXPECT_NEAR(after.top, before.top, 1e-6);
    EXPECT_NEAR(after.Width(), before.Width(), 1e-6);
}

// Zoom Out, pressed on and on, stops once the whole coordinate range of a drawing is in view
// with room to spare; Zoom In still comes back from there.
TEST_F(ViewFixture, ZoomOutStopsBeyondTheCoordinateRange)
{
    for (int press = 0; press < 200; ++press)
        SendFrameCommand(opened, kCmdZoomMinus);
    const int index = view->ZoomIndex();
    const CDRect widest = view->ZoomEntry(index);
    const CDRect& shown = view->ViewRect();
    const double narrower = std::min(std::fabs(shown.Width()), std::fabs(shown.Height()));
    EXPECT_GT(narrower, 2.0 * kCoordinateRange);
    EXPECT_LE(narrower, kMaxZoomView);
    EXPECT_TRUE(std::isfinite(widest.Width()) && std::isfinite(widest.Height()));
    SendFrameCommand(opened, kCmdZoomMinus);
    EXPECT_EQ(view->ZoomIndex(), index);
    SendFrameCommand(opened, kCmdZoomPlus);
    EXPECT_NE(view->ZoomIndex(), index);
    EXPECT_LT(std::fabs(view->ZoomEntry(view->ZoomIndex()).Width()), std::fabs(widest.Width()));
}

TEST_F(ViewFixture, ZoomAllOnAnEmptyDrawingShowsTheMedia)
{
    view->PushZoom(CDRect(0.0, 10.0, 10.0, 0.0));
    SendFrameCommand(opened, kCmdZoomAllMenu);
    CDRect expected = Media();
    expected.ScaleAboutCentre(kDefaultZoomMargin, kDefaultZoomMargin);
    EXPECT_TRUE(view->ZoomEntry(view->ZoomIndex()).Equals(expected));
}

// A board typed as its board area zooms to the design guide, any other sheet to its media; in
// node-edit mode Zoom All and Zoom Selection take in the nodes, control points included.
TEST_F(ViewFixture, LayoutZoomFollowsTheLayoutSourceAndNodeEditZoomsTakeInTheNodes)
{
    const auto shows = [this](CDRect r) {
        r.ScaleAboutCentre(kDefaultZoomMargin, kDefaultZoomMargin);
        return view->ZoomEntry(view->ZoomIndex()).Equals(r);
    };
    doc->m_areaRect = CDRect(20.0, 120.0, 150.0, 30.0);
    doc->m_drawSet.m_layoutSource = kLayoutSourceBoardArea;
    view->ZoomToLayoutRect();
    EXPECT_TRUE(shows(doc->m_areaRect));
    doc->m_drawSet.m_layoutSource = 0;
    view->ZoomToLayoutRect();
    EXPECT_TRUE(shows(Media()));

    const CDPoint controls[4] = {CDPoint(10, 10), CDPoint(10, 90), CDPoint(60, 90), CDPoint(60, 10)};
    CShapePen pen;
    CShape* curve = CCurve::Make(kCurveCubic, controls, pen, CShapeBrush(), doc->CurrentLayer());
    doc->m_drawing.AddShape(curve);
    doc->m_drawing.RecalcExtent();
    CDRect outline;
    CDRect nodes;
    curve->GetExtent(&outline);
    curve->GetZoomExtent(&nodes);
    ASSERT_LT(outline.top, nodes.top - 1.0);   // the control points stand above the curve
    doc->Selection().AddShape(curve);
    SendFrameCommand(opened, kCmdZoomSelectionMenu);
    EXPECT_TRUE(shows(outline));
    doc->m_editState.nodeEdit = 1;
    SendFrameCommand(opened, kCmdZoomSelectionMenu);
    EXPECT_TRUE(shows(nodes));

    // The node-edit copy being worked on lies outside the drawing's own shapes.
    CLine copy(CDPoint(200, 200), CDPoint(260, 240), &pen, nullptr, doc->CurrentLayer());
    doc->Selection().AddShape(&copy);
    SendFrameCommand(opened, kCmdZoomAllMenu);
    CDRect all = nodes;
    all.UnionWith(CDRect(200, 240, 260, 200));
    EXPECT_TRUE(shows(all));
    doc->m_editState.nodeEdit = 0;
    doc->Selection().RemoveAll();
}

// The zoom frame as a zoom command meets it: ended tools and tool palette refreshes.
class ZoomCommandFrame : public NoToolFrameLink {
public:
    void EndCurrentTool(int) override { ++toolsEnded; }
    void RefreshToolPalette() override { ++paletteRefreshes; }
    int toolsEnded = 0;
    int paletteRefreshes = 0;
};

// A tool-box zoom ends the running tool; a menu zoom (and Zoom + and -) keeps it and brings the
// tool palettes up to date instead.
TEST_F(ViewFixture, BoxZoomsEndTheToolAndMenuZoomsRefreshThePalettes)
{
    struct Case {
        UINT id;
        int ended;
        int refreshed;
    };
    const Case cases[] = {
        {kCmdZoomLastBox, 1, 0},   {kCmdZoomLastMenu, 0, 1}, {kCmdZoomAllBox, 1, 0},
        {kCmdZoomMediaMenu, 0, 1}, {kCmdZoomPlus, 0, 1},     {kCmdZoomMinus, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ZoomCommandFrame frame;
        doc->SetFrameLink(&frame);
        SendFrameCommand(opened, c.id);
        doc->SetFrameLink(nullptr);
        EXPECT_EQ(frame.toolsEnded, c.ended);
        EXPECT_EQ(frame.paletteRefreshes, c.refreshed);
    }
}

// The help bar as the pointer over a view's frame meets it.
class HelpBarFrame : public NoToolFrameLink {
public:
    void SetHelpMessage(int id) override { shown.push_back(id); }
    std::vector<int> shown;
};

TEST_F(ViewFixture, TheHelpBarNamesTheScrollBarUnderThePointer)
{
    HelpBarFrame frame;
    doc->SetFrameLink(&frame);
    view->OnNcMouseMove(HTHSCROLL, POINT{5, 5});
    view->OnNcMouseMove(HTVSCROLL, POINT{5, 5});
    view->OnNcMouseMove(HTNOWHERE, POINT{5, 5});
    doc->SetFrameLink(nullptr);
    EXPECT_EQ(frame.shown, (std::vector<int>{kPromptHorizontalScroll, kPromptVerticalScroll, IDS_EMPTY_PROMPT}));
}

// Scrolling moves what the ring remembers with what is shown, so going back after a zoom
// returns to the scrolled place.
TEST_F(ViewFixture, ScrollingShiftsTheViewAndItsRingEntryAndZoomLastReturnsThere)
{
    view->PushZoom(CDRect(20.0, 120.0, 120.0, 20.0));
    view->ApplyZoom();
    const CDRect before = view->ZoomEntry(view->ZoomIndex());
    const CDRect shownBefore = view->ViewRect();
    const double ux = view->ScreenContext().m_map.deviceToWorldX;
    const double uy = view->ScreenContext().m_map.deviceToWorldY;
    const CPoint at = view->GetScrollPosition();
    view->ScrollToPosition(POINT{at.x + 40, at.y + 30});
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    view->OnDraw(dc.get());
    const CPoint moved = view->GetScrollPosition();
    ASSERT_NE(moved, at);
    const double dx = (moved.x - at.x) * ux;
    const double dy = (moved.y - at.y) * uy;
    const CDRect scrolled = view->ZoomEntry(view->ZoomIndex());
    EXPECT_NEAR(scrolled.left, before.left + dx, 1e-9);
    EXPECT_NEAR(scrolled.top, before.top + dy, 1e-9);
    EXPECT_NEAR(view->ViewRect().right, shownBefore.right + dx, 1e-9);
    EXPECT_NEAR(view->ViewRect().bottom, shownBefore.bottom + dy, 1e-9);
    SendFrameCommand(opened, kCmdZoomPlus);
    SendFrameCommand(opened, kCmdZoomLastMenu);
    EXPECT_TRUE(view->ZoomEntry(view->ZoomIndex()).Equals(scrolled));
    EXPECT_TRUE(doc->m_zoomRing[static_cast<size_t>(doc->m_zoomIndex)].Equals(scrolled));
}

// A drawing file whose ring was never filled (all zero) must still open on the page; a usable
// entry in the same ring is kept, and the saved index with it.
TEST_F(ViewFixture, LoadedRingWithEmptyEntriesOpensOnThePage)
{
    CDRect expected = Media();
    expected.ScaleAboutCentre(kDefaultZoomMargin, kDefaultZoomMargin);
    const CDRect kept(20.0, 80.0, 120.0, 10.0);
    for (const int keptAt : {-1, 5}) {
        SCOPED_TRACE(keptAt);
        doc->m_zoomRing.fill(CDRect());
        if (keptAt >= 0)
            doc->m_zoomRing[static_cast<size_t>(keptAt)] = kept;
        doc->m_zoomIndex = keptAt >= 0 ? keptAt : 3;
        doc->m_zoomRingValid = 1;
        view->OnInitialUpdate();
        EXPECT_EQ(doc->m_zoomRingValid, 0);
        EXPECT_EQ(view->ZoomIndex(), doc->m_zoomIndex);
        const CDRect& current = keptAt >= 0 ? kept : expected;
        EXPECT_TRUE(view->ZoomEntry(view->ZoomIndex()).Equals(current));
        EXPECT_TRUE(view->ZoomEntry((view->ZoomIndex() + 1) % kZoomRingEntries).Equals(expected));
        // The view shows the current entry, not the bare default mapping.
        const CDRect& shown = view->ViewRect();
        EXPECT_LE(shown.left, current.left + 1e-6);
        EXPECT_GE(shown.right, current.right - 1e-6);
        EXPECT_GE(shown.top, current.top - 1e-6);
        EXPECT_LE(shown.bottom, current.bottom + 1e-6);
    }
}

// The document's frame as View/Redraw meets it: the prompts and the tool palette refreshes.
class RedrawFrame : public NoToolFrameLink {
public:
    void SetPrompt(int id) override { prompts.push_back({id, paletteRefreshes}); }
    void RefreshToolPalette() override { ++paletteRefreshes; }

    struct Prompt {
        int id;
        int refreshesBefore;
    };
    std::vector<Prompt> prompts;
    int paletteRefreshes = 0;
};

// Redraw says so while it repaints, refreshes the tool palettes and gives the prompt back.
TEST_F(ViewFixture, RedrawShowsItsPromptRepaintsAtOnceAndRestoresThePrompt)
{
    RedrawFrame frame;
    doc->SetFrameLink(&frame);
    constexpr int kEarlierPrompt = 20032;
    doc->SetPrompt(kEarlierPrompt);
    frame.prompts.clear();
    SendFrameCommand(opened, kCmdRedrawViews);
    doc->SetFrameLink(nullptr);
    ASSERT_EQ(frame.prompts.size(), 2u);
    EXPECT_EQ(frame.prompts[0].id, kPromptRedrawing);
    EXPECT_EQ(frame.prompts[1].id, kEarlierPrompt);
    EXPECT_EQ(doc->ToolState().curPrompt, kEarlierPrompt);
    EXPECT_EQ(frame.prompts[1].refreshesBefore, frame.prompts[0].refreshesBefore + 1);
}

// A curve far beyond what the view's tolerance can follow meets the iteration limit while the view
// paints: the paint draws the approximation to its end without a box, and the message comes
// after it, once; the paints after it do not bring it back.
TEST_F(ViewFixture, ACurveApproximatedInAPaintIsToldOnceAfterThePaint)
{
    const CDRect m = Media();
    const CDPoint from(m.left + 10, m.bottom + 10);
    const CDPoint controls[4] = {from, CDPoint(from.x + 1e300, from.y + 1e300), CDPoint(from.x - 1e300, from.y + 1e300),
                                 CDPoint(m.right - 10, m.bottom + 10)};
    CShapePen pen;
    doc->m_drawing.AddShape(CCurve::Make(kCurveCubic, controls, pen, CShapeBrush(), doc->CurrentLayer()));
    CScriptedAnswerer answers;
    const std::vector<UINT> once{IDS_ITERATION_TOO_DEEP};
    for (int paint = 0; paint < 2; ++paint) {
        view->Invalidate(FALSE);
        view->UpdateWindow();
        if (paint == 0) {
            EXPECT_TRUE(answers.ShownIds().empty());
        }
        for (int i = 0; i < 20 && answers.ShownIds().empty(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(answers.ShownIds(), once) << paint;
    }
}

// Index of the first log line that starts with the call name, or -1.
int FirstCall(const std::vector<std::string>& log, const std::string& name)
{
    auto it = std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(name, 0) == 0; });
    return it == log.end() ? -1 : static_cast<int>(it - log.begin());
}
int LastCall(const std::vector<std::string>& log, const std::string& name)
{
    for (int i = static_cast<int>(log.size()) - 1; i >= 0; --i)
        if (log[static_cast<size_t>(i)].rfind(name, 0) == 0)
            return i;
    return -1;
}

TEST_F(ViewFixture, PaintsDeskPaperBorderGridShapesAndTheRubberBandInThatOrder)
{
    const CDRect m = Media();
    CShapePen pen;
    doc->m_drawing.AddShape(new CLine(CDPoint(m.left + 10, m.bottom + 10), CDPoint(m.right - 10, m.top - 10), &pen,
                                      nullptr, doc->CurrentLayer()));
    doc->m_drawSet.m_gridVisible = 1;
    doc->m_drawSet.m_gridInFront = 0;
    doc->m_editState.rubberKind = 2;
    view->SetRubberBand(CDPoint((m.left + m.right) / 2, (m.top + m.bottom) / 2), 2);

    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    view->OnDraw(dc.get());
    ASSERT_FALSE(log.empty());
    const int desk = FirstCall(log, "SetBkColor(0x808080)");
    const int paper = FirstCall(log, "SetBkColor(0xFFFFFF)");
    const int border = FirstCall(log, "SetBkColor(0x000000)");
    const int grid = FirstCall(log, "MoveTo");
    const int band = LastCall(log, "SetROP2(10)");
    ASSERT_GE(desk, 0);
    ASSERT_GE(paper, 0);
    ASSERT_GE(border, 0);
    ASSERT_GE(grid, 0);
    ASSERT_GE(band, 0);
    EXPECT_LT(desk, paper);
    EXPECT_LT(paper, border);
    EXPECT_LT(border, grid);
    // The band is drawn last: nothing but its own lines and the restoring calls follow.
    EXPECT_GT(band, LastCall(log, "ExtTextOut"));
    EXPECT_EQ(FirstCall(std::vector<std::string>(log.begin() + band, log.end()), "ExtTextOut"), -1);
}

// "Show step spacing" lays the step points under the grid in their own style and colour, and
// leaves them out where they would stand closer than a pixel apart.
TEST_F(ViewFixture, TheStepSpacingIsShownUnderTheGridInItsOwnColour)
{
    constexpr COLORREF kGridInk = RGB(0, 0, 255);
    constexpr COLORREF kStepInk = RGB(0, 160, 0);
    CDrawSet& s = doc->m_drawSet;
    s.m_gridVisible = 1;
    s.m_gridStyle = kGridDots;
    s.m_gridColour = kGridInk;
    s.m_gridMinDensity = 1;
    s.m_gridX = s.m_gridY = 40.0;
    s.m_stepStyle = kGridDots;
    s.m_stepColour = kStepInk;
    s.m_stepX = s.m_stepY = 10.0;
    struct Dots {
        long grid = 0, step = 0;
        int firstGrid = -1, lastStep = -1;
    };
    auto paint = [&](int showStep) {
        s.m_showStep = showStep;
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        view->OnDraw(dc.get());
        Dots d;
        for (int i = 0; i < static_cast<int>(log.size()); ++i) {
            const std::string& call = log[static_cast<size_t>(i)];
            if (call.rfind("SetPixel", 0) != 0)
                continue;
            if (call.find("0xFF0000)") != std::string::npos) {
                ++d.grid;
                if (d.firstGrid < 0)
                    d.firstGrid = i;
            } else if (call.find("0x00A000)") != std::string::npos) {
                ++d.step;
                d.lastStep = i;
            }
        }
        return d;
    };
    const Dots off = paint(0);
    ASSERT_GT(off.grid, 0);
    EXPECT_EQ(off.step, 0);
    const Dots on = paint(1);
    EXPECT_EQ(on.grid, off.grid);
    // Four step points a side to each grid square.
    EXPECT_GT(on.step, 12 * on.grid);
    EXPECT_LT(on.lastStep, on.firstGrid);
    // A hundredth of a millimetre is less than a pixel at any zoom the view opens with.
    s.m_stepX = s.m_stepY = 0.01;
    const Dots dense = paint(1);
    EXPECT_EQ(dense.step, 0);
    EXPECT_EQ(dense.grid, off.grid);
}

// The drawing's canvas covers the paper under the shapes, and only while it is included.
TEST_F(ViewFixture, TheCanvasCoversThePaperUnderTheShapesWhileIncluded)
{
    const CDRect m = Media();
    const double middle = (m.top + m.bottom) / 2;
    const CShapePen pen(kPenStylePlain, (m.right - m.left) / 20, 10.0, RGB(200, 40, 40), 0);
    doc->m_drawing.AddShape(new CLine(CDPoint(m.left, middle), CDPoint(m.right, middle), &pen, nullptr, doc->CurrentLayer()));
    doc->m_drawing.RecalcExtent();
    doc->m_drawSet.m_gridVisible = 0;
    doc->m_drawSet.m_originVisible = 0;
    doc->m_drawing.m_backgroundFill = CShapeBrush(kFillSolid, RGB(160, 200, 255));
    for (const int included : {1, 0}) {
        SCOPED_TRACE(included);
        doc->m_drawing.m_background = included;
        QImage image(900, 700, QImage::Format_RGB32);
        image.fill(0xFFFFFFFFu);
        auto dc = CreateImageDC(&image);
        view->OnDraw(dc.get());
        // The paper is what is not desk: its middle lies under the line, a quarter down is paper.
        const QRgb desk = image.pixel(0, 0);
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != desk) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_LT(left, right);
        const int x = (left + right) / 2;
        EXPECT_EQ(QColor(image.pixel(x, (top + bottom) / 2)), QColor(200, 40, 40));
        EXPECT_EQ(QColor(image.pixel(x, top + (bottom - top) / 4)),
                  included ? QColor(160, 200, 255) : QColor(255, 255, 255));
    }
}

// The default desk is the display record's blue gradient, running down the whole view; the
// paper keeps its own colour.
TEST_F(ViewFixture, TheDefaultDeskIsABlueGradientDownTheView)
{
    doc->m_drawSet.m_gridVisible = 0;
    doc->m_drawSet.m_originVisible = 0;
    CDrawDisplay defaults;
    defaults.SetDefaults();
    doc->Display()->m_backdrop = defaults.m_backdrop;
    QImage image(900, 700, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    auto dc = CreateImageDC(&image);
    view->OnDraw(dc.get());
    const QColor top(image.pixel(2, 2)), bottom(image.pixel(2, image.height() - 3));
    EXPECT_NE(top, bottom);
    for (const QColor& c : {top, bottom}) {
        EXPECT_GT(c.blue(), c.red()) << c.name().toStdString();
        EXPECT_GT(c.green(), c.red()) << c.name().toStdString();
    }
    // Darker blue above, pale cyan below.
    EXPECT_LT(top.red() + top.green(), bottom.red() + bottom.green());
    // The view shows the paper in its middle.
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, image.height() / 2)), QColor(255, 255, 255));
}

TEST_F(ViewFixture, DivideAnglesBandShowsEachDividingLineFromTheCorner)
{
    const CDRect m = Media();
    const CDPoint corner((m.left + m.right) / 2, (m.top + m.bottom) / 2);
    // A right angle about the corner, divided into three: two lines, four points.
    CEditState& e = doc->m_editState;
    e.ghosts[0] = new CArc(corner, TRUE, 100.0, 0.0, 90.0, 0, nullptr, nullptr, 0, doc->CurrentLayer());
    e.ghostCount = 1;
    doc->m_drawVar.m_dividerCount = 3;
    for (int kind : {30, 31}) {
        e.rubberKind = kind;
        e.d1 = 20.0;
        const CDPoint cursor(corner.x + 40.0, corner.y);
        std::vector<CDPoint> points;
        CCornerTools::DividerPoints(ContextOf(*doc), cursor, points, 1002);
        ASSERT_EQ(points.size(), 4u) << kind;
        // Kind 30 reaches as far as the cursor, kind 31 the set length.
        const double length = kind == 30 ? 40.0 : 20.0;
        EXPECT_NEAR(points[1].Distance(corner), length, 1e-9);
        EXPECT_NEAR(points[1].x - corner.x, length * std::cos(kAnglePi / 6), 1e-6);
        EXPECT_NEAR(points[3].y - corner.y, length * std::sin(kAnglePi / 3), 1e-6);

        view->SetRubberBand(cursor, kind);
        EXPECT_EQ(view->RubberBandPointCount(), 4) << kind;
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        view->OnDraw(dc.get());
        const int band = LastCall(log, "SetROP2(10)");
        ASSERT_GE(band, 0);
        EXPECT_EQ(std::count_if(log.begin() + band, log.end(),
                                [](const std::string& l) { return l.rfind("Polyline", 0) == 0; }),
                  2) << kind;
    }
    // Not waiting for the dividers: nothing to show.
    e.rubberKind = 2;
    std::vector<CDPoint> points;
    CCornerTools::DividerPoints(ContextOf(*doc), corner, points, 1002);
    EXPECT_TRUE(points.empty());
    doc->ClearGhosts();
}

// After an arc segment the path tool leaves a guide through the arc's end: the band draws it as
// a line across the whole view along the guide, and drops it with the guide.
TEST_F(ViewFixture, APathsTangentGuideIsDrawnAcrossTheView)
{
    const CDRect m = Media();
    const CDPoint end((m.left + m.right) / 2, (m.top + m.bottom) / 2);
    CEditState& e = doc->m_editState;
    e.ghosts[0] = new CLine(end, CDPoint(end.x + 10, end.y + 5), nullptr, nullptr, doc->CurrentLayer());
    e.ghosts[1] = new CFreeLine(end, kAnglePi / 4, doc->CurrentLayer());
    e.ghostCount = kPathGhostsWithGuide;
    e.chosenGhost = 0;
    const auto bandLines = [&] {
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        view->OnDraw(dc.get());
        const int band = LastCall(log, "SetROP2(10)");
        std::vector<std::pair<long, long>> points;
        for (std::size_t i = band < 0 ? log.size() : static_cast<std::size_t>(band); i < log.size(); ++i) {
            long x = 0, y = 0;
            if (std::sscanf(log[i].c_str(), "MoveTo(%ld, %ld)", &x, &y) == 2 ||
                std::sscanf(log[i].c_str(), "LineTo(%ld, %ld)", &x, &y) == 2)
                points.emplace_back(x, y);
        }
        return points;
    };
    view->SetRubberBand(CDPoint(end.x + 10, end.y + 5), kRubberKindPathSegment);
    const std::vector<std::pair<long, long>> drawn = bandLines();
    POINT through{};
    CDPoint world = end;
    CIV::WorldToDevicePoints(&world, &through, 1, view->ScreenContext().m_map);
    RECT page{};
    ASSERT_TRUE(CIV::WorldToDeviceRect(m, page, view->ScreenContext().m_map));
    const long pageWidth = std::abs(page.right - page.left);
    // One straight stroke through the arc's end at the guide's slant, reaching past the page both ways.
    bool found = false;
    for (std::size_t i = 0; i + 1 < drawn.size() && !found; ++i) {
        const double dx = drawn[i + 1].first - drawn[i].first;
        const double dy = drawn[i + 1].second - drawn[i].second;
        const double cross = (through.x - drawn[i].first) * dy - (through.y - drawn[i].second) * dx;
        found = std::fabs(dx) > 2.0 * pageWidth && std::fabs(std::fabs(dx) - std::fabs(dy)) < 0.01 * std::fabs(dx) &&
                std::fabs(cross) / std::hypot(dx, dy) < 2.0;
    }
    EXPECT_TRUE(found);

    // The next click drops the guide: nothing is drawn across the view any more.
    delete e.ghosts[1];
    e.ghosts[1] = nullptr;
    e.ghostCount = 1;
    view->SetRubberBand(CDPoint(end.x + 20, end.y + 5), kRubberKindPathSegment);
    for (const auto& p : bandLines())
        EXPECT_LT(std::abs(p.first - through.x), pageWidth);
    doc->ClearGhosts();
}

TEST_F(ViewFixture, TheCursorIsTheFirstThatApplies)
{
    // The pointer in the middle of the page, away from everything.
    const CDRect m = Media();
    POINT at{};
    view->DrawingToDevice(CDPoint((m.left + m.right) / 2, (m.top + m.bottom) / 2), &at);
    CEditState& e = doc->m_editState;
    CDrawDisplay& display = *doc->Display();
    CAttach& attach = doc->m_drawSet.m_attach;
    struct Case {
        const char* what;
        int handle;
        int rubberKind;
        int withArrow;
        int option13;
        bool waiting;
        const char* cursor;
    };
    const Case cases[] = {
        // a handle held in a drag keeps its cursor; even a drawing at work does not change it
        {"bottom left corner", 0, 3, 0, 1, true, "30984"},
        {"top left corner", 6, 3, 0, 1, false, "30983"},
        {"bottom side", 1, 3, 0, 1, false, "30985"},
        {"right side", 3, 3, 0, 1, false, "30986"},
        {"inside the frame", 8, 0, 0, 1, false, "30987"},
        {"the turn", 9, 0, 0, 1, false, "20104"},
        {"a drawing at work", kNoHandle, 3, 0, 1, true, "20102"},
        {"no rubber band", kNoHandle, 0, 0, 1, false, "arrow"},
        {"a tool's band", kNoHandle, 3, 0, 1, false, "20101"},
        {"with the Windows arrow", kNoHandle, 3, 1, 1, false, "arrow"},
        {"a band that always shows the tool", kNoHandle, 2, 0, 1, false, "20101"},
        {"with the first cursor option off", kNoHandle, 3, 0, 0, false, "20101"},
    };
    for (const Case& c : cases) {
        e.handleIndex = c.handle;
        e.rubberKind = c.rubberKind;
        display.m_cursorWithArrow = c.withArrow;
        attach.m_option13 = c.option13;
        if (c.waiting)
            doc->BeginWait(TRUE, IDS_EMPTY_PROMPT, 0);
        SetCursor(LoadStandardCursor(IDC_NO));
        view->OnMouseMove(0, CPoint(at.x, at.y));
        EXPECT_EQ(CursorName(GetCursor()), c.cursor) << c.what;
        if (c.waiting)
            doc->BeginWait(FALSE, 0, 0);
    }
    e.handleIndex = kNoHandle;
    e.rubberKind = 0;
    display.m_cursorWithArrow = 0;
    attach.m_option13 = 1;
}

TEST_F(ViewFixture, CursorSetupsFixedColoursDrawTheBandAndFillTheGhost)
{
    const CDRect m = Media();
    const CDPoint centre((m.left + m.right) / 2, (m.top + m.bottom) / 2);
    CShapePen pen;
    pen.m_colour = RGB(0, 0, 255);
    doc->m_drawVar.m_pen = pen;
    CEditState& e = doc->m_editState;
    CShapeBrush red;
    red.SetSolidColour(RGB(255, 0, 0));
    auto* circle = new CCircle(centre, 30.0, 0.0, 0, &pen, &red, doc->CurrentLayer());
    e.ghosts[0] = circle;
    e.ghostCount = 1;
    CDrawDisplay& display = *doc->Display();
    display.m_cursorColour = RGB(0x12, 0x34, 0x56);
    display.m_cursorFillColour = RGB(0x65, 0x43, 0x21);
    const auto bandPens = [&](int kind, const CDPoint& point) {
        e.rubberKind = kind;
        view->SetRubberBand(point, kind);
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        view->OnDraw(dc.get());
        // The band's pen is chosen just before its inverting drawing starts.
        const int band = LastCall(log, "SetROP2(10)");
        return std::vector<std::string>(log.begin() + std::max(band - 2, 0), log.end());
    };
    const auto selects = [](const std::vector<std::string>& log, const std::string& colour) {
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) {
            return l.rfind("SelectPen", 0) == 0 && l.find(colour) != std::string::npos;
        });
    };
    // Matching the drawing's colour: the current pen's, and the ghost keeps its own fill.
    display.m_cursorColourMode = 0;
    EXPECT_TRUE(selects(bandPens(2, centre), "0xFF0000"));
    bandPens(10, CDPoint(centre.x + 5, centre.y));
    ASSERT_NE(view->RubberBandGhost(), nullptr);
    EXPECT_EQ(view->RubberBandGhost()->GetBrush().GetFill()->GetColour(), RGB(255, 0, 0));
    // Fixed: the cursor colour for the band and the ghost's outline, the fill colour inside.
    display.m_cursorColourMode = 1;
    EXPECT_TRUE(selects(bandPens(2, centre), "0x563412"));
    bandPens(10, CDPoint(centre.x + 9, centre.y));
    ASSERT_NE(view->RubberBandGhost(), nullptr);
    EXPECT_EQ(view->RubberBandGhost()->GetPen().m_colour, RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(view->RubberBandGhost()->GetBrush().GetFill()->GetColour(), RGB(0x65, 0x43, 0x21));
    display.m_cursorColourMode = 0;
    e.rubberKind = 0;
    view->EraseRubberBand();
    doc->ClearGhosts();
}

// A solid body cannot be drawn by inverting: its ghost shows it as a screen hatch, and that
// hatch is in Cursor Setup's fill colour whichever colour mode the cursor keeps.
TEST_F(ViewFixture, AFilledShapesGhostIsHatchedInTheCursorFillColour)
{
    const CDRect m = Media();
    const CDPoint centre((m.left + m.right) / 2, (m.top + m.bottom) / 2);
    CShapePen pen;
    pen.m_colour = RGB(0, 0, 255);
    CShapeBrush red;
    red.SetSolidColour(RGB(255, 0, 0));
    CEditState& e = doc->m_editState;
    e.ghosts[0] = new CCircle(centre, 30.0, 0.0, 0, &pen, &red, doc->CurrentLayer());
    e.ghostCount = 1;
    CDrawDisplay& display = *doc->Display();
    const QRgb fill = qRgb(0x20, 0x90, 0x40);
    display.m_cursorFillColour = RGB(qRed(fill), qGreen(fill), qBlue(fill));
    const auto fillPixels = [&] {
        e.rubberKind = 10;
        view->SetRubberBand(CDPoint(centre.x + 1, centre.y), 10);
        QImage image(900, 700, QImage::Format_RGB32);
        image.fill(0xFFFFFFFFu);
        auto dc = CreateImageDC(&image);
        view->OnDraw(dc.get());
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += (image.pixel(x, y) & 0xFFFFFFu) == (fill & 0xFFFFFFu);
        return count;
    };
    for (int mode : {0, 1}) {
        display.m_cursorColourMode = mode;
        EXPECT_GT(fillPixels(), 50) << mode;
    }
    display.m_cursorColourMode = 0;
    e.rubberKind = 0;
    view->EraseRubberBand();
    doc->ClearGhosts();
}

TEST_F(ViewFixture, TheTransformFramesDragsShowTheFrameAsItWouldBe)
{
    const CDRect m = Media();
    const CDPoint c((m.left + m.right) / 2, (m.top + m.bottom) / 2);
    // A frame 40 wide and 20 high about the middle of the page.
    doc->SelectionState().TransformFrame().m_centre = c;
    doc->ToolState().points[0] = CDPoint(c.x - 20, c.y + 10);
    doc->ToolState().points[1] = CDPoint(c.x + 20, c.y - 10);
    doc->ToolState().points[2] = CDPoint(c.x + 20, c.y - 10);
    doc->ToolState().points[3] = CDPoint(c.x + 20, c.y + 10);
    doc->ToolState().points[4] = CDPoint(c.x - 20, c.y + 10);
    doc->SelectionState().TransformFrame().SetFrameRect(CDRect(c.x - 20, c.y + 10, c.x + 20, c.y - 10));
    doc->Tools().Get<CSelectTool>().SetStartAngle(0.0);
    // The outlines are drawn in Cursor Setup's fill colour.
    doc->Display()->m_cursorFillColour = RGB(0x20, 0x90, 0x40);
    struct Case {
        int kind;
        int points;
        int polylines;   // the frame's outline, and for a turn the line from the centre
    } const cases[] = {{63, 4, 1}, {65, 4, 1}, {67, 4, 1}, {69, 4, 1}, {70, 3, 1}, {71, 1, 1}, {72, 6, 2}};
    for (const Case& k : cases) {
        doc->m_editState.rubberKind = k.kind;
        view->SetRubberBand(CDPoint(c.x + 5, c.y + 30), k.kind);
        EXPECT_EQ(view->RubberBandPointCount(), k.points) << k.kind;
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        view->OnDraw(dc.get());
        const int band = LastCall(log, "SetROP2(10)");
        ASSERT_GE(band, 0) << k.kind;
        EXPECT_EQ(std::count_if(log.begin() + band, log.end(),
                                [](const std::string& l) { return l.rfind("Polyline(", 0) == 0; }),
                  k.polylines)
            << k.kind;
        EXPECT_TRUE(std::any_of(log.begin() + std::max(band - 2, 0), log.end(), [](const std::string& l) {
            return l.rfind("SelectPen", 0) == 0 && l.find("0x409020") != std::string::npos;
        })) << k.kind;
    }
    view->EraseRubberBand();
    doc->m_editState.rubberKind = 0;
    doc->Display()->m_cursorFillColour = kGreyBandColour;
}

}  // namespace

// The sheet's border is painted in the style the Drawing Area dialog chose: none, a frame of its
// width on every side, or an outline with a shadow band to the right and below only.
TEST_F(ViewFixture, TheSheetBorderIsPaintedInTheChosenStyle)
{
    CDrawDisplay* display = doc->Display();
    display->m_boardBorderColour = RGB(0, 0, 200);
    display->m_boardBorderWidth = 6.0;
    doc->m_drawSet.m_gridVisible = 0;
    struct Case {
        int kind;
        bool left;    // a band left of the sheet
        bool right;   // a band right of the sheet
    };
    const Case cases[] = {{0, false, false}, {kBorderFrame, true, true}, {kBorderShadow, false, true}};
    for (const Case& c : cases) {
        display->m_boardBorderStyle = c.kind;
        QImage image(900, 700, QImage::Format_RGB32);
        image.fill(0xFFFFFFFFu);
        auto dc = CreateImageDC(&image);
        view->OnDraw(dc.get());
        dc.reset();
        RECT media{};
        CIV::WorldToDeviceRect(doc->m_sheetRect, media, view->ScreenContext().m_map);
        const int y = (media.top + media.bottom) / 2;
        const QRgb blue = qRgb(0, 0, 200);
        EXPECT_EQ(image.pixel(media.left - 4, y) == blue, c.left) << c.kind;
        EXPECT_EQ(image.pixel(media.right + 4, y) == blue, c.right) << c.kind;
    }
}

// A design guide inside the sheet stands at its offsets from the sheet's left and bottom edges,
// outlined dashed over the paper.
TEST_F(ViewFixture, ADesignGuideInsideTheSheetIsOutlinedAtItsOffsets)
{
    CDrawDisplay* display = doc->Display();
    display->m_hideGuide = 0;
    display->m_guideBorderColour = RGB(0, 200, 0);
    doc->m_drawSet.m_gridVisible = 0;
    CShPreset& sheet = doc->m_drawSet.m_sheet;
    sheet.m_guideX = sheet.m_width / 4;
    sheet.m_guideY = sheet.m_height / 4;
    sheet.m_guideWidth = sheet.m_width / 2;
    sheet.m_guideHeight = sheet.m_height / 2;
    doc->UpdateSheetGeometry(FALSE);
    QImage image(900, 700, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    auto dc = CreateImageDC(&image);
    view->OnDraw(dc.get());
    dc.reset();
    RECT guide{};
    CDRect expected(sheet.m_width / 4 * doc->m_scale, sheet.m_height * 3 / 4 * doc->m_scale,
                    sheet.m_width * 3 / 4 * doc->m_scale, sheet.m_height / 4 * doc->m_scale);
    CIV::WorldToDeviceRect(expected, guide, view->ScreenContext().m_map);
    const QRgb green = qRgb(0, 200, 0);
    const auto greenOnColumn = [&](int x) {
        int n = 0;
        for (int y = guide.top; y <= guide.bottom; ++y)
            n += image.pixel(x, y) == green ? 1 : 0;
        return n;
    };
    EXPECT_GT(greenOnColumn(guide.left - 1), 0);   // one pixel outside the guide, dashed
    EXPECT_EQ(greenOnColumn((guide.left + guide.right) / 2), 0);
}

TEST_F(ViewFixture, ThickPensShowAsFilledBandsWithTheShapesOwnEnds)
{
    // A thick line, arc and circle across the middle of the page, with the view's own paint.
    const CDRect m = Media();
    const CDPoint c((m.left + m.right) / 2, (m.top + m.bottom) / 2);
    const double w = (m.right - m.left) / 20;
    const CShapePen thick(kPenStylePlain, w, 10.0, RGB(200, 40, 40), 0);
    doc->m_drawing.AddShape(new CLine(CDPoint(c.x - 7 * w, c.y - 3 * w), CDPoint(c.x - 2 * w, c.y + 3 * w), &thick,
                                      nullptr, doc->CurrentLayer()));
    doc->m_drawing.AddShape(new CArc(CDPoint(c.x + 2 * w, c.y), CDPoint(c.x + 5 * w, c.y), CDPoint(c.x - w, c.y),
                                     kArcAnticlockwise, &thick, nullptr, kArcOpen, doc->CurrentLayer()));
    doc->m_drawing.AddShape(new CCircle(CDPoint(c.x + 2 * w, c.y - 3 * w), CDPoint(c.x + 3.5 * w, c.y - 3 * w), 0,
                                        &thick, nullptr, doc->CurrentLayer()));
    doc->m_drawing.RecalcExtent();
    doc->m_drawSet.m_gridVisible = 0;

    // The band is filled in the pen's colour: no stroke of a device pen as wide as the line.
    std::vector<std::string> log;
    auto logging = CreateLoggingDC(&log);
    view->OnDraw(logging.get());
    EXPECT_TRUE(FirstCall(log, "Polygon") >= 0 || FirstCall(log, "PolyPolygon") >= 0);

    QImage image(900, 700, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    auto dc = CreateImageDC(&image);
    view->OnDraw(dc.get());
    ExpectMatchesReference(image, "view", "thick_pens_on_screen", {24, 0.01});
}


// The circle cursor mark gives way to the attach state: with attaching on and a target found it
// is not drawn (the attach box stands for it); otherwise the circle with its cross shows.
TEST_F(ViewFixture, TheCircleCursorMarkFollowsTheAttachState)
{
    constexpr int kCircleMarkBand = 83;
    const CDRect m = Media();
    const CDPoint centre((m.left + m.right) / 2, (m.top + m.bottom) / 2);
    struct Case {
        int attachOn, found;
        bool circle;
    };
    for (const Case c : {Case{0, 0, true}, Case{1, 0, true}, Case{0, 1, true}, Case{1, 1, false}}) {
        doc->m_drawSet.m_attach.m_attachOn = c.attachOn;
        doc->m_editState.attachFound = c.found;
        doc->m_editState.rubberKind = kCircleMarkBand;
        view->SetRubberBand(centre, kCircleMarkBand);
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        view->OnDraw(dc.get());
        const int band = LastCall(log, "SetROP2(10)");
        ASSERT_GE(band, 0);
        const bool circle = std::any_of(log.begin() + band, log.end(),
                                        [](const std::string& l) { return l.rfind("Ellipse(", 0) == 0; });
        EXPECT_EQ(circle, c.circle) << c.attachOn << c.found;
        view->EraseRubberBand();
    }
    doc->m_drawSet.m_attach.m_attachOn = 0;
    doc->m_editState.attachFound = 0;
    doc->m_editState.rubberKind = 0;
}

// "Calculate clipped vectors on screen": a masked object shows its cut piece, or its whole member
// with the clipping left to the device. Only then does the member reach the device beyond the mask.
TEST_F(ViewFixture, TheScreensClippedVectorOptionChoosesPiecesOrDeviceClipping)
{
    const CDRect m = Media();
    const CDPoint c((m.left + m.right) / 2, (m.top + m.bottom) / 2);
    const double w = (m.right - m.left) / 20;
    const CShapePen thin(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);
    auto masked = std::make_unique<CGroup>();
    auto* member = new CLine(CDPoint(c.x - 4 * w, c.y), CDPoint(c.x + 4 * w, c.y), &thin, nullptr, doc->CurrentLayer());
    member->Recalc();
    masked->AddMember(member);
    auto* mask = new CPath(kLayerAny, kPathDrawing);
    mask->SetToRectangle(CDRect(c.x - w, c.y + w, c.x + w, c.y - w));
    masked->SetMask(mask);
    masked->Recalc();
    doc->m_drawing.AddShape(masked.release());
    doc->m_drawing.RecalcExtent();
    doc->m_drawSet.m_gridVisible = 0;
    // The rightmost point any line reaches.
    const auto rightmost = [&](int calculate) {
        doc->Display()->m_screenClipVectors = calculate;
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        view->OnDraw(dc.get());
        int right = 0;
        for (const std::string& l : log)
            if (l.rfind("MoveTo(", 0) == 0 || l.rfind("LineTo(", 0) == 0)
                right = std::max(right, std::stoi(l.substr(7)));
        return right;
    };
    // Everything else on the screen is the same both ways. Fills drawn apart from outlines
    // keep the mask too: the outline pass shows the piece, never the whole member.
    view->SetDisplayMode(kDisplayShapeByShape);
    const int piece = rightmost(1);
    EXPECT_GT(rightmost(0), piece);
    view->SetDisplayMode(kDisplayFillsThenOutlines);
    EXPECT_EQ(rightmost(1), piece);
    EXPECT_GT(rightmost(0), piece);
}

namespace {

// Two overlapping filled discs of a board drawing, the red one on the solder side and the blue
// one on the component side, in the opposite order to the one each test asks for on top.
class CopperSides : public ViewFixture {
protected:
    void SetUpDrawing() override
    {
        ViewFixture::SetUpDrawing();
        profile.layerScheme = 2;
        profile.boardLayers = TRUE;
        InstallLayerProfile(&profile);
        doc->m_drawing.m_layers.ResetToDefaults();
        doc->m_drawSet.m_gridVisible = 0;
        doc->m_drawSet.m_originVisible = 0;
        const CDRect m = Media();
        centre = CDPoint((m.left + m.right) / 2, (m.top + m.bottom) / 2);
        r = (m.right - m.left) / 8;
        AddDisc(kLayerComponentSide, CDPoint(centre.x + r / 2, centre.y), RGB(40, 40, 220));
        AddDisc(kLayerSolderSide, CDPoint(centre.x - r / 2, centre.y), RGB(220, 40, 40));
        doc->m_drawing.RecalcExtent();
    }
    void TearDownDrawing() override { InstallLayerProfile(nullptr); }
    void AddDisc(int layer, const CDPoint& at, COLORREF colour)
    {
        const CShapePen pen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);
        CShapeBrush brush;
        brush.SetSolidColour(colour);
        doc->m_drawing.AddShape(new CCircle(at, CDPoint(at.x + r, at.y), 0, &pen, &brush, layer));
    }
    QImage Paint()
    {
        QImage image(900, 700, QImage::Format_RGB32);
        image.fill(0xFFFFFFFFu);
        auto dc = CreateImageDC(&image);
        view->OnDraw(dc.get());
        return image;
    }
    // Where the two discs lie in the picture: the middle of the pair and the width of one disc.
    static void FindDiscs(const QImage& image, int& middleX, int& middleY, int& discWidth)
    {
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (std::abs(qRed(p) - qBlue(p)) < 100)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        middleX = (left + right) / 2;
        middleY = (top + bottom) / 2;
        discWidth = (right - left) * 2 / 3;
    }
    static QRgb AtOverlap(const QImage& image)
    {
        int x = 0, y = 0, w = 0;
        FindDiscs(image, x, y, w);
        return image.pixel(x, y) & 0xFFFFFFu;
    }

    CLayerProfile profile;
    CDPoint centre;
    double r = 0.0;
};

} // namespace

TEST_F(CopperSides, TheSideChosenForTheTopCoversTheOtherAndXRayShowsBothThrough)
{
    struct Case {
        int command;
        QRgb overlap;
    };
    // The solder side's disc was added last, so only the layer passes can put the component
    // side's over it.
    for (const Case c : {Case{33442, qRgb(40, 40, 220)}, Case{33443, qRgb(220, 40, 40)}}) {
        doc->OnCmdMsg(static_cast<UINT>(c.command), nullptr);
        EXPECT_EQ(AtOverlap(Paint()), c.overlap & 0xFFFFFFu) << c.command;
    }

    // X-ray: the copper keeps its outlines only, so the paper shows where the discs overlap, in
    // either display mode of the view.
    doc->OnCmdMsg(33442, nullptr);
    int x = 0, y = 0, w = 0;
    FindDiscs(Paint(), x, y, w);
    doc->OnCmdMsg(33445, nullptr);
    for (int mode : {kDisplayShapeByShape, kDisplayFillsThenOutlines}) {
        view->SetDisplayMode(mode);
        EXPECT_EQ(Paint().pixel(x, y) & 0xFFFFFFu, 0xFFFFFFu) << mode;
    }
    const QImage xray = Paint();
    // Both discs' edges cross the middle line of the pair.
    for (int edge : {x - w / 4, x + w / 4}) {
        bool seen = false;
        for (int dx = -3; dx <= 3; ++dx)
            seen = seen || qRed(xray.pixel(edge + dx, y)) < 60;
        EXPECT_TRUE(seen) << edge;
    }
    ExpectMatchesReference(xray, "view", "xray_copper_sides", {24, 0.01});
}

// Two drawings made for two machines: bringing one to the front makes its machine the one output
// goes to, and the machine keeps the pens the drawing was set up with.
TEST_F(ViewFixture, ActivatingTheViewMakesItsDrawingsMachineCurrent)
{
    CODevices& list = GetDeviceList();
    CODevices saved;
    saved.CopyFrom(list);
    list.DeleteAll();
    for (const char* name : {"Cutter A", "Cutter B"}) {
        auto* device = new CODevice;
        device->m_strName = name;
        device->m_nKind = kDeviceCutter;
        ASSERT_TRUE(list.Append(device));
    }
    list.m_strCurrentName = "Cutter A";
    doc->Output().device.m_strName = "Cutter B";
    doc->Output().device.m_nKind = kDeviceCutter;

    view->OnActivateView(FALSE, nullptr, view);
    EXPECT_EQ(list.m_strCurrentName, CString("Cutter A"));   // leaving the front changes nothing
    view->OnActivateView(TRUE, view, nullptr);
    EXPECT_EQ(list.m_strCurrentName, CString("Cutter B"));
    EXPECT_EQ(doc->Output().device.m_strName, CString("Cutter B"));

    // A drawing for a machine no longer listed takes the current one.
    doc->Output().device.m_strName = "Gone";
    view->OnActivateView(TRUE, view, nullptr);
    EXPECT_EQ(list.m_strCurrentName, CString("Cutter B"));
    EXPECT_EQ(doc->Output().device.m_strName, CString("Cutter B"));

    list.CopyFrom(saved);
}

namespace {

// How many pixels of the picture have the colour.
int CountColour(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu);
    return count;
}

}  // namespace

// X-Ray Mode shows the board text of both sides see-through, as it shows their tracks and pads:
// each side's text keeps an outline in its own colour, and the fills of both go.
TEST_F(CopperSides, XRayShowsTheTextOfBothSidesAsOutlines)
{
    const QRgb solder = qRgb(200, 0, 100), component = qRgb(0, 100, 200);
    for (const auto& [layer, rgb, y] : {std::tuple{kLayerSolderSide, solder, centre.y - 3.5 * r},
                                        std::tuple{kLayerComponentSide, component, centre.y + 1.5 * r}}) {
        const COLORREF colour = RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
        auto* text = new CText();
        text->m_string = "HI";
        text->m_insertion = CDPoint(centre.x - 3 * r, y);
        text->m_style.EditStyle().m_height = 2 * r;
        CShapeBrush brush;
        brush.SetSolidColour(colour);
        text->SetPenAndBrushRecalc(CShapePen(kPenStylePlain, 0.0, 10.0, colour, 0), brush);
        // Board text is written on the component side; the solder side's reads mirrored.
        text->SetLayer(kLayerComponentSide, nullptr);
        text->Recalc();
        text->SetLayer(layer, nullptr);
        doc->m_drawing.AddShape(text);
    }
    doc->m_drawing.RecalcExtent();
    const QImage solid = Paint();
    ASSERT_GT(CountColour(solid, solder), 50);
    ASSERT_GT(CountColour(solid, component), 50);
    doc->OnCmdMsg(33445, nullptr);
    for (int mode : {kDisplayShapeByShape, kDisplayFillsThenOutlines}) {
        view->SetDisplayMode(mode);
        const QImage xray = Paint();
        EXPECT_GT(CountColour(xray, component), 50) << mode;
        // The solder side's mirrored text keeps its outline, and the inside of its strokes
        // shows the board.
        int cleared = 0;
        for (int y = 0; y < solid.height(); ++y)
            for (int x = 0; x < solid.width(); ++x)
                cleared += (solid.pixel(x, y) & 0xFFFFFFu) == (solder & 0xFFFFFFu)
                        && (xray.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu;
        EXPECT_GT(CountColour(xray, solder), 50) << mode;
        EXPECT_GT(cleared, 50) << mode;
    }
}

// Board text follows the side it lies on: the side put on top covers the other's text too.
TEST_F(CopperSides, TheSideOnTopCoversTheOtherSidesText)
{
    const QRgb solder = qRgb(200, 0, 100);
    auto* text = new CText();
    text->m_string = "HH";
    text->m_insertion = CDPoint(centre.x - 2 * r, centre.y - r / 2);
    text->m_style.EditStyle().m_height = 2 * r;
    CShapeBrush brush;
    brush.SetSolidColour(RGB(200, 0, 100));
    text->SetPenAndBrushRecalc(CShapePen(kPenStylePlain, 0.0, 10.0, RGB(200, 0, 100), 0), brush);
    text->SetLayer(kLayerComponentSide, nullptr);
    text->Recalc();
    text->SetLayer(kLayerSolderSide, nullptr);
    doc->m_drawing.AddShape(text);
    doc->m_drawing.RecalcExtent();
    doc->OnCmdMsg(33443, nullptr);
    const int onTop = CountColour(Paint(), solder);
    doc->OnCmdMsg(33442, nullptr);
    const int below = CountColour(Paint(), solder);
    EXPECT_GT(onTop, below + 50);
}

// PCB Colours' "Pad hole..." is what a drilled pad shows through its hole.
TEST_F(CopperSides, APadsHoleTakesThePadHoleColour)
{
    auto* pad = new CPad;
    pad->m_kind = kPadCircular;
    pad->m_sizeX = pad->m_sizeY = r;
    pad->m_drilled = TRUE;
    pad->m_holeDiameter = r / 2;
    pad->m_centre = CDPoint(centre.x, centre.y - 2 * r);
    pad->SetLayer(kLayerSolderSide, nullptr);
    pad->Recalc();
    doc->m_drawing.AddShape(pad);
    doc->Display()->m_padHoleColour = RGB(0, 160, 0);
    EXPECT_GT(CountColour(Paint(), qRgb(0, 160, 0)), 20);
    doc->Display()->m_padHoleColour = RGB(255, 255, 255);
    EXPECT_EQ(CountColour(Paint(), qRgb(0, 160, 0)), 0);
}

// Redraw Settings: lines without a pen show on the screen in their colour while "Shown" is
// chosen, single points are encircled in theirs, and a clip path shows in the clip path colour.
TEST_F(ViewFixture, RedrawSettingsShowInvisibleLinesSinglePointsAndClipPaths)
{
    const CDRect m = Media();
    const CDPoint mid((m.left + m.right) / 2, (m.top + m.bottom) / 2);
    const double w = m.right - m.left;
    CShapePen none;
    none.SetInvisible();
    doc->m_drawing.AddShape(new CLine(CDPoint(m.left + w / 10, mid.y), CDPoint(m.right - w / 10, mid.y), &none, nullptr, 1));
    const CShapePen plain(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);
    doc->m_drawing.AddShape(new CSinglePoint(CDPoint(mid.x, mid.y + w / 5), plain, CShapeBrush(), 1, kPointGeometric));
    auto* clip = new CPath(&none, nullptr, 1, kPathClip);
    clip->SetToRectangle(CDRect(m.left + w / 8, mid.y - w / 8, m.left + w / 4, mid.y - w / 4));
    clip->Recalc();
    doc->m_drawing.AddShape(clip);
    doc->m_drawSet.m_gridVisible = 0;
    doc->m_drawSet.m_originVisible = 0;
    CDrawDisplay* display = doc->Display();
    display->m_invisibleColour = RGB(255, 0, 255);
    display->m_singlePointColour = RGB(0, 0, 255);
    display->m_singlePointSize = 15;
    display->m_clipPathColour = RGB(200, 100, 0);
    const auto paint = [&] {
        QImage image(900, 700, QImage::Format_RGB32);
        image.fill(0xFFFFFFFFu);
        auto dc = CreateImageDC(&image);
        view->OnDraw(dc.get());
        return image;
    };
    for (const int shown : {1, 0}) {
        SCOPED_TRACE(shown);
        display->m_showInvisible = shown;
        display->m_encircleSinglePoints = shown;
        const QImage image = paint();
        if (shown) {
            EXPECT_GT(CountColour(image, qRgb(255, 0, 255)), 100);
            EXPECT_GT(CountColour(image, qRgb(0, 0, 255)), 20);
        } else {
            EXPECT_EQ(CountColour(image, qRgb(255, 0, 255)), 0);
            EXPECT_EQ(CountColour(image, qRgb(0, 0, 255)), 0);
        }
        EXPECT_GT(CountColour(image, qRgb(200, 100, 0)), 100);
    }
}

namespace {

// The points of every stepped outline in a paint's log.
int SteppedPoints(const std::vector<std::string>& log)
{
    int points = 0;
    for (const std::string& line : log)
        if (line.rfind("Polyline", 0) == 0)
            points += static_cast<int>(std::count(line.begin(), line.end(), '(')) - 1;
    return points;
}

bool HasDeviceCurve(const std::vector<std::string>& log)
{
    return FirstCall(log, "Arc") >= 0 || FirstCall(log, "Ellipse") >= 0 || FirstCall(log, "PolyBezier") >= 0;
}

}  // namespace

// Setup > Customise > Redraw...: "Faster, less accurate" steps curves coarsely, "Accurate" leaves
// them to the device as before.
TEST_F(ViewFixture, CurveRedrawSpeedStepsCurvesCoarselyOnlyWhenFaster)
{
    const CDRect m = Media();
    const CDPoint c((m.left + m.right) / 2, (m.top + m.bottom) / 2);
    const double w = (m.right - m.left) / 10;
    const CShapePen pen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);
    doc->m_drawSet.m_gridVisible = 0;
    doc->m_drawSet.m_originVisible = 0;
    auto* circle = new CCircle(c, CDPoint(c.x + w, c.y), 0, &pen, nullptr, doc->CurrentLayer());
    // A quadratic curve is always stepped: only how finely changes.
    auto* curve = new CCurve(kCurveBezier, kCurveQuadratic, &pen, nullptr, doc->CurrentLayer());
    const CDPoint points[3] = {CDPoint(c.x - 3 * w, c.y), CDPoint(c.x - 2 * w, c.y + 2 * w), CDPoint(c.x - w, c.y)};
    curve->SetPoints(points);
    curve->Recalc();
    doc->m_drawing.AddShape(circle);
    doc->m_drawing.AddShape(curve);
    doc->m_drawing.RecalcExtent();
    const auto paint = [&] {
        std::vector<std::string> log;
        auto dc = CreateLoggingDC(&log);
        view->OnDraw(dc.get());
        return log;
    };
    const auto chooseSpeed = [&](UINT button) {
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            drive.Click(button);
            drive.PressOK();
            return IDOK;
        });
        // Setup > Customise > Redraw... as its command runs it.
        CDocSetupContext setup(*doc);
        doc->Tools().Get<CSetupCommands>().OnSetupRedraw(setup);
        EXPECT_EQ(hook.Calls(), 1);
    };
    const std::vector<std::string> today = paint();
    ASSERT_TRUE(HasDeviceCurve(today));

    chooseSpeed(kCtlRedrawSlowComputer);
    EXPECT_EQ(doc->Display()->m_redrawStep1, 2);
    const std::vector<std::string> faster = paint();
    EXPECT_FALSE(HasDeviceCurve(faster));   // the circle is stepped too
    // The circle's steps plus the curve's are fewer than the curve's own steps before.
    EXPECT_LT(SteppedPoints(faster), SteppedPoints(today));
    EXPECT_GT(SteppedPoints(faster), 8);

    chooseSpeed(kCtlRedrawFastComputer);
    EXPECT_EQ(paint(), today);
}

namespace {

// The band's share of a paint: from the pen chosen for it to the end.
std::vector<std::string> BandCalls(COrlaView& view)
{
    std::vector<std::string> log;
    auto dc = CreateLoggingDC(&log);
    view.OnDraw(dc.get());
    const int band = LastCall(log, "SetROP2(10)");
    return std::vector<std::string>(log.begin() + std::max(band - 2, 0), log.end());
}

bool Mentions(const std::vector<std::string>& log, const std::string& text)
{
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Whether a point with this device x is drawn to, by a move or in a list of points.
bool DrawsAtX(const std::vector<std::string>& log, int x)
{
    const std::string n = std::to_string(x);
    return Mentions(log, "MoveTo(" + n + ",") || Mentions(log, "LineTo(" + n + ",") || Mentions(log, "(" + n + ",");
}

}  // namespace

// Font design: over a character width control the cursor is the sideways one, and while a
// control is dragged the band shows it, in red, where the press would set it.
TEST_F(ViewFixture, AWidthControlShowsItsCursorAndItsDragGhost)
{
    CKVFont& font = doc->FontDesign().Font();
    font.ResetToDefaults();
    font.m_firstCode = 'A';
    font.m_lastCode = 'B';
    ASSERT_TRUE(font.CreateEmptyGlyphs());
    font.ComputeFrameGrid();
    font.m_showFrames = 1;
    font.RebuildFrameGroups();
    doc->FontDesign().FollowFont();
    CDRect cell;
    ASSERT_TRUE(font.GetGlyphCell(font.FindGlyph('A'), &cell));
    view->ZoomToRect(cell);
    CEditState& e = doc->m_editState;
    e.designFramesShown = 1;
    const double advance = font.FindGlyph('A')->m_advance;
    ASSERT_GT(advance, 30.0);
    const CDPoint marker(cell.left + font.m_margin + font.m_cellXOffset + advance,
                         cell.bottom + font.m_margin + font.m_baseLine);
    POINT onMarker{}, beside{};
    view->DrawingToDevice(marker, &onMarker);
    view->DrawingToDevice(CDPoint(marker.x - advance / 2, marker.y), &beside);
    view->OnMouseMove(0, CPoint(onMarker.x, onMarker.y));
    EXPECT_EQ(CursorName(GetCursor()), "30986");
    view->OnMouseMove(0, CPoint(beside.x, beside.y));
    EXPECT_EQ(CursorName(GetCursor()), "arrow");

    CWidthDragRequest& drag = doc->Tools().Get<CFontDesignTools>().WidthDrag();
    drag.mode = 0;
    drag.start = marker;
    drag.current = marker;
    e.rubberKind = 82;
    const auto ghostAt = [&](double x) {
        view->SetRubberBand(CDPoint(x, marker.y), 82);
        return BandCalls(*view);
    };
    // Paints log logical pixels: the screen mapping's, before the scrolling.
    const auto deviceX = [&](double x) {
        const CDPoint at(x, marker.y);
        POINT p{};
        CIV::WorldToDevicePoints(&at, &p, 1, view->ScreenContext().m_map);
        return static_cast<int>(p.x);
    };
    const std::vector<std::string> moved = ghostAt(marker.x - 20);
    EXPECT_TRUE(Mentions(moved, "0x0000FF"));   // the band's red pen
    EXPECT_TRUE(DrawsAtX(moved, deviceX(marker.x - 20)));
    EXPECT_FALSE(DrawsAtX(moved, deviceX(marker.x - advance)));
    // Past the character origin the ghost stops there, as the press would.
    const std::vector<std::string> stopped = ghostAt(marker.x - 500);
    EXPECT_TRUE(DrawsAtX(stopped, deviceX(marker.x - advance)));
    e.rubberKind = 0;
    view->EraseRubberBand();
    e.designFramesShown = 0;
}

namespace {

TEST_F(ViewFixture, ArrowKeysStepTheCursorPointScaledByShiftAndTheDigitKeys)
{
    CDrawSet& s = doc->m_drawSet;
    s.m_gridLock = 0;
    s.m_stepX = s.m_stepY = 0.1;
    const CDRect m = Media();
    const CDPoint centre((m.left + m.right) / 2, (m.top + m.bottom) / 2);
    POINT at{};
    view->DrawingToDevice(centre, &at);
    const auto put = [&] {
        POINT screen = at;
        view->ClientToScreen(&screen);
        SetCursorPos(screen.x, screen.y);
        view->OnMouseMove(0, CPoint(at.x, at.y));
    };
    struct Case {
        std::vector<UINT> held;
        UINT arrow;
        double dx, dy;
    };
    const Case cases[] = {
        {{}, VK_RIGHT, 0.1, 0.0},
        {{VK_SHIFT}, VK_RIGHT, 1.0, 0.0},
        {{VK_SHIFT, '2'}, VK_UP, 0.0, 10.0},
        {{'1'}, VK_LEFT, -0.01, 0.0},
        {{'3'}, VK_DOWN, 0.0, -0.0001},
    };
    for (const Case& c : cases) {
        put();
        const CDPoint before = view->CursorPoint();
        for (UINT key : c.held)
            view->OnKeyDown(key, 1, 0);
        view->OnKeyDown(c.arrow, 1, 0);
        for (UINT key : c.held)
            view->OnKeyUp(key, 1, 0);
        EXPECT_NEAR(view->CursorPoint().x - before.x, c.dx, 1e-9) << c.arrow;
        EXPECT_NEAR(view->CursorPoint().y - before.y, c.dy, 1e-9) << c.arrow;
    }

    // A pointer just outside the view is nudged in and stands on the edge it came in by.
    POINT outside{-5, at.y};
    view->ClientToScreen(&outside);
    SetCursorPos(outside.x, outside.y);
    const CDPoint before = view->CursorPoint();
    view->OnKeyDown(VK_RIGHT, 1, 0);
    POINT now{};
    GetCursorPos(&now);
    view->ScreenToClient(&now);
    EXPECT_EQ(now.x, 0);
    EXPECT_EQ(now.y, at.y);
    EXPECT_EQ(view->CursorPoint().x, before.x);

    // Shift nudges ten times as far.
    POINT far{-500, at.y};
    view->ClientToScreen(&far);
    SetCursorPos(far.x, far.y);
    view->OnKeyDown(VK_SHIFT, 1, 0);
    view->OnKeyDown(VK_RIGHT, 1, 0);
    view->OnKeyUp(VK_SHIFT, 1, 0);
    GetCursorPos(&now);
    EXPECT_EQ(now.x - far.x, 10 * kNudgeStep);
}

}  // namespace
