/*
 * Edits a fill through one dialog with a page of controls for each kind of fill. WorkingBrush
 * holds the fill being edited and is what the sample shows, while KindBrushes keeps one brush per
 * kind, so settings survive a switch of kind and back. FillToControls carries WorkingBrush into
 * the kind's brush and the controls; ControlsToFill goes the other way, from the controls through
 * the kind's brush to WorkingBrush. Most handlers change WorkingBrush, call FillToControls and
 * then ShowPage, which depends on the Kind that FillToControls has just set. The check argument
 * separates OK and saving, which report bad input, from the live preview, which passes over it.
 */
#include "dialogs/fills/filldlg.h"

#include <cmath>
#include <cstdio>

#include "dialogs/fills/linestyledlg.h"
#include "dialogs/fills/matrixdlg.h"
#include "fills/fillfile.h"
#include "fills/hatchvar.h"
#include "fills/solidfillvar.h"
#include "fills/tilefillvar.h"
#include "platform/base/carchive.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "shell/kvappbase.h"
#include "shell/kvcolordialog.h"
#include "shell/kvproginfo.h"

IMPLEMENT_DYNAMIC(CFillDlg, CKVDialog)

namespace {

// The same digits as the dial's own kPi, so an angle turned into radians here and back again from
// a drag does not drift between the two.
constexpr double kPi = 3.1415926535;
constexpr DWORD kColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;
// The position is the kind number handed to OnFillKind, so the order must match the radio lists in
// FillToControls and ControlsToFill: none is 0, solid 1, hatch 2 and so on.
constexpr UINT kKindRadios[] = {kCtlKindNone, kCtlKindSolid, kCtlKindHatch, kCtlKindGraduated, kCtlKindTexture,
                                kCtlKindPattern};
// The position is the index into Dials. HatchToControls relies on the hatch dial being first, as
// Dials[0].
constexpr UINT kDialIds[] = {kCtlHatchDial, kCtlGradGlobalDial, kCtlGradIndividualDial, kCtlTexGlobalDial,
                             kCtlTexIndividualDial, kCtlPatGlobalDial, kCtlPatIndividualDial};
constexpr UINT kSolidPage[] = {kCtlSolidFrame, kCtlSolidColour, kCtlSolidSwatch, kCtlCncFrame, kCtlSolidAngleLabel,
                               kCtlSolidAngle, kCtlSolidAlternate, kCtlSolidNoLift, kCtlSolidOptimise};
// The sample width is not listed because the graduated, texture and pattern pages use it too;
// ShowPage shows it for all four kinds.
constexpr UINT kHatchPage[] = {kCtlHatchFrame, kCtlHatchColour, kCtlHatchSwatch, kCtlHatchLineStyle, kCtlHatchPen,
                               kCtlHatchSpacingLabel, kCtlHatchSpacing, kCtlHatchCross, kCtlHatchAlternate,
                               kCtlHatchOptimise, kCtlHatchRotationFrame, kCtlHatchAngleLabel, kCtlHatchAngle,
                               kCtlHatchDial, kCtlHatchOriginXLabel, kCtlHatchOriginX, kCtlHatchOriginYLabel,
                               kCtlHatchOriginY};
// Edits whose leaving applies the whole dialog (the live preview).
constexpr UINT kApplyOnLeave[] = {kCtlSolidAngle, kCtlHatchSpacing, kCtlHatchAngle, kCtlSampleWidth};

}  // namespace

// Only the compact template's own id selects the compact layout; any other value in the edition's
// profile gives the wide one.
UINT FillDialogTemplate()
{
    const int id = EditionProfile().FillDlgId;
    return id == static_cast<int>(kTemplateFillCompact) ? kTemplateFillCompact : kTemplateFillWide;
}

// Each kind's brush is put into its kind at once, since HatchFill() and its fellows cast the
// stored fill to the class of that kind. The handlers are tied to control ids, not windows, so
// they can be installed before the dialog has a window.
CFillDlg::CFillDlg(UINT templateId, CWnd* parent) : CKVDialog(templateId, parent)
{
    HelpPromptId = kPromptFillStyle;
    SolidBrush().SetSolid();
    HatchBrush().SetHatch();
    GradBrush().SetGraduated();
    TextureBrush().SetTexture();
    PatternBrush().SetPattern();
    InstallHandlers();
    InstallGraduatedHandlers();
    InstallTiledHandlers();
}

CFillDlg::~CFillDlg() = default;

// ---- control access -------------------------------------------------------------------------

CString CFillDlg::Text(UINT id) const { return GetDlgItemText(id); }

// A control that the template lacks is passed over. The other helpers do the same: Checked and
// SliderPos then read 0, and Show and EnableId do nothing.
void CFillDlg::SetText(UINT id, const CString& text)
{
    if (GetDlgItem(id))
        SetDlgItemText(id, text.c_str());
}

int CFillDlg::Checked(UINT id) const
{
    auto* b = dynamic_cast<CButton*>(GetDlgItem(id));
    return b && b->GetCheck() == BST_CHECKED ? 1 : 0;
}

void CFillDlg::SetChecked(UINT id, int on)
{
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(id)))
        b->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

// Gives the position of the first checked button in the list, or -1 when none is checked or
// present, so the order of the list carries the meaning.
int CFillDlg::RadioIndex(std::initializer_list<UINT> ids) const
{
    int i = 0;
    for (UINT id : ids) {
        if (Checked(id))
            return i;
        ++i;
    }
    return -1;
}

// Writes every button, not just the chosen one, so exactly one ends up checked: index 2 of six
// checks the third and clears the rest. An index outside the list, such as -1, clears them all.
void CFillDlg::SetRadio(std::initializer_list<UINT> ids, int index)
{
    int i = 0;
    for (UINT id : ids)
        SetChecked(id, i++ == index);
}

void CFillDlg::Show(UINT id, bool shown)
{
    if (CWnd* w = GetDlgItem(id))
        w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CFillDlg::Show(std::initializer_list<UINT> ids, bool shown)
{
    for (UINT id : ids)
        Show(id, shown);
}

void CFillDlg::EnableId(UINT id, bool on)
{
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(on);
}

int CFillDlg::SliderPos(UINT id) const
{
    auto* s = dynamic_cast<CSliderCtrl*>(GetDlgItem(id));
    return s ? s->GetPos() : 0;
}

void CFillDlg::SetSliderPos(UINT id, int pos)
{
    if (auto* s = dynamic_cast<CSliderCtrl*>(GetDlgItem(id)))
        s->SetPos(pos);
}

void CFillDlg::Focus(UINT id)
{
    if (CWnd* w = GetDlgItem(id))
        GotoDlgCtrl(w);
}

// The result is FALSE whether or not the message is shown, so a caller can write "return
// Refuse(...)" to report, move the focus to the field and fail in one step. With check 0 it fails
// silently.
BOOL CFillDlg::Refuse(int messageId, UINT id, int check)
{
    if (check) {
        KVMessageBoxId(messageId, 0, MB_OK | MB_ICONEXCLAMATION);
        Focus(id);
    }
    return FALSE;
}

// The limits go along both as numbers and cut to integers, so 2.5 travels as 2.5 and as 2; kind
// tells the report what sort of value was expected.
BOOL CFillDlg::RefuseRange(double lower, double upper, int kind, UINT id, int check)
{
    if (check)
        ReportInvalidNumber(lower, upper, static_cast<int>(lower), static_cast<int>(upper), kind, GetDlgItem(id), 0);
    return FALSE;
}

// Units is optional: without it the dialog formats and parses with its own default units, so both
// directions agree on one set.
const CUnits& CFillDlg::U() const { return Units ? *Units : m_defaultUnits; }

CString CFillDlg::FormatLength(double mm) const
{
    CString s;
    U().FormatLength(mm, s);
    return s;
}

CString CFillDlg::FormatDirection(double degrees) const
{
    CString s;
    U().FormatDirection(degrees, s);
    return s;
}

CString CFillDlg::FormatNumber(double v) const
{
    CString s;
    U().FormatNumber(v, s);
    return s;
}

CString CFillDlg::FormatInt(int v) const
{
    CString s;
    U().FormatInt(v, s);
    return s;
}

// v is written only on success, so a caller may preset it or reuse one variable for several
// fields. Infinite and not-a-number results are refused along with parse errors. ParseDirection
// and ParseNumber keep the same rule; ParseInt needs no finiteness test.
bool CFillDlg::ParseLength(UINT id, double& v) const
{
    int error = 0;
    const double r = U().ParseLength(Text(id), &error);
    if (error || !std::isfinite(r))
        return false;
    v = r;
    return true;
}

bool CFillDlg::ParseDirection(UINT id, double& v) const
{
    int error = 0;
    const double r = U().ParseDirection(Text(id), &error);
    if (error || !std::isfinite(r))
        return false;
    v = r;
    return true;
}

bool CFillDlg::ParseNumber(UINT id, double& v) const
{
    int error = 0;
    const double r = U().ParseNumber(Text(id), &error);
    if (error || !std::isfinite(r))
        return false;
    v = r;
    return true;
}

bool CFillDlg::ParseInt(UINT id, int& v) const
{
    int error = 0;
    const int r = U().ParseInt(Text(id), &error);
    if (error)
        return false;
    v = r;
    return true;
}

// ---- the fills of the kinds ---------------------------------------------------------------------

CHatchVar* CFillDlg::HatchFill() { return dynamic_cast<CHatchVar*>(KindBrushes[1].EditFill()); }
// Like its neighbours, this gives null when the slot holds no fill or one of another class, so
// callers test the result. The non-const forms go through EditFill and may be written to; the
// const forms only read through GetFill.
CGraduatedFillVar* CFillDlg::GradFill() { return dynamic_cast<CGraduatedFillVar*>(KindBrushes[2].EditFill()); }
CTextureFillVar* CFillDlg::TextureFill() { return dynamic_cast<CTextureFillVar*>(KindBrushes[3].EditFill()); }
CPatternFillVar* CFillDlg::PatternFill() { return dynamic_cast<CPatternFillVar*>(KindBrushes[4].EditFill()); }
const CHatchVar* CFillDlg::HatchFill() const { return dynamic_cast<const CHatchVar*>(KindBrushes[1].GetFill()); }
const CGraduatedFillVar* CFillDlg::GradFill() const
{
    return dynamic_cast<const CGraduatedFillVar*>(KindBrushes[2].GetFill());
}
const CTextureFillVar* CFillDlg::TextureFill() const
{
    return dynamic_cast<const CTextureFillVar*>(KindBrushes[3].GetFill());
}
const CPatternFillVar* CFillDlg::PatternFill() const
{
    return dynamic_cast<const CPatternFillVar*>(KindBrushes[4].GetFill());
}

// Kinds count from 1 and slots from 0, so hatch, kind 2, is slot 1. No fill and kinds beyond
// pattern have no slot and give null; a caller that dereferences the result must have ruled these
// out first.
CShapeBrush* CFillDlg::BrushOfKind(int kind)
{
    return kind >= kFillSolid && kind <= kFillPattern ? &KindBrushes[static_cast<size_t>(kind - 1)] : nullptr;
}

// The sample draws WorkingBrush, not the kind's brush, so a handler that edits a kind's brush has
// to bring WorkingBrush up to date before calling this.
void CFillDlg::RepaintSample(int erase) { Sample.SetBrush(WorkingBrush, erase); }

// ---- handlers ---------------------------------------------------------------------------------

void CFillDlg::InstallHandlers()
{
    for (int k = 0; k < 6; ++k)
        OnCommandId(kKindRadios[k], [this, k] { OnFillKind(k); });
    OnCommandId(kCtlFillApply, [this] { ApplyControls(); });
    OnCommandId(kCtlHatchCross, [this] { ApplyControls(); });
    // Leaving one of these fields applies the whole dialog, not just that field.
    for (UINT id : kApplyOnLeave)
        OnNotify(id, EN_KILLFOCUS, [this] { ApplyControls(); });
    OnCommandId(kCtlFillSetDefaults, [this] { OnSetDefaults(); });
    // The source pointer is read when the button is pressed, not when the handler is installed, so
    // the caller can set it after construction.
    OnCommandId(kCtlMatchCurrent, [this] { OnMatchFill(MatchCurrent); });
    OnCommandId(kCtlMatchText, [this] { OnMatchFill(MatchText); });
    OnCommandId(kCtlMatchBoundary, [this] { OnMatchFill(MatchBoundary); });
    OnCommandId(kCtlDetails, [this] { OnDetails(); });
    OnCommandId(kCtlSaveFill, [this] { OnSaveFill(); });
    OnCommandId(kCtlLoadFill, [this] { OnLoadFill(); });
    OnCommandId(kCtlSolidColour, [this] { OnColour(kFillSolid); });
    OnCommandId(kCtlHatchColour, [this] { OnColour(kFillHatch); });
    OnCommandId(kCtlHatchLineStyle, [this] { OnHatchLineStyle(); });
}

BOOL CFillDlg::OnInitDialog()
{
    Sample.SubclassDlgItem(kCtlFillSample, this);
    Sample.LineTypes = LineTypes;
    SolidSwatch.SubclassDlgItem(kCtlSolidSwatch, this);
    HatchSwatch.SubclassDlgItem(kCtlHatchSwatch, this);
    StopSwatch.SubclassDlgItem(kCtlGradStopSwatch, this);
    CentreSwatch.SubclassDlgItem(kCtlGradCentreSwatch, this);
    GradBackSwatch.SubclassDlgItem(kCtlGradBackSwatch, this);
    TexBackSwatch.SubclassDlgItem(kCtlTexBackSwatch, this);
    PatBackSwatch.SubclassDlgItem(kCtlPatBackSwatch, this);
    HatchPen.SubclassDlgItem(kCtlHatchPen, this);
    HatchPen.LineTypes = LineTypes;
    Markers.SubclassDlgItem(kCtlGradMarkers, this);
    ColourBar.SubclassDlgItem(kCtlGradColourBar, this);
    ColourBar.LineTypes = LineTypes;
    Stops.SubclassDlgItem(kCtlGradStops, this);
    // Dials must not outgrow kDialIds, which is indexed alongside it. Each dial carries its
    // control id because all of them report to the one OnAngleChanged, which tells them apart by
    // it.
    for (size_t i = 0; i < Dials.size(); ++i) {
        Dials[i].SubclassDlgItem(kDialIds[i], this);
        Dials[i].Id = kDialIds[i];
        Dials[i].OnChanged = [this](double a, UINT id) { OnAngleChanged(a, id); };
    }
    // The gradient controls point at the graduated kind's own brush, not at WorkingBrush, so that
    // brush must live as long as they do and their drags are passed on through RefreshGraduated.
    Markers.SetBrush(&GradBrush());
    ColourBar.SetBrush(&GradBrush());
    Stops.SetBrush(&GradBrush());
    Stops.OnSelected = [this] { OnStopSelected(); };
    Stops.OnDragged = [this](int erase) { RefreshGraduated(0, erase); };
    Markers.OnSelected = [this] { OnBlendMarkerSelected(); };
    Markers.OnDragged = [this] { RefreshGraduated(0, 0); };
    CKVDialog::OnInitDialog();
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(kCtlGradVerticesSpin)))
        spin->SetRange(kFillVerticesMin, kFillVerticesSpinMax);
    for (UINT id : {kCtlGradFocusSlider, kCtlGradScaleSlider, kCtlGradFactorSlider, kCtlGradOffsetXSlider,
                    kCtlGradOffsetYSlider, kCtlGradFocusXSlider, kCtlGradFocusYSlider, kCtlPatOffsetPctSlider,
                    kCtlPatGapXPctSlider, kCtlPatGapYPctSlider})
        if (auto* s = dynamic_cast<CSliderCtrl*>(GetDlgItem(id)))
            s->SetRange(0, 100);
    // A match button without a source brush is greyed; OnMatchFill also ignores a null source.
    EnableId(kCtlMatchCurrent, MatchCurrent != nullptr);
    EnableId(kCtlMatchText, MatchText != nullptr);
    EnableId(kCtlMatchBoundary, MatchBoundary != nullptr);
    // Comes after the subclassing and the slider ranges, because it writes into those controls.
    // ShowPage follows since it reads the Kind set here.
    FillToControls(1);
    ShowPage();
    return TRUE;
}

// ---- showing and taking -----------------------------------------------------------------------

void CFillDlg::FillToControls(int erase)
{
    // A count rather than a flag, raised before the first control is written and lowered after the
    // last, so nested calls stay balanced.
    ++m_showing;
    Kind = WorkingBrush.GetKind();
    // A screen hatch has no page of its own here.
    if (Kind > kFillPattern)
        Kind = kFillNone;
    // Kind doubles as the position in this list. For a screen hatch the "none" button is set,
    // while WorkingBrush itself keeps the hatch until the controls are next read.
    SetRadio({kCtlKindNone, kCtlKindSolid, kCtlKindHatch, kCtlKindGraduated, kCtlKindTexture, kCtlKindPattern}, Kind);
    switch (Kind) {
    case kFillSolid: SolidToControls(); break;
    case kFillHatch: HatchToControls(); break;
    case kFillGraduated: GraduatedToControls(); break;
    case kFillTexture:
    case kFillPattern: TiledToControls(Kind); break;
    default: break;
    }
    --m_showing;
    RepaintSample(erase);
}

void CFillDlg::SolidToControls()
{
    // The kind's brush takes the working fill before the controls do, so a fill that was loaded,
    // matched or reset is also what a later return to this kind brings back.
    SolidBrush().CopyFrom(WorkingBrush);
    const auto* f = dynamic_cast<const CSolidFillVar*>(WorkingBrush.GetFill());
    if (!f)
        return;
    SolidSwatch.SetColour(f->m_colour);
    SetText(kCtlSolidAngle, FormatDirection(f->m_passAngle));
    SetChecked(kCtlSolidAlternate, f->m_alternateDirection);
    // The box says "no lift" while the fill stores "lift", so the value is inverted here and again
    // in SolidFromControls.
    SetChecked(kCtlSolidNoLift, !f->m_toolLift);
    SetChecked(kCtlSolidOptimise, f->m_optimiseOrder);
}

void CFillDlg::HatchToControls()
{
    HatchBrush().CopyFrom(WorkingBrush);
    const CHatchVar* h = HatchFill();
    if (!h)
        return;
    HatchSwatch.SetColour(h->m_pen.m_colour);
    SetText(kCtlHatchSpacing, FormatLength(h->m_spacing));
    SetText(kCtlSampleWidth, FormatLength(h->m_sampleWidth));
    SetText(kCtlHatchAngle, FormatDirection(h->m_angle));
    // The fill keeps degrees and the dial radians: 90 becomes about 1.5708. SetAngle does not call
    // OnChanged, so this does not come back as a drag.
    Dials[0].SetAngle(h->m_angle * kPi / 180.0);
    SetText(kCtlHatchOriginX, FormatLength(h->m_origin.x));
    SetText(kCtlHatchOriginY, FormatLength(h->m_origin.y));
    SetChecked(kCtlHatchCross, h->m_crossHatch);
    SetChecked(kCtlHatchAlternate, h->m_alternateDirection);
    SetChecked(kCtlHatchOptimise, h->m_optimiseOrder);
    // The transform has no controls on the page, so it is held in these two members. OnDetails
    // edits them, ShowPage tests them and HatchFromControls writes them back into the fill.
    TransformedCopy = h->m_transformed;
    TransformCopy = h->m_xform;
    HatchPen.SetPen(h->m_pen);
}

int CFillDlg::ControlsToFill(int check)
{
    Kind = RadioIndex({kCtlKindNone, kCtlKindSolid, kCtlKindHatch, kCtlKindGraduated, kCtlKindTexture,
                       kCtlKindPattern});
    // With no radio checked the working fill's kind stands in; a kind beyond pattern has no page
    // and counts as no fill.
    if (Kind < 0)
        Kind = WorkingBrush.GetKind() <= kFillPattern ? WorkingBrush.GetKind() : kFillNone;
    int ok = 1;
    switch (Kind) {
    case kFillSolid: ok = SolidFromControls(check); break;
    case kFillHatch: ok = HatchFromControls(check); break;
    case kFillGraduated: ok = GraduatedFromControls(check); break;
    case kFillTexture:
    case kFillPattern: ok = TiledFromControls(Kind, check); break;
    // No fill has no brush among KindBrushes, so it returns before the copy below, which
    // dereferences BrushOfKind.
    default: WorkingBrush.SetNone(); return 1;
    }
    // A refused field leaves WorkingBrush as it was, though fields read before it may already be
    // stored in the kind's brush.
    if (!ok)
        return 0;
    WorkingBrush.CopyFrom(*BrushOfKind(Kind));
    WorkingBrush.EnforceMinimum();
    return 1;
}

int CFillDlg::SolidFromControls(int check)
{
    auto* f = dynamic_cast<CSolidFillVar*>(SolidBrush().EditFill());
    if (!f)
        return 1;
    double angle = 0.0;
    // A bad angle stops the method only when check is set; otherwise the stored angle stays and
    // the remaining controls are still taken.
    if (ParseDirection(kCtlSolidAngle, angle))
        f->m_passAngle = angle;
    else if (check)
        return Refuse(kStrFillInvalidAngle, kCtlSolidAngle, check);
    f->m_alternateDirection = Checked(kCtlSolidAlternate);
    f->m_toolLift = !Checked(kCtlSolidNoLift);
    f->m_optimiseOrder = Checked(kCtlSolidOptimise);
    return 1;
}

int CFillDlg::HatchFromControls(int check)
{
    CHatchVar* h = HatchFill();
    if (!h)
        return 1;
    double v = 0.0;
    // Spacing is read first because the limits of the sample width below are computed from it.
    // Zero and negative spacings count as invalid.
    if (ParseLength(kCtlHatchSpacing, v) && v > 0.0)
        h->m_spacing = v;
    else if (check)
        return Refuse(IDS_INVALID_POSITIVE_LENGTH, kCtlHatchSpacing, check);
    if (ParseDirection(kCtlHatchAngle, v))
        h->m_angle = v;
    else if (check)
        return Refuse(kStrFillInvalidAngle, kCtlHatchAngle, check);
    double x = 0.0, y = 0.0;
    const bool xOk = ParseLength(kCtlHatchOriginX, x);
    if (!xOk && check)
        return Refuse(kStrFillInvalidValue, kCtlHatchOriginX, check);
    const bool yOk = ParseLength(kCtlHatchOriginY, y);
    if (!yOk && check)
        return Refuse(kStrFillInvalidValue, kCtlHatchOriginY, check);
    // The origin changes only as a pair: if either coordinate fails to parse, both keep their
    // stored values.
    if (xOk && yOk)
        h->m_origin = CDPoint(x, y);
    // Takes the spacing now in the fill, whether just read or kept. With a spacing of 5 the sample
    // width must lie from 5 to 5 times kHatchSampleWidthFactor, both ends included.
    const double s = h->m_spacing;
    if (ParseLength(kCtlSampleWidth, v) && v >= s && v <= kHatchSampleWidthFactor * s) {
        h->m_sampleWidth = v;
    } else if (check) {
        return RefuseRange(s, kHatchSampleWidthFactor * s, kInvalidLength, kCtlSampleWidth, check);
    } else if (ParseLength(kCtlSampleWidth, v) && v > kHatchSampleWidthFactor * s) {
        h->m_sampleWidth = kHatchSampleWidthFactor * s;
    }
    h->m_crossHatch = Checked(kCtlHatchCross);
    h->m_alternateDirection = Checked(kCtlHatchAlternate);
    h->m_optimiseOrder = Checked(kCtlHatchOptimise);
    h->m_transformed = TransformedCopy;
    h->m_xform = TransformCopy;
    return 1;
}

// Reads without messages, then writes everything back, so the fields show what was really taken.
// If a spacing of 5 is overtyped with letters, the 5 stays in the fill and returns to the field.
void CFillDlg::ApplyControls()
{
    ControlsToFill(0);
    FillToControls(1);
    ShowPage();
}

// ---- which controls are shown -------------------------------------------------------------

void CFillDlg::ShowSolidPage(bool show)
{
    for (UINT id : kSolidPage)
        Show(id, show);
}

void CFillDlg::ShowHatchPage(bool show)
{
    for (UINT id : kHatchPage)
        Show(id, show);
    Show(kCtlHatchOriginFrame, show);
}

void CFillDlg::ShowPage()
{
    Show(kCtlKindNone, NoFillShown != 0);
    ShowSolidPage(Kind == kFillSolid);
    ShowHatchPage(Kind == kFillHatch);
    ShowGraduatedPage(Kind == kFillGraduated);
    ShowTexturePage(Kind == kFillTexture);
    ShowPatternPage(Kind == kFillPattern);
    const bool tiledOrHatch = Kind >= kFillHatch && Kind <= kFillPattern;
    Show({kCtlSampleWidthLabel, kCtlSampleWidth}, tiledOrHatch);
    // The transform note and the Details button appear only when there is a transform to show, so
    // resetting the matrix to identity in that dialog hides them.
    const bool transformed = tiledOrHatch && !TransformCopy.IsIdentity();
    Show({kCtlTransformedLabel, kCtlDetails}, transformed);
}

// ---- kind choice and frame buttons ------------------------------------------------------------

void CFillDlg::OnFillKind(int kind)
{
    if (kind == kFillNone)
        WorkingBrush.SetNone();
    else if (CShapeBrush* b = BrushOfKind(kind))
        WorkingBrush.CopyFrom(*b);
    FillToControls(1);
    ShowPage();
}

void CFillDlg::OnOK()
{
    // On a refusal the base OnOK is not reached, so the dialog stays open.
    if (!ControlsToFill(1))
        return;
    CKVDialog::OnOK();
}

void CFillDlg::OnSetDefaults()
{
    // Brings WorkingBrush to the kind the radios show before it is reset.
    ControlsToFill(0);
    WorkingBrush.ResetDefaults();
    FillToControls(1);
    ShowPage();
}

// Copies the whole source fill, kind included, so the dialog may move to another page. The source
// itself is not changed.
void CFillDlg::OnMatchFill(const CShapeBrush* source)
{
    if (!source)
        return;
    WorkingBrush.CopyFrom(*source);
    FillToControls(1);
    ShowPage();
}

void CFillDlg::OnColour(int kind)
{
    CShapeBrush* b = BrushOfKind(kind);
    if (!b)
        return;
    CKVColorDialog dlg(b->GetFillColour(), kColourDialogFlags, this);
    dlg.Title = LoadStringOrMissing(kStrFillColourCaption);
    if (dlg.DoModal() != IDOK)
        return;
    const COLORREF colour = dlg.GetColor();
    // The colour goes to the kind's brush, and to WorkingBrush only when that is of the same kind.
    // The other controls are not read, so text still being typed stays as it is.
    b->SetFillColour(colour);
    if (WorkingBrush.GetKind() == kind)
        WorkingBrush.SetFillColour(colour);
    (kind == kFillSolid ? SolidSwatch : HatchSwatch).SetColour(colour);
    RepaintSample(kind == kFillHatch ? 1 : 0);
}

// The line style dialog edits a copy of the pen, so Cancel changes neither the pen nor
// DefaultPenWidth. On OK the pen goes to both brushes to keep them in step.
void CFillDlg::OnHatchLineStyle()
{
    CHatchVar* h = HatchFill();
    if (!h)
        return;
    CLineStyleDlg dlg(this);
    dlg.Pen.CopyFrom(h->m_pen);
    dlg.LineTypes = LineTypes;
    dlg.Units = Units;
    dlg.DefaultWidth = DefaultPenWidth;
    dlg.Mode = kLineStyleHatchPen;
    if (dlg.DoModal() != IDOK)
        return;
    HatchBrush().SetFillPen(dlg.Pen);
    if (WorkingBrush.IsHatch())
        WorkingBrush.SetFillPen(dlg.Pen);
    DefaultPenWidth = dlg.DefaultWidth;
    HatchPen.SetPen(dlg.Pen);
    RepaintSample(1);
}

void CFillDlg::OnDetails()
{
    CMatrixTransformationDlg dlg(kTemplateFillMatrix, this);
    dlg.m_matrix = TransformCopy;
    dlg.m_applyToFill = TransformedCopy;
    dlg.Units = Units;
    if (dlg.DoModal() != IDOK)
        return;
    TransformCopy = dlg.m_matrix;
    TransformedCopy = dlg.m_applyToFill;
    // The new transform reaches the fill through the usual reading of the controls, and the page
    // is then shown again to suit it.
    ApplyControls();
}

// Runs throughout a drag, so it sets just the one angle, its edit field and the sample instead of
// applying the whole dialog. The dial's radians become degrees: 3.1415926535 gives 180.
void CFillDlg::OnAngleChanged(double radians, UINT dialId)
{
    const double degrees = radians * 180.0 / kPi;
    int kind = kFillNone;
    UINT edit = 0;
    switch (dialId) {
    case kCtlHatchDial:
        if (CHatchVar* h = HatchFill())
            h->m_angle = degrees;
        kind = kFillHatch, edit = kCtlHatchAngle;
        break;
    case kCtlGradGlobalDial:
        if (auto* g = GradFill())
            g->m_angle = degrees;
        kind = kFillGraduated, edit = kCtlGradGlobal;
        break;
    case kCtlGradIndividualDial:
        if (auto* g = GradFill())
            g->m_tileRotation = degrees;
        kind = kFillGraduated, edit = kCtlGradIndividual;
        break;
    case kCtlTexGlobalDial:
        if (auto* t = TextureFill())
            t->m_angle = degrees;
        kind = kFillTexture, edit = kCtlTexGlobal;
        break;
    case kCtlTexIndividualDial:
        if (auto* t = TextureFill())
            t->m_tileRotation = degrees;
        kind = kFillTexture, edit = kCtlTexIndividual;
        break;
    case kCtlPatGlobalDial:
        if (auto* p = PatternFill())
            p->m_angle = degrees;
        kind = kFillPattern, edit = kCtlPatGlobal;
        break;
    case kCtlPatIndividualDial:
        if (auto* p = PatternFill())
            p->m_tileRotation = degrees;
        kind = kFillPattern, edit = kCtlPatIndividual;
        break;
    default: return;
    }
    SetText(edit, FormatDirection(degrees));
    // Every case that gets here has set a kind from hatch to pattern, so BrushOfKind cannot give
    // null; an unknown dial has already returned.
    WorkingBrush.CopyFrom(*BrushOfKind(kind));
    const auto* g = GradFill();
    // A graduated fill that is not adapted is repainted without erasing; every other fill asks for
    // an erase.
    const bool unshaped = kind == kFillGraduated && g && !g->m_adapted;
    RepaintSample(unshaped ? 0 : 1);
}

// ---- fill files -------------------------------------------------------------------------------

void CFillDlg::OnSaveFill()
{
    // Set before the file is handled, because SerializeSettings chooses what to read or write by
    // FileKind.
    FileKind = kFillFileFill;
    if (!ControlsToFill(1))
        return;
    // Remembered so that the keyboard focus can go back to the same control after saving.
    CWnd* focus = CWnd::GetFocus();
    OnSavePreset(kStrFillSaveTitle, kStrFillExtension, kStrFillFilter);
    if (focus)
        focus->SetFocus();
}

void CFillDlg::OnLoadFill()
{
    FileKind = kFillFileFill;
    // The controls are refreshed only when a source was opened; otherwise the dialog keeps what it
    // shows.
    if (OpenFillSource(kStrFillLoadTitle, kStrFillExtension, kStrFillFilter)) {
        FillToControls(1);
        ShowPage();
    }
}

void CFillDlg::SerializeSettings(CArchive& ar, int abortMode, int* aborted)
{
    // A pattern source can only be read: storing with this FileKind falls through to the next test
    // and writes nothing.
    if (FileKind == kFillFilePattern && ar.IsLoading()) {
        ReadPatternSource(ar, abortMode, aborted);
        return;
    }
    if (FileKind != kFillFileFill)
        return;
    CKVFillFile file;
    // One path serves both directions: the working fill goes in so that it can be stored, and the
    // file's brush comes back out so that a loaded one takes its place. The controls are not
    // touched here; OnLoadFill refreshes them.
    file.brush.CopyFrom(WorkingBrush);
    file.SerializeEx(ar, abortMode, aborted);
    WorkingBrush.CopyFrom(file.brush);
}
