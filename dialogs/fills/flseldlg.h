#pragma once
// The "Boundary Fill Settings" dialog of the boundary fill tool: the outline pen and the fill the
// tool gives to the shapes it makes, shown as samples and edited through the line style and
// fill settings dialogs, and whether the tool also asks for a hatch origin.
#include <array>

#include "dialogs/fills/filldlgids.h"
#include "dialogs/fills/fillsample.h"
#include "dialogs/fills/linestylecontrols.h"
#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "shell/kvbutton.h"
#include "shell/kvdialog.h"

class CLineTypeList;

class CFlSelDlg : public CKVDialog {
    DECLARE_DYNAMIC(CFlSelDlg)
public:
    explicit CFlSelDlg(UINT templateId = kTemplateBoundaryFill, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void UpdateFillColourButton();
    void OnLine();
    void OnLineColour();
    void OnFill();
    void OnFillColour();

    int LocateHatchOrigin = 0;
    CShapePen Pen;
    double DefaultLineWidth = 2.0;
    CShapeBrush Fill;
    std::array<CShapeBrush, 5> KindFills;
    double DefaultPenWidth = 2.0;
    CLineTypeList* LineTypes = nullptr;
    int FillStyleSetting = 0;
    // The fill settings dialog's template (the application's setting).
    UINT FillTemplate = kTemplateFillWide;

    CClrButton LineSwatch, FillSwatch;
    CFillSampleButton FillSample;
    CLnStyleButton LineSample;
};
