#pragma once
// The base of the main frame's information bars: a control bar of fixed height that each bar
// computes from its fonts, the spacing every bar shares, the inside rectangle up to the window
// edges and the sunken frames around values.
#include "platform/ui/controlbar.h"

class CDC;

class CKVControlBar : public CControlBar {
    DECLARE_DYNAMIC(CKVControlBar)
public:
    CKVControlBar();
    ~CKVControlBar() override;

    // The fonts are rebuilt first, so that the fixed height is current.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    // The framework's inside rectangle widened again by the borders: bars draw to their edges.
    void GetInsideRect(CRect& rect, BOOL horizontal) const;
    // Shadow on the top and left edges, highlight on the bottom and right.
    void DrawSunkenFrame(CDC* dc, const RECT& rect) const;

    virtual void OnShowHook() {}
    // Moves the point one step in direction 0 right, 1 up, 2 left, 3 down (other values leave
    // it); the step, a fortieth of the screen height, is returned.
    virtual int StepPoint(POINT& point, int direction);
    virtual void UpdateFonts() {}

    int EdgeWidth = 1;
    int EdgeHeight = 1;
    int TextMargin = 3;
    int ControlMargin = 4;
    int InnerGap = 3;
    int SectionGap = 12;
    int TopInset = 3;
    int PromptMargin = 5;
    int TextInsetX = 4;
    int TextInsetY = 3;
    int FixedHeight = 0;
    int RightInset = 3;
    int LogoInset = 2;

    static constexpr int kStepDivisor = 40;
};
