// The regular polygon and star dialogs: the exclusive sizes, the refusals with their messages
// and limits, the star's clamped counts and automatic ratio, and a picture of each dialog.
#include <algorithm>
#include <vector>

#include <QApplication>

#include "dialogs/tools/polygondlg.h"
#include "dialogs/tools/stardlg.h"
#include "dialogtestenv.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/ui/dialogdriver.h"
#include "platform/ui/uitypes.h"
#include "shapes/curves/polycurve.h"
#include "shell/invnodlg.h"

namespace {

// Exercises the polygon and star dialogs through scripted typing and checks the preview geometry
// of the star separately. Modal runs go through Run, which types, presses OK and sorts refusals
// into two channels: message ids in answers, and the limits of the invalid-number dialog in
// reported. Other tests open a window with Create and watch the fields react to one another before
// any OK. Polygon dialogs also share the fixture's state, which holds the free flags and has to be
// reset for a tool before the dialog opens.
class ShapeDlgTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SelectAngleUnitByName("Degrees");
        units.SelectAnglePrecisionByName("0.1");
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
    }

    // Runs the dialog modally: the script types, OK is pressed, and a refused OK gives up with
    // Cancel. Invalid-number reports are answered and their limits kept.
    template <class Dlg>
    int Run(Dlg& dlg, const std::function<void(CDialogDriver&, Dlg&)>& script)
    {
        dlg.Units = &units;
        // The hook is called for the invalid-number dialog as well as for the one under test, so
        // the template id is looked at first. That nested dialog is answered with OK after its
        // limits are joined to a text such as 3..10000; running the script on it would look for
        // fields it does not have.
        CModalDialogHook hook([&](CDialog& d) -> int {
            CDialogDriver drive(d);
            if (d.GetTemplateId() == kInvNoTemplate) {
                reported.push_back(drive.Text(kInvNoLowerText) + ".." + drive.Text(kInvNoUpperText));
                return IDOK;
            }
            // The cast relies on the check above: by now the dialog can only be the one that was
            // passed in.
            script(drive, static_cast<Dlg&>(d));
            drive.PressOK();
            return IDCANCEL;
        });
        return dlg.DoModal();
    }

    // The edit loses the focus.
    static void Leave(CWnd& dlg, UINT id)
    {
        // A WM_COMMAND carries the control id in the low word of its first parameter and the
        // notification code in the high word, hence the shift by 16.
        dlg.SendMessage(WM_COMMAND, static_cast<WPARAM>(id) | (static_cast<WPARAM>(EN_KILLFOCUS) << 16), 0);
    }

    UINT LastMessage() const
    {
        const auto ids = answers.ShownIds();
        return ids.empty() ? 0 : ids.back();
    }

    CRegPolyDlgState state;
    std::vector<CString> reported;
};

// Sets the tool's flags before linking the state and loads one number into the three sizes, so a
// field's text depends on its flag alone. Units is not set here; the callers assign it before
// Create and destroy the window afterwards.
CRegPolyDlg* NewPolygonDialog(CRegPolyDlgState& state, int tool)
{
    state.ResetForTool(tool);
    auto* dlg = new CRegPolyDlg;
    dlg->SetState(&state);
    dlg->m_sides = 6;
    dlg->m_side = dlg->m_inner = dlg->m_outer = 50.0;
    dlg->m_direction = 0;
    return dlg;
}

TEST_F(ShapeDlgTest, PolygonSizesExcludeEachOther)
{
    // The side-length tool: both radii do not apply; typing a side length empties them.
    CRegPolyDlg* dlg = NewPolygonDialog(state, kToolPolygonSideLength);
    dlg->Units = &units;
    ASSERT_TRUE(dlg->Create());
    CDialogDriver drive(*dlg);
    EXPECT_EQ(drive.Text(kCtlPolyInner), "N/A");
    EXPECT_EQ(drive.Text(kCtlPolyOuter), "N/A");
    EXPECT_FALSE(drive.IsEnabled(kCtlPolyInner));
    EXPECT_EQ(drive.Text(kCtlPolySide), "50.00");
    // Typing turns the radii from N/A into empty fields but does not enable them: the tool still
    // rules them out.
    drive.SetText(kCtlPolySide, "12");
    EXPECT_EQ(drive.Text(kCtlPolyInner), "");
    EXPECT_EQ(drive.Text(kCtlPolyOuter), "");
    EXPECT_FALSE(drive.IsEnabled(kCtlPolyOuter));
    // The flags are read without an OK, so typing itself has to keep the state up to date.
    EXPECT_TRUE(state.m_inner.isFree);
    EXPECT_TRUE(state.m_outer.isFree);
    // The first dialog goes before the state it points to is reset for another tool below.
    dlg->DestroyWindow();

    // Centre and vertex: an external radius typed over a side length and an internal radius
    // empties both, and OK leaves them free.
    CRegPolyDlg modal(kTemplateRegPolyFull);
    state.ResetForTool(kToolPolygonCentreVertex);
    modal.SetState(&state);
    EXPECT_EQ(Run<CRegPolyDlg>(modal,
                               [](CDialogDriver& d, CRegPolyDlg&) {
                                   d.SetText(kCtlPolySide, "10");
                                   d.SetText(kCtlPolyInner, "20");
                                   EXPECT_EQ(d.Text(kCtlPolySide), "");
                                   // The side length is typed again so that both other sizes are
                                   // filled when the external radius arrives, which then has to
                                   // empty two fields at once.
                                   d.SetText(kCtlPolySide, "10");
                                   d.SetText(kCtlPolyOuter, "30");
                                   EXPECT_EQ(d.Text(kCtlPolySide), "");
                                   EXPECT_EQ(d.Text(kCtlPolyInner), "");
                                   d.Click(kCtlPolyClockwise);
                               }),
              IDOK);
    EXPECT_TRUE(state.m_side.isFree);
    EXPECT_TRUE(state.m_inner.isFree);
    EXPECT_FALSE(state.m_outer.isFree);
    EXPECT_DOUBLE_EQ(modal.m_outer, 30.0);
    EXPECT_EQ(modal.m_direction, 1);
}

TEST_F(ShapeDlgTest, PolygonRefusesBadSidesAndSizes)
{
    struct Case {
        int tool;
        const char* sides;
        UINT field;
        const char* text;
        UINT message;
        const char* limits;
    };
    // A field of 0 means that just the number of sides is typed. Rows with limits expect the
    // invalid-number dialog, the others a message box. The bounds are tried one step outside, 2
    // and 10001, and a word is reported with the same limits as a number out of range.
    const Case cases[] = {
        {kToolPolygonCentreVertex, "2", 0, "", 0, "3..10000"},
        {kToolPolygonCentreVertex, "10001", 0, "", 0, "3..10000"},
        {kToolPolygonCentreVertex, "six", 0, "", 0, "3..10000"},
        {kToolPolygonExternalRadius, "6", kCtlPolyOuter, "abc", kMsgInvalidLength, nullptr},
        {kToolPolygonExternalRadius, "6", kCtlPolyOuter, "", kMsgInvalidLength, nullptr},   // may not be free
        {kToolPolygonSideLength, "6", kCtlPolySide, "-2", kMsgInvalidLength, nullptr},
        {kToolPolygonCentreVertex, "6", kCtlPolyStart, "north", kMsgInvalidAngle, nullptr},
    };
    for (const Case& c : cases) {
        // Both channels are emptied for each row, so that one report is exactly what this row
        // caused and an old message id cannot satisfy the check.
        reported.clear();
        answers.Clear();
        CRegPolyDlg dlg;
        state.ResetForTool(c.tool);
        dlg.SetState(&state);
        // The number of sides is not assigned here, so the 6 expected after a refusal is the value
        // the dialog brings itself.
        dlg.m_side = dlg.m_inner = dlg.m_outer = 50.0;
        const int result = Run<CRegPolyDlg>(dlg, [&](CDialogDriver& d, CRegPolyDlg&) {
            d.SetText(kCtlPolySides, c.sides);
            if (c.field)
                d.SetText(c.field, c.text);
        });
        EXPECT_EQ(result, IDCANCEL) << c.sides << c.text;
        if (c.limits) {
            ASSERT_EQ(reported.size(), 1u) << c.sides;
            EXPECT_EQ(reported[0], c.limits);
        } else {
            EXPECT_EQ(LastMessage(), c.message) << c.text;
        }
        // Nothing is applied from a refused dialog.
        EXPECT_EQ(dlg.m_sides, 6);
        EXPECT_DOUBLE_EQ(dlg.m_outer, 50.0);
    }
}

TEST_F(ShapeDlgTest, StarCountsAreClampedAndTheAutomaticRatioFollowsThePoints)
{
    auto* dlg = new CStarDlg;
    dlg->Units = &units;
    dlg->m_points = 48;
    dlg->m_ratio = 50;
    ASSERT_TRUE(dlg->Create());
    CDialogDriver drive(*dlg);
    EXPECT_EQ(drive.Text(kCtlStarPoints), "48");
    // Three steps up from 48 pass 49 and 50, and the third has no effect.
    drive.Spin(kCtlStarPointsSpin, 1);
    drive.Spin(kCtlStarPointsSpin, 1);
    drive.Spin(kCtlStarPointsSpin, 1);
    EXPECT_EQ(drive.Text(kCtlStarPoints), "50");
    // A star has an outer and an inner corner per point and one more node: 2 * 50 + 1 = 101 here,
    // and 2 * 3 + 1 = 7 for three points below.
    EXPECT_EQ(dlg->PreviewStar().CopyNodes().size(), 101u);

    drive.SetText(kCtlStarPoints, "2");
    // The typed 2 is corrected to 3 when the edit loses the focus, so the notification has to be
    // sent before the text is read.
    Leave(*dlg, kCtlStarPoints);
    EXPECT_EQ(drive.Text(kCtlStarPoints), "3");
    EXPECT_EQ(dlg->PreviewStar().CopyNodes().size(), 7u);
    drive.SetText(kCtlStarRatio, "120");
    Leave(*dlg, kCtlStarRatio);
    EXPECT_EQ(drive.Text(kCtlStarRatio), "95");
    drive.SetSliderPos(kCtlStarRatioSlider, 30);
    EXPECT_EQ(drive.Text(kCtlStarRatio), "30");
    // The preview's inner corners follow the ratio.
    const auto nodes = dlg->PreviewStar().CopyNodes();
    // Node 1 is an inner corner and the preview is centred on the origin, so its distance reads
    // directly as the ratio: 30 percent gives 30.0.
    EXPECT_NEAR(std::hypot(nodes[1].x, nodes[1].y), 30.0, 1e-9);

    // Automatic: 3 points give 50 percent; 50 points (the most the arrows reach) 55.
    drive.Click(kCtlStarAuto);
    EXPECT_EQ(drive.Text(kCtlStarRatio), "50");
    EXPECT_FALSE(drive.IsEnabled(kCtlStarRatio));
    // From 3 points 47 steps reach 50; the remaining 13 must change neither the count nor the
    // ratio.
    for (int i = 0; i < 60; ++i)
        drive.Spin(kCtlStarPointsSpin, 1);
    EXPECT_EQ(drive.Text(kCtlStarPoints), "50");
    EXPECT_EQ(drive.Text(kCtlStarRatio), "55");

    // Defaults also ends the automatic ratio, which is why the ratio edit is enabled again.
    drive.Click(kCtlStarDefaults);
    EXPECT_EQ(drive.Text(kCtlStarPoints), "8");
    EXPECT_EQ(drive.Text(kCtlStarRatio), "50");
    EXPECT_TRUE(drive.IsEnabled(kCtlStarRatio));
    dlg->DestroyWindow();

    // OK reads the edits as typed: an out-of-range count is reported with its limits.
    CStarDlg modal;
    EXPECT_EQ(Run<CStarDlg>(modal, [](CDialogDriver& d, CStarDlg&) { d.SetText(kCtlStarPoints, "51"); }), IDCANCEL);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "3..50");
    // Run adds to the list, so it is emptied before the next refusal is counted.
    reported.clear();
    EXPECT_EQ(Run<CStarDlg>(modal, [](CDialogDriver& d, CStarDlg&) { d.SetText(kCtlStarRatio, "4"); }), IDCANCEL);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "5..95");
    EXPECT_EQ(Run<CStarDlg>(modal, [](CDialogDriver& d, CStarDlg&) {
                  d.SetText(kCtlStarPoints, "12");
                  d.SetText(kCtlStarRatio, "35");
              }),
              IDOK);
    EXPECT_EQ(modal.m_points, 12);
    EXPECT_EQ(modal.m_ratio, 35);
}

// The editions that offer only the number of sides: the rest is hidden and travels unchanged.
TEST_F(ShapeDlgTest, SidesOnlyTemplateShowsTheNumberOfSides)
{
    state.ResetForTool(kToolPolygonSideLength);
    CRegPolyDlg dlg(kTemplateRegPolySidesOnly);
    dlg.SetState(&state);
    dlg.m_sides = 6;
    dlg.m_start = 0.0;
    // The sizes are loaded although the template hides them, so that the checks after OK can tell
    // whether they were overwritten.
    dlg.m_side = dlg.m_inner = dlg.m_outer = 50.0;
    dlg.m_direction = 0;
    EXPECT_EQ(Run<CRegPolyDlg>(dlg,
                               [](CDialogDriver& drive, CRegPolyDlg&) {
                                   EXPECT_TRUE(drive.IsVisible(kCtlPolySides));
                                   for (UINT id : {kCtlPolyStart, kCtlPolySide, kCtlPolyInner, kCtlPolyOuter,
                                                   kCtlPolyAntiClockwise, kCtlPolyClockwise})
                                       EXPECT_FALSE(drive.IsVisible(id)) << id;
                                   drive.SetText(kCtlPolySides, "8");
                               }),
              IDOK);
    EXPECT_EQ(dlg.m_sides, 8);
    EXPECT_DOUBLE_EQ(dlg.m_side, 50.0);
    EXPECT_DOUBLE_EQ(dlg.m_start, 0.0);
    EXPECT_EQ(dlg.m_direction, 0);
}

// A five-pointed star is lopsided about its centre: the preview fits its extent, not its
// circle, leaving 10 pixels at the sides that limit it and centring it the other way.
TEST(StarPreview, FitsTheStarsExtentIntoTheButton)
{
    CPolyCurve star;
    // With the corner at (100, 0) the star reaches from about -80.9 to 100 across and about 95.1
    // up and down, so it is roughly 180.9 wide and 190.2 high, and its middle is not its centre.
    star.SetStarByCorner(CDPoint(0, 0), CDPoint(100, 0), 5, 0.5, 0);
    struct Case {
        RECT box;
        bool heightLimits;
    };
    // Less the margins, the first box leaves 280 by 80 and the height decides, as 80 / 190.2 is
    // the smaller scale. The second is 100 wide and 300 high and leaves 80 by 280, so the width
    // decides.
    for (const Case& c : {Case{{0, 0, 300, 100}, true}, Case{{20, 40, 120, 340}, false}}) {
        const std::vector<POINT> points = FitPreviewPoints(star, c.box);
        ASSERT_EQ(points.size(), star.CopyNodes().size());
        LONG minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
        for (const POINT& p : points) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        const RECT& b = c.box;
        if (c.heightLimits) {
            EXPECT_EQ(minY, b.top + 10);
            EXPECT_EQ(maxY, b.bottom - 10);
            // The sum of the two ends is twice the middle, so a tolerance of 1 allows half a pixel
            // of rounding: the first box wants a sum of 300.
            EXPECT_NEAR(minX + maxX, b.left + b.right, 1);
        } else {
            EXPECT_EQ(minX, b.left + 10);
            EXPECT_EQ(maxX, b.right - 10);
            EXPECT_NEAR(minY + maxY, b.top + b.bottom, 1);
        }
        // The outer corner the star was built from is its rightmost point, at mid height.
        EXPECT_EQ(points[0].x, maxX);
    }
}

TEST_F(ShapeDlgTest, PicturesOfThePolygonAndStarDialogs)
{
    CRegPolyDlg* polygon = NewPolygonDialog(state, kToolPolygonSideLength);
    polygon->Units = &units;
    ASSERT_TRUE(polygon->Create());
    auto* star = new CStarDlg;
    star->Units = &units;
    star->m_points = 7;
    star->m_ratio = 45;
    ASSERT_TRUE(star->Create());
    // Lets Qt handle the pending layout and paint events before the windows are saved as images.
    QApplication::processEvents();
    EXPECT_EQ(polygon->GetWindowText(), "Regular Polygon Settings");
    EXPECT_EQ(star->GetWindowText(), "Star Settings");
    EXPECT_TRUE(SaveWindowImage(*polygon, PicturePath("regular_polygon_settings_18265.png").string().c_str()));
    EXPECT_TRUE(SaveWindowImage(*star, PicturePath("star_settings_20298.png").string().c_str()));
    polygon->DestroyWindow();
    star->DestroyWindow();
}

} // namespace
