#pragma once
// What a device context hands its calls to. Every call arrives with the arguments the caller
// gave (logical units); the context's state (CDC::State) has been updated for state calls
// before the backend hears of them and is updated for the current position after drawing calls.
// Backends that only draw ignore the state calls and read the state when they draw; recorders
// (the call log, metafile writers) write every call.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/gdi/gdidefs.h"

class CBitmap;
class CDC;
class CPen;
class CRgn;
class QPainter;

class CDCBackend {
public:
    virtual ~CDCBackend() = default;
    void Attach(CDC* dc) { m_dc = dc; OnAttach(); }
    CDC* Context() const { return m_dc; }

    // Surface.
    virtual BOOL IsPrinting() const { return FALSE; }
    virtual int GetDeviceCaps(int index) const;
    // The painter that draws on the surface, for GDI+ drawing on the same surface; null for
    // surfaces that only record.
    virtual QPainter* Painter() { return nullptr; }
    // Pixels per logical unit of the pictures a recording surface makes of painted areas; 0 for
    // surfaces with pixels of their own.
    virtual double PictureResolution() const { return 0.0; }
    // Selecting a bitmap into a memory context; FALSE when this surface cannot take one.
    virtual BOOL SelectBitmap(CBitmap* bitmap) { return FALSE; }

    // State calls.
    virtual void SelectPen(const LOGPEN&) {}
    // The same call with the pen object itself, for backends that keep their own form of it.
    virtual void SelectPenObject(const CPen&, const LOGPEN& log) { SelectPen(log); }
    virtual void SelectBrush(const LOGBRUSH&) {}
    virtual void SelectFont(const LOGFONT&) {}
    virtual void SetROP2(int) {}
    virtual void SetBkMode(int) {}
    virtual void SetBkColor(COLORREF) {}
    virtual void SetTextColor(COLORREF) {}
    virtual void SetPolyFillMode(int) {}
    virtual void SetTextAlign(UINT) {}
    virtual void SetArcDirection(int) {}
    virtual void SetStretchBltMode(int) {}
    virtual void SetBrushOrg(int, int) {}
    virtual void SetMapMode(int) {}
    virtual void SetWindowOrg(int, int) {}
    virtual void SetWindowExt(int, int) {}
    virtual void SetViewportOrg(int, int) {}
    virtual void SetViewportExt(int, int) {}
    virtual void SetGraphicsMode(int) {}
    virtual void SetWorldTransform(const XFORM&) {}
    virtual void ClipChanged(const char* call) {}
    virtual void SaveDC(int) {}
    virtual void RestoreDC(int) {}

    // Drawing calls.
    virtual void MoveTo(int, int) {}
    virtual BOOL LineTo(int x, int y) = 0;
    // A line from (x0, y0) to (x1, y1) drawn at once, without the current position; false
    // when the backend wants it as MoveTo and LineTo (recorders, paths), which the context
    // then makes. Drawn, it answers as LineTo would have: TRUE.
    virtual bool LineFromTo(int, int, int, int) { return false; }
    virtual BOOL Polyline(const POINT* points, int count) = 0;
    virtual BOOL PolylineTo(const POINT* points, int count) = 0;
    virtual BOOL PolyPolyline(const POINT* points, const DWORD* counts, int polylines) = 0;
    virtual BOOL Polygon(const POINT* points, int count) = 0;
    virtual BOOL PolyPolygon(const POINT* points, const int* counts, int polygons) = 0;
    virtual BOOL PolyBezier(const POINT* points, int count) = 0;
    virtual BOOL PolyBezierTo(const POINT* points, int count) = 0;
    // kind: 0 arc, 1 arc-to (joins the current position), 2 chord, 3 pie.
    virtual BOOL ArcFigure(int kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye) = 0;
    virtual BOOL Ellipse(int l, int t, int r, int b) = 0;
    virtual BOOL Rectangle(int l, int t, int r, int b) = 0;
    virtual BOOL RoundRect(int l, int t, int r, int b, int w, int h) = 0;
    virtual void FillRect(const RECT& rect, const LOGBRUSH& brush) = 0;
    // The pixels of the rectangles set to the colour under the clip, as any figure drawn over
    // exactly those pixels in that colour with the copy raster operation leaves them, in one
    // call. FALSE, with nothing drawn, where the device cannot (a transform, another raster
    // operation, an open path, a device that records its calls).
    virtual BOOL FillPixelRects(const RECT*, int, COLORREF) { return FALSE; }
    virtual void InvertRect(const RECT& rect) = 0;
    virtual BOOL PatBlt(int x, int y, int width, int height, DWORD rop) = 0;
    virtual COLORREF SetPixel(int x, int y, COLORREF colour) = 0;
    virtual COLORREF GetPixel(int x, int y) const = 0;

    virtual BOOL BeginPath() = 0;
    virtual BOOL EndPath() = 0;
    virtual BOOL AbortPath() = 0;
    virtual BOOL CloseFigure() = 0;
    virtual BOOL FillPath() = 0;
    virtual BOOL StrokePath() = 0;
    virtual BOOL StrokeAndFillPath() = 0;
    virtual BOOL PathToRegion(CRgn* out) = 0;

    virtual BOOL FillRgn(const CRgn& region, const LOGBRUSH& brush) = 0;
    virtual BOOL FrameRgn(const CRgn& region, const LOGBRUSH& brush, int width, int height) = 0;
    virtual BOOL InvertRgn(const CRgn& region) = 0;

    virtual BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const std::string& text,
                            const int* dx) = 0;
    virtual int DrawText(const std::string& text, RECT* rect, UINT format) = 0;
    virtual SIZE GetTextExtent(const std::string& text) const = 0;
    virtual BOOL GetTextMetrics(TEXTMETRIC* out) const = 0;

    // Transfers read the source context's surface image (device units of the source).
    virtual BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop)
    {
        return src ? StretchBlt(x, y, width, height, src, xSrc, ySrc, width, height, rop) : PatBlt(x, y, width, height, rop);
    }
    virtual BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                            int srcHeight, DWORD rop) = 0;
    virtual BOOL TransparentBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc,
                                int srcWidth, int srcHeight, UINT key) = 0;
    virtual BOOL AlphaBlend(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                            int srcHeight, BLENDFUNCTION blend) = 0;
    // Only recording surfaces take a packed bitmap; see CDC::StretchDIBits.
    virtual BOOL StretchDIBits(int, int, int, int, const std::vector<BYTE>&, std::size_t, DWORD) { return FALSE; }
    virtual BOOL TransparentDIBits(int, int, int, int, const std::vector<BYTE>&, std::size_t, COLORREF)
    {
        return FALSE;
    }

protected:
    virtual void OnAttach() {}
    CDC* m_dc = nullptr;
};
