/*
 * Edits the position of a single point through two length fields measured from m_origin.
 * ShowValues writes the point into the texts, and ReadFields takes the typed ones back into the
 * working copy m_point, which holds the exact values. OnOK and the precision box both go through
 * ReadFields before anything else. Layer, pen and brush travel through the base, by TakeAttributes
 * at opening and ApplyAttributes after the base's OnOK.
 */
#include "dialogs/properties/editpointdlg.h"

#include <cmath>

#include "dialogs/properties/propertyids.h"
#include "foundation/parsevalue.h"
#include "foundation/unitids.h"
#include "foundation/units.h"
#include "platform/base/stringtable.h"

IMPLEMENT_DYNAMIC(CEditSinglePointDlg, CEditShapeDlg)
IMPLEMENT_DYNAMIC(CAdjustSinglePointDlg, CEditSinglePointDlg)

namespace {
// Index 0 is x and 1 is y, here and in m_texts and m_changed alike.
constexpr UINT kFieldIds[2] = {kCtlLineStartX, kCtlLineStartY};
constexpr int kMaxPrecisionId = IDP_DECIMALS_7;
}  // namespace

CEditSinglePointDlg::CEditSinglePointDlg(CWnd* parent)
    : CEditSinglePointDlg(kTemplateEditSinglePoint, kPromptEditSinglePoint, parent)
{
}

CEditSinglePointDlg::CEditSinglePointDlg(UINT templateId, int promptId, CWnd* parent)
    : CEditShapeDlg(templateId, promptId, parent)
{
    // A point has no fill.
    m_fillShown = m_fillEnabled = 0;
    for (int f = 0; f < 2; ++f)
        WatchEdit(kFieldIds[f], [this, f] { m_changed[static_cast<size_t>(f)] = 1; });
    OnCommandId(kCtlMaxPrecision, [this] { OnMaxPrecision(); });
}

void CEditSinglePointDlg::DoDataExchange(CDataExchange* pDX)
{
    CEditShapeDlg::DoDataExchange(pDX);
    for (int f = 0; f < 2; ++f)
        DDX_Text(pDX, kFieldIds[f], m_texts[static_cast<size_t>(f)]);
    DDX_Check(pDX, kCtlMaxPrecision, m_maxPrecision);
}

void CEditSinglePointDlg::ShowValues()
{
    // With the point at x = 30 and the origin at 10 the field shows 20; ReadFields adds the 10
    // back.
    const double values[2] = {m_point.Point().x - m_origin.x, m_point.Point().y - m_origin.y};
    for (int f = 0; f < 2; ++f) {
        CString& text = m_texts[static_cast<size_t>(f)];
        if (m_maxPrecision && Units)
            Units->FormatLengthWithPrecision(values[f], kMaxPrecisionId, text);
        else
            FormatLength(values[f], text);
    }
    m_changed.fill(0);
    ReloadControls();
}

BOOL CEditSinglePointDlg::OnInitDialog()
{
    ShowValues();
    TakeAttributes(m_point);
    const bool construction = m_point.Style() != kPointGeometric;
    // The base reads these flags in its OnInitDialog, so they are cleared before that call.
    if (construction)
        m_lineShown = m_lineEnabled = 0;
    const BOOL result = CEditShapeDlg::OnInitDialog();
    ReloadControls();
    if (construction) {
        SetWindowText(LoadStringOrMissing(kStrConstructionPointCaption));
        HelpPromptId = kPromptAdjustConstructionPoint;
    }
    return result;
}

BOOL CEditSinglePointDlg::ReadFields()
{
    UpdateData(TRUE);
    CDPoint point = m_point.Point();
    for (int f = 0; f < 2; ++f) {
        const auto i = static_cast<size_t>(f);
        // A text shows a rounded value, so a field nobody typed in is skipped and its coordinate
        // stays exact.
        if (!m_changed[i])
            continue;
        double mm = 0.0;
        if (!ParseLength(m_texts[i], f == 0 ? point.x - m_origin.x : point.y - m_origin.y, mm) ||
            !std::isfinite(mm))
            return Refuse(IDS_INVALID_VALUE, kFieldIds[f]);
        (f == 0 ? point.x : point.y) = mm + (f == 0 ? m_origin.x : m_origin.y);
        // The field read keeps its value even when the other one is refused.
        m_point.SetPoint(point);
        m_changed[i] = 0;
    }
    return TRUE;
}

void CEditSinglePointDlg::OnMaxPrecision()
{
    // ReadFields reloads m_maxPrecision from the box, so both states are taken beforehand. Typed
    // fields must reach the point before ShowValues rewrites the texts.
    const int old = m_maxPrecision;
    const int wanted = old ? 0 : 1;
    if (!ReadFields()) {
        m_maxPrecision = old;
        ReloadControls();
        return;
    }
    m_maxPrecision = wanted;
    ShowValues();
}

void CEditSinglePointDlg::OnOK()
{
    if (!ReadFields())
        return;
    // The base settles the layer in its OnOK; the attributes are handed to the point after that.
    CEditShapeDlg::OnOK();
    ApplyAttributes(m_point);
}

CAdjustSinglePointDlg::CAdjustSinglePointDlg(CWnd* parent)
    : CEditSinglePointDlg(kTemplateAdjustSinglePoint, kPromptAdjustSinglePoint, parent)
{
    HideAttributeGroups();
}
