#pragma once
// The round dial beside an angle field: a pointer from the centre shows the angle, and dragging
// it turns the angle, which the dialog hears while the drag goes on.
#include <functional>

#include "platform/ui/controls.h"

class CAngleSelectButton : public CButton {
    DECLARE_DYNAMIC(CAngleSelectButton)
public:
    CAngleSelectButton() = default;
    ~CAngleSelectButton() override;

    void SetAngle(double radians);
    double GetAngle() const { return Angle; }
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

    UINT Id = 0;
    double Angle = 0.0;   // radians, anticlockwise from the positive x axis
    int Dragging = 0;
    // Told the new angle (radians) and the dial's id while the pointer is dragged.
    std::function<void(double, UINT)> OnChanged;

private:
    void TakeAngleAt(CPoint point);
    // Where the pointer's tip is drawn in the rectangle.
    CPoint TipIn(const RECT& r) const;
};
