#pragma once
// Before a mill or engraver cuts: the material datum (or the tool set point) in X, Y and Z,
// shown at the start of an output run. On the directly controlled machines the datum can be
// read from the machine after the user has moved the cutter there. The answer also chooses how
// the job begins: plain output, a move to the tool set point first, or a raise of the tool.
#include "output/plotterlanguage.h"
#include "shell/kvbutton.h"
#include "shell/kvdialog.h"

class CODevice;
class CPlotterLanguage;

// How the job begins after OK.
enum ZDatumAction : int {
    kDatumActionOutput = 0,
    kDatumActionMoveToSetPoint = 1,
    kDatumActionRaiseTool = 2,
};

class CZDatumDlg : public CKVDialog {
    DECLARE_DYNAMIC(CZDatumDlg)
public:
    explicit CZDatumDlg(UINT templateId, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Reads the three fields; see the class comment of CDeviceFields for report.
    BOOL Validate(BOOL report);
    void FormatValues(BOOL refresh);
    void OnMoveToToolSetPoint();
    void OnRaiseTool();
    void OnUnits();
    void OnReadMaterialDatum();

    double m_x = 0, m_y = 0, m_z = 0;   // mm; X and Y on the work area, Z above the bed
    int m_metric = 1;
    int m_zOnly = 1;
    int m_toolSetPoint = 0;
    int m_beep = 0;
    int m_action = kDatumActionOutput;
    int m_showRaise = 0;
    BOOL m_bBoardEdition = FALSE;
    // The machine positions that mean datum 0 (machine steps).
    double m_refX = 50000, m_refY = 50000, m_refZ = 15000;
    const CODevice* m_pDevice = nullptr;
    CPlotterLanguage* m_pWriter = nullptr;

private:
    void Close(int action);

    CKVTransBitmapButton m_picture;
};

// The datum prompt of the output run: the dialog the device names, on the writer's values.
class CZDatumDialogPrompt : public CZDatumPrompt {
public:
    explicit CZDatumDialogPrompt(CWnd* parent, CUnits* units = nullptr, BOOL boardEdition = FALSE)
        : m_parent(parent), m_units(units), m_bBoardEdition(boardEdition) {}
    BOOL Run(CPlotterLanguage& writer, CZDatumExchange& exchange) override;

private:
    CWnd* m_parent;
    CUnits* m_units;
    BOOL m_bBoardEdition;
};
