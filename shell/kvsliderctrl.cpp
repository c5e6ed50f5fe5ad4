#include "shell/kvsliderctrl.h"

IMPLEMENT_DYNAMIC(CKVSliderCtrl, CSliderCtrl)

// The flag is set before the slider moves, so the change notification of the press already
// reads it as a drag.
void CKVSliderCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    Dragging = 1;
    CSliderCtrl::OnLButtonDown(flags, point);
}

void CKVSliderCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    Dragging = 0;
    CSliderCtrl::OnLButtonUp(flags, point);
}
