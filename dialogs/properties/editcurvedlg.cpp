/*
 * Moves a curve's points into coordinate fields and back again. The base dialog does the work,
 * while the derived ones choose a template, prompt and degree, and the Adjust forms also hide the
 * attribute groups. m_curve holds the values: ShowValues formats its points into m_texts and
 * clears m_changed, typing flags a field, and ReadFields parses the flagged fields back before OK
 * or a change of precision. m_curve must have its points before the dialog opens, because
 * OnInitDialog formats them at once.
 */
#include "dialogs/properties/editcurvedlg.h"

#include <cmath>

#include "dialogs/properties/propertyids.h"
#include "foundation/parsevalue.h"
#include "foundation/unitids.h"
#include "foundation/units.h"

IMPLEMENT_DYNAMIC(CCurvePointsDlg, CEditShapeDlg)
IMPLEMENT_DYNAMIC(CEditBezSegDlg, CCurvePointsDlg)
IMPLEMENT_DYNAMIC(CAdjustBezSegDlg, CEditBezSegDlg)
IMPLEMENT_DYNAMIC(CEditQBSegDlg, CCurvePointsDlg)
IMPLEMENT_DYNAMIC(CAdjustQBSegDlg, CEditQBSegDlg)

namespace {

// X and Y of each point, in reading order.
constexpr UINT kCubicFields[] = {kCtlLineStartX,  kCtlLineStartY,  kCtlCurveControl1X, kCtlCurveControl1Y,
                                 kCtlCurveControl2X, kCtlCurveControl2Y, kCtlLineEndX, kCtlLineEndY};
constexpr UINT kQuadraticFields[] = {kCtlLineStartX,    kCtlLineStartY, kCtlCurveControlX,
                                     kCtlCurveControlY, kCtlLineEndX,   kCtlLineEndY};

// Every value to seven decimals.
constexpr int kMaxPrecisionId = IDP_DECIMALS_7;

}  // namespace

CCurvePointsDlg::CCurvePointsDlg(UINT templateId, int promptId, int degree, CWnd* parent)
    : CEditShapeDlg(templateId, promptId, parent), m_curve(kCurveBezier, degree, 0)
{
    // A cubic has four points and so eight fields; whatever other degree is passed gets the six
    // fields of a quadratic.
    if (degree == kCurveCubic)
        m_fieldIds.assign(std::begin(kCubicFields), std::end(kCubicFields));
    else
        m_fieldIds.assign(std::begin(kQuadraticFields), std::end(kQuadraticFields));
    // Both vectors run parallel to m_fieldIds, so they are sized before the watches below can
    // index them.
    m_texts.resize(m_fieldIds.size());
    m_changed.assign(m_fieldIds.size(), 0);
    for (std::size_t f = 0; f < m_fieldIds.size(); ++f)
        WatchEdit(m_fieldIds[f], [this, f] { m_changed[f] = 1; });
    OnCommandId(kCtlMaxPrecision, [this] { OnMaxPrecision(); });
}

void CCurvePointsDlg::DoDataExchange(CDataExchange* pDX)
{
    CEditShapeDlg::DoDataExchange(pDX);
    for (std::size_t f = 0; f < m_fieldIds.size(); ++f)
        DDX_Text(pDX, m_fieldIds[f], m_texts[f]);
    DDX_Check(pDX, kCtlMaxPrecision, m_maxPrecision);
}

void CCurvePointsDlg::Format(double mm, CString& text) const
{
    if (m_maxPrecision && Units)
        Units->FormatLengthWithPrecision(mm, kMaxPrecisionId, text);
    else
        FormatLength(mm, text);
}

void CCurvePointsDlg::ShowValues()
{
    for (std::size_t f = 0; f < m_fieldIds.size(); ++f) {
        // Fields come in x, y pairs, so f / 2 is the point and an even f its x: field 5 is the y
        // of point 2. Coordinates are shown relative to m_origin, so x = 120 with an origin at 100
        // reads 20.
        const CDPoint& p = m_curve.Point(static_cast<int>(f / 2));
        Format(f % 2 == 0 ? p.x - m_origin.x : p.y - m_origin.y, m_texts[f]);
    }
    std::fill(m_changed.begin(), m_changed.end(), 0);
    ReloadControls();
}

BOOL CCurvePointsDlg::OnInitDialog()
{
    ShowValues();
    TakeAttributes(m_curve);
    const BOOL result = CEditShapeDlg::OnInitDialog();
    ReloadControls();
    return result;
}

BOOL CCurvePointsDlg::ReadFields()
{
    // Refreshes m_texts from the controls; the flags, not the texts, decide what is parsed.
    UpdateData(TRUE);
    for (std::size_t f = 0; f < m_fieldIds.size(); ++f) {
        if (!m_changed[f])
            continue;
        double v = 0.0;
        int error = kParseOk;
        if (Units)
            v = Units->ParseLength(m_texts[f], &error);
        else
            v = ParseMixedNumber(m_texts[f], &error);
        if (error != kParseOk || !std::isfinite(v))
            return Refuse(IDS_INVALID_VALUE, m_fieldIds[f]);
        const int i = static_cast<int>(f / 2);
        CDPoint p = m_curve.Point(i);
        if (f % 2 == 0)
            p.x = v + m_origin.x;
        else
            p.y = v + m_origin.y;
        m_curve.SetPoint(i, p);
        // Cleared field by field, so a value already taken is not parsed again after a later field
        // is refused.
        m_changed[f] = 0;
    }
    m_curve.Recalc();
    return TRUE;
}

void CCurvePointsDlg::OnMaxPrecision()
{
    // The typed values are read before the texts are rewritten in the new precision, or they would
    // be lost. The old setting is kept because UpdateData, here and in ReadFields, overwrites
    // m_maxPrecision from the check box; a refusal puts it back.
    const int old = m_maxPrecision;
    UpdateData(TRUE);
    const int wanted = m_maxPrecision;
    m_maxPrecision = old;
    if (!ReadFields()) {
        m_maxPrecision = old;
        ReloadControls();
        return;
    }
    m_maxPrecision = wanted;
    ShowValues();
}

void CCurvePointsDlg::OnOK()
{
    // A refused field returns before the base class ends the dialog, so the user can correct it.
    if (!ReadFields())
        return;
    CEditShapeDlg::OnOK();
    ApplyAttributes(m_curve);
}

CEditBezSegDlg::CEditBezSegDlg(CWnd* parent) : CEditBezSegDlg(kTemplateEditBezSeg, parent) {}

CEditBezSegDlg::CEditBezSegDlg(UINT templateId, CWnd* parent)
    : CCurvePointsDlg(templateId, templateId == kTemplateEditBezSeg ? kPromptEditBezSeg : kPromptAdjustBezSeg,
                      kCurveCubic, parent)
{
}

CAdjustBezSegDlg::CAdjustBezSegDlg(CWnd* parent) : CEditBezSegDlg(kTemplateAdjustBezSeg, parent)
{
    HideAttributeGroups();
}

CEditQBSegDlg::CEditQBSegDlg(CWnd* parent) : CEditQBSegDlg(kTemplateEditQBSeg, parent) {}

CEditQBSegDlg::CEditQBSegDlg(UINT templateId, CWnd* parent)
    : CCurvePointsDlg(templateId, templateId == kTemplateEditQBSeg ? kPromptEditQBSeg : kPromptAdjustQBSeg,
                      kCurveQuadratic, parent)
{
}

CAdjustQBSegDlg::CAdjustQBSegDlg(CWnd* parent) : CEditQBSegDlg(kTemplateAdjustQBSeg, parent)
{
    HideAttributeGroups();
}
