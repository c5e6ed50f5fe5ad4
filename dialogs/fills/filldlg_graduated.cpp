// The graduated page of the fill settings dialog.
#include <algorithm>
#include <cmath>

#include "dialogs/fills/filldlg.h"
#include "fills/tilefillvar.h"
#include "platform/base/stringtable.h"
#include "shell/kvcolordialog.h"

namespace {

// Edits a graduated fill through the dialog's controls. Handlers change the graduated brush, which
// the marker, colour bar and stop buttons also edit directly; the result is then copied to
// WorkingBrush and the sample is repainted. Choices that alter the page take the longer way
// through RefreshGraduated, which refills the controls and may lay the page out again.
// GraduatedToControls and GraduatedFromControls are the two directions between fill and fields,
// and ShowGraduatedPage decides which fields a combination of type, sizing and blend has on view.
// The three must agree on radio order and on which fields count.
constexpr double kPi = 3.1415926535;
// CC_RGBINIT starts the colour dialog on the colour handed to it, and CC_FULLOPEN opens it with
// the custom colour part unfolded.
constexpr DWORD kColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;
constexpr DWORD kOpaque = 0xFF000000u;

// Adding a half before the cast rounds a fraction from 0 up to the nearest whole percent, as the
// cast alone would cut it off: 0.256 gives 26.1 and so 26.
int Percent(float fraction) { return static_cast<int>(fraction * 100.0f + 0.5f); }

// The two layouts hold red and blue at opposite ends, so the value can't be passed on as it is:
// 0xFF102030 becomes 0x00302010. The alpha byte is dropped, as a COLORREF has no place for it.
COLORREF ArgbToColorref(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// The reverse of ArgbToColorref, with alpha set to full: 0x00302010 becomes 0xFF102030. A colour
// that went through the colour dialog therefore comes back opaque, whatever alpha it had before.
DWORD ColorrefToArgb(COLORREF c)
{
    return kOpaque | (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) | GetBValue(c);
}

}  // namespace

// Binds the page's controls to their handlers. Radio buttons and check boxes go through
// OnGradChoice, plain fields through ApplyControls, and fields that share a value with a slider,
// spin button, marker or stop through handlers of their own that keep the pair in step.
void CFillDlg::InstallGraduatedHandlers()
{
    // Captures by value, since the handler runs long after this method has returned and its loop
    // variables are gone.
    const auto choice = [this](UINT id, std::function<void(CGraduatedFillVar&)> set, int page, int erase) {
        OnCommandId(id, [this, set, page, erase] { OnGradChoice(set, page, erase); });
    };
    // The position in the array is the value stored in the fill, so the order here has to match
    // the lists given to SetRadio and RadioIndex. The same holds for the sizing, shape, blend and
    // flip arrays below.
    const UINT types[] = {kCtlGradLinear, kCtlGradShape, kCtlGradRadial};
    for (int i = 0; i < 3; ++i)
        choice(types[i], [i](CGraduatedFillVar& g) { g.m_gradientType = i; }, 1, 1);
    const UINT sizing[] = {kCtlGradAuto, kCtlGradFixed, kCtlGradRowsCols, kCtlGradRepeats};
    for (int i = 0; i < 4; ++i)
        choice(sizing[i], [i](CGraduatedFillVar& g) { g.m_sizeMode = i; }, 1, 1);
    // An erase of -1 leaves the decision to OnGradChoice, which takes it from the fill's
    // m_adapted.
    choice(kCtlGradXSizeRadio, [](CGraduatedFillVar& g) { g.m_aspectDriver = 0; }, 1, -1);
    choice(kCtlGradYSizeRadio, [](CGraduatedFillVar& g) { g.m_aspectDriver = 1; }, 1, -1);
    choice(kCtlGradColumnsRadio, [](CGraduatedFillVar& g) { g.m_repeatDriver = 0; }, 1, -1);
    choice(kCtlGradRowsRadio, [](CGraduatedFillVar& g) { g.m_repeatDriver = 1; }, 1, -1);
    const UINT shapes[] = {kCtlGradContour, kCtlGradCircle, kCtlGradEllipse, kCtlGradSquare,
                           kCtlGradRectangle, kCtlGradPolygon, kCtlGradStar};
    for (int i = 0; i < 7; ++i)
        choice(shapes[i], [i](CGraduatedFillVar& g) { g.m_contourKind = i; }, 1, 1);
    // The box is read when the click arrives, not when the handler is installed, so the setter
    // needs the dialog as well as the fill.
    choice(kCtlGradUseBlends, [this](CGraduatedFillVar& g) { g.m_useBlend = Checked(kCtlGradUseBlends); }, 1, 1);
    const UINT blends[] = {kCtlGradBell, kCtlGradTriangular, kCtlGradCustom};
    for (int i = 0; i < 3; ++i)
        choice(blends[i], [i](CGraduatedFillVar& g) { g.m_blendMode = i; }, 1, 1);
    const UINT flips[] = {kCtlGradStandard, kCtlGradFlipX, kCtlGradFlipY, kCtlGradFlipXY};
    for (int i = 0; i < 4; ++i)
        choice(flips[i], [i](CGraduatedFillVar& g) { g.m_layout = i; }, 1, 1);
    choice(kCtlGradAlternate, [this](CGraduatedFillVar& g) { g.m_reflect = Checked(kCtlGradAlternate); }, 1, 1);
    choice(kCtlGradTransparent,
           [this](CGraduatedFillVar& g) { g.m_transparentBackground = Checked(kCtlGradTransparent); }, 1, 1);
    // The page is not laid out again here, because ShowGraduatedPage makes no control depend on
    // the gamma setting.
    choice(kCtlGradGamma, [this](CGraduatedFillVar& g) { g.m_gammaCorrection = Checked(kCtlGradGamma); }, 0, 1);

    for (UINT id : {kCtlGradIndividual, kCtlGradGlobal, kCtlGradXSize, kCtlGradYSize, kCtlGradColumns, kCtlGradRows,
                    kCtlGradRepeatCount, kCtlGradShiftX, kCtlGradShiftY})
        OnNotify(id, EN_KILLFOCUS, [this] { ApplyControls(); });
    OnCommandId(kCtlGradWithContour, [this] { ApplyControls(); });

    // The centre fields pass false and ignore a number out of range, while the focus fields pass
    // true and have it clamped.
    OnNotify(kCtlGradOffsetX, EN_KILLFOCUS,
             [this] { OnGradPercentLeft(kCtlGradOffsetX, kCtlGradOffsetXSlider, &CGraduatedFillVar::m_centreX, false); });
    OnNotify(kCtlGradOffsetY, EN_KILLFOCUS,
             [this] { OnGradPercentLeft(kCtlGradOffsetY, kCtlGradOffsetYSlider, &CGraduatedFillVar::m_centreY, false); });
    OnNotify(kCtlGradFocusX, EN_KILLFOCUS,
             [this] { OnGradPercentLeft(kCtlGradFocusX, kCtlGradFocusXSlider, &CGraduatedFillVar::m_focusX, true); });
    OnNotify(kCtlGradFocusY, EN_KILLFOCUS,
             [this] { OnGradPercentLeft(kCtlGradFocusY, kCtlGradFocusYSlider, &CGraduatedFillVar::m_focusY, true); });
    for (UINT id : {kCtlGradBlendPos, kCtlGradFactor, kCtlGradFocus, kCtlGradScale})
        OnNotify(id, EN_KILLFOCUS, [this, id] { OnGradBlendValueLeft(id); });
    OnNotify(kCtlGradStopPos, EN_KILLFOCUS, [this] { OnGradStopPositionLeft(); });
    OnNotify(kCtlGradVertices, EN_KILLFOCUS, [this] { OnGradVerticesLeft(); });
    OnNotify(kCtlGradVerticesSpin, NM_SPIN_CHANGED, [this] { OnGradVerticesSpin(); });
    for (UINT id : {kCtlGradOffsetXSlider, kCtlGradOffsetYSlider, kCtlGradFocusXSlider, kCtlGradFocusYSlider,
                    kCtlGradFactorSlider, kCtlGradFocusSlider, kCtlGradScaleSlider})
        OnNotify(id, NM_SLIDER_CHANGED, [this, id] { OnGradSlider(id); });

    OnCommandId(kCtlGradStopColour, [this] { OnGradStopColour(); });
    OnCommandId(kCtlGradAddColour, [this] { OnGradAddColour(); });
    // A refresh follows only when a stop was really removed. The page is laid out again because
    // the Remove button depends on how many stops are left.
    OnCommandId(kCtlGradRemoveColour, [this] {
        if (Stops.RemoveSelected())
            RefreshGraduated(1, 1);
    });
    OnCommandId(kCtlGradAddBlend, [this] {
        if (Markers.AddMarker())
            RefreshGraduated(1, 1);
    });
    OnCommandId(kCtlGradRemoveBlend, [this] {
        if (Markers.RemoveSelected())
            RefreshGraduated(1, 1);
    });
    OnCommandId(kCtlGradCentreColour, [this] { OnGradCentreColour(); });
    OnCommandId(kCtlGradBackColour, [this] { OnGradBackColour(); });
}

// The copy has to come first: GraduatedToControls copies WorkingBrush back over the graduated
// brush, so an edit that had not reached WorkingBrush would be lost there. The page is laid out
// last, from the fill as it then stands.
void CFillDlg::RefreshGraduated(int showPage, int erase)
{
    WorkingBrush.CopyFrom(GradBrush());
    FillToControls(erase);
    if (showPage)
        ShowPage();
}

// Applies one setter to the graduated fill and refreshes the dialog; without a graduated fill
// nothing happens. An erase below zero is resolved after the setter has run and before the refresh
// copies the brushes.
void CFillDlg::OnGradChoice(std::function<void(CGraduatedFillVar&)> set, int showPage, int erase)
{
    CGraduatedFillVar* g = GradFill();
    if (!g)
        return;
    set(*g);
    if (erase < 0)
        erase = g->m_adapted ? 1 : 0;
    RefreshGraduated(showPage, erase);
}

// Takes the working brush over as the graduated brush and writes its values to the controls. The
// fill pointer is fetched after the copy, so it belongs to the fill that was just taken over.
void CFillDlg::GraduatedToControls()
{
    GradBrush().CopyFrom(WorkingBrush);
    CGraduatedFillVar* g = GradFill();
    // The three buttons are given the graduated brush and not WorkingBrush. What they change must
    // therefore be copied to WorkingBrush by the handler that called them. They are set before the
    // test for a fill, so they follow the brush even when it holds no graduated one.
    Markers.SetBrush(&GradBrush());
    ColourBar.SetBrush(&GradBrush());
    Stops.SetBrush(&GradBrush());
    Markers.Repaint(1);
    ColourBar.Repaint(0);
    Stops.Repaint(0);
    if (!g)
        return;
    SetRadio({kCtlGradLinear, kCtlGradShape, kCtlGradRadial}, g->m_gradientType);
    SetChecked(kCtlGradWithContour, g->m_contourStored);
    SetRadio({kCtlGradAuto, kCtlGradFixed, kCtlGradRowsCols, kCtlGradRepeats}, g->m_sizeMode);
    SetRadio({kCtlGradXSizeRadio, kCtlGradYSizeRadio}, g->m_aspectDriver);
    SetRadio({kCtlGradColumnsRadio, kCtlGradRowsRadio}, g->m_repeatDriver);
    SetChecked(kCtlGradAlternate, g->m_reflect);
    SetRadio({kCtlGradStandard, kCtlGradFlipX, kCtlGradFlipY, kCtlGradFlipXY}, g->m_layout);
    SetChecked(kCtlGradTransparent, g->m_transparentBackground);
    SetRadio({kCtlGradContour, kCtlGradCircle, kCtlGradEllipse, kCtlGradSquare, kCtlGradRectangle, kCtlGradPolygon,
              kCtlGradStar},
             g->m_contourKind);
    SetChecked(kCtlGradUseBlends, g->m_useBlend);
    SetRadio({kCtlGradBell, kCtlGradTriangular, kCtlGradCustom}, g->m_blendMode);
    SetChecked(kCtlGradGamma, g->m_gammaCorrection);
    SetText(kCtlGradXSize, FormatLength(g->m_tileWidth));
    SetText(kCtlGradYSize, FormatLength(g->m_tileHeight));
    // This field has no graduated id of its own; the sample width check in GraduatedFromControls
    // reads it back.
    SetText(kCtlSampleWidth, FormatLength(g->m_sampleWidth));
    SetText(kCtlGradRows, FormatNumber(g->m_rows));
    SetText(kCtlGradColumns, FormatNumber(g->m_columns));
    SetText(kCtlGradRepeatCount, FormatNumber(g->m_repeats));
    SetText(kCtlGradVertices, FormatInt(g->m_vertices));
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(kCtlGradVerticesSpin)))
        spin->SetPos(g->m_vertices);
    GradBackSwatch.SetColour(g->m_backgroundColour);
    // Ties each fraction to its edit field and slider, so that both show the same rounded percent.
    const std::pair<float, std::pair<UINT, UINT>> percents[] = {
        {g->m_centreX, {kCtlGradOffsetX, kCtlGradOffsetXSlider}},
        {g->m_centreY, {kCtlGradOffsetY, kCtlGradOffsetYSlider}},
        {g->m_focusX, {kCtlGradFocusX, kCtlGradFocusXSlider}},
        {g->m_focusY, {kCtlGradFocusY, kCtlGradFocusYSlider}}};
    for (const auto& [value, ids] : percents) {
        SetSliderPos(ids.second, Percent(value));
        SetText(ids.first, FormatInt(Percent(value)));
    }
    ShowBlendValues();
    // The swatch and position describe the stop selected in the button, so they are read after the
    // button has been given its brush.
    StopSwatch.SetColour(Stops.GetSelectedColour());
    SetText(kCtlGradStopPos, FormatInt(Percent(Stops.GetSelectedPosition())));
    CentreSwatch.SetColour(ArgbToColorref(g->m_centreColour));
    SetText(kCtlGradGlobal, FormatDirection(g->m_angle));
    SetText(kCtlGradIndividual, FormatDirection(g->m_tileRotation));
    // The fill keeps degrees and the dials take radians: 90 degrees becomes about 1.5708. Dial 1
    // belongs to the global angle and dial 2 to the individual one.
    Dials[1].SetAngle(g->m_angle * kPi / 180.0);
    Dials[2].SetAngle(g->m_tileRotation * kPi / 180.0);
    SetText(kCtlGradShiftX, FormatLength(g->m_offsetX));
    SetText(kCtlGradShiftY, FormatLength(g->m_offsetY));
    // The page has no field for the transform, so it is kept in the dialog. GraduatedFromControls
    // writes these copies back, and they must be renewed with each fill shown or an earlier fill's
    // transform would be put on this one.
    TransformedCopy = g->m_transformed;
    TransformCopy = g->m_xform;
}

// Fills the blend fields of the current mode only. A custom blend shows the selected marker's
// position and factor; bell and triangular each have their own focus and scale, so changing
// between the two brings back the values of the one chosen.
void CFillDlg::ShowBlendValues()
{
    const CGraduatedFillVar* g = GradFill();
    if (!g)
        return;
    if (g->m_blendMode == kBlendCustom) {
        SetText(kCtlGradBlendPos, FormatInt(Percent(Markers.GetSelectedPosition())));
        SetText(kCtlGradFactor, FormatInt(Percent(Markers.GetSelectedFactor())));
        SetSliderPos(kCtlGradFactorSlider, Percent(Markers.GetSelectedFactor()));
    } else {
        const bool bell = g->m_blendMode == kBlendBell;
        const float focus = bell ? g->m_bellFocus : g->m_triangleFocus;
        const float scale = bell ? g->m_bellScale : g->m_triangleScale;
        SetText(kCtlGradFocus, FormatInt(Percent(focus)));
        SetSliderPos(kCtlGradFocusSlider, Percent(focus));
        SetText(kCtlGradScale, FormatInt(Percent(scale)));
        SetSliderPos(kCtlGradScaleSlider, Percent(scale));
    }
}

// Reads the fields that count for the chosen type, sizing and blend into the graduated fill. With
// check zero, an unusable entry leaves the old value in place, apart from a sample width that is
// too large, and reading goes on. With check set, the first bad field is reported and ends the
// reading; the fields before it are already stored by then. WorkingBrush is not touched here.
int CFillDlg::GraduatedFromControls(int check)
{
    CGraduatedFillVar* g = GradFill();
    if (!g)
        return 1;
    // Takes whole percents from 0 to 100 and stores the fraction, so 35 becomes 0.35. On a bad
    // entry the target keeps its value, which lets callers load it with the present setting first.
    const auto percent = [&](UINT id, float& into) -> bool {
        int v = 0;
        if (ParseInt(id, v) && v >= 0 && v <= 100) {
            into = static_cast<float>(v) / 100.0f;
            return true;
        }
        return !check || RefuseRange(0, 100, kInvalidPlain, id, check);
    };
    // A negative index becomes 0, so the fill gets the first choice of the group. Type and sizing
    // are read before the rest because the branches below depend on them.
    g->m_gradientType = std::max(0, RadioIndex({kCtlGradLinear, kCtlGradShape, kCtlGradRadial}));
    g->m_sizeMode = std::max(0, RadioIndex({kCtlGradAuto, kCtlGradFixed, kCtlGradRowsCols, kCtlGradRepeats}));
    g->m_useBlend = Checked(kCtlGradUseBlends);
    // Scratch value shared by the branches and the sampleWidth lambda, which overwrites it;
    // whoever uses it parses a field into it first.
    double v = 0.0;
    // The sample width may run from one tile width to kTileSampleWidthFactor tile widths, so the
    // tile width must be stored before this is called. Without check, a larger entry is cut to the
    // upper limit, while one that is too small or unreadable changes nothing: with a tile 10 wide,
    // an entry of 8 keeps the old width.
    const auto sampleWidth = [&]() -> bool {
        const double x = g->m_tileWidth;
        if (ParseLength(kCtlSampleWidth, v) && v >= x && v <= kTileSampleWidthFactor * x) {
            g->m_sampleWidth = v;
            return true;
        }
        if (check)
            return RefuseRange(x, kTileSampleWidthFactor * x, kInvalidLength, kCtlSampleWidth, check);
        if (ParseLength(kCtlSampleWidth, v) && v > kTileSampleWidthFactor * x)
            g->m_sampleWidth = kTileSampleWidthFactor * x;
        return true;
    };
    // Only the side picked by the radio pair is read and must be above zero; the other side keeps
    // its stored value.
    if (g->m_sizeMode == kTileFixedSize) {
        g->m_aspectDriver = std::max(0, RadioIndex({kCtlGradXSizeRadio, kCtlGradYSizeRadio}));
        const UINT id = g->m_aspectDriver ? kCtlGradYSize : kCtlGradXSize;
        if (ParseLength(id, v) && v > 0.0)
            (g->m_aspectDriver ? g->m_tileHeight : g->m_tileWidth) = v;
        else if (check)
            return Refuse(IDS_INVALID_POSITIVE_LENGTH, id, check);
        if (!sampleWidth())
            return 0;
    } else if (g->m_sizeMode == kTileColumnsRows) {
        // As with the fixed size, only the count in charge is read, and it must be at least 1. A
        // bad column count is reported together with that bound, a bad row count with the general
        // message.
        g->m_repeatDriver = std::max(0, RadioIndex({kCtlGradColumnsRadio, kCtlGradRowsRadio}));
        const UINT id = g->m_repeatDriver ? kCtlGradRows : kCtlGradColumns;
        if (ParseNumber(id, v) && v >= 1.0) {
            (g->m_repeatDriver ? g->m_rows : g->m_columns) = v;
        } else if (check) {
            if (id == kCtlGradColumns) {
                ReportInvalidBound(TRUE, 1.0, 1, kInvalidPlain, GetDlgItem(id), 0);
                return 0;
            }
            return Refuse(kStrFillInvalidValue, id, check);
        }
    } else if (g->m_sizeMode == kTileRepeats) {
        if (ParseNumber(kCtlGradRepeatCount, v) && v >= 1.0)
            g->m_repeats = v;
        else if (check)
            return Refuse(kStrFillInvalidValue, kCtlGradRepeatCount, check);
    }
    // Mirroring and background matter only when the fill repeats, so a fill fitted once keeps its
    // stored settings. Linear fills have a single alternate switch, the other types a choice of
    // four layouts.
    if (g->m_sizeMode != kTileFitOnce) {
        if (g->m_gradientType == kGradientLinear) {
            g->m_reflect = Checked(kCtlGradAlternate);
        } else {
            g->m_layout = std::max(0, RadioIndex({kCtlGradStandard, kCtlGradFlipX, kCtlGradFlipY, kCtlGradFlipXY}));
            g->m_transparentBackground = Checked(kCtlGradTransparent);
        }
        if (g->m_sizeMode == kTileFixedSize && !sampleWidth())
            return 0;
    }
    if (g->m_gradientType == kGradientShape) {
        g->m_contourKind = std::max(0, RadioIndex({kCtlGradContour, kCtlGradCircle, kCtlGradEllipse, kCtlGradSquare,
                                                   kCtlGradRectangle, kCtlGradPolygon, kCtlGradStar}));
        // The box is read only when the fill carries a contour, the same condition under which the
        // page shows it.
        if (g->m_contourKind == kContourOwn && g->m_contour)
            g->m_contourStored = Checked(kCtlGradWithContour);
        // Only polygons and stars have a number of vertices, so for the other shapes the field is
        // not even checked.
        if (g->m_contourKind == kContourPolygon || g->m_contourKind == kContourStar) {
            int n = 0;
            if (ParseInt(kCtlGradVertices, n) && n >= kFillVerticesMin && n <= kFillVerticesMax)
                g->m_vertices = n;
            else if (check)
                return RefuseRange(kFillVerticesMin, kFillVerticesMax, kInvalidPlain, kCtlGradVertices, check);
        }
    }
    // A linear fill has no centre; shape and radial fills do, and the focus below is for shapes
    // alone.
    if (g->m_gradientType != kGradientLinear) {
        if (!percent(kCtlGradOffsetX, g->m_centreX) || !percent(kCtlGradOffsetY, g->m_centreY))
            return 0;
    }
    if (g->m_gradientType == kGradientShape) {
        if (!percent(kCtlGradFocusX, g->m_focusX) || !percent(kCtlGradFocusY, g->m_focusY))
            return 0;
    }
    if (g->m_useBlend) {
        g->m_blendMode = std::max(0, RadioIndex({kCtlGradBell, kCtlGradTriangular, kCtlGradCustom}));
        if (g->m_blendMode == kBlendCustom) {
            // Loaded with the marker's present values, so an entry that is passed over writes the
            // same position or factor back.
            float position = Markers.GetSelectedPosition(), factor = Markers.GetSelectedFactor();
            if (!percent(kCtlGradBlendPos, position) || !percent(kCtlGradFactor, factor))
                return 0;
            Markers.MoveSelected(position);
            Markers.SetSelectedFactor(factor);
        } else {
            // The conditional yields the member itself and not a copy, so percent stores straight
            // into the focus and scale of the mode in use and leaves the other mode's pair alone.
            const bool bell = g->m_blendMode == kBlendBell;
            if (!percent(kCtlGradFocus, bell ? g->m_bellFocus : g->m_triangleFocus) ||
                !percent(kCtlGradScale, bell ? g->m_bellScale : g->m_triangleScale))
                return 0;
        }
    }
    // The stop position counts under the same condition that makes stops editable on the page: no
    // blend, or a radial fill.
    if (!g->m_useBlend || g->m_gradientType == kGradientRadial) {
        float position = Stops.GetSelectedPosition();
        if (!percent(kCtlGradStopPos, position))
            return 0;
        // A stop is moved only when the field differs from it. A stop at 0.5 shows 50, reads back
        // as 0.5 and is left alone.
        if (std::fabs(position - Stops.GetSelectedPosition()) > 1e-6f)
            Stops.MoveSelected(position);
    }
    g->m_gammaCorrection = Checked(kCtlGradGamma);
    // Works out which of the two angles are read. A star fitted once, for instance, reads the
    // individual angle and not the global one; once it repeats, it reads both. A circle has no
    // individual angle, nor has the shape's own contour when fitted once.
    const bool auto_ = g->m_sizeMode == kTileFitOnce;
    bool individual = false, global = false;
    switch (g->m_gradientType) {
    case kGradientLinear: individual = auto_, global = true; break;
    case kGradientShape:
        individual = !(g->m_contourKind == kContourCircle || (g->m_contourKind == kContourOwn && auto_));
        global = !auto_;
        break;
    default: individual = true, global = !auto_; break;
    }
    if (individual) {
        if (ParseDirection(kCtlGradIndividual, v))
            g->m_tileRotation = v;
        else if (check)
            return Refuse(kStrFillInvalidAngle, kCtlGradIndividual, check);
    }
    if (global) {
        if (ParseDirection(kCtlGradGlobal, v))
            g->m_angle = v;
        else if (check)
            return Refuse(kStrFillInvalidAngle, kCtlGradGlobal, check);
    }
    // The shifts are read in all modes and any length that can be parsed is accepted, as no range
    // is tested here.
    double x = 0.0;
    if (ParseLength(kCtlGradShiftX, x))
        g->m_offsetX = x;
    else if (check)
        return Refuse(kStrFillInvalidValue, kCtlGradShiftX, check);
    if (ParseLength(kCtlGradShiftY, x))
        g->m_offsetY = x;
    else if (check)
        return Refuse(kStrFillInvalidValue, kCtlGradShiftY, check);
    // Puts back the transform kept by GraduatedToControls, which must therefore have run for this
    // fill beforehand.
    g->m_transformed = TransformedCopy;
    g->m_xform = TransformCopy;
    return 1;
}

// Shows the controls that fit the fill's current settings and hides the others; without a
// graduated fill the whole page is hidden. It reads the fill and not the controls, so a choice has
// to be stored before this is called.
void CFillDlg::ShowGraduatedPage(bool show)
{
    // Used to hide the page. A control added to the page must be listed here too, or it would stay
    // on view when another kind of fill is chosen.
    static constexpr UINT kAll[] = {
        kCtlGradFrame, kCtlGradLinear, kCtlGradShape, kCtlGradRadial, kCtlGradWithContour, kCtlGradContour,
        kCtlGradCircle, kCtlGradEllipse, kCtlGradSquare, kCtlGradRectangle, kCtlGradPolygon, kCtlGradStar,
        kCtlGradVerticesLabel, kCtlGradVertices, kCtlGradVerticesSpin, kCtlGradAuto, kCtlGradFixed, kCtlGradRowsCols,
        kCtlGradRepeats, kCtlGradXSizeRadio, kCtlGradYSizeRadio, kCtlGradXSize, kCtlGradYSize, kCtlGradColumnsRadio,
        kCtlGradRowsRadio, kCtlGradColumns, kCtlGradRows, kCtlGradRepeatCount, kCtlGradStandard, kCtlGradFlipX,
        kCtlGradFlipY, kCtlGradFlipXY, kCtlGradAlternate, kCtlGradUseBlends, kCtlGradBlendFrame, kCtlGradBell,
        kCtlGradTriangular, kCtlGradCustom, kCtlGradFocusLabel, kCtlGradFocus, kCtlGradFocusSlider,
        kCtlGradScaleLabel, kCtlGradScale, kCtlGradScaleSlider, kCtlGradBlendPosLabel, kCtlGradBlendPos,
        kCtlGradFactorLabel, kCtlGradFactor, kCtlGradFactorSlider, kCtlGradAddBlend, kCtlGradRemoveBlend,
        kCtlGradMarkers, kCtlGradColourBar, kCtlGradStops, kCtlGradColourFrame, kCtlGradStopPosLabel,
        kCtlGradStopPos, kCtlGradStopColour, kCtlGradStopSwatch, kCtlGradCentreColour, kCtlGradCentreSwatch,
        kCtlGradGamma, kCtlGradAddColour, kCtlGradRemoveColour, kCtlGradBackFrame, kCtlGradTransparent,
        kCtlGradBackColour, kCtlGradBackSwatch, kCtlGradCentreFrame, kCtlGradOffsetXLabel, kCtlGradOffsetX,
        kCtlGradOffsetXSlider, kCtlGradOffsetYLabel, kCtlGradOffsetY, kCtlGradOffsetYSlider, kCtlGradFocusXLabel,
        kCtlGradFocusX, kCtlGradFocusXSlider, kCtlGradFocusYLabel, kCtlGradFocusY, kCtlGradFocusYSlider,
        kCtlGradRotationFrame, kCtlGradIndividualLabel, kCtlGradIndividual, kCtlGradIndividualDial,
        kCtlGradGlobalLabel, kCtlGradGlobal, kCtlGradGlobalDial, kCtlGradPositionFrame, kCtlGradShiftXLabel,
        kCtlGradShiftX, kCtlGradShiftYLabel, kCtlGradShiftY};
    const CGraduatedFillVar* g = GradFill();
    if (!show || !g) {
        for (UINT id : kAll)
            Show(id, false);
        return;
    }
    Show({kCtlGradFrame, kCtlGradLinear, kCtlGradShape, kCtlGradRadial, kCtlGradAuto, kCtlGradFixed,
          kCtlGradRowsCols, kCtlGradRepeats, kCtlGradUseBlends, kCtlGradMarkers, kCtlGradColourBar, kCtlGradStops,
          kCtlGradStopColour, kCtlGradStopSwatch, kCtlGradGamma},
         true);
    const int mode = g->m_sizeMode;
    const bool autoSize = mode == kTileFitOnce;
    Show({kCtlGradXSizeRadio, kCtlGradYSizeRadio}, mode == kTileFixedSize);
    // Both radio buttons appear with the fixed size, but only the field of the chosen side, the
    // one GraduatedFromControls reads.
    Show(kCtlGradXSize, mode == kTileFixedSize && g->m_aspectDriver == 0);
    Show(kCtlGradYSize, mode == kTileFixedSize && g->m_aspectDriver == 1);
    Show({kCtlGradColumnsRadio, kCtlGradRowsRadio}, mode == kTileColumnsRows);
    Show(kCtlGradColumns, mode == kTileColumnsRows && g->m_repeatDriver == 0);
    Show(kCtlGradRows, mode == kTileColumnsRows && g->m_repeatDriver == 1);
    Show(kCtlGradRepeatCount, mode == kTileRepeats);
    const int type = g->m_gradientType;
    const bool linear = type == kGradientLinear, shape = type == kGradientShape, radial = type == kGradientRadial;
    const bool blends = g->m_useBlend != 0, custom = blends && g->m_blendMode == kBlendCustom;
    // Alternating is offered for a repeated linear fill, and with blends on only when the blend is
    // custom.
    Show(kCtlGradAlternate, linear && !autoSize && (!blends || custom));
    const bool background = !linear && !autoSize;
    Show({kCtlGradStandard, kCtlGradFlipX, kCtlGradFlipY, kCtlGradFlipXY, kCtlGradBackFrame, kCtlGradTransparent,
          kCtlGradBackColour, kCtlGradBackSwatch},
         background);
    // The colour controls are disabled rather than hidden while the background is transparent, so
    // the stored colour stays visible.
    EnableId(kCtlGradBackColour, !g->m_transparentBackground);
    EnableId(kCtlGradBackSwatch, !g->m_transparentBackground);
    Show({kCtlGradContour, kCtlGradCircle, kCtlGradEllipse, kCtlGradSquare, kCtlGradRectangle, kCtlGradPolygon,
          kCtlGradStar},
         shape);
    const bool polygon = shape && (g->m_contourKind == kContourPolygon || g->m_contourKind == kContourStar);
    Show({kCtlGradVerticesLabel, kCtlGradVertices, kCtlGradVerticesSpin}, polygon);
    Show(kCtlGradWithContour, shape && g->m_contourKind == kContourOwn && g->m_contour != nullptr);
    Show({kCtlGradCentreFrame, kCtlGradOffsetXLabel, kCtlGradOffsetX, kCtlGradOffsetXSlider, kCtlGradOffsetYLabel,
          kCtlGradOffsetY, kCtlGradOffsetYSlider},
         !linear);
    Show({kCtlGradFocusXLabel, kCtlGradFocusX, kCtlGradFocusXSlider, kCtlGradFocusYLabel, kCtlGradFocusY,
          kCtlGradFocusYSlider},
         shape);
    Show({kCtlGradCentreColour, kCtlGradCentreSwatch}, radial);
    Show({kCtlGradBlendFrame, kCtlGradBell, kCtlGradTriangular, kCtlGradCustom}, blends);
    Show({kCtlGradFocusLabel, kCtlGradFocus, kCtlGradFocusSlider, kCtlGradScaleLabel, kCtlGradScale,
          kCtlGradScaleSlider},
         blends && !custom);
    Show({kCtlGradBlendPosLabel, kCtlGradBlendPos, kCtlGradFactorLabel, kCtlGradFactor, kCtlGradFactorSlider,
          kCtlGradAddBlend},
         custom);
    // Removal is offered from three markers up, so that two remain. The stops below follow the
    // same rule.
    Show(kCtlGradRemoveBlend, custom && g->m_blendPositions.size() >= 3);
    // With blends on, stops can be added, removed and placed only for a radial fill; their colours
    // can be changed in either case.
    const bool stopsEditable = !blends || radial;
    Show(kCtlGradColourFrame, true);
    Show(kCtlGradAddColour, stopsEditable);
    Show(kCtlGradRemoveColour, stopsEditable && g->m_stopColours.size() >= 3);
    Show({kCtlGradStopPosLabel, kCtlGradStopPos}, stopsEditable);
    // This choice of angles goes together with the one in GraduatedFromControls, so a change to
    // one calls for a look at the other.
    bool individual = false, global = false;
    if (linear) {
        individual = autoSize, global = !autoSize;
    } else if (shape) {
        individual = !(g->m_contourKind == kContourCircle || (g->m_contourKind == kContourOwn && autoSize));
        global = !autoSize;
    } else {
        individual = true, global = !autoSize;
    }
    Show({kCtlGradIndividualLabel, kCtlGradIndividual, kCtlGradIndividualDial}, individual);
    Show({kCtlGradGlobalLabel, kCtlGradGlobal, kCtlGradGlobalDial}, global);
    Show(kCtlGradRotationFrame, individual || global);
    // The shift is hidden for a shape or radial fill fitted once.
    Show({kCtlGradPositionFrame, kCtlGradShiftXLabel, kCtlGradShiftX, kCtlGradShiftYLabel, kCtlGradShiftY},
         linear || !autoSize);
}

// Stores a percent field in the member it is given and moves the matching slider. With clamp, 130
// is stored as 1.0 and text that is no number as 0. Without it, numbers from -100 to 100 are taken
// and the rest is ignored.
void CFillDlg::OnGradPercentLeft(UINT edit, UINT slider, float CGraduatedFillVar::*value, bool clamp)
{
    CGraduatedFillVar* g = GradFill();
    if (!g)
        return;
    int v = 0;
    const bool parsed = ParseInt(edit, v);
    if (clamp) {
        v = parsed ? std::clamp(v, 0, 100) : 0;
    } else if (!parsed || v < -100 || v > 100) {
        return;
    }
    g->*value = static_cast<float>(v) / 100.0f;
    // The slider is given no negative position: a centre of -20 is stored as -0.2 while the slider
    // stands at 0.
    SetSliderPos(slider, std::max(0, v));
    // Only the sample is brought up to date. The controls are not refilled, as the field and its
    // slider already agree.
    WorkingBrush.CopyFrom(GradBrush());
    RepaintSample(0);
}

// Takes a blend field when it is left, ignoring what is not a whole percent from 0 to 100.
// Position and factor go to the selected marker, focus and scale to the pair of the current mode,
// and the marker strip and colour bar are then repainted along with the sample.
void CFillDlg::OnGradBlendValueLeft(UINT edit)
{
    CGraduatedFillVar* g = GradFill();
    int v = 0;
    if (!g || !ParseInt(edit, v) || v < 0 || v > 100)
        return;
    const float f = static_cast<float>(v) / 100.0f;
    const bool bell = g->m_blendMode == kBlendBell;
    switch (edit) {
    case kCtlGradBlendPos: Markers.MoveSelected(f); break;
    case kCtlGradFactor:
        Markers.SetSelectedFactor(f);
        SetSliderPos(kCtlGradFactorSlider, v);
        break;
    case kCtlGradFocus:
        (bell ? g->m_bellFocus : g->m_triangleFocus) = f;
        SetSliderPos(kCtlGradFocusSlider, v);
        break;
    case kCtlGradScale:
        (bell ? g->m_bellScale : g->m_triangleScale) = f;
        SetSliderPos(kCtlGradScaleSlider, v);
        break;
    default: return;
    }
    Markers.Repaint(1);
    ColourBar.Repaint(0);
    WorkingBrush.CopyFrom(GradBrush());
    RepaintSample(0);
}

// Moves the selected stop to the percent entered. If the button refuses the move, nothing is
// copied or repainted.
void CFillDlg::OnGradStopPositionLeft()
{
    int v = 0;
    if (!GradFill() || !ParseInt(kCtlGradStopPos, v) || v < 0 || v > 100)
        return;
    if (!Stops.MoveSelected(static_cast<float>(v) / 100.0f))
        return;
    Stops.Repaint(1);
    ColourBar.Repaint(0);
    WorkingBrush.CopyFrom(GradBrush());
    RepaintSample(0);
}

// Turns a slider position into a fraction, 40 into 0.4, stores it and writes the number into the
// matching field. Notifications are ignored while the controls are being filled, and also when
// another kind is current, since they would put the graduated brush into WorkingBrush.
void CFillDlg::OnGradSlider(UINT slider)
{
    CGraduatedFillVar* g = GradFill();
    if (!g || Kind != kFillGraduated || m_showing)
        return;
    const int pos = SliderPos(slider);
    const float f = static_cast<float>(pos) / 100.0f;
    const bool bell = g->m_blendMode == kBlendBell;
    UINT edit = 0;
    switch (slider) {
    case kCtlGradOffsetXSlider: g->m_centreX = f, edit = kCtlGradOffsetX; break;
    case kCtlGradOffsetYSlider: g->m_centreY = f, edit = kCtlGradOffsetY; break;
    case kCtlGradFocusXSlider: g->m_focusX = f, edit = kCtlGradFocusX; break;
    case kCtlGradFocusYSlider: g->m_focusY = f, edit = kCtlGradFocusY; break;
    case kCtlGradFactorSlider:
        Markers.SetSelectedFactor(f);
        edit = kCtlGradFactor;
        break;
    case kCtlGradFocusSlider: (bell ? g->m_bellFocus : g->m_triangleFocus) = f, edit = kCtlGradFocus; break;
    case kCtlGradScaleSlider: (bell ? g->m_bellScale : g->m_triangleScale) = f, edit = kCtlGradScale; break;
    default: return;
    }
    SetText(edit, FormatInt(pos));
    // Only the three blend sliders need the marker strip and colour bar repainted; centre and
    // focus show in the sample alone.
    if (slider == kCtlGradFactorSlider || slider == kCtlGradFocusSlider || slider == kCtlGradScaleSlider) {
        Markers.Repaint(1);
        ColourBar.Repaint(0);
    }
    WorkingBrush.CopyFrom(GradBrush());
    RepaintSample(0);
}

// Text that is no number gives the minimum and other values are clamped. The result is written
// back, so field, spin button and fill hold the same number.
void CFillDlg::OnGradVerticesLeft()
{
    CGraduatedFillVar* g = GradFill();
    if (!g)
        return;
    int v = kFillVerticesMin;
    // The minimum is set again on failure, so the outcome does not depend on what ParseInt leaves
    // in v.
    if (!ParseInt(kCtlGradVertices, v))
        v = kFillVerticesMin;
    v = std::clamp(v, kFillVerticesMin, kFillVerticesSpinMax);
    g->m_vertices = v;
    SetText(kCtlGradVertices, FormatInt(v));
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(kCtlGradVerticesSpin)))
        spin->SetPos(v);
    WorkingBrush.CopyFrom(GradBrush());
    RepaintSample(1);
}

// The spin button's counterpart of OnGradVerticesLeft. It does nothing while the controls are
// being filled, because filling them sets the spin position as well.
void CFillDlg::OnGradVerticesSpin()
{
    CGraduatedFillVar* g = GradFill();
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(kCtlGradVerticesSpin));
    if (!g || !spin || m_showing)
        return;
    const int v = std::clamp(spin->GetPos(), kFillVerticesMin, kFillVerticesSpinMax);
    g->m_vertices = v;
    SetText(kCtlGradVertices, FormatInt(v));
    WorkingBrush.CopyFrom(GradBrush());
    RepaintSample(1);
}

// Cancelling the colour dialog leaves the stop as it was. The page is not laid out again, since a
// new colour changes no control's visibility.
void CFillDlg::OnGradStopColour()
{
    CKVColorDialog dlg(Stops.GetSelectedColour(), kColourDialogFlags, this);
    dlg.Title = LoadStringOrMissing(kStrFillColourCaption);
    if (dlg.DoModal() != IDOK)
        return;
    Stops.SetSelectedColour(dlg.GetColor());
    RefreshGraduated(0, 1);
}

// Unlike a change of colour, a new stop calls for a new layout: going from two stops to three
// brings up the Remove button where stops are editable.
void CFillDlg::OnGradAddColour()
{
    CKVColorDialog dlg(RGB(0, 0, 0), kColourDialogFlags, this);
    dlg.Title = LoadStringOrMissing(kStrFillColourCaption);
    if (dlg.DoModal() != IDOK)
        return;
    if (Stops.AddStop(dlg.GetColor()))
        RefreshGraduated(1, 1);
}

// The centre colour is stored as ARGB and has to be converted on the way into the dialog and back.
void CFillDlg::OnGradCentreColour()
{
    CGraduatedFillVar* g = GradFill();
    if (!g)
        return;
    CKVColorDialog dlg(ArgbToColorref(g->m_centreColour), kColourDialogFlags, this);
    dlg.Title = LoadStringOrMissing(kStrFillColourCaption);
    if (dlg.DoModal() != IDOK)
        return;
    g->m_centreColour = ColorrefToArgb(dlg.GetColor());
    RefreshGraduated(0, 1);
}

// The background is already a COLORREF, so it goes to the dialog and back without conversion.
void CFillDlg::OnGradBackColour()
{
    CGraduatedFillVar* g = GradFill();
    if (!g)
        return;
    CKVColorDialog dlg(g->m_backgroundColour, kColourDialogFlags, this);
    dlg.Title = LoadStringOrMissing(kStrFillColourCaption);
    if (dlg.DoModal() != IDOK)
        return;
    g->m_backgroundColour = dlg.GetColor();
    RefreshGraduated(0, 1);
}

// Shows the newly selected stop's colour and position. Selecting changes nothing in the fill, so
// no brush is copied and the sample is not repainted.
void CFillDlg::OnStopSelected()
{
    StopSwatch.SetColour(Stops.GetSelectedColour());
    SetText(kCtlGradStopPos, FormatInt(Percent(Stops.GetSelectedPosition())));
}

// The same for a blend marker: its factor goes to both the field and the slider, so the next drag
// starts from this marker's value and not from the previous one's.
void CFillDlg::OnBlendMarkerSelected()
{
    SetText(kCtlGradBlendPos, FormatInt(Percent(Markers.GetSelectedPosition())));
    SetText(kCtlGradFactor, FormatInt(Percent(Markers.GetSelectedFactor())));
    SetSliderPos(kCtlGradFactorSlider, Percent(Markers.GetSelectedFactor()));
}
