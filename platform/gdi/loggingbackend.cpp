// The call log: one line per call, "Name(arg, arg, ...)", colours as 0xBBGGRR.
#include <cstdio>
#include <string>

#include "platform/gdi/cdc.h"
#include "platform/gdi/crgn.h"
#include "platform/gdi/dcbackend.h"
#include "platform/gdi/dcstate.h"
#include "platform/gdi/loggingdc.h"
#include "platform/gdi/painterbackend.h"
#include "platform/gdi/qtbackend.h"

namespace {

// Six digits are a minimum, not a limit: black prints as 0x000000, SRCCOPY as 0xCC0020 and
// CLR_INVALID as 0xFFFFFFFF. The longest result takes 11 bytes with its terminator, so it fits the
// buffer.
std::string Hex(DWORD v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%06X", static_cast<unsigned>(v));
    return buf;
}

// Gives "[(1,2),(3,4)]", without spaces, so that a point list stands apart from the arguments
// around it. A count of zero gives "[]" and does not touch p.
std::string Points(const POINT* p, int n)
{
    std::string s = "[";
    for (int i = 0; i < n; ++i) {
        if (i) s += ",";
        s += "(" + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ")";
    }
    return s + "]";
}

// Joins arguments that are already text, in the order given: Call("MoveTo", N(3), N(4)) gives
// "MoveTo(3, 4)". The flag, rather than a test for an empty string, decides on the separator, so
// an empty argument still keeps its place.
template <typename... A>
std::string Call(const char* name, const A&... args)
{
    std::string s = name;
    s += "(";
    bool first = true;
    auto add = [&](const std::string& a) {
        if (!first) s += ", ";
        s += a;
        first = false;
    };
    (add(args), ...);
    return s + ")";
}

// Taking long long lets the signed and unsigned 32-bit values pass without loss, and makes a BYTE
// print as a number instead of a character.
std::string N(long long v) { return std::to_string(v); }
std::string Rect(const RECT& r) { return "{" + N(r.left) + "," + N(r.top) + "," + N(r.right) + "," + N(r.bottom) + "}"; }
std::string Brush(const LOGBRUSH& b)
{
    return "brush{" + N(b.lbStyle) + "," + Hex(b.lbColor) + "," + N(static_cast<long long>(b.lbHatch)) + "}";
}

// Writes one log line for a call and then passes the call to an optional inner backend; without
// one it answers with a fixed result, mostly success. Logging comes first, so the line shows the
// arguments as they arrived. Queries such as GetPixel and GetTextExtent are not logged. LineFromTo
// and FillPixelRects keep their base versions, which decline, so that a line reaches the log as
// MoveTo and LineTo. SelectPenObject keeps its base version too, which ends in SelectPen below.
class LoggingBackend : public CDCBackend {
public:
    // The log is borrowed and must outlive this backend; inner is owned and may be null.
    LoggingBackend(std::vector<std::string>* log, std::unique_ptr<CDCBackend> inner)
        : m_log(log), m_inner(std::move(inner))
    {
    }

    BOOL IsPrinting() const override { return m_inner ? m_inner->IsPrinting() : FALSE; }
    int GetDeviceCaps(int index) const override
    {
        // With no inner backend the surface presents itself as the default screen of the base
        // class.
        return m_inner ? m_inner->GetDeviceCaps(index) : CDCBackend::GetDeviceCaps(index);
    }
    // What is drawn directly on this painter does not pass through the log.
    QPainter* Painter() override { return m_inner ? m_inner->Painter() : nullptr; }
    BOOL SelectBitmap(CBitmap* bitmap) override
    {
        Log(Call("SelectBitmap", std::string(bitmap ? "bitmap" : "default")));
        // TRUE without an inner backend, unlike the base class, so selecting a bitmap into a
        // context that only records counts as done.
        return m_inner ? m_inner->SelectBitmap(bitmap) : TRUE;
    }

    void SelectPen(const LOGPEN& p) override
    {
        Log(Call("SelectPen", N(p.lopnStyle), N(p.lopnWidth.x), Hex(p.lopnColor)));
        if (m_inner) m_inner->SelectPen(p);
    }
    void SelectBrush(const LOGBRUSH& b) override
    {
        Log(Call("SelectBrush", N(b.lbStyle), Hex(b.lbColor), N(static_cast<long long>(b.lbHatch))));
        if (m_inner) m_inner->SelectBrush(b);
    }
    void SelectFont(const LOGFONT& f) override
    {
        Log(Call("SelectFont", std::string(f.lfFaceName), N(f.lfHeight), N(f.lfWeight), N(f.lfItalic), N(f.lfEscapement)));
        if (m_inner) m_inner->SelectFont(f);
    }
// Defines a state call with one argument: T must match the base signature for override to compile,
// and fmt is N for decimal or Hex for colours. #Name makes the logged name the method's own.
#define OSTRELA_LOG_STATE1(Name, T, fmt)              \
    void Name(T v) override                           \
    {                                                 \
        Log(Call(#Name, fmt(v)));                     \
        if (m_inner) m_inner->Name(v);                \
    }
    OSTRELA_LOG_STATE1(SetROP2, int, N)
    OSTRELA_LOG_STATE1(SetBkMode, int, N)
    OSTRELA_LOG_STATE1(SetBkColor, COLORREF, Hex)
    OSTRELA_LOG_STATE1(SetTextColor, COLORREF, Hex)
    OSTRELA_LOG_STATE1(SetPolyFillMode, int, N)
    OSTRELA_LOG_STATE1(SetTextAlign, UINT, N)
    OSTRELA_LOG_STATE1(SetArcDirection, int, N)
    OSTRELA_LOG_STATE1(SetStretchBltMode, int, N)
    OSTRELA_LOG_STATE1(SetMapMode, int, N)
    OSTRELA_LOG_STATE1(SetGraphicsMode, int, N)
    OSTRELA_LOG_STATE1(SaveDC, int, N)
    OSTRELA_LOG_STATE1(RestoreDC, int, N)
#undef OSTRELA_LOG_STATE1
#define OSTRELA_LOG_STATE2(Name)                      \
    void Name(int a, int b) override                  \
    {                                                 \
        Log(Call(#Name, N(a), N(b)));                 \
        if (m_inner) m_inner->Name(a, b);             \
    }
    OSTRELA_LOG_STATE2(SetBrushOrg)
    OSTRELA_LOG_STATE2(SetWindowOrg)
    OSTRELA_LOG_STATE2(SetWindowExt)
    OSTRELA_LOG_STATE2(SetViewportOrg)
    OSTRELA_LOG_STATE2(SetViewportExt)
#undef OSTRELA_LOG_STATE2
    void SetWorldTransform(const XFORM& x) override
    {
        // %g drops trailing zeros, so the identity reads "1, 0, 0, 1, 0, 0". Six floats in this
        // form, at up to about 12 characters each, fit well within the buffer.
        char buf[160];
        std::snprintf(buf, sizeof buf, "%g, %g, %g, %g, %g, %g", x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy);
        Log(Call("SetWorldTransform", std::string(buf)));
        if (m_inner) m_inner->SetWorldTransform(x);
    }
    // The line takes its name from the caller but shows the resulting clip box and region type,
    // not the arguments of the clip call. This works because the context updates its state before
    // it tells the backend; m_dc must be attached by now.
    void ClipChanged(const char* call) override
    {
        RECT box{};
        const int type = m_dc->GetClipBox(&box);
        Log(Call(call, Rect(box), N(type)));
        if (m_inner) m_inner->ClipChanged(call);
    }

    void MoveTo(int x, int y) override
    {
        Log(Call("MoveTo", N(x), N(y)));
        if (m_inner) m_inner->MoveTo(x, y);
    }
    BOOL LineTo(int x, int y) override
    {
        Log(Call("LineTo", N(x), N(y)));
        return m_inner ? m_inner->LineTo(x, y) : TRUE;
    }
// For the calls that take one point array and its length. Without an inner backend they report
// TRUE.
#define OSTRELA_LOG_POINTS(Name)                                  \
    BOOL Name(const POINT* p, int n) override                     \
    {                                                             \
        Log(Call(#Name, Points(p, n)));                           \
        return m_inner ? m_inner->Name(p, n) : TRUE;              \
    }
    OSTRELA_LOG_POINTS(Polyline)
    OSTRELA_LOG_POINTS(PolylineTo)
    OSTRELA_LOG_POINTS(Polygon)
    OSTRELA_LOG_POINTS(PolyBezier)
    OSTRELA_LOG_POINTS(PolyBezierTo)
#undef OSTRELA_LOG_POINTS
    BOOL PolyPolyline(const POINT* p, const DWORD* counts, int n) override
    {
        // The points of all polylines lie one after another in p, so the sum of the counts is the
        // length of the array. Counts 2 and 3 log five points in one list, followed by "[2,3]",
        // which tells where to split it.
        std::string c;
        std::size_t total = 0;
        for (int i = 0; i < n; ++i) {
            c += (i ? "," : "") + N(counts[i]);
            total += counts[i];
        }
        Log(Call("PolyPolyline", Points(p, static_cast<int>(total)), "[" + c + "]"));
        return m_inner ? m_inner->PolyPolyline(p, counts, n) : TRUE;
    }
    BOOL PolyPolygon(const POINT* p, const int* counts, int n) override
    {
        std::string c;
        int total = 0;
        for (int i = 0; i < n; ++i) {
            c += (i ? "," : "") + N(counts[i]);
            total += counts[i];
        }
        Log(Call("PolyPolygon", Points(p, total), "[" + c + "]"));
        return m_inner ? m_inner->PolyPolygon(p, counts, n) : TRUE;
    }
    BOOL ArcFigure(int kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye) override
    {
        // The order matches the kind numbers of ArcFigure, 0 to 3; the mask keeps the index inside
        // the table.
        static const char* const names[] = {"Arc", "ArcTo", "Chord", "Pie"};
        Log(Call(names[kind & 3], N(l), N(t), N(r), N(b), N(xs), N(ys), N(xe), N(ye)));
        return m_inner ? m_inner->ArcFigure(kind, l, t, r, b, xs, ys, xe, ye) : TRUE;
    }
    BOOL Ellipse(int l, int t, int r, int b) override
    {
        Log(Call("Ellipse", N(l), N(t), N(r), N(b)));
        return m_inner ? m_inner->Ellipse(l, t, r, b) : TRUE;
    }
    BOOL Rectangle(int l, int t, int r, int b) override
    {
        Log(Call("Rectangle", N(l), N(t), N(r), N(b)));
        return m_inner ? m_inner->Rectangle(l, t, r, b) : TRUE;
    }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) override
    {
        Log(Call("RoundRect", N(l), N(t), N(r), N(b), N(w), N(h)));
        return m_inner ? m_inner->RoundRect(l, t, r, b, w, h) : TRUE;
    }
    void FillRect(const RECT& r, const LOGBRUSH& b) override
    {
        // The brush comes with the call and need not be the selected one, so it is written out in
        // full.
        Log(Call("FillRect", Rect(r), Brush(b)));
        if (m_inner) m_inner->FillRect(r, b);
    }
    void InvertRect(const RECT& r) override
    {
        Log(Call("InvertRect", Rect(r)));
        if (m_inner) m_inner->InvertRect(r);
    }
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) override
    {
        Log(Call("PatBlt", N(x), N(y), N(w), N(h), Hex(rop)));
        return m_inner ? m_inner->PatBlt(x, y, w, h, rop) : TRUE;
    }
    COLORREF SetPixel(int x, int y, COLORREF c) override
    {
        Log(Call("SetPixel", N(x), N(y), Hex(c)));
        // Without an inner backend the requested colour is returned, as if the pixel had taken it
        // exactly.
        return m_inner ? m_inner->SetPixel(x, y, c) : c;
    }
    // With no pixels to read, the answer is white, whatever SetPixel was given before.
    COLORREF GetPixel(int x, int y) const override { return m_inner ? m_inner->GetPixel(x, y) : 0xFFFFFF; }

// For the path calls without arguments; the name and "()" are joined into one literal at compile
// time.
#define OSTRELA_LOG_PATH(Name)                        \
    BOOL Name() override                              \
    {                                                 \
        Log(#Name "()");                              \
        return m_inner ? m_inner->Name() : TRUE;      \
    }
    OSTRELA_LOG_PATH(BeginPath)
    OSTRELA_LOG_PATH(EndPath)
    OSTRELA_LOG_PATH(AbortPath)
    OSTRELA_LOG_PATH(CloseFigure)
    OSTRELA_LOG_PATH(FillPath)
    OSTRELA_LOG_PATH(StrokePath)
    OSTRELA_LOG_PATH(StrokeAndFillPath)
#undef OSTRELA_LOG_PATH
    BOOL PathToRegion(CRgn* out) override
    {
        Log("PathToRegion()");
        if (m_inner) return m_inner->PathToRegion(out);
        // No path is kept without an inner backend, so the caller gets a valid but empty region:
        // right and bottom are exclusive, and 0 to 0 covers no pixel. out must not be null.
        out->CreateRectRgn(0, 0, 0, 0);
        return TRUE;
    }
    BOOL FillRgn(const CRgn& region, const LOGBRUSH& b) override
    {
        // Only the bounding box goes into the log, so two regions of different shape with the same
        // box give the same line.
        RECT box{};
        region.GetRgnBox(&box);
        Log(Call("FillRgn", Rect(box), Brush(b)));
        return m_inner ? m_inner->FillRgn(region, b) : TRUE;
    }
    BOOL FrameRgn(const CRgn& region, const LOGBRUSH& b, int w, int h) override
    {
        RECT box{};
        region.GetRgnBox(&box);
        Log(Call("FrameRgn", Rect(box), Brush(b), N(w), N(h)));
        return m_inner ? m_inner->FrameRgn(region, b, w, h) : TRUE;
    }
    BOOL InvertRgn(const CRgn& region) override
    {
        RECT box{};
        region.GetRgnBox(&box);
        Log(Call("InvertRgn", Rect(box)));
        return m_inner ? m_inner->InvertRgn(region) : TRUE;
    }

    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const std::string& text, const int* dx) override
    {
        // A missing rectangle is written as null, which keeps the text in fifth place. The
        // character spacing in dx is passed on but not logged.
        Log(Call("ExtTextOut", N(x), N(y), N(options), rect ? Rect(*rect) : std::string("null"), "\"" + text + "\""));
        return m_inner ? m_inner->ExtTextOut(x, y, options, rect, text, dx) : TRUE;
    }
    int DrawText(const std::string& text, RECT* rect, UINT format) override
    {
        // Logged before the inner call, which receives the rectangle by pointer and may change it,
        // as DT_CALCRECT does. rect must not be null.
        Log(Call("DrawText", "\"" + text + "\"", Rect(*rect), N(format)));
        if (m_inner) return m_inner->DrawText(text, rect, format);
        // Without an inner backend the answer is the height of a single line.
        return GetTextExtent(text).cy;
    }
    SIZE GetTextExtent(const std::string& text) const override
    {
        if (m_inner) return m_inner->GetTextExtent(text);
        // An estimate that needs no font: each byte of the text counts as half the font height
        // wide. Height -12 and "abcd" give 4 * 12 / 2 = 24 by 12. The sign is dropped because a
        // negative lfHeight only selects character height.
        const LONG h = std::abs(m_dc->State().font.lfHeight);
        return SIZE{static_cast<LONG>(text.size()) * h / 2, h};
    }
    BOOL GetTextMetrics(TEXTMETRIC* out) const override
    {
        if (m_inner) return m_inner->GetTextMetrics(out);
        // Made-up metrics in keeping with GetTextExtent: half the height is the average width.
        const LONG h = std::abs(m_dc->State().font.lfHeight);
        *out = TEXTMETRIC{};
        out->tmHeight = h;
        out->tmAscent = h * 4 / 5;
        // Taken as the remainder, so ascent and descent add up to the height despite integer
        // division: 12 gives 48 / 5 = 9 and 3.
        out->tmDescent = h - out->tmAscent;
        out->tmAveCharWidth = h / 2;
        out->tmMaxCharWidth = h;
        out->tmWeight = m_dc->State().font.lfWeight;
        return TRUE;
    }

    // Overridden so that the call is logged under its own name; the base version would turn it
    // into StretchBlt or PatBlt. The source context itself does not appear in the line, here or in
    // the other transfers.
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop) override
    {
        Log(Call("BitBlt", N(x), N(y), N(w), N(h), N(xs), N(ys), Hex(rop)));
        return m_inner ? m_inner->BitBlt(x, y, w, h, src, xs, ys, rop) : TRUE;
    }
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop) override
    {
        Log(Call("StretchBlt", N(x), N(y), N(w), N(h), N(xs), N(ys), N(ws), N(hs), Hex(rop)));
        return m_inner ? m_inner->StretchBlt(x, y, w, h, src, xs, ys, ws, hs, rop) : TRUE;
    }
    BOOL TransparentBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, UINT key) override
    {
        Log(Call("TransparentBlt", N(x), N(y), N(w), N(h), N(xs), N(ys), N(ws), N(hs), Hex(key)));
        return m_inner ? m_inner->TransparentBlt(x, y, w, h, src, xs, ys, ws, hs, key) : TRUE;
    }
    BOOL AlphaBlend(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, BLENDFUNCTION bf) override
    {
        // Of the blend function only the constant alpha and the alpha format are logged; the inner
        // backend gets all of it.
        Log(Call("AlphaBlend", N(x), N(y), N(w), N(h), N(xs), N(ys), N(ws), N(hs), N(bf.SourceConstantAlpha),
                 N(bf.AlphaFormat)));
        return m_inner ? m_inner->AlphaBlend(x, y, w, h, src, xs, ys, ws, hs, bf) : TRUE;
    }

protected:
    // Attach sets m_dc before it calls this, so the inner backend gets the same context. Without
    // this step it would have no state to read when it draws.
    void OnAttach() override
    {
        if (m_inner) m_inner->Attach(m_dc);
    }

private:
    void Log(std::string line) { m_log->push_back(std::move(line)); }

    // Not owned; lines are appended and earlier ones are left alone.
    std::vector<std::string>* m_log;
    // Null when the context only records; calls are tested against this before they are passed on.
    std::unique_ptr<CDCBackend> m_inner;
};

}  // namespace

// A context that records without drawing. A null log gives no context, and the log must live as
// long as the context does.
std::unique_ptr<CDC> CreateLoggingDC(std::vector<std::string>* log)
{
    if (!log) return nullptr;
    return std::make_unique<CDC>(std::make_unique<LoggingBackend>(log, nullptr));
}

// A context that records and also draws on the image through a painter backend. A missing log, a
// missing image or an image without pixels gives no context.
std::unique_ptr<CDC> CreateLoggingImageDC(std::vector<std::string>* log, QImage* image)
{
    if (!log || !image || image->isNull()) return nullptr;
    return std::make_unique<CDC>(std::make_unique<LoggingBackend>(log, std::make_unique<PainterBackend>(image)));
}
