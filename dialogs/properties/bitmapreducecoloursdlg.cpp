/*
 * Runs the dialog in which each group of similar colours in a picture is kept, replaced or made
 * transparent, either to reduce its colours or to choose them for tracing. m_source stays the
 * unreduced working copy, while m_bitmap is rebuilt from it for the preview, so colour choices
 * don't pile up. A change of mode, tolerance or inversion goes through FindGroups, which fills the
 * rows; a change within a row goes through ApplyChoices, which keeps the groups. Tolerance,
 * include flags and new colours are remembered apart for full colour and greyscale, so switching
 * modes brings them back. OnOK then settles the result on m_bitmap, and PreparedForVectorising
 * puts the same choices on another picture.
 */
#include "dialogs/properties/bitmapreducecoloursdlg.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/base/stringtable.h"
#include "platform/ui/controls.h"
#include "platform/ui/uitypes.h"
#include "shapes/core/transformparams.h"
#include "shell/kvcolordialog.h"

IMPLEMENT_DYNAMIC(CBitmapReduceColoursDlg, CBitmapPreviewDlg)

namespace {

constexpr UINT IDS_CAPTION_REDUCE = 705;      // "Colour Selection to reduce colours"
constexpr UINT IDS_CAPTION_VECTORISE = 704;   // "Colour Selection for Vectorisation"
// CC_RGBINIT makes the dialog start at the colour it is given, and CC_FULLOPEN shows its custom
// colour part at once.
constexpr DWORD kColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;

// The controls of black and white, and of the colour groups (besides the rows).
constexpr UINT kBlackWhiteControls[] = {kCtlBmpTransparent, kCtlBmpKeyLabel,      kCtlBmpKeySwatch,
                                        kCtlBmpKeyChoose,   kCtlBmpKeyMatch,      kCtlBmpDarkLabel,
                                        kCtlBmpDarkSwatch,  kCtlBmpDarkChoose,    kCtlBmpDarkMatch,
                                        kCtlBmpLuminanceLabel, kCtlBmpLuminanceSlider, kCtlBmpLuminanceText,
                                        kCtlRedBlackWhiteGroup};
constexpr UINT kGroupControls[] = {kCtlRedToleranceLabel, kCtlRedTolerance, kCtlRedToleranceSlider,
                                   kCtlRedTotalColours,   kCtlRedTotalLabel, kCtlRedGroupsGroup};

// The controls of one kind have consecutive ids, one for each row: row 0 is the first id itself
// and row 3 is first + 3. The ids must stay in that order.
UINT RowControl(UINT first, int row) { return first + static_cast<UINT>(row); }

// An id that the dialog's template lacks is passed over.
void Show(CWnd* dlg, UINT id, bool shown)
{
    if (CWnd* w = dlg->GetDlgItem(id))
        w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

// Accepts a whole number from 0 to upper, with blanks around it. With upper 100, " 42 " gives 42,
// while "", "12x", "-1" and "101" are refused. On FALSE the value is left as it was.
BOOL ReadWhole(const CString& raw, int upper, int* value)
{
    CString text = raw;
    text.Trim();
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // An end still at the start means no digits were read, and an end short of the terminator
    // means other text follows the number.
    if (text.IsEmpty() || end == text.c_str() || *end != '\0' || v < 0 || v > upper)
        return FALSE;
    *value = static_cast<int>(v);
    return TRUE;
}

}  // namespace

CBitmapReduceColoursDlg::CBitmapReduceColoursDlg(CWnd* parent) : CBitmapPreviewDlg(kTemplateColourManagement, parent)
{
    m_groupColour.fill(kBitmapWhite);
    m_newColour.fill(kBitmapWhite);
    m_savedFullNew.fill(kBitmapWhite);
    m_savedGreyNew.fill(kBitmapWhite);
    m_include.fill(1);
    m_savedFullInclude.fill(1);
    m_savedGreyInclude.fill(1);
    OnNotify(kCtlRedToleranceSlider, NM_SLIDER_CHANGED, [this] { OnToleranceSlider(); });
    OnNotify(kCtlRedTolerance, EN_KILLFOCUS, [this] { OnToleranceLeft(); });
    for (int row = 0; row < kColourGroups; ++row) {
        // The row is captured by value, since the loop variable is gone by the time a handler
        // runs.
        OnCommandId(RowControl(kCtlRedIncludeFirst, row), [this, row] { OnInclude(row); });
        OnCommandId(RowControl(kCtlRedChooseFirst, row), [this, row] { OnChoose(row); });
        OnCommandId(RowControl(kCtlRedMatchFirst, row), [this, row] { OnMatch(row); });
    }
    // These replace the colour properties' own handlers.
    OnCommandId(kCtlBmpInverted, [this] { OnInvertedSwitch(); });
    OnCommandId(kCtlBmpTransparent, [this] { OnTransparentSwitch(); });
    OnCommandId(kCtlBmpSetDefaults, [this] { OnDefaults(); });
}

// Picks the starting tolerance from the number of colours the working copy has in that mode. If
// each colour can have a row of its own the tolerance for few colours is enough; otherwise the
// other one applies.
int CBitmapReduceColoursDlg::DefaultTolerance(int mode) const
{
    const int count = mode == kBitmapGreyscale ? m_source.m_greyCount : m_source.m_colourCount;
    return count <= kColourGroups ? kFewColoursTolerance : kManyColoursTolerance;
}

BOOL CBitmapReduceColoursDlg::OnInitDialog()
{
    // Set before the base class runs, because its limit decides how far the preview copy is
    // reduced.
    m_previewLimit = m_previewLimitOwn;
    m_transparentChoice = 1;
    const BOOL result = CBitmapPreviewDlg::OnInitDialog();
    SetWindowText(LoadStringOrMissing(m_vectoriseMode ? IDS_CAPTION_VECTORISE : IDS_CAPTION_REDUCE).c_str());
    for (int row = 0; row < kColourGroups; ++row) {
        m_groupSwatches[static_cast<size_t>(row)].SubclassDlgItem(RowControl(kCtlRedGroupSwatchFirst, row), this);
        m_newSwatches[static_cast<size_t>(row)].SubclassDlgItem(RowControl(kCtlRedNewSwatchFirst, row), this);
    }
    SetDlgItemInt(kCtlRedTotalColours, static_cast<UINT>(m_source.m_colourCount));
    m_fullTolerance = DefaultTolerance(kBitmapFullColour);
    m_greyTolerance = DefaultTolerance(kBitmapGreyscale);
    // Choices stored with the picture by an earlier OK replace the defaults. Setting m_hasFull or
    // m_hasGrey makes LoadChoices hand them on, so FindGroups doesn't reset them.
    if (m_vectoriseMode) {
        const CBitmapVecSel& sel = m_bitmap.m_vecSel;
        if (sel.hasFullSel) {
            m_fullTolerance = sel.fullTolerance;
            m_savedFullInclude = sel.fullInclude;
            m_savedFullNew = sel.fullColour;
            m_hasFull = 1;
        }
        if (sel.hasBwSel) {
            m_transparentChoice = sel.bwTransparent;
            m_hasBw = 1;
        }
        if (sel.hasGreySel) {
            m_greyTolerance = sel.greyTolerance;
            m_savedGreyInclude = sel.greyInclude;
            m_savedGreyNew = sel.greyColour;
            m_hasGrey = 1;
        }
    }
    // The range comes before LoadChoices sets the position, since a slider holds its position
    // within its range.
    if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(kCtlRedToleranceSlider)))
        slider->SetRange(0, kChannelMax);
    const int mode = m_source.m_colourMode;
    m_bitmap.m_colourMode = mode;
    if (mode == kBitmapBlackWhite) {
        m_hasBw = 1;
        m_bitmap.m_transparent = m_transparentChoice;
        m_bitmap.Refresh();
    } else {
        // LoadChoices runs first, as the argument, and sets the m_tolerance that FindGroups then
        // searches with. When it finds nothing saved it returns FALSE, which turns into a request
        // to reset the rows.
        FindGroups(!LoadChoices(mode));
    }
    ShowControlsForMode();
    RedrawPreview();
    return result;
}

// Makes the tolerance of a mode current and shows it, then brings back the include flags and new
// colours saved for that mode. FALSE means none were saved: the tolerance is still set, but the
// rows keep the other values until FindGroups resets them.
BOOL CBitmapReduceColoursDlg::LoadChoices(int mode)
{
    const bool grey = mode == kBitmapGreyscale;
    m_tolerance = grey ? m_greyTolerance : m_fullTolerance;
    SetDlgItemInt(kCtlRedTolerance, static_cast<UINT>(m_tolerance));
    if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(kCtlRedToleranceSlider)))
        slider->SetPos(m_tolerance);
    if (!(grey ? m_hasGrey : m_hasFull))
        return FALSE;
    m_include = grey ? m_savedGreyInclude : m_savedFullInclude;
    m_newColour = grey ? m_savedGreyNew : m_savedFullNew;
    return TRUE;
}

// Files the current rows under the mode of m_source, together with the tolerance they were made
// at. The flags and colours are kept by row number, so they fit only the groups found at that
// tolerance. Black and white has no rows and saves nothing here.
void CBitmapReduceColoursDlg::RememberChoices()
{
    if (m_source.m_colourMode == kBitmapFullColour) {
        m_fullTolerance = m_tolerance;
        m_savedFullInclude = m_include;
        m_savedFullNew = m_newColour;
        m_hasFull = 1;
    } else if (m_source.m_colourMode == kBitmapGreyscale) {
        m_greyTolerance = m_tolerance;
        m_savedGreyInclude = m_include;
        m_savedGreyNew = m_newColour;
        m_hasGrey = 1;
    }
}

// Starts again from m_source each time. Reducing m_bitmap as it stands would work on colours
// already replaced, and a group switched back on could not return.
void CBitmapReduceColoursDlg::ReducePreview()
{
    CTransformParams params;
    m_bitmap.CopyFrom(m_source, &params);
    m_bitmap.ReduceColours(m_groupColour.data(), m_newColour.data(), m_include.data(), m_tolerance, m_groupCount,
                           TRUE, kAbortNever, nullptr);
}

// Searches m_source for groups at the current tolerance, fills the rows and rebuilds the preview
// picture. With resetChoices each new colour starts as the group's own; without it the choices
// just loaded are kept.
void CBitmapReduceColoursDlg::FindGroups(BOOL resetChoices)
{
    // An unchanged tolerance gives the same groups, so leaving the edit field without altering it
    // doesn't wipe the choices. A caller that changes the mode or the colours must set
    // m_lastTolerance to -1 first.
    if (m_tolerance == m_lastTolerance)
        return;
    std::vector<COLORREF> found;
    int count = 0;
    if (m_source.m_colourMode != kBitmapBlackWhite)
        m_source.FindDistinctColours(kColourGroups, m_tolerance, &found, &count);
    // The count also bounds the reads of found below, and is held to the number of rows. Rows past
    // it are filled with white.
    m_groupCount = std::clamp(count, 0, static_cast<int>(kColourGroups));
    for (int row = 0; row < kColourGroups; ++row) {
        const auto r = static_cast<size_t>(row);
        const bool used = row < m_groupCount;
        m_groupColour[r] = used ? found[r] : kBitmapWhite;
        if (resetChoices) {
            m_newColour[r] = m_groupColour[r];
            // A group of the key colour of a transparent picture starts out transparent.
            const bool key = used && m_fullBitmap && m_fullBitmap->m_transparent
                && m_fullBitmap->IsKeyColour(m_groupColour[r]);
            // An unused row is switched off as well. With three groups, none of the key colour,
            // rows 0 to 2 get 1 and the rest 0.
            m_include[r] = used && !key ? 1 : 0;
        }
        m_groupSwatches[r].SetColour(m_groupColour[r]);
        m_newSwatches[r].SetColour(m_newColour[r]);
        CheckDlgButton(RowControl(kCtlRedIncludeFirst, row), m_include[r] ? 1 : 0);
    }
    m_lastTolerance = m_tolerance;
    ReducePreview();
    RememberChoices();
    ShowRows();
}

// Shows the controls of the rows in use: with three groups, rows 0 to 2. Black and white shows
// none, whatever m_groupCount holds.
void CBitmapReduceColoursDlg::ShowRows()
{
    const bool groups = m_source.m_colourMode != kBitmapBlackWhite;
    for (int row = 0; row < kColourGroups; ++row) {
        const bool shown = groups && row < m_groupCount;
        for (UINT first : {kCtlRedIncludeFirst, kCtlRedChooseFirst, kCtlRedMatchFirst, kCtlRedGroupSwatchFirst,
                           kCtlRedNewSwatchFirst})
            Show(this, RowControl(first, row), shown);
    }
}

void CBitmapReduceColoursDlg::ShowControlsForMode()
{
    // The base class goes first, so that the settings made here have the last word on controls
    // both of them handle.
    CBitmapPreviewDlg::ShowControlsForMode();
    const bool bw = m_bitmap.m_colourMode == kBitmapBlackWhite;
    for (UINT id : kBlackWhiteControls)
        Show(this, id, bw);
    for (UINT id : kGroupControls)
        Show(this, id, !bw);
    for (UINT id = kCtlRedHeadingFirst; id <= kCtlRedHeadingLast; ++id)
        Show(this, id, !bw);
    ShowRows();
}

// Takes up a change to the rows without a new search, so the groups stay in place. The include
// flags are read back from all the check boxes, so the caller needn't say which one changed; a new
// colour must already be in m_newColour.
void CBitmapReduceColoursDlg::ApplyChoices()
{
    for (int row = 0; row < kColourGroups; ++row)
        m_include[static_cast<size_t>(row)] = IsDlgButtonChecked(RowControl(kCtlRedIncludeFirst, row)) ? 1 : 0;
    RememberChoices();
    ReducePreview();
    for (int row = 0; row < kColourGroups; ++row)
        m_newSwatches[static_cast<size_t>(row)].SetColour(m_newColour[static_cast<size_t>(row)]);
    RedrawPreview();
}

void CBitmapReduceColoursDlg::SetColourMode(int mode)
{
    // Both pictures change mode before anything else, because FindGroups and RememberChoices go by
    // the mode of m_source.
    m_bitmap.m_colourMode = m_source.m_colourMode = mode;
    m_source.Refresh();
    // Full colour and greyscale may share a tolerance. If both stood at 20, FindGroups would
    // return early and leave the groups of the former mode in the rows.
    m_lastTolerance = -1;
    if (mode == kBitmapBlackWhite) {
        m_hasBw = 1;
        // The threshold and colours chosen before stay.
        m_source.m_bwThreshold = m_bitmap.m_bwThreshold;
        m_source.m_bwDarkColour = m_bitmap.m_bwDarkColour;
        m_source.m_bwLightColour = m_bitmap.m_bwLightColour;
        CTransformParams params;
        m_bitmap.CopyFrom(m_source, &params);
        m_bitmap.m_transparent = m_transparentChoice;
        m_bitmap.Refresh();
        m_groupCount = 0;
    } else {
        FindGroups(!LoadChoices(mode));
    }
    ShowValues();
    RedrawPreview();
}

// For changes that alter the colours themselves while the tolerance may stay the same. The old
// replacements belong to colours no longer there, so the rows are reset to the groups found now.
void CBitmapReduceColoursDlg::RegroupAfterChange()
{
    m_lastTolerance = -1;
    if (m_source.m_colourMode == kBitmapBlackWhite) {
        CTransformParams params;
        m_bitmap.CopyFrom(m_source, &params);
        m_bitmap.m_transparent = m_transparentChoice;
        m_bitmap.Refresh();
    } else {
        FindGroups(TRUE);
    }
    RedrawPreview();
}

// Each new position resets the rows, since another tolerance can split or join groups and the old
// choices would land on the wrong ones.
void CBitmapReduceColoursDlg::OnToleranceSlider()
{
    if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(kCtlRedToleranceSlider))) {
        m_tolerance = slider->GetPos();
        SetDlgItemInt(kCtlRedTolerance, static_cast<UINT>(m_tolerance));
        FindGroups(TRUE);
        RedrawPreview();
    }
}

void CBitmapReduceColoursDlg::OnToleranceLeft()
{
    int value = 0;
    // A refused number leaves the tolerance, the slider and the groups as they were, without a
    // message.
    if (!ReadWhole(GetDlgItemText(kCtlRedTolerance), kChannelMax, &value))
        return;
    if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(kCtlRedToleranceSlider)))
        slider->SetPos(value);
    m_tolerance = value;
    FindGroups(TRUE);
    RedrawPreview();
}

// The row number isn't needed, as ApplyChoices reads all the boxes.
void CBitmapReduceColoursDlg::OnInclude(int) { ApplyChoices(); }

// The dialog opens on the group's found colour, not on the replacement chosen before. Cancelling
// changes nothing.
void CBitmapReduceColoursDlg::OnChoose(int row)
{
    const auto r = static_cast<size_t>(row);
    CKVColorDialog dlg(m_groupColour[r], kColourDialogFlags, this);
    // The system's colour dialog can write to its custom colours, so it gets a copy and the found
    // groups stay intact. It expects sixteen entries in this array.
    Row custom = m_groupColour;
    dlg.m_cc.lpCustColors = custom.data();
    if (dlg.DoModal() != IDOK)
        return;
    // Keeps the red, green and blue bytes and clears the top one.
    m_newColour[r] = dlg.GetColor() & 0xFFFFFF;
    ApplyChoices();
}

void CBitmapReduceColoursDlg::OnMatch(int row)
{
    m_newColour[static_cast<size_t>(row)] = m_pickedColour;
    ApplyChoices();
}

void CBitmapReduceColoursDlg::OnInvertedSwitch()
{
    const int inverted = IsDlgButtonChecked(kCtlBmpInverted) ? 1 : 0;
    // The colour lists are flipped only on a real change, since flipping them again would turn
    // them back.
    if (inverted != m_source.m_inverted) {
        m_source.m_inverted = inverted;
        m_source.Refresh();
        m_source.InvertColourLists();
    }
    m_bitmap.m_inverted = inverted;
    RegroupAfterChange();
}

// Needs no new copy from m_source: transparency is a setting of m_bitmap. The choice is also kept
// in m_transparentChoice, because a later CopyFrom rebuilds m_bitmap.
void CBitmapReduceColoursDlg::OnTransparentSwitch()
{
    m_transparentChoice = IsDlgButtonChecked(kCtlBmpTransparent) ? 1 : 0;
    m_bitmap.m_transparent = m_transparentChoice;
    m_bitmap.Refresh();
    RedrawPreview();
}

// Puts tolerances, black and white settings, inversion, transparency and backdrop back, then
// regroups, which also resets the rows of the current mode.
void CBitmapReduceColoursDlg::OnDefaults()
{
    m_fullTolerance = DefaultTolerance(kBitmapFullColour);
    m_greyTolerance = DefaultTolerance(kBitmapGreyscale);
    m_tolerance = m_source.m_colourMode == kBitmapGreyscale ? m_greyTolerance : m_fullTolerance;
    for (COSBitmap* b : {&m_source, &m_bitmap}) {
        b->m_bwDarkColour = kBitmapBlack;
        b->m_bwLightColour = kBitmapWhite;
        b->m_bwThreshold = kDefaultBwThreshold;
    }
    // Tested before the flag is cleared below, as the flag tells whether the lists are inverted at
    // present.
    if (m_source.m_inverted)
        m_source.InvertColourLists();
    m_source.m_inverted = m_bitmap.m_inverted = 0;
    m_source.Refresh();
    m_transparentChoice = 1;
    m_bitmap.m_transparent = 1;
    m_backdropColour = kPreviewBackdropColour;
    SetDlgItemInt(kCtlRedTolerance, static_cast<UINT>(m_tolerance));
    if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(kCtlRedToleranceSlider)))
        slider->SetPos(m_tolerance);
    RegroupAfterChange();
    ShowValues();
}

// Only black and white has controls left to read on OK; the choices in the rows were applied as
// they were made. A refused threshold is reported and returns FALSE, which keeps the dialog open.
BOOL CBitmapReduceColoursDlg::StoreControls()
{
    if (m_bitmap.m_colourMode != kBitmapBlackWhite)
        return TRUE;
    m_bitmap.m_transparent = m_transparentChoice = IsDlgButtonChecked(kCtlBmpTransparent) ? 1 : 0;
    int value = 0;
    if (!ReadWhole(GetDlgItemText(kCtlBmpLuminanceText), kLuminanceMax, &value)) {
        ReportInvalidNumber(0, kLuminanceMax, 0, kLuminanceMax, kInvalidPlain, GetDlgItem(kCtlBmpLuminanceText), 0);
        return FALSE;
    }
    m_bitmap.m_bwThreshold = value;
    m_bitmap.Refresh();
    return TRUE;
}

// Makes a copy of a picture ready for tracing; the caller owns it and the picture itself isn't
// changed. Returns null when no bitmap copy can be made, resampling fails or the reduction is
// aborted. The groups are read from this dialog's members, so the dialog object must still exist
// after it closes.
std::unique_ptr<COSBitmap> CBitmapReduceColoursDlg::PreparedForVectorising(const COSBitmap& picture, SIZE size,
                                                                          int abortMode, int* aborted) const
{
    std::unique_ptr<COSBitmap> prepared(dynamic_cast<COSBitmap*>(picture.Duplicate()));
    if (!prepared)
        return nullptr;
    // The copy is traced in the colours chosen here, as the picture remembers them.
    prepared->CopyVectoriseSettings(m_bitmap);
    prepared->ApplyVectoriseColours();
    const SIZE own = prepared->GetImageSize();
    // A size with a zero side means the picture's own size. A picture of 800 by 600 asked for at
    // 400 by 300 is resampled; asked for at 800 by 600 it is left alone.
    if (size.cx > 0 && size.cy > 0 && (size.cx != own.cx || size.cy != own.cy)) {
        int error = 0;
        if (!prepared->Resample(static_cast<int>(size.cx), static_cast<int>(size.cy), TRUE, &error) || error != 0)
            return nullptr;
    }
    if (prepared->m_colourMode == kBitmapBlackWhite) {
        prepared->CommitBlackAndWhite();
    } else {
        // The groups were found on the working copy; the whole picture takes the same choices.
        prepared->ReduceColours(m_groupColour.data(), m_newColour.data(), m_include.data(), m_tolerance, m_groupCount,
                                FALSE, abortMode, aborted);
        // The caller may pass null for aborted, and then the result is returned without this test.
        if (aborted && *aborted)
            return nullptr;
    }
    prepared->Recalc();
    return prepared;
}

void CBitmapReduceColoursDlg::OnOK()
{
    if (!StoreControls())
        return;
    // Calls CEditShapeDlg directly and passes over the OK of CBitmapPreviewDlg, because the full
    // picture is brought back below in this dialog's own way.
    CEditShapeDlg::OnOK();
    m_bitmap.SetLayer(m_layerId, m_layers);
    const int mode = m_bitmap.m_colourMode;
    if (m_vectoriseMode) {
        // The settings of all three modes are stored, not just those of the current one, so that
        // OnInitDialog can restore them next time. The saved arrays are already up to date, as
        // ApplyChoices and FindGroups end up in RememberChoices.
        CBitmapVecSel& sel = m_bitmap.m_vecSel;
        sel.mode = mode;
        sel.hasFullSel = m_hasFull;
        sel.fullTolerance = m_fullTolerance;
        sel.fullInclude = m_savedFullInclude;
        sel.fullColour = m_savedFullNew;
        sel.hasBwSel = m_hasBw;
        sel.bwTransparent = m_transparentChoice;
        sel.bwDark = m_bitmap.m_bwDarkColour;
        sel.bwThreshold = m_bitmap.m_bwThreshold;
        sel.bwLight = m_bitmap.m_bwLightColour;
        sel.hasGreySel = m_hasGrey;
        sel.greyTolerance = m_greyTolerance;
        sel.greyInclude = m_savedGreyInclude;
        sel.greyColour = m_savedGreyNew;
        sel.inverted = m_bitmap.m_inverted;
    }
    // The preview lets go of its picture before the image behind it is replaced.
    m_preview.SetBitmap(nullptr);
    if (m_previewReduced && m_fullBitmap) {
        if (m_useFullCopy) {
            // The choices made on the preview are made again on the whole picture.
            m_bitmap.Image().CopyFrom(m_fullBitmap->Image(), nullptr);
            // The image and its transform change together; the pixels cached from the small copy
            // are dropped before Refresh works on the large one.
            m_bitmap.m_xform = m_fullBitmap->m_xform;
            m_bitmap.ClearPixelCache();
            m_bitmap.Refresh();
            if (mode == kBitmapBlackWhite)
                m_bitmap.CommitBlackAndWhite();
            else
                m_bitmap.ReduceColours(m_groupColour.data(), m_newColour.data(), m_include.data(), m_tolerance,
                                       m_groupCount, FALSE, kAbortNever, nullptr);
            m_bitmap.Recalc();
            // The whole picture has had its colours settled by now, so the commit at the end must
            // not run as well.
            return;
        }
        // The stored selection is the result here; m_bitmap stays the reduced copy.
        if (m_vectoriseMode)
            return;
        m_bitmap.m_xform = m_source.m_xform;
        m_bitmap.Recalc();
    }
    // Reached when m_bitmap wasn't swapped for the full picture. In the colour modes ReducePreview
    // has already put the chosen colours into it, so they only need committing.
    switch (mode) {
    case kBitmapBlackWhite: m_bitmap.CommitBlackAndWhite(); break;
    case kBitmapGreyscale: m_bitmap.CommitGreyscale(); break;
    default: m_bitmap.CommitFullColour(); break;
    }
    m_bitmap.Recalc();
}
