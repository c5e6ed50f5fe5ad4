#pragma once
// Star Settings: the number of points and the inner ratio of the star tool, with a live preview
// of the star they make. None of its controls marks the dialog pending: the values apply at OK.
#include <memory>
#include <vector>

#include "dialogs/tools/tooldlg.h"
#include "dialogs/tools/toolids.h"

class CPolyCurve;

inline constexpr int kDefaultStarPoints = 8;
inline constexpr int kDefaultStarRatio = 50;

// As the dialog shows it: whole percent, rounded half up.
int StarRatioPercent(double ratio);

// The star's corners in the preview's pixels: its extent fitted into the box with a margin of
// 10 pixels, y upwards, centred across the direction that has room to spare.
std::vector<POINT> FitPreviewPoints(const CPolyCurve& star, const RECT& box);

class CStarDlg : public CToolDlg {
    DECLARE_DYNAMIC(CStarDlg)
public:
    explicit CStarDlg(CWnd* parent = nullptr);
    ~CStarDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) override;

    int m_points = kDefaultStarPoints;
    int m_auto = 0;
    int m_ratio = 0;   // percent
    CString m_pointsText;
    CString m_ratioText;

    // The preview star, rebuilt from the current values.
    const CPolyCurve& PreviewStar() const { return *m_star; }

private:
    void OnSlider();
    void OnAuto();
    void OnRatioLeft();
    void OnSpin();
    void OnPointsLeft();
    void OnSetDefaults();
    void SetRatio(int percent);
    void FollowAuto();
    void EnableRatio();
    void RebuildPreview();

    std::unique_ptr<CPolyCurve> m_star;
};
