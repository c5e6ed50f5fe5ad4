#pragma once
// The colours in which the board's solder side, component side, both sides and pad holes are
// drawn. The caller hands in the display settings' colours and takes them back only on IDOK.
#include "dialogs/board/boarddlgids.h"
#include "shell/kvbutton.h"
#include "shell/kvdialog.h"

class CPcbOpDlg : public CKVDialog {
    DECLARE_DYNAMIC(CPcbOpDlg)
public:
    explicit CPcbOpDlg(CWnd* parent = nullptr);

    // Runs the dialog through the main frame, which keeps its tool boxes disabled meanwhile;
    // without a frame it runs on its own.
    int RunThroughFrame();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Runs the colour dialog on one of the four colours; a cancelled choice keeps it.
    void ChooseColour(int index);
    void SetDefaults();

    // solder side, component side, both sides, pad hole
    COLORREF m_colours[kBoardColourCount] = {kDefaultBoardColours[0], kDefaultBoardColours[1],
                                             kDefaultBoardColours[2], kDefaultBoardColours[3]};

private:
    void ShowSwatches();

    CClrButton m_swatches[kBoardColourCount];
};
