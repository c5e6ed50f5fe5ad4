// The Fill Settings dialog: the kind choice and the remembered fill of each kind, the live
// preview when a field is left, the checks at OK, the pages' limits, Cancel; with pictures of
// every page in both layouts.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <QApplication>
#include <QImage>

#include "dialogs/fills/filldlg.h"
#include "shell/picturefiledialog.h"
#include "dialogs/fills/matrixdlg.h"
#include "dialogtestenv.h"
#include "fills/hatchvar.h"
#include "fills/solidfillvar.h"
#include "fills/tilefillvar.h"
#include "foundation/kvxform.h"
#include "platform/ui/dialogdriver.h"
#include "platform/ui/iconresource.h"
#include "platform/ui/uitypes.h"
#include "shapes/drawing/linetype.h"
#include "shapes/lines/line.h"

namespace {

void Leave(CDialog& d, UINT id)
{
    d.SendMessage(WM_COMMAND, static_cast<WPARAM>(id) | (static_cast<WPARAM>(EN_KILLFOCUS) << 16), 0);
}

class FillDlgTest : public UnitsDialogTest {
protected:
    void SetUp() override
    {
        UnitsDialogTest::SetUp();
        units.SelectLengthUnitByName("Millimetres");
        units.SelectLengthPrecisionByName("0.01");
        units.SetShowUnit(FALSE);
        units.SetDecimalChar('.');
        lineTypes.ResetToDefaults();
    }
    // Runs the dialog on the brush with the user's steps, then OK; Cancel when OK was refused.
    int Run(const CShapeBrush& brush, const std::function<void(CFillDlg&, CDialogDriver&)>& steps,
            UINT templateId = kTemplateFillWide, const char* picture = nullptr)
    {
        CFillDlg dlg(templateId, frame);
        dlg.Units = &units;
        dlg.LineTypes = &lineTypes;
        dlg.WorkingBrush.CopyFrom(brush);
        CModalDialogHook hook([&](CDialog& d) {
            // The reports that the final OK opens are acknowledged.
            if (&d != &dlg)
                return IDOK;
            CDialogDriver drive(d);
            steps(dlg, drive);
            if (picture) {
                QApplication::processEvents();
                SaveWindowImage(d, PicturePath(picture).string().c_str());
            }
            if (pressOK)
                drive.PressOK();
            return IDCANCEL;
        });
        const int result = dlg.DoModal();
        if (result == IDOK) {
            out.CopyFrom(dlg.WorkingBrush);
            for (size_t i = 0; i < kinds.size(); ++i)
                kinds[i].CopyFrom(dlg.KindBrushes[i]);
        }
        return result;
    }

    CLineTypeList lineTypes;
    CShapeBrush out;
    std::array<CShapeBrush, 5> kinds;
    bool pressOK = true;
};

const CHatchVar* Hatch(const CShapeBrush& b) { return dynamic_cast<const CHatchVar*>(b.GetFill()); }
const CGraduatedFillVar* Grad(const CShapeBrush& b) { return dynamic_cast<const CGraduatedFillVar*>(b.GetFill()); }
const CPatternFillVar* Pattern(const CShapeBrush& b) { return dynamic_cast<const CPatternFillVar*>(b.GetFill()); }

TEST_F(FillDlgTest, EveryPageInBothLayouts)
{
    // A 768-pixel screen less a title bar and a panel.
    constexpr int kTallestDialog = 680;
    struct Case {
        int kind;
        UINT radio;
        UINT pageFrame;
        const char* name;
    };
    const Case cases[] = {{kFillSolid, kCtlKindSolid, kCtlSolidFrame, "solid"},
                          {kFillHatch, kCtlKindHatch, kCtlHatchFrame, "hatch"},
                          {kFillGraduated, kCtlKindGraduated, kCtlGradFrame, "graduated"},
                          {kFillTexture, kCtlKindTexture, kCtlTexFrame, "texture"},
                          {kFillPattern, kCtlKindPattern, kCtlPatFrame, "pattern"}};
    for (UINT templateId : {kTemplateFillWide, kTemplateFillCompact}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string picture =
                std::string("fill_settings_") + std::to_string(templateId) + "_" + c.name + ".png";
            ASSERT_EQ(Run(CShapeBrush(), [&](CFillDlg&, CDialogDriver& d) {
                          EXPECT_TRUE(d.IsChecked(kCtlKindNone));
                          EXPECT_FALSE(d.IsVisible(kCtlSampleWidth));
                          d.Click(c.radio);
                          EXPECT_TRUE(d.IsChecked(c.radio));
                          EXPECT_FALSE(d.IsChecked(kCtlKindNone));
                          for (UINT frameId : {kCtlSolidFrame, kCtlHatchFrame, kCtlGradFrame, kCtlTexFrame, kCtlPatFrame})
                              EXPECT_EQ(d.IsVisible(frameId), frameId == c.pageFrame) << frameId;
                          EXPECT_EQ(d.IsVisible(kCtlSampleWidth), c.kind >= kFillHatch);
                      }, templateId, picture.c_str()),
                      IDOK);
            EXPECT_EQ(out.GetKind(), c.kind);
            // The compact dialog's hatch page leaves it, with its title bar, on a screen 768
            // pixels high.
            if (templateId == kTemplateFillCompact && c.kind == kFillHatch) {
                const QImage shown(QString::fromStdString(PicturePath(picture.c_str()).string()));
                ASSERT_FALSE(shown.isNull());
                EXPECT_LE(shown.height(), kTallestDialog);
            }
        }
    }
}

TEST_F(FillDlgTest, EachKindRemembersItsFill)
{
    // Hatch spacing changed, Solid, back to Hatch: the changed spacing is still there.
    ASSERT_EQ(Run(CShapeBrush(), [](CFillDlg& dlg, CDialogDriver& d) {
                  d.Click(kCtlKindHatch);
                  d.SetText(kCtlHatchSpacing, "7.5");
                  Leave(dlg, kCtlHatchSpacing);
                  d.Click(kCtlKindSolid);
                  d.Click(kCtlKindHatch);
                  EXPECT_EQ(d.Text(kCtlHatchSpacing), "7.50");
              }),
              IDOK);
    ASSERT_TRUE(out.IsHatch());
    EXPECT_DOUBLE_EQ(Hatch(out)->m_spacing, 7.5);
    EXPECT_DOUBLE_EQ(Hatch(kinds[1])->m_spacing, 7.5);
}

TEST_F(FillDlgTest, HatchLimitsAtOkAndWhenLeft)
{
    CShapeBrush hatch(kFillHatch);
    // Spacing 0: refused at OK with the positive-length message; leaving it changes nothing.
    for (const char* bad : {"0", "-2", "abc"}) {
        answers.Clear();
        pressOK = true;
        EXPECT_EQ(Run(hatch, [bad](CFillDlg& dlg, CDialogDriver& d) {
                      const CString before = d.Text(kCtlHatchSpacing);
                      d.SetText(kCtlHatchSpacing, bad);
                      Leave(dlg, kCtlHatchSpacing);
                      EXPECT_EQ(d.Text(kCtlHatchSpacing), before);
                      d.SetText(kCtlHatchSpacing, bad);
                  }),
                  IDCANCEL)
            << bad;
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_EQ(answers.Shown()[0].text, "Invalid length value entered.  A value greater than 0 is required.");
    }
    // Sample width 150 with spacing 1: leaving stores 100; OK refuses it with the limits.
    answers.Clear();
    int reports = 0;
    EXPECT_EQ(Run(hatch, [&](CFillDlg& dlg, CDialogDriver& d) {
                  d.SetText(kCtlHatchSpacing, "1");
                  d.SetText(kCtlSampleWidth, "150");
                  Leave(dlg, kCtlSampleWidth);
                  EXPECT_EQ(d.Text(kCtlSampleWidth), "100.00");
                  d.SetText(kCtlSampleWidth, "150");
                  CModalDialogHook report([&](CDialog&) {
                      ++reports;
                      return IDOK;
                  });
                  d.PressOK();
                  EXPECT_EQ(reports, 1);
              }),
              IDCANCEL);
    // An origin with a good x and an unreadable y keeps the old origin when applied.
    EXPECT_EQ(Run(hatch, [](CFillDlg& dlg, CDialogDriver& d) {
                  d.SetText(kCtlHatchOriginX, "5");
                  d.SetText(kCtlHatchOriginY, "zz");
                  d.Click(kCtlFillApply);
                  EXPECT_EQ(d.Text(kCtlHatchOriginX), "0.00");
                  d.SetText(kCtlHatchOriginY, "3");
              }),
              IDOK);
    EXPECT_DOUBLE_EQ(Hatch(out)->m_origin.x, 0.0);
    EXPECT_DOUBLE_EQ(Hatch(out)->m_origin.y, 3.0);
}

TEST_F(FillDlgTest, CancelLeavesTheCallersFill)
{
    CShapeBrush solid(kFillSolid, RGB(1, 2, 3));
    CFillDlg dlg(kTemplateFillWide, frame);
    dlg.Units = &units;
    dlg.LineTypes = &lineTypes;
    dlg.WorkingBrush.CopyFrom(solid);
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        drive.Click(kCtlKindHatch);
        drive.SetText(kCtlHatchSpacing, "9");
        drive.Click(kCtlFillApply);
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(solid.IsSolid());
    EXPECT_EQ(solid.GetFillColour(), RGB(1, 2, 3));
}

// Load Fill opens the open dialog that previews each fill file beside the list.
TEST_F(FillDlgTest, LoadFillOpensTheDialogThatPreviewsFillFiles)
{
    CFillDlg dlg(kTemplateFillWide, frame);
    dlg.Units = &units;
    dlg.LineTypes = &lineTypes;
    int kind = 0;
    CModalDialogHook hook([&](CDialog& d) {
        if (auto* files = dynamic_cast<CPictureFileDialog*>(&d)) {
            kind = files->Kind;
            return IDCANCEL;
        }
        EXPECT_TRUE(CDialogDriver(d).Click(kCtlLoadFill));
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(kind, kPictureKindFillFile);
}

TEST_F(FillDlgTest, NoFillHiddenByTheCaller)
{
    CFillDlg dlg(kTemplateFillWide, frame);
    dlg.Units = &units;
    dlg.LineTypes = &lineTypes;
    dlg.NoFillShown = 0;
    CModalDialogHook hook([&](CDialog& d) {
        CDialogDriver drive(d);
        EXPECT_FALSE(drive.IsVisible(kCtlKindNone));
        EXPECT_TRUE(drive.IsChecked(kCtlKindNone));   // an empty brush stays empty
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.WorkingBrush.IsEmpty());
}

TEST_F(FillDlgTest, GraduatedPageFieldsAndShownControls)
{
    CShapeBrush grad(kFillGraduated);
    // Centre offset -40 is taken when left, but OK refuses it with 0..100.
    int reports = 0;
    EXPECT_EQ(Run(grad, [&](CFillDlg& dlg, CDialogDriver& d) {
                  d.Click(kCtlGradRadial);
                  EXPECT_TRUE(d.IsVisible(kCtlGradCentreColour));
                  EXPECT_FALSE(d.IsVisible(kCtlGradFocusX));
                  d.SetText(kCtlGradOffsetX, "-40");
                  Leave(dlg, kCtlGradOffsetX);
                  EXPECT_FLOAT_EQ(dlg.GradFill()->m_centreX, -0.4f);
                  CModalDialogHook report([&](CDialog&) {
                      ++reports;
                      return IDOK;
                  });
                  d.PressOK();
              }),
              IDCANCEL);
    EXPECT_EQ(reports, 1);
    // Vertices: 150 left becomes 100; 250 typed and OK is taken.
    EXPECT_EQ(Run(grad, [](CFillDlg& dlg, CDialogDriver& d) {
                  d.Click(kCtlGradShape);
                  d.Click(kCtlGradPolygon);
                  EXPECT_TRUE(d.IsVisible(kCtlGradVertices));
                  d.SetText(kCtlGradVertices, "150");
                  Leave(dlg, kCtlGradVertices);
                  EXPECT_EQ(d.Text(kCtlGradVertices), "100");
                  d.SetText(kCtlGradVertices, "250");
              }),
              IDOK);
    EXPECT_EQ(Grad(out)->m_vertices, 250);
    // Blends on a linear gradient hide the stop position and Add Colour; custom shows Add Blend,
    // bell hides it; Remove Colour needs three stops.
    EXPECT_EQ(Run(grad, [](CFillDlg&, CDialogDriver& d) {
                  d.Click(kCtlGradLinear);
                  EXPECT_TRUE(d.IsVisible(kCtlGradAddColour));
                  EXPECT_EQ(d.IsVisible(kCtlGradRemoveColour), FALSE);
                  d.Click(kCtlGradUseBlends);
                  EXPECT_FALSE(d.IsVisible(kCtlGradStopPos));
                  EXPECT_FALSE(d.IsVisible(kCtlGradAddColour));
                  d.Click(kCtlGradCustom);
                  EXPECT_TRUE(d.IsVisible(kCtlGradAddBlend));
                  d.Click(kCtlGradBell);
                  EXPECT_FALSE(d.IsVisible(kCtlGradAddBlend));
                  EXPECT_FALSE(d.IsVisible(kCtlGradRemoveBlend));
                  d.Click(kCtlGradRadial);
                  EXPECT_TRUE(d.IsVisible(kCtlGradAddColour));
              }),
              IDOK);
    EXPECT_EQ(Grad(out)->m_gradientType, kGradientRadial);
    EXPECT_EQ(Grad(out)->m_useBlend, 1);
}

TEST_F(FillDlgTest, FixedSizeSampleWidthLimits)
{
    CShapeBrush grad(kFillGraduated);
    int reports = 0;
    EXPECT_EQ(Run(grad, [&](CFillDlg&, CDialogDriver& d) {
                  d.Click(kCtlGradFixed);
                  d.Click(kCtlGradXSizeRadio);
                  d.SetText(kCtlGradXSize, "5");
                  d.SetText(kCtlSampleWidth, "101");
                  d.Click(kCtlFillApply);
                  EXPECT_EQ(d.Text(kCtlSampleWidth), "100.00");
                  d.SetText(kCtlSampleWidth, "101");
                  CModalDialogHook report([&](CDialog&) {
                      ++reports;
                      return IDOK;
                  });
                  d.PressOK();
                  EXPECT_EQ(reports, 1);
                  d.SetText(kCtlSampleWidth, "5");
              }),
              IDOK);
    EXPECT_DOUBLE_EQ(Grad(out)->m_tileWidth, 5.0);
    EXPECT_DOUBLE_EQ(Grad(out)->m_sampleWidth, 5.0);
}

TEST_F(FillDlgTest, TileCountsAndGapsThatBreakTheTilingAreRefused)
{
    CShapeBrush pattern(kFillPattern);
    struct Case {
        UINT sizing, field;
        const char* text;
    };
    const Case cases[] = {{kCtlPatRepeats, kCtlPatRepeatCount, "0.5"},
                          {kCtlPatRepeats, kCtlPatGapXPct, "-100"},
                          {kCtlPatRowsCols, kCtlPatGapYPct, "-150"},
                          {kCtlPatFixed, kCtlPatXSize, "0"},
                          {kCtlPatFixed, kCtlPatGapX, "-500"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        answers.Clear();
        EXPECT_EQ(Run(pattern, [&](CFillDlg&, CDialogDriver& d) {
                      d.Click(c.sizing);
                      if (c.sizing == kCtlPatFixed && d.IsChecked(kCtlPatKeep))
                          d.Click(kCtlPatKeep);
                      d.SetText(c.field, c.text);
                  }),
                  IDCANCEL);
        EXPECT_EQ(answers.Shown().size(), 1u);
    }
    // A tessellation gap of 150 % left is ignored; typed and OK it is taken.
    EXPECT_EQ(Run(pattern, [](CFillDlg& dlg, CDialogDriver& d) {
                  d.Click(kCtlPatRepeats);
                  const CString before = d.Text(kCtlPatGapXPct);
                  d.SetText(kCtlPatGapXPct, "150");
                  Leave(dlg, kCtlPatGapXPct);
                  EXPECT_DOUBLE_EQ(dlg.PatternFill()->m_gapXPercent, 0.0);
                  d.SetText(kCtlPatGapXPct, "150");
              }),
              IDOK);
    EXPECT_DOUBLE_EQ(Pattern(out)->m_gapXPercent, 150.0);
}

TEST_F(FillDlgTest, KeepProportionsReadsOnlyTheGivenCount)
{
    CShapeBrush pattern(kFillPattern);
    answers.Clear();
    EXPECT_EQ(Run(pattern, [](CFillDlg&, CDialogDriver& d) {
                  d.Click(kCtlPatRowsCols);
                  if (!d.IsChecked(kCtlPatKeep))
                      d.Click(kCtlPatKeep);
                  d.Click(kCtlPatColumnsRadio);
                  EXPECT_TRUE(d.IsVisible(kCtlPatColumns));
                  EXPECT_FALSE(d.IsVisible(kCtlPatRows));
                  d.SetText(kCtlPatRows, "junk");   // hidden and not read
                  d.SetText(kCtlPatColumns, "x");
              }),
              IDCANCEL);
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, "Invalid value");
}

}  // namespace

// Details edits the fill's own matrix: the entries typed, a bad one refused where it stands, and
// the matrix with its apply flag taken into the fill; Cancel leaves both as they were.
TEST_F(FillDlgTest, DetailsGivesTheFillItsMatrix)
{
    CShapeBrush grad(kFillGraduated);
    const auto details = [&](bool accept) {
        return [&, accept](CFillDlg&, CDialogDriver& d) {
            CModalDialogHook matrix([&](CDialog& m) {
                CDialogDriver drive(m);
                EXPECT_FALSE(drive.IsVisible(kCtlMatrixRepeats));
                drive.SetText(kCtlMatrixM11, "2");
                drive.SetText(kCtlMatrixDy, "x");
                drive.PressOK();
                const auto shown = answers.ShownIds();
                EXPECT_EQ(shown.empty() ? 0u : shown.back(), static_cast<UINT>(IDS_INVALID_VALUE));
                drive.SetText(kCtlMatrixDy, "-3.5");
                drive.Click(kCtlMatrixApplyToFill);
                if (!accept)
                    return IDCANCEL;
                return drive.PressOK() ? IDOK : IDCANCEL;
            });
            d.Click(kCtlDetails);
        };
    };
    ASSERT_EQ(Run(grad, details(true)), IDOK);
    ASSERT_NE(Grad(out), nullptr);
    EXPECT_DOUBLE_EQ(Grad(out)->m_xform.m11, 2.0);
    EXPECT_DOUBLE_EQ(Grad(out)->m_xform.dy, -3.5);
    EXPECT_DOUBLE_EQ(Grad(out)->m_xform.m22, 1.0);
    EXPECT_EQ(Grad(out)->m_transformed, 1);
    ASSERT_EQ(Run(grad, details(false)), IDOK);
    EXPECT_TRUE(Grad(out)->m_xform.IsIdentity());
    EXPECT_EQ(Grad(out)->m_transformed, 0);
}

// Both matrix dialogs show below the grid what the matrix makes of X and of Y, as pictures.
TEST_F(FillDlgTest, TheMatrixDialogsShowTheirEquations)
{
    for (UINT templateId : {static_cast<UINT>(kTemplateMatrix), kTemplateFillMatrix}) {
        SCOPED_TRACE(templateId);
        auto* dlg = new CMatrixTransformationDlg(templateId);
        dlg->Units = &units;
        dlg->IsModal = 0;
        ASSERT_TRUE(dlg->Create(templateId));
        QApplication::processEvents();
        const std::pair<UINT, const char*> equations[] = {{kPicMatrixEquationX, kBitmapMatrixEquationX},
                                                          {kPicMatrixEquationY, kBitmapMatrixEquationY}};
        for (const auto& [control, bitmap] : equations) {
            auto* picture = dynamic_cast<CBitmapButton*>(dlg->GetDlgItem(control));
            ASSERT_NE(picture, nullptr) << control;
            EXPECT_EQ(picture->BitmapName(), bitmap);
            EXPECT_TRUE(HasNamedIconResource(bitmap));
        }
        const std::string file = "matrix_transformation_" + std::to_string(templateId) + ".png";
        EXPECT_TRUE(SaveWindowImage(*dlg, PicturePath(file.c_str()).string().c_str()));
        dlg->DestroyWindow();
    }
}

// The hatch angle's dial: only a press at the pointer's tip takes hold of it; a press elsewhere
// on the dial (its edge, far from the tip) neither starts a drag nor turns the angle.
TEST_F(FillDlgTest, TheAngleDialIsDraggedByItsTipOnly)
{
    CShapeBrush hatch(kFillHatch);
    pressOK = false;
    Run(hatch, [](CFillDlg& dlg, CDialogDriver&) {
        CAngleSelectButton& dial = dlg.Dials[0];
        dial.SetAngle(0.0);
        RECT r{};
        dial.GetClientRect(&r);
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        const int radius = (std::min(r.right - r.left, r.bottom - r.top) - 2) / 2;
        ASSERT_GT(radius, 5);   // its far edge lies more than the reach from the tip
        // The far edge, opposite the tip.
        dial.OnLButtonDown(0, CPoint(cx - radius, cy));
        EXPECT_EQ(dial.Dragging, 0);
        dial.OnMouseMove(0, CPoint(cx - radius, cy));
        dial.OnLButtonUp(0, CPoint(cx - radius, cy));
        EXPECT_DOUBLE_EQ(dial.GetAngle(), 0.0);
        // At the tip: the drag turns the pointer, straight up is a quarter turn.
        dial.OnLButtonDown(0, CPoint(cx + radius - 3, cy + 2));
        EXPECT_EQ(dial.Dragging, 1);
        dial.OnMouseMove(0, CPoint(cx, cy - radius));
        dial.OnLButtonUp(0, CPoint(cx, cy - radius));
        EXPECT_NEAR(dial.GetAngle(), 3.1415926535 / 2.0, 1e-6);
        // Dragged onto the centre pixel the dial reads 0.
        dial.OnLButtonDown(0, CPoint(cx, cy - radius));
        EXPECT_EQ(dial.Dragging, 1);
        dial.OnMouseMove(0, CPoint(cx, cy));
        dial.OnLButtonUp(0, CPoint(cx, cy));
        EXPECT_DOUBLE_EQ(dial.GetAngle(), 0.0);
    });
}

// The dialog opens on a fill that a shape turned, stretched or sheared (its sample lays the
// fill's lines or tiles on the sample rectangle in the fill's own frame) and on a pattern turned
// by its Global rotation, and OK gives the fill back as it came.
TEST_F(FillDlgTest, OpensOnTurnedAndTransformedFills)
{
    const double shear = std::tan(30.0 * 3.141592653589793 / 180.0);
    const double c = std::cos(30.0 * 3.141592653589793 / 180.0), s = std::sin(30.0 * 3.141592653589793 / 180.0);
    const CShapePen motifPen(kPenStylePlain, 0.0, 10.0, RGB(0, 0, 0), 0);
    const auto transformed = [](CShapeBrush brush, const CKVXForm& m) {
        CFillVar* fill = brush.EditFill();
        fill->m_xform = m;
        fill->m_transformed = 1;
        return brush;
    };
    CShapeBrush hatch;
    hatch.SetHatch();
    CShapeBrush pattern(kFillPattern);
    auto* motif = static_cast<CPatternFillVar*>(pattern.EditFill());
    motif->m_pattern.reset(new CLine(CDPoint(0, 0), CDPoint(4, 4), &motifPen, nullptr, 1));
    CShapeBrush turnedPattern(pattern);
    static_cast<CPatternFillVar*>(turnedPattern.EditFill())->m_angle = 30.0;
    const struct {
        const char* name;
        CShapeBrush brush;
    } cases[] = {
        {"hatch turned", transformed(hatch, CKVXForm(c, s, -s, c, 0.0, 0.0))},
        {"hatch sheared", transformed(hatch, CKVXForm(1.0, 0.0, shear, 1.0, 0.0, 0.0))},
        {"pattern global rotation", turnedPattern},
        {"pattern stretched", transformed(pattern, CKVXForm(2.0, 0.0, 0.0, 1.0, 0.0, 0.0))},
        {"pattern sheared", transformed(pattern, CKVXForm(1.0, 0.0, shear, 1.0, 0.0, 0.0))},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        std::string picture = std::string("fill_settings_") + k.name + ".png";
        std::replace(picture.begin(), picture.end(), ' ', '_');
        ASSERT_EQ(Run(k.brush, [](CFillDlg&, CDialogDriver&) {}, kTemplateFillWide, picture.c_str()), IDOK);
        EXPECT_EQ(out.GetKind(), k.brush.GetKind());
        ASSERT_NE(out.GetFill(), nullptr);
        EXPECT_FALSE(out.GetFill()->IsUntransformed() && !k.brush.GetFill()->IsUntransformed());
    }
}
