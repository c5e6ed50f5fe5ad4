#pragma once
// The owner-drawn buttons of the text dialogs: the font preview, which lays a sample out in
// the style of a text and shows "Loading..." while it works, and a button that draws a shape.
#include "platform/ui/controls.h"
#include "text/text.h"

class CShape;

class CShowFontButton : public CButton {
    DECLARE_DYNAMIC(CShowFontButton)
public:
    explicit CShowFontButton(BOOL ownFontsOnly = TRUE);

    // Makes the sample from the text's style and repaints. The keep flags say whether the
    // copied style may hold on to its loaded TrueType font and vector font.
    void Update(const CText* text, BOOL keepTrueType, BOOL keepVector);
    // 33605 asks for an update of the text in lParam with the two keep flags stored before.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    BOOL IsBusy() const { return m_busy; }
    const CText& Sample() const { return m_sample; }

    int m_keepTrueType = 0;
    int m_keepVector = 0;

private:
    void Repaint();
    // FALSE when the layout was stopped.
    BOOL LayOutSample(const CText& text, BOOL keepTrueType, BOOL keepVector);

    CText m_sample;
    int m_ownFontsOnly = 1;
    int m_busy = 1;
};

class CTextDrawButton : public CButton {
    DECLARE_DYNAMIC(CTextDrawButton)
public:
    void SetShape(CShape* shape) { m_shape = shape; }
    void DrawItem(LPDRAWITEMSTRUCT item) override;

private:
    CShape* m_shape = nullptr;   // not owned
};
