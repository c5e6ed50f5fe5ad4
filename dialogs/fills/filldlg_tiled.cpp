// The texture and pattern pages of the fill settings dialog, and the shared load code of fill
// files, texture images and pattern pictures.
#include <algorithm>
#include <cmath>

#include "dialogs/fills/filldlg.h"
#include "fills/tilefillvar.h"
#include "platform/base/stringtable.h"
#include "platform/ui/commondialogs.h"
#include "shell/kvcolordialog.h"
#include "shell/picturefiledialog.h"

namespace {

constexpr double kPi = 3.1415926535;
// CC_RGBINIT starts the dialog on the colour passed in, and CC_FULLOPEN shows its custom colour
// part at once.
constexpr DWORD kColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;
// A gap of this percentage or less would put every tile on top of the last.
constexpr double kLowestGapPercent = -100.0;

// The controls of one tiled page, so that the texture and pattern pages share their code.
struct TiledIds {
    // The position in each array is the value stored in the fill: sizing[i] stands for m_sizeMode
    // i, flips[i] for m_layout i. In the pairs, 0 is width or columns and 1 is height or rows,
    // matching m_aspectDriver and m_repeatDriver. Reordering an array would change what a saved
    // choice means.
    UINT frame, load, sizing[4], keep, sizeRadios[2], sizeLabels[2], sizes[2], countRadios[2], countLabels[2],
        counts[2], repeats, flips[4], rotationFrame, globalLabel, global, globalDial, individualLabel, individual,
        individualDial, positionFrame, shiftXLabel, shiftX, shiftYLabel, shiftY, backFrame, transparent, backColour,
        backSwatch;
    // Positions in Dials, not control ids.
    int globalDialIndex, individualDialIndex;
};

// The values are matched to TiledIds by position. Nearly all are of the same type, so two swapped
// ids would still compile and tie a handler to the wrong control.
constexpr TiledIds kTexture{kCtlTexFrame, kCtlTexLoad, {kCtlTexAuto, kCtlTexFixed, kCtlTexRowsCols, kCtlTexRepeats},
                            kCtlTexKeep, {kCtlTexXSizeRadio, kCtlTexYSizeRadio}, {kCtlTexXSizeLabel, kCtlTexYSizeLabel},
                            {kCtlTexXSize, kCtlTexYSize}, {kCtlTexColumnsRadio, kCtlTexRowsRadio},
                            {kCtlTexColumnsLabel, kCtlTexRowsLabel}, {kCtlTexColumns, kCtlTexRows},
                            kCtlTexRepeatCount, {kCtlTexStandard, kCtlTexFlipX, kCtlTexFlipY, kCtlTexFlipXY},
                            kCtlTexRotationFrame, kCtlTexGlobalLabel, kCtlTexGlobal, kCtlTexGlobalDial,
                            kCtlTexIndividualLabel, kCtlTexIndividual, kCtlTexIndividualDial, kCtlTexPositionFrame,
                            kCtlTexShiftXLabel, kCtlTexShiftX, kCtlTexShiftYLabel, kCtlTexShiftY, kCtlTexBackFrame,
                            kCtlTexTransparent, kCtlTexBackColour, kCtlTexBackSwatch, 3, 4};
// The same order as kTexture, with dials 5 and 6 so that the two pages do not move each other's
// dials.
constexpr TiledIds kPattern{kCtlPatFrame, kCtlPatLoad, {kCtlPatAuto, kCtlPatFixed, kCtlPatRowsCols, kCtlPatRepeats},
                            kCtlPatKeep, {kCtlPatXSizeRadio, kCtlPatYSizeRadio}, {kCtlPatXSizeLabel, kCtlPatYSizeLabel},
                            {kCtlPatXSize, kCtlPatYSize}, {kCtlPatColumnsRadio, kCtlPatRowsRadio},
                            {kCtlPatColumnsLabel, kCtlPatRowsLabel}, {kCtlPatColumns, kCtlPatRows},
                            kCtlPatRepeatCount, {kCtlPatStandard, kCtlPatFlipX, kCtlPatFlipY, kCtlPatFlipXY},
                            kCtlPatRotationFrame, kCtlPatGlobalLabel, kCtlPatGlobal, kCtlPatGlobalDial,
                            kCtlPatIndividualLabel, kCtlPatIndividual, kCtlPatIndividualDial, kCtlPatPositionFrame,
                            kCtlPatShiftXLabel, kCtlPatShiftX, kCtlPatShiftYLabel, kCtlPatShiftY, kCtlPatBackFrame,
                            kCtlPatTransparent, kCtlPatBackColour, kCtlPatBackSwatch, 5, 6};

// Any kind other than texture gets the pattern ids, so call it with the two tiled kinds only.
const TiledIds& IdsOf(int kind) { return kind == kFillTexture ? kTexture : kPattern; }

// Offset and gaps as lengths, shown for a fixed tile size. The frame is in this list but is needed
// with the percentages too, which ShowPatternPage handles separately.
constexpr UINT kTessLengths[] = {kCtlPatTessFrame, kCtlPatOffsetLabel, kCtlPatOffset, kCtlPatGapXLabel, kCtlPatGapX,
                                 kCtlPatGapYLabel, kCtlPatGapY};
// The same offset and gaps as percentages, each with a slider, shown when the tile size comes from
// a count.
constexpr UINT kTessPercents[] = {kCtlPatOffsetPctLabel, kCtlPatOffsetPct, kCtlPatOffsetPctSlider,
                                  kCtlPatGapXPctLabel, kCtlPatGapXPct, kCtlPatGapXPctSlider,
                                  kCtlPatGapYPctLabel, kCtlPatGapYPct, kCtlPatGapYPctSlider};

}  // namespace

// Radio buttons and check boxes act at once through OnTiledChoice. Text fields wait until they
// lose the focus, so that a half-typed number is not taken. The loop covers what both pages have;
// the offset and gap controls of the pattern page follow it.
void CFillDlg::InstallTiledHandlers()
{
    for (int kind : {kFillTexture, kFillPattern}) {
        const TiledIds& ids = IdsOf(kind);
        // The loop index is captured by value and is itself the value stored, so the buttons must
        // keep the order of the size modes.
        for (int i = 0; i < 4; ++i)
            OnCommandId(ids.sizing[i], [this, kind, i] { OnTiledChoice(kind, [i](CTileFillVar& f) { f.m_sizeMode = i; }, 1); });
        OnCommandId(ids.keep, [this, kind, ids] {
            OnTiledChoice(kind, [this, ids](CTileFillVar& f) { f.m_keepAspect = Checked(ids.keep); }, 1);
        });
        for (int i = 0; i < 2; ++i) {
            OnCommandId(ids.sizeRadios[i],
                        [this, kind, i] { OnTiledChoice(kind, [i](CTileFillVar& f) { f.m_aspectDriver = i; }, 1); });
            OnCommandId(ids.countRadios[i],
                        [this, kind, i] { OnTiledChoice(kind, [i](CTileFillVar& f) { f.m_repeatDriver = i; }, 1); });
        }
        for (int i = 0; i < 4; ++i)
            OnCommandId(ids.flips[i], [this, kind, i] {
                // ShowPatternPage does not look at m_layout, so a new layout on the pattern page
                // needs no new choice of visible controls.
                OnTiledChoice(kind, [i](CTileFillVar& f) { f.m_layout = i; }, kind == kFillTexture ? 1 : 0);
            });
        OnCommandId(ids.transparent, [this, kind, ids] {
            OnTiledChoice(kind, [this, ids](CTileFillVar& f) { f.m_transparentBackground = Checked(ids.transparent); }, 1);
        });
        OnCommandId(ids.backColour, [this, kind] { OnTiledBackColour(kind); });
        for (UINT id : {ids.sizes[0], ids.sizes[1], ids.counts[0], ids.counts[1], ids.repeats, ids.global,
                        ids.individual, ids.shiftX, ids.shiftY})
            OnNotify(id, EN_KILLFOCUS, [this] { ApplyControls(); });
    }
    for (UINT id : {kCtlPatOffset, kCtlPatGapX, kCtlPatGapY})
        OnNotify(id, EN_KILLFOCUS, [this] { ApplyControls(); });
    // The percentage fields do not go through ApplyControls. Each has a slider beside it, and
    // OnPercentLeft and OnPercentSlider write the one member named here and keep the pair in step.
    OnNotify(kCtlPatOffsetPct, EN_KILLFOCUS,
             [this] { OnPercentLeft(kCtlPatOffsetPct, kCtlPatOffsetPctSlider, &CTileFillVar::m_rowOffsetPercent); });
    OnNotify(kCtlPatGapXPct, EN_KILLFOCUS,
             [this] { OnPercentLeft(kCtlPatGapXPct, kCtlPatGapXPctSlider, &CTileFillVar::m_gapXPercent); });
    OnNotify(kCtlPatGapYPct, EN_KILLFOCUS,
             [this] { OnPercentLeft(kCtlPatGapYPct, kCtlPatGapYPctSlider, &CTileFillVar::m_gapYPercent); });
    OnNotify(kCtlPatOffsetPctSlider, NM_SLIDER_CHANGED,
             [this] { OnPercentSlider(kCtlPatOffsetPct, kCtlPatOffsetPctSlider, &CTileFillVar::m_rowOffsetPercent); });
    OnNotify(kCtlPatGapXPctSlider, NM_SLIDER_CHANGED,
             [this] { OnPercentSlider(kCtlPatGapXPct, kCtlPatGapXPctSlider, &CTileFillVar::m_gapXPercent); });
    OnNotify(kCtlPatGapYPctSlider, NM_SLIDER_CHANGED,
             [this] { OnPercentSlider(kCtlPatGapYPct, kCtlPatGapYPctSlider, &CTileFillVar::m_gapYPercent); });
    OnCommandId(kCtlTexLoad, [this] { OnLoadTexture(); });
    OnCommandId(kCtlPatLoad, [this] { OnLoadPattern(); });
}

void CFillDlg::RefreshTexture(int showPage, int erase) { RefreshTiled(kFillTexture, showPage, erase); }

void CFillDlg::RefreshPattern(int showPage, int erase) { RefreshTiled(kFillPattern, showPage, erase); }

// Brings the controls in line after the page's own brush was changed.
void CFillDlg::RefreshTiled(int kind, int showPage, int erase)
{
    // This copy must come first. TiledToControls copies WorkingBrush back over the page's brush,
    // so without it a change just made there would be overwritten with the old values.
    WorkingBrush.CopyFrom(*BrushOfKind(kind));
    FillToControls(erase);
    if (showPage)
        ShowPage();
}

// Applies one change to the page's own brush and then refreshes from it. Pass showPage as 1 when
// the change can alter which controls are visible, as a new size mode does. A brush without a
// tiled fill is left alone.
void CFillDlg::OnTiledChoice(int kind, std::function<void(CTileFillVar&)> set, int showPage)
{
    auto* f = dynamic_cast<CTileFillVar*>(BrushOfKind(kind)->EditFill());
    if (!f)
        return;
    set(*f);
    RefreshTiled(kind, showPage, 1);
}

// Cancelling leaves the colour as it was. The refresh does not show the page again, because the
// colour has no say in which controls are visible.
void CFillDlg::OnTiledBackColour(int kind)
{
    auto* f = dynamic_cast<CTileFillVar*>(BrushOfKind(kind)->EditFill());
    if (!f)
        return;
    CKVColorDialog dlg(f->m_backgroundColour, kColourDialogFlags, this);
    dlg.Title = LoadStringOrMissing(kStrFillColourCaption);
    if (dlg.DoModal() != IDOK)
        return;
    f->m_backgroundColour = dlg.GetColor();
    RefreshTiled(kind, 0, 1);
}

// Copies WorkingBrush into the page's brush and writes all fields to the controls, including those
// the current size mode hides, so that switching modes finds them filled in. TiledFromControls is
// the way back.
void CFillDlg::TiledToControls(int kind)
{
    CShapeBrush& brush = *BrushOfKind(kind);
    brush.CopyFrom(WorkingBrush);
    const auto* f = dynamic_cast<const CTileFillVar*>(brush.GetFill());
    if (!f)
        return;
    const TiledIds& ids = IdsOf(kind);
    SetRadio({ids.sizing[0], ids.sizing[1], ids.sizing[2], ids.sizing[3]}, f->m_sizeMode);
    SetRadio({ids.sizeRadios[0], ids.sizeRadios[1]}, f->m_aspectDriver);
    SetRadio({ids.countRadios[0], ids.countRadios[1]}, f->m_repeatDriver);
    SetChecked(ids.keep, f->m_keepAspect);
    SetText(ids.sizes[0], FormatLength(f->m_tileWidth));
    SetText(ids.sizes[1], FormatLength(f->m_tileHeight));
    // This control serves both pages, so it is not part of TiledIds.
    SetText(kCtlSampleWidth, FormatLength(f->m_sampleWidth));
    SetText(ids.counts[0], FormatNumber(f->m_columns));
    SetText(ids.counts[1], FormatNumber(f->m_rows));
    SetText(ids.repeats, FormatNumber(f->m_repeats));
    SetRadio({ids.flips[0], ids.flips[1], ids.flips[2], ids.flips[3]}, f->m_layout);
    SetChecked(ids.transparent, f->m_transparentBackground);
    (kind == kFillTexture ? TexBackSwatch : PatBackSwatch).SetColour(f->m_backgroundColour);
    SetText(ids.individual, FormatDirection(f->m_tileRotation));
    SetText(ids.global, FormatDirection(f->m_angle));
    // The fill holds degrees and the dials take radians: 90 degrees becomes 90 * 3.1415926535 /
    // 180, about 1.5708.
    Dials[static_cast<size_t>(ids.individualDialIndex)].SetAngle(f->m_tileRotation * kPi / 180.0);
    Dials[static_cast<size_t>(ids.globalDialIndex)].SetAngle(f->m_angle * kPi / 180.0);
    SetText(ids.shiftX, FormatLength(f->m_offsetX));
    SetText(ids.shiftY, FormatLength(f->m_offsetY));
    // The transform has no control of its own. It waits in these two copies until
    // TiledFromControls puts it back in the fill.
    TransformedCopy = f->m_transformed;
    TransformCopy = f->m_xform;
    if (kind == kFillPattern) {
        SetText(kCtlPatOffset, FormatLength(f->m_rowOffset));
        SetText(kCtlPatGapX, FormatLength(f->m_gapX));
        SetText(kCtlPatGapY, FormatLength(f->m_gapY));
        SetText(kCtlPatOffsetPct, FormatNumber(f->m_rowOffsetPercent));
        SetText(kCtlPatGapXPct, FormatNumber(f->m_gapXPercent));
        SetText(kCtlPatGapYPct, FormatNumber(f->m_gapYPercent));
        // The slider takes whole numbers, so a half is added before the cast cuts off the
        // fraction: 12.5 gives 13 and 12.4 gives 12. The text field keeps the exact value.
        SetSliderPos(kCtlPatOffsetPctSlider, static_cast<int>(f->m_rowOffsetPercent + 0.5));
        SetSliderPos(kCtlPatGapXPctSlider, static_cast<int>(f->m_gapXPercent + 0.5));
        SetSliderPos(kCtlPatGapYPctSlider, static_cast<int>(f->m_gapYPercent + 0.5));
    }
}

// Reads only the fields that the chosen size mode uses; the others keep their stored values. With
// check set, the first bad entry ends the read with the result of Refuse or RefuseRange, and
// fields read before it stay changed. With check 0 a bad entry is passed over and the old value
// stays. A brush without a tiled fill counts as success.
int CFillDlg::TiledFromControls(int kind, int check)
{
    auto* f = dynamic_cast<CTileFillVar*>(BrushOfKind(kind)->EditFill());
    if (!f)
        return 1;
    const TiledIds& ids = IdsOf(kind);
    // A negative index, which is no valid mode, becomes the first choice.
    f->m_sizeMode = std::max(0, RadioIndex({ids.sizing[0], ids.sizing[1], ids.sizing[2], ids.sizing[3]}));
    f->m_keepAspect = Checked(ids.keep);
    double v = 0.0;
    if (f->m_sizeMode == kTileFixedSize) {
        f->m_aspectDriver = std::max(0, RadioIndex({ids.sizeRadios[0], ids.sizeRadios[1]}));
        for (int i = 0; i < 2; ++i) {
            // With the aspect kept, ShowTiledSizing hides the other size, so its text is not read
            // and cannot cause a refusal.
            if (f->m_keepAspect && i != f->m_aspectDriver)
                continue;
            if (ParseLength(ids.sizes[i], v) && v > 0.0)
                (i == 0 ? f->m_tileWidth : f->m_tileHeight) = v;
            else if (check)
                return Refuse(IDS_INVALID_POSITIVE_LENGTH, ids.sizes[i], check);
        }
        // The sample width is measured against the tile width just read, so it has to come after
        // the sizes. It may run from one tile width up to kTileSampleWidthFactor of them. Without
        // check, a larger value is cut to the upper limit, while a smaller or unreadable one
        // leaves the stored width.
        const double x = f->m_tileWidth;
        if (ParseLength(kCtlSampleWidth, v) && v >= x && v <= kTileSampleWidthFactor * x)
            f->m_sampleWidth = v;
        else if (check)
            return RefuseRange(x, kTileSampleWidthFactor * x, kInvalidLength, kCtlSampleWidth, check);
        else if (ParseLength(kCtlSampleWidth, v) && v > kTileSampleWidthFactor * x)
            f->m_sampleWidth = kTileSampleWidthFactor * x;
    } else if (f->m_sizeMode == kTileColumnsRows) {
        f->m_repeatDriver = std::max(0, RadioIndex({ids.countRadios[0], ids.countRadios[1]}));
        // Rows come before columns, so if both entries are bad the refusal points at the rows.
        for (int i : {1, 0}) {
            if (f->m_keepAspect && i != f->m_repeatDriver)
                continue;
            // Fractions are accepted from 1 up: 2.5 passes and 0.5 does not.
            if (ParseNumber(ids.counts[i], v) && v >= 1.0)
                (i == 0 ? f->m_columns : f->m_rows) = v;
            else if (check)
                return Refuse(kStrFillInvalidValue, ids.counts[i], check);
        }
    } else if (f->m_sizeMode == kTileRepeats) {
        if (ParseNumber(ids.repeats, v) && v >= 1.0)
            f->m_repeats = v;
        else if (check)
            return Refuse(kStrFillInvalidValue, ids.repeats, check);
    }
    const bool autoSize = f->m_sizeMode == kTileFitOnce;
    if (kind == kFillTexture) {
        f->m_layout = std::max(0, RadioIndex({ids.flips[0], ids.flips[1], ids.flips[2], ids.flips[3]}));
        // The texture page shows a single angle, the tile's own when it is fitted once and the
        // common one otherwise. The choice must agree with ShowTexturePage, or a hidden field
        // would be read.
        const UINT angle = autoSize ? ids.individual : ids.global;
        if (ParseDirection(angle, v))
            (autoSize ? f->m_tileRotation : f->m_angle) = v;
        else if (check)
            return Refuse(kStrFillInvalidAngle, angle, check);
    } else {
        if (f->m_sizeMode == kTileFixedSize) {
            // A gap that swallows the tile leaves no period to repeat by.
            if (ParseLength(kCtlPatOffset, v))
                f->m_rowOffset = v;
            else if (check)
                return Refuse(kStrFillInvalidValue, kCtlPatOffset, check);
            // Tile plus gap is the step from one tile to the next and must stay above zero. With a
            // width of 10, a gap of -4 leaves a step of 6 and is taken; a gap of -10 leaves 0 and
            // is refused. The tile size is the one set further up.
            if (ParseLength(kCtlPatGapX, v) && f->m_tileWidth + v > 0.0)
                f->m_gapX = v;
            else if (check)
                return Refuse(IDS_INVALID_POSITIVE_LENGTH, kCtlPatGapX, check);
            if (ParseLength(kCtlPatGapY, v) && f->m_tileHeight + v > 0.0)
                f->m_gapY = v;
            else if (check)
                return Refuse(IDS_INVALID_POSITIVE_LENGTH, kCtlPatGapY, check);
        } else if (!autoSize) {
            if (ParseNumber(kCtlPatOffsetPct, v))
                f->m_rowOffsetPercent = v;
            else if (check)
                return Refuse(kStrFillInvalidValue, kCtlPatOffsetPct, check);
            // Pairs each field with the member it fills, so both gaps pass the same test. The
            // limit itself is excluded: -99 is taken, -100 is refused.
            for (const auto& [id, field] : {std::pair{kCtlPatGapXPct, &CTileFillVar::m_gapXPercent},
                                            std::pair{kCtlPatGapYPct, &CTileFillVar::m_gapYPercent}}) {
                if (ParseNumber(id, v) && v > kLowestGapPercent)
                    f->*field = v;
                else if (check)
                    return Refuse(kStrFillInvalidValue, id, check);
            }
        }
        f->m_layout = std::max(0, RadioIndex({ids.flips[0], ids.flips[1], ids.flips[2], ids.flips[3]}));
        if (ParseDirection(ids.individual, v))
            f->m_tileRotation = v;
        else if (check)
            return Refuse(kStrFillInvalidAngle, ids.individual, check);
        // ShowPatternPage hides the common angle when the tile is fitted once, so it is read only
        // in the other modes.
        if (!autoSize) {
            if (ParseDirection(ids.global, v))
                f->m_angle = v;
            else if (check)
                return Refuse(kStrFillInvalidAngle, ids.global, check);
        }
        // Read for patterns only, as ShowTexturePage keeps the background controls hidden.
        f->m_transparentBackground = Checked(ids.transparent);
    }
    // The shifts have no range test, so zero and negative lengths are accepted.
    if (ParseLength(ids.shiftX, v))
        f->m_offsetX = v;
    else if (check)
        return Refuse(kStrFillInvalidValue, ids.shiftX, check);
    if (ParseLength(ids.shiftY, v))
        f->m_offsetY = v;
    else if (check)
        return Refuse(kStrFillInvalidValue, ids.shiftY, check);
    // Puts back what TiledToControls set aside, or whatever has changed those copies since.
    f->m_transformed = TransformedCopy;
    f->m_xform = TransformCopy;
    return 1;
}

// The size and count controls, which only the chosen sizing mode shows; with the aspect kept, only
// the driving size or count is editable.
void CFillDlg::ShowTiledSizing(int kind, bool show)
{
    const TiledIds& ids = IdsOf(kind);
    const auto* f = dynamic_cast<const CTileFillVar*>(BrushOfKind(kind)->GetFill());
    const int mode = f ? f->m_sizeMode : 0;
    const bool keep = f && f->m_keepAspect;
    // A repeat count sets no width against height, so there is no aspect to keep in that mode.
    Show(ids.keep, show && mode != kTileRepeats);
    const bool fixed = show && mode == kTileFixedSize, counts = show && mode == kTileColumnsRows;
    // With the aspect kept, radio buttons choose which size drives the other; otherwise plain
    // labels name the two fields, both of them editable.
    Show({ids.sizeRadios[0], ids.sizeRadios[1]}, fixed && keep);
    Show({ids.sizeLabels[0], ids.sizeLabels[1]}, fixed && !keep);
    // Reading f is allowed here although it may be null: keep is true only when there is a fill,
    // and without keep the test stops before f.
    Show(ids.sizes[0], fixed && (!keep || f->m_aspectDriver == 0));
    Show(ids.sizes[1], fixed && (!keep || f->m_aspectDriver == 1));
    Show({ids.countRadios[0], ids.countRadios[1]}, counts && keep);
    Show({ids.countLabels[0], ids.countLabels[1]}, counts && !keep);
    Show(ids.counts[0], counts && (!keep || f->m_repeatDriver == 0));
    Show(ids.counts[1], counts && (!keep || f->m_repeatDriver == 1));
    Show(ids.repeats, show && mode == kTileRepeats);
}

void CFillDlg::ShowTexturePage(bool show)
{
    const TiledIds& ids = kTexture;
    const auto* f = TextureFill();
    const int mode = f ? f->m_sizeMode : 0;
    Show({ids.frame, ids.load, ids.sizing[0], ids.sizing[1], ids.sizing[2], ids.sizing[3], ids.flips[0],
          ids.flips[1], ids.flips[2], ids.flips[3], ids.rotationFrame, ids.positionFrame, ids.shiftXLabel,
          ids.shiftX, ids.shiftYLabel, ids.shiftY},
         show);
    ShowTiledSizing(kFillTexture, show);
    // Exactly one of the two angle groups is visible while the page is shown, the one
    // TiledFromControls reads.
    Show({ids.individualLabel, ids.individual, ids.individualDial}, show && mode == kTileFitOnce);
    Show({ids.globalLabel, ids.global, ids.globalDial}, show && mode != kTileFitOnce);
    // Hidden whatever show says; the texture page does not offer a background.
    Show({ids.backFrame, ids.transparent, ids.backColour, ids.backSwatch}, false);
}

// The tile's own angle is visible in all size modes here, unlike on the texture page. Offset and
// gaps appear as lengths for a fixed size and as percentages for the two counted modes, and not at
// all when the tile is fitted once.
void CFillDlg::ShowPatternPage(bool show)
{
    const TiledIds& ids = kPattern;
    const auto* f = PatternFill();
    const int mode = f ? f->m_sizeMode : 0;
    Show({ids.frame, ids.load, ids.sizing[0], ids.sizing[1], ids.sizing[2], ids.sizing[3], ids.flips[0],
          ids.flips[1], ids.flips[2], ids.flips[3], ids.rotationFrame, ids.positionFrame, ids.shiftXLabel,
          ids.shiftX, ids.shiftYLabel, ids.shiftY, ids.backFrame, ids.transparent, ids.backColour, ids.backSwatch,
          ids.individualLabel, ids.individual, ids.individualDial},
         show);
    const bool transparent = f && f->m_transparentBackground;
    // A transparent background has no use for a colour, so these controls stay visible but cannot
    // be used.
    EnableId(ids.backColour, !transparent);
    EnableId(ids.backSwatch, !transparent);
    ShowTiledSizing(kFillPattern, show);
    const bool fixed = show && mode == kTileFixedSize;
    Show({ids.globalLabel, ids.global, ids.globalDial}, show && mode != kTileFitOnce);
    for (UINT id : kTessLengths)
        Show(id, fixed);
    // Must follow the loop above, which has just hidden this frame in the percentage modes along
    // with the length fields.
    Show(kCtlPatTessFrame, show && mode != kTileFitOnce);
    for (UINT id : kTessPercents)
        Show(id, show && (mode == kTileColumnsRows || mode == kTileRepeats));
}

// Takes the typed percentage into the pattern brush and moves the slider to match. Text that is
// not a number from 0 to 100 is passed over without a message, and neither brush nor slider
// changes.
void CFillDlg::OnPercentLeft(UINT edit, UINT slider, double CTileFillVar::*value)
{
    CPatternFillVar* f = PatternFill();
    double v = 0.0;
    if (!f || !ParseNumber(edit, v) || v < 0.0 || v > 100.0)
        return;
    // Compared before the new value is stored, so that leaving the field without a change does not
    // repaint the sample.
    const bool changed = f->*value != v;
    f->*value = v;
    // While this count is above zero OnPercentSlider returns at once. Otherwise moving the slider
    // could write its rounded position back, turning a typed 12.4 into 12.
    ++m_showing;
    SetSliderPos(slider, static_cast<int>(v + 0.5));
    --m_showing;
    if (changed) {
        WorkingBrush.CopyFrom(PatternBrush());
        RepaintSample(1);
    }
}

// The other direction: the slider position goes into the brush and the text field. It is ignored
// while the program itself moves the slider and while another kind of fill is chosen.
void CFillDlg::OnPercentSlider(UINT edit, UINT slider, double CTileFillVar::*value)
{
    CPatternFillVar* f = PatternFill();
    if (!f || m_showing || Kind != kFillPattern)
        return;
    const double v = SliderPos(slider);
    const bool changed = f->*value != v;
    f->*value = v;
    SetText(edit, FormatNumber(v));
    if (changed) {
        // The page's brush holds the new value; WorkingBrush has to be brought level before the
        // sample is repainted.
        WorkingBrush.CopyFrom(PatternBrush());
        RepaintSample(1);
    }
}

// ---- loading -----------------------------------------------------------------------------------

int CFillDlg::OpenFillSource(int titleId, int extensionId, int filterId)
{
    // The dialog is given pointers to the text of these strings, so they must live until DoModal
    // has returned.
    const CString title = LoadStringOrMissing(static_cast<UINT>(titleId));
    const CString extension = LoadStringOrMissing(static_cast<UINT>(extensionId));
    const CString filter = LoadStringOrMissing(static_cast<UINT>(filterId));
    // The list previews each file as a fill, a picture or a drawing, by the kind it loads.
    CPictureFileDialog dialog(TRUE, extension.c_str(), nullptr,
                              OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_SHOWHELP,
                              filter.c_str(), this);
    dialog.Kind = FileKind;
    dialog.m_ofn.lpstrTitle = title;
    // A reference to the member for this kind of file, so each kind remembers its own folder. It
    // is updated after the choice and before the load, and thus also when the file turns out to be
    // unusable.
    CString& folder = FileKind == kFillFileTexture ? TextureFolder
                      : FileKind == kFillFilePattern ? PatternFolder
                                                     : FillFolder;
    if (!folder.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return 0;
    LastFile = dialog.GetPathName();
    StripFileName(LastFile, folder);
    return LoadFillSource(LastFile);
}

// Loads a file by FileKind without showing the file dialog; the result is 1 on success and 0
// otherwise.
int CFillDlg::LoadFillSource(const CString& path)
{
    // Needed for callers that come here directly, since ReadPatternSource takes the ending from
    // LastFile. OpenFillSource passes LastFile itself, which makes this an assignment to itself.
    LastFile = path;
    switch (FileKind) {
    case kFillFileFill: {
        int aborted = 0;
        return LoadPresetFile(path, kAbortNever, &aborted) && !aborted ? 1 : 0;
    }
    // WorkingBrush must already be a texture, which is why OnLoadTexture copies the page's brush
    // into it first.
    case kFillFileTexture: return WorkingBrush.IsTexture() && WorkingBrush.LoadImageFile(path) ? 1 : 0;
    default: break;
    }
    return LoadPatternSource(path);
}

// The controls are read into the fill first, because the refresh after loading writes them anew.
// The image is loaded into WorkingBrush and copied to the page's brush only on success, so a
// cancelled or failed load leaves the page's texture alone.
void CFillDlg::OnLoadTexture()
{
    ControlsToFill(0);
    FileKind = kFillFileTexture;
    WorkingBrush.CopyFrom(TextureBrush());
    if (OpenFillSource(kStrTextureLoadTitle, kStrTextureExtension, kStrTextureFilter)) {
        TextureBrush().CopyFrom(WorkingBrush);
        RefreshTexture(0, 1);
    }
}

// Works as OnLoadTexture does, with the motif built in WorkingBrush by TakeSampleAsMotif.
// LoadPatternSource has already told the user about a file without shapes, so a failure needs no
// message here.
void CFillDlg::OnLoadPattern()
{
    ControlsToFill(0);
    FileKind = kFillFilePattern;
    WorkingBrush.CopyFrom(PatternBrush());
    if (OpenFillSource(kStrPatternLoadTitle, kStrPatternExtension, kStrPatternFilter)) {
        PatternBrush().CopyFrom(WorkingBrush);
        // Comes before the refresh, so that the sample drops what it holds from the old motif
        // before the new one is shown.
        Sample.Forget();
        RefreshPattern(0, 1);
    }
}
