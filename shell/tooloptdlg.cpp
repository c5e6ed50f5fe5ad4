/*
 * Lets the user set up the tool boxes, keeping each width twice: as a number for the caller and as
 * the text in its combo box. OnInitDialog turns the numbers into texts, DoDataExchange moves the
 * texts and button choices to and from the controls, and OnOK turns the texts back into numbers
 * once both are valid.
 */
#include "shell/tooloptdlg.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "shapes/drawing/layerprofile.h"
#include "shell/kvappbase.h"

IMPLEMENT_DYNAMIC(CToolOptDlg, CKVDialog)

namespace {

constexpr int kBoardLayerScheme = 2;

CString WidthText(int width)
{
    CString text;
    text.Format("%d", width);
    return text;
}

} // namespace

CToolOptDlg::CToolOptDlg(UINT templateId, CWnd* parent) : CKVDialog(templateId, parent)
{
    HelpPromptId = kToolOptPrompt;
    OnCommandId(kToolOptSetDefaults, [this] { OnSetDefaults(); });
}

BOOL CToolOptDlg::OnInitDialog()
{
    DrawEditWidthText = WidthText(DrawEditWidth);
    AidsWidthText = WidthText(AidsWidth);
    CKVDialog::OnInitDialog();
    for (UINT id : {kToolOptDrawEditWidth, kToolOptAidsWidth}) {
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id))) {
            combo->ResetContent();
            for (int width : kToolboxWidthChoices)
                combo->AddString(WidthText(width).c_str());
        }
    }
    // ResetContent empties the edit field along with the list, so the width texts are transferred
    // again after the lists are filled.
    UpdateData(FALSE);
    return TRUE;
}

// DDX_Radio works with the zero-based position of the chosen button in the group that starts at
// the given id, with -1 for none, which is what KVToolOptChoice numbers.
void CToolOptDlg::DoDataExchange(CDataExchange* pDX)
{
    CKVDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kToolOptDrawEditOn, DrawEditOnOff);
    DDX_CBString(pDX, kToolOptDrawEditWidth, DrawEditWidthText);
    DDX_Radio(pDX, kToolOptDrawEditLeft, DrawEditSide);
    DDX_Radio(pDX, kToolOptDrawEditSmall, DrawEditSize);
    DDX_Radio(pDX, kToolOptAidsOn, AidsOnOff);
    DDX_Radio(pDX, kToolOptAidsSmall, AidsSize);
    DDX_CBString(pDX, kToolOptAidsWidth, AidsWidthText);
    DDX_Radio(pDX, kToolOptIconVariable, IconType);
    DDX_Check(pDX, kToolOptToolbarHelp, ToolbarHelp);
    DDX_Radio(pDX, kToolOptPullOutHold, PullOut);
    DDX_Radio(pDX, kToolOptEditModeSmall, EditModeSize);
    DDX_Radio(pDX, kToolOptEditModeOn, EditModeOnOff);
    DDX_Check(pDX, kToolOptEditModeDynamic, EditModeDynamic);
    DDX_Radio(pDX, kToolOptPathSegmentSmall, PathSegmentSize);
    DDX_Radio(pDX, kToolOptPcbLayersSmall, PcbLayersSize);
    DDX_Radio(pDX, kToolOptPcbLayersOn, PcbLayersOnOff);
}

BOOL CToolOptDlg::ReadWidth(UINT controlId, const CString& text, int& width)
{
    // A tool box cannot be laid out in no columns: a width that is not a whole number of at
    // least one column is refused rather than applied.
    const std::string& s = text.str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(s.c_str(), &end, 10);
    // The whole text must be consumed: "4" passes, while "4x", "2.5" and an empty text do not.
    // errno catches a value too big for long, and the INT_MAX test keeps the cast to int below
    // exact.
    const bool whole = !s.empty() && end != s.c_str() && *end == '\0' && errno == 0 && value <= INT_MAX;
    if (!whole || value < kToolboxMinWidth) {
        ReportInvalidBound(TRUE, kToolboxMinWidth, kToolboxMinWidth, kInvalidPlain, GetDlgItem(controlId), 1);
        return FALSE;
    }
    width = static_cast<int>(value);
    return TRUE;
}

void CToolOptDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    int drawEdit = DrawEditWidth;
    int aids = AidsWidth;
    // Both widths are read into locals first, so a bad second width leaves both numbers unchanged
    // and the dialog open.
    if (!ReadWidth(kToolOptDrawEditWidth, DrawEditWidthText, drawEdit) || !ReadWidth(kToolOptAidsWidth, AidsWidthText, aids))
        return;
    DrawEditWidth = drawEdit;
    AidsWidth = aids;
    CKVDialog::OnOK();
}

// Only the texts and choices change here; DrawEditWidth and AidsWidth keep their values until OnOK
// accepts the texts.
void CToolOptDlg::OnSetDefaults()
{
    DrawEditOnOff = kChoiceFirst;
    DrawEditWidthText = WidthText(kToolboxDefaultWidth);
    DrawEditSize = kChoiceFirst;
    DrawEditSide = kChoiceFirst;
    ToolbarHelp = 1;
    IconType = kChoiceFirst;
    PullOut = kChoiceFirst;
    AidsOnOff = kChoiceFirst;
    AidsWidthText = WidthText(kToolboxDefaultWidth);
    AidsSize = kChoiceFirst;
    EditModeSize = kChoiceFirst;
    EditModeOnOff = kChoiceFirst;
    EditModeDynamic = 0;
    PathSegmentSize = kChoiceFirst;
    PcbLayersSize = kChoiceFirst;
    const CKVAppBase* app = CKVAppBase::Current();
    // With no application object, the scheme of a default LayerProfile decides. Scheme 2 selects
    // On for the layers box, any other scheme Off.
    const int scheme = app != nullptr ? app->Profile.LayerScheme : LayerProfile().layerScheme;
    PcbLayersOnOff = scheme == kBoardLayerScheme ? kChoiceFirst : kChoiceSecond;
    UpdateData(FALSE);
}
