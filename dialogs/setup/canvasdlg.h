#pragma once
// Canvas Settings: whether the drawing paints a background fill over its sheet, under the
// shapes, and which fill. The fill is chosen in the fill dialog, which the caller runs for the
// dialog; the caller copies the values in and back after OK.
#include <functional>

#include "fills/shapebrush.h"
#include "shell/kvbutton.h"
#include "shell/kvdialog.h"

enum CanvasDialogId : UINT {
    kCanvasTemplate = 4092,       // "Canvas Settings"
    kCanvasPrompt = 33576,        // "Set the Canvas (background fill)"
    kCtlCanvasInclude = 4254,     // "Include Canvas"
    kCtlCanvasChoose = 4255,      // "Canvas..."
    kCtlCanvasSample = 4256,
};

class CCanvasDlg : public CKVDialog {
    DECLARE_DYNAMIC(CCanvasDlg)
public:
    explicit CCanvasDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    int Include = 0;
    CShapeBrush Fill;
    // Runs the fill dialog on the brush; true after OK, with the brush changed.
    std::function<bool(CShapeBrush&)> ChooseFill;

private:
    void Refresh();

    CShowFillButton m_sample;
};
