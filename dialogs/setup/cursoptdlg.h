#pragma once
// Cursor Setup: the drawing cursor's shape, whether the arrow shows with it, its colours and
// whether it jumps to an attach point. The caller copies the values in and back after OK.
#include "dialogs/setup/setupoptionids.h"
#include "shell/kvbutton.h"
#include "shell/kvdialog.h"

struct CCursorValues {
    int type = 2;            // 0 none, 1 dot, 2 small cross, 3 large cross, 4 cross hairs
    int withArrow = 0;
    int jumpToAttach = 1;
    int colourMode = 0;      // 0 match the drawing colour, 1 fixed
    COLORREF colour = 0;
    COLORREF fillColour = RGB(192, 192, 192);
};

class CCursOptDlg : public CKVDialog {
    DECLARE_DYNAMIC(CCursOptDlg)
public:
    explicit CCursOptDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    CCursorValues Values;
    CCursorValues Defaults;   // what Set Defaults shows

private:
    void Show(const CCursorValues& v);
    void ChooseColour(COLORREF& colour, CClrButton& swatch);

    CClrButton m_swatch;
    CClrButton m_fillSwatch;
    COLORREF m_colour = 0;
    COLORREF m_fillColour = 0;
};
