#pragma once
// The program's slider, which knows whether the user is dragging it: dialogs that follow a
// slider tell a drag (many changes, one edit) from a single step by reading Dragging.
#include "platform/ui/controls.h"

class CKVSliderCtrl : public CSliderCtrl {
    DECLARE_DYNAMIC(CKVSliderCtrl)
public:
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

    int Dragging = 0;
};
