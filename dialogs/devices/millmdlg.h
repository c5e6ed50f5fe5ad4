#pragma once
// The set-up of engravers, millers and routers: one tool and one set of machining values for the
// whole drawing, or machining steps by drawing colour with a list of tools; the tool park and
// tool change positions, the up speed and the units. It loads and saves set-up files. It edits
// its own copy of the set-up; the caller writes the copy back after IDOK.
#include <functional>
#include <vector>

#include "dialogs/devices/millerlistboxes.h"
#include "output/millersetups.h"
#include "shell/kvdialog.h"

class CODevice;

class CMillMDlg : public CKVDialog {
    DECLARE_DYNAMIC(CMillMDlg)
public:
    CMillMDlg(const CODevice& device, const CMillerMultiSetup& setup, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void SerializeSettings(CArchive& ar, int abortMode, int* aborted) override;

    void LoadControls();
    void UpdateControls();
    // Reads the controls into the set-up copy; with report the first bad value is reported
    // and the answer is FALSE at once, without it a bad value becomes 0 (a position keeps its
    // old value), the reading goes on and the answer is FALSE.
    BOOL StoreControls(BOOL report);

    void OnAddStep();
    void OnEditStep();
    void OnRemoveStep();
    void OnAddDrawColours();
    void OnAddTool();
    void OnEditTool();
    void OnRemoveTool();
    void OnSingleTool();
    void OnMultiTool();
    void OnUnits();
    void OnParkDefaults();
    void OnToolChangeDefaults();
    void OnLoadTools();
    void OnSaveTools();

    CMillerMultiSetup m_setup;
    // The distinct colours of the drawing's shapes (or of the selection) for Add draw colours;
    // none when there is no drawing.
    std::function<std::vector<COLORREF>()> m_drawColours;

    CMillerStepListBox& Steps() { return m_steps; }
    CMillerToolListBox& Tools() { return m_tools; }

private:
    int CoolantKind() const;
    BOOL SpindleProgrammed() const;
    void ReadMode();
    void RefillSteps(const CMillerStep* select);
    void RefillTools(const CMillerTool* select);

    const CODevice& m_device;
    CMillerStepListBox m_steps;
    CMillerToolListBox m_tools;
    BOOL m_bMetric = TRUE;
    BOOL m_bParkXY = TRUE, m_bParkZ = TRUE, m_bChangeXY = TRUE, m_bChangeZ = TRUE;
    BOOL m_bMinimumCoolant = FALSE;
    int m_nToolMode = -1;
};
