#pragma once
// A button that shows a picture in place of a caption: the bitmap resource it loads by name,
// drawn to fit the button. Clicking it tells the parent as any button does.
#include <string>

#include "platform/gdi/cbitmap.h"
#include "platform/ui/controls.h"

class CBitmapButton : public CButton {
    DECLARE_DYNAMIC(CBitmapButton)
public:
    // FALSE when the resources hold no picture of that name; the button then shows its face.
    BOOL LoadBitmaps(const char* name);
    const std::string& BitmapName() const { return m_name; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

private:
    std::string m_name;
    // The picture as last drawn, and the size it was drawn at.
    CBitmap m_picture;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
};
