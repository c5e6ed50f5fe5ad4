#pragma once
// The board set-ups of a device: the Tools... entry of the output and device dialogs, and the
// base the engrave and plot set-up dialogs share (the dialog's own unit system, the checked
// reading of lengths, feeds and plain numbers, set-up files, the device's defaults).
#include <memory>

#include "foundation/promptids.h"
#include "shell/kvdialog.h"

class CODevice;
class CODeviceSetup;
class CUnits;
class CWnd;

// ---- controls both board set-up dialogs carry ----
inline constexpr UINT kCtlBoardImperial = 18428;
inline constexpr UINT kCtlBoardMetric = 18429;
inline constexpr UINT kCtlBoardLoad = 530;
inline constexpr UINT kCtlBoardSave = 531;
inline constexpr UINT kCtlBoardSetDefault = 852;
inline constexpr UINT kCtlBoardUpSpeedGroup = 4116;
inline constexpr UINT kCtlBoardUpSpeed = 4115;

// The unit systems of a set-up.
inline constexpr int kBoardUnitsImperial = 0;
inline constexpr int kBoardUnitsMetric = 1;

// The files a board set-up dialog loads and saves its set-up through (string ids).
struct CBoardSetupFiles {
    int loadTitle;
    int saveTitle;
    int extension;
    int filter;
};

class CBoardSetupDlg : public CKVDialog {
    DECLARE_DYNAMIC(CBoardSetupDlg)
public:
    CBoardSetupDlg(UINT templateId, CODevice& device, const CBoardSetupFiles& files, CWnd* parent);
    ~CBoardSetupDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Set-up files hold the set-up as the device stores it; a loaded one is fitted to the device.
    void SerializeSettings(CArchive& ar, int abortMode, int* aborted) override;

    void OnUnits(int units);
    void OnLoad();
    void OnSave();
    void OnSetDefault();

    CODevice& Device() const { return m_device; }

protected:
    virtual CODeviceSetup& Setup() = 0;
    // Reads every control into the set-up. With check, the first bad field is reported with
    // the focus on it and the answer is FALSE; without, an unreadable field keeps its value.
    virtual BOOL ReadControls(BOOL check) = 0;
    virtual void FillControls() = 0;
    // Shows, hides and enables by the device and the current choices.
    virtual void UpdateControls() = 0;
    // The limit of the up speed.
    virtual double MaxUpSpeed() const = 0;
    // A command of the dialog's own controls; TRUE when it was taken.
    virtual BOOL HandleCommand(UINT id, UINT code) { return FALSE; }

    BOOL Metric();
    BOOL HasUpSpeed() const;
    CUnits& DialogUnits();
    void SelectFeedUnit();
    void FillUnitRadios();

    void Show(UINT id, BOOL shown);
    void Enable(UINT id, BOOL enabled);
    void Check(UINT id, BOOL checked);
    BOOL IsChecked(UINT id) const;

    void PutLength(UINT id, double mm);
    void PutFeed(UINT id, double mmPerSecond);
    void PutNumber(UINT id, double value);
    // Each reads the control into value; see ReadControls for check.
    BOOL ReadLength(UINT id, double& value, double lower, double upper, BOOL check);
    BOOL ReadFeed(UINT id, double& value, double lower, double upper, BOOL check);
    BOOL ReadNumber(UINT id, double& value, double lower, double upper, BOOL check);
    // A length that must lie above 0, up to upper: 0 is refused with that range.
    BOOL ReadPositiveLength(UINT id, double& value, double upper, BOOL check);
    // Whether a length, written in the field's digits, reads back above nothing.
    BOOL ShowsAboveNothing(double mm);
    // A coordinate that may take any value it can be read as.
    BOOL ReadCoordinate(UINT id, double& value, BOOL check);

private:
    BOOL Refuse(double lower, double upper, int kind, UINT id);
    // Keeps a value read from a field; when checking, one that could not be read or lies out of
    // range is refused with the report of its kind.
    BOOL TakeRead(UINT id, double read, int error, double& value, double lower, double upper, BOOL check, int kind);

    CODevice& m_device;
    CBoardSetupFiles m_files;
    // Used only when the caller hands in no units.
    std::unique_ptr<CUnits> m_ownUnits;
};

// Opens the board set-up dialog that fits the device on a copy of its board set-up: the
// engrave set-up of a mill or engraver, the plot set-up of a pen plotter or cutter. Outside
// board mode the device's drawing set-up is what Tools... edits, so nothing opens here. Answers
// IDOK when the device's board set-up was replaced, IDCANCEL otherwise; boardSetupChanged
// tells whether the new set-up differs from the one it replaced. A parent that is one of the
// program's dialogs lends its units and set-up folders.
int RunBoardSetupDialog(CODevice& device, BOOL boardMode, BOOL& boardSetupChanged, CWnd* parent = nullptr);
