// Arc and Circle Properties as a user meets them: what moves on Update after each kind of
// typing, refused values that keep the shape, the adjust forms, and the Properties run of an
// arc and a circle from the shape's side.
#include <QApplication>

#include <cmath>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "dialogs/properties/editarcdlg.h"
#include "dialogs/properties/editcircledlg.h"
#include "kinds/registerkinds.h"
#include "dialogs/properties/propertyids.h"
#include "dialogtestenv.h"
#include "foundation/promptids.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/arcs/arcconst.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/propertydialogs.h"

namespace {

using Typing = std::vector<std::pair<UINT, const char*>>;

// TypeArc and TypeCircle run the dialog classes directly and give back the geometry after Update.
// Other tests call EditWithDialog on a shape to cover the whole Properties run. In both cases the
// hook has to exist before the dialog starts, and it types, presses Update and returns the closing
// answer. The shared values point to units, so a test that changes the unit changes what these
// helpers type and read.
class EditRoundDlgTest : public UnitsDialogTest {
protected:
    // Number formats are fixed after the base SetUp, because tests compare field texts such as
    // "10.00" and "90.0" letter by letter. No layer list is set here; the tests that need one
    // supply their own.
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SelectAngleUnitByName("Degrees");
        units.SelectAnglePrecisionByName("0.1");
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
        values.units = &units;
        values.lineTypes = &lineTypes;
        RegisterShapeKinds();
    }
    // Gives the newest message id, or 0 when none was shown. The list keeps growing during a test,
    // so a loop must first check that its own step added a message.
    UINT LastMessage() const
    {
        const auto ids = answers.ShownIds();
        return ids.empty() ? 0 : ids.back();
    }

    // A quarter arc of radius 10 about the origin, anticlockwise from (10, 0) to (0, 10).
    static CArc QuarterArc() { return CArc(CDPoint(0, 0), CDPoint(10, 0), CDPoint(0, 10), kArcAnticlockwise, nullptr, nullptr, kArcOpen, 0); }

    // Types into the dialog of the quarter arc, presses Update and closes with OK. It checks that
    // OK is blocked until Update has succeeded, so it suits accepted values only.
    CArc TypeArc(const Typing& typing)
    {
        CEditArcDlg dlg(frame);
        dlg.TakeArc(QuarterArc());
        dlg.TakeValues(values);
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            for (const auto& [id, text] : typing)
                drive.SetText(id, text);
            EXPECT_FALSE(drive.IsEnabled(IDOK));
            drive.Click(kCtlUpdate);
            EXPECT_TRUE(drive.IsEnabled(IDOK));
            return IDOK;
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // The dialog is a local object, so the arc is returned as a copy.
        return CArc(dlg.m_arc);
    }

    // The centre and the start point after Update.
    std::pair<CDPoint, CDPoint> TypeCircle(const Typing& typing)
    {
        CEditCircleDlg dlg(frame);
        // The circle starts with centre (0, 0) and start point (10, 0), so radius 10 and angle 0.
        // Whatever the typing leaves alone keeps these values.
        dlg.TakeCircle(CCircle(CDPoint(0, 0), CDPoint(10, 0), 0, nullptr, nullptr, 0));
        dlg.TakeValues(values);
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            for (const auto& [id, text] : typing)
                drive.SetText(id, text);
            drive.Click(kCtlUpdate);
            return IDOK;
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        return {dlg.m_circle.Centre(), dlg.m_circle.RadiusPoint()};
    }

    CLineTypeList lineTypes;
    CPropertyDialogValues values;
};

// Compares with a small tolerance, since the expected points come from square roots and angles
// that cannot be exact.
void ExpectRoundPoint(const CDPoint& p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-6) << what;
    EXPECT_NEAR(p.y, y, 1e-6) << what;
}

// An arc has to keep both end points at the same distance from its centre, so changing one value
// forces another to move. The table fixes which one: start X 20 makes the radius 20 and takes the
// end from (0, 10) to (0, 20) at its old angle, while the centre stays.
TEST_F(EditRoundDlgTest, ArcUpdateMovesWhatTheLastTypingLeftFree)
{
    struct Case {
        const char* what;
        Typing typing;
        CDPoint start, end, centre;
    };
    const double r2 = std::sqrt(2.0);
    // A moved centre keeps the directions to both points and takes their mean distance.
    const double far = std::sqrt(125.0);
    // The mean of 5 and 11.18 is about 8.09. The start therefore goes to about (13.09, 0), and the
    // end to about (1.38, 7.24) along its old direction from the centre.
    const double rc = (5.0 + far) / 2.0;
    // In the rows with a typed end the chord from (10, 0) to (-10, 0) is 20 long. Radius 10 is
    // just half of it, which puts the centre in the middle at (0, 0). Radius 4 cannot reach both
    // points, so they give way and move to (4, 0) and (-4, 0).
    const Case cases[] = {
        // A new start point: the end goes out to the new radius at its old angle.
        {"start", {{kCtlLineStartX, "20"}}, {20, 0}, {0, 20}, {0, 0}},
        // The start point's Y alone is a start point edit.
        {"start y", {{kCtlLineStartY, "0"}, {kCtlLineStartX, "5"}}, {5, 0}, {0, 5}, {0, 0}},
        // A radius right after the end point: both stay, the centre moves to the nearer solution.
        {"end then radius", {{kCtlLineEndX, "-10"}, {kCtlLineEndY, "0"}, {kCtlEditArcRadius, "10"}},
         {10, 0}, {-10, 0}, {0, 0}},
        // Too small for the chord: both points move out to the radius at their angles.
        {"radius below half chord", {{kCtlLineEndX, "-10"}, {kCtlLineEndY, "0"}, {kCtlEditArcRadius, "4"}},
         {4, 0}, {-4, 0}, {0, 0}},
        // An included angle keeps the start and moves the end.
        {"included", {{kCtlIncludedAngle, "45"}}, {10, 0}, {10 / r2, 10 / r2}, {0, 0}},
        {"centre", {{kCtlCentreX, "5"}}, {5 + rc, 0}, {5 - 5 * rc / far, 10 * rc / far}, {5, 0}},
    };
    for (const Case& c : cases) {
        const CArc arc = TypeArc(c.typing);
        ExpectRoundPoint(arc.Start(), c.start.x, c.start.y, c.what);
        ExpectRoundPoint(arc.End(), c.end.x, c.end.y, c.what);
        ExpectRoundPoint(arc.Centre(), c.centre.x, c.centre.y, c.what);
    }
}

// The start point gives way when the radius is typed alone, and the centre gives way when the
// start point was typed before it. With start X 30 and radius 5, the centre ends at 30 - 5 = 25.
// An angle of 90 turns the start point around the centre at the old radius, to (0, 10).
TEST_F(EditRoundDlgTest, CircleUpdateMovesTheStartOrTheCentre)
{
    // A radius alone: the start point goes out along its angle.
    auto [centre, start] = TypeCircle({{kCtlEditCircleRadius, "25"}});
    ExpectRoundPoint(centre, 0, 0, "radius");
    ExpectRoundPoint(start, 25, 0, "radius");
    // A start point and then a radius: the centre follows the start point.
    std::tie(centre, start) = TypeCircle({{kCtlLineStartX, "30"}, {kCtlEditCircleRadius, "5"}});
    ExpectRoundPoint(start, 30, 0, "start and radius");
    ExpectRoundPoint(centre, 25, 0, "start and radius");
    std::tie(centre, start) = TypeCircle({{kCtlCircleStartAngle, "90"}});
    ExpectRoundPoint(start, 0, 10, "angle");
}

// A radius of 0 is taken by both dialogs: the points go onto the centre.
TEST_F(EditRoundDlgTest, ARadiusOfZeroIsAccepted)
{
    // The count before and after shows that no message appeared, which the points alone would not
    // reveal.
    const size_t before = answers.ShownIds().size();
    const CArc arc = TypeArc({{kCtlEditArcRadius, "0"}});
    ExpectRoundPoint(arc.Start(), 0, 0, "arc start");
    ExpectRoundPoint(arc.End(), 0, 0, "arc end");
    const auto [centre, start] = TypeCircle({{kCtlEditCircleRadius, "0"}});
    ExpectRoundPoint(centre, 0, 0, "circle centre");
    ExpectRoundPoint(start, 0, 0, "circle start");
    EXPECT_EQ(answers.ShownIds().size(), before);
}

// Zero is the border for a radius: it is accepted, while -0.5 and -3 are refused. Text that reads
// as infinity is refused too, and 1e999 is beyond the largest double of about 1.8e308. An included
// angle of 0 has a message of its own.
TEST_F(EditRoundDlgTest, RefusedValuesKeepTheDialogOpenAndTheShapeAsItWas)
{
    struct Case {
        bool arc;
        UINT id;
        const char* text;
        UINT message;
    };
    const Case cases[] = {
        {true, kCtlEditArcRadius, "-3", IDS_INVALID_VALUE},
        {true, kCtlEditArcRadius, "", IDS_INVALID_VALUE},
        {true, kCtlLineStartX, "inf", IDS_INVALID_VALUE},
        {true, kCtlStartAngle, "north", IDS_INVALID_VALUE},
        {true, kCtlIncludedAngle, "0", IDS_INVALID_POSITIVE_ANGLE},
        {false, kCtlEditCircleRadius, "-0.5", IDS_INVALID_VALUE},
        {false, kCtlEditCircleRadius, "", IDS_INVALID_VALUE},
        {false, kCtlCentreY, "1e999", IDS_INVALID_VALUE},
    };
    for (const Case& c : cases) {
        // Taken anew for each row, since messages of earlier rows remain in the list.
        const size_t before = answers.ShownIds().size();
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            drive.SetText(c.id, c.text);
            drive.Click(kCtlUpdate);
            // Still waiting for a good value.
            EXPECT_TRUE(drive.IsEnabled(kCtlUpdate)) << c.text;
            // OK must remain blocked after the refusal, otherwise the dialog could close with a
            // value that was never taken in.
            EXPECT_FALSE(drive.IsEnabled(IDOK)) << c.text;
            return IDCANCEL;
        });
        ShapeResult code = kResultDone;
        std::unique_ptr<CShape> result;
        if (c.arc) {
            // Built again for each row, so every refusal is tried on the untouched quarter arc.
            CArc arc = QuarterArc();
            result.reset(arc.EditWithDialog(&values, &code));
        } else {
            CCircle circle(CDPoint(0, 0), CDPoint(10, 0), 0, nullptr, nullptr, 0);
            result.reset(circle.EditWithDialog(&values, &code));
        }
        EXPECT_EQ(result, nullptr) << c.text;
        // Makes sure that the last message belongs to this row. Without it, a row that shows
        // nothing could pass on the same id left by the row before.
        ASSERT_GT(answers.ShownIds().size(), before) << c.text;
        EXPECT_EQ(LastMessage(), c.message) << c.text;
    }
}

TEST_F(EditRoundDlgTest, PropertiesGiveANewArcOrCircleWithTheDialogsValues)
{
    CShapePen red;
    red.m_colour = RGB(255, 0, 0);
    CArc arc(CDPoint(0, 0), CDPoint(10, 0), CDPoint(0, 10), kArcAnticlockwise, &red, nullptr, kArcOpen, 1);
    {
        // The inner block ends this hook before the one for the circle is installed further down.
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_EQ(drive.Text(kCtlEditArcRadius), "10.00");
            EXPECT_EQ(drive.Text(kCtlIncludedAngle), "90.0");
            EXPECT_TRUE(drive.IsChecked(kCtlArcOnly));
            EXPECT_TRUE(drive.IsChecked(kCtlEditArcAnticlockwise));
            // Direction, kind and radius are changed together and must all reach the new arc: the
            // sector button gives kArcPie. The red pen is not touched and has to be carried over
            // from the original.
            drive.Click(kCtlEditArcClockwise);
            drive.Click(kCtlArcSector);
            drive.SetText(kCtlEditArcRadius, "20");
            drive.Click(kCtlUpdate);
            return IDOK;
        });
        ShapeResult code = kResultNotSupported;
        std::unique_ptr<CShape> result(arc.EditWithDialog(&values, &code));
        EXPECT_EQ(code, kResultDone);
        auto* edited = dynamic_cast<CArc*>(result.get());
        ASSERT_NE(edited, nullptr);
        EXPECT_NEAR(edited->Radius(), 20.0, 1e-9);
        EXPECT_EQ(edited->Direction(), kArcClockwise);
        EXPECT_EQ(edited->Kind(), kArcPie);
        EXPECT_EQ(edited->GetPen().m_colour, RGB(255, 0, 0));
    }
    CCircle circle(CDPoint(0, 0), CDPoint(10, 0), 0, &red, nullptr, 1);
    // The circle takes the same path with one changed field: centre X 5 must arrive in a new
    // circle.
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_EQ(drive.Text(kCtlCentreX), "0.00");
        drive.SetText(kCtlCentreX, "5");
        drive.Click(kCtlUpdate);
        return IDOK;
    });
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> result(circle.EditWithDialog(&values, &code));
    auto* edited = dynamic_cast<CCircle*>(result.get());
    ASSERT_NE(edited, nullptr);
    ExpectRoundPoint(edited->Centre(), 5, 0, "circle");
}

// In inches the fields show and read inches; the shape keeps millimetres.
TEST_F(EditRoundDlgTest, ArcAndCircleInInches)
{
    // The unit is changed before the dialogs receive their values, so fields are written and read
    // in inches from the start.
    units.SelectLengthUnitByName("Inches");
    units.SelectLengthPrecisionByName("0.001");
    CEditArcDlg arcDlg(frame);
    // 25.4 millimetres are one inch, so the radius and the end Y read 1.000.
    arcDlg.TakeArc(CArc(CDPoint(0, 0), CDPoint(25.4, 0), CDPoint(0, 25.4), kArcAnticlockwise, nullptr, nullptr,
                        kArcOpen, 0));
    arcDlg.TakeValues(values);
    {
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            EXPECT_EQ(drive.Text(kCtlEditArcRadius), "1.000");
            EXPECT_EQ(drive.Text(kCtlLineEndY), "1.000");
            drive.SetText(kCtlEditArcRadius, "2");
            drive.Click(kCtlUpdate);
            // Update also rewrites the fields it has worked out: the radius of 2 inches moves the
            // start to 2.000.
            EXPECT_EQ(drive.Text(kCtlLineStartX), "2.000");
            return IDOK;
        });
        ASSERT_EQ(arcDlg.DoModal(), IDOK);
    }
    // The stored points are in millimetres: 2 inches are 50.8.
    ExpectRoundPoint(arcDlg.m_arc.Start(), 50.8, 0, "arc start");
    ExpectRoundPoint(arcDlg.m_arc.End(), 0, 50.8, "arc end");

    // Half an inch puts the centre at 12.7 millimetres. The radius of a quarter inch is 6.35, so
    // the start point lies at 12.7 + 6.35 = 19.05.
    const auto [centre, start] = TypeCircle({{kCtlCentreX, "0.5"}, {kCtlEditCircleRadius, "0.25"}});
    ExpectRoundPoint(centre, 12.7, 0, "circle centre");
    ExpectRoundPoint(start, 19.05, 0, "circle start");
}

TEST_F(EditRoundDlgTest, AdjustFormsShowGeometryOnly)
{
    CLayerListD layers;
    layers.EnsureDrawingLayer();
    values.layers = &layers;
    CAdjustArcDlg arcDlg(frame);
    arcDlg.TakeArc(QuarterArc());
    arcDlg.TakeValues(values);
    CAdjustCircleDlg circleDlg(frame);
    circleDlg.TakeCircle(CCircle(CDPoint(0, 0), CDPoint(10, 0), 0, nullptr, nullptr, 0));
    circleDlg.TakeValues(values);
    // The casts give both dialogs one common pointer type, which the braced list needs for the
    // loop.
    for (CEditShapeDlg* dlg : {static_cast<CEditShapeDlg*>(&arcDlg), static_cast<CEditShapeDlg*>(&circleDlg)}) {
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            for (UINT id : {kCtlLayerCombo, kCtlLineStyle, kCtlFillStyle, kCtlLineColour, kCtlFillColour})
                EXPECT_FALSE(drive.IsVisible(id)) << id;
            // A visible centre field shows that the form has been drawn up and that the hidden
            // controls above are a choice of this form.
            EXPECT_TRUE(drive.IsVisible(kCtlCentreX));
            return IDCANCEL;
        });
        EXPECT_EQ(dlg->DoModal(), IDCANCEL);
    }
    EXPECT_EQ(arcDlg.HelpPromptId, kPromptAdjustArc);
    EXPECT_EQ(circleDlg.HelpPromptId, kPromptAdjustCircle);
}

TEST_F(EditRoundDlgTest, PicturesOfArcAndCircleProperties)
{
    CLayerListD layers;
    layers.EnsureDrawingLayer();
    values.layers = &layers;
    auto* arc = new CEditArcDlg;
    // The start and the end are both 30 from the centre, one to the right and one above, so the
    // picture shows a 90 degree arc.
    arc->TakeArc(CArc(CDPoint(20, 10), CDPoint(50, 10), CDPoint(20, 40), kArcAnticlockwise, nullptr, nullptr, kArcOpen,
                      0));
    arc->TakeValues(values);
    // Set before Create, because the window is shown without DoModal and ends with DestroyWindow.
    arc->IsModal = 0;
    ASSERT_TRUE(arc->Create(kTemplateEditArc, nullptr));
    auto* circle = new CEditCircleDlg;
    circle->TakeCircle(CCircle(CDPoint(20, 10), CDPoint(45, 10), 0, nullptr, nullptr, 0));
    circle->TakeValues(values);
    circle->IsModal = 0;
    ASSERT_TRUE(circle->Create(kTemplateEditCircle, nullptr));
    // Both windows are open at this point, so a single round of events gets them painted before
    // the two images are saved.
    QApplication::processEvents();
    EXPECT_EQ(arc->GetWindowText(), "Arc Properties");
    EXPECT_EQ(circle->GetWindowText(), "Circle Properties");
    EXPECT_TRUE(SaveWindowImage(*arc, PicturePath("arc_properties_18003.png").string().c_str()));
    EXPECT_TRUE(SaveWindowImage(*circle, PicturePath("circle_properties_18004.png").string().c_str()));
    arc->DestroyWindow();
    circle->DestroyWindow();
}

}  // namespace
