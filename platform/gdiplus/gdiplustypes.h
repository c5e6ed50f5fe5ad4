/*
 * Supplies the plain values the GDI+ layer passes around: status codes, enumerations, packed
 * colours, float and integer geometry, and an affine matrix. Points and rectangles are open
 * structs, while Color and Matrix keep their numbers private behind accessors. Brushes store
 * colours and matrices by value, and the Qt side reads a matrix through Elements(), so the order
 * of its six numbers is shared between them.
 */
#pragma once
// Value types and enumerations of the GDI+ subset, with the numeric values that stored fills
// use (wrap modes, hatch styles, blend modes).
#include <cstdint>

#include "platform/base/wintypes.h"

namespace Gdiplus {

using REAL = float;
using ARGB = std::uint32_t;
using PixelFormat = int;

// Ok is zero, so a status tested as a condition is true on failure.
enum Status { Ok = 0, GenericError = 1, InvalidParameter = 2, OutOfMemory = 3, ObjectBusy = 4, NotImplemented = 6,
              WrongState = 8, FileNotFound = 10, UnknownImageFormat = 13 };
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5,
            UnitMillimeter = 6 };
enum SmoothingMode { SmoothingModeDefault = 0, SmoothingModeHighSpeed = 1, SmoothingModeHighQuality = 2,
                     SmoothingModeNone = 3, SmoothingModeAntiAlias = 4 };
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
// The flips combine as bits (1 | 2 = 3), but clamp is a separate value, not another flag.
enum WrapMode { WrapModeTile = 0, WrapModeTileFlipX = 1, WrapModeTileFlipY = 2, WrapModeTileFlipXY = 3,
                WrapModeClamp = 4 };
enum LinearGradientMode { LinearGradientModeHorizontal = 0, LinearGradientModeVertical = 1,
                          LinearGradientModeForwardDiagonal = 2, LinearGradientModeBackwardDiagonal = 3 };
// Flat, round and triangle have the same numbers in LineCap and DashCap; square (1) has no dash
// counterpart.
enum LineCap { LineCapFlat = 0, LineCapSquare = 1, LineCapRound = 2, LineCapTriangle = 3 };
enum DashCap { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };
enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };
enum DashStyle { DashStyleSolid = 0, DashStyleDash = 1, DashStyleDot = 2, DashStyleDashDot = 3,
                 DashStyleDashDotDot = 4 };
enum CombineMode { CombineModeReplace = 0, CombineModeIntersect = 1, CombineModeUnion = 2, CombineModeXor = 3,
                   CombineModeExclude = 4, CombineModeComplement = 5 };
enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
enum ColorAdjustType { ColorAdjustTypeDefault = 0, ColorAdjustTypeBitmap = 1 };
// Joining both modes with | gives the int 3, which has no enumerator here and needs a cast back.
enum ImageLockMode { ImageLockModeRead = 1, ImageLockModeWrite = 2 };
enum BrushType { BrushTypeSolidColor = 0, BrushTypeHatchFill = 1, BrushTypeTextureFill = 2,
                 BrushTypePathGradient = 3, BrushTypeLinearGradient = 4 };
// Only the first style is numbered and the rest count up from it, so inserting or reordering one
// shifts every later value, and stored fills would then name other patterns.
enum HatchStyle {
    HatchStyleHorizontal = 0, HatchStyleVertical, HatchStyleForwardDiagonal, HatchStyleBackwardDiagonal,
    HatchStyleCross, HatchStyleDiagonalCross, HatchStyle05Percent, HatchStyle10Percent, HatchStyle20Percent,
    HatchStyle25Percent, HatchStyle30Percent, HatchStyle40Percent, HatchStyle50Percent, HatchStyle60Percent,
    HatchStyle70Percent, HatchStyle75Percent, HatchStyle80Percent, HatchStyle90Percent,
    HatchStyleLightDownwardDiagonal, HatchStyleLightUpwardDiagonal, HatchStyleDarkDownwardDiagonal,
    HatchStyleDarkUpwardDiagonal, HatchStyleWideDownwardDiagonal, HatchStyleWideUpwardDiagonal,
    HatchStyleLightVertical, HatchStyleLightHorizontal, HatchStyleNarrowVertical, HatchStyleNarrowHorizontal,
    HatchStyleDarkVertical, HatchStyleDarkHorizontal, HatchStyleDashedDownwardDiagonal,
    HatchStyleDashedUpwardDiagonal, HatchStyleDashedHorizontal, HatchStyleDashedVertical,
    HatchStyleSmallConfetti, HatchStyleLargeConfetti, HatchStyleZigZag, HatchStyleWave,
    HatchStyleDiagonalBrick, HatchStyleHorizontalBrick, HatchStyleWeave, HatchStylePlaid, HatchStyleDivot,
    HatchStyleDottedGrid, HatchStyleDottedDiamond, HatchStyleShingle, HatchStyleTrellis, HatchStyleSphere,
    HatchStyleSmallGrid, HatchStyleSmallCheckerBoard, HatchStyleLargeCheckerBoard,
    HatchStyleOutlinedDiamond, HatchStyleSolidDiamond,
    // One past the last style, 53 here; HatchBrush rejects values from this one up, so it must
    // stay at the end.
    HatchStyleTotal
};

inline constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
inline constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
inline constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
// Colour channels are already multiplied by alpha here, so translucent pixels cannot be swapped
// with PixelFormat32bppARGB unconverted.
inline constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

class Color {
public:
    constexpr Color() = default;
    constexpr Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
    // Alpha comes first, not last.
    constexpr Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
    // Explicit, so that a bare integer such as a COLORREF, which holds red and blue the other way
    // round, does not turn into a Color silently.
    constexpr explicit Color(ARGB argb) : m_argb(argb) {}
    static constexpr ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b)
    {
        // Each byte is widened to unsigned before shifting, since a plain BYTE would promote to
        // signed int and 255 << 24 does not fit there. For example (255, 0x12, 0x34, 0x56) gives
        // 0xFF123456.
        return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
    }
    constexpr BYTE GetA() const { return BYTE(m_argb >> 24); }
    // The cast drops the higher channels: 0xFF123456 >> 16 is 0xFF12, which leaves 0x12.
    constexpr BYTE GetR() const { return BYTE(m_argb >> 16); }
    constexpr BYTE GetG() const { return BYTE(m_argb >> 8); }
    constexpr BYTE GetB() const { return BYTE(m_argb); }
    constexpr ARGB GetValue() const { return m_argb; }
    void SetValue(ARGB v) { m_argb = v; }
    void SetFromCOLORREF(COLORREF c) { m_argb = MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c)); }
    // Alpha is lost here, and SetFromCOLORREF always sets 255, so a round trip makes a translucent
    // colour opaque.
    constexpr COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }
    friend constexpr bool operator==(const Color&, const Color&) = default;

private:
    // Opaque black, not transparent.
    ARGB m_argb = 0xFF000000u;
};

struct PointF {
    REAL X = 0, Y = 0;
    constexpr PointF() = default;
    constexpr PointF(REAL x, REAL y) : X(x), Y(y) {}
};
struct Point {
    int X = 0, Y = 0;
    constexpr Point() = default;
    constexpr Point(int x, int y) : X(x), Y(y) {}
};
struct SizeF {
    REAL Width = 0, Height = 0;
};
struct RectF {
    REAL X = 0, Y = 0, Width = 0, Height = 0;
    constexpr RectF() = default;
    constexpr RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
    REAL GetLeft() const { return X; }
    REAL GetTop() const { return Y; }
    // Derived from the size: X = 10 and Width = 5 give 15. A negative width is not normalised and
    // puts right before left.
    REAL GetRight() const { return X + Width; }
    REAL GetBottom() const { return Y + Height; }
};
struct Rect {
    int X = 0, Y = 0, Width = 0, Height = 0;
    constexpr Rect() = default;
    constexpr Rect(int x, int y, int w, int h) : X(x), Y(y), Width(w), Height(h) {}
    int GetLeft() const { return X; }
    int GetTop() const { return Y; }
    int GetRight() const { return X + Width; }
    int GetBottom() const { return Y + Height; }
};

// Locked pixels: Scan0 points at the first row, Stride bytes apart.
struct BitmapData {
    UINT Width = 0;
    UINT Height = 0;
    int Stride = 0;
    // Declared as int because the member takes over the alias's name inside this struct.
    int PixelFormat = 0;  // a PixelFormat value
    void* Scan0 = nullptr;
};

// An affine matrix: x' = x*m11 + y*m21 + dx, y' = x*m12 + y*m22 + dy.
class Matrix {
public:
    Matrix() = default;
    Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) : m_e{m11, m12, m21, m22, dx, dy} {}
    Status GetElements(REAL* out) const
    {
        // The caller must provide room for six values.
        for (int i = 0; i < 6; ++i) out[i] = m_e[i];
        return Ok;
    }
    // Points into this matrix, so it must not outlive it.
    const REAL* Elements() const { return m_e; }
    REAL OffsetX() const { return m_e[4]; }
    REAL OffsetY() const { return m_e[5]; }
    Status Reset()
    {
        *this = Matrix();
        return Ok;
    }
    Status Multiply(const Matrix* other, MatrixOrder order = MatrixOrderPrepend);
    Status Translate(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status Scale(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status Rotate(REAL degrees, MatrixOrder order = MatrixOrderPrepend);
    Status Invert();
    BOOL IsIdentity() const;
    BOOL IsInvertible() const;
    void TransformPoint(REAL& x, REAL& y) const
    {
        // The new x waits in nx because the y line still needs the old one. With elements {0, 1,
        // -1, 0, 0, 0}, (1, 0) becomes (0, 1); overwriting x first would give (0, 0).
        const REAL nx = x * m_e[0] + y * m_e[2] + m_e[4];
        y = x * m_e[1] + y * m_e[3] + m_e[5];
        x = nx;
    }
    Status TransformPoints(PointF* points, int count = 1) const
    {
        for (int i = 0; i < count; ++i) TransformPoint(points[i].X, points[i].Y);
        return Ok;
    }
    // The caller owns the copy and must delete it.
    Matrix* Clone() const { return new Matrix(*this); }

private:
    // The identity, which Reset relies on when it assigns a default matrix.
    REAL m_e[6] = {1, 0, 0, 1, 0, 0};
};

}  // namespace Gdiplus
