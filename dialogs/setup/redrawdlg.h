#pragma once
// Redraw Settings: how text and curves are redrawn, and which auxiliary objects show (invisible
// lines, single points, clip paths, construction points) in which colours and sizes. The
// caller copies the values in and back after OK.
#include <array>

#include "dialogs/setup/colouroptionsdlg.h"
#include "dialogs/setup/redrawids.h"

// The display of clip paths and construction points.
enum AuxDisplay : int { kAuxHidden = 0, kAuxShown = 1, kAuxOnTop = 2 };

struct CRedrawValues {
    int outlineOnly = 0;       // the drawing shows its outlines only; Set Defaults leaves it
    int textRedraw = 0;        // 0 faster, 1 accurate
    int curveRedraw = 1;
    int thinGreyCursor = 0;
    int showInvisible = 0;
    int encircleSinglePoints = 0;
    int singlePointSize = 9;   // pixels
    int clipPaths = kAuxOnTop;
    int constructionPoints = kAuxOnTop;
    int constructionSize = 9;  // pixels
    int xRay = 0;
    // Invisible lines, single points, clip paths, construction points.
    std::array<COLORREF, 4> colours{};
};

class CRedrawDlg : public CColourOptionsDlg {
    DECLARE_DYNAMIC(CRedrawDlg)
public:
    explicit CRedrawDlg(UINT templateId = kRedrawTemplate, CWnd* parent = nullptr);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    CRedrawValues Values;
    CRedrawValues Defaults;   // what Set Defaults shows

protected:
    void FillLists() override;
    void ShowValues(bool defaults) override;

private:
    void Enable();
    void ShowAux(UINT hidden, UINT shown, UINT onTop, int mode);
    int AuxOf(UINT hidden, UINT onTop, int shown) const;

    // The values last shown: a template without some of the controls passes these on.
    CRedrawValues m_shown;
};
