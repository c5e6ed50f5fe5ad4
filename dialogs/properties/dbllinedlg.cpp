/*
 * Edits the settings of a working double line through text and list controls. OnInitDialog turns
 * the settings into texts and list indices, DoDataExchange moves these to and from the controls,
 * and OnOK parses them into a copy of the settings that replaces the old one only when every size
 * is usable. Changing either cap list shows or hides the size fields that the new kind needs. The
 * layer, pen and brush come from the base class members and reach the line last.
 */
#include "dialogs/properties/dbllinedlg.h"

#include "dialogs/properties/propertyids.h"
#include "foundation/stringids.h"
#include "platform/base/stringtable.h"
#include "platform/ui/controls.h"

IMPLEMENT_DYNAMIC(CDblLineDlg, CEditShapeDlg)

namespace {

// The corner list shows "Mitred" first: its index is not the corner type.
constexpr int kCornerIndexMitred = 0;
constexpr int kCornerIndexRound = 1;

} // namespace

CDblLineDlg::CDblLineDlg(CWnd* parent) : CEditShapeDlg(kTemplateDblLine, kPromptDblLine, parent)
{
    OnNotify(kCtlDblStartCap, CBN_SELCHANGE, [this] { OnCapChanged(); });
    OnNotify(kCtlDblEndCap, CBN_SELCHANGE, [this] { OnCapChanged(); });
    SetUnitFields({kCtlDblWidth, kCtlDblStartCapWidth, kCtlDblStartCapHeight, kCtlDblEndCapWidth,
                   kCtlDblEndCapHeight},
                  {});
}

BOOL CDblLineDlg::OnInitDialog()
{
    TakeAttributes(m_dblLine);
    const CDblLineSettings s = m_dblLine.GetSettings();
    FormatLength(s.width, m_widthText);
    FormatLength(s.startCapWidth, m_startWidthText);
    FormatLength(s.startCapHeight, m_startHeightText);
    FormatLength(s.endCapWidth, m_endWidthText);
    FormatLength(s.endCapHeight, m_endHeightText);
    // Cap and placement values serve directly as list indices, so the order of the lists must
    // match the values of the kinds.
    m_startCapIndex = s.startCap;
    m_endCapIndex = s.endCap;
    m_placementIndex = s.placement;
    m_cornerIndex = s.corner == kDblCornerRound ? kCornerIndexRound : kCornerIndexMitred;
    auto fill = [this](UINT id, auto first, auto last) {
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id))) {
            combo->ResetContent();
            for (auto it = first; it != last; ++it)
                combo->AddString(*it);
        }
    };
    fill(kCtlDblPlacement, std::begin(kDblPlacementNames), std::end(kDblPlacementNames));
    fill(kCtlDblCorner, std::begin(kDblCornerNames), std::end(kDblCornerNames));
    const BOOL result = CEditShapeDlg::OnInitDialog();
    // The string ids from kStrDblCapNone to kStrDblCapTriangle must stay consecutive and in the
    // order of the cap kinds, since the position in the list becomes the cap value.
    for (UINT id : {kCtlDblStartCap, kCtlDblEndCap}) {
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id))) {
            combo->ResetContent();
            for (int kind = kStrDblCapNone; kind <= kStrDblCapTriangle; ++kind)
                combo->AddString(LoadStringOrMissing(kind).c_str());
        }
    }
    // ResetContent also clears the selection, so the indices are sent again to the newly filled
    // cap lists.
    ReloadControls();
    ShowCapSizes();
    return result;
}

void CDblLineDlg::DoDataExchange(CDataExchange* pDX)
{
    CEditShapeDlg::DoDataExchange(pDX);
    DDX_Text(pDX, kCtlDblWidth, m_widthText);
    DDX_CBIndex(pDX, kCtlDblPlacement, m_placementIndex);
    DDX_CBIndex(pDX, kCtlDblCorner, m_cornerIndex);
    DDX_CBIndex(pDX, kCtlDblStartCap, m_startCapIndex);
    DDX_Text(pDX, kCtlDblStartCapWidth, m_startWidthText);
    DDX_Text(pDX, kCtlDblStartCapHeight, m_startHeightText);
    DDX_CBIndex(pDX, kCtlDblEndCap, m_endCapIndex);
    DDX_Text(pDX, kCtlDblEndCapWidth, m_endWidthText);
    DDX_Text(pDX, kCtlDblEndCapHeight, m_endHeightText);
}

void CDblLineDlg::OnCapChanged()
{
    // ShowCapSizes reads the index members, so the new selection has to be fetched first.
    UpdateData(TRUE);
    ShowCapSizes();
}

void CDblLineDlg::ShowControl(UINT id, BOOL shown)
{
    if (CWnd* w = GetDlgItem(id))
        w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CDblLineDlg::ShowCapSizes()
{
    auto show = [this](int kind, UINT widthLabel, UINT width, UINT heightLabel, UINT height) {
        // Relies on the order of the cap kinds: with none both sizes are hidden, from round
        // upwards the width shows, and the triangle adds the height.
        const BOOL hasWidth = kind >= kDblCapRound;
        const BOOL hasHeight = kind == kDblCapTriangle;
        ShowControl(widthLabel, hasWidth);
        ShowControl(width, hasWidth);
        ShowControl(heightLabel, hasHeight);
        ShowControl(height, hasHeight);
    };
    show(m_startCapIndex, kCtlDblStartCapWidthLabel, kCtlDblStartCapWidth, kCtlDblStartCapHeightLabel,
         kCtlDblStartCapHeight);
    show(m_endCapIndex, kCtlDblEndCapWidthLabel, kCtlDblEndCapWidth, kCtlDblEndCapHeightLabel, kCtlDblEndCapHeight);
}

void CDblLineDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Works on a copy, so a refused size leaves m_dblLine as it was.
    CDblLineSettings s = m_dblLine.GetSettings();
    s.startCap = m_startCapIndex;
    s.endCap = m_endCapIndex;
    s.placement = m_placementIndex;
    s.corner = m_cornerIndex == kCornerIndexRound ? kDblCornerRound : kDblCornerMitred;
    // Hidden sizes are checked too: a cap kind chosen later must find a usable size.
    const struct {
        const CString& text;
        double* value;
        UINT id;
    } fields[] = {{m_widthText, &s.width, kCtlDblWidth},
                  {m_startWidthText, &s.startCapWidth, kCtlDblStartCapWidth},
                  {m_startHeightText, &s.startCapHeight, kCtlDblStartCapHeight},
                  {m_endWidthText, &s.endCapWidth, kCtlDblEndCapWidth},
                  {m_endHeightText, &s.endCapHeight, kCtlDblEndCapHeight}};
    for (const auto& f : fields) {
        double mm = 0.0;
        // Written as a negation so that a NaN is refused along with 0 and negative lengths. The
        // first bad field ends OnOK before the base class is called.
        if (!ParseLength(f.text, *f.value, mm) || !(mm > 0.0))
            return void(Refuse(IDS_INVALID_POSITIVE_LENGTH, f.id));
        *f.value = mm;
    }
    m_dblLine.SetSettings(s);
    CEditShapeDlg::OnOK();
    m_dblLine.SetLayer(m_layerId, nullptr);
    m_dblLine.SetPen(m_pen);
    m_dblLine.SetBrush(m_brush);
}
