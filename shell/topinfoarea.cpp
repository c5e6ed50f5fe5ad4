/*
 * Builds and runs the bar along the top of the frame: keyed entry and a prompt box at the left,
 * then the layer, line, fill, pad and track sections, the change buttons and a logo. CreateArea
 * makes the controls once, and the settings, the tool context and the selection then decide which
 * of them Layout shows. The setters store state and, where the arrangement may change, call
 * Invalidate; DoPaint and OnSize run Measure and then Layout, and that order matters because
 * Layout takes its widths from the table Measure fills. Button presses go on to the frame as
 * commands, while a choice in the layer list goes through OnLayerSelected. SerializeSettings
 * stores the display settings and applies them again on loading.
 */
#include "shell/topinfoarea.h"

#include <algorithm>
#include <initializer_list>

#include "foundation/appsettings.h"
#include "foundation/kvobject.h"
#include "foundation/recordschema.h"
#include "platform/base/carchive.h"
#include "platform/base/stringtable.h"
#include "platform/gdi/cdc.h"
#include "shell/frameprompts.h"
#include "shell/kvmdiframe.h"
#include "shell/kvtoolspaint.h"
#include "shell/kvwinapp.h"

// The schema number here belongs to the class. The settings carry a version word of their own,
// which SerializeSettings writes first and checks on reading.
IMPLEMENT_SERIAL(CTopArea, CKVControlBar, 1)

namespace {
// An entry field: Return registers the keyed entry, as the area's OK button does.
class CEntryEdit : public CEdit {
public:
    // The parent is sent IDOK just as if the button had been pressed, so both ways of registering
    // an entry go through CTopArea::OnCommand to the frame. This works even while the OK button is
    // hidden.
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override
    {
        // The base class handles the key first, so the field is up to date before the synchronous
        // SendMessage lets the command read or clear it.
        CEdit::OnKeyDown(key, repeat, flags);
        if (key != VK_RETURN) return;
        if (CWnd* area = GetParent()) area->SendMessage(WM_COMMAND, IDOK, 0);
    }
};
} // namespace

namespace {
// String ids for Localised. The kCap ids are button captions, whose translated text also sets the
// button widths in Measure; the kPrompt ids are mostly handed to the controls at creation as their
// prompts. The numbers must match the string table.
enum TopAreaString : int {
    kCapLayer = 112, kCapLine = 113, kCapFill = 114, kCapLineCol = 145, kCapFillCol = 146, kCapLockFill = 18501,
    kCapApply = 148, kCapPadSize = 150, kCapTrackWidth = 152, kCapChangePads = 154, kCapChangeTracks = 156,
    kCapChangeLayer = 168, kCapChangeLine = 158, kCapChangeFill = 170, kCapChangeDrawing = 179, kCapChangeText = 172,
    kCapChangeDim = 174, kCapAdvanced = 176, kCapOk = 120,
    kCapAbs = 117, kCapRel = 118, kCapPol = 119, kCapAxialAbs = 165, kCapAxialRel = 166,
    kPromptLayer = 128, kPromptLayerList = 149, kPromptLine = 130, kPromptLineCol = 141, kPromptLineSwatch = 142,
    kPromptLineSample = 131, kPromptFill = 132, kPromptFillCol = 134, kPromptFillSwatch = 143, kPromptFillPreview = 133,
    kPromptLockFill = 18502, kPromptApply = 147, kPromptPadSize = 151, kPromptTrackWidth = 153,
    kPromptChangePads = 155, kPromptChangeTracks = 157, kPromptChangeLayer = 169, kPromptChangeLine = 159,
    kPromptChangeFill = 171, kPromptChangeDrawing = 180, kPromptChangeText = 173, kPromptChangeDim = 175,
    kPromptAdvanced = 177, kPromptPromptBox = 135, kPromptEntryType = 136, kPromptEntryTypeAxial = 140,
    kPromptEntryFirst = 137, kPromptEntrySecond = 138, kPromptOk = 139,
};
// The logos by edition.
constexpr int kLogoDefault = 4153;
constexpr int kLogoPrimary = 4171;
constexpr int kLogoBoard = 4175;
// Profile.Edition is compared with these three values in UpdateFonts: 2 gives no logo, 3 the
// primary one, 7 and above the board one. Another value, such as 5, falls through to the default
// logo.
constexpr int kEditionMilling = 2;
constexpr int kEditionPrimary = 3;
constexpr int kFirstBoardEdition = 7;
// Room in pixels for the check mark, added to the Lock Fill caption, since the text measure covers
// the words alone.
constexpr int kCheckBoxBox = 15;
// The layer list's limits and the line sample's length are counted in widths of a capital M in the
// area's font, so they grow with the text height.
constexpr int kLayerListMinChars = 9;
constexpr int kLayerListMaxChars = 20;
constexpr int kSampleChars = 9;
// What the selected shapes do not share shows as white.
constexpr COLORREF kWhite = 0xFFFFFF;
// Ten digits, measured in the area's font to give both entry fields their width. Longer entries
// still fit in, because the fields are created with ES_AUTOHSCROLL.
constexpr const char* kEditText = "8888888888";
// Bounds the search in NextEntryType, which would otherwise go round for ever when no entry type
// is allowed.
constexpr int kMaxEntryTries = 5;

// Asks the application's localised strings first and falls back to the plain string table, so a
// caption can be loaded even when there is no application object or no translation.
CString Localised(int id)
{
    CString text;
    if (CKVWinApp* app = CKVWinApp::Current(); app && app->LoadLocalisedString(static_cast<UINT>(id), text)) return text;
    return LoadStringOrMissing(static_cast<UINT>(id));
}

// Cuts a string at its first line feed: "Draw a line\nLine" gives "Draw a line". Text without a
// line feed comes back whole.
CString FirstLine(const CString& text)
{
    const int lf = text.Find('\n');
    return lf < 0 ? text : text.Left(lf);
}

// Removes the ampersands that mark access keys, since they are not drawn as characters and would
// make the measured width too large: "&Layer" is measured as "Layer".
CString Stripped(const CString& caption)
{
    std::string s;
    for (char c : caption.str())
        if (c != '&') s.push_back(c);
    return CString(s.c_str());
}
}

CTopArea::CTopArea() { LoadDefaults(); }
CTopArea::~CTopArea() = default;

// Copies the profile's settings into the members. Without an application object the members keep
// the values they were declared with. BoardFeatures is set here and must be known before
// CreateArea, which uses it to decide which controls exist.
void CTopArea::LoadDefaults()
{
    CKVWinApp* app = CKVWinApp::Current();
    if (app == nullptr) return;
    const CKVProgInfo& p = app->Profile;
    ShowLayer = p.InfoCurrentLayer;
    ShowLine = p.InfoLineStyle;
    ShowFill = p.InfoFillStyle;
    ShowLockFill = p.InfoLockFill;
    ShowTrackWidth = p.InfoTrackWidth;
    ShowPadSize = p.InfoPadSize;
    ShowChangeLayer = p.InfoChangeLayer;
    ShowChangeLine = p.InfoChangeLine;
    ShowChangeFill = p.InfoChangeFill;
    ShowChangeDrawing = p.InfoChangeDrawing;
    ShowChangeText = p.InfoChangeText;
    ShowChangeDim = p.InfoChangeDimensioning;
    ShowChangePads = p.InfoChangePads;
    ShowChangeTracks = p.InfoChangeTracks;
    ShowAdvanced = p.InfoAdvancedChange;
    EntryFlags[kEntryAbs] = p.EntryAbsolute;
    EntryFlags[kEntryRel] = p.EntryRelative;
    EntryFlags[kEntryPol] = p.EntryPolar;
    TextHeight = p.TopAreaTextHeight;
    CoordinateTextHeight = p.CoordinateTextHeight;
    BoardFeatures = p.IsBoardEdition() ? 1 : 0;
    NoContextAttributes = p.NoContextAttributes;
    GreyOutChangeButtons = p.GreyOutChangeButtons;
    ChangeButtonArrangement = p.ChangeButtonArrangement;
}

// Runs after both sources of settings, in CreateArea after the profile and in SerializeSettings
// after a load, so that stored flags cannot switch on sections whose controls were not created.
void CTopArea::ApplyEditionRestrictions()
{
    // The board sections exist only with the board features.
    if (!BoardFeatures) {
        ShowTrackWidth = ShowPadSize = ShowChangePads = ShowChangeTracks = 0;
    }
}

// Creates a command button and records it twice: m_children owns it, and m_byId holds a plain
// pointer for Control to find. If creation fails the button is destroyed on return and neither
// list holds it, so no dangling pointer is left.
CKVButton* CTopArea::AddButton(UINT id, int captionId, int promptId, DWORD style)
{
    auto button = std::make_unique<CKVButton>();
    CKVButton* raw = button.get();
    if (!raw->CreateButton(Localised(captionId).c_str(), WS_CHILD | WS_VISIBLE | style, this, id, promptId)) return nullptr;
    m_byId.emplace_back(id, raw);
    m_children.push_back(std::move(button));
    return raw;
}

// Creates an owner-drawn control that shows a value. These controls share kDisplayButtonId and are
// not entered in m_byId, so Control cannot find them; the caller must keep the returned pointer,
// which stays valid as long as m_children owns the control.
template <class T> T* CTopArea::AddDisplay(int promptId, BOOL clientEdge)
{
    auto button = std::make_unique<T>();
    T* raw = button.get();
    if (!raw->CreateButton("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, this, kDisplayButtonId, promptId, clientEdge))
        return nullptr;
    m_children.push_back(std::move(button));
    return raw;
}

// Creates the window and its controls in a fixed order. Each step is chained on ok, so after a
// failure the later controls are not created and FALSE is returned; what was already made stays
// owned by m_children. The restrictions come first because they and BoardFeatures decide what may
// be shown.
BOOL CTopArea::CreateArea(CKVMDIFrame* frame, UINT id)
{
    m_kvFrame = frame;
    ApplyEditionRestrictions();
    if (!CreateEx(0, nullptr, nullptr, WS_CHILD | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, CRect(0, 0, 0, 0), frame, id))
        return FALSE;
    bool ok = AddButton(kTopLayerButton, kCapLayer, kPromptLayer) != nullptr;
    auto list = std::make_unique<CComboBox>();
    // The plain pointer is taken before the list is moved into m_children, which happens even when
    // Create fails; the pointer therefore never outlives its owner within this function.
    m_layerList = list.get();
    ok = ok && m_layerList->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_GROUP | WS_TABSTOP | CBS_DROPDOWNLIST,
                                   CRect(0, 0, 0, 0), this, kTopLayerList);
    m_byId.emplace_back(kTopLayerList, m_layerList);
    m_children.push_back(std::move(list));
    if (ok) m_layerList->AddString(" ");
    ok = ok && AddButton(kTopLineButton, kCapLine, kPromptLine) && AddButton(kTopLineColourButton, kCapLineCol, kPromptLineCol);
    ok = ok && (m_lineSwatch = AddDisplay<CClrButton>(kPromptLineSwatch, TRUE)) != nullptr;
    ok = ok && (m_lineSample = AddDisplay<CLnStyBut>(kPromptLineSample, TRUE)) != nullptr;
    ok = ok && AddButton(kTopFillButton, kCapFill, kPromptFill) && AddButton(kTopFillColourButton, kCapFillCol, kPromptFillCol);
    ok = ok && (m_fillSwatch = AddDisplay<CClrButton>(kPromptFillSwatch, TRUE)) != nullptr;
    ok = ok && (m_fillPreview = AddDisplay<CShowFillButton>(kPromptFillPreview, TRUE)) != nullptr;
    ok = ok && AddButton(kTopLockFill, kCapLockFill, kPromptLockFill, BS_AUTOCHECKBOX);
    ok = ok && AddButton(kTopApply, kCapApply, kPromptApply);
    // Without the board features m_padText and m_trackText are not assigned here, which is why the
    // pad and track methods test them for null before use.
    if (ok && BoardFeatures) {
        ok = AddButton(kTopPadSize, kCapPadSize, kPromptPadSize) != nullptr;
        ok = ok && (m_padText = AddDisplay<CKVPromptButton>(IDS_EMPTY_PROMPT, FALSE)) != nullptr;
        ok = ok && AddButton(kTopTrackWidth, kCapTrackWidth, kPromptTrackWidth);
        ok = ok && (m_trackText = AddDisplay<CKVPromptButton>(IDS_EMPTY_PROMPT, FALSE)) != nullptr;
        ok = ok && AddButton(kTopChangePads, kCapChangePads, kPromptChangePads) &&
             AddButton(kTopChangeTracks, kCapChangeTracks, kPromptChangeTracks);
    }
    ok = ok && AddButton(kTopChangeLayer, kCapChangeLayer, kPromptChangeLayer) &&
         AddButton(kTopChangeLine, kCapChangeLine, kPromptChangeLine) &&
         AddButton(kTopChangeFill, kCapChangeFill, kPromptChangeFill) &&
         AddButton(kTopChangeDrawing, kCapChangeDrawing, kPromptChangeDrawing) &&
         AddButton(kTopChangeText, kCapChangeText, kPromptChangeText) &&
         AddButton(kTopChangeDim, kCapChangeDim, kPromptChangeDim) && AddButton(kTopAdvanced, kCapAdvanced, kPromptAdvanced);
    ok = ok && (m_logo = AddDisplay<CKVTransBitmapButton>(IDS_EMPTY_PROMPT, FALSE)) != nullptr;
    ok = ok && (m_promptBox = AddDisplay<CKVPromptButton>(kPromptPromptBox, TRUE)) != nullptr;
    ok = ok && AddButton(kTopEntryType, kCapAbs, kPromptEntryType);
    for (auto [editId, promptId] : {std::pair{kTopEntryFirst, kPromptEntryFirst}, std::pair{kTopEntrySecond, kPromptEntrySecond}}) {
        if (!ok) break;
        auto edit = std::make_unique<CEntryEdit>();
        CEdit* raw = edit.get();
        // WS_GROUP goes on the first field alone, so the second one stays in the same keyboard
        // group.
        ok = raw->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL |
                             (editId == kTopEntryFirst ? static_cast<DWORD>(WS_GROUP) : 0u),
                         CRect(0, 0, 0, 0), this, editId);
        (editId == kTopEntryFirst ? m_entryFirst : m_entrySecond) = raw;
        m_byId.emplace_back(editId, raw);
        m_children.push_back(std::move(edit));
        (void)promptId;
    }
    if (ok) {
        CKVButton* okButton = AddButton(IDOK, kCapOk, kPromptOk, WS_TABSTOP);
        ok = okButton != nullptr;
        // OK starts hidden and is shown by OnShowHook. Layout gives it a place all the same, so
        // that it appears in the right spot.
        if (ok) okButton->ShowWindow(SW_HIDE);
    }
    if (!ok) return FALSE;
    // The fonts and the first context are set once every control exists: UpdateFonts hands the
    // font to the text boxes, captions the entry type button and loads the logo, and it passes
    // over controls that are null.
    UpdateFonts();
    SetContext(kContextNone);
    return TRUE;
}

// A linear search by command id. It returns null for an id whose control was not created, such as
// the pad button without the board features, so callers test the result or pass it to helpers that
// do.
CWnd* CTopArea::Control(UINT id) const
{
    for (const auto& [cid, wnd] : m_byId)
        if (cid == id) return wnd;
    return nullptr;
}

// Depends on the settings alone and not on the tool or selection, so the bar keeps its height
// while the user works. With entry, layer, line and fill all switched off a single row is enough.
BOOL CTopArea::HasTwoRows() const
{
    return EntryFlags[0] || EntryFlags[1] || EntryFlags[2] || ShowLayer || ShowLine || ShowFill;
}

// Applies the text height to everything derived from it: the font, the bar's height, the entry
// type caption and the logo. It must run again after a change of TextHeight, the entry flags or
// the axial mode, as SerializeSettings and SetAxialMode do.
void CTopArea::UpdateFonts()
{
    LOGFONT lf{};
    lf.lfHeight = TextHeight;
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "Arial");
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
    // The prompt and the pad and track texts are written in the font their boxes are measured
    // with, so that a prompt of the box's width is not cut.
    for (CKVPromptButton* box : {m_promptBox, m_padText, m_trackText})
        if (box) box->SetTextFont(&m_font);
    // With a TextHeight of 14, two rows need 2 * 14 + 25 = 53 pixels and one row 14 + 14 = 28,
    // before the borders are added.
    const int rows = HasTwoRows() ? 2 * TextHeight + 25 : TextHeight + 14;
    FixedHeight = rows + m_cyTopBorder + m_cyBottomBorder;
    // The type is chosen again from the one before, so that a type switched off is left.
    m_entryType = (m_entryType + kEntryTypeCount - 1) % kEntryTypeCount;
    // NextEntryType starts at the type after m_entryType, so stepping back by one first makes the
    // current type the first candidate. With three types and type 1 current, (1 + 3 - 1) % 3 = 0
    // and the search begins at 1; it moves on only if that type is not allowed.
    NextEntryType();
    if (auto* type = dynamic_cast<CKVButton*>(Control(kTopEntryType)))
        type->SetPromptId(m_axial ? kPromptEntryTypeAxial : kPromptEntryType);
    int edition = 7;
    if (CKVWinApp* app = CKVWinApp::Current()) edition = app->Profile.Edition;
    const int logo = edition == kEditionMilling ? -1
                     : edition == kEditionPrimary ? kLogoPrimary
                     : edition >= kFirstBoardEdition ? kLogoBoard : kLogoDefault;
    // The bitmap is loaded only when the logo id changes, at a size taken from the bar's height at
    // that moment. An id of -1 means no logo, and Layout hides the control for it.
    if (logo != m_logoId && m_logo != nullptr) {
        m_logoId = logo;
        const int side = std::max(16, FixedHeight - 2 * LogoInset - 4);
        m_logo->LoadBitmap(logo, side, side);
    }
}

// The counterpart of the hiding in ClearEntry. Between the two calls Layout does not show OK by
// itself, so its visibility stays as they leave it.
void CTopArea::OnShowHook()
{
    if (CWnd* ok = Control(IDOK)) ok->ShowWindow(SW_SHOW);
}

// Prompts ------------------------------------------------------------------------------------

void CTopArea::SetPrompt(int stringId)
{
    m_promptId = stringId;
    m_promptText = stringId == 0 ? CString() : FirstLine(Localised(stringId));
    if (m_promptBox) m_promptBox->SetText(m_promptText);
}

// Takes ready text instead of an id. The text is copied because LocaliseSpelling changes it in
// place, and it is not cut at a line feed as SetPrompt does.
void CTopArea::SetPromptText(const CString& text)
{
    CString localised = text;
    if (CKVWinApp* app = CKVWinApp::Current()) app->LocaliseSpelling(localised);
    m_promptText = localised;
    if (m_promptBox) m_promptBox->SetText(m_promptText);
}

CString CTopArea::GetPromptText() const { return m_promptText; }

// Entry --------------------------------------------------------------------------------------

int CTopArea::GetEntryCaptionId(int type, BOOL axial)
{
    switch (type) {
    case kEntryRel: return axial ? kCapAxialRel : kCapRel;
    case kEntryPol: return axial ? kCapAxialAbs : kCapPol;
    default: return axial ? kCapAxialAbs : kCapAbs;
    }
}

// A type must be in range, be switched on in EntryFlags and, if it is polar, not be used in axial
// mode. The range is tested first because the type indexes the flags.
BOOL CTopArea::IsEntryTypeAllowed(int type) const
{
    if (type < 0 || type >= kEntryTypeCount || !EntryFlags[type]) return FALSE;
    return type != kEntryPol || !m_axial;
}

// Refuses a type that is not allowed and leaves the current one and its caption unchanged.
// NextEntryType relies on the FALSE to go on searching.
BOOL CTopArea::SetEntryType(int type)
{
    if (!IsEntryTypeAllowed(type)) return FALSE;
    m_entryType = type;
    if (CWnd* button = Control(kTopEntryType)) button->SetWindowText(Localised(GetEntryCaptionId(type, m_axial)).c_str());
    return TRUE;
}

// Steps round the types until SetEntryType accepts one. When a single type is allowed, the search
// comes back to it.
void CTopArea::NextEntryType()
{
    int type = m_entryType;
    for (int i = 0; i < kMaxEntryTries; ++i) {
        type = (type + 1) % kEntryTypeCount;
        if (SetEntryType(type)) return;
    }
    // No type was accepted, so absolute is taken regardless of its flag. m_entryType thus always
    // ends as a valid type with a matching caption.
    m_entryType = kEntryAbs;
    if (CWnd* button = Control(kTopEntryType)) button->SetWindowText(Localised(GetEntryCaptionId(kEntryAbs, m_axial)).c_str());
}

// UpdateFonts is called for its choice of entry type, not for the font: polar entry is left when
// axial mode starts, and the caption and prompt change to the axial ones. The repaint then
// measures the new captions.
void CTopArea::SetAxialMode(BOOL axial)
{
    m_axial = axial ? 1 : 0;
    UpdateFonts();
    if (IsWindow()) Invalidate();
}

// A type that is not allowed is ignored, but the first field still gets the focus, with the
// current type in force.
void CTopArea::FocusEntry(int type)
{
    SetEntryType(type);
    if (m_entryFirst) m_entryFirst->SetFocus();
}

void CTopArea::ResetEntry()
{
    ClearEntry();
    if (m_kvFrame && m_kvFrame->IsWindow()) m_kvFrame->SetFocus();
}

// Empties both fields and hides OK. The return value tells whether the user was typing here, so
// the focus is read before anything is changed.
BOOL CTopArea::ClearEntry()
{
    CWnd* focus = CWnd::GetFocus();
    const BOOL hadFocus = focus != nullptr && (focus == m_entryFirst || focus == m_entrySecond);
    if (m_entryFirst) m_entryFirst->SetWindowText("");
    if (m_entrySecond) m_entrySecond->SetWindowText("");
    if (CWnd* ok = Control(IDOK)) ok->ShowWindow(SW_HIDE);
    return hadFocus;
}

// Field 0 is the first entry field and any other number the second. A field that was not created
// reads as empty text.
CString CTopArea::EntryText(int field) const
{
    const CEdit* edit = field == 0 ? m_entryFirst : m_entrySecond;
    return edit ? edit->GetWindowText() : CString();
}

void CTopArea::SelectEntry(int field)
{
    CEdit* edit = field == 0 ? m_entryFirst : m_entrySecond;
    if (edit == nullptr) return;
    edit->SetFocus();
    // The range from 0 to -1 selects the whole text, so the next key typed replaces it.
    edit->SetSel(0, -1);
}

// Attributes ----------------------------------------------------------------------------------

BOOL CTopArea::SetContext(int context)
{
    const Section layer = m_layer, line = m_line, fill = m_fill, pad = m_pad, track = m_track;
    m_context = context;
    // Pad and track are cleared for every context and switched on again by at most one case, so
    // they are not shown together through this method.
    m_pad = m_track = Section{0, 0};
    switch (context) {
    case kContextPadTool:
        m_layer = {1, 1};
        m_line = m_fill = {0, 0};
        m_pad = {1, 1};
        break;
    case kContextTrackTool:
        m_layer = {1, 1};
        m_line = m_fill = {0, 0};
        m_track = {1, 1};
        break;
    case kContextPenAndFill:
        m_layer = m_line = m_fill = {1, 1};
        break;
    case kContextBoardTool:
    case kContextOtherBoardTool:
        m_layer = {1, 1};
        m_line = m_fill = {0, 0};
        break;
    default:
        // A context without attributes of its own shows layer, line and fill only if the
        // NoContextAttributes setting asks for them.
        m_layer = m_line = m_fill = NoContextAttributes ? Section{1, 1} : Section{0, 0};
        break;
    }
    const auto same = [](const Section& a, const Section& b) { return a.shown == b.shown && a.enabled == b.enabled; };
    const BOOL changed = !(same(layer, m_layer) && same(line, m_line) && same(fill, m_fill) && same(pad, m_pad) &&
                           same(track, m_track));
    if (changed && IsWindow()) Invalidate();
    return changed;
}

void CTopArea::SetLayerNames(const std::vector<CString>& names, const CString& current)
{
    if (m_layerList == nullptr) return;
    m_layerList->ResetContent();
    for (const CString& n : names) m_layerList->AddString(n.c_str());
    // The current layer is selected after the refill, because ResetContent also drops the
    // selection.
    SetLayerText(current);
}

void CTopArea::RefreshLayerList(const std::vector<CTopAreaLayer>& layers, const CString& current)
{
    if (m_layerList == nullptr) return;
    // Refilled only when the layers changed: a refill while the list is open would close it.
    bool same = m_layerList->GetCount() == static_cast<int>(layers.size());
    // Both name and id are compared: OnLayerSelected passes the id on, so a layer that kept its
    // name but has a new id must refill the list. The loop stops at the first difference.
    for (int i = 0; same && i < static_cast<int>(layers.size()); ++i) {
        CString text;
        m_layerList->GetLBText(i, text);
        same = text == layers[static_cast<std::size_t>(i)].name &&
               m_layerList->GetItemData(i) == static_cast<std::uintptr_t>(layers[static_cast<std::size_t>(i)].id);
    }
    if (!same) {
        m_layerList->ResetContent();
        for (const CTopAreaLayer& layer : layers) {
            const int index = m_layerList->AddString(layer.name.c_str());
            m_layerList->SetItemData(index, static_cast<std::uintptr_t>(layer.id));
        }
        if (IsWindow()) Invalidate();
    }
    SetLayerText(current);
}

// Shows what the next shape will be drawn with. The selection state is cleared after the context
// is set; with no selection UpdateSelectionDisplay leaves the sections alone, so those chosen by
// SetContext remain.
void CTopArea::ShowCurrentAttributes(int context, const CTopAreaLine& line, const CTopAreaFill& fill, BOOL lockFill)
{
    SetContext(context);
    UpdateSelectionDisplay(FALSE, FALSE, 0);
    SetLinePen(line.style, line.colour, line.widthPixels);
    SetBrush(fill.kind, fill.colour);
    SetLockFill(lockFill);
}

// A null line or fill means the selected shapes differ in it. The values alone are set here;
// whether the sections are shown and enabled is decided by UpdateSelectionDisplay.
void CTopArea::ShowSelectionAttributes(const CString& layerName, const CTopAreaLine* line, const CTopAreaFill* fill,
                                       BOOL lockFill)
{
    SetLayerText(layerName);
    // What the selected shapes do not share shows white.
    if (m_lineSwatch) m_lineSwatch->SetColour(line ? line->colour : kWhite);
    if (m_lineSample) {
        if (line) m_lineSample->SetPen(line->style, line->colour, line->widthPixels);
        else m_lineSample->SetEmpty();
    }
    if (m_fillPreview) m_fillPreview->SetFill(fill ? fill->kind : CShowFillButton::kFillNone, fill ? fill->colour : kWhite);
    if (m_fillSwatch) {
        if (fill && fill->kind != CShowFillButton::kFillNone) m_fillSwatch->SetColour(fill->colour);
        else m_fillSwatch->SetColour(kWhite);
    }
    SetLockFill(lockFill);
}

// Records the selection for Layout, which places the change buttons by it. While something is
// selected the layer, line and fill sections replace those of the tool's context; when the
// selection ends they stay as they are until SetContext is called again.
void CTopArea::UpdateSelectionDisplay(BOOL selectionMode, BOOL hasSelection, unsigned contents)
{
    const bool changed = selectionMode != m_selectionMode || hasSelection != m_hasSelection || contents != m_contents;
    m_selectionMode = selectionMode;
    m_hasSelection = hasSelection;
    m_contents = contents;
    if (selectionMode && hasSelection) {
        // The selection's line and fill can be changed only where it holds drawing shapes.
        const int drawing = (contents & kContentDrawing) || !BoardFeatures ? 1 : 0;
        m_layer = {1, 1};
        m_line = m_fill = Section{1, drawing};
    }
    if (changed && IsWindow()) Invalidate();
}

// Passes the chosen layer's id to the frame as a command. The text starts as the old layer name,
// and whatever it holds after the call is shown, so if it is unchanged the list goes back to the
// previous layer.
void CTopArea::OnLayerSelected()
{
    if (m_layerList == nullptr || m_kvFrame == nullptr) return;
    const int index = m_layerList->GetCurSel();
    if (index < 0) return;
    CString text = m_layerText;
    m_kvFrame->BeginCoordinateEntry(static_cast<int>(kTopLayerList), static_cast<int>(m_layerList->GetItemData(index)),
                                    text);
    SetLayerText(text);
}

void CTopArea::SetLayerText(const CString& name)
{
    m_layerText = name;
    // A name the list does not hold (the selection's layers differ) leaves the box blank; a
    // prefix search would take an empty name for the first layer.
    if (m_layerList) m_layerList->SetCurSel(m_layerList->FindStringExact(-1, name.c_str()));
}

void CTopArea::SetLinePen(int style, COLORREF colour, int widthPixels)
{
    if (m_lineSwatch) m_lineSwatch->SetColour(colour);
    if (m_lineSample) m_lineSample->SetPen(style, colour, widthPixels);
}

// A fill of kind none empties the swatch here, whereas ShowSelectionAttributes paints it white for
// a selection.
void CTopArea::SetBrush(int kind, COLORREF colour)
{
    if (m_fillPreview) m_fillPreview->SetFill(kind, colour);
    if (m_fillSwatch) {
        if (kind != CShowFillButton::kFillNone) m_fillSwatch->SetColour(colour);
        else m_fillSwatch->SetEmpty();
    }
}

// Changes the colour without changing the kind of fill: the preview follows if it shows a solid
// fill, and otherwise keeps what it shows.
void CTopArea::SetFillColour(COLORREF colour)
{
    if (m_fillSwatch) m_fillSwatch->SetColour(colour);
    if (m_fillPreview && m_fillPreview->GetFillKind() == CShowFillButton::kFillSolid)
        m_fillPreview->SetFill(CShowFillButton::kFillSolid, colour);
}

void CTopArea::SetLockFill(BOOL on)
{
    m_lockFill = on ? 1 : 0;
    if (auto* box = dynamic_cast<CButton*>(Control(kTopLockFill))) box->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

// The box's width follows the text at the next Measure, which a paint or a change of size brings.
void CTopArea::SetPadText(const CString& text)
{
    if (m_padText) m_padText->SetText(text);
}

CString CTopArea::GetPadText() const { return m_padText ? m_padText->GetText() : CString(); }
CString CTopArea::GetTrackText() const { return m_trackText ? m_trackText->GetText() : CString(); }

void CTopArea::SetTrackText(const CString& text)
{
    if (m_trackText) m_trackText->SetText(text);
}

// Layout ---------------------------------------------------------------------------------------

int CTopArea::Width(UINT id) const
{
    for (const auto& [cid, w] : m_widths)
        if (cid == id) return w;
    return 0;
}

// Fills m_widths with the width of each control in the area's font. The table is rebuilt each time
// because captions, pad and track texts and layer names can change between paints. The device
// context gets its old font back at the end, since m_font may be deleted by UpdateFonts later.
void CTopArea::Measure(CDC* dc)
{
    m_widths.clear();
    CFont* old = dc->SelectObject(&m_font);
    const auto text = [&](const CString& s) { return static_cast<int>(dc->GetTextExtent(Stripped(s).c_str()).cx); };
    const int m = dc->GetTextExtent("M").cx;
    const auto caption = [&](UINT id) {
        CWnd* w = Control(id);
        return w ? text(w->GetWindowText()) + 2 * TextMargin : 0;
    };
    int entry = 0;
    // The widest caption of all entry types is used, so the fields beside the button do not move
    // when the user changes the type.
    for (int t = 0; t < kEntryTypeCount; ++t) entry = std::max(entry, text(Localised(GetEntryCaptionId(t, m_axial))));
    m_widths = {
        {kTopEntryType, entry + 2 * TextMargin},
        {kTopEntryFirst, text(CString(kEditText)) + 2 * TextMargin},
        {kTopEntrySecond, text(CString(kEditText)) + 2 * TextMargin},
        {IDOK, text(CString("&") + Localised(kCapOk)) + 2 * TextMargin},
        {kDisplayButtonId, kPromptBoxChars * m + 2 * PromptMargin},
        {kTopLayerButton, caption(kTopLayerButton)},
        {kTopLineButton, caption(kTopLineButton)},
        {kTopLineColourButton, caption(kTopLineColourButton)},
        {kTopFillButton, caption(kTopFillButton)},
        {kTopFillColourButton, caption(kTopFillColourButton)},
        {kTopLockFill, caption(kTopLockFill) + kCheckBoxBox},
        {kTopPadSize, caption(kTopPadSize)},
        {kTopTrackWidth, caption(kTopTrackWidth)},
        {kTopApply, caption(kTopApply) + 2 * m},
    };
    for (UINT id : {kTopChangeLayer, kTopChangeLine, kTopChangeFill, kTopChangeDrawing, kTopChangeText, kTopChangeDim,
                    kTopChangePads, kTopChangeTracks, kTopAdvanced})
        m_widths.emplace_back(id, caption(id));
    // With an M of 10 pixels the list starts at 90; a longest name of 150 gives 150 and one of 260
    // is cut to 200, each plus the scroll bar and margins. The list's own fitting width can then
    // raise the result, but that width counts for at most 400.
    int layer = kLayerListMinChars * m;
    if (m_layerList)
        for (int i = 0; i < m_layerList->GetCount(); ++i) {
            CString s;
            m_layerList->GetLBText(i, s);
            layer = std::max(layer, text(s));
        }
    layer = std::min(layer, kLayerListMaxChars * m) + GetSystemMetrics(SM_CXVSCROLL) + 2 * TextMargin;
    // The box draws its items in its own font and frame, which may need more room than the
    // area's font measures: the longest layer name is shown whole.
    if (m_layerList) layer = std::max(layer, std::min(m_layerList->GetFittingWidth(), kLayerListMaxChars * m * 2));
    m_widths.emplace_back(kTopLayerList, layer);
    // The swatches, the sample and the texts are kept by their own keys.
    m_widths.emplace_back(1u << 20, m + 2);                              // swatch
    // These keys start at 1 << 20 = 1048576, above the 16-bit range of command ids, so they cannot
    // meet a control's id. The line and fill swatches share the first width, but Layout places the
    // fill swatch under a key of its own.
    m_widths.emplace_back((1u << 20) + 1, kSampleChars * m);             // line sample
    m_widths.emplace_back((1u << 20) + 2, m_padText ? text(m_padText->GetText()) + 2 * PromptMargin : 0);
    m_widths.emplace_back((1u << 20) + 3, m_trackText ? text(m_trackText->GetText()) + 2 * PromptMargin : 0);
    dc->SelectObject(old);
}

void CTopArea::Place(UINT id, const RECT& r)
{
    m_placed.emplace_back(id, r);
}

RECT CTopArea::PlacedRect(UINT id) const
{
    for (const auto& [cid, r] : m_placed)
        if (cid == id) return r;
    return RECT{};
}

// Works out every rectangle first and moves the controls in one loop at the end. Sections go from
// left to right, with right holding where the next may start. It can run as often as needed,
// because m_placed is cleared and each control is either placed or hidden afresh.
void CTopArea::Layout()
{
    m_placed.clear();
    CRect inside;
    GetClientRect(&inside);
    GetInsideRect(inside, TRUE);
    const int rh = RowHeight();
    const int row1 = inside.top + TopInset;
    const int row2 = row1 + rh + InnerGap;
    const int left = inside.left + InnerGap;
    const int promptWidth = Width(kDisplayButtonId);
    const BOOL entries = EntryFlags[0] || EntryFlags[1] || EntryFlags[2];
    const BOOL twoRows = HasTwoRows();
    std::vector<std::pair<CWnd*, RECT>> moves;
    // Records a place both for the move and for PlacedRect. Hiding is recorded as an empty
    // rectangle in the same list, so the last loop handles both cases; null controls are dropped
    // here and need no test later.
    const auto put = [&](CWnd* w, UINT key, RECT r) {
        if (w == nullptr) return;
        moves.emplace_back(w, r);
        Place(key, r);
    };
    const auto hide = [&](CWnd* w) {
        if (w) moves.emplace_back(w, RECT{});
    };

    // The first block: keyed entry over the prompt box.
    int x = left;
    if (entries) {
        for (UINT id : {static_cast<UINT>(kTopEntryType), static_cast<UINT>(kTopEntryFirst), static_cast<UINT>(kTopEntrySecond)}) {
            put(Control(id), id, RECT{x, row1, x + Width(id), row1 + rh});
            x += Width(id) + InnerGap;
        }
        put(Control(IDOK), IDOK, RECT{x, row1, x + Width(IDOK), row1 + rh});
        // x now stands at the right edge of OK. It is used again further down to see whether the
        // line section fits beside the keyed entry, so it must not be changed in between.
        x += Width(IDOK);
        put(m_promptBox, kDisplayButtonId, RECT{left, row2, left + promptWidth, row2 + rh});
    } else {
        put(m_promptBox, kDisplayButtonId, RECT{left, row1, left + promptWidth, row1 + rh});
        for (UINT id : {static_cast<UINT>(kTopEntryType), static_cast<UINT>(kTopEntryFirst), static_cast<UINT>(kTopEntrySecond),
                        static_cast<UINT>(IDOK)})
            hide(Control(id));
    }
    int sectionX = left + promptWidth + SectionGap;
    // The change buttons and Apply belong to the selection's display: each stands where the
    // settings show it and the edition has its command. One that does not fit what is selected
    // is greyed where the edition says so, else left out. Layer, Line, Fill, Drawing and
    // Advanced fill the first row; Text, Dim, Pads, Tracks and Apply the second.
    const bool selecting = m_selectionMode && m_hasSelection;
    // In the first arrangement the buttons stand right after the first block, the sections after
    // them.
    const bool changesFirst = ChangeButtonArrangement == 1;
    const bool drawing = (m_contents & kContentDrawing) != 0 || !BoardFeatures;
    struct ChangeButton {
        UINT id;
        bool shown;
        bool applies;
        int row;
    };
    const ChangeButton changeButtons[] = {
        {kTopChangeLayer, ShowChangeLayer != 0, true, 0},
        {kTopChangeLine, ShowChangeLine != 0, drawing, 0},
        {kTopChangeFill, ShowChangeFill != 0, drawing, 0},
        {kTopChangeDrawing, ShowChangeDrawing != 0, drawing, 0},
        {kTopAdvanced, ShowAdvanced != 0, true, 0},
        {kTopChangeText, ShowChangeText != 0, (m_contents & kContentText) != 0, 1},
        {kTopChangeDim, ShowChangeDim != 0, true, 1},
        {kTopChangePads, BoardFeatures && ShowChangePads, (m_contents & kContentPads) != 0, 1},
        {kTopChangeTracks, BoardFeatures && ShowChangeTracks, (m_contents & kContentTracks) != 0, 1},
        {kTopApply, true, true, 1},
    };
    std::vector<CWnd*> greyed;
    // A button needs its command both in the edition and mapped by the frame. Without a frame this
    // test and the next one let every button through.
    const auto inEdition = [&](UINT id) {
        return m_kvFrame == nullptr || (m_kvFrame->IsCommandInEdition(static_cast<int>(id)) &&
                                        m_kvFrame->MapCommandId(static_cast<int>(id)));
    };
    const auto available = [&](UINT id) {
        return m_kvFrame == nullptr || m_kvFrame->IsCommandAvailable(static_cast<int>(id));
    };
    const auto placed = [&](const ChangeButton& b) {
        if (!selecting || !b.shown || !inEdition(b.id)) return false;
        // Apply comes only with a change to apply.
        if (b.id == kTopApply) return static_cast<bool>(available(b.id));
        // A button that does not apply or is not available is still placed when
        // GreyOutChangeButtons is set; placeChangeButtons then adds it to greyed. Apply has
        // already returned above, so it is left out rather than greyed.
        return (b.applies && available(b.id)) || GreyOutChangeButtons != 0;
    };
    int changeWidth = 0;
    // The change buttons share the width of the widest one placed, so that they line up in
    // columns. Apply keeps its own width.
    for (const ChangeButton& b : changeButtons)
        if (placed(b) && b.id != kTopApply) changeWidth = std::max(changeWidth, Width(b.id));
    // Returns where the next section may start.
    const auto placeChangeButtons = [&](int startX) {
        int changeX[2] = {startX, startX};
        int count = 0;
        for (const ChangeButton& b : changeButtons) {
            if (!placed(b)) {
                hide(Control(b.id));
                continue;
            }
            // Placed first, the buttons fill the two rows column by column; after the sections
            // each keeps its row, and a row that the bar cannot hold goes on in the other one.
            int row = !twoRows ? 0 : changesFirst ? count % 2 : b.row;
            const int w = b.id == kTopApply ? Width(b.id) : changeWidth;
            // The button changes rows only if the other row has room for it. If neither has, it
            // stays in its own row and runs past the edge.
            if (twoRows && !changesFirst && changeX[row] + w > inside.right && changeX[1 - row] + w <= inside.right)
                row = 1 - row;
            const int y = row == 0 ? row1 : row2;
            put(Control(b.id), b.id, RECT{changeX[row], y, changeX[row] + w, y + rh});
            changeX[row] += w + InnerGap;
            ++count;
            if (b.id != kTopApply && !(b.applies && available(b.id))) greyed.push_back(Control(b.id));
        }
        const int changeEnd = std::max(changeX[0], changeX[1]);
        // Each row's position already includes the gap after its last button, which is exchanged
        // for the wider section gap. With gaps of, say, 4 and 12, buttons ending at 700 leave 704
        // and return 712. If no button was placed the start comes back unchanged, so no empty gap
        // is left.
        return changeEnd > startX ? changeEnd + SectionGap - InnerGap : startX;
    };

    if (changesFirst) sectionX = placeChangeButtons(sectionX);
    int right = sectionX;

    // Layer over line, the two rows of the second block.
    const BOOL layerOn = ShowLayer && m_layer.shown;
    const BOOL lineOn = ShowLine && m_line.shown;
    const BOOL fillOn = ShowFill && m_fill.shown;
    int blockEnd = sectionX;
    // With the change buttons first the bar is short of room: the line section stands in the
    // first block's row beside the keyed entry where it fits, and the fill buttons go under the
    // layer section.
    const int lineWidth = Width(kTopLineButton) + Width(kTopLineColourButton) + Width(1u << 20) +
                          Width((1u << 20) + 1) + 3 * InnerGap;
    // x is still the end of the keyed entry row, and the section must fit between it and the right
    // edge of the prompt box with a section gap to spare. It is tried only with a selection and
    // the change buttons first.
    const bool lineInFirstBlock = changesFirst && selecting && entries && twoRows && lineOn &&
                                  x + SectionGap + lineWidth <= left + promptWidth;
    const bool fillUnderLayer = lineInFirstBlock && layerOn && fillOn;
    if (layerOn) {
        x = sectionX;
        put(Control(kTopLayerButton), kTopLayerButton, RECT{x, row1, x + Width(kTopLayerButton), row1 + rh});
        x += Width(kTopLayerButton) + InnerGap;
        put(m_layerList, kTopLayerList, RECT{x, row1, x + Width(kTopLayerList), row1 + rh});
        blockEnd = std::max<int>(blockEnd, x + Width(kTopLayerList));
    } else {
        hide(Control(kTopLayerButton));
        hide(m_layerList);
    }
    // The line section goes under the layer section if that is shown, else into the first row. A
    // shown layer section implies two rows, since ShowLayer alone makes HasTwoRows true.
    const int lineRow = twoRows && layerOn && !lineInFirstBlock ? row2 : row1;
    if (lineOn) {
        x = lineInFirstBlock ? left + promptWidth - lineWidth : sectionX;
        put(Control(kTopLineButton), kTopLineButton, RECT{x, lineRow, x + Width(kTopLineButton), lineRow + rh});
        x += Width(kTopLineButton) + InnerGap;
        put(Control(kTopLineColourButton), kTopLineColourButton,
            RECT{x, lineRow, x + Width(kTopLineColourButton), lineRow + rh});
        x += Width(kTopLineColourButton) + InnerGap;
        put(m_lineSwatch, 1u << 20, RECT{x, lineRow, x + Width(1u << 20), lineRow + rh});
        x += Width(1u << 20) + InnerGap;
        put(m_lineSample, (1u << 20) + 1, RECT{x, lineRow, x + Width((1u << 20) + 1), lineRow + rh});
        // In the first block the line section takes no room from the second block, so it must not
        // push blockEnd outwards.
        if (!lineInFirstBlock) blockEnd = std::max<int>(blockEnd, x + Width((1u << 20) + 1));
    } else {
        for (CWnd* w : {Control(kTopLineButton), Control(kTopLineColourButton), static_cast<CWnd*>(m_lineSwatch),
                        static_cast<CWnd*>(m_lineSample)})
            hide(w);
    }
    if (layerOn || lineOn) right = blockEnd + SectionGap;

    // Fill: the buttons over Lock Fill, then the swatch and the preview over both rows.
    if (fillOn) {
        x = fillUnderLayer ? sectionX : right;
        const int fillRow = fillUnderLayer ? row2 : row1;
        put(Control(kTopFillButton), kTopFillButton, RECT{x, fillRow, x + Width(kTopFillButton), fillRow + rh});
        const int colX = x + Width(kTopFillButton) + InnerGap;
        put(Control(kTopFillColourButton), kTopFillColourButton,
            RECT{colX, fillRow, colX + Width(kTopFillColourButton), fillRow + rh});
        x = colX + Width(kTopFillColourButton) + InnerGap;
        put(m_fillSwatch, (1u << 20) + 4, RECT{x, fillRow, x + Width(1u << 20), fillRow + rh});
        x += Width(1u << 20) + InnerGap;
        // The preview covers both rows, so under the layer section it must start to the right of
        // the layer list as well as of the fill swatch.
        if (fillUnderLayer) x = std::max(x, blockEnd + InnerGap);
        const int spanBottom = twoRows ? row2 + rh : row1 + rh;
        // The preview is a square whose side is the height it spans: with two rows that is twice
        // the row height plus the inner gap.
        put(m_fillPreview, (1u << 20) + 5, RECT{x, row1, x + (spanBottom - row1), spanBottom});
        // Lock Fill normally stands below the fill buttons at the start of the section. When those
        // buttons use the second row themselves, it moves to the right of the preview. right must
        // still be the section's start here, so it is advanced afterwards.
        const int lockX = fillUnderLayer ? x + (spanBottom - row1) + InnerGap : right;
        if (ShowLockFill && twoRows)
            put(Control(kTopLockFill), kTopLockFill, RECT{lockX, row2, lockX + Width(kTopLockFill), row2 + rh});
        else
            hide(Control(kTopLockFill));
        right = x + (spanBottom - row1) + SectionGap;
        if (fillUnderLayer && ShowLockFill && twoRows) right = std::max(right, lockX + Width(kTopLockFill) + SectionGap);
    } else {
        for (CWnd* w : {Control(kTopFillButton), Control(kTopFillColourButton), static_cast<CWnd*>(m_fillSwatch),
                        static_cast<CWnd*>(m_fillPreview), Control(kTopLockFill)})
            hide(w);
    }

    // Board: pad size over track width.
    if (BoardFeatures) {
        const BOOL padOn = ShowPadSize && m_pad.shown;
        const BOOL trackOn = ShowTrackWidth && m_track.shown;
        int end = right;
        if (padOn) {
            put(Control(kTopPadSize), kTopPadSize, RECT{right, row1, right + Width(kTopPadSize), row1 + rh});
            x = right + Width(kTopPadSize) + InnerGap;
            put(m_padText, (1u << 20) + 2, RECT{x, row1, x + Width((1u << 20) + 2), row1 + rh});
            end = std::max(end, x + Width((1u << 20) + 2));
        } else {
            hide(Control(kTopPadSize));
            hide(m_padText);
        }
        // Track width takes the second row only when pad size is above it; alone it stands in the
        // first.
        const int trackRow = padOn && twoRows ? row2 : row1;
        if (trackOn) {
            put(Control(kTopTrackWidth), kTopTrackWidth, RECT{right, trackRow, right + Width(kTopTrackWidth), trackRow + rh});
            x = right + Width(kTopTrackWidth) + InnerGap;
            put(m_trackText, (1u << 20) + 3, RECT{x, trackRow, x + Width((1u << 20) + 3), trackRow + rh});
            end = std::max(end, x + Width((1u << 20) + 3));
        } else {
            hide(Control(kTopTrackWidth));
            hide(m_trackText);
        }
        if (padOn || trackOn) right = end + SectionGap;
    }
    if (!changesFirst) right = placeChangeButtons(right);

    // The logo at the right end, never over the sections.
    if (m_logo) {
        const int side = inside.bottom - inside.top - 2 * LogoInset;
        // The logo keeps to the right end but gives way to the sections. With an inner right edge
        // of 1000, an inset of 10 and a side of 50 it starts at 940; sections ending at 945 push
        // it to 945, still inside, while 960 would end at 1010 and hides it.
        const int logoLeft = std::max<int>(right, inside.right - RightInset - side);
        // A logo with no room left is left out rather than cut.
        if (m_logoId > 0 && side > 0 && logoLeft + side <= inside.right) put(m_logo, (1u << 20) + 6, RECT{logoLeft, inside.top + LogoInset, logoLeft + side, inside.bottom - LogoInset});
        else hide(m_logo);
    }
    // Each control is given its state once: enabled and then disabled again, it would ask for
    // another paint at every paint.
    const auto in = [](const CWnd* w, std::initializer_list<const CWnd*> group) {
        return std::find(group.begin(), group.end(), w) != group.end();
    };
    const auto enabledOf = [&](const CWnd* w) -> BOOL {
        if (in(w, {Control(kTopLayerButton), Control(kTopLayerList)})) return m_layer.enabled;
        if (in(w, {Control(kTopLineButton), Control(kTopLineColourButton), m_lineSwatch, m_lineSample}))
            return m_line.enabled;
        if (in(w, {Control(kTopFillButton), Control(kTopFillColourButton), m_fillSwatch, m_fillPreview}))
            return m_fill.enabled;
        // A control outside the three sections, such as an entry field or a pad button, is enabled
        // unless it is among the greyed change buttons.
        return std::find(greyed.begin(), greyed.end(), w) == greyed.end();
    };
    for (auto& [w, r] : moves) {
        const BOOL visible = r.right > r.left && r.bottom > r.top;
        if (visible) w->MoveWindow(r);
        // OK is moved but not shown here: its visibility belongs to OnShowHook and ClearEntry, and
        // a layout during a paint would otherwise bring it back after an entry was cleared. It is
        // hidden if it has no place.
        if (w != Control(IDOK) || !visible) w->ShowWindow(visible ? SW_SHOW : SW_HIDE);
        w->EnableWindow(enabledOf(w));
    }
}

// Measures and lays out again at each paint, which is why the setters need do no more than call
// Invalidate after a change. The prompt is written last, when its box has its place.
void CTopArea::DoPaint(CDC* dc)
{
    Measure(dc);
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kv_tool_colours::kButtonFace);
    // The bottom border line under the area.
    dc->FillSolidRect(client.left, client.bottom - 2, client.Width(), 1, kv_tool_colours::kButtonShadow);
    dc->FillSolidRect(client.left, client.bottom - 1, client.Width(), 1, kv_tool_colours::kButtonHighlight);
    Layout();
    if (m_promptBox) m_promptBox->SetText(m_promptText);
}

void CTopArea::OnSize(UINT type, int cx, int cy)
{
    CKVControlBar::OnSize(type, cx, cy);
    // Laid out as soon as the area has its size, so that its first paint finds every control
    // in place; controls moved by the paint itself would have the window painted twice.
    CDC measure;
    // A memory device context is enough for measuring text. If it cannot be created the layout is
    // left to the next paint.
    if (!measure.CreateCompatibleDC(nullptr)) return;
    Measure(&measure);
    Layout();
}

// Over the bare area, away from any control, the hover prompt is set to the empty one, so that the
// last button's prompt does not stay.
void CTopArea::OnMouseMove(UINT flags, CPoint point)
{
    CKVControlBar::OnMouseMove(flags, point);
    if (m_kvFrame) m_kvFrame->ShowHoverPrompt(IDS_EMPTY_PROMPT);
}

// The layer list's notifications end here, and only a changed selection is acted on. The edit
// fields' notifications take the same way to the frame as the buttons, with wParam and lParam
// unchanged so that the notification code is kept.
BOOL CTopArea::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(static_cast<DWORD>(wParam)) == kTopLayerList) {
        if (HIWORD(static_cast<DWORD>(wParam)) == CBN_SELCHANGE) OnLayerSelected();
        return TRUE;
    }
    // Every button of the area is a command of the frame.
    if (m_kvFrame) return m_kvFrame->SendMessage(WM_COMMAND, wParam, lParam) != 0;
    return CKVControlBar::OnCommand(wParam, lParam);
}

// Settings -------------------------------------------------------------------------------------

void CTopArea::SerializeSettings(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag)) return;
    if (ar.IsStoring()) {
        const WORD save = AppSettings().m_saveAsVersion;
        // The version written follows the version being saved as, limited to the newest known: a
        // value of 0 gives record version 1, without the track and pad bytes, and larger values
        // stop at kRecordVersionMax.
        const WORD version = static_cast<WORD>(std::min<int>(save + 1, kRecordVersionMax));
        ar << version << static_cast<WORD>(TextHeight) << static_cast<BYTE>(ShowLayer) << static_cast<BYTE>(ShowLine)
           << static_cast<BYTE>(ShowFill);
        if (version >= 2) ar << static_cast<BYTE>(ShowTrackWidth) << static_cast<BYTE>(ShowPadSize);
        ar << static_cast<WORD>(CoordinateTextHeight) << static_cast<BYTE>(EntryFlags[0]) << static_cast<BYTE>(EntryFlags[1])
           << static_cast<BYTE>(EntryFlags[2]);
    } else {
        const WORD version = ReadSchema(ar, kRecordVersionMin, kRecordVersionMax, [this] {
            if (m_kvFrame) m_kvFrame->ReportTooNew();
            ThrowTooNewVersion(this);
        });
        WORD height = 0, coordinateHeight = 0;
        // Track and pad start from the current settings because a version 1 record does not hold
        // them; they then keep their values instead of being switched off.
        BYTE layer = 0, line = 0, fill = 0, track = static_cast<BYTE>(ShowTrackWidth), pad = static_cast<BYTE>(ShowPadSize);
        BYTE entry[kEntryTypeCount] = {};
        ar >> height >> layer >> line >> fill;
        if (version >= 2) ar >> track >> pad;
        ar >> coordinateHeight >> entry[0] >> entry[1] >> entry[2];
        // Records older than the newest version have a height of 16 replaced by 14; other heights
        // are taken as stored.
        if (version < kRecordVersionMax) {
            if (height == 16) height = 14;
            if (coordinateHeight == 16) coordinateHeight = 14;
        }
        TextHeight = height;
        CoordinateTextHeight = coordinateHeight;
        ShowLayer = layer;
        ShowLine = line;
        ShowFill = fill;
        ShowTrackWidth = track;
        ShowPadSize = pad;
        for (int t = 0; t < kEntryTypeCount; ++t) EntryFlags[t] = entry[t];
        // The order matters: the restrictions correct the loaded flags, then UpdateFonts derives
        // the height and entry type from them, and the repaint lays the bar out again.
        ApplyEditionRestrictions();
        UpdateFonts();
        if (IsWindow()) Invalidate();
    }
    PollAbort(abortMode, abortFlag);
}
