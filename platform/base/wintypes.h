/*
 * Gives the rest of the program the Windows integer names, colour and word packing, and the point,
 * size and rectangle types without needing the Windows headers. The plain structs hold the data,
 * start at zero and compare member by member; the C-prefixed types derive from them, add no data
 * of their own, and supply the arithmetic.
 */
#pragma once
// The plain value types of the Windows API that stored formats and drawing code speak in.
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using COLORREF = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

#ifndef TRUE
// Both constants hang on the test for TRUE alone, so a header included earlier that defines TRUE
// as a macro must supply FALSE too.
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
#endif

// Red lies in the lowest byte: RGB(255, 128, 0) gives 0x000080FF. The widening before each shift
// keeps the arithmetic unsigned, and the top byte stays 0.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

constexpr WORD LOWORD(DWORD v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// MAKELONG(0x5678, 0x1234) gives 0x12345678; LOWORD and HIWORD take the same halves out again.
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }

struct POINT {
    LONG x = 0;
    LONG y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

// Right and bottom edges are exclusive, as in GDI.
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};

struct CPoint : POINT {
    constexpr CPoint() = default;
    constexpr CPoint(LONG px, LONG py) { x = px; y = py; }
    constexpr CPoint(const POINT& p) { x = p.x; y = p.y; }
    CPoint operator+(const POINT& o) const { return {x + o.x, y + o.y}; }
    CPoint operator-(const POINT& o) const { return {x - o.x, y - o.y}; }
    void Offset(LONG dx, LONG dy) { x += dx; y += dy; }
};

struct CSize : SIZE {
    constexpr CSize() = default;
    constexpr CSize(LONG w, LONG h) { cx = w; cy = h; }
    constexpr CSize(const SIZE& s) { cx = s.cx; cy = s.cy; }
};

struct CRect : RECT {
    constexpr CRect() = default;
    constexpr CRect(LONG l, LONG t, LONG r, LONG b) { left = l; top = t; right = r; bottom = b; }
    constexpr CRect(const RECT& r) : RECT(r) {}
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    // A rectangle with swapped edges counts as empty too, so call NormalizeRect first when the
    // corners may come in any order.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool PtInRect(const POINT& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    CPoint TopLeft() const { return {left, top}; }
    CPoint BottomRight() const { return {right, bottom}; }
    // Integer division rounds toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    void OffsetRect(LONG dx, LONG dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void InflateRect(LONG dx, LONG dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
    void NormalizeRect()
    {
        if (left > right) { LONG t = left; left = right; right = t; }
        if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
    }
    bool IntersectRect(const RECT& a, const RECT& b);
    bool UnionRect(const RECT& a, const RECT& b);
};

inline bool CRect::IntersectRect(const RECT& a, const RECT& b)
{
    left = a.left > b.left ? a.left : b.left;
    top = a.top > b.top ? a.top : b.top;
    right = a.right < b.right ? a.right : b.right;
    bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    if (IsRectEmpty()) {
        *this = CRect();
        return false;
    }
    return true;
}

// An empty rectangle adds nothing, wherever it lies, so the other one is taken unchanged. When
// both are empty the result is b as it stands, not zeros, and the return is false.
inline bool CRect::UnionRect(const RECT& a, const RECT& b)
{
    const CRect ra(a), rb(b);
    if (ra.IsRectEmpty()) { *this = rb; return !IsRectEmpty(); }
    if (rb.IsRectEmpty()) { *this = ra; return true; }
    left = a.left < b.left ? a.left : b.left;
    top = a.top < b.top ? a.top : b.top;
    right = a.right > b.right ? a.right : b.right;
    bottom = a.bottom > b.bottom ? a.bottom : b.bottom;
    return true;
}
