#pragma once
// Characters drawn as device text gathered into runs: those of one font and colour on one base
// line go to the device context as one text call, each at the place its own drawing would put
// it, so that a line of text costs one call and one font selection instead of one per
// character. Anything else (an outline, another font or colour, a turn, a character that is not
// on the screen's plain route) ends the run and draws itself.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text/char.h"
#include "text/devicetextfont.h"
#include "text/glyphoutline.h"

class CDrawParams;

class CCharTextRun {
public:
    explicit CCharTextRun(CDrawParams* ctx);
    ~CCharTextRun();
    CCharTextRun(const CCharTextRun&) = delete;
    CCharTextRun& operator=(const CCharTextRun&) = delete;

    // TRUE when the character is drawn through the run (or draws nothing); FALSE, with the run
    // drawn, when the character must be drawn on its own.
    BOOL Add(CChar& c);
    // Draws the characters gathered and lets the run's font go. Asked after every character
    // drawn otherwise: a run holds characters only while it holds its font.
    void Close()
    {
        if (m_font)
            CloseOpen();
    }
    // The context to go on drawing on: one that stands as the run's did.
    void DrawOn(CDrawParams* ctx) { m_ctx = ctx; }

private:
    void Flush();
    void CloseOpen();

    CDrawParams* m_ctx;
    bool m_enabled = false;
    CChar::CDeviceText m_text;
    std::optional<CDeviceTextFont> m_font;  // selected while the run is open
    POINT m_origin{};
    LONG m_lastX = 0;
    std::string m_bytes;
    std::vector<int> m_advances;  // one per character: the distance to the next one
};

// What the bodies of a run's characters have in common: the first character that makes a body
// tells it, and those after it of the same style, fill, pen, layer and placement take it instead
// of asking each test and lookup again. Only the run's context and those values go into it, and
// the context stands as it was for as long as nothing but the run draws on it: the run forgets
// it before anything else draws. A run is handed only characters whose display extent meets the
// update rect, so those that take the values are not asked that again.
struct CChar::CDeviceBodyShared {
    // What it was told for; no key while nothing is told.
    const CCharStyleData* style = nullptr;
    const CFillVar* fill = nullptr;
    CShapePen pen;
    int layer = 0;
    bool filled = false;
    std::int8_t onPath = 0;
    std::int8_t fitMode = 0;
    std::int8_t placement = 0;
    double fitFactor = 0.0;
    double placementAngle = 0.0;
    double advance = 0.0;  // only a flipped glyph's map takes it
    // What it tells: the flattened forms' key at that size and its number, and, but in a pass
    // of outlines, what the body is drawn with.
    std::optional<CFlatGlyph::Key> key;
    std::uint64_t keyId = 0;
    bool outlinePass = false;
    double growth = 0.0;  // of the display extent over the stored one, by the pen
    LOGPEN logPen{};
    LOGBRUSH logBrush{};
    // Whether the device takes the pixels of bodies within a pixel in one call; -1 until asked.
    int pixelRects = -1;

    void Forget()
    {
        key.reset();
        pixelRects = -1;
    }
};

// Characters drawn from their glyphs' outlines in one fill colour, gathered: their bodies go to
// the device context with one selection of pen and fill, and those within a pixel, which are also
// drawn as a line, with one selection of that line's pen. Bodies of one colour give the same
// pixels in any order, so only a change of colour or anything else drawn between them ends
// the run.
class CCharBodyRun {
public:
    explicit CCharBodyRun(CDrawParams* ctx);
    ~CCharBodyRun();
    CCharBodyRun(const CCharBodyRun&) = delete;
    CCharBodyRun& operator=(const CCharBodyRun&) = delete;

    // 1 when the character's body joined the run, 0 when the character draws nothing, -1 with
    // the run drawn when the character must be drawn otherwise. The character's display extent
    // meets the context's update rect: the text's walk asks that before it hands one over.
    int Add(CChar& c);
    void Flush();
    // The context to go on drawing on: one that stands as the run's did.
    void DrawOn(CDrawParams* ctx)
    {
        m_ctx = ctx;
        m_shared.Forget();
    }

private:
    struct Body {
        std::size_t firstPoint = 0;
        std::size_t firstCount = 0;
        int pointCount = 0;
        int polyCount = 0;
        bool tiny = false;
        bool pixelsOnly = false;  // no points: first and pixels tell it
        bool asPixels = false;    // among the rectangles of the last fill of pixels
        POINT first{};
        std::uint16_t pixels = CChar::CDeviceBody::kPixelsNotTold;
    };

    // The pixels of the bodies within a pixel whose pixels are known for certain, as rectangles
    // for one fill of them all; those bodies are marked. FALSE when there are none.
    bool TinyPixelRects();

    // What a run gathers in. A run lasts one text, so the lists are lent from one kept set
    // (the run's own when another run holds it) instead of being made for every text.
    struct Lists {
        CChar::CDeviceBody made;
        std::vector<POINT> points;
        std::vector<int> counts;
        std::vector<Body> bodies;
        std::vector<RECT> rects;
    };
    static Lists* Borrow(std::unique_ptr<Lists>& own);
    static void GiveBack(const std::unique_ptr<Lists>& own);

    CDrawParams* m_ctx;
    bool m_enabled = false;
    LOGPEN m_pen{};
    LOGBRUSH m_brush{};
    CChar::CDeviceBodyShared m_shared;
    std::unique_ptr<Lists> m_own;
    Lists* m_lists = nullptr;
    CChar::CDeviceBody& m_made;
    std::vector<POINT>& m_points;
    std::vector<int>& m_counts;
    std::vector<Body>& m_bodies;
    std::vector<RECT>& m_rects;
};
