#pragma once
// Contour Settings: the spacing between successive contours, how many to draw, whether they
// are tool paths or graphical paths and, for the kinds that ask, the side. One dialog serves the
// closed, single, text, selection and bitmap contours, each with its own values.
#include "dialogs/tools/tooldlg.h"

enum ContourDialogIds : UINT {
    kTemplateContour = 267,
    kTemplateBitmapContour = 20233,
    kCtlContourSpacing = 705,
    kCtlContourMax = 707,
    kCtlContourToolPath = 708,       // "Tool Path"; 709 "Graphical Path" follows
    kCtlContourInside = 733,         // "Inside"; 734 "Outside" follows
    kCtlContourOutside = 734,
    kCtlContourExclude = 4083,       // "Exclude Background" / "Exclude Transparent Colour"
    kCtlContourCompensate = 4576,    // "Compensate for Thick Lines"
    kCtlContourManual = 4520,        // "Manual Elimination"
};

inline constexpr int kContourMaxLowest = 1;
inline constexpr int kContourMaxHighest = 999;
inline constexpr double kDefaultContourSpacing = 5.0;   // mm, when the edition gives none
inline constexpr int kContourPromptId = 441;

class CContourDlg : public CToolDlg {
    DECLARE_DYNAMIC(CContourDlg)
public:
    explicit CContourDlg(CWnd* parent = nullptr);
    CContourDlg(UINT templateId, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_spacing = 0.0;   // mm
    int m_max = 0;
    int m_pathType = -1;      // 0 tool path, 1 graphical path
    int m_side = -1;          // 0 inside, 1 outside
    int m_exclude = 0;
    int m_compensate = 0;
    int m_manual = 0;
    BOOL m_sideShown = TRUE;
    BOOL m_manualShown = TRUE;
    CString m_spacingText;
    CString m_maxText;
};
