#pragma once
// "Outline Settings": the pen of the outlines the outline tool draws around shapes, shown as a
// colour swatch and a line sample and changed through the line style and colour dialogs.
#include "dialogs/fills/linestylecontrols.h"
#include "fills/shapepen.h"
#include "shell/kvbutton.h"
#include "shell/kvdialog.h"

class CLineTypeList;

enum OutlineSettingsIds : UINT {
    kTemplateOutlineSettings = 20310,
    kCtlOutlineLine = 18101,          // "Line..."
    kCtlOutlineColour = 18235,        // "Col..."
    kCtlOutlineSwatch = 18237,
    kCtlOutlineSample = 18117,
};

enum OutlineSettingsStringId : int {
    kPromptOutlineSettings = 33856,   // "Set the outline colour"
    kStrOutlineColourTitle = 18136,   // "Outline Colour"
};

inline constexpr COLORREF kOutlineDlgStartColour = 0x0000FF;   // red

class COutlineSettingsDlg : public CKVDialog {
    DECLARE_DYNAMIC(COutlineSettingsDlg)
public:
    explicit COutlineSettingsDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    CShapePen Pen;
    // The width the line style dialog offers for a thick line while the pen is fine.
    double DefaultLineWidth = 0.0;
    CLineTypeList* LineTypes = nullptr;

private:
    void OnLine();
    void OnColour();

    CClrButton m_swatch;
    CLnStyleButton m_sample;
};
