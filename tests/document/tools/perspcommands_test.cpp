// The commands of Draw/3D Effects driven by scripted mouse events: the points each takes and in
// which order the effect gets them, the points it refuses, the selection check, and the effect
// taking the selection's place as one undoable step, and the commands' settings dialogs.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "dialogs/properties/perspdlg.h"
#include "document/tools/doctoolcontext.h"
#include "foundation/stringids.h"
#include "platform/base/messageservice.h"
#include "kinds/registerkinds.h"
#include "dialogs/properties/propertyids.h"
#include "shapes/core/propertydialogs.h"
#include "foundation/units.h"
#include "foundation/unitsettings.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/ui/dialogdriver.h"
#include "shapes/arcs/arc.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/compound/persp.h"
#include "shapes/curves/polycurve.h"
#include "toolfixture.h"

namespace {

// AddLine puts its line straight into the drawing, without AddNewShape and without selecting it;
// each test selects what its command is to take.
class PerspCommandTest : public ToolDocTest {
protected:
    CShape* AddLine(double x0, double y0, double x1, double y1)
    {
        auto* line = new CLine(CDPoint(x0, y0), CDPoint(x1, y1), &doc.m_drawVar.m_pen, &doc.m_noBrush, 1);
        doc.m_drawing.AddShape(line);
        return line;
    }
    // Gives the first effect in drawing order, or null if there is none, so tests use it while at
    // most one effect is expected.
    CPersp* Effect()
    {
        for (CShape* s : Shapes())
            if (CPersp* p = AsPersp(s))
                return p;
        return nullptr;
    }
};

// The order of the clicks is not always the order in which the effect stores its points. With two
// vanishing points the clicks a, b, c are stored as c, a, b, so the last click becomes point 0;
// with a single one, a, b become b, a.
TEST_F(PerspCommandTest, EachCommandHandsItsPointsInTheEffectsOrder)
{
    // Prompts and clicks run in parallel, one prompt for each click; points lists the same
    // positions by the index the effect keeps them under.
    struct Case {
        int tool;
        std::vector<int> prompts;
        std::vector<CDPoint> clicks;
        int type;
        std::vector<CDPoint> points;
    };
    // Three distinct positions, so any two points exchanged on the way to the effect would show.
    const CDPoint a(10, 10), b(50, 80), c(90, 20);
    for (const Case& k : {Case{kTool3DIsometric, {294}, {a}, kPerspIsometric, {a}},
                          Case{kTool3DPerspectiveSingle, {371, 294}, {a, b}, kPerspOnePoint, {b, a}},
                          Case{kTool3DPerspectiveDouble, {369, 370, 294}, {a, b, c}, kPerspTwoPoint, {c, a, b}},
                          Case{kTool3DExtrude, {294, 295}, {a, b}, kPerspExtrude, {a, b}},
                          Case{kTool3DRevolve, {372, 373}, {a, b}, kPerspRevolve, {a, b}}}) {
        doc.DeleteContents();
        doc.m_drawVar.m_revolveStep = 30.0;
        CShape* line = AddLine(0, 0, 20, 0);
        doc.Selection().AddShape(line);
        Select(k.tool, kSettingsNone);
        for (size_t i = 0; i < k.clicks.size(); ++i) {
            // The prompt is read before its click, since the click moves the command on to its
            // next step.
            EXPECT_EQ(frame.m_prompt, k.prompts[i]) << k.tool;
            Click(k.clicks[i].x, k.clicks[i].y);
        }
        CPersp* effect = Effect();
        ASSERT_NE(effect, nullptr) << k.tool;
        EXPECT_EQ(effect->GetType(), k.type);
        for (size_t i = 0; i < k.points.size(); ++i)
            EXPECT_TRUE(effect->GetPoint(static_cast<int>(i)).Equals(k.points[i])) << k.tool << " " << i;
        EXPECT_FALSE(effect->IsEmpty()) << k.tool;
        EXPECT_EQ(effect->Sources().CountShapes(), 1);
    }
}

// The unselected line is added between the two selected ones, so the test can tell where the
// effect goes and whether undo restores the exact order: first, other, second becomes other,
// effect, and then returns.
TEST_F(PerspCommandTest, TheEffectTakesTheSelectionsPlaceAndUndoBringsItBack)
{
    CShape* first = AddLine(0, 0, 20, 0);
    CShape* other = AddLine(0, 50, 20, 50);
    CShape* second = AddLine(0, 10, 20, 10);
    doc.Selection().AddShape(first);
    doc.Selection().AddShape(second);
    // With retain at 0 the two sources leave the drawing, so three lines become one line and one
    // effect.
    doc.m_drawVar.m_extrudeRetain = 0;
    Select(kTool3DExtrude, kSettingsNone);
    Click(0, 0);
    Click(5, 5);
    std::vector<CShape*> after = Shapes();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], other);
    EXPECT_NE(AsPersp(after[1]), nullptr);
    // The command leaves nothing selected, which is why the second extrusion below has to select
    // its source again.
    EXPECT_FALSE(doc.Selection().HasShapes());
    ASSERT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    // Pointer comparison: undo puts the same objects back, with the unselected line between them
    // again.
    EXPECT_EQ(Shapes(), (std::vector<CShape*>{first, other, second}));
    doc.OnEditRedo();
    EXPECT_EQ(Shapes().size(), 2u);
    // With the retain flag the sources stay beside the new effect.
    doc.m_drawVar.m_extrudeRetain = 1;
    doc.Selection().AddShape(other);
    Select(kTool3DExtrude, kSettingsNone);
    Click(0, 0);
    Click(5, 5);
    // The redone drawing held the line and the first effect; the second effect joins them and its
    // source stays, giving 3. Without retain it would be 2.
    EXPECT_EQ(Shapes().size(), 3u);
}

// A filled pie or chord extrudes and revolves as the closed outline it shows: the same filled
// images as that outline drawn as a closed path of its arc and straight sides.
TEST_F(PerspCommandTest, AFilledPieOrChordGivesTheFilledImagesOfItsClosedOutline)
{
    CShapeBrush solid;
    solid.SetSolidColour(RGB(200, 40, 40));
    const CShapePen& pen = doc.m_drawVar.m_pen;
    const CDPoint centre(0, 0), start(10, 0), end(0, 10);
    // Runs one command on one shape in an emptied drawing and counts the solid-filled images. It
    // returns -1 if no effect was made, which cannot be mistaken for a count. EXPECT is used
    // because ASSERT needs a function that returns void.
    auto filledImages = [&](CShape* shape, int tool, CDPoint second) {
        doc.DeleteContents();
        doc.Selection().RemoveAll();
        doc.m_drawVar.m_revolveStep = 30.0;
        doc.m_drawing.AddShape(shape);
        doc.Selection().AddShape(shape);
        Select(tool, kSettingsNone);
        Click(-20, -20);
        Click(second.x, second.y);
        CPersp* effect = Effect();
        EXPECT_NE(effect, nullptr);
        if (!effect)
            return -1;
        int filled = 0;
        // The sum over all four lists makes the count independent of whether an image was sorted
        // to the front or to the back.
        for (int list : {kPerspFrontOutlines, kPerspFrontFaces, kPerspBackFaces, kPerspBackOutlines}) {
            const CShapeListD& images = effect->Images(list);
            for (POSITION pos = images.GetHeadPosition(); pos;)
                filled += images.GetNextShape(pos)->GetBrush().IsSolid() ? 1 : 0;
        }
        return filled;
    };
    // Draws by hand the outline that a pie or chord shows. The arc joins (10, 0) and (0, 10); a
    // chord closes it with one line from end to start, a pie with two lines through the centre.
    // Each segment begins where the previous one ends, which keeps the outline connected.
    auto closedPath = [&](int kind) {
        auto* path = new CPath(&pen, &solid, 1, kPathDrawing);
        // The arc inside the path is open and has no brush: the fill belongs to the path as a
        // whole.
        path->AddSegment(new CArc(centre, start, end, 0, &pen, nullptr, kArcOpen, 1));
        if (kind == kArcChord) {
            path->AddSegment(new CLine(end, start, &pen, nullptr, 1));
        } else {
            path->AddSegment(new CLine(end, centre, &pen, nullptr, 1));
            path->AddSegment(new CLine(centre, start, &pen, nullptr, 1));
        }
        path->SetClosedFlag(TRUE);
        path->Recalc();
        return path;
    };
    for (int kind : {kArcPie, kArcChord}) {
        for (int tool : {kTool3DExtrude, kTool3DRevolve}) {
            // The first click is at (-20, -20). For the revolve, the second lies straight above
            // it, so the line through both is x = -20 and stays clear of the outline, which
            // reaches no further than 10 from the origin.
            const CDPoint second = tool == kTool3DExtrude ? CDPoint(20, 30) : CDPoint(-20, 40);
            const int expected = filledImages(closedPath(kind), tool, second);
            // Rules out agreement on nothing: two counts of 0, or two failed commands giving -1,
            // would otherwise compare equal.
            EXPECT_GT(expected, 0) << kind << " " << tool;
            EXPECT_EQ(filledImages(new CArc(centre, start, end, 0, &pen, &solid, kind, 1), tool, second), expected)
                << kind << " " << tool;
        }
    }
}

// A filled circle extrudes to a filled solid: the side face between its two images has the fill.
TEST_F(PerspCommandTest, ExtrudingAFilledCircleKeepsItsFill)
{
    CShapeBrush solid;
    solid.SetSolidColour(RGB(200, 40, 40));
    // A circle about (0, 0) through (10, 0), so its radius is 10.
    auto* circle = new CCircle(CDPoint(0, 0), CDPoint(10, 0), 0, &doc.m_drawVar.m_pen, &solid, 1);
    doc.m_drawing.AddShape(circle);
    doc.Selection().AddShape(circle);
    Select(kTool3DExtrude, kSettingsNone);
    Click(0, 0);
    Click(20, 30);
    CPersp* effect = Effect();
    ASSERT_NE(effect, nullptr);
    int filled = 0;
    // Each of the four lists is counted, since the side face and the two end images need not be in
    // the same one.
    for (int list : {kPerspFrontOutlines, kPerspFrontFaces, kPerspBackFaces, kPerspBackOutlines}) {
        const CShapeListD& images = effect->Images(list);
        for (POSITION pos = images.GetHeadPosition(); pos;)
            filled += images.GetNextShape(pos)->GetBrush().IsSolid() ? 1 : 0;
    }
    // Both images and the face between them.
    EXPECT_EQ(filled, 3);
}

// A refused click beeps and leaves the command waiting for the same point. The beep count is never
// reset, so the expected values run on from 1 to 3 across both commands.
TEST_F(PerspCommandTest, RefusesRepeatedPointsAndDepthsBeyondTheVanishingPoint)
{
    doc.Selection().AddShape(AddLine(0, 0, 20, 0));
    Select(kTool3DPerspectiveDouble, kSettingsNone);
    Click(10, 10);
    Click(10, 10);
    EXPECT_EQ(frame.m_beeps, 1);
    // This click differs from the first and is taken as the second point; its repeat is refused.
    // Only two of the three points are then held, so no effect exists yet.
    Click(90, 10);
    Click(90, 10);
    EXPECT_EQ(frame.m_beeps, 2);
    EXPECT_EQ(Effect(), nullptr);

    // With the first click at (0, 0), a start depth of -5 needs more than the 3 units that the
    // click at (3, 0) leaves, so that click is refused; the 10 units of (10, 0) are enough.
    doc.m_drawVar.m_persp1Start = -5.0;
    // Choosing another tool drops the unfinished command. The line is still selected, because no
    // effect has taken its place.
    Select(kTool3DPerspectiveSingle, kSettingsNone);
    Click(0, 0);
    Click(3, 0);   // the start depth would lie beyond the vanishing point
    EXPECT_EQ(frame.m_beeps, 3);
    EXPECT_EQ(Effect(), nullptr);
    Click(10, 0);
    EXPECT_NE(Effect(), nullptr);
}

// The selection is checked when the tool is chosen, so in the refused cases the message arrives
// without any click.
TEST_F(PerspCommandTest, NothingSelectedOrOnlyBitmapsEndsTheCommandWithAMessage)
{
    CShape* line = AddLine(0, 0, 20, 0);
    // The line is in the drawing but not selected, which counts as nothing to work on.
    Select(kTool3DIsometric, kSettingsNone);
    EXPECT_EQ(frame.m_messages, std::vector<int>{1064});
    EXPECT_GE(frame.m_endTool, 1);
    EXPECT_EQ(Effect(), nullptr);

    // A picture alone is refused with its own message; beside a line it stays out of the effect.
    auto* picture = new COSBitmap();
    // A minimal picture, two pixels wide and one high at 24 bits, is enough to be a valid bitmap
    // shape.
    picture->m_image.Create(2, 1, 24);
    picture->m_image.WritePixels({RGB(255, 255, 255), RGB(40, 40, 40)});
    picture->SetLayer(1, nullptr);
    picture->Refresh();
    picture->Recalc();
    doc.m_drawing.AddShape(picture);
    doc.Selection().AddShape(picture);
    // The frame collects messages, so the earlier one has to be cleared before the next list is
    // compared.
    frame.m_messages.clear();
    Select(kTool3DIsometric, kSettingsNone);
    EXPECT_EQ(frame.m_messages, std::vector<int>{1117});
    EXPECT_EQ(Effect(), nullptr);

    doc.Selection().RemoveAll();
    // The picture is selected ahead of the line, so a check that looked only at the first selected
    // shape would wrongly refuse this selection.
    doc.Selection().AddShape(picture);
    doc.Selection().AddShape(line);
    frame.m_messages.clear();
    Select(kTool3DIsometric, kSettingsNone);
    Click(10, 10);
    EXPECT_TRUE(frame.m_messages.empty());
    CPersp* effect = Effect();
    ASSERT_NE(effect, nullptr);
    // Only the line became a source. The picture must still be in the drawing afterwards, not lost
    // together with the replaced selection.
    EXPECT_EQ(effect->Sources().CountShapes(), 1);
    const std::vector<CShape*> shapes = Shapes();
    EXPECT_NE(std::find(shapes.begin(), shapes.end(), picture), shapes.end());
}

// Follows one revolve through its life: made with a step of 30 degrees, changed to 45 in the
// properties dialog, undone, redone, then stored and loaded again.
TEST_F(PerspCommandTest, PropertiesChangeTheRevolveAndTheDrawingReopensWithIt)
{
    RegisterShapeKinds();
    CKVUnitSettings unitSettings;
    // The installed settings are a local object, so the pointer is taken out again at the end of
    // the test, before the object goes.
    InstallUnitSettings(&unitSettings);
    CUnits& units = doc.m_drawSet.m_units;
    units.Rebuild(FALSE);
    units.SelectLengthUnitByName("Millimetres");
    // The angle typed into the dialog as 45 is read in this unit.
    units.SelectAngleUnitByName("Degrees");
    CShape* profile = AddLine(10, 0, 20, 30);
    doc.Selection().AddShape(profile);
    // A new drawing's step angle (30 degrees) revolves at once.
    doc.m_drawVar.m_revolveEllipses = 0;
    Select(kTool3DRevolve, kSettingsNone);
    Click(0, 0);
    Click(0, 50);
    CPersp* effect = Effect();
    ASSERT_NE(effect, nullptr);
    const int stepsBefore = effect->Images(kPerspFrontOutlines).CountShapes() +
                            effect->Images(kPerspBackOutlines).CountShapes();
    // A full turn in steps of 30 degrees gives 360 / 30 = 12 images of the profile. They are
    // divided between the front and back lists, so only the sum is fixed.
    EXPECT_EQ(stepsBefore, 12);

    doc.Selection().RemoveAll();
    doc.Selection().AddShape(effect);
    // Starts as true so that the later false can only come from the dialog having been opened and
    // asked.
    bool joinEnabled = true;
    // The hook answers the modal dialog while it is in scope, so it has to exist before the
    // command is sent.
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        // Without ellipses there is nothing to join.
        joinEnabled = drive.IsEnabled(kCtlPerspJoin);
        EXPECT_TRUE(drive.SetText(kCtlPerspStepAngle, "45"));
        return IDOK;
    });
    // Properties acts on the selection, which is why the effect alone was selected first.
    doc.OnCmdMsg(kCmdProperties, nullptr);
    ASSERT_EQ(hook.Calls(), 1);
    EXPECT_FALSE(joinEnabled);
    CPersp* edited = Effect();
    ASSERT_NE(edited, nullptr);
    // The edit replaces the effect with a new object and leaves the old one as it was; that is
    // what lets undo and redo switch between the two pointers below.
    ASSERT_NE(edited, effect);
    // For a revolve the start value holds the step angle.
    EXPECT_EQ(edited->GetStartValue(), 45.0);
    // At 45 degrees a full turn gives 360 / 45 = 8 images.
    EXPECT_EQ(edited->Images(kPerspFrontOutlines).CountShapes() + edited->Images(kPerspBackOutlines).CountShapes(), 8);
    doc.OnEditUndo();
    EXPECT_EQ(Effect(), effect);
    doc.OnEditRedo();
    EXPECT_EQ(Effect(), edited);

    // The drawing stores the sources and settings; the reopened effect rebuilds the same images.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        int flag = 0;
        doc.m_drawing.Serialize(ar, 0, &flag);
        // The archive is closed before the file's bytes are taken, so that everything written has
        // reached the file.
        ar.Close();
    }
    CDrawing reopened;
    // A second file over the same bytes begins reading at the start, whereas the first one stands
    // at the end of what was written.
    CMemFile in(file.Data());
    {
        CArchive ar(&in, CArchive::load);
        int flag = 0;
        reopened.Serialize(ar, 0, &flag);
    }
    CPersp* back = nullptr;
    for (POSITION pos = reopened.m_shapes.GetHeadPosition(); pos;)
        if (CPersp* p = AsPersp(reopened.m_shapes.GetNextShape(pos)))
            back = p;
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsSameAs(edited, FALSE));
    // Equal extents show that the images were rebuilt as well as the settings being read back.
    EXPECT_TRUE(back->StoredExtent().Equals(edited->StoredExtent()));
    InstallUnitSettings(nullptr);
}

TEST_F(PerspCommandTest, AdjustFormsShowTheSettingsOnlyAndOnlyTheThreeDFormKeepsThePrecision)
{
    RegisterShapeKinds();
    CKVUnitSettings unitSettings;
    InstallUnitSettings(&unitSettings);
    CUnits& units = doc.m_drawSet.m_units;
    units.Rebuild(FALSE);
    units.SelectLengthUnitByName("Millimetres");
    units.SelectAngleUnitByName("Degrees");
    // What each form should show and return: clicks is the number of points the command takes,
    // precisionBack whether a click on the precision box reaches the caller's values.
    struct Case {
        int tool;
        int clicks;
        UINT templateId;
        bool precisionBack;
    };
    for (const Case& c : {Case{kTool3DIsometric, 1, kTemplateAdjustPersp, true},
                          Case{kTool3DExtrude, 2, kTemplateAdjustExtrude, false},
                          Case{kTool3DRevolve, 2, kTemplateAdjustRevolve, false}}) {
        doc.DeleteContents();
        doc.m_drawVar.m_revolveStep = 30.0;
        doc.Selection().AddShape(AddLine(0, 0, 20, 0));
        Select(c.tool, kSettingsNone);
        Click(0, 10);
        // The one-point command is finished by its first click, so a second one would no longer
        // belong to it.
        if (c.clicks > 1)
            Click(0, 50);
        CPersp* effect = Effect();
        ASSERT_NE(effect, nullptr) << c.tool;
        // The angle around arcs is used only while joining is on, so the flag must be set for the
        // typed 15 to be read back.
        effect->SetJoinFlag(1);
        effect->SetViewFlag(1);   // a revolve joins only along its ellipses
        UINT shownTemplate = 0;
        bool layerShown = true;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            shownTemplate = d.GetTemplateId();
            layerShown = drive.Exists(kCtlLayerCombo) && drive.IsVisible(kCtlLayerCombo);
            // The box is clicked wherever the form has one; the check on maxPrecision below then
            // tells which form passes the choice back.
            if (drive.Exists(kCtlPerspMaxPrecision))
                drive.Click(kCtlPerspMaxPrecision);
            EXPECT_TRUE(drive.SetText(kCtlPerspArcAngle, "15"));
            return IDOK;
        });
        CPropertyDialogValues values;
        values.units = &units;
        // Starts as the opposite of the expected code, so the call itself must have set it. The
        // poly-curve check below starts from kResultDone for the same reason.
        ShapeResult code = kResultNotSupported;
        // AdjustWithDialog returns a separate shape that the test owns; the effect in the drawing
        // stays and is compared with it below.
        std::unique_ptr<CShape> adjusted(effect->AdjustWithDialog(&values, nullptr, &code));
        EXPECT_EQ(shownTemplate, c.templateId);
        EXPECT_FALSE(layerShown) << c.tool;
        EXPECT_EQ(code, kResultDone);
        const CPersp* result = AsPersp(adjusted.get());
        ASSERT_NE(result, nullptr) << c.tool;
        EXPECT_EQ(result->GetArcAngle(), 15.0);
        EXPECT_EQ(result->GetType(), effect->GetType());
        EXPECT_EQ(values.maxPrecision, c.precisionBack ? 1 : 0) << c.tool;
    }
    // A kind without an Adjust form (a poly-curve) says so.
    CPolyCurve curve(doc.m_drawVar.m_pen, doc.m_noBrush, 1);
    CPropertyDialogValues values;
    ShapeResult code = kResultDone;
    EXPECT_EQ(curve.AdjustWithDialog(&values, nullptr, &code), nullptr);
    EXPECT_EQ(code, kResultNotSupported);
    InstallUnitSettings(nullptr);
}

// "Display to max. precision" changes only when the fields can be read: an unreadable depth is
// refused with its message and the box and the remembered choice stay as they were.
TEST_F(PerspCommandTest, APrecisionClickOverAnUnreadableDepthPutsTheBoxBack)
{
    RegisterShapeKinds();
    CKVUnitSettings unitSettings;
    InstallUnitSettings(&unitSettings);
    CUnits& units = doc.m_drawSet.m_units;
    units.Rebuild(FALSE);
    units.SelectLengthUnitByName("Millimetres");
    units.SelectAngleUnitByName("Degrees");
    // Answers the message boxes in place of a user and records the id of each one shown.
    CScriptedAnswerer answers;
    doc.Selection().AddShape(AddLine(0, 0, 20, 0));
    Select(kTool3DIsometric, kSettingsNone);
    Click(0, 10);
    CPersp* effect = Effect();
    ASSERT_NE(effect, nullptr);
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        // A word instead of a number cannot be read as a length, so the click that follows must
        // not take effect.
        EXPECT_TRUE(drive.SetText(kCtlPerspStartDepth, "deep"));
        drive.Click(kCtlPerspMaxPrecision);
        EXPECT_FALSE(drive.IsChecked(kCtlPerspMaxPrecision));
        // Checked while the dialog is still open, so the single message comes from the click on
        // the box and not from closing the form.
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{20160});
        // Leaving by Cancel yields no adjusted shape and does not depend on the unreadable field.
        return IDCANCEL;
    });
    CPropertyDialogValues values;
    values.units = &units;
    ShapeResult code = kResultNotSupported;
    std::unique_ptr<CShape> adjusted(effect->AdjustWithDialog(&values, nullptr, &code));
    // Shows that the dialog did open, so the null result below is the answer to Cancel and not a
    // form that never appeared.
    EXPECT_EQ(hook.Calls(), 1);
    EXPECT_EQ(adjusted, nullptr);
    EXPECT_EQ(values.maxPrecision, 0);
    InstallUnitSettings(nullptr);
}

} // namespace

// The settings dialogs of the 3D commands as the document runs them: each effect keeps its own
// set, a single vanishing point stores no right-hand view, an angle left unused by a cleared
// join is neither read nor lost, and the refusals name their fields.
TEST_F(PerspCommandTest, SettingsDialogsStoreTheirSetsAndRefuseBadAngles)
{
    CKVUnitSettings unitSettings;
    InstallUnitSettings(&unitSettings);
    CUnits& units = doc.m_drawSet.m_units;
    units.Rebuild(FALSE);
    units.SelectLengthUnitByName("Millimetres");
    units.SelectAngleUnitByName("Degrees");
    CDrawVar& v = doc.m_drawVar;
    // Both right-hand settings start at 1, so the single-point dialog can be seen to clear its own
    // and leave the isometric one alone.
    v.m_persp1RightHand = 1;
    v.m_isoRightHand = 1;
    v.m_revolveArcAngle = 15.0;
    v.m_extrudeArcAngle = 20.0;
    CScriptedAnswerer answers;
    // Opens the dialog of one settings id through the document's tool context, lets the script
    // fill it in and answers OK. Messages are cleared first, so the ids read after a run belong to
    // that run alone.
    auto run = [&](int settingsId, const std::function<void(CDialogDriver&)>& script) {
        answers.Clear();
        doc.ToolState().dialogTool = settingsId;
        CModalDialogHook hook([&](CDialog& d) {
            CDialogDriver drive(d);
            script(drive);
            return IDOK;
        });
        ContextOf(doc).RunSettingsDialog();
    };

    bool rightHandShown = true;
    bool rightHandEnabled = true;
    // The stored 1 is shown unchecked and disabled, and OK then writes 0 back. The finish depth is
    // stored by the same OK.
    run(kSettings3DPerspectiveSingle, [&](CDialogDriver& drive) {
        rightHandShown = drive.IsChecked(kCtl3DRightHand);
        rightHandEnabled = drive.IsEnabled(kCtl3DRightHand);
        drive.SetText(kCtl3DFinishDepth, "-12");
    });
    EXPECT_FALSE(rightHandShown);
    EXPECT_FALSE(rightHandEnabled);
    EXPECT_EQ(v.m_persp1RightHand, 0);
    EXPECT_EQ(v.m_persp1Finish, -12.0);
    EXPECT_EQ(v.m_isoRightHand, 1);

    bool angleEnabled = true;
    run(kSettings3DIsometric, [&](CDialogDriver& drive) {
        // The click turns joining off and disables the angle field with it. The "x" left in that
        // field is then not read, so OK raises no message.
        drive.Click(kCtl3DJoin);
        angleEnabled = drive.IsEnabled(kCtl3DArcAngle);
        drive.SetText(kCtl3DArcAngle, "x");
    });
    EXPECT_FALSE(angleEnabled);
    EXPECT_TRUE(answers.ShownIds().empty());
    EXPECT_EQ(v.m_isoJoin, 0);

    // A step of 0 reads; the revolve command refuses it when chosen. The angle around arcs of a
    // cleared join stays what it was.
    run(kSettings3DRevolve, [&](CDialogDriver& drive) { drive.SetText(kCtl3DStepAngle, "0"); });
    EXPECT_TRUE(answers.ShownIds().empty());
    EXPECT_EQ(v.m_revolveStep, 0.0);
    // Only the step is taken from this run: with joining cleared, the angle around arcs keeps the
    // 15 set at the start.
    run(kSettings3DRevolve, [&](CDialogDriver& drive) {
        drive.SetText(kCtl3DStepAngle, "45");
        drive.Click(kCtl3DJoin);
    });
    EXPECT_EQ(v.m_revolveStep, 45.0);
    EXPECT_EQ(v.m_revolveJoin, 0);
    EXPECT_EQ(v.m_revolveArcAngle, 15.0);

    // One unreadable or out-of-range entry, the field it is typed into and the single message that
    // must result.
    struct Refusal {
        int settingsId;
        UINT control;
        const char* text;
        UINT message;
    };
    // The same text can be judged differently by field: 0 is refused as an angle around arcs,
    // which must be positive, though it was accepted above as a step angle.
    const Refusal refusals[] = {
        {kSettings3DExtrude, kCtl3DArcAngle, "0", kMsgInvalidPositiveAngle},
        {kSettings3DRevolve, kCtl3DStepAngle, "x", kMsgInvalidAngle},
        {kSettings3DOblique, kCtl3DStartDepth, "x", IDS_INVALID_VALUE},
        {kSettings3DPerspectiveDouble, kCtl3DArcAngle, "x", kMsgInvalidAngle},
    };
    for (const Refusal& r : refusals) {
        run(r.settingsId, [&](CDialogDriver& drive) {
            // The arc angle is read only while joining is on, and the runs above turned it off for
            // some effects, so the box is ticked where it is clear. Clicking it unconditionally
            // would switch it off elsewhere.
            if (!drive.IsChecked(kCtl3DJoin))
                drive.Click(kCtl3DJoin);
            drive.SetText(r.control, r.text);
        });
        EXPECT_EQ(answers.ShownIds(), std::vector<UINT>{r.message}) << r.settingsId;
    }
    // The refused 0 was not stored: the extrude angle still has its starting value.
    EXPECT_EQ(v.m_extrudeArcAngle, 20.0);
    InstallUnitSettings(nullptr);
}
