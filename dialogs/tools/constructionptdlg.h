#pragma once
// The settings of the construction-point tools: points at an angle step round an arc or circle,
// points at a distance along an object, and the division of an object into equal parts. The
// dialogs take any number; the tools refuse a count or a division they cannot use.
#include "dialogs/tools/tooldlg.h"

enum ConstructionPointDialogIds : UINT {
    kTemplatePointsAlong = 291,
    kTemplatePointsDividing = 292,
    kTemplatePointsAround = 293,
    kCtlPointsAngle = 18102,
    kCtlPointsDistance = 106,
    kCtlPointsCount = 857,
    kCtlPointsDivisions = 858,
    kCtlPointsSingleLines = 855,   // "Take single lines in path", first of the paths choice
    kCtlPointsWholePaths = 859,    // "Treat all paths as a whole"
};

enum ConstructionPointPrompt : int {
    kPromptPointsAlongSettings = 33277,
    kPromptPointsDividingSettings = 33278,
    kPromptPointsAroundSettings = 33279,
};

inline constexpr int kMinConstructionPoints = 1;
inline constexpr int kMaxConstructionPoints = 10000;

class CDPAngDlg : public CToolDlg {
    DECLARE_DYNAMIC(CDPAngDlg)
public:
    explicit CDPAngDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_angle = 30.0;   // degrees between successive points
    int m_count = 1;

private:
    CString m_angleText;
    CString m_countText;
};

class CDPDistDlg : public CToolDlg {
    DECLARE_DYNAMIC(CDPDistDlg)
public:
    explicit CDPDistDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_distance = 10.0;   // mm, either sign
    int m_count = 1;
    int m_singleLines = 1;      // 1: each line of a path on its own, 0: paths as a whole

private:
    CString m_distanceText;
    CString m_countText;
    int m_pathsIndex = 0;
};

class CDPDivDlg : public CToolDlg {
    DECLARE_DYNAMIC(CDPDivDlg)
public:
    explicit CDPDivDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_divisions = 2.0;
    int m_singleLines = 1;

private:
    CString m_divisionsText;
    int m_pathsIndex = 0;
};

// The counts the tools run with: a count of points, and a number of divisions.
bool IsConstructionPointCount(int count);
bool IsConstructionDivisionCount(double divisions);
