// The smaller property dialogs as a user meets them through a shape's Properties: a single
// point (and every shape collapsed to one), a construction point, a path and the paths that
// change only their layer.
#include <QApplication>
#include <QImage>

#include <memory>
#include <tuple>

#include "dialogs/properties/editattribdlg.h"
#include "dialogs/properties/editgroupdlg.h"
#include "dialogs/properties/editpathdlg.h"
#include "dialogs/properties/editpointdlg.h"
#include "kinds/registerkinds.h"
#include "dialogs/properties/propertyids.h"
#include "dialogtestenv.h"
#include "foundation/promptids.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/propertydialogs.h"
#include "shapes/core/singlepoint.h"
#include "shapes/lines/line.h"

namespace {

// The controls that must be hidden where a shape has no line or fill to choose, as with a
// construction point.
constexpr UINT kLineAndFillControls[] = {kCtlLineStyle, kCtlLineColour, kCtlFillStyle, kCtlFillColour};

// The tests here start from a shape, not from a dialog class: Edit calls the shape's own
// EditWithDialog, which decides which dialog opens, and the hook answers it. The shape passed in
// is compared with the one that comes back. The fixture owns the layer list, units and line types
// to which values points, so these last for the whole test.
class PointPathDlgTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
        layers.EnsureDrawingLayer();
        values.units = &units;
        values.lineTypes = &lineTypes;
        values.layers = &layers;
        RegisterShapeKinds();
    }

    // Runs Properties on a shape and takes ownership of what comes back; null means that there is
    // no replacement. A caller that does not care about the result code leaves it out, and a local
    // one takes its place.
    std::unique_ptr<CShape> Edit(const CShape& shape, ShapeResult* code = nullptr)
    {
        ShapeResult local = kResultDone;
        return std::unique_ptr<CShape>(const_cast<CShape&>(shape).EditWithDialog(&values, code ? code : &local));
    }

    CLineTypeList lineTypes;
    CLayerListD layers;
    CPropertyDialogValues values;
};

// The shape is still a line, but with both ends at (3, 4) it is edited as a point. Shown from the
// origin (1, 1) it reads 2.00 and 3.00. Typing 9 for X means 9 + 1 = 10 in the drawing, while Y
// stays 4. What comes back is a single point with the line's pen and layer.
TEST_F(PointPathDlgTest, ALineWhoseEndsMeetShowsAndEditsItsPointAsASinglePoint)
{
    CShapePen red;
    red.m_colour = RGB(255, 0, 0);
    const CLine line(CDPoint(3, 4), CDPoint(3, 4), &red, nullptr, kBoardDrawingLayer);
    values.origin = CDPoint(1, 1);
    CString shownX, shownY, caption;
    // Starts as true so that the check for a hidden fill fails if the hook never ran.
    bool fillShown = true;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        caption = d.GetWindowText();
        shownX = drive.Text(kCtlLineStartX);
        shownY = drive.Text(kCtlLineStartY);
        fillShown = drive.IsVisible(kCtlFillColour) != FALSE;
        EXPECT_TRUE(drive.IsVisible(kCtlLineColour));
        // There is no Update step for a point: OK reads the field itself.
        drive.SetText(kCtlLineStartX, "9");
        return IDOK;
    });
    std::unique_ptr<CShape> result = Edit(line);
    EXPECT_EQ(caption, "Single Point Properties");
    EXPECT_EQ(shownX, "2.00");
    EXPECT_EQ(shownY, "3.00");
    EXPECT_FALSE(fillShown);
    auto* point = dynamic_cast<CSinglePoint*>(result.get());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->Point().x, 10.0);
    EXPECT_EQ(point->Point().y, 4.0);
    EXPECT_EQ(point->GetPen().m_colour, RGB(255, 0, 0));
    EXPECT_EQ(point->GetLayer(), line.GetLayer());
}

TEST_F(PointPathDlgTest, AConstructionPointShowsNoLineAndSaysWhatItIsInBothForms)
{
    const CSinglePoint point(CDPoint(5, 5), kBoardDrawingLayer, kPointMarked);
    CString caption;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        caption = d.GetWindowText();
        for (UINT id : kLineAndFillControls)
            EXPECT_FALSE(drive.IsVisible(id)) << id;
        // The cast is unchecked and holds as long as the dialogs run under this hook derive from
        // CKVDialog. Properties and Adjust are both expected to carry the same help prompt for a
        // construction point.
        EXPECT_EQ(static_cast<CKVDialog&>(d).HelpPromptId, kPromptAdjustConstructionPoint);
        return IDCANCEL;
    });
    EXPECT_EQ(Edit(point), nullptr);
    EXPECT_EQ(caption, "Construction point properties");

    // The second form is run under the same hook, so the checks for hidden controls and for the
    // help prompt apply to it as well.
    CAdjustSinglePointDlg adjust(frame);
    adjust.m_point.CopyFrom(point);
    adjust.TakeValues(values);
    EXPECT_EQ(adjust.DoModal(), IDCANCEL);
    EXPECT_EQ(caption, "Construction point properties");
}

// The first OK meets "abc", shows one message and leaves the dialog running, so the field can be
// corrected and OK pressed again. Comparing the whole list of messages also proves that the second
// press showed none.
TEST_F(PointPathDlgTest, ARefusedCoordinateKeepsThePointDialogOpen)
{
    const CSinglePoint point(CDPoint(5, 5), kBoardDrawingLayer, kPointGeometric);
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        drive.SetText(kCtlLineStartY, "abc");
        drive.PressOK();
        drive.SetText(kCtlLineStartY, "7");
        drive.PressOK();
        return IDOK;
    });
    std::unique_ptr<CShape> result = Edit(point);
    EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{IDS_INVALID_VALUE});
    auto* moved = dynamic_cast<CSinglePoint*>(result.get());
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->Point().y, 7.0);
}

// Each kind opens its own caption. Line controls appear for the drawing path only, while the layer
// combo is there for all three. The result is a new path of the same kind with the same pen, also
// where the dialog had no line controls to show.
TEST_F(PointPathDlgTest, PathsChangeTheirAttributesAndLayerOnlyKindsOnlyTheirLayer)
{
    CShapePen red;
    red.m_colour = RGB(255, 0, 0);
    struct Case {
        int kind;
        const char* caption;
        bool lineShown;
    };
    const Case cases[] = {
        {kPathDrawing, "Single Line Path Properties", true},
        {kPathTrackArea, "Track Area Properties", false},
        {kPathClip, "Clip Path Properties", false},
    };
    for (const Case& c : cases) {
        CPath path(&red, nullptr, kBoardDrawingLayer, c.kind);
        path.AddSegment(new CLine(CDPoint(0, 0), CDPoint(10, 0), &red, nullptr, kBoardDrawingLayer));
        // Called once the segments are in, so that what the path derives from them is up to date
        // before the dialog opens.
        path.Recalc();
        CString caption;
        bool lineShown = false;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            caption = d.GetWindowText();
            lineShown = drive.IsVisible(kCtlLineColour) != FALSE;
            EXPECT_TRUE(drive.IsVisible(kCtlLayerCombo));
            return IDOK;
        });
        std::unique_ptr<CShape> result = Edit(path);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(lineShown, c.lineShown) << c.caption;
        auto* copy = dynamic_cast<CPath*>(result.get());
        ASSERT_NE(copy, nullptr) << c.caption;
        EXPECT_NE(copy, &path);
        EXPECT_EQ(copy->GetKind(), c.kind);
        EXPECT_EQ(copy->GetPen().m_colour, path.GetPen().m_colour) << c.caption;
    }
}

// The same group goes through two dialogs. Without a mask there is nothing to change, so OK and
// Cancel both give null together with kResultDone. Once a mask is set, the masked object dialog
// opens and a new group comes back.
TEST_F(PointPathDlgTest, APlainGroupOnlyTellsWhatItIsAndAMaskChangesItsSide)
{
    CGroup group(kGroupPlain, nullptr);
    group.AddMember(new CLine(CDPoint(0, 0), CDPoint(10, 0), nullptr, nullptr, kBoardDrawingLayer));
    group.AddMember(new CLine(CDPoint(0, 5), CDPoint(10, 5), nullptr, nullptr, kBoardDrawingLayer));
    group.Recalc();
    CString caption;
    for (int answer : {IDOK, IDCANCEL}) {
        CModalDialogHook hook([&](CDialog& d) {
            caption = d.GetWindowText();
            return answer;
        });
        ShapeResult code = kResultNotSupported;
        EXPECT_EQ(Edit(group, &code), nullptr);
        EXPECT_EQ(code, kResultDone);
        EXPECT_EQ(caption, "Group Properties");
    }

    // A closed triangle with corners (-1, -1), (20, -1) and (-1, 20). Both member lines lie inside
    // it: their farthest point (10, 5) has a coordinate sum of 15, below the 19 of the slanted
    // side.
    auto* mask = new CPath(nullptr, nullptr, kBoardDrawingLayer, kPathDrawing);
    mask->AddSegment(new CLine(CDPoint(-1, -1), CDPoint(20, -1), nullptr, nullptr, kBoardDrawingLayer));
    mask->AddSegment(new CLine(CDPoint(20, -1), CDPoint(-1, 20), nullptr, nullptr, kBoardDrawingLayer));
    mask->AddSegment(new CLine(CDPoint(-1, 20), CDPoint(-1, -1), nullptr, nullptr, kBoardDrawingLayer));
    group.SetMask(mask);
    group.Recalc();
    CModalDialogHook hook([&](CDialog& d) {
        caption = d.GetWindowText();
        CDialogDriver drive(d);
        // A mask that was just set works on the outside, so clicking the inside button is a real
        // change.
        EXPECT_TRUE(drive.IsChecked(kCtlMaskOutside));
        drive.Click(kCtlMaskInside);
        return IDOK;
    });
    std::unique_ptr<CShape> result = Edit(group);
    EXPECT_EQ(caption, "Masked Object Properties");
    auto* masked = dynamic_cast<CGroup*>(result.get());
    ASSERT_NE(masked, nullptr);
    EXPECT_NE(masked, &group);
    EXPECT_EQ(masked->GetMaskSense(), kMaskInside);
    // The edit works on a copy: the new group has the other side while the original keeps its own.
    // The count of 2 shows that the mask is not counted among the members.
    EXPECT_EQ(group.GetMaskSense(), kMaskOutside);
    EXPECT_EQ(masked->GetMembers().CountShapes(), 2);
}

TEST_F(PointPathDlgTest, AComponentIsRenamedAndAnEmptyNameIsRefused)
{
    const CGroupInfoComponent info("U1");
    CGroup component(kGroupComponent, &info);
    component.AddMember(new CLine(CDPoint(0, 0), CDPoint(10, 0), nullptr, nullptr, kBoardDrawingLayer));
    component.Recalc();
    int presses = 0;
    CString shownName;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        shownName = drive.Text(kCtlComponentName);
        // An empty name keeps the dialog open; a single blank is a name.
        drive.SetText(kCtlComponentName, "");
        drive.PressOK();
        ++presses;
        drive.SetText(kCtlComponentName, " ");
        drive.PressOK();
        ++presses;
        // The second PressOK has already accepted the dialog, so this answer no longer matters: a
        // renamed component still comes back below.
        return IDCANCEL;
    });
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> result = Edit(component, &code);
    EXPECT_EQ(shownName, "U1");
    // Reaching 2 shows that the steps after the refused name were carried out as well.
    EXPECT_EQ(presses, 2);
    const auto shown = answers.ShownIds();
    // Must stop the test if it fails, since back() on an empty list is undefined. Exactly one
    // message means that the blank name was taken without complaint.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.back(), static_cast<UINT>(kMsgEnterName));
    EXPECT_EQ(code, kResultDone);
    auto* renamed = dynamic_cast<CGroup*>(result.get());
    ASSERT_NE(renamed, nullptr);
    ASSERT_NE(renamed->GetComponent(), nullptr);
    EXPECT_EQ(renamed->GetComponent()->GetName(), " ");
    // The name is changed in the copy, and the component that was edited is still called "U1".
    EXPECT_EQ(component.GetComponent()->GetName(), "U1");
    EXPECT_EQ(renamed->GetMembers().CountShapes(), 1);
}

TEST_F(PointPathDlgTest, TheFillPreviewPaintsAHatchAsItFills)
{
    CShapePen pen;
    CShapeBrush hatch(kFillHatch, RGB(0, 0, 0));
    // The three segments added next close the outline from (0, 0) over (10, 0) and (10, 10) back
    // to the start, so the path has an inside that can be hatched.
    CPath path(&pen, &hatch, kBoardDrawingLayer, kPathDrawing);
    path.AddSegment(new CLine(CDPoint(0, 0), CDPoint(10, 0), &pen, nullptr, kBoardDrawingLayer));
    path.AddSegment(new CLine(CDPoint(10, 0), CDPoint(10, 10), &pen, nullptr, kBoardDrawingLayer));
    path.AddSegment(new CLine(CDPoint(10, 10), CDPoint(0, 0), &pen, nullptr, kBoardDrawingLayer));
    path.Recalc();
    int dark = 0;
    CModalDialogHook hook([&](CDialog& d) {
        CWnd* preview = d.GetDlgItem(kCtlFillPreview);
        EXPECT_NE(preview, nullptr);
        // EXPECT_NE only records the failure and goes on, and an ASSERT cannot be used in a lambda
        // that returns a value. This return keeps the null pointer from being used.
        if (!preview)
            return IDCANCEL;
        const std::string file = PicturePath("path_properties_hatch_preview.png").string();
        EXPECT_TRUE(SaveWindowImage(*preview, file.c_str()));
        const QImage image(QString::fromStdString(file));
        // Two pixels are left out on each side so that a border around the preview does not count
        // as hatching. Grey runs from 0 for black to 255 for white, and below 96 counts as dark.
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = 2; x < image.width() - 2; ++x)
                if (qGray(image.pixel(x, y)) < 96)
                    ++dark;
        return IDCANCEL;
    });
    Edit(path);
    // Hatch lines cross the sample; an empty, white preview has none.
    EXPECT_GT(dark, 10);
}

TEST_F(PointPathDlgTest, PicturesOfThePointAndPathDialogs)
{
    struct Picture {
        CEditShapeDlg* dlg;
        UINT templateId;
        const char* file;
    };
    auto* point = new CEditSinglePointDlg;
    point->m_point.SetPoint(CDPoint(12.5, 30));
    auto* path = new CEditPathDlg;
    auto* attributes = new CDrawingAttributesDlg;
    attributes->m_pen.m_colour = RGB(0, 0, 255);
    // The dialogs differ in type but share the base CEditShapeDlg, so one loop can give them their
    // values, show them, save the picture and close them. The values are handed over before
    // Create, while the window does not exist yet.
    for (const Picture& p : {Picture{point, kTemplateEditSinglePoint, "single_point_properties_18152.png"},
                             Picture{path, kTemplateEditPath, "path_properties_18005.png"},
                             Picture{attributes, kTemplateDrawingAttributes, "drawing_attributes_18403.png"}}) {
        p.dlg->TakeValues(values);
        p.dlg->IsModal = 0;
        ASSERT_TRUE(p.dlg->Create(p.templateId, nullptr));
        QApplication::processEvents();
        EXPECT_TRUE(SaveWindowImage(*p.dlg, PicturePath(p.file).string().c_str()));
        p.dlg->DestroyWindow();
    }    // The group's notice and the masked object's choice.
    auto* notice = new CGroupDlg;
    auto* mask = new CMaskedObjectDlg;
    // These two are handled as plain CKVDialog and get no values, hence the separate loop.
    for (const auto& [dlg, templateId, file] :
         {std::tuple<CKVDialog*, UINT, const char*>{notice, kTemplateGroupNotice, "group_properties_4060.png"},
          std::tuple<CKVDialog*, UINT, const char*>{mask, kTemplateMaskedObject, "masked_object_4062.png"}}) {
        dlg->IsModal = 0;
        ASSERT_TRUE(dlg->Create(templateId, nullptr));
        QApplication::processEvents();
        EXPECT_TRUE(SaveWindowImage(*dlg, PicturePath(file).string().c_str()));
        dlg->DestroyWindow();
    }
}

}  // namespace
