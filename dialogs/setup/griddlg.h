#pragma once
// Grid and Step: the grid and step spacings, the two locks, how the grid looks, the directions
// of its axes and how coordinates are read. The dialog works on its own copy of the values; the
// command that runs it writes them back to the drawing's settings only after OK.
#include "dialogs/setup/setupoptionids.h"
#include "shell/kvbutton.h"
#include "shell/kvdialog.h"

// The grid part of the drawing's settings, as the dialog shows it.
struct CGridValues {
    int gridOn = 1;
    int gridLock = 0;
    int stepLock = 1;
    double gridX = 10.0;
    double gridY = 10.0;
    double stepX = 1.0;
    double stepY = 1.0;
    double xAngle = 0.0;     // degrees, directions of the two grid axes
    double yAngle = 90.0;
    int angleMode = 0;       // 0 orthogonal, 1 isometric, 2 oblique, 3 custom
    int coordMode = 0;       // 0 orthogonal, 1 axial
    int style = 0;           // 0 dots .. 4 lines
    int density = 5;         // 1 to 500
    int inFront = 0;
    COLORREF colour = 0;
    int showStep = 0;
};

class CGridDlg : public CKVDialog {
    DECLARE_DYNAMIC(CGridDlg)
public:
    explicit CGridDlg(UINT templateId = kGridTemplate, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    CGridValues Values;      // in: the drawing's; out after OK: the edited ones
    CGridValues Defaults;    // what Set Default shows
    // Clearing one lock so that neither is on turns the other on.
    int OneLockOn = 0;

private:
    const CUnits& UnitsOrPlain() const;
    void ShowValues(const CGridValues& v);
    void ShowAngleEdits(int angleMode);
    void ApplyAnglePreset(UINT id);
    void OnLockClicked(UINT id);
    void ChooseColour();
    // The first value that does not pass is reported and gets the focus.
    BOOL ReadValues(CGridValues& v);
    BOOL Refuse(UINT messageId, UINT controlId);

    CClrButton m_swatch;
    COLORREF m_colour = 0;
};
