#pragma once
// Marquee Box Setup: which handles the selection box offers, their size, how the box is
// dragged and how the right button ends it, and the colours of the box, its handles and the
// selected and edited objects. The caller copies the values in and back after OK.
#include <array>

#include "dialogs/setup/colouroptionsdlg.h"
#include "dialogs/setup/marqueeids.h"

struct CMarqueeValues {
    int rotate = 1;
    int flipLR = 1;
    int flipUD = 1;
    int duplicate = 1;
    int handleSize = 7;      // pixels
    int dragOperation = 0;
    int aspectButton = 0;    // 0 fixed with the right button (or Shift), 1 with the left button
    int rightButton = 1;     // 0 always cancels, 1 cancels on operations of the left button
    // In the order of the colour buttons: selected objects, selected groups, edit objects,
    // selected edit objects, box outline, handle outline, square handle, round handle.
    std::array<COLORREF, kMarqueeColourCount> colours{};
};

class CHighLightOpt : public CColourOptionsDlg {
    DECLARE_DYNAMIC(CHighLightOpt)
public:
    explicit CHighLightOpt(CWnd* parent = nullptr);

    void OnOK() override;

    CMarqueeValues Values;
    CMarqueeValues Defaults;   // what Set Defaults shows

protected:
    void FillLists() override;
    void ShowValues(bool defaults) override;
};
