#pragma once
// The set-up of pen plotters and of vinyl and card cutters: whether a job uses the pens, the
// cutter or both; the pens; global speed and force; how the cutter goes over a drawing (all at
// once, or by colour with score, crease and cut lines for card nets); the cutter's and the
// creasing tool's slots on a tool changer; cutter offset, type and diameter; up speed; the
// units. It loads and saves set-up files and restores the catalogue's set-up. It edits its own
// copy of the set-up; the caller writes the copy back after IDOK.
#include "dialogs/devices/penslistbox.h"
#include "output/plottersetup.h"
#include "shell/kvbutton.h"
#include "dialogs/devices/devicesetupdlg.h"

class CODevice;
struct CNetLineControls;

class CPltSetDlg : public CDeviceSetupDlg {
    DECLARE_DYNAMIC(CPltSetDlg)
public:
    CPltSetDlg(UINT templateId, const CODevice& device, const CPlotterSetup& setup, CWnd* parent = nullptr);
    // The template that fits the device: by kind, pens, card cutting and pressure mode.
    static UINT TemplateFor(const CODevice& device);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void SerializeSettings(CArchive& ar, int abortMode, int* aborted) override;

    void LoadControls() override;
    void UpdateControls();
    BOOL StoreControls(BOOL report) override;

    void OnGlobalSpeed();
    void OnGlobalForce();
    void OnModeChanged();
    void OnCutterNumberChanged();
    void OnCreasingNumberChanged();
    void OnEditPen();
    void OnScoreColour();
    void OnCutColour();
    void OnCreaseColour();
    void OnLoad();
    void OnSave();
    void OnSetDefaults();

    CPlotterSetup m_setup;

private:
    int& SetupUnits() override { return m_setup.m_nUnits; }
    // Radios and checks as the dialog holds them between reads.
    void ReadChoices();
    void ShowNetLine(const CNetLineControls& c, BOOL group, BOOL speed, BOOL passes, BOOL force);
    BOOL ProgrammableSpeed() const;
    BOOL ProgrammablePressure() const;
    BOOL ReadNumberField(UINT id, int& value, int lower, int upper, BOOL report, BOOL& ok);
    // A slot typed for the cutter or the creasing tool: the job then uses the pens and the
    // cutter; a slot the device has is taken at once.
    void TakeToolNumber(UINT id, int& number);
    void PickColour(COLORREF& colour, CClrButton& swatch);

    CPensListBox m_pens;
    CClrButton m_scoreSwatch, m_creaseSwatch, m_cutSwatch;
    BOOL m_bShowCutterNumber = FALSE;
    BOOL m_bShowCreaseNumber = FALSE;
    BOOL m_bShowPositions = FALSE;
    BOOL m_bLoading = FALSE;
    int m_outputMode = -1;
    int m_cutByColour = -1;
    int m_scoreCut = -1;   // 0 score lines only, 1 cut lines only, 2 both
};
