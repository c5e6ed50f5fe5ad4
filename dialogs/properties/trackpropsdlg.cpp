/*
 * Lets the user type a track width or pick a standard one. The caller sets m_width, in
 * millimetres, before the dialog runs; OnInitDialog turns it into text, DoDataExchange moves that
 * text to and from the combo, and OnOK parses it back.
 */
#include "dialogs/properties/trackpropsdlg.h"

#include <cmath>

#include "dialogs/properties/padpropsids.h"
#include "foundation/stringids.h"
#include "platform/base/stringtable.h"
#include "platform/ui/controls.h"

IMPLEMENT_DYNAMIC(CEditTrackDlg, CEditShapeDlg)

namespace {

// The standard widths offered: 0.03, 0.05, 0.075, 0.1 and 0.125 inch.
constexpr double kStandardWidths[] = {0.762, 1.27, 1.905, 2.54, 3.175};

} // namespace

CEditTrackDlg::CEditTrackDlg(UINT templateId, int mode, CWnd* parent)
    : CEditShapeDlg(templateId, templateId == kTemplateTrackWidth ? kPromptTrackWidth : kPromptEditTrack, parent),
      m_mode(mode)
{
    m_lineShown = m_lineEnabled = 0;
    m_fillShown = m_fillEnabled = 0;
    m_layerKind = kLayerRequestTrack;
    if (templateId == kTemplateTrackWidth)
        HideAttributeGroups();
}

void CEditTrackDlg::DoDataExchange(CDataExchange* pDX)
{
    CEditShapeDlg::DoDataExchange(pDX);
    DDX_CBString(pDX, kCtlTrackWidth, m_widthText);
}

BOOL CEditTrackDlg::OnInitDialog()
{
    // The text must exist before the base class sets up the controls from the members.
    FormatLength(m_width, m_widthText);
    const BOOL result = CEditShapeDlg::OnInitDialog();
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kCtlTrackWidth))) {
        combo->ResetContent();
        for (double w : kStandardWidths) {
            CString text;
            FormatLength(w, text);
            combo->AddString(text);
        }
    }
    if (m_mode == 1)
        SetWindowText(LoadStringOrMissing(kStrTrackWidthCaption));
    else if (m_mode == 2)
        SetWindowText(LoadStringOrMissing(kStrChangeTrackWidthCaption));
    // ResetContent also clears the combo's edit text, so the width is loaded into it again.
    ReloadControls();
    return result;
}

void CEditTrackDlg::SaveValues() { m_savedWidthText = m_widthText; }

void CEditTrackDlg::RestoreValues() { m_widthText = m_savedWidthText; }

void CEditTrackDlg::OnOK()
{
    UpdateData(TRUE);
    CString shown;
    FormatLength(m_width, shown);
    // Parses only edited text: an untouched width keeps its full value instead of the rounded one
    // displayed.
    if (m_widthText != shown) {
        double mm = 0.0;
        // Zero and negative widths are refused; returning here leaves m_width unchanged and skips
        // the base OnOK.
        if (!ParseLength(m_widthText, m_width, mm) || !std::isfinite(mm) || !(mm > 0.0)) {
            Refuse(IDS_INVALID_POSITIVE_LENGTH, kCtlTrackWidth);
            return;
        }
        m_width = mm;
    }
    CEditShapeDlg::OnOK();
}
