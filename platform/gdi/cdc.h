#pragma once
// The device context: the one surface that every shape, grid, handle and rubber band draws
// through. The context keeps the GDI state (selected objects, modes, mapping, current position,
// clipping, saved states) and hands every call to its backend: a painter over an image, a
// window buffer or a printer, a call logger for tests, and later the metafile recorders.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/gdi/gdidefs.h"

class CBitmap;
class CBrush;
class CDCBackend;
class CFont;
class CGdiObject;
class CPen;
class CRgn;
struct DCState;

class CDC {
public:
    // A context without a surface; CreateCompatibleDC gives it one.
    CDC();
    explicit CDC(std::unique_ptr<CDCBackend> backend);
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() { return this; }
    // A memory context drawing into the bitmap selected into it (white 1x1 until then).
    BOOL CreateCompatibleDC(CDC* reference);
    BOOL DeleteDC();
    CDCBackend* GetBackend() const { return m_backend.get(); }
    BOOL IsPrinting() const;

    // Selection. Each returns the object selected before (a stock object at first).
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // Selecting a region sets the clip region to a copy of it.
    int SelectObject(CRgn* region);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // Modes.
    int SetROP2(int mode);
    int GetROP2() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const;
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const;
    UINT SetTextAlign(UINT align);
    UINT GetTextAlign() const;
    int SetArcDirection(int direction);
    int GetArcDirection() const;
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const;
    CPoint SetBrushOrg(int x, int y);
    CPoint GetBrushOrg() const;

    // Mapping: logical -> world transform (advanced mode) -> window/viewport -> device.
    int SetMapMode(int mode);
    int GetMapMode() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint GetWindowOrg() const;
    CSize SetWindowExt(int cx, int cy);
    CSize GetWindowExt() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint OffsetWindowOrg(int dx, int dy);
    CSize SetViewportExt(int cx, int cy);
    CSize GetViewportExt() const;
    int SetGraphicsMode(int mode);
    int GetGraphicsMode() const;
    BOOL SetWorldTransform(const XFORM* xform);
    BOOL ModifyWorldTransform(const XFORM* xform, DWORD mode);
    BOOL GetWorldTransform(XFORM* out) const;
    void LPtoDP(POINT* points, int count = 1) const;
    void LPtoDP(RECT* rect) const;
    void LPtoDP(SIZE* size) const;
    void DPtoLP(POINT* points, int count = 1) const;
    void DPtoLP(RECT* rect) const;
    void DPtoLP(SIZE* size) const;

    int GetDeviceCaps(int index) const;
    int SaveDC();
    BOOL RestoreDC(int saved);

    // Lines and figures (logical coordinates). Lines leave out their last pixel; figure
    // rectangles exclude their right and bottom edges.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    CPoint GetCurrentPosition() const;
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    // MoveTo(from) and LineTo(to) as one call: a drawing of many separate lines pays for one
    // trip through the backend per line instead of two.
    BOOL LineFromTo(POINT from, POINT to);
    BOOL Polyline(const POINT* points, int count);
    BOOL PolylineTo(const POINT* points, int count);
    BOOL PolyPolyline(const POINT* points, const DWORD* counts, int polylines);
    BOOL Polygon(const POINT* points, int count);
    BOOL PolyPolygon(const POINT* points, const int* counts, int polygons);
    BOOL PolyBezier(const POINT* points, int count);
    BOOL PolyBezierTo(const POINT* points, int count);
    // Arcs run from the start radial to the end radial in the arc direction (anticlockwise
    // on the device by default); equal radials give the whole ellipse.
    BOOL Arc(int l, int t, int r, int b, int xStart, int yStart, int xEnd, int yEnd);
    BOOL ArcTo(int l, int t, int r, int b, int xStart, int yStart, int xEnd, int yEnd);
    BOOL Chord(int l, int t, int r, int b, int xStart, int yStart, int xEnd, int yEnd);
    BOOL Pie(int l, int t, int r, int b, int xStart, int yStart, int xEnd, int yEnd);
    BOOL Ellipse(int l, int t, int r, int b);
    BOOL Ellipse(const RECT* r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    BOOL Rectangle(int l, int t, int r, int b);
    BOOL Rectangle(const RECT* r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int ellipseWidth, int ellipseHeight);
    void FillRect(const RECT* rect, CBrush* brush);
    void FillSolidRect(const RECT* rect, COLORREF colour);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
    // See CDCBackend::FillPixelRects.
    BOOL FillPixelRects(const RECT* rects, int count, COLORREF colour);
    void FrameRect(const RECT* rect, CBrush* brush);
    void InvertRect(const RECT* rect);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    COLORREF SetPixel(int x, int y, COLORREF colour);
    COLORREF SetPixel(POINT p, COLORREF colour) { return SetPixel(p.x, p.y, colour); }
    BOOL SetPixelV(int x, int y, COLORREF colour);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }

    // Paths.
    BOOL BeginPath();
    BOOL EndPath();
    BOOL AbortPath();
    BOOL CloseFigure();
    BOOL FillPath();
    BOOL StrokePath();
    BOOL StrokeAndFillPath();
    BOOL SelectClipPath(int mode);
    // The closed path as a region (device units); the path is used up.
    BOOL PathToRegion(CRgn* out);
    BOOL IsInPath() const;

    // Regions and clipping (regions are in device units, rectangles here logical).
    int SelectClipRgn(CRgn* region);
    int SelectClipRgn(CRgn* region, int mode);
    int ExtSelectClipRgn(CRgn* region, int mode) { return SelectClipRgn(region, mode); }
    int IntersectClipRect(int l, int t, int r, int b);
    int IntersectClipRect(const RECT* r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int l, int t, int r, int b);
    int ExcludeClipRect(const RECT* r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    int GetClipBox(RECT* out) const;
    BOOL PtVisible(int x, int y) const;
    BOOL RectVisible(const RECT* rect) const;
    BOOL FillRgn(CRgn* region, CBrush* brush);
    BOOL PaintRgn(CRgn* region);
    BOOL FrameRgn(CRgn* region, CBrush* brush, int width, int height);
    BOOL InvertRgn(CRgn* region);

    // Text (UTF-8).
    BOOL TextOut(int x, int y, const char* text, int count = -1);
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const char* text, int count = -1,
                    const int* dx = nullptr);
    // Returns the height of the text drawn (or measured with DT_CALCRECT, which updates rect).
    int DrawText(const char* text, int count, RECT* rect, UINT format);
    CSize GetTextExtent(const char* text, int count = -1) const;
    BOOL GetTextExtentPoint32(const char* text, int count, SIZE* out) const;
    BOOL GetTextMetrics(TEXTMETRIC* out) const;
    int GetTextFace(int count, char* out) const;

    // Block transfers between contexts. TransparentBlt leaves out source pixels of the key
    // colour; AlphaBlend mixes with the constant and, with AC_SRC_ALPHA, the per-pixel alpha.
    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, DWORD rop);
    BOOL TransparentBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                        int srcHeight, UINT keyColour);
    BOOL AlphaBlend(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, BLENDFUNCTION blend);
    // A packed device-independent bitmap (information header, colour table, then the bits at
    // bitsOffset) stretched whole over the destination box. Only surfaces that record what is
    // drawn take one; the others answer FALSE and the caller draws the picture another way.
    BOOL StretchDIBits(int x, int y, int width, int height, const std::vector<BYTE>& dib, std::size_t bitsOffset,
                       DWORD rop);
    // The same bitmap with its pixels of the key colour left out, as TransparentBlt leaves them.
    BOOL TransparentDIBits(int x, int y, int width, int height, const std::vector<BYTE>& dib, std::size_t bitsOffset,
                           COLORREF keyColour);

    // Internal: the state that backends read.
    const DCState& State() const { return *m_state; }

private:
    struct Selection;
    void ReplaceBackend(std::unique_ptr<CDCBackend> backend);
    void MappingChanged();
    int ClipChanged();

    std::unique_ptr<CDCBackend> m_backend;
    std::unique_ptr<DCState> m_state;
    std::vector<std::unique_ptr<DCState>> m_saved;
};
