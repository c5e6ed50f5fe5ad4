/*
 * Runs three dialogs over a layer list: one edits the list in place, one asks for a name and
 * description, and one picks a layer and hands back its id. List rows hold only names, so a
 * selected row is turned into a layer by name lookup, and ValidateName keeps names distinct
 * whatever their case. In CLayerDlg a handler reads the controls into the members, changes the
 * layer list, then lets ShowLayer and UpdateControls bring members and controls back in line. The
 * owner-drawn rows read the same layer list, so a changed flag shows after an Invalidate. Layers
 * must be set before a dialog runs.
 */
#include "shell/layerdlg.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/stringtable.h"
#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cfont.h"
#include "platform/gdi/cpen.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/layerprofile.h"
#include "shapes/core/shapeconst.h"
#include "shell/kvappbase.h"

IMPLEMENT_DYNAMIC(CLayerListBox, CListBox)
IMPLEMENT_DYNAMIC(CNewLayerDlg, CDialog)
IMPLEMENT_DYNAMIC(CLayerDlg, CKVDialog)
IMPLEMENT_DYNAMIC(CLayerSelectionDlg, CKVDialog)

namespace {

constexpr int kBoardLayerLast = kLayerDrawing;                 // 32512..32519
constexpr int kBoardMakeLayerLast = kLayerMakeComponentSide;   // 32512..32537 with make layers
// How many predefined names a new name is compared with.
constexpr int kPredefinedNamesChecked = 48;
constexpr int kPredefinedNamesCheckedScheme3 = 128;

// The system colours of lists.
constexpr COLORREF kWindowColour = RGB(255, 255, 255);
constexpr COLORREF kWindowTextColour = RGB(0, 0, 0);
constexpr COLORREF kHighlightColour = RGB(0, 120, 215);
constexpr COLORREF kTickColour = RGB(0, 0, 0);
constexpr COLORREF kFocusColour = RGB(128, 128, 128);
// The list's text: the dialogs' ordinary face at their ordinary size.
constexpr LONG kListFontHeight = -12;
constexpr const char* kListFontFace = "DejaVu Sans";

BOOL IsPredefinedId(int id) { return id >= kPredefinedLayerFirst && id <= kPredefinedLayerLast; }

BOOL IsCopperId(int id) { return id == kLayerSolderSide || id == kLayerComponentSide || id == kLayerBothSides; }

// The edition's layer scheme allows the layer in the lists.
BOOL SchemeShows(int id)
{
    const CLayerProfile& profile = LayerProfile();
    switch (profile.layerScheme) {
    case 2:
        // The upper end depends on the profile: an id of 32530 is listed with make layers as
        // drawing layers, but without them the range stops at 32519. Ids outside the predefined
        // range are left out of the lists in this scheme.
        return id >= kPredefinedLayerFirst && id <= (profile.makeLayersAsDrawing ? kBoardMakeLayerLast : kBoardLayerLast);
    case 3:
        return id == kLayerGraphics || id == kLayerCutLines;
    default:
        return TRUE;
    }
}

CString ResourceText(UINT id)
{
    CString text;
    // With an application object the text follows its localisation; without one the plain resource
    // string serves.
    if (const CKVAppBase* app = CKVAppBase::Current())
        app->LoadLocalisedString(id, text);
    else
        LoadResourceString(id, text);
    return text;
}

void Show(const CWnd& dialog, UINT id, BOOL show)
{
    // A control that the dialog template lacks is skipped, so callers need not know which template
    // is in use.
    if (CWnd* w = dialog.GetDlgItem(id))
        w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void Enable(const CWnd& dialog, UINT id, BOOL enable)
{
    if (CWnd* w = dialog.GetDlgItem(id))
        w->EnableWindow(enable);
}

// The tick of a column: a short check mark, c wide and one text line high.
void DrawTick(CDC& dc, int x, int y, int width, int height)
{
    CPen pen(PS_SOLID, 2, kTickColour);
    CPen* old = dc.SelectObject(&pen);
    // For width 9 and height 12 at (0, 0) the stroke runs from (0, 6) down to (3, 10) and up to
    // (9, 0).
    dc.MoveTo(x, y + height / 2);
    dc.LineTo(x + width / 3, y + height - 2);
    dc.LineTo(x + width, y);
    // The old pen goes back before the local pen is destroyed, since a pen must not be deleted
    // while a device context holds it.
    dc.SelectObject(old);
}

} // namespace

// ---------------------------------------------------------------------------

void CLayerListBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (item == nullptr || item->dc == nullptr || Layers == nullptr)
        return;
    CDC& dc = *item->dc;
    const RECT& r = item->rcItem;
    CString name;
    GetText(static_cast<int>(item->itemID), name);
    // The row is cleared before the lookup, so a row whose name matches no layer stays blank
    // instead of keeping old pixels.
    dc.FillSolidRect(&r, kWindowColour);
    const CLayer* layer = Layers->FindByName(name);
    if (layer == nullptr)
        return;
    LOGFONT lf;
    // A negative height asks for the character height rather than the cell height.
    lf.lfHeight = kListFontHeight;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", kListFontFace);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetTextColor(kWindowTextColour);
    dc.SetBkColor(kWindowColour);
    dc.ExtTextOut(r.left + 2, r.top + 1, ETO_OPAQUE | ETO_CLIPPED, &r, name.c_str());

    const CSize m = dc.GetTextExtent("M");
    // The width of this header text plus two blanks, measured in the list font selected above, is
    // the unit w for the columns. With w = 60 and a right edge of 300 the ticks start at 150
    // (current), 210 (visible) and 270 (active).
    const CString header = ResourceText(ShowCurrentColumn ? kStrCurrentHeader : kStrActiveHeader) + "  ";
    const int w = dc.GetTextExtent(header.c_str()).cx;
    const int c = m.cx;
    const int y = r.top + 3;
    if (ShowCurrentColumn && layer->m_id == Layers->m_currentId)
        DrawTick(dc, r.right - 5 * w / 2, y, c, m.cy);
    if (layer->m_visible)
        DrawTick(dc, r.right - 3 * w / 2, y, c, m.cy);
    if (layer->m_editable)
        DrawTick(dc, r.right - w / 2, y, c, m.cy);

    // Selection is a frame one pixel inside the row, not a filled background, so the ticks stay
    // readable and the focus frame on the outer edge can show at the same time.
    if (item->itemState & ODS_SELECTED) {
        CBrush frame(kHighlightColour);
        RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        dc.FrameRect(&inner, &frame);
    }
    if (item->itemState & ODS_FOCUS) {
        CBrush focus(kFocusColour);
        dc.FrameRect(&r, &focus);
    }
    dc.SelectObject(oldFont);
}

// ---------------------------------------------------------------------------

BOOL CNewLayerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // An empty caption leaves the title of the template in place.
    if (!Caption.IsEmpty())
        SetWindowText(Caption.c_str());
    return TRUE;
}

void CNewLayerDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kLayerName, Name);
    // The length check directly follows the transfer of its own field, so it tests the value just
    // read.
    DDV_MaxChars(pDX, Name, kMaxLayerNameChars);
    DDX_Text(pDX, kLayerDescriptionEdit, Description);
    DDV_MaxChars(pDX, Description, kMaxLayerDescriptionChars);
}

// ---------------------------------------------------------------------------

CLayerDlg::CLayerDlg(UINT templateId, CWnd* parent) : CKVDialog(templateId, parent)
{
    HelpPromptId = kLayersPrompt;
    OnCommandId(kLayerCurrent, [this] { OnCurrent(); });
    OnCommandId(kLayerVisible, [this] { OnVisible(); });
    OnCommandId(kLayerActive, [this] { OnActive(); });
    OnCommandId(kLayerNew, [this] { OnNew(); });
    OnCommandId(kLayerRename, [this] { OnRename(); });
    OnCommandId(kLayerRemove, [this] { OnRemove(); });
    OnCommandId(kLayerDelete, [this] { OnDelete(); });
    OnNotify(kLayerList, LBN_SELCHANGE, [this] { OnSelectionChanged(); });
}

void CLayerDlg::FillList(CListBox& list, const CLayerList& layers, int kindRequest)
{
    // GetNextLayer returns the layer at pos and moves pos on, so the loop ends once the last layer
    // has been handled.
    for (POSITION pos = layers.GetHeadPosition(); pos;) {
        const CLayer* layer = layers.GetNextLayer(pos);
        if (layer != nullptr && layer->IsKindCompatible(kindRequest) && SchemeShows(layer->m_id))
            list.AddString(layer->m_name.c_str());
    }
}

BOOL CLayerDlg::OnInitDialog()
{
    // The list is attached, given its layers and filled before SelectCurrent runs, because the
    // current layer is selected by the text of its row.
    List.SubclassDlgItem(kLayerList, this);
    List.Layers = Layers;
    List.ShowCurrentColumn = Mode == kLayerModeFull;
    if (Layers != nullptr)
        FillList(List, *Layers, KindRequest);
    CKVDialog::OnInitDialog();
    SelectCurrent();
    // This must follow SelectCurrent, which sets StartedOnCopper.
    if (StartedOnCopper)
        Show(*this, kLayerRemove, FALSE);
    UpdateData(FALSE);
    List.SetFocus();
    // FALSE tells the framework that the focus has already been set, here to the list.
    return FALSE;
}

void CLayerDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    // Selection carries the text of the selected row, not its index, and is the key for the
    // by-name calls on the layer list.
    DDX_LBString(pDX, kLayerList, Selection);
    DDX_Text(pDX, kLayerDescription, Description);
    DDX_Check(pDX, kLayerCurrent, IsCurrent);
    DDX_Check(pDX, kLayerVisible, IsVisible);
    DDX_Check(pDX, kLayerActive, IsActive);
}

void CLayerDlg::ShowLayer(const CLayer* layer)
{
    // A failed lookup leaves the members as they were, so callers can pass the result of
    // FindByName straight in.
    if (layer == nullptr || Layers == nullptr)
        return;
    Selection = layer->m_name;
    Description = layer->m_description;
    IsCurrent = layer->m_id == Layers->m_currentId ? 1 : 0;
    // The boxes show the layer as it is: the current layer is kept visible and active.
    IsVisible = layer->m_visible ? 1 : 0;
    IsActive = layer->m_editable ? 1 : 0;
    IsPredefined = IsPredefinedId(layer->m_id);
    IsCopper = IsCopperId(layer->m_id);
}

void CLayerDlg::SelectCurrent()
{
    if (Layers == nullptr)
        return;
    const CLayer* current = Layers->FindCurrent();
    if (current == nullptr)
        return;
    // Where the dialog guards the current layer, that layer shows and takes new objects; a
    // layer box that switched it off is overruled here. Without the guard it shows as it is.
    if (Mode != kLayerModeNoCurrent && (!current->m_visible || !current->m_editable)) {
        KeepVisibleAndActive(current->m_name);
        Changed = 1;
    }
    ShowLayer(current);
    IsCurrent = 1;
    // Kept apart from IsCopper, which follows the selection: this one records the layer the dialog
    // opened on and bars Remove for whatever layer is selected later.
    StartedOnCopper = IsCopper;
    UpdateControls();
}

void CLayerDlg::OnSelectionChanged()
{
    // This also reads the check boxes, which still show the former layer; ShowLayer then
    // overwrites them with the flags of the newly selected one.
    UpdateData(TRUE);
    if (Layers == nullptr)
        return;
    ShowLayer(Layers->FindByName(Selection));
    UpdateControls();
}

void CLayerDlg::UpdateControls()
{
    // The members go to the controls first, because this selects the row that the test of the
    // list's selection below relies on.
    UpdateData(FALSE);
    Show(*this, kLayerCurrentHeader, Mode != kLayerModeNoCurrent);
    // Only the full mode has the box, whatever the list shows selected.
    Show(*this, kLayerCurrent, Mode == kLayerModeFull);
    // A current layer that the scheme leaves out of the list is not selected there: nothing
    // may act on it.
    if (List.GetSafeHwnd() && List.GetCurSel() == LB_ERR) {
        for (UINT id : {kLayerDelete, kLayerRemove, kLayerRename, kLayerCurrent, kLayerVisible, kLayerActive})
            Enable(*this, id, FALSE);
        return;
    }
    // The current layer can be neither dropped nor switched off, and its own box is locked too: it
    // stops being current when another layer is chosen. Without the guard mode it is treated like
    // the others.
    if (IsCurrent && Mode != kLayerModeNoCurrent) {
        for (UINT id : {kLayerDelete, kLayerRemove, kLayerCurrent, kLayerVisible, kLayerActive})
            Enable(*this, id, FALSE);
        Show(*this, kLayerCurrent, Mode == kLayerModeFull);
    } else {
        // Remove and Delete exclude each other for the whole run of the dialog: the first one used
        // sets its flag, and that flag disables the other.
        Enable(*this, kLayerDelete, !Removed);
        Enable(*this, kLayerRemove, !Deleted && !IsCopper && !StartedOnCopper);
        Enable(*this, kLayerVisible, TRUE);
        // An invisible layer cannot be made active, so this box opens only together with
        // visibility.
        Enable(*this, kLayerActive, IsVisible != 0);
        if (Mode == kLayerModeFull) {
            Show(*this, kLayerCurrent, TRUE);
            // A copper layer cannot be chosen as the current one here.
            Enable(*this, kLayerCurrent, !IsCopper);
        } else {
            Show(*this, kLayerCurrent, FALSE);
            Enable(*this, kLayerCurrent, FALSE);
        }
    }
    // Reached for the current layer as well, so it may be renamed; the names of predefined layers
    // are fixed.
    Enable(*this, kLayerRename, !IsPredefined);
}

void CLayerDlg::OnCurrent()
{
    UpdateData(TRUE);
    // Only ticking the box acts; clearing it would leave no layer as the current one.
    if (!IsCurrent || Layers == nullptr)
        return;
    const CLayer* chosen = Layers->FindByName(Selection);
    if (chosen == nullptr)
        return;
    // The flags are compared before KeepVisibleAndActive switches them on, as the difference could
    // not be seen afterwards.
    if (!chosen->m_visible || !chosen->m_editable)
        Changed = 1;
    Layers->SetCurrentByName(Selection);
    KeepVisibleAndActive(Selection);
    IsCurrent = IsVisible = IsActive = 1;
    UpdateControls();
    List.Invalidate();
}

void CLayerDlg::KeepVisibleAndActive(const CString& name)
{
    Layers->SetVisibleByName(name, TRUE);
    Layers->SetEditableByName(name, TRUE);
}

void CLayerDlg::OnVisible()
{
    UpdateData(TRUE);
    if (Layers == nullptr)
        return;
    IsActive = IsVisible;
    Layers->SetVisibleByName(Selection, IsVisible);
    UpdateControls();
    Changed = 1;
    List.Invalidate();
}

void CLayerDlg::OnActive()
{
    UpdateData(TRUE);
    if (Layers == nullptr)
        return;
    Layers->SetEditableByName(Selection, IsActive);
    UpdateControls();
    Changed = 1;
    List.Invalidate();
}

BOOL CLayerDlg::ValidateName(CString& name, const CLayer* renamed)
{
    // The name is changed in place, by this trim and perhaps by the suffix below, so callers must
    // go on with the name they get back and not with the text typed.
    name.TrimRight();
    if (name.IsEmpty())
        return FALSE;
    CString lower = name;
    lower.MakeLower();
    const CKVAppBase* app = CKVAppBase::Current();
    const int checked = app != nullptr && app->Profile.IsSarvelaOrScheme3() ? kPredefinedNamesCheckedScheme3
                                                                             : kPredefinedNamesChecked;
    for (int i = 0; i < checked; ++i) {
        CString predefined;
        // The predefined names are read from consecutive string ids, and the first id without a
        // string ends the comparison.
        if (!LoadResourceString(static_cast<UINT>(kPredefinedLayerFirst + i), predefined))
            break;
        predefined.MakeLower();
        if (predefined == lower) {
            name = name + " (" + ResourceText(IDS_USER_SUFFIX) + ")";
            // The comparison key is rebuilt so that the duplicate check below tests the name with
            // its suffix. If a predefined name were "Frame" and the suffix "user", a typed "frame"
            // would be checked as "frame (user)".
            lower = name;
            lower.MakeLower();
            break;
        }
    }
    BOOL valid = TRUE;
    if (Layers != nullptr) {
        for (POSITION pos = Layers->GetHeadPosition(); pos;) {
            const CLayer* layer = Layers->GetNextLayer(pos);
            // The layer being renamed is passed over, so changing only its description or the case
            // of its name does not count as a duplicate.
            if (layer == nullptr || layer == renamed)
                continue;
            CString other = layer->m_name;
            other.MakeLower();
            if (other == lower) {
                KVMessageBoxId(kStrLayerNameExists, 0, MB_OK | MB_ICONEXCLAMATION);
                valid = FALSE;
            }
        }
    }
    return valid;
}

void CLayerDlg::SelectByName(const CString& name)
{
    // The search from -1 covers the whole list. When nothing matches, LB_ERR reaches SetCurSel and
    // clears the selection, the state in which UpdateControls locks the layer buttons and boxes.
    const int index = List.FindStringExact(-1, name.c_str());
    List.SetCurSel(index);
}

void CLayerDlg::OnNew()
{
    if (Layers == nullptr)
        return;
    CNewLayerDlg dlg(this);
    dlg.Caption = ResourceText(kStrNewLayer);
    if (dlg.DoModal() != IDOK)
        return;
    CString name = dlg.Name;
    if (!ValidateName(name, nullptr))
        return;
    CLayer* layer = CLayerList::NewLayer(name, dlg.Description);
    if (layer == nullptr)
        return;
    // The layer list owns the layer once it accepts it; after a refusal it still belongs to this
    // method and is deleted here.
    if (!Layers->AddLayer(layer)) {
        delete layer;
        return;
    }
    List.AddString(name.c_str());
    // The row is selected before UpdateControls runs, which would otherwise find no selection and
    // disable the controls.
    SelectByName(name);
    Layers->SetCurrentByName(name);
    ShowLayer(layer);
    IsCurrent = IsVisible = IsActive = 1;
    UpdateControls();
    List.Invalidate();
}

void CLayerDlg::OnRename()
{
    UpdateData(TRUE);
    if (Layers == nullptr)
        return;
    CLayer* layer = Layers->FindByName(Selection);
    if (layer == nullptr)
        return;
    CNewLayerDlg dlg(this);
    dlg.Caption = ResourceText(kStrRenameLayer);
    dlg.Name = layer->m_name;
    dlg.Description = layer->m_description;
    if (dlg.DoModal() != IDOK)
        return;
    CString name = dlg.Name;
    // Passing the layer itself keeps it from clashing with its own present name.
    if (!ValidateName(name, layer))
        return;
    const CString oldName = layer->m_name;
    layer->m_name = name;
    // The name was written directly into the layer, so the list is told once the new name is in
    // place.
    Layers->LayerRenamed();
    layer->m_description = dlg.Description;
    // A list box cannot change the text of a row, so the row is found by the saved old name,
    // deleted and added again under the new one.
    const int oldIndex = List.FindStringExact(-1, oldName.c_str());
    if (oldIndex != LB_ERR)
        List.DeleteString(oldIndex);
    List.AddString(name.c_str());
    SelectByName(name);
    ShowLayer(layer);
    UpdateControls();
}

BOOL CLayerDlg::DropSelected()
{
    UpdateData(TRUE);
    if (Layers == nullptr)
        return FALSE;
    const CString name = Selection;
    // The layer list decides whether the layer may go; on a refusal the rows and flags stay as
    // they are.
    if (!Layers->DeleteByName(name)) {
        MessageBeep(MB_ICONEXCLAMATION);
        return FALSE;
    }
    const int index = List.FindStringExact(-1, name.c_str());
    if (index != LB_ERR) {
        List.DeleteString(index);
        const int count = List.GetCount();
        // The selection stays at the same position, or moves to the new last row. Dropping row 4
        // of rows 0 to 4 leaves four rows and selects row 3; dropping row 2 selects the row that
        // moved up into its place.
        if (count > 0)
            List.SetCurSel(std::min(index, count - 1));
    }
    CString next;
    if (const int sel = List.GetCurSel(); sel != LB_ERR)
        List.GetText(sel, next);
    // Selection must name the successor before the callers run UpdateControls, which writes it
    // back to the list.
    ShowLayer(Layers->FindByName(next));
    return TRUE;
}

void CLayerDlg::OnRemove()
{
    if (Deleted)
        return;
    if (!DropSelected())
        return;
    // Both buttons drop the layer from the list in the same way; this flag is what tells the cases
    // apart and brings up the question in OnOK.
    Removed = 1;
    UpdateControls();
    // The button just pressed may now be disabled, so the focus goes back to the list.
    List.SetFocus();
}

void CLayerDlg::OnDelete()
{
    if (Removed)
        return;
    if (!DropSelected())
        return;
    Deleted = 1;
    UpdateControls();
    List.SetFocus();
}

void CLayerDlg::OnOK()
{
    // Answering No keeps the dialog open, with the changes made so far still in the layer list.
    if (Removed && KVMessageBoxId(kStrRemovedLayersJoinCurrent, 0, MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    CKVDialog::OnOK();
}

// ---------------------------------------------------------------------------

CLayerSelectionDlg::CLayerSelectionDlg(CWnd* parent) : CKVDialog(kLayerSelectionTemplate, parent)
{
    m_nIDHelp = kLayerSelectionHelpContext;
    HelpPromptId = kLayerSelectionPrompt;
    OnNotify(kLayerList, LBN_SELCHANGE, [this] { OnSelectionChanged(); });
}

BOOL CLayerSelectionDlg::Qualifies(const CLayer& layer) const
{
    // With none of these four sorts in the selection there is nothing to restrict, and each layer
    // qualifies.
    if (!HasPads && !HasTracks && !HasCopperAreas && !HasDrawingObjects)
        return TRUE;
    // One match is enough: a selection of pads and tracks offers layers that take either. Copper
    // areas are tested with the request for tracks.
    return (HasPads && layer.IsKindCompatible(kLayerRequestPad)) ||
           (HasTracks && layer.IsKindCompatible(kLayerRequestTrack)) ||
           (HasDrawingObjects && layer.IsKindCompatible(kLayerRequestDrawing)) ||
           (HasCopperAreas && layer.IsKindCompatible(kLayerRequestTrack)) ||
           (HasSixthSort && layer.IsKindCompatible(kLayerRequestOther));
}

BOOL CLayerSelectionDlg::OnInitDialog()
{
    CKVDialog::OnInitDialog();
    if (SelectCurrentTitle)
        SetWindowText(ResourceText(kStrSelectCurrentLayer).c_str());
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(kLayerList));
    if (list == nullptr || Layers == nullptr)
        return TRUE;
    for (POSITION pos = Layers->GetHeadPosition(); pos;) {
        const CLayer* layer = Layers->GetNextLayer(pos);
        if (layer != nullptr && Qualifies(*layer) && SchemeShows(layer->m_id))
            list->AddString(layer->m_name.c_str());
    }
    const CString* preselected = ChosenId != -1 ? Layers->GetLayerName(ChosenId) : nullptr;
    int index = preselected ? list->FindStringExact(-1, preselected->c_str()) : LB_ERR;
    // The first row stands in when no layer was chosen beforehand (-1) or when the chosen one was
    // filtered out above.
    if (index == LB_ERR && list->GetCount() > 0)
        index = 0;
    if (index != LB_ERR) {
        list->SetCurSel(index);
        // Selection is read back from the row so that the final UpdateData selects that same row.
        list->GetText(index, Selection);
        if (const CLayer* layer = Layers->FindByName(Selection))
            Description = layer->m_description;
    }
    UpdateData(FALSE);
    return TRUE;
}

void CLayerSelectionDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_LBString(pDX, kLayerList, Selection);
    DDX_Text(pDX, kLayerDescription, Description);
}

void CLayerSelectionDlg::OnSelectionChanged()
{
    UpdateData(TRUE);
    if (Layers == nullptr)
        return;
    if (const CLayer* layer = Layers->FindByName(Selection))
        Description = layer->m_description;
    UpdateData(FALSE);
}

void CLayerSelectionDlg::OnOK()
{
    // The selected text is fetched before the dialog closes, because the lookup of the id depends
    // on it. No object is moved here; the caller reads ChosenId.
    UpdateData(TRUE);
    if (Layers != nullptr)
        ChosenId = Layers->FindIdByName(Selection);
    CKVDialog::OnOK();
}
