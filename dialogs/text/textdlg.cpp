/*
 * Runs the character settings dialog on m_text, whose style and layout the handlers edit directly,
 * while typed values wait in strings until they are parsed. The constructor sets the show and
 * enable flags by template, and OnInitDialog narrows them by layer, placement and environment
 * before it fills the controls. Handlers record real edits in m_changed and post a request to the
 * preview button, which reads m_text when the message arrives. m_loading marks the dialog's own
 * writes to its edit fields, so that they do not count as edits. OnOK checks the typed values
 * first and takes the font from the lists only once the base class has ended the dialog.
 */
#include "dialogs/text/textdlg.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "dialogs/fills/filldlg.h"
#include "dialogs/fills/linestyledlg.h"
#include "dialogs/properties/propertyids.h"
#include "dialogs/text/chareffectsdlg.h"
#include "dialogs/text/textdlgids.h"
#include "dialogs/text/textplacementdlgs.h"
#include "fills/fillids.h"
#include "foundation/unitids.h"
#include "platform/base/codepage.h"
#include "platform/base/stringtable.h"
#include "platform/fonts/fontface.h"
#include "shell/kvappbase.h"
#include "shell/kvcolordialog.h"
#include "shell/kvdialog.h"
#include "shell/kvwinapp.h"
#include "shell/shellstringids.h"
#include "text/missingfonts.h"
#include "text/textenvironment.h"

IMPLEMENT_DYNAMIC(CTextDlg, CKVFontDialog)

namespace {

constexpr DWORD kColourDialogFlags = CC_RGBINIT | CC_FULLOPEN;
constexpr int kSampleWidthPixels = 1;
constexpr int kNoSpin = 0;
constexpr int kSpinMax = 100;
constexpr COLORREF kSwatchWhite = 0xFFFFFF;
constexpr COLORREF kInkBlack = 0;
constexpr int kHeightModeTypographical = 1;
constexpr int kLowByte = 0xFF;
// The weight from which a face counts as bold.
constexpr LONG kBoldWeightFrom = 600;

constexpr UINT kHeightModeItems[] = {kStrHeightCapital, kStrHeightTypographical};
constexpr UINT kAlignmentItems[] = {kStrAlignLeft, kStrAlignCentred, kStrAlignRight, kStrAlignJustified};
// The index in this table is the shadow direction itself: it goes to SetShadowDirection and is
// added to kIconShadowDirection. Reordering the buttons would therefore change both the shadow and
// its icon.
constexpr UINT kDirectionButtons[] = {kCtlShadowRightDown, kCtlShadowRightUp, kCtlShadowLeftUp, kCtlShadowLeftDown};
constexpr UINT kLineFillControls[] = {kCtlAttributesGroup, 18101, 18235, 18119, 18236, 18237, 18117, 18238, 18120,
                                      kCtlLineReset, kCtlFillReset};
constexpr UINT kTrueTypeControls[] = {kFontStyleLabel, kFontStyleList, kFontFaceList};
constexpr UINT kRangeControls[] = {kCtlRangeGroup, kCtlFromLabel, kCtlFromList, kCtlToLabel, kCtlToList};
// The line and fill buttons and their owner-drawn companions share the property dialogs' ids.
constexpr UINT kCtlLineStyleButton = 18101;
constexpr UINT kCtlLineColourButton = 18235;
constexpr UINT kCtlFillStyleButton = 18119;
constexpr UINT kCtlFillColourButton = 18236;
constexpr UINT kCtlLineSwatchButton = 18237;
constexpr UINT kCtlLinePreviewButton = 18117;
constexpr UINT kCtlFillSwatchButton = 18238;
constexpr UINT kCtlFillPreviewButton = 18120;

// The suffix that marks a font in the vector list as missing. It is display text only:
// FillVectorFontList and OnVectorFontChosen cut it off again before they store the name, so
// whatever builds the list entries has to use this same form.
CString MissingMark() { return CString(" (") + LoadStringOrMissing(IDS_FONT_MISSING) + CString(")"); }

BOOL EndsWith(const CString& text, const CString& tail)
{
    return text.GetLength() >= tail.GetLength() && text.Right(tail.GetLength()) == tail;
}

// Gives null when the template has no such control or the control is not a combo box, so callers
// test the result before using it.
CComboBox* Combo(const CWnd& dialog, UINT id) { return dynamic_cast<CComboBox*>(dialog.GetDlgItem(id)); }

void FillCombo(const CWnd& dialog, UINT id, const UINT* ids, int count, int selection)
{
    CComboBox* box = Combo(dialog, id);
    if (!box)
        return;
    box->ResetContent();
    for (int i = 0; i < count; ++i)
        box->AddString(LoadStringOrMissing(ids[i]).c_str());
    // An index beyond the list is pulled to its nearest end: 7 in a list of four selects entry 3.
    // The count has to be at least 1, since std::clamp needs its lower bound not to exceed the
    // upper one.
    box->SetCurSel(std::clamp(selection, 0, count - 1));
}

BOOL IsFaceUnlisted(const CString& face)
{
    // An empty name is no face at all, so it does not count as unlisted.
    if (face.IsEmpty())
        return FALSE;
    for (const CString& installed : CFontDialog::TrueTypeFaces())
        if (installed.CompareNoCase(face) == 0)
            return FALSE;
    return TRUE;
}

// The family the text's outline face opens as: its own, a stand-in, or the general fallback.
CString FaceDrawnIn(const CChar& style)
{
    const CKVLogFont& description = style.Style().m_logFont;
    LOGFONT lf{};
    lf.lfWeight = description.lfWeight;
    lf.lfItalic = description.lfItalic;
    const CString face = description.GetFaceName();
    // At most LF_FACESIZE - 1 bytes are copied. strncpy adds no terminator to a longer name, but
    // the zeroed structure already holds one in the last place.
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    const std::shared_ptr<CFontFace> opened = CFontFace::OpenShared(lf);
    return opened ? CString(opened->FamilyName()) : CString();
}

// A face the system gives through a stand-in of the same measure (another maker's face for
// the same name) is not missing to the user, though the face list shows only the stand-in.
BOOL IsOutlineFaceAbsent(const CChar& style)
{
    CMissingFonts missing;
    missing.NoteStyle(style);
    return missing.outline.empty() ? FALSE : TRUE;
}

}  // namespace

CTextDlg::CTextDlg(int templateId, CWnd* parent) : CKVFontDialog(templateId, parent)
{
    HelpPromptId = kPromptCharacterSettings;
    // The template decides what can be edited. The full one has everything except the character
    // range; the reduced one loses the effects, the shadow details and the individual fill. The
    // other templates show no effects and leave height, alignment, line and fill locked, and only
    // the one for adding characters offers a range, which starts as A to Z. OnInitDialog later
    // only takes abilities away from this set.
    const BOOL full = templateId == kTemplateTextSettings;
    const BOOL reduced = templateId == kTemplateTextSettingsReduced;
    const BOOL openFont = templateId == kTemplateOpenFont;
    const BOOL addCharacters = templateId == kTemplateAddCharacters;
    m_fillIndividuallyShown = full;
    m_shadowDetailsShown = !reduced;
    m_effectsShown = full;
    m_setDefaultsShown = full || reduced;
    m_heightEditable = full || reduced;
    m_alignmentEditable = full || reduced;
    m_lineFillEnabled = full || reduced;
    m_rangeShown = addCharacters;
    if (addCharacters) {
        m_fromCode = 'A';
        m_toCode = 'Z';
    }
    (void)openFont;
    const CTextEnvironment env = TextEnvironment();
    m_shadowsOffered = env.shadowAllowed ? 1 : 0;

    OnCommandId(kCtlFontKindOutline, [this] { OnFontKind(0); });
    OnCommandId(kCtlFontKindVector, [this] { OnFontKind(1); });
    OnNotify(kCtlFontVectorList, CBN_SELCHANGE, [this] { OnVectorFontChosen(); });
    OnNotify(kCtlTextHeightMode, CBN_SELCHANGE, [this] { OnHeightModeChanged(); });
    // SetWindowText raises EN_CHANGE just as typing does, so the flag keeps the dialog's own
    // writes from marking the text as changed.
    OnNotify(kCtlTextHeight, EN_CHANGE, [this] {
        if (!m_loading)
            m_changed = 1;
    });
    OnCommandId(kCtlLineStyleButton, [this] { OnLineStyle(); });
    OnCommandId(kCtlLineColourButton, [this] { OnLineColour(); });
    OnCommandId(kCtlLineReset, [this] { OnLineReset(); });
    OnCommandId(kCtlFillColourButton, [this] { OnFillColour(); });
    OnCommandId(kCtlFillStyleButton, [this] { OnFillStyle(); });
    OnCommandId(kCtlFillReset, [this] { OnFillReset(); });
    OnCommandId(kCtlShadowLineColour, [this] { OnShadowColour(FALSE); });
    OnCommandId(kCtlShadowFillColour, [this] { OnShadowColour(TRUE); });
    for (int i = 0; i < 4; ++i)
        OnCommandId(kDirectionButtons[i], [this, i] { OnShadowDirection(i); });
    OnCommandId(kCtlShadowCheck, [this] {
        // ApplyShadow has to come first: its UpdateData call brings the new state of the check box
        // into m_shadowCheck, which ShowShadowSection then reads.
        ApplyShadow(FALSE);
        ShowShadowSection();
    });
    for (UINT id : {kCtlShadowX, kCtlShadowY})
        OnNotify(id, EN_CHANGE, [this] {
            if (!m_loading)
                ApplyShadow(FALSE);
        });
    OnCommandId(kCtlFillIndividually, [this] { OnFillIndividually(); });
    OnCommandId(kCtlCharacters, [this] { OnCharacters(); });
    OnCommandId(kCtlSpacing, [this] { OnSpacing(); });
    OnCommandId(kCtlPosition, [this] { OnPosition(); });
    OnCommandId(kCtlSetDefaults, [this] { OnSetDefaults(); });
}

void CTextDlg::Show(UINT id, BOOL show)
{
    if (CWnd* control = GetDlgItem(id))
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CTextDlg::Enable(UINT id, BOOL enable)
{
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(enable);
}

// Typographical heights are written in m_pointUnits, the other mode in the units of the dialog.
// The second case dereferences Units, so callers check that pointer first, and OnInitDialog fills
// m_pointUnits before the first use.
CUnits& CTextDlg::HeightUnits(int mode) { return mode == kHeightModeTypographical ? m_pointUnits : *Units; }

void CTextDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVFontDialog::DoDataExchange(pDX);
    // Without vector fonts the radio buttons are hidden and not exchanged, so m_fontKind keeps the
    // value OnInitDialog gave it.
    if (m_vectorFontsOffered)
        DDX_Radio(pDX, kCtlFontKindOutline, m_fontKind);
    DDX_Text(pDX, kCtlTextHeight, m_heightText);
    DDX_Check(pDX, kCtlShadowCheck, m_shadowCheck);
    DDX_Text(pDX, kCtlShadowX, m_xText);
    DDX_Text(pDX, kCtlShadowY, m_yText);
    DDX_Check(pDX, kCtlFillIndividually, m_fillIndividuallyCheck);
    DDX_Check(pDX, kCtlOverwrite, m_overwrite);
}

// Copies the style into the member variables behind the controls but does not touch the controls,
// so UpdateData(FALSE) has to follow. It depends on the editable flags: they must have their final
// values first, or a locked height would show a number instead of the "not applicable" text.
void CTextDlg::LoadValues()
{
    const CChar& style = m_text.m_style;
    if (m_heightEditable && Units)
        HeightUnits(style.Style().m_heightMode).FormatLength(style.Style().m_height, m_heightText);
    else
        m_heightText = LoadStringOrMissing(kStringNotApplicable);
    if (m_shadowEditable && Units) {
        m_shadowCheck = style.Style().m_shadow ? 1 : 0;
        // The fields show sizes without signs, because the signs of the offset hold the direction.
        // An offset of (-5, 5) shows 5 and 5, and GetShadowDirection supplies the rest.
        Units->FormatNumber(std::fabs(style.Style().m_shadowOffset.cx), m_xText);
        Units->FormatNumber(std::fabs(style.Style().m_shadowOffset.cy), m_yText);
        m_direction = style.GetShadowDirection();
    }
    if (m_fillIndividuallyEnabled)
        m_fillIndividuallyCheck = m_text.m_combined ? 0 : 1;
    // Remembers which units the height field is written in, so that OnHeightModeChanged can read
    // the old text correctly after the list has already moved to the new mode.
    m_oldHeightMode = style.Style().m_heightMode;
}

BOOL CTextDlg::OnInitDialog()
{
    // Stays set until the end of this method, as filling the fields would otherwise mark an
    // untouched text as changed or apply a half-loaded shadow.
    m_loading = TRUE;
    CChar& style = m_text.m_style;
    m_preview.SubclassDlgItem(kCtlFontPreview, this);

    // A note on a font the text was drawn in that this computer lacks.
    CString note;
    if (style.Style().m_ownFont) {
        const CKVAppBase* app = CKVAppBase::Current();
        if (app && !style.Style().m_fontName.IsEmpty() && app->IsOwnFontMissing(style.Style().m_fontName))
            note = LoadStringOrMissing(kStrMissingVectorFont) + CString(" ") + style.Style().m_fontName;
    } else if (IsOutlineFaceAbsent(style)) {
        note = LoadStringOrMissing(kStrMissingOutlineFont) + CString(" ") + style.Style().m_logFont.GetFaceName();
    }
    if (CWnd* w = GetDlgItem(kCtlMissingFontNote))
        w->SetWindowText(note.c_str());

    m_fontKind = style.Style().m_ownFont && m_vectorFontsOffered ? 1 : 0;
    const BOOL onBoard = m_text.IsOnCopperLayer();
    // A text on a copper layer is forced to black, in the style as well as in the text itself.
    // This alone does not set m_changed, and the line, fill and shadow sections are hidden further
    // down so that the colours cannot be altered there.
    if (onBoard) {
        CShapePen pen = style.GetPen();
        pen.m_colour = kInkBlack;
        style.SetPen(pen);
        m_text.SetPen(pen);
        CShapeBrush brush = style.GetBrush();
        brush.SetFillColour(kInkBlack);
        style.SetBrush(brush);
        m_text.SetBrush(brush);
        m_text.Recalc();
    }
    if (Units)
        m_pointUnits.CopyForPointSizes(*Units);

    // From here to the dimension case the flags are only cleared, never set, so the order of these
    // tests does not matter. They must all run before LoadValues, which chooses what the fields
    // show by m_heightEditable, m_shadowEditable and m_fillIndividuallyEnabled.
    if (m_singleCharacter) {
        m_fillIndividuallyShown = 0;
        if (m_text.m_combined) {
            m_alignmentEditable = 0;
            m_effectsShown = 0;
            m_lineFillEnabled = 0;
            m_shadowEditable = 0;
        }
    }
    if (onBoard) {
        m_lineFillShown = 0;
        m_lineFillEnabled = 0;
        m_fillIndividuallyEnabled = 0;
        m_shadowShown = 0;
    }
    if (!m_shadowsOffered)
        m_shadowShown = 0;
    if (m_placementKind == kTextEnveloped)
        m_heightEditable = 0;
    // OnPosition applies the same locks when the user picks another fit for the path: the spacing
    // fit locks the alignment, the height fit locks both height and alignment. The two places have
    // to agree.
    if (m_placementKind == kTextOnPath && m_text.m_pathFit == kPathFitCharSpacing)
        m_alignmentEditable = 0;
    if (m_placementKind == kTextOnPath && m_text.m_pathFit == kPathFitHeight)
        m_heightEditable = m_alignmentEditable = 0;
    if (m_placementKind == kPlacementDimension)
        m_alignmentEditable = 0;

    // The swatches are attached only under this condition, and RefreshLineDisplay and
    // RefreshFillDisplay return early under the opposite one. Changing one test without the others
    // would let the refresh draw on buttons that have no window.
    if (m_lineFillShown && m_lineTypes) {
        m_lineSwatch.SubclassDlgItem(kCtlLineSwatchButton, this);
        m_linePreview.SubclassDlgItem(kCtlLinePreviewButton, this);
        m_fillSwatch.SubclassDlgItem(kCtlFillSwatchButton, this);
        m_fillPreview.SubclassDlgItem(kCtlFillPreviewButton, this);
    }
    m_shadowLineSwatch.SubclassDlgItem(kCtlShadowLineSwatch, this);
    m_shadowFillSwatch.SubclassDlgItem(kCtlShadowFillSwatch, this);

    // The outline font the dialog starts from.
    InitialFont.lfFaceName = style.Style().m_logFont.GetFaceName();
    InitialFont.lfWeight = style.Style().m_logFont.lfWeight;
    InitialFont.lfItalic = style.Style().m_logFont.lfItalic;
    InitialFont.lfUnderline = style.Style().m_logFont.lfUnderline;
    InitialFont.lfStrikeOut = style.Style().m_logFont.lfStrikeOut;
    InitialFont.lfHeight = style.Style().m_logFont.lfHeight;

    // The members and InitialFont have to be ready here, since the base class moves them into the
    // controls during its own OnInitDialog. The face list, in turn, can be corrected only after
    // that call.
    LoadValues();
    const BOOL result = CKVFontDialog::OnInitDialog();
    // A face the list does not show (one this computer lacks, or one it gives through a
    // stand-in) stays the text's own until the user picks another, and so does the face of a
    // vector-font style when vector fonts are not offered. The list then marks the face the
    // text is drawn in, so that it says what the letters will look like.
    const BOOL vectorStyleKept = style.Style().m_ownFont && !m_vectorFontsOffered;
    if (vectorStyleKept || IsFaceUnlisted(style.Style().m_logFont.GetFaceName())) {
        if (auto* faces = dynamic_cast<CListBox*>(GetDlgItem(kFontFaceList))) {
            faces->SetCurSel(-1);
            // A kept vector style has no row to mark, so the list stays without a selection and
            // m_faceDrawnIn stays empty. A row selected at OK is then a choice of the user.
            const int drawnIn = vectorStyleKept ? LB_ERR : faces->FindStringExact(-1, FaceDrawnIn(style).c_str());
            if (drawnIn != LB_ERR) {
                // If the text names face A and the system opens B for it, the row of B is marked
                // and remembered in m_faceDrawnIn. OnOK compares with that name, so confirming the
                // dialog with B still marked leaves A in the description.
                faces->SetCurSel(drawnIn);
                faces->GetText(drawnIn, m_faceDrawnIn);
            }
        }
    }
    // Centred on a small parent, a tall dialog would lose its top edge above the screen.
    RECT own{};
    GetWindowRect(&own);
    // The dialog is moved down to the top of the screen with its width and height unchanged.
    if (own.top < 0)
        MoveWindow(own.left, 0, own.right - own.left, own.bottom - own.top);
    for (UINT spin : {kCtlShadowXSpin, kCtlShadowYSpin}) {
        if (auto* s = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(spin))) {
            s->SetBuddy(GetDlgItem(spin == kCtlShadowXSpin ? kCtlShadowX : kCtlShadowY));
            s->SetRange(kNoSpin, kSpinMax);
        }
    }
    CheckShadowDirection();
    m_shadowIcon.SubclassDlgItem(kCtlShadowIcon, this);
    ShowShadowIcon();
    FillHeightAndAlignmentLists();

    if (!m_vectorFontsOffered) {
        Show(kCtlFontKindOutline, FALSE);
        Show(kCtlFontKindVector, FALSE);
    } else {
        FillVectorFontList();
    }
    if (m_rangeShown) {
        for (UINT id : {kCtlFromList, kCtlToList}) {
            CComboBox* box = Combo(*this, id);
            if (!box)
                continue;
            box->ResetContent();
            // Row i stands for the code m_firstCode + i, and both ends of the range are included.
            // OnOK turns the selected row back into a code by the same rule, so no code may be
            // skipped here.
            for (int code = m_firstCode; code <= m_lastCode; ++code) {
                CString entry;
                if (Units)
                    Units->FormatInt(code, entry);
                entry += "  ";
                // The code's low byte is a character of the 8-bit code page; the list shows text.
                const char byte = static_cast<char>(code & kLowByte);
                entry += CString(Cp1252ToUtf8(std::string_view(&byte, 1)).c_str());
                box->AddString(entry.c_str());
            }
            // With a first code of 32, the letter A (65) is row 33.
            box->SetCurSel((id == kCtlFromList ? m_fromCode : m_toCode) - m_firstCode);
        }
    } else {
        for (UINT id : kRangeControls)
            Show(id, FALSE);
        Show(kCtlOverwrite, FALSE);
    }
    EnableHeightAndAlignment();
    Enable(kFontStrikeOut, FALSE);
    Enable(kFontUnderline, FALSE);
    ShowLineAndFillSection();
    ShowShadowSection();
    for (UINT id : {kCtlCharacters, kCtlPosition, kCtlSpacing})
        Show(id, m_effectsShown);
    Enable(kCtlSpacing, m_effectsShown);
    Enable(kCtlPosition, m_effectsShown && m_placementKind != kTextEnveloped);
    Enable(kCtlCharacters, m_effectsShown);
    if (!m_setDefaultsShown)
        Show(kCtlSetDefaults, FALSE);
    // Comes after the vector list is filled, because an empty list sets m_fontKind back to
    // outline, and after ShowLineAndFillSection, because the fill refresh in here may switch the
    // fill colour button off again for a patterned brush.
    ShowFontPart(FALSE, FALSE);
    m_loading = FALSE;
    return result;
}

void CTextDlg::FillHeightAndAlignmentLists()
{
    FillCombo(*this, kCtlTextHeightMode, kHeightModeItems, 2, m_text.m_style.Style().m_heightMode);
    FillCombo(*this, kCtlTextAlignment, kAlignmentItems, 4, m_text.m_alignment);
}

void CTextDlg::EnableHeightAndAlignment()
{
    for (UINT id : {kCtlTextHeight, kCtlHeightLabel, kCtlTextHeightMode})
        Enable(id, m_heightEditable);
    for (UINT id : {kCtlTextAlignment, kCtlAlignmentLabel})
        Enable(id, m_alignmentEditable);
}

// Lists the vector fonts known to the application, including those the active document uses but
// lacks, and selects the one of the style. The row that ends up selected is written back into the
// style, so that list and style name the same font.
void CTextDlg::FillVectorFontList()
{
    CComboBox* box = Combo(*this, kCtlFontVectorList);
    CChar& style = m_text.m_style;
    if (!box)
        return;
    box->ResetContent();
    std::vector<CString> missing;
    if (auto* app = dynamic_cast<CKVWinApp*>(AfxGetApp()))
        missing = app->MissingFontsOfActiveDocument();
    if (const CKVAppBase* base = CKVAppBase::Current())
        for (const CString& name : base->OwnFontNames(TRUE, missing))
            box->AddString(name.c_str());
    // With no vector font to offer, the dialog falls back to outline fonts and locks the other
    // choice. The style's own m_ownFont is left alone here; OnOK writes m_fontKind into it.
    if (box->GetCount() == 0) {
        m_fontKind = 0;
        CheckRadioButton(kCtlFontKindOutline, kCtlFontKindVector, kCtlFontKindOutline);
        Enable(kCtlFontKindVector, FALSE);
        return;
    }
    // The name is looked up as it stands, then with the missing mark added, and when neither is
    // listed the first row is taken.
    int index
        = style.Style().m_fontName.IsEmpty() ? CB_ERR : box->FindStringExact(-1, style.Style().m_fontName.c_str());
    if (index == CB_ERR && !style.Style().m_fontName.IsEmpty())
        index = box->FindStringExact(-1, (style.Style().m_fontName + MissingMark()).c_str());
    if (index == CB_ERR)
        index = 0;
    box->SetCurSel(index);
    CString chosen;
    box->GetLBText(index, chosen);
    if (EndsWith(chosen, MissingMark()))
        chosen = chosen.Left(chosen.GetLength() - MissingMark().GetLength());
    style.EditStyle().m_fontName = chosen;
}

// Posts the request instead of sending it, so the calling handler finishes before the slow layout
// starts. The message carries only the address of m_text, which is read on arrival, so several
// waiting requests all see the latest values. The keep flags do not fit into the message and are
// stored on the button, where the last caller's flags win.
void CTextDlg::RequestPreview(BOOL keepTrueType, BOOL keepVector)
{
    if (!m_preview.IsWindow())
        return;
    m_preview.m_keepTrueType = keepTrueType;
    m_preview.m_keepVector = keepVector;
    m_preview.PostMessage(WM_COMMAND, kCmdFontPreviewUpdate, reinterpret_cast<LPARAM>(&m_text));
}

// Switches between the outline lists and the vector list with its preview, according to
// m_fontKind. The line and fill displays follow, since they read the style differently for each
// kind, and a preview is requested only when its button is visible.
void CTextDlg::ShowFontPart(BOOL keepTrueType, BOOL keepVector)
{
    const BOOL vector = m_fontKind == 1;
    for (UINT id : kTrueTypeControls)
        Show(id, !vector);
    Show(kFontSample, FALSE);
    Show(kCtlFontVectorList, vector);
    Show(kCtlFontPreview, vector);
    const BOOL sectionShown = m_lineFillShown;
    // The reset buttons appear only for vector fonts: they clear the "set" flags, which the line
    // and fill displays consult for that kind alone.
    Show(kCtlLineReset, vector && sectionShown && m_lineFillEnabled && m_lineStyleAllowed);
    Show(kCtlFillReset, vector && sectionShown && m_lineFillEnabled && m_fillColourAllowed);
    RefreshLineDisplay();
    RefreshFillDisplay();
    if (vector)
        RequestPreview(keepTrueType, keepVector);
}

void CTextDlg::ShowLineAndFillSection()
{
    if (m_lineFillShown) {
        // A button is enabled only when the whole section is enabled and its own kind of change is
        // allowed. A section that is not shown is hidden altogether instead of being greyed out.
        Enable(kCtlLineStyleButton, m_lineFillEnabled && m_lineStyleAllowed);
        Enable(kCtlLineColourButton, m_lineFillEnabled && m_lineColourAllowed);
        Enable(kCtlFillStyleButton, m_lineFillEnabled && m_fillStyleAllowed);
        Enable(kCtlFillColourButton, m_lineFillEnabled && m_fillColourAllowed);
        Show(kCtlFillIndividually, m_fillIndividuallyShown);
        Show(kCtlFillIndividuallyLabel, m_fillIndividuallyShown);
        Enable(kCtlFillIndividually, m_fillIndividuallyEnabled);
        Enable(kCtlFillIndividuallyLabel, m_fillIndividuallyEnabled);
        return;
    }
    for (UINT id : kLineFillControls)
        Show(id, FALSE);
    Show(kCtlFillIndividually, FALSE);
    Show(kCtlFillIndividuallyLabel, FALSE);
}

void CTextDlg::ShowShadowSection()
{
    const BOOL on = m_shadowCheck != 0;
    if (m_shadowShown) {
        Enable(kCtlShadowX, on);
        Enable(kCtlShadowXSpin, on);
    } else {
        for (UINT id : {kCtlShadowCheck, kCtlShadowGroup, kCtlShadowIcon, kCtlShadowX, kCtlShadowXSpin,
                        kCtlShadowXUnit, kCtlShadowXLabel})
            Show(id, FALSE);
    }
    const UINT details[] = {kCtlShadowY, kCtlShadowYSpin, kCtlShadowLineColour, kCtlShadowFillColour,
                            kCtlShadowRightDown, kCtlShadowRightUp, kCtlShadowLeftUp, kCtlShadowLeftDown};
    // Where the details are not offered, only the X field remains, and ApplyShadow uses its value
    // for both axes.
    if (m_shadowShown && m_shadowDetailsShown) {
        for (UINT id : details)
            Enable(id, on);
        // The swatches show the shadow colours only while the shadow is on. The colours stay in
        // the style, so they return when the box is checked again.
        if (on) {
            m_shadowLineSwatch.SetColour(m_text.m_style.Style().m_shadowLineColour);
            m_shadowFillSwatch.SetColour(m_text.m_style.Style().m_shadowFillColour);
        } else {
            m_shadowLineSwatch.SetEmpty();
            m_shadowFillSwatch.SetEmpty();
        }
        m_shadowLineSwatch.Invalidate();
        m_shadowFillSwatch.Invalidate();
    } else {
        for (UINT id : details)
            Show(id, FALSE);
        for (UINT id : {kCtlShadowLineSwatch, kCtlShadowFillSwatch, kCtlShadowYLabel, kCtlShadowYUnit})
            Show(id, FALSE);
        if (!m_shadowShown)
            Show(kCtlShadowXLabel, FALSE);
    }
}

void CTextDlg::RefreshLineDisplay()
{
    if (!m_lineFillShown || !m_lineTypes)
        return;
    const CChar& style = m_text.m_style;
    const CShapePen& pen = style.GetPen();
    // A vector style may leave its line colour or its pen unset. An unset colour shows as white
    // and an unset pen as an empty preview, whereas an outline style shows its pen directly.
    if (m_fontKind == 1) {
        if (style.Style().m_lineColourSet)
            m_lineSwatch.SetColour(pen.m_colour);
        else
            m_lineSwatch.SetColour(kSwatchWhite);
        // The preview shows only the line pattern, in black and one pixel wide. The real colour is
        // in the swatch beside it.
        if (style.Style().m_penSet && !pen.IsNone())
            m_linePreview.SetPen(pen.m_style, kInkBlack, kSampleWidthPixels);
        else
            m_linePreview.SetEmpty();
    } else {
        m_lineSwatch.SetColour(pen.m_colour);
        if (pen.IsNone())
            m_linePreview.SetEmpty();
        else
            m_linePreview.SetPen(pen.m_style, kInkBlack, kSampleWidthPixels);
    }
    m_lineSwatch.Invalidate();
    m_linePreview.Invalidate();
}

void CTextDlg::RefreshFillDisplay()
{
    if (!m_lineFillShown || !m_lineTypes || !m_lineFillEnabled || !m_fillColourAllowed)
        return;
    const CChar& style = m_text.m_style;
    const CShapeBrush& brush = style.GetBrush();
    if (m_fontKind == 0 || style.Style().m_fillSet) {
        // A patterned fill has no single colour, so its swatch is emptied and the colour button
        // locked. An empty brush also has an empty swatch but keeps the button, because
        // OnFillColour can turn it into a solid fill.
        if (brush.IsEmpty() || !brush.IsPlainFill()) {
            m_fillSwatch.SetEmpty();
            Enable(kCtlFillColourButton, brush.IsEmpty());
        } else {
            m_fillSwatch.SetColour(brush.GetFillColour());
            Enable(kCtlFillColourButton, TRUE);
        }
        m_fillPreview.SetFill(brush.GetKind() == kFillSolid ? CShowFillButton::kFillSolid : CShowFillButton::kFillNone,
                              brush.GetFillColour());
    } else {
        // A vector style without a fill of its own shows just its separate fill colour, or white
        // while that is unset too.
        Enable(kCtlFillColourButton, TRUE);
        m_fillSwatch.SetColour(style.Style().m_fillColourSet ? style.Style().m_fillColour : kSwatchWhite);
        m_fillPreview.SetFill(CShowFillButton::kFillSolid, kSwatchWhite);
    }
    m_fillSwatch.Invalidate();
    m_fillPreview.Invalidate();
}

void CTextDlg::OnFontKind(int kind)
{
    CChar& style = m_text.m_style;
    if (style.Style().m_ownFont != kind)
        m_changed = 1;
    style.EditStyle().m_ownFont = kind;
    m_fontKind = kind;
    if (m_text.IsOnCopperLayer()) {
        // On a copper layer the fill depends on the kind of font: outline letters get solid black,
        // vector letters a brush with no colour given to it. Recalc has to follow the new brush.
        CShapeBrush brush;
        if (kind == 0)
            brush.SetSolidColour(kInkBlack);
        m_text.SetBrush(brush);
        m_text.Recalc();
    }
    // The loaded outline font may stay, but the sample has to let go of its vector font and load
    // it afresh.
    ShowFontPart(TRUE, FALSE);
}

void CTextDlg::OnVectorFontChosen()
{
    UpdateData(TRUE);
    CComboBox* box = Combo(*this, kCtlFontVectorList);
    if (!box || box->GetCurSel() == CB_ERR)
        return;
    CString chosen;
    box->GetLBText(box->GetCurSel(), chosen);
    if (EndsWith(chosen, MissingMark()))
        chosen = chosen.Left(chosen.GetLength() - MissingMark().GetLength());
    // Picking the same font again changes nothing and asks for no preview. For a new name the
    // second flag is FALSE, because the vector font loaded so far belongs to the old name.
    if (chosen != m_text.m_style.Style().m_fontName) {
        m_text.m_style.EditStyle().m_fontName = chosen;
        m_changed = 1;
        RequestPreview(TRUE, FALSE);
    }
}

// Rewrites the height in the units of the new mode without changing the length itself. With
// millimetres as the usual units, 10 becomes about 28.3 in points. The style's height is not
// stored here; OnOK reads it from the field.
void CTextDlg::OnHeightModeChanged()
{
    UpdateData(TRUE);
    if (m_heightEditable && Units) {
        CComboBox* box = Combo(*this, kCtlTextHeightMode);
        const int mode = box && box->GetCurSel() != CB_ERR ? box->GetCurSel() : m_oldHeightMode;
        double height = 0.0;
        // The field is still written in the old mode's units, so it has to be read with those.
        // Text that cannot be read stays as typed and is from then on taken in the new units.
        const BOOL read = ParseFiniteLength(HeightUnits(m_oldHeightMode), m_heightText, height);
        m_text.m_style.EditStyle().m_heightMode = mode;
        if (read) {
            HeightUnits(mode).FormatLength(height, m_heightText);
            m_loading = TRUE;
            if (CWnd* w = GetDlgItem(kCtlTextHeight))
                w->SetWindowText(m_heightText.c_str());
            m_loading = FALSE;
        }
        m_oldHeightMode = mode;
    }
    m_changed = 1;
}

void CTextDlg::OnLineStyle()
{
    CChar& style = m_text.m_style;
    CLineStyleDlg dlg(this);
    dlg.Pen.CopyFrom(style.GetPen());
    dlg.LineTypes = m_lineTypes;
    dlg.Units = Units;
    dlg.DefaultWidth = m_lineWidth;
    if (dlg.DoModal() != IDOK)
        return;
    // For a vector style, confirming even an unchanged pen is an edit when none was set before,
    // because m_penSet goes from 0 to 1 below.
    if (dlg.Pen.Differs(style.GetPen()) || (style.Style().m_ownFont && !style.Style().m_penSet))
        m_changed = 1;
    m_lineWidth = dlg.DefaultWidth;
    style.SetPen(dlg.Pen);
    m_text.SetPen(dlg.Pen);
    if (style.Style().m_ownFont)
        style.EditStyle().m_penSet = 1;
    RefreshLineDisplay();
    if (style.Style().m_ownFont)
        RequestPreview(TRUE, TRUE);
}

void CTextDlg::OnLineColour()
{
    CChar& style = m_text.m_style;
    CKVColorDialog dlg(style.GetPen().m_colour, kColourDialogFlags, this);
    dlg.Title = LoadStringOrMissing(kStrLineColourTitle);
    if (dlg.DoModal() != IDOK)
        return;
    const COLORREF colour = dlg.GetColor();
    if (colour != style.GetPen().m_colour || (style.Style().m_ownFont && !style.Style().m_lineColourSet))
        m_changed = 1;
    // Only the colour is replaced, on copies of two pens, so the style and the text each keep
    // their own other pen settings. OnLineStyle, by contrast, gives both the same whole pen.
    CShapePen pen = style.GetPen();
    pen.m_colour = colour;
    style.SetPen(pen);
    CShapePen textPen = m_text.GetPen();
    textPen.m_colour = colour;
    m_text.SetPen(textPen);
    m_lineSwatch.SetColour(colour);
    if (style.Style().m_ownFont) {
        style.EditStyle().m_lineColourSet = 1;
        RequestPreview(TRUE, TRUE);
    }
    RefreshLineDisplay();
}

// Clears only the flags; the pen itself stays in the style. The display of a vector style then
// goes back to white and an empty line.
void CTextDlg::OnLineReset()
{
    CChar& style = m_text.m_style;
    if (style.Style().m_penSet || style.Style().m_lineColourSet)
        m_changed = 1;
    style.EditStyle().m_penSet = style.EditStyle().m_lineColourSet = 0;
    RefreshLineDisplay();
    RequestPreview(TRUE, TRUE);
}

void CTextDlg::OnFillColour()
{
    CChar& style = m_text.m_style;
    // The dialog opens on the colour in effect: the separate fill colour for a vector style
    // without its own fill, otherwise the colour of the brush. The test for a change below
    // compares with the same value.
    const COLORREF current = style.Style().m_ownFont && !style.Style().m_fillSet ? style.Style().m_fillColour
                                                                                 : style.GetBrush().GetFillColour();
    CKVColorDialog dlg(current, kColourDialogFlags, this);
    dlg.Title = LoadStringOrMissing(kStrFillColourTitle);
    if (dlg.DoModal() != IDOK)
        return;
    const COLORREF colour = dlg.GetColor();
    if (colour != current || (style.Style().m_ownFont && !style.Style().m_fillColourSet))
        m_changed = 1;
    CShapeBrush brush = style.GetBrush();
    // An empty brush has to become a solid one, as a colour alone would leave it without a fill.
    // Any other brush keeps its kind and takes the new colour.
    if (brush.IsEmpty())
        brush.SetSolidColour(colour);
    else
        brush.SetFillColour(colour);
    style.SetBrush(brush);
    m_text.SetBrush(brush);
    if (style.Style().m_ownFont) {
        style.EditStyle().m_fillColourSet = 1;
        style.EditStyle().m_fillColour = colour;
    }
    RefreshFillDisplay();
    RequestPreview(TRUE, TRUE);
}

void CTextDlg::OnFillStyle()
{
    CChar& style = m_text.m_style;
    CFillDlg dlg(FillDialogTemplate(), this);
    dlg.WorkingBrush.CopyFrom(style.GetBrush());
    // Slot i holds the last brush of kind i + 1, so slot 0 is for kind 1 and slot 2 for kind 3. A
    // slot whose brush is of another kind is skipped, and the dialog keeps its own brush for that
    // kind.
    for (size_t i = 0; i < m_brushes.size(); ++i)
        if (m_brushes[i].GetKind() == static_cast<int>(i) + 1)
            dlg.KindBrushes[i].CopyFrom(m_brushes[i]);
    if (m_fillValue > 0.0)
        dlg.DefaultPenWidth = m_fillValue;
    dlg.Units = Units;
    dlg.LineTypes = m_lineTypes;
    if (dlg.DoModal() != IDOK)
        return;
    if (dlg.WorkingBrush.Differs(style.GetBrush()))
        m_changed = 1;
    style.SetBrush(dlg.WorkingBrush);
    m_text.SetBrush(dlg.WorkingBrush);
    if (style.Style().m_ownFont)
        style.EditStyle().m_fillSet = 1;
    // The brushes of all kinds come back, not just the chosen one, so settings made for another
    // kind are still there the next time the dialog opens.
    for (size_t i = 0; i < m_brushes.size(); ++i)
        m_brushes[i].CopyFrom(dlg.KindBrushes[i]);
    m_fillValue = dlg.DefaultPenWidth;
    RefreshFillDisplay();
    RequestPreview(TRUE, TRUE);
}

void CTextDlg::OnFillReset()
{
    CChar& style = m_text.m_style;
    if (style.Style().m_fillSet || style.Style().m_fillColourSet)
        m_changed = 1;
    // The brush stays in the style, as with the line reset, but the separate fill colour goes back
    // to its default.
    style.EditStyle().m_fillSet = style.EditStyle().m_fillColourSet = 0;
    style.EditStyle().m_fillColour = kIndividualFillColourDefault;
    RefreshFillDisplay();
    RequestPreview(TRUE, TRUE);
}

void CTextDlg::OnShadowColour(BOOL fill)
{
    CChar& style = m_text.m_style;
    // This refers to the field in the style itself, so the assignment after OK is what stores the
    // choice. A cancelled colour dialog leaves the field alone.
    COLORREF& colour = fill ? style.EditStyle().m_shadowFillColour : style.EditStyle().m_shadowLineColour;
    CKVColorDialog dlg(colour, kColourDialogFlags, this);
    dlg.Title = LoadStringOrMissing(fill ? kStrFillColourTitle : kStrLineColourTitle);
    if (dlg.DoModal() != IDOK)
        return;
    if (dlg.GetColor() != colour)
        m_changed = 1;
    colour = dlg.GetColor();
    (fill ? m_shadowFillSwatch : m_shadowLineSwatch).SetColour(colour);
    RequestPreview(TRUE, TRUE);
}

void CTextDlg::OnShadowDirection(int direction)
{
    // The direction has to be stored before the two calls, since both read m_direction.
    m_direction = direction;
    ShowShadowIcon();
    ApplyShadow(FALSE);
}

void CTextDlg::CheckShadowDirection()
{
    // The four buttons do not lie in one run of ids, so each is set on its own.
    const UINT chosen = kDirectionButtons[std::clamp(m_direction, 0, 3)];
    for (UINT id : kDirectionButtons)
        CheckDlgButton(id, id == chosen ? BST_CHECKED : BST_UNCHECKED);
}

void CTextDlg::ShowShadowIcon()
{
    if (!m_shadowIcon.IsWindow())
        return;
    RECT box{};
    m_shadowIcon.GetClientRect(&box);
    // The icon is a square four pixels smaller than the shorter side of its box, but at least one
    // pixel: a box of 40 by 36 gives 32, one of 3 by 3 gives 1.
    const int side = std::max(1, static_cast<int>(std::min(box.right - box.left, box.bottom - box.top)) - 4);
    m_shadowIcon.LoadBitmap(kIconShadowDirection + std::clamp(m_direction, 0, 3), side, side);
}

void CTextDlg::OnFillIndividually()
{
    UpdateData(TRUE);
    // The check box means the opposite of the field: checked stores 0 in m_combined.
    m_text.m_combined = m_fillIndividuallyCheck ? 0 : 1;
    RequestPreview(TRUE, TRUE);
}

// Moves the shadow controls into the style, in two manners. While the user edits, it reads the
// controls itself, replaces bad values and asks for a preview. At OK, with reportErrors set, OnOK
// has already read the controls, and a bad value is reported and returns FALSE, which keeps the
// dialog open.
BOOL CTextDlg::ApplyShadow(BOOL reportErrors)
{
    if (!reportErrors)
        UpdateData(TRUE);
    CChar& style = m_text.m_style;
    // With the section hidden or no units to read numbers with, the style's shadow stays as it is,
    // and this counts as success.
    if (!m_shadowShown || !Units)
        return TRUE;
    if (style.Style().m_shadow != m_shadowCheck)
        m_changed = 1;
    style.EditStyle().m_shadow = m_shadowCheck;
    double x = kShadowPercentFallback;
    double y = kShadowPercentFallback;
    // A value outside 0..100 is refused on OK; while typing it counts as the usual 5 %.
    const auto read = [&](const CString& text, UINT control, double& value) {
        double v = 0.0;
        if (ParseFiniteNumber(*Units, text, v) && v >= 0.0 && v <= kShadowPercentMax) {
            value = v;
            return TRUE;
        }
        if (reportErrors) {
            ReportInvalidNumber(0.0, kShadowPercentMax, 0, 100, kInvalidPlain, GetDlgItem(control), 0);
            return FALSE;
        }
        value = kShadowPercentFallback;
        return TRUE;
    };
    if (m_shadowEditable && !read(m_xText, kCtlShadowX, x))
        return FALSE;
    int direction = m_direction;
    // Without the details one number serves both axes in direction 0: an X of 8 gives a size of 8
    // by 8.
    if (!m_shadowDetailsShown) {
        y = x;
        direction = 0;
    } else if (m_shadowEditable && !read(m_yText, kCtlShadowY, y)) {
        return FALSE;
    }
    // Locked fields may hold nothing useful, so the sizes come from the style. The signs are
    // dropped because SetShadowDirection takes sizes and a direction separately.
    if (!m_shadowEditable) {
        x = std::fabs(style.Style().m_shadowOffset.cx);
        y = std::fabs(style.Style().m_shadowOffset.cy);
    }
    const CDSize before = style.Style().m_shadowOffset;
    style.SetShadowDirection(CDSize(x, y), direction);
    // Compared after the new offset is in place, so that applying the same sizes and direction
    // again does not count as an edit.
    if (before.cx != style.Style().m_shadowOffset.cx || before.cy != style.Style().m_shadowOffset.cy)
        m_changed = 1;
    if (!reportErrors)
        RequestPreview(TRUE, TRUE);
    return TRUE;
}

void CTextDlg::OnCharacters()
{
    CCharEffectsDlg dlg(this);
    // The dialog works on a copy of the style, so cancelling leaves m_text as it was.
    dlg.m_style.CopyStyle(m_text.m_style, FALSE, TRUE);
    dlg.SetTextKind(m_placementKind);
    dlg.Units = Units;
    if (dlg.DoModal() == IDOK) {
        m_text.m_style.CopyStyle(dlg.m_style, FALSE, TRUE);
        // A change in the effects is recorded twice, as m_effectsChanged tells it apart from the
        // other edits that m_changed gathers.
        if (dlg.m_changed) {
            m_effectsChanged = 1;
            m_changed = 1;
        }
    }
    RequestPreview(TRUE, TRUE);
}

void CTextDlg::OnSpacing()
{
    CTextSpacingDlg dlg(this);
    // Only layout and style travel to the sub-dialog and back.
    dlg.m_text.CopyLayoutAndStyle(m_text, FALSE);
    dlg.Units = Units;
    dlg.m_singleCharacter = m_singleCharacter;
    dlg.SetPlacementKind(m_placementKind);
    if (dlg.DoModal() == IDOK) {
        m_text.CopyLayoutAndStyle(dlg.m_text, FALSE);
        if (dlg.m_changed)
            m_changed = 1;
    }
    RequestPreview(TRUE, TRUE);
}

void CTextDlg::OnPosition()
{
    // Each placement has its own dialog. Enveloped text has none and falls through to the default;
    // OnInitDialog disables the button for it.
    switch (m_placementKind) {
    case kTextLinear: {
        CTextLinearDlg dlg(this);
        dlg.m_text.CopyLayoutAndStyle(m_text, FALSE);
        dlg.Units = Units;
        dlg.m_origin = m_origin;
        if (dlg.DoModal() == IDOK)
            m_text.CopyLayoutAndStyle(dlg.m_text, FALSE);
        break;
    }
    case kTextOnPath: {
        CTextPathDlg dlg(this);
        dlg.m_text.CopyLayoutAndStyle(m_text, FALSE);
        dlg.Units = Units;
        if (dlg.DoModal() != IDOK)
            break;
        m_text.CopyLayoutAndStyle(dlg.m_text, FALSE);
        // Fetches what was typed in the height field before the code below overwrites it.
        UpdateData(TRUE);
        if (m_text.m_pathFit == kPathFitCharSpacing) {
            m_alignmentEditable = 0;
            m_heightEditable = 1;
        } else if (m_text.m_pathFit == kPathFitHeight) {
            // The height fit is about to lock the field and replace its number with the "not
            // applicable" text, so the typed height is saved into the style first. A height that
            // cannot be read or is out of range is dropped, and the style keeps its former one.
            if (m_heightEditable && Units) {
                CComboBox* box = Combo(*this, kCtlTextHeightMode);
                if (box && box->GetCurSel() != CB_ERR)
                    m_text.m_style.EditStyle().m_heightMode = box->GetCurSel();
                double height = 0.0;
                if (ParseFiniteLength(HeightUnits(m_text.m_style.Style().m_heightMode), m_heightText, height) &&
                    height >= kStyleMinMagnitude && height <= kStyleMaxMagnitude)
                    m_text.m_style.EditStyle().m_height = height;
            }
            m_heightEditable = m_alignmentEditable = 0;
        } else {
            m_heightEditable = 1;
        }
        // The field is rewritten to suit the new fit, and that must not pass for typing.
        m_loading = TRUE;
        if (m_heightEditable && Units)
            HeightUnits(m_text.m_style.Style().m_heightMode)
                .FormatLength(m_text.m_style.Style().m_height, m_heightText);
        else
            m_heightText = LoadStringOrMissing(kStringNotApplicable);
        if (CWnd* w = GetDlgItem(kCtlTextHeight))
            w->SetWindowText(m_heightText.c_str());
        m_loading = FALSE;
        if (CComboBox* box = Combo(*this, kCtlTextHeightMode))
            box->SetCurSel(m_text.m_style.Style().m_heightMode);
        EnableHeightAndAlignment();
        break;
    }
    case kPlacementDimension: {
        CTextDimDlg dlg(this);
        dlg.Units = Units;
        dlg.m_offset = m_dimOffset;
        if (dlg.DoModal() == IDOK)
            m_dimOffset = dlg.m_offset;
        break;
    }
    default:
        break;
    }
    RequestPreview(TRUE, TRUE);
}

void CTextDlg::OnSetDefaults()
{
    UpdateData(TRUE);
    // The reset would take the position along with the other settings, so the insertion point is
    // saved and put back.
    const CDPoint insertion = m_text.m_insertion;
    m_text.ResetKeepKind();
    m_text.m_insertion = insertion;
    m_changed = 1;
    m_loading = TRUE;
    LoadValues();
    UpdateData(FALSE);
    // UpdateData does not cover the combo boxes, the direction buttons or the icon, so each is
    // refreshed by its own call.
    FillHeightAndAlignmentLists();
    CheckShadowDirection();
    ShowShadowIcon();
    ShowShadowSection();
    // The radio buttons are set again because the exchange above still used the old m_fontKind.
    m_fontKind = m_text.m_style.Style().m_ownFont && m_vectorFontsOffered ? 1 : 0;
    if (m_vectorFontsOffered)
        CheckRadioButton(kCtlFontKindOutline, kCtlFontKindVector,
                         m_fontKind ? kCtlFontKindVector : kCtlFontKindOutline);
    ShowFontPart(TRUE, FALSE);
    m_loading = FALSE;
}

// Tells whether the marked row is still the one OnInitDialog chose for the user. It reads the
// current selection without testing it, so the caller has to make sure that there is one.
BOOL CTextDlg::IsFaceDrawnInKept(const CListBox& faces) const
{
    if (m_faceDrawnIn.IsEmpty())
        return FALSE;
    CString chosen;
    faces.GetText(faces.GetCurSel(), chosen);
    return chosen.CompareNoCase(m_faceDrawnIn) == 0 ? TRUE : FALSE;
}

void CTextDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CChar& style = m_text.m_style;
    if (m_vectorFontsOffered) {
        // Here a font kind forced back to outline by an empty vector list reaches the style as
        // well.
        style.EditStyle().m_ownFont = m_fontKind;
    } else if (auto* faces = dynamic_cast<CListBox*>(GetDlgItem(kFontFaceList));
               faces && faces->GetCurSel() != LB_ERR && !IsFaceDrawnInKept(*faces)) {
        style.EditStyle().m_ownFont = 0;
        m_changed = 1;
    }
    if (m_heightEditable && Units) {
        CComboBox* box = Combo(*this, kCtlTextHeightMode);
        // The mode comes from the list, and the height is read in that mode's units. Values
        // outside kStyleMinMagnitude to kTextHeightLimit, such as 0, are reported, and the early
        // return keeps the dialog open with the style's height and mode untouched.
        const int mode = box && box->GetCurSel() != CB_ERR ? box->GetCurSel() : style.Style().m_heightMode;
        double height = 0.0;
        // A text needs a height above nothing: zero or less would leave it without characters.
        if (!ParseFiniteLength(HeightUnits(mode), m_heightText, height) || height < kStyleMinMagnitude ||
            height > kTextHeightLimit) {
            ReportInvalidNumber(kStyleMinMagnitude, kTextHeightLimit, 0, 0, kInvalidLength,
                                GetDlgItem(kCtlTextHeight), 2);
            return;
        }
        style.EditStyle().m_heightMode = mode;
        style.EditStyle().m_height = height;
    }
    if (m_alignmentEditable) {
        CComboBox* box = Combo(*this, kCtlTextAlignment);
        if (box && box->GetCurSel() != CB_ERR)
            m_text.m_alignment = box->GetCurSel();
    }
    // The box is read only where it was shown and enabled; elsewhere its value says nothing about
    // the text.
    if (m_lineFillShown && m_fillIndividuallyShown && m_fillIndividuallyEnabled)
        m_text.m_combined = m_fillIndividuallyCheck ? 0 : 1;
    if (m_rangeShown) {
        if (CComboBox* from = Combo(*this, kCtlFromList); from && from->GetCurSel() != CB_ERR)
            m_fromCode = from->GetCurSel() + m_firstCode;
        if (CComboBox* to = Combo(*this, kCtlToList); to && to->GetCurSel() != CB_ERR)
            m_toCode = to->GetCurSel() + m_firstCode;
    }
    // This check can still refuse to close the dialog, so it has to stand before the call of the
    // base class.
    if (!ApplyShadow(TRUE))
        return;
    CKVFontDialog::OnOK();
    // The base class may decline to end the dialog. The font is then not taken, as the user can
    // still choose another.
    if (!IsEnded())
        return;
    // The outline font chosen in the lists becomes the style's description.
    // Only what the user chose differently is taken: a confirmed face keeps the description
    // exactly as it was, so that it still compares equal.
    const UiLogFont& chosen = GetLogFont();
    CKVLogFont& font = style.EditStyle().m_logFont;
    if (!chosen.lfFaceName.IsEmpty() && chosen.lfFaceName.CompareNoCase(font.GetFaceName()) != 0
        && chosen.lfFaceName.CompareNoCase(m_faceDrawnIn) != 0)
        font.SetFaceName(chosen.lfFaceName);
    // Only the step between normal and bold counts, not the exact weight. With 600 in the
    // description and 700 from the list both are bold and 600 stays; with 400 in the description,
    // 700 is taken.
    if ((chosen.lfWeight >= kBoldWeightFrom) != (font.lfWeight >= kBoldWeightFrom))
        font.lfWeight = chosen.lfWeight;
    if ((chosen.lfItalic != 0) != (font.lfItalic != 0))
        font.lfItalic = chosen.lfItalic;
}
