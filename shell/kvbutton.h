#pragma once
// The program's owner-drawn buttons: the base that shows its help prompt when the pointer
// passes over it, and the small display buttons of the information areas: a text in a sunken
// box, a colour swatch, a line-style sample, a fill preview and a transparent bitmap (logo).
// The display buttons use command 60005 ("Does nothing."), so clicking them sends nothing
// useful.
#include <functional>

#include "platform/base/cstring.h"
#include "platform/gdi/cbitmap.h"
#include "platform/ui/controls.h"

class CFont;

class CDC;

inline constexpr UINT kDisplayButtonId = 60005;

class CKVButton : public CButton {
    DECLARE_DYNAMIC(CKVButton)
public:
    CKVButton() = default;
    ~CKVButton() override = default;

    BOOL CreateButton(const char* text, DWORD style, CWnd* parent, UINT id, int promptId, BOOL clientEdge = FALSE);
    int GetPromptId() const { return m_promptId; }
    void SetPromptId(int promptId) { m_promptId = promptId; }
    BOOL HasClientEdge() const { return m_clientEdge; }

    void OnMouseMove(UINT flags, CPoint point) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    // Paints the face of an owner-drawn button inside its edge.
    virtual void DrawFace(CDC* dc, const RECT& inside) {}
    // The sunken client edge of the display buttons.
    static void DrawClientEdge(CDC* dc, RECT& rect);

    int m_promptId = 0;
    BOOL m_clientEdge = FALSE;
};

// A text shown in a sunken box: the prompt box and the pad and track texts.
class CKVPromptButton : public CKVButton {
    DECLARE_DYNAMIC(CKVPromptButton)
public:
    void SetText(const CString& text);
    const CString& GetText() const { return m_text; }
    // The font the text is written in (the owner's, which it measures with); none: the
    // device context's own.
    void SetTextFont(CFont* font) { m_font = font; }

protected:
    void DrawFace(CDC* dc, const RECT& inside) override;

private:
    CString m_text;
    CFont* m_font = nullptr;
};

// A colour swatch; an empty swatch shows the button face.
class CClrButton : public CKVButton {
    DECLARE_DYNAMIC(CClrButton)
public:
    void SetColour(COLORREF colour);
    void SetEmpty();
    COLORREF GetColour() const { return m_colour; }
    BOOL IsEmpty() const { return m_empty; }

protected:
    void DrawFace(CDC* dc, const RECT& inside) override;

private:
    COLORREF m_colour = RGB(0, 0, 0);
    BOOL m_empty = TRUE;
};

// A sample of the current line: a horizontal stroke across the middle in the pen's colour
// and width; pen style 0 (no pen) shows an empty sample.
class CLnStyBut : public CKVButton {
    DECLARE_DYNAMIC(CLnStyBut)
public:
    void SetPen(int style, COLORREF colour, int widthPixels);
    void SetEmpty();
    int GetStyle() const { return m_style; }

protected:
    void DrawFace(CDC* dc, const RECT& inside) override;

private:
    int m_style = 0;
    COLORREF m_colour = RGB(0, 0, 0);
    int m_width = 1;
};

// A preview of a fill. Solid fills and the empty fill are drawn here; a patterned fill (a
// hatch, a gradient, a picture) is painted by its owner's painter, which knows the fill, and
// shows as diagonal lines in its colour when there is none.
class CShowFillButton : public CKVButton {
    DECLARE_DYNAMIC(CShowFillButton)
public:
    enum FillKind : int { kFillNone = 0, kFillSolid = 1, kFillPatterned = 2 };
    void SetFill(int kind, COLORREF colour);
    int GetFillKind() const { return m_kind; }
    // Paints a patterned fill over the face.
    std::function<void(CDC*, const RECT&)> PaintFill;

protected:
    void DrawFace(CDC* dc, const RECT& inside) override;

private:
    int m_kind = kFillNone;
    COLORREF m_colour = RGB(255, 255, 255);
};

// A sample of a border style: a grey field with a white rectangle inset by 10 pixels, framed in
// the style. A click selects the style; a double click reports BN_DOUBLECLICKED to the owner.
class CStyleButton : public CKVButton {
    DECLARE_DYNAMIC(CStyleButton)
public:
    void SetStyle(int kind, double width, COLORREF colour = RGB(0, 0, 0));
    int GetKind() const { return m_kind; }
    double GetWidth() const { return m_width; }

    void OnLButtonDblClk(UINT flags, CPoint point) override;

protected:
    void DrawFace(CDC* dc, const RECT& inside) override;

private:
    int m_kind = 0;
    double m_width = 0.0;
    COLORREF m_colour = RGB(0, 0, 0);
};

// A sample of the drawing area: the backdrop, the design guide with its colour and border (left
// out while hidden) and the sheet area with its colour and border over it.
class CDrawButton : public CKVButton {
    DECLARE_DYNAMIC(CDrawButton)
public:
    struct Area {
        COLORREF colour = RGB(255, 255, 255);
        COLORREF borderColour = RGB(0, 0, 0);
        int borderKind = 0;
        double borderWidth = 0.0;   // pixels
    };
    COLORREF Backdrop = RGB(128, 128, 128);
    // Paints a backdrop of more than one colour (a gradient, a hatch, a picture) into the face;
    // without it the face takes the Backdrop colour.
    std::function<void(CDC*, const RECT&)> PaintBackdrop;
    Area Sheet;
    Area Guide;
    BOOL HideGuide = FALSE;
    // The two rectangles as the face shows them (device units of the last paint).
    RECT SheetRect{};
    RECT GuideRect{};

protected:
    void DrawFace(CDC* dc, const RECT& inside) override;
};

// A bitmap drawn without the pixels of its key colour: the edition's logo.
class CKVTransBitmapButton : public CKVButton {
    DECLARE_DYNAMIC(CKVTransBitmapButton)
public:
    // FALSE when the picture is missing; the button then shows the face.
    BOOL LoadBitmap(int bitmapId, int width, int height);
    int GetBitmapId() const { return m_bitmapId; }

protected:
    void DrawFace(CDC* dc, const RECT& inside) override;

private:
    int m_bitmapId = -1;
    CBitmap m_bitmap;
};
