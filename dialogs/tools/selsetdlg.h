#pragma once
// Selection Settings: how far a duplicate made with the marquee box lands from its original,
// and what sizing with the box also scales. The select tool's settings; the tool exchange copies
// the values in and back after OK.
#include "dialogs/tools/tooldlg.h"

enum SelectionSettingsId : UINT {
    kTemplateSelectionSettings = 281,   // "Selection Settings"
    kPromptSelectionSettings = 33233,   // "Set select parameters"
    kSettingsSelection = 33233,         // the select tool's settings command
    kCtlDuplicateOffsetX = 805,
    kCtlDuplicateOffsetY = 806,
    kCtlSelSizeLineThickness = 864,        // "Size line thickness / pitch"
    kCtlSelSizeDoubleLines = 1099,         // "Size double line parameters"
    kCtlSelSizeDimensions = 1100,          // "Size dimension parameters"
    kCtlSelectionDefaults = 852,
};

inline constexpr int kSelectionSizeOptions = 3;

class CSelSetDlg : public CToolDlg {
    DECLARE_DYNAMIC(CSelSetDlg)
public:
    explicit CSelSetDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    double OffsetX = 10.0;    // mm
    double OffsetY = -10.0;
    int SizeOptions[kSelectionSizeOptions] = {};
    // What Set Default shows: the default offsets at the drawing's scale.
    double DefaultOffsetX = 10.0;
    double DefaultOffsetY = -10.0;

private:
    void Show(double x, double y, const int* options);
};
