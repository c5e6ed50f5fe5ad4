/*
 * Keeps the point count and inner ratio in step across edit boxes, slider, spin button and
 * preview. A handler updates the numbers and texts first, then calls ReloadControls to show the
 * texts and RebuildPreview to remake the curve and invalidate the preview button, which OnDrawItem
 * paints. While editing, values out of range are clamped; at OK they are refused with a message
 * instead.
 */
#include "dialogs/tools/stardlg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogs/tools/polygondlg.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"
#include "platform/ui/controls.h"
#include "shell/kvappbase.h"   // StarInnerRatio
#include "shapes/curves/polycurve.h"

IMPLEMENT_DYNAMIC(CStarDlg, CToolDlg)

namespace {
// The preview star's outer corner, about the origin; the preview fits it to the button.
constexpr double kPreviewRadius = 100.0;
constexpr double kPreviewMargin = 10.0;   // pixels
constexpr COLORREF kPreviewPaper = 0x00FFFFFF;
constexpr COLORREF kPreviewInk = 0x00000000;
} // namespace

// The cast truncates, so adding a half rounds to the nearest percent: 0.386 gives 39.1 and then
// 39.
int StarRatioPercent(double ratio) { return static_cast<int>(ratio * 100.0 + 0.5); }

// The result is empty when the curve has no nodes, when its extent is flat in either direction, or
// when the box leaves no room inside the margins. The divisions below depend on these checks.
std::vector<POINT> FitPreviewPoints(const CPolyCurve& star, const RECT& box)
{
    const std::vector<CDPointType> nodes = star.CopyNodes();
    std::vector<POINT> points;
    if (nodes.empty())
        return points;
    double left = nodes[0].x, right = nodes[0].x, bottom = nodes[0].y, top = nodes[0].y;
    for (const CDPointType& n : nodes) {
        left = std::min(left, n.x);
        right = std::max(right, n.x);
        bottom = std::min(bottom, n.y);
        top = std::max(top, n.y);
    }
    const double width = right - left;
    const double height = top - bottom;
    const double roomX = (box.right - box.left) - 2.0 * kPreviewMargin;
    const double roomY = (box.bottom - box.top) - 2.0 * kPreviewMargin;
    if (width <= 0.0 || height <= 0.0 || roomX <= 0.0 || roomY <= 0.0)
        return points;
    // Pixels per unit, and the world point at the box's top-left corner.
    double scale = 0.0;
    double originX = 0.0;
    double originY = 0.0;
    // The tighter direction sets the scale and the other is centred. A star 200 by 200 in a box
    // 100 by 60 has room 80 by 40, so the scale is 0.2 from the height. The star then spans 30 to
    // 70 across and 10 to 50 down.
    if (roomY / height > roomX / width) {
        scale = roomX / width;
        originX = left - kPreviewMargin / scale;
        originY = top + kPreviewMargin / scale + (roomY / scale - height) / 2.0;
    } else {
        scale = roomY / height;
        originY = top + kPreviewMargin / scale;
        originX = left - kPreviewMargin / scale - (roomX / scale - width) / 2.0;
    }
    points.reserve(nodes.size());
    // World y grows upwards and pixel y downwards, hence originY - n.y against n.x - originX.
    for (const CDPointType& n : nodes)
        points.push_back({static_cast<LONG>(std::lround(box.left + (n.x - originX) * scale)),
                          static_cast<LONG>(std::lround(box.top + (originY - n.y) * scale))});
    return points;
}

CStarDlg::CStarDlg(CWnd* parent)
    : CToolDlg(kTemplateStar, kSettingsStar, parent), m_ratio(StarRatioPercent(StarInnerRatio(kDefaultStarPoints))),
      m_star(std::make_unique<CPolyCurve>())
{
    // The edit boxes act when they lose the focus, not at each keystroke, so a half-typed number
    // is not clamped under the user's hands.
    OnNotify(kCtlStarRatioSlider, NM_SLIDER_CHANGED, [this] { OnSlider(); });
    OnNotify(kCtlStarAuto, BN_CLICKED, [this] { OnAuto(); });
    OnNotify(kCtlStarRatio, EN_KILLFOCUS, [this] { OnRatioLeft(); });
    OnNotify(kCtlStarPointsSpin, NM_SPIN_CHANGED, [this] { OnSpin(); });
    OnNotify(kCtlStarPoints, EN_KILLFOCUS, [this] { OnPointsLeft(); });
    OnNotify(kCtlStarDefaults, BN_CLICKED, [this] { OnSetDefaults(); });
}

// Defined here, where CPolyCurve is complete, because the header just declares it and the
// unique_ptr needs the full type to delete it.
CStarDlg::~CStarDlg() = default;

BOOL CStarDlg::OnInitDialog()
{
    m_pointsText = FormatCount(m_points);
    m_ratioText = FormatCount(m_ratio);
    // The curve is built before the base call so that a first paint finds a star in it.
    RebuildPreview();
    const BOOL result = CToolDlg::OnInitDialog();
    if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kCtlStarRatioSlider))) {
        // The range goes in before the position, since a slider limits its position to the range
        // it has at that moment.
        slider->SetRange(kMinStarRatio, kMaxStarRatio);
        slider->SetPos(m_ratio);
    }
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kCtlStarPointsSpin))) {
        spin->SetBuddy(GetDlgItem(kCtlStarPoints));
        spin->SetRange(kMinStarPoints, kMaxStarPoints);
        spin->SetPos(m_points);
    }
    EnableRatio();
    return result;
}

void CStarDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCtlStarPoints, m_pointsText);
    DDX_Text(pDX, kCtlStarRatio, m_ratioText);
    DDX_Check(pDX, kCtlStarAuto, m_auto);
}

// Updates the number, its text and the slider, but not the edit box; the callers follow with
// ReloadControls for that.
void CStarDlg::SetRatio(int percent)
{
    m_ratio = std::clamp(percent, kMinStarRatio, kMaxStarRatio);
    m_ratioText = FormatCount(m_ratio);
    if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kCtlStarRatioSlider)))
        slider->SetPos(m_ratio);
}

void CStarDlg::FollowAuto()
{
    if (m_auto)
        SetRatio(StarRatioPercent(StarInnerRatio(m_points)));
}

void CStarDlg::EnableRatio()
{
    EnableControl(kCtlStarRatio, m_auto ? FALSE : TRUE);
    EnableControl(kCtlStarRatioSlider, m_auto ? FALSE : TRUE);
}

void CStarDlg::RebuildPreview()
{
    // Uses m_points and m_ratio as they stand, so both must be settled before the call. Dividing
    // by 100.0 keeps the fraction: 38 percent becomes 0.38.
    m_star->SetStarByCorner(CDPoint(0.0, 0.0), CDPoint(kPreviewRadius, 0.0), m_points, m_ratio / 100.0, 0);
    if (CWnd* button = GetDlgItem(kCtlStarPreview))
        button->Invalidate();
}

void CStarDlg::OnSlider()
{
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kCtlStarRatioSlider));
    if (slider == nullptr)
        return;
    SetRatio(slider->GetPos());
    ReloadControls();
    RebuildPreview();
}

void CStarDlg::OnAuto()
{
    UpdateData(TRUE);
    // Turning automatic off leaves the last ratio in place as the starting point for manual
    // changes.
    if (m_auto) {
        FollowAuto();
        ReloadControls();
        RebuildPreview();
    }
    EnableRatio();
}

void CStarDlg::OnRatioLeft()
{
    UpdateData(TRUE);
    int percent = kMinStarRatio;
    // Unreadable text counts as the smallest ratio. SetRatio clamps whatever was read, and
    // FollowAuto then replaces it if automatic is on.
    if (!ParseCount(m_ratioText, percent))
        percent = kMinStarRatio;
    SetRatio(percent);
    FollowAuto();
    ReloadControls();
    RebuildPreview();
}

void CStarDlg::OnSpin()
{
    auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kCtlStarPointsSpin));
    if (spin == nullptr)
        return;
    // The position is clamped again here, so the count stays in range whatever the control
    // reports.
    m_points = std::clamp(spin->GetPos(), kMinStarPoints, kMaxStarPoints);
    m_pointsText = FormatCount(m_points);
    FollowAuto();
    ReloadControls();
    RebuildPreview();
}

void CStarDlg::OnPointsLeft()
{
    UpdateData(TRUE);
    int points = kMinStarPoints;
    if (!ParseCount(m_pointsText, points))
        points = kMinStarPoints;
    m_points = std::clamp(points, kMinStarPoints, kMaxStarPoints);
    m_pointsText = FormatCount(m_points);
    // The spin button keeps its own position; without this the next arrow click would step from
    // the old count.
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kCtlStarPointsSpin)))
        spin->SetPos(m_points);
    ReloadControls();
    RebuildPreview();
}

void CStarDlg::OnSetDefaults()
{
    m_points = kDefaultStarPoints;
    // Automatic goes off before EnableRatio runs, which then makes the ratio box and slider usable
    // again.
    m_auto = 0;
    m_pointsText = FormatCount(m_points);
    SetRatio(kDefaultStarRatio);
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kCtlStarPointsSpin)))
        spin->SetPos(m_points);
    ReloadControls();
    EnableRatio();
    RebuildPreview();
}

void CStarDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    int points = 0;
    if (!ParseCount(m_pointsText, points) || points < kMinStarPoints || points > kMaxStarPoints) {
        ReportInvalidNumber(kMinStarPoints, kMaxStarPoints, kMinStarPoints, kMaxStarPoints, kInvalidPlain,
                            GetDlgItem(kCtlStarPoints), 0);
        return;
    }
    int ratio = m_ratio;
    // With automatic on the ratio text is not looked at, because the ratio is worked out from the
    // accepted point count below.
    if (!m_auto && (!ParseCount(m_ratioText, ratio) || ratio < kMinStarRatio || ratio > kMaxStarRatio)) {
        ReportInvalidNumber(kMinStarRatio, kMaxStarRatio, kMinStarRatio, kMaxStarRatio, kInvalidPlain,
                            GetDlgItem(kCtlStarRatio), 0);
        return;
    }
    m_points = points;
    m_ratio = m_auto ? StarRatioPercent(StarInnerRatio(points)) : ratio;
    CToolDlg::OnOK();
}

void CStarDlg::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item)
{
    if (controlId != static_cast<int>(kCtlStarPreview) || item == nullptr || item->dc == nullptr)
        return;
    CDC& dc = *item->dc;
    const RECT& r = item->rcItem;
    dc.FillSolidRect(&r, kPreviewPaper);
    const std::vector<POINT> points = FitPreviewPoints(*m_star, r);
    if (points.size() < 2)
        return;
    CPen ink(PS_SOLID, 1, kPreviewInk);
    // The earlier pen is put back before ink is destroyed, since GDI must not delete a pen that is
    // still selected into a device context.
    CPen* old = dc.SelectObject(&ink);
    dc.Polyline(points.data(), static_cast<int>(points.size()));
    dc.SelectObject(old);
}
