// Line Properties as a user meets it: which end moves on Update after each order of typing,
// refused values, the layer choice of the board edition, the colour buttons, the adjust form,
// and the whole Properties run of a line from the shape's side.
#include <QApplication>

#include <cmath>
#include <memory>

#include "dialogs/fills/filldlg.h"
#include "dialogs/fills/linestyledlg.h"
#include "dialogs/properties/editlinedlg.h"
#include "kinds/registerkinds.h"
#include "dialogs/properties/propertyids.h"
#include "dialogs/tools/toolids.h"
#include "dialogtestenv.h"
#include "fills/fillids.h"
#include "foundation/promptids.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/propertydialogs.h"
#include "shapes/core/singlepoint.h"

namespace {

// LastMessage gives this back when no message was shown. An expected message id then simply fails
// to compare equal, and back() is never called on an empty list.
constexpr int kNoMessage = 0;
constexpr int kUserLayer = 32700;

// Each test fills a dialog's line, hands over the shared values with TakeValues, installs a hook
// and then runs DoModal. The hook plays the user inside the running dialog, and the answer it
// returns is the one DoModal gives back. The test then reads the result from the dialog object,
// which outlives its window. GoogleTest builds a new fixture for each test, so a test may change
// values or units without affecting the next one.
class EditLineDlgTest : public UnitsDialogTest {
protected:
    // The base SetUp runs first, then the formats that the text checks rely on are fixed: two
    // decimals for lengths, one for angles, a point as decimal sign and no unit name after the
    // number. With another precision or sign, comparisons such as "10.00" would fail although the
    // geometry is right.
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SelectAngleUnitByName("Degrees");
        units.SelectAnglePrecisionByName("0.1");
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
        // values holds plain pointers to the fixture's own units and lineTypes, so a later change
        // to units is seen through values as well. The fixture outlives the dialogs that the test
        // bodies create on their stack.
        values.units = &units;
        values.lineTypes = &lineTypes;
        RegisterShapeKinds();
    }

    // Opens the dialog on a line from (0, 0) to (10, 0), types the fields in order, presses
    // Update and gives back the line's two points.
    std::pair<CDPoint, CDPoint> TypeAndUpdate(const std::vector<std::pair<UINT, const char*>>& typing)
    {
        CEditLineDlg dlg(frame);
        dlg.m_line.SetPoints(CDPoint(0, 0), CDPoint(10, 0));
        dlg.TakeValues(values);
        // The hook has to be in place before DoModal, because its body runs while DoModal is
        // running. It captures by reference, which is fine here since typing and the dialog both
        // live until the function returns.
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            for (const auto& [id, text] : typing)
                drive.SetText(id, text);
            // Typing makes OK unavailable until Update has worked the values in. After a good
            // Update the two buttons change places: OK can be pressed again and Update is grey
            // until the next edit. The typing list must therefore not be empty, or this check
            // would meet a dialog without a pending edit.
            EXPECT_FALSE(drive.IsEnabled(IDOK));
            drive.Click(kCtlUpdate);
            EXPECT_TRUE(drive.IsEnabled(IDOK));
            EXPECT_FALSE(drive.IsEnabled(kCtlUpdate));
            return IDOK;
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        return {dlg.m_line.Start(), dlg.m_line.End()};
    }

    // Gives the newest message id recorded in answers. Earlier ones stay in the list, so this
    // tells which message came last and not how many there were.
    UINT LastMessage() const
    {
        const auto ids = answers.ShownIds();
        return ids.empty() ? kNoMessage : ids.back();
    }

    CLineTypeList lineTypes;
    CPropertyDialogValues values;
};

// The tolerance takes up the rounding of square roots and of sines and cosines, as in the 45
// degree case. The text passed as what names the table row in a failure.
void ExpectPoint(const CDPoint& p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
}

// Two points, a length and an angle describe the line more than once, so the order of typing
// decides what gives way. Take end X 30 and then length 5: the end is fixed at (30, 0) and the
// start is set 5 back along the old angle 0, at (25, 0). In the last row the typed start Y of 7 is
// dropped: the start is worked out from the end (20, 0) and the length 2, giving (18, 0).
TEST_F(EditLineDlgTest, UpdateMovesTheEndThatWasNotEditedLast)
{
    // One row of the table: the fields in the order they are typed, then the start (sx, sy) and
    // the end (ex, ey) expected after Update. Fields that are not typed keep the values of the
    // line from (0, 0) to (10, 0).
    struct Case {
        const char* what;
        std::vector<std::pair<UINT, const char*>> typing;
        double sx, sy, ex, ey;
    };
    // Sine and cosine of 45 degrees, about 0.7071. With the length still 10 and the end at (10,
    // 10), the start lands at 10 - 7.071, about 2.929, on both axes.
    const double r = std::sqrt(0.5);
    const Case cases[] = {
        {"length only: the start stays", {{kCtlEditLineLength, "20"}}, 0, 0, 20, 0},
        {"angle only: the start stays", {{kCtlEditLineAngle, "90"}}, 0, 0, 0, 10},
        {"end point then length: the end stays", {{kCtlLineEndX, "30"}, {kCtlEditLineLength, "5"}}, 25, 0, 30, 0},
        {"length then end point: the end stays",
         {{kCtlEditLineLength, "4"}, {kCtlLineEndX, "10"}, {kCtlLineEndY, "10"}},
         6, 10, 10, 10},
        {"angle then end point: the end stays, along the typed angle",
         {{kCtlEditLineAngle, "45"}, {kCtlLineEndX, "10"}, {kCtlLineEndY, "10"}},
         10 - 10 * r, 10 - 10 * r, 10, 10},
        {"start point then length: the start stays", {{kCtlLineStartX, "2"}, {kCtlEditLineLength, "3"}}, 2, 0, 5, 0},
        {"both points: length and angle follow them", {{kCtlLineStartX, "1"}, {kCtlLineEndY, "5"}}, 1, 0, 10, 5},
        {"length then both points: the start moves",
         {{kCtlEditLineLength, "2"}, {kCtlLineStartY, "7"}, {kCtlLineEndX, "20"}},
         18, 0, 20, 0},
    };
    // Each row opens a new dialog on the same starting line, so neither points nor edit history
    // pass from one row to the next.
    for (const Case& c : cases) {
        const auto [start, end] = TypeAndUpdate(c.typing);
        ExpectPoint(start, c.sx, c.sy, c.what);
        ExpectPoint(end, c.ex, c.ey, c.what);
    }
}

// Fields show coordinates relative to values.origin. With the origin at (10, 20), the start (10,
// 20) reads 0.00 and 0.00 and the end X of 20 reads 10.00. The length is a distance, so the origin
// does not change it.
TEST_F(EditLineDlgTest, ShowsValuesFromTheOriginAndKeepsOneEntryForOnePoint)
{
    values.origin = CDPoint(10, 20);
    CEditLineDlg dlg(frame);
    dlg.m_line.SetPoints(CDPoint(10, 20), CDPoint(20, 20));
    dlg.TakeValues(values);
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_EQ(drive.Text(kCtlLineStartX), "0.00");
        EXPECT_EQ(drive.Text(kCtlLineStartY), "0.00");
        EXPECT_EQ(drive.Text(kCtlLineEndX), "10.00");
        EXPECT_EQ(drive.Text(kCtlLineEndY), "0.00");
        EXPECT_EQ(drive.Text(kCtlEditLineLength), "10.00");
        EXPECT_FALSE(drive.IsEnabled(kCtlUpdate));
        // X and Y of the start are two fields but one point. If each counted as an edit of its
        // own, the second history slot would hold kEditStart too and push out an older edit that
        // Update still needs to know about.
        drive.SetText(kCtlLineStartX, "1");
        drive.SetText(kCtlLineStartY, "2");
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The history is read from the dialog object after the window has closed. Cancel does not
    // clear it.
    EXPECT_EQ(dlg.m_history[0], CEditLineDlg::kEditStart);
    EXPECT_EQ(dlg.m_history[1], CEditLineDlg::kEditNone);
}

// Every row types a value that cannot be used, then tries the two actions that need to read the
// fields: the precision check box and Update. A typed length of 0 is refused here, although end
// points typed onto each other are accepted and give a single point.
TEST_F(EditLineDlgTest, RefusedValuesKeepTheDialogOpenAndTheCheckBoxAsItWas)
{
    struct Case {
        UINT field;
        const char* text;
        UINT message;
    };
    // Lengths and coordinates share one message, while the angle has its own. An empty field
    // counts as a bad value and not as zero.
    const Case cases[] = {
        {kCtlEditLineLength, "0", IDS_INVALID_VALUE},
        {kCtlEditLineLength, "-2", IDS_INVALID_VALUE},
        {kCtlEditLineLength, "", IDS_INVALID_VALUE},
        {kCtlLineStartX, "abc", IDS_INVALID_VALUE},
        {kCtlEditLineAngle, "east", kMsgInvalidAngle},
    };
    for (const Case& c : cases) {
        CEditLineDlg dlg(frame);
        dlg.m_line.SetPoints(CDPoint(0, 0), CDPoint(10, 0));
        dlg.TakeValues(values);
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            drive.SetText(c.field, c.text);
            // Changing the precision means reading the fields and writing them again. With an
            // unreadable field the click is undone, so the box stays unchecked and m_maxPrecision
            // is still 0 at the end.
            drive.Click(kCtlMaxPrecision);
            EXPECT_FALSE(drive.IsChecked(kCtlMaxPrecision)) << c.text;
            drive.Click(kCtlUpdate);
            // Update staying enabled shows that the edit is still pending: a refused value neither
            // closes the dialog nor counts as taken in.
            EXPECT_TRUE(drive.IsEnabled(kCtlUpdate)) << c.text;
            return IDCANCEL;
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(LastMessage(), c.message) << c.text;
        EXPECT_EQ(dlg.m_maxPrecision, 0) << c.text;
        ExpectPoint(dlg.m_line.End(), 10, 0, c.text);
    }
}

TEST_F(EditLineDlgTest, MaxPrecisionShowsSevenDecimals)
{
    // The end X of one third has no exact decimal form, so the number of digits shown reveals the
    // precision: 0.33 at the unit's 0.01 and 0.3333333 with the box checked. The fields are
    // rewritten by the click itself, without Update, and OK remains usable because nothing was
    // typed.
    CEditLineDlg dlg(frame);
    dlg.m_line.SetPoints(CDPoint(0, 0), CDPoint(1.0 / 3.0, 0));
    dlg.TakeValues(values);
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_EQ(drive.Text(kCtlLineEndX), "0.33");
        drive.Click(kCtlMaxPrecision);
        EXPECT_TRUE(drive.IsChecked(kCtlMaxPrecision));
        EXPECT_EQ(drive.Text(kCtlLineEndX), "0.3333333");
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_maxPrecision, 1);
}

// Adds a layer list to the line fixture: the board layers plus one named "Mine". It needs the base
// SetUp first, since that fills the rest of values.
class PropertyLayersTest : public EditLineDlgTest {
protected:
    void SetUp() override
    {
        EditLineDlgTest::SetUp();
        layers.EnsureBoardLayers(TRUE);
        auto* user = CLayerList::NewLayer("Mine", "");
        // The id is set by hand so that a test can put a line on this layer by number and compare
        // the number afterwards.
        user->m_id = kUserLayer;
        layers.AddLayer(user);
        values.layers = &layers;
        values.layerScheme = 2;
    }
    CLayerListD layers;
};

// The combo text and the line's layer can differ. A line on layer 32700 shows the drawing layer's
// name, yet OK without a choice leaves it on 32700. Only picking an entry, as the third row does,
// moves it, there to 32517. Writing the shown layer back on OK would silently move such lines.
TEST_F(PropertyLayersTest, BoardSchemeShowsDrawingForOtherLayersAndKeepsThem)
{
    struct Case {
        int layer;
        BOOL makeLayers;
        const char* shown;
        const char* picked;   // null: the combo is left alone
        int kept;
    };
    // Looks the name up by id without a null check, so the ids passed to it must exist in the list
    // that SetUp filled.
    const auto nameOf = [&](int id) { return layers.FindById(id)->m_name; };
    // The table keeps bare pointers into these strings. They must stay alive and unchanged until
    // the loop has ended, which is why they are named locals and not temporaries.
    const CString picture = nameOf(32517);
    const CString drawing = nameOf(kBoardDrawingLayer);
    const CString picture2 = nameOf(32517);
    const Case cases[] = {
        {32517, FALSE, picture.c_str(), nullptr, 32517},
        {kUserLayer, FALSE, drawing.c_str(), nullptr, kUserLayer},
        {kUserLayer, FALSE, drawing.c_str(), picture2.c_str(), 32517},
        {32536, FALSE, drawing.c_str(), nullptr, 32536},
    };
    for (const Case& c : cases) {
        values.makeLayersAsDrawing = c.makeLayers;
        CEditLineDlg dlg(frame);
        dlg.m_line.SetPoints(CDPoint(0, 0), CDPoint(10, 0));
        dlg.m_line.SetLayer(c.layer, nullptr);
        dlg.TakeValues(values);
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_EQ(drive.Text(kCtlLayerCombo), c.shown) << c.layer;
            if (c.picked) {
                auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(kCtlLayerCombo));
                // Searching from -1 covers the whole list, and the exact match keeps a name from
                // matching a longer one that starts the same way.
                drive.SelectItem(kCtlLayerCombo, combo->FindStringExact(-1, c.picked));
            }
            return IDOK;
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_line.GetLayer(), c.kept) << c.layer;
    }
}

TEST_F(PropertyLayersTest, ColourButtonsAndLayerColours)
{
    auto* coloured = CLayerList::NewLayer("Red", "");
    coloured->m_usesColour = 1;
    coloured->m_colour = RGB(255, 0, 0);
    layers.AddLayer(coloured);
    // Replaces the scheme 2 set by the fixture. The hook later picks "Red" by name, so the combo
    // has to list that layer.
    values.layerScheme = 1;

    // A line without a line style gets a plain line of the chosen colour; an unfilled shape a
    // solid fill; a colour chosen after picking a coloured layer stays.
    CEditLineDlg dlg(frame);
    dlg.m_line.SetPoints(CDPoint(0, 0), CDPoint(10, 0));
    CShapePen noPen;
    // Starting without a line style makes the later kPenStylePlain check meaningful: the style can
    // only have come from choosing a colour.
    noPen.m_style = kPenStyleNone;
    dlg.m_line.SetPenAndBrushRecalc(noPen, CShapeBrush());
    dlg.TakeValues(values);
    // The hook reads this variable at the moment the colour dialog opens, so changing it between
    // two clicks gives each button its own colour.
    COLORREF nextColour = RGB(0, 0, 255);
    int lineStyleRuns = 0;
    int fillRuns = 0;
    CModalDialogHook hook([&](CDialog& d) {
        // Dialogs opened by the buttons come through the same hook while the line dialog is still
        // running. They are told apart by type and answered first; the code below expects the line
        // dialog's own controls.
        if (dynamic_cast<CFillDlg*>(&d)) {
            ++fillRuns;
            return IDCANCEL;
        }
        if (auto* colour = dynamic_cast<CColorDialog*>(&d)) {
            colour->SetResult(nextColour);
            return IDOK;
        }
        if (dynamic_cast<CLineStyleDlg*>(&d)) {
            ++lineStyleRuns;
            return IDCANCEL;
        }
        CDialogDriver drive(d);
        // Line... opens the line style dialog, Fill... the fill settings.
        EXPECT_TRUE(drive.IsEnabled(kCtlLineStyle));
        EXPECT_TRUE(drive.IsEnabled(kCtlFillStyle));
        drive.Click(kCtlLineStyle);
        EXPECT_EQ(lineStyleRuns, 1);
        drive.Click(kCtlFillStyle);
        EXPECT_EQ(fillRuns, 1);
        auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(kCtlLayerCombo));
        // The red layer is picked before the line colour is chosen. The order matters: blue must
        // win over the layer's red because it came later.
        drive.SelectItem(kCtlLayerCombo, combo->FindStringExact(-1, "Red"));
        drive.Click(kCtlLineColour);
        nextColour = RGB(0, 128, 0);
        drive.Click(kCtlFillColour);
        EXPECT_TRUE(drive.IsEnabled(kCtlFillColour));
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_line.GetLayer(), layers.FindIdByName("Red"));
    EXPECT_EQ(dlg.m_line.GetPen().m_style, kPenStylePlain);
    EXPECT_EQ(dlg.m_line.GetPen().m_colour, RGB(0, 0, 255));
    // A line keeps no fill of its own; the dialog's choice is what a closed kind would take.
    EXPECT_EQ(dlg.m_brush.GetKind(), kFillSolid);
    EXPECT_EQ(dlg.m_brush.GetFillColour(), RGB(0, 128, 0));

    // A graduated fill cannot take a single colour.
    CShapeBrush graduated;
    graduated.SetGraduated();
    EXPECT_FALSE(FillTakesColour(graduated));
    // A hatch is drawn in one colour, so it can take the chosen one just as a solid fill does.
    CShapeBrush hatch;
    hatch.SetHatch();
    EXPECT_TRUE(FillTakesColour(hatch));
}

TEST_F(EditLineDlgTest, AdjustFormShowsGeometryOnly)
{
    CLayerListD layers;
    layers.EnsureDrawingLayer();
    // A usable layer list is supplied on purpose. The hidden layer combo then comes from the
    // adjust form itself and not from a lack of layers.
    values.layers = &layers;
    CAdjustLineDlg dlg(frame);
    dlg.m_line.SetPoints(CDPoint(0, 0), CDPoint(10, 0));
    dlg.TakeValues(values);
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        for (UINT id : {kCtlLayerCombo, kCtlLineStyle, kCtlFillStyle, kCtlLineColour, kCtlFillColour})
            EXPECT_FALSE(drive.IsVisible(id)) << id;
        // One field that must be visible guards the loop above, which would also pass if no
        // control at all were shown.
        EXPECT_TRUE(drive.IsVisible(kCtlLineStartX));
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.HelpPromptId, kPromptAdjustLine);
}

TEST_F(EditLineDlgTest, PropertiesOfALineGiveANewShapeOrNothing)
{
    CShapePen red;
    red.m_colour = RGB(255, 0, 0);
    // One line serves all three rows. The edit hands back a separate shape, so each row again
    // starts from (0, 0) to (10, 0).
    const CLine line(CDPoint(0, 0), CDPoint(10, 0), &red, nullptr, 1);
    struct Case {
        const char* what;
        std::vector<std::pair<UINT, const char*>> typing;
        int answer;
        bool point;   // the result collapsed to a single point
    };
    const Case cases[] = {
        {"cancel", {{kCtlLineEndX, "20"}}, IDCANCEL, false},
        {"new end", {{kCtlLineEndX, "20"}}, IDOK, false},
        {"both ends together", {{kCtlLineEndX, "0"}}, IDOK, true},
    };
    for (const Case& c : cases) {
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            for (const auto& [id, text] : c.typing)
                drive.SetText(id, text);
            drive.Click(kCtlUpdate);
            return c.answer;
        });
        // Starts at a value other than the expected one, so that kResultDone proves the call has
        // set it.
        ShapeResult code = kResultNotSupported;
        // The call returns a raw pointer that the caller owns, and null when there is nothing to
        // replace. The unique_ptr frees it at the end of each round, also when an ASSERT leaves
        // the test early.
        std::unique_ptr<CShape> result(const_cast<CLine&>(line).EditWithDialog(&values, &code));
        EXPECT_EQ(code, kResultDone) << c.what;
        // Cancel also reports kResultDone, so a caller has to look at the pointer, not the code,
        // to learn whether there is a new shape.
        if (c.answer == IDCANCEL) {
            EXPECT_EQ(result, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(result, nullptr) << c.what;
        EXPECT_EQ(result->GetPen().m_colour, RGB(255, 0, 0)) << c.what;
        // Typing 0 as end X puts the end onto the start at (0, 0). The result then changes its
        // type to a single point but keeps the line's red pen.
        if (c.point) {
            EXPECT_NE(dynamic_cast<CSinglePoint*>(result.get()), nullptr) << c.what;
        } else {
            auto* edited = dynamic_cast<CLine*>(result.get());
            ASSERT_NE(edited, nullptr) << c.what;
            ExpectPoint(edited->End(), 20, 0, c.what);
        }
    }
}

// Adjust on a line or a point (as node editing sends it) opens the adjust form and moves only
// the geometry: the line, layer and a point's style stay the shape's own.
TEST_F(EditLineDlgTest, AdjustOfALineOrAPointMovesOnlyItsGeometry)
{
    CShapePen red;
    red.m_colour = RGB(255, 0, 0);
    CLine line(CDPoint(0, 0), CDPoint(10, 0), &red, nullptr, 1);
    CSinglePoint construction(CDPoint(3, 4), red, CShapeBrush(), 1, 1);
    struct Case {
        const char* what;
        CShape* shape;
        UINT templateId;
        std::vector<std::pair<UINT, const char*>> typing;
        int answer;
        CDPoint expected;   // the line's end or the point
        bool point;         // a single point comes back
    };
    // The expected point of the cancelled row is never compared, because the loop moves on once
    // the result is null.
    const Case cases[] = {
        {"line cancelled", &line, kTemplateAdjustLine, {{kCtlLineEndX, "20"}}, IDCANCEL, {}, false},
        {"line end moved", &line, kTemplateAdjustLine, {{kCtlLineEndX, "20"}}, IDOK, {20, 0}, false},
        {"line ends together", &line, kTemplateAdjustLine, {{kCtlLineEndX, "0"}}, IDOK, {0, 0}, true},
        {"point moved", &construction, kTemplateAdjustSinglePoint, {{kCtlLineStartX, "7"}}, IDOK, {7, 4}, true},
    };
    for (const Case& c : cases) {
        CModalDialogHook hook([&](CDialog& d) {
            // The template id tells which form was opened: a line and a point each have their own
            // adjust form.
            EXPECT_EQ(d.GetTemplateId(), c.templateId) << c.what;
            CDialogDriver drive(d);
            for (const auto& [id, text] : c.typing)
                drive.SetText(id, text);
            // The line form needs Update before OK. The point form takes the typed coordinate on
            // OK directly, so X 7 with the untouched Y gives (7, 4).
            if (c.templateId == kTemplateAdjustLine)
                drive.Click(kCtlUpdate);
            return c.answer;
        });
        ShapeResult code = kResultNotSupported;
        std::unique_ptr<CShape> result(c.shape->AdjustWithDialog(&values, nullptr, &code));
        EXPECT_EQ(code, kResultDone) << c.what;
        if (c.answer == IDCANCEL) {
            EXPECT_EQ(result, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(result, nullptr) << c.what;
        EXPECT_EQ(result->GetPen().m_colour, RGB(255, 0, 0)) << c.what;
        EXPECT_EQ(result->GetLayer(), 1) << c.what;
        if (c.point) {
            auto* point = dynamic_cast<CSinglePoint*>(result.get());
            ASSERT_NE(point, nullptr) << c.what;
            ExpectPoint(point->Point(), c.expected.x, c.expected.y, c.what);
            // A point that was edited keeps its own style 1, while a line collapsed to a point
            // gets style 0.
            EXPECT_EQ(point->Style(), c.shape == &construction ? 1 : 0) << c.what;
        } else {
            auto* adjusted = dynamic_cast<CLine*>(result.get());
            ASSERT_NE(adjusted, nullptr) << c.what;
            ExpectPoint(adjusted->End(), c.expected.x, c.expected.y, c.what);
        }
    }
}

TEST_F(EditLineDlgTest, PictureOfLineProperties)
{
    CLayerListD layers;
    layers.EnsureDrawingLayer();
    values.layers = &layers;
    auto* dlg = new CEditLineDlg;
    // Steps of 40 and 30 make a length of 50, so the picture shows a line that is neither level
    // nor upright, at about 36.9 degrees.
    dlg->m_line.SetPoints(CDPoint(5, 5), CDPoint(45, 35));
    dlg->TakeValues(values);
    // The dialog is shown with Create here and not run with DoModal, so it is marked as not modal
    // before its window exists.
    dlg->IsModal = 0;
    ASSERT_TRUE(dlg->Create(kTemplateEditLine, nullptr));
    // Lets Qt handle the waiting show and paint events first, so that the saved image holds a
    // drawn window.
    QApplication::processEvents();
    EXPECT_EQ(dlg->GetWindowText(), "Line Properties");
    EXPECT_TRUE(SaveWindowImage(*dlg, PicturePath("line_properties_18002.png").string().c_str()));
    dlg->DestroyWindow();
}

}  // namespace
