#pragma once
// The track's width dialog: Track Properties (with the layer), the track tool's settings and
// the change-track-width command (the width alone).
#include "dialogs/properties/editshapedlg.h"

enum TrackDlgMode : int {
    kTrackDlgProperties = 0,
    kTrackDlgToolSettings = 1,
    kTrackDlgChangeCommand = 2,
};

class CEditTrackDlg : public CEditShapeDlg {
    DECLARE_DYNAMIC(CEditTrackDlg)
public:
    // Modes: 0 the track's properties, 1 the track tool's settings, 2 the change command.
    CEditTrackDlg(UINT templateId, int mode, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // On screen as the track tool's settings, Cancel goes back to the width OK last took.
    void SaveValues() override;
    void RestoreValues() override;

    double m_width = 0.0;   // mm
    int m_mode = 0;

private:
    CString m_widthText;
    CString m_savedWidthText;
};
