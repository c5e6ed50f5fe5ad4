#pragma once
// The crop-mark settings the user must set on the cutter's panel before a job with
// registration marks: the first mark's place and the marks' spacing. IDOK ("Output")
// continues the output; anything else abandons it.
#include "shell/kvdialog.h"

class CUnits;

inline constexpr UINT kTemplateCropMarks = 18569;
inline constexpr int kPromptCropMarks = 692;          // "Check CAMM 1 is prepared"
inline constexpr UINT kCtlCropBaseX = 18567;
inline constexpr UINT kCtlCropBaseY = 18568;
inline constexpr UINT kCtlCropWidth = 18407;
inline constexpr UINT kCtlCropLength = 18140;

class CRolandOpasDlg : public CKVDialog {
    DECLARE_DYNAMIC(CRolandOpasDlg)
public:
    explicit CRolandOpasDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    // mm
    double m_baseX = 0.0;
    double m_baseY = 0.0;
    double m_width = 0.0;
    double m_length = 0.0;
    const CUnits* m_pUnits = nullptr;
};
