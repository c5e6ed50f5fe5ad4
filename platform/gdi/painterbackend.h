#pragma once
#include <array>
#include <cstring>
// The backend that draws with a QPainter: over an image, a window buffer, an active painter
// or a printer. Integer device coordinates, no antialiasing: pixels land where GDI puts them.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegion>

#include "platform/gdi/cdc.h"
#include "platform/gdi/dcbackend.h"
#include "platform/gdi/dcstate.h"

class PainterBackend : public CDCBackend {
public:
    // Draws into *image (not owned).
    explicit PainterBackend(QImage* image);
    // Draws with an active painter (not owned); its state is restored when the backend dies.
    PainterBackend(QPainter* painter, int dpiX, int dpiY, QSize surface, bool printing);
    // A memory surface: a white 1x1 image until a bitmap is selected.
    PainterBackend();
    ~PainterBackend() override;

    void SetDirtyCallback(std::function<void(const QRect&)> onDirty) { m_onDirty = std::move(onDirty); }
    QImage* Image() { return m_image; }
    // Keeps another object alive as long as the backend (the painter's device, say).
    void SetOwned(std::shared_ptr<void> owned) { m_owned = std::move(owned); }
    void SetOwnedPainter(std::unique_ptr<QPainter> painter);

    BOOL IsPrinting() const override { return m_printing ? TRUE : FALSE; }
    int GetDeviceCaps(int index) const override;
    QPainter* Painter() override;
    BOOL SelectBitmap(CBitmap* bitmap) override;

    // Selections only mark the pen or brush for a look at the next drawing call, which sets the
    // painter's only when it differs from what the painter holds.
    void SelectPen(const LOGPEN&) override
    {
        m_penDirty = true;
        m_hintedPen = nullptr;
    }
    // A pen this backend has drawn with before names the kept form it was given then.
    void SelectPenObject(const CPen& pen, const LOGPEN& log) override;
    void SelectBrush(const LOGBRUSH&) override { m_brushDirty = true; }
    void SetROP2(int) override { m_penDirty = m_brushDirty = m_ropDirty = true; }
    void SetBkMode(int) override { m_brushDirty = true; }
    void SetBkColor(COLORREF) override { m_brushDirty = true; }
    void SetBrushOrg(int, int) override { m_brushDirty = true; }
    void SetMapMode(int) override { m_penDirty = true; }
    void SetWindowExt(int, int) override { m_penDirty = true; }
    void SetViewportExt(int, int) override { m_penDirty = true; }
    void SetWorldTransform(const XFORM&) override { m_penDirty = true; }
    void ClipChanged(const char*) override { m_clipDirty = true; }
    void RestoreDC(int) override
    {
        m_penDirty = m_brushDirty = m_ropDirty = m_clipDirty = true;
        m_hintedPen = nullptr;
    }

    void MoveTo(int x, int y) override;
    BOOL LineTo(int x, int y) override;
    bool LineFromTo(int x0, int y0, int x1, int y1) override;
    BOOL Polyline(const POINT* points, int count) override;
    BOOL PolylineTo(const POINT* points, int count) override;
    BOOL PolyPolyline(const POINT* points, const DWORD* counts, int polylines) override;
    BOOL Polygon(const POINT* points, int count) override;
    BOOL PolyPolygon(const POINT* points, const int* counts, int polygons) override;
    BOOL PolyBezier(const POINT* points, int count) override;
    BOOL PolyBezierTo(const POINT* points, int count) override;
    BOOL ArcFigure(int kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye) override;
    BOOL Ellipse(int l, int t, int r, int b) override;
    BOOL Rectangle(int l, int t, int r, int b) override;
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) override;
    void FillRect(const RECT& rect, const LOGBRUSH& brush) override;
    BOOL FillPixelRects(const RECT* rects, int count, COLORREF colour) override;
    void InvertRect(const RECT& rect) override;
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop) override;
    COLORREF SetPixel(int x, int y, COLORREF colour) override;
    COLORREF GetPixel(int x, int y) const override;

    BOOL BeginPath() override;
    BOOL EndPath() override;
    BOOL AbortPath() override;
    BOOL CloseFigure() override;
    BOOL FillPath() override;
    BOOL StrokePath() override;
    BOOL StrokeAndFillPath() override;
    BOOL PathToRegion(CRgn* out) override;

    BOOL FillRgn(const CRgn& region, const LOGBRUSH& brush) override;
    BOOL FrameRgn(const CRgn& region, const LOGBRUSH& brush, int width, int height) override;
    BOOL InvertRgn(const CRgn& region) override;

    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const std::string& text, const int* dx) override;
    int DrawText(const std::string& text, RECT* rect, UINT format) override;
    SIZE GetTextExtent(const std::string& text) const override;
    BOOL GetTextMetrics(TEXTMETRIC* out) const override;

    BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, DWORD rop) override;
    BOOL TransparentBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                        int srcHeight, UINT key) override;
    BOOL AlphaBlend(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, BLENDFUNCTION blend) override;

private:
    // Read once or more for every line drawn.
    const DCState& S() const { return m_dc->State(); }
    void DrawDeviceLine(POINT a, POINT b);
    // A line of one step drawn as its pixel where the pen and painter allow; false, with
    // nothing drawn, for any other line.
    bool DrawOneStep(POINT a, POINT b);
    QPainter& P();
    void Prepare(bool pen, bool brush);
    // The painter's pen and brush were changed behind Prepare's back (or may have been).
    // The composition, the clip and the pen made for the context's state, as every call needs.
    void PrepareState();
    // For lines, which draw with the pen alone: the painter's brush is left as it stands, so
    // that lines between filled figures do not switch it off and on again.
    void PrepareStroke();
    // The device points drawn as one polyline with the prepared pen, the window's changed part noted.
    void StrokeDevicePolyline(const QPoint* poly, int count);
    void ForgetPainterState()
    {
        m_painterPen = m_painterBrush = PainterHolds::Unknown;
        m_painterPenDraws = false;
        m_painterBrushOriginKnown = false;
    }
    // The brush of the context's state made (or the one made last taken) and its origin set.
    void PrepareBrush();
    void SetPainterBrushOrigin(POINT origin);
    // Whether the painter's pen draws as the context's pen (wanted) or no pen would: a null pen
    // and no pen both draw nothing, and switching between them costs the painter a pen change.
    bool PainterPenServes(bool wanted) const
    {
        const PainterHolds want = wanted ? PainterHolds::Ours : PainterHolds::Nothing;
        return m_painterPen == want || (m_penNull && m_painterPen != PainterHolds::Unknown);
    }
    // The pen of the context's current pen, rop and scale: from the few made last when one fits.
    void UpdatePen();
    // Tells the pen object selected last which kept pen serves it.
    void HintSelectedPen();
    void ApplyClip();
    QPen MakePen() const;
    QBrush MakeBrush(const LOGBRUSH& lb) const;
    bool DrawsNothing() const { return S().rop2 == R2_NOP; }
    QPoint Dev(int x, int y) const
    {
        const POINT p = S().ToDevice(x, y);
        return {p.x, p.y};
    }
    QPolygon DevPolygon(const POINT* points, int count) const;
    // The points in device units, in a list kept by the backend: valid until the next call.
    const QPoint* DevPoints(const POINT* points, int count);
    // The current position first, then the points: a run drawn on from the pen.
    const QPoint* DevPointsFrom(const POINT& first, const POINT* points, int count);
    void DevPoints(const POINT* points, int count, QPoint* out) const;
    static QRect BoundsOf(const QPoint* points, int count);
    QRect DevRect(int l, int t, int r, int b) const;
    QFont MakeFont() const;
    void Dirty(const QRect& r);
    void DirtyAll();
    // Strokes or adds to the open path.
    void StrokeOrAdd(const QPainterPath& figure, bool closed, bool fill);
    QImage SourceImage(CDC* src, int xSrc, int ySrc, int srcWidth, int srcHeight, QRect* srcRect) const;
    void BlitImage(const QImage& image, const QRect& srcRect, int x, int y, int width, int height,
                   QPainter::CompositionMode mode);
    void DrawTextLine(const QFont& font, const QPoint& baseline, const QString& text, const int* dx,
                      int dxCount);
    // One visible character in the font last made, drawn as its glyph without shaping a string:
    // a text drawn a character at a time spends most of its time there. FALSE where the font or
    // the painter needs the full text route (a missing glyph, an invisible format character,
    // lines through the text, a turn).
    bool DrawSingleGlyph(const QPoint& baseline, QChar character);
    // Whether the font last made and the painter let the character go as a glyph.
    bool GlyphsDrawable(QChar character);
    // The character's glyph in the font last made as a run of its own; empty when it has none.
    QGlyphRun MakeGlyphRun(QChar character);
    // The kept run of an 8-bit character that goes as a glyph; null for any other.
    const QGlyphRun* KeptGlyphRun(QChar character);
    // Left-aligned upright characters on a clear background, each where the advances before it
    // put it, their glyphs drawn as one run: a line of characters placed one by one costs one
    // call, not one per character. A character that has no glyph of its own is drawn alone, as
    // it would be without the others. FALSE, with nothing drawn, for any other text.
    bool DrawCharactersAt(int x, int y, const std::string& text, const int* dx);
    // Left-aligned upright text of one character on a clear background, drawn as its glyph
    // without the painter state the general text route sets up and puts back; FALSE, with
    // nothing drawn, for any other text.
    bool DrawOneCharacter(int x, int y, const std::string& text);
    // What the two above share: the text as a string when it goes as glyphs (left-aligned,
    // upright, on a clear background, of minimum to maximum characters), with the font made and
    // the offset of the base line below the reference point; nothing for any other text.
    std::optional<QString> GlyphText(const std::string& text, qsizetype minimum, qsizetype maximum,
                                     int* baselineOffset);

    QImage* m_image = nullptr;
    QImage m_memory;
    QPainter* m_painter = nullptr;
    std::unique_ptr<QPainter> m_ownPainter;
    std::shared_ptr<void> m_owned;
    bool m_external = false;
    bool m_printing = false;
    int m_dpiX = 96;
    int m_dpiY = 96;
    QSize m_surface;
    QRegion m_baseClip;
    bool m_hasBaseClip = false;

    bool m_penDirty = true;
    bool m_brushDirty = true;
    bool m_ropDirty = true;
    bool m_clipDirty = true;
    bool m_penNull = false;
    bool m_brushNull = false;
    QBrush m_brush;
    // What m_brush was made from (see MakeBrush).
    struct BrushKey {
        UINT style;
        COLORREF colour;
        std::uintptr_t hatch;
        int rop2, bkMode;
        COLORREF bkColor;
        bool operator==(const BrushKey&) const = default;
    };
    BrushKey m_brushKey{};
    bool m_brushMade = false;

    // What the painter holds, so that setting the same pen or brush again is skipped.
    enum class PainterHolds { Unknown, Nothing, Ours };
    PainterHolds m_painterPen = PainterHolds::Unknown;
    PainterHolds m_painterBrush = PainterHolds::Unknown;
    QPoint m_painterBrushOrigin;
    bool m_painterBrushOriginKnown = false;
    // Whether the painter's pen is known to draw, whichever of the kept pens it is, and whether
    // pixel rectangles were the last thing drawn (see FillPixelRects).
    bool m_painterPenDraws = false;
    bool m_pixelsLast = false;
    // Whether the painter maps our pixels one to one onto the device's.
    bool m_painterPixelExact = false;
    // Everything a pen is made from. Drawings switch among a handful of pens shape by shape, so
    // the last few made are kept.
    struct PenKey {
        LOGPEN log{};
        int rop = 0;
        double scale = 0.0;
        bool operator==(const PenKey& o) const
        {
            return log.lopnStyle == o.log.lopnStyle && log.lopnWidth.x == o.log.lopnWidth.x
                   && log.lopnColor == o.log.lopnColor && rop == o.rop && scale == o.scale;
        }
    };
    // What MakeFont reads of the context; the font made last is kept for the next request of
    // the same one (device text asks for its font several times per character).
    struct FontKey {
        LOGFONT log{};
        double scale = 0.0;
        double scaleX = 0.0;  // matters only to a font of a given width
        bool operator==(const FontKey& o) const
        {
            return log.lfHeight == o.log.lfHeight && log.lfWidth == o.log.lfWidth && log.lfWeight == o.log.lfWeight
                   && log.lfItalic == o.log.lfItalic && log.lfUnderline == o.log.lfUnderline
                   && log.lfStrikeOut == o.log.lfStrikeOut && log.lfQuality == o.log.lfQuality && scale == o.scale
                   && scaleX == o.scaleX
                   && std::strncmp(log.lfFaceName, o.log.lfFaceName, LF_FACESIZE) == 0;
        }
    };
    mutable FontKey m_fontKey;
    mutable bool m_fontKeyValid = false;
    mutable QFont m_font;
    mutable QRawFont m_rawFont;          // of m_font, made when first needed
    mutable bool m_rawFontValid = false;
    // The glyph of each 8-bit character in m_font as a run of its own, made when first drawn
    // (an empty run for a character the font cannot draw that way), and the font's ascent and
    // descent in pixels (negative until first asked for).
    static constexpr int kKeptGlyphRuns = 256;
    mutable std::array<std::optional<QGlyphRun>, kKeptGlyphRuns> m_glyphRuns;
    mutable int m_fontAscent = -1, m_fontDescent = -1;
    QPainterPath m_figure;  // the arc figure being drawn
    mutable TEXTMETRIC m_metrics{};      // of m_font at the horizontal scale below
    mutable double m_metricsScaleX = 0.0;
    mutable bool m_metricsValid = false;
    static constexpr int kKeptPens = 4;
    struct KeptPen {
        PenKey key;
        QPen pen;
        bool used = false;
        bool null = false;   // the pen draws nothing, as asked once instead of at every switch
        // A thin solid pen under the copy operation, whose line of one step is one pixel of
        // its colour (see DrawDeviceLine).
        bool pixelLine = false;
        QColor pixelColour;
    };
    KeptPen m_keptPens[kKeptPens];
    int m_nextKeptPen = 0;
    int m_currentPen = 0;
    const QPen& Pen() const { return m_keptPens[m_currentPen].pen; }
    PenKey m_penKey;
    bool m_penKeyValid = false;
    // The pen object being selected, told by UpdatePen which kept pen serves it.
    const CPen* m_hintedPen = nullptr;

    std::vector<QPoint> m_devPoints;
    std::vector<QRect> m_pixelRects;

    QPainterPath m_path;
    bool m_pathReady = false;
    QPoint m_pathCursor;
    bool m_pathHasCursor = false;

    std::function<void(const QRect&)> m_onDirty;
};

std::unique_ptr<CDCBackend> CreateMemoryBackend();
