#pragma once
// The set-up of engravers, millers and routers: one tool and one set of machining values for the
// whole drawing, or machining steps by drawing colour with a list of tools; the tool park and
// tool change positions, the up speed and the units. It loads and saves set-up files. It edits
// its own copy of the set-up; the caller writes the copy back after IDOK.
#include <functional>
#include <vector>

#include "dialogs/devices/millerlistboxes.h"
#include "output/millersetups.h"
#include "dialogs/devices/devicesetupdlg.h"

class CODevice;

class CMillMDlg : public CDeviceSetupDlg {
    DECLARE_DYNAMIC(CMillMDlg)
public:
    CMillMDlg(const CODevice& device, const CMillerMultiSetup& setup, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void SerializeSettings(CArchive& ar, int abortMode, int* aborted) override;

    void LoadControls() override;
    void UpdateControls();
    // Without report a bad position keeps its old value.
    BOOL StoreControls(BOOL report) override;

    void OnAddStep();
    void OnEditStep();
    void OnRemoveStep();
    void OnAddDrawColours();
    void OnAddTool();
    void OnEditTool();
    void OnRemoveTool();
    void OnSingleTool();
    void OnMultiTool();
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
    int& SetupUnits() override { return m_setup.m_nUnits; }
    int CoolantKind() const;
    BOOL SpindleProgrammed() const;
    void ReadMode();
    void RefillSteps(const CMillerStep* select);
    void RefillTools(const CMillerTool* select);

    CMillerStepListBox m_steps;
    CMillerToolListBox m_tools;
    BOOL m_bParkXY = TRUE, m_bParkZ = TRUE, m_bChangeXY = TRUE, m_bChangeZ = TRUE;
    BOOL m_bMinimumCoolant = FALSE;
    int m_nToolMode = -1;
};
