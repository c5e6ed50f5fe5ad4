/*
 * Keeps the state of a device context in DCState and hands the drawing to a CDCBackend. Setters
 * update the state, tell the backend and return the former value; drawing calls check their
 * arguments, forward them and keep the current position here. Mapping changes pass through
 * MappingChanged, which folds window, viewport and world transform into the one matrix used for
 * converting points and clip rectangles. The clip is held in device coordinates. Without a backend
 * the mode and mapping setters still work, while drawing calls that return a result report
 * failure.
 */
#include "platform/gdi/cdc.h"

#include <cmath>
#include <cstring>

#include <QRegion>

#include "platform/gdi/cbitmap.h"
#include "platform/gdi/cbrush.h"
#include "platform/gdi/cfont.h"
#include "platform/gdi/cpen.h"
#include "platform/gdi/crgn.h"
#include "platform/gdi/dcbackend.h"
#include "platform/gdi/dcstate.h"
#include "platform/gdi/painterbackend.h"
#include "platform/gdi/qtaccess.h"

namespace {

// Logical units per inch of the fixed mapping modes.
constexpr int kLoMetricPerInch = 254;
constexpr int kHiMetricPerInch = 2540;
constexpr int kLoEnglishPerInch = 100;
constexpr int kHiEnglishPerInch = 1000;
constexpr int kTwipsPerInch = 1440;
// Extent of the drawable area assumed when a clip must be complemented.
constexpr int kSurfaceLimit = 1 << 28;

// Zero marks a mode without a fixed scale; SetMapMode relies on it to skip the fixed-scale branch.
int UnitsPerInch(int mode)
{
    switch (mode) {
    case MM_LOMETRIC: return kLoMetricPerInch;
    case MM_HIMETRIC: return kHiMetricPerInch;
    case MM_LOENGLISH: return kLoEnglishPerInch;
    case MM_HIENGLISH: return kHiEnglishPerInch;
    case MM_TWIPS: return kTwipsPerInch;
    default: return 0;
    }
}

// A negative count means the text runs to its terminator. Null text has length 0 whatever the
// count, so callers can put an empty string in its place without reading past it.
int StrLen(const char* text, int count)
{
    if (!text) return 0;
    return count < 0 ? static_cast<int>(std::strlen(text)) : count;
}

}  // namespace

// Finds where the ray from the centre through (xe, ye) meets the ellipse. Dividing by the radii
// first turns the ellipse into a unit circle, so the angle fits the cosine and sine below. In the
// box 0, 0, 100, 50 the point (200, 25) gives angle 0 and the result (100, 25). A flat box has a
// zero radius and divides by 1 instead.
CPoint DCState::ArcToEnd(int l, int t, int r, int b, int xe, int ye)
{
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
    const double rx = std::fabs(r - l) / 2.0, ry = std::fabs(b - t) / 2.0;
    const double a = std::atan2((ye - cy) / (ry > 0 ? ry : 1), (xe - cx) / (rx > 0 ? rx : 1));
    return CPoint(Round(cx + rx * std::cos(a)), Round(cy + ry * std::sin(a)));
}

// Halves go up, not away from zero: 2.5 gives 3 and -2.5 gives -2. The limits are tested before
// the cast because converting a double outside the integer's range is undefined.
LONG DCState::Round(double v)
{
    const double r = std::floor(v + 0.5);
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483648.0) return static_cast<LONG>(-2147483647 - 1);
    return static_cast<LONG>(r);
}

// The length of a logical unit step along x once it is mapped to the device, so rotation does not
// change it: m11 = 0 and m12 = 2 still give 2. ScaleY does the same for y.
double DCState::ScaleX() const { return std::hypot(m11, m12); }
double DCState::ScaleY() const { return std::hypot(m21, m22); }

// Stock objects fill the pen, brush and font from the start, and the selectors refuse null, so
// these three can be dereferenced at any time. The casts are unchecked: each stock index must
// yield the kind it is cast to.
CDC::CDC() : m_state(std::make_unique<DCState>())
{
    m_state->penObj = static_cast<CPen*>(GetStockObject(BLACK_PEN));
    m_state->brushObj = static_cast<CBrush*>(GetStockObject(WHITE_BRUSH));
    m_state->fontObj = static_cast<CFont*>(GetStockObject(SYSTEM_FONT));
    m_state->pen = m_state->penObj->Log();
    m_state->brush = m_state->brushObj->Log();
    m_state->font = m_state->fontObj->Log();
}

// The default constructor runs first, so the stock selections are in place when the backend is
// attached.
CDC::CDC(std::unique_ptr<CDCBackend> backend) : CDC() { ReplaceBackend(std::move(backend)); }

CDC::~CDC() = default;

void CDC::ReplaceBackend(std::unique_ptr<CDCBackend> backend)
{
    // The former backend is destroyed before the new one is attached. Modes and selections made
    // earlier are not sent again from here.
    m_backend = std::move(backend);
    if (m_backend) m_backend->Attach(this);
}

BOOL CDC::CreateCompatibleDC(CDC*)
{
    // The context passed in is not consulted; the memory backend is the same for any of them. The
    // state set so far is kept.
    ReplaceBackend(CreateMemoryBackend());
    return m_backend ? TRUE : FALSE;
}

BOOL CDC::DeleteDC()
{
    // Only the backend goes. State and saved levels stay readable, and a second call also returns
    // TRUE.
    m_backend.reset();
    return TRUE;
}

BOOL CDC::IsPrinting() const { return m_backend ? m_backend->IsPrinting() : FALSE; }

// Selection ---------------------------------------------------------------------------------

CPen* CDC::SelectObject(CPen* pen)
{
    if (!pen) return nullptr;
    CPen* old = m_state->penObj;
    m_state->penObj = pen;
    // The description is copied at selection, so a pen recreated while selected shows its new look
    // after it is selected again. The pointer is kept without ownership: the pen must outlive its
    // selection.
    m_state->pen = pen->Log();
    if (m_backend) m_backend->SelectPenObject(*pen, m_state->pen);
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    if (!brush) return nullptr;
    CBrush* old = m_state->brushObj;
    m_state->brushObj = brush;
    m_state->brush = brush->Log();
    // Unlike the pen, the brush reaches the backend as a description alone; the font below is
    // handled the same way.
    if (m_backend) m_backend->SelectBrush(m_state->brush);
    return old;
}

CFont* CDC::SelectObject(CFont* font)
{
    if (!font) return nullptr;
    CFont* old = m_state->fontObj;
    m_state->fontObj = font;
    m_state->font = font->Log();
    if (m_backend) m_backend->SelectFont(m_state->font);
    return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    // Here the backend decides first, and a refusal leaves the former bitmap selected. Null is
    // therefore also the answer to a failure, not just to the lack of a former bitmap.
    if (!m_backend || !m_backend->SelectBitmap(bitmap)) return nullptr;
    CBitmap* old = m_state->bitmapObj;
    m_state->bitmapObj = bitmap;
    return old;
}

// A region is copied into the clip rather than held, so the result is a region type and not the
// object selected before.
int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

CGdiObject* CDC::SelectStockObject(int index)
{
    CGdiObject* object = GetStockObject(index);
    if (!object) return nullptr;
    // The kind test is what makes the downcasts valid. A stock object of another kind is not
    // selected.
    switch (object->GetKind()) {
    case CGdiObject::Kind::Pen: return SelectObject(static_cast<CPen*>(object));
    case CGdiObject::Kind::Brush: return SelectObject(static_cast<CBrush*>(object));
    case CGdiObject::Kind::Font: return SelectObject(static_cast<CFont*>(object));
    default: return nullptr;
    }
}

CPen* CDC::GetCurrentPen() const { return m_state->penObj; }
CBrush* CDC::GetCurrentBrush() const { return m_state->brushObj; }
CFont* CDC::GetCurrentFont() const { return m_state->fontObj; }
CBitmap* CDC::GetCurrentBitmap() const { return m_state->bitmapObj; }

// Modes -------------------------------------------------------------------------------------

int CDC::SetROP2(int mode)
{
    // Zero reports a refused mode, and the range test relies on the raster operations being
    // numbered without gaps.
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    const int old = m_state->rop2;
    m_state->rop2 = mode;
    if (m_backend) m_backend->SetROP2(mode);
    return old;
}
int CDC::GetROP2() const { return m_state->rop2; }

int CDC::SetBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    const int old = m_state->bkMode;
    m_state->bkMode = mode;
    if (m_backend) m_backend->SetBkMode(mode);
    return old;
}
int CDC::GetBkMode() const { return m_state->bkMode; }

COLORREF CDC::SetBkColor(COLORREF colour)
{
    const COLORREF old = m_state->bkColor;
    // The state drops the top byte, so GetBkColor gives plain RGB; the backend receives the colour
    // as passed. SetTextColor works alike.
    m_state->bkColor = colour & 0xFFFFFF;
    if (m_backend) m_backend->SetBkColor(colour);
    return old;
}
COLORREF CDC::GetBkColor() const { return m_state->bkColor; }

COLORREF CDC::SetTextColor(COLORREF colour)
{
    const COLORREF old = m_state->textColor;
    m_state->textColor = colour & 0xFFFFFF;
    if (m_backend) m_backend->SetTextColor(colour);
    return old;
}
COLORREF CDC::GetTextColor() const { return m_state->textColor; }

int CDC::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING) return 0;
    const int old = m_state->polyFillMode;
    m_state->polyFillMode = mode;
    if (m_backend) m_backend->SetPolyFillMode(mode);
    return old;
}
int CDC::GetPolyFillMode() const { return m_state->polyFillMode; }

UINT CDC::SetTextAlign(UINT align)
{
    const UINT old = m_state->textAlign;
    // The flags are stored unchecked. ExtTextOut reads TA_UPDATECP from here to decide whether the
    // current position places the text.
    m_state->textAlign = align;
    if (m_backend) m_backend->SetTextAlign(align);
    return old;
}
UINT CDC::GetTextAlign() const { return m_state->textAlign; }

int CDC::SetArcDirection(int direction)
{
    if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE) return 0;
    const int old = m_state->arcDirection;
    m_state->arcDirection = direction;
    if (m_backend) m_backend->SetArcDirection(direction);
    return old;
}
int CDC::GetArcDirection() const { return m_state->arcDirection; }

int CDC::SetStretchBltMode(int mode)
{
    const int old = m_state->stretchMode;
    m_state->stretchMode = mode;
    if (m_backend) m_backend->SetStretchBltMode(mode);
    return old;
}
int CDC::GetStretchBltMode() const { return m_state->stretchMode; }

CPoint CDC::SetBrushOrg(int x, int y)
{
    const CPoint old = m_state->brushOrg;
    m_state->brushOrg = CPoint(x, y);
    if (m_backend) m_backend->SetBrushOrg(x, y);
    return old;
}
CPoint CDC::GetBrushOrg() const { return m_state->brushOrg; }

// Mapping -----------------------------------------------------------------------------------

void CDC::MappingChanged()
{
    // Combines the world transform, then the window-to-viewport scale, into one matrix. With a
    // window extent of 254 and viewport extents of 96 and -96, sx is about 0.378 and sy its
    // negative, so logical (254, 254) lands on device (96, -96). Any setter that touches these
    // inputs must call this, or conversions go on with the old matrix.
    DCState& s = *m_state;
    const double sx = s.windowExt.cx ? static_cast<double>(s.viewportExt.cx) / s.windowExt.cx : 1.0;
    const double sy = s.windowExt.cy ? static_cast<double>(s.viewportExt.cy) / s.windowExt.cy : 1.0;
    // The window origin is scaled before it is subtracted, so that this logical point lands
    // exactly on the viewport origin.
    const double tx = s.viewportOrg.x - s.windowOrg.x * sx;
    const double ty = s.viewportOrg.y - s.windowOrg.y * sy;
    // Outside the advanced mode the default XFORM, the identity, stands in for the stored world
    // transform.
    XFORM w;
    if (s.graphicsMode == GM_ADVANCED) w = s.world;
    s.m11 = w.eM11 * sx;
    s.m21 = w.eM21 * sx;
    s.dx = w.eDx * sx + tx;
    s.m12 = w.eM12 * sy;
    s.m22 = w.eM22 * sy;
    s.dy = w.eDy * sy + ty;
    // Holds for a pure shift by whole pixels. The comparisons are exact on purpose, and the 1e9
    // bound keeps the offsets within a 32-bit integer.
    s.translationOnly = s.m11 == 1.0 && s.m22 == 1.0 && s.m12 == 0.0 && s.m21 == 0.0 &&
                        s.dx == std::floor(s.dx) && s.dy == std::floor(s.dy) && std::fabs(s.dx) < 1e9 &&
                        std::fabs(s.dy) < 1e9;
    s.identity = s.translationOnly && s.dx == 0.0 && s.dy == 0.0;
}

int CDC::SetMapMode(int mode)
{
    // Relies on the mapping modes being numbered in one run from MM_TEXT to MM_ANISOTROPIC.
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    DCState& s = *m_state;
    const int old = s.mapMode;
    s.mapMode = mode;
    if (mode == MM_TEXT) {
        s.windowExt = CSize(1, 1);
        s.viewportExt = CSize(1, 1);
    } else if (const int perInch = UnitsPerInch(mode)) {
        s.windowExt = CSize(perInch, perInch);
        // The negative height turns the y axis upwards, as the fixed-scale modes require. One inch
        // of logical units in the window equals one inch of pixels in the viewport.
        s.viewportExt = CSize(GetDeviceCaps(LOGPIXELSX), -GetDeviceCaps(LOGPIXELSY));
    } else if (mode == MM_ISOTROPIC && old != MM_ANISOTROPIC && old != MM_ISOTROPIC) {
        // Coming from MM_TEXT or a fixed-scale mode, the isotropic mode starts with 0.1 mm units.
        // Between the two free modes the extents are kept, and the anisotropic mode takes over
        // those of the mode before it.
        s.windowExt = CSize(kLoMetricPerInch, kLoMetricPerInch);
        s.viewportExt = CSize(GetDeviceCaps(LOGPIXELSX), -GetDeviceCaps(LOGPIXELSY));
    }
    // The matrix is rebuilt before the backend is told, so a backend that looks at the state finds
    // it up to date.
    MappingChanged();
    if (m_backend) m_backend->SetMapMode(mode);
    return old;
}
int CDC::GetMapMode() const { return m_state->mapMode; }

CPoint CDC::SetWindowOrg(int x, int y)
{
    const CPoint old = m_state->windowOrg;
    m_state->windowOrg = CPoint(x, y);
    MappingChanged();
    if (m_backend) m_backend->SetWindowOrg(x, y);
    return old;
}
CPoint CDC::GetWindowOrg() const { return m_state->windowOrg; }
CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    const CPoint o = m_state->windowOrg;
    // Going through SetWindowOrg keeps the matrix and the backend in step and returns the origin
    // from before the move.
    return SetWindowOrg(o.x + dx, o.y + dy);
}

// Shrinks the viewport extent on one axis so that both axes get the same scale. A window of 100 x
// 100 with a viewport of 200 x -50 has scales 2 and 0.5; the smaller wins and the viewport becomes
// 50 x -50. The signs are put back so the axis directions survive. It does nothing in other modes
// or when a window extent is 0, as it divides by them.
static void FitIsotropic(DCState& s)
{
    if (s.mapMode != MM_ISOTROPIC || !s.windowExt.cx || !s.windowExt.cy) return;
    const double ax = std::fabs(static_cast<double>(s.viewportExt.cx) / s.windowExt.cx);
    const double ay = std::fabs(static_cast<double>(s.viewportExt.cy) / s.windowExt.cy);
    const double k = std::min(ax, ay);
    const int signX = (s.viewportExt.cx < 0) ? -1 : 1;
    const int signY = (s.viewportExt.cy < 0) ? -1 : 1;
    s.viewportExt.cx = signX * DCState::Round(std::fabs(static_cast<double>(s.windowExt.cx)) * k);
    s.viewportExt.cy = signY * DCState::Round(std::fabs(static_cast<double>(s.windowExt.cy)) * k);
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    const CSize old = m_state->windowExt;
    if (m_state->mapMode != MM_ISOTROPIC && m_state->mapMode != MM_ANISOTROPIC) {
        // The extent stays fixed here, but a metafile records it all the same: the mode it is
        // played in decides (a placeable metafile sets no mode of its own).
        if (m_backend && cx != 0 && cy != 0) m_backend->SetWindowExt(cx, cy);
        return old;
    }
    // A zero extent would make the scale meaningless, so it is refused and an empty size returned
    // in place of the old extent.
    if (cx == 0 || cy == 0) return CSize();
    m_state->windowExt = CSize(cx, cy);
    FitIsotropic(*m_state);
    MappingChanged();
    // The backend gets the extents as asked for; the fitting for the isotropic mode changes the
    // viewport extent in the state alone.
    if (m_backend) m_backend->SetWindowExt(cx, cy);
    return old;
}
CSize CDC::GetWindowExt() const { return m_state->windowExt; }

CPoint CDC::SetViewportOrg(int x, int y)
{
    const CPoint old = m_state->viewportOrg;
    m_state->viewportOrg = CPoint(x, y);
    MappingChanged();
    if (m_backend) m_backend->SetViewportOrg(x, y);
    return old;
}
CPoint CDC::GetViewportOrg() const { return m_state->viewportOrg; }
CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    const CPoint o = m_state->viewportOrg;
    return SetViewportOrg(o.x + dx, o.y + dy);
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    const CSize old = m_state->viewportExt;
    // In the other modes the call is ignored without telling the backend, unlike SetWindowExt.
    if (m_state->mapMode != MM_ISOTROPIC && m_state->mapMode != MM_ANISOTROPIC) return old;
    if (cx == 0 || cy == 0) return CSize();
    m_state->viewportExt = CSize(cx, cy);
    // The fit may change the extent just set, so GetViewportExt can differ from what was passed.
    FitIsotropic(*m_state);
    MappingChanged();
    if (m_backend) m_backend->SetViewportExt(cx, cy);
    return old;
}
CSize CDC::GetViewportExt() const { return m_state->viewportExt; }

int CDC::SetGraphicsMode(int mode)
{
    if (mode != GM_COMPATIBLE && mode != GM_ADVANCED) return 0;
    const int old = m_state->graphicsMode;
    // Leaving the advanced mode needs the identity transform, as GDI insists.
    if (mode == GM_COMPATIBLE && !(m_state->world == XFORM{})) return 0;
    m_state->graphicsMode = mode;
    MappingChanged();
    if (m_backend) m_backend->SetGraphicsMode(mode);
    return old;
}
int CDC::GetGraphicsMode() const { return m_state->graphicsMode; }

BOOL CDC::SetWorldTransform(const XFORM* xform)
{
    if (!xform || m_state->graphicsMode != GM_ADVANCED) return FALSE;
    // Worked out in double to keep precision. A matrix that flattens the plane is refused because
    // DPtoLP has to divide by the determinant: 1, 2, 2, 4 gives 1 * 4 - 2 * 2 = 0.
    const double det = static_cast<double>(xform->eM11) * xform->eM22 - static_cast<double>(xform->eM12) * xform->eM21;
    if (det == 0.0 || !std::isfinite(det)) return FALSE;
    m_state->world = *xform;
    MappingChanged();
    if (m_backend) m_backend->SetWorldTransform(*xform);
    return TRUE;
}

// The order matters. If a shifts by 10 in x and b doubles, eDx is 10 * 2 + 0 = 20; with the two
// exchanged it is 0 * 1 + 10 = 10.
static XFORM Multiply(const XFORM& a, const XFORM& b)
{
    // a then b.
    XFORM r;
    r.eM11 = a.eM11 * b.eM11 + a.eM12 * b.eM21;
    r.eM12 = a.eM11 * b.eM12 + a.eM12 * b.eM22;
    r.eM21 = a.eM21 * b.eM11 + a.eM22 * b.eM21;
    r.eM22 = a.eM21 * b.eM12 + a.eM22 * b.eM22;
    r.eDx = a.eDx * b.eM11 + a.eDy * b.eM21 + b.eDx;
    r.eDy = a.eDx * b.eM12 + a.eDy * b.eM22 + b.eDy;
    return r;
}

BOOL CDC::ModifyWorldTransform(const XFORM* xform, DWORD mode)
{
    if (m_state->graphicsMode != GM_ADVANCED) return FALSE;
    XFORM next;
    switch (mode) {
    case MWT_IDENTITY: next = XFORM{}; break;
    // Left multiplication applies the new transform before the current one, right multiplication
    // after it. Both need a matrix; the identity mode ignores the argument.
    case MWT_LEFTMULTIPLY: if (!xform) return FALSE; next = Multiply(*xform, m_state->world); break;
    case MWT_RIGHTMULTIPLY: if (!xform) return FALSE; next = Multiply(m_state->world, *xform); break;
    default: return FALSE;
    }
    // The product passes the same determinant test as a matrix set directly. On refusal the
    // current transform stays, and the backend sees the complete result rather than the step.
    return SetWorldTransform(&next);
}

BOOL CDC::GetWorldTransform(XFORM* out) const
{
    if (!out) return FALSE;
    *out = m_state->world;
    return TRUE;
}

void CDC::LPtoDP(POINT* points, int count) const
{
    if (!points) return;
    for (int i = 0; i < count; ++i) points[i] = m_state->ToDevice(points[i].x, points[i].y);
}

void CDC::LPtoDP(RECT* rect) const
{
    if (!rect) return;
    // Treats the rectangle as its two corner points, which relies on left, top, right and bottom
    // lying in that order as in two POINTs. The result may have its edges swapped when an axis is
    // flipped.
    LPtoDP(reinterpret_cast<POINT*>(rect), 2);
}

void CDC::LPtoDP(SIZE* size) const
{
    if (!size) return;
    const DCState& s = *m_state;
    // A size has no position, so the origins play no part, and the world transform is not applied.
    // The absolute ratio keeps the sign of the size even where the axis points up: at extents 254
    // and -96 a height of 254 becomes 96.
    size->cx = DCState::Round(size->cx * std::fabs(static_cast<double>(s.viewportExt.cx) / s.windowExt.cx));
    size->cy = DCState::Round(size->cy * std::fabs(static_cast<double>(s.viewportExt.cy) / s.windowExt.cy));
}

void CDC::DPtoLP(POINT* points, int count) const
{
    if (!points) return;
    const DCState& s = *m_state;
    // Inverts the matrix built by MappingChanged: the offset is taken off first, then the 2x2 part
    // is undone. With a zero determinant there is no inverse and the points are left as they are.
    const double det = s.m11 * s.m22 - s.m12 * s.m21;
    if (det == 0.0) return;
    for (int i = 0; i < count; ++i) {
        const double x = points[i].x - s.dx;
        const double y = points[i].y - s.dy;
        points[i].x = DCState::Round((x * s.m22 - y * s.m21) / det);
        points[i].y = DCState::Round((y * s.m11 - x * s.m12) / det);
    }
}

void CDC::DPtoLP(RECT* rect) const
{
    if (!rect) return;
    DPtoLP(reinterpret_cast<POINT*>(rect), 2);
}

void CDC::DPtoLP(SIZE* size) const
{
    if (!size) return;
    const DCState& s = *m_state;
    size->cx = DCState::Round(size->cx * std::fabs(static_cast<double>(s.windowExt.cx) / s.viewportExt.cx));
    size->cy = DCState::Round(size->cy * std::fabs(static_cast<double>(s.windowExt.cy) / s.viewportExt.cy));
}

int CDC::GetDeviceCaps(int index) const
{
    return m_backend ? m_backend->GetDeviceCaps(index) : 0;
}

int CDC::SaveDC()
{
    // The copy shares the clip region with the live state. That works because the clip methods
    // install a new RegionData instead of editing the one in use.
    m_saved.push_back(std::make_unique<DCState>(*m_state));
    const int level = static_cast<int>(m_saved.size());
    if (m_backend) m_backend->SaveDC(level);
    return level;
}

BOOL CDC::RestoreDC(int saved)
{
    const int depth = static_cast<int>(m_saved.size());
    // Negative numbers count back from the newest level. With three saved, -1 means level 3 and -2
    // means level 2, while a positive number names its level directly. Zero is refused, as is
    // anything beyond the depth.
    const int target = saved < 0 ? depth + saved + 1 : saved;
    if (target < 1 || target > depth) return FALSE;
    *m_state = *m_saved[static_cast<std::size_t>(target - 1)];
    // Drops the restored level together with those saved after it, so a level can be restored
    // once.
    m_saved.resize(static_cast<std::size_t>(target - 1));
    // The backend receives the number as passed, relative or absolute, not the level worked out
    // above.
    if (m_backend) m_backend->RestoreDC(saved);
    return TRUE;
}

// Drawing -----------------------------------------------------------------------------------

CPoint CDC::MoveTo(int x, int y)
{
    const CPoint old = m_state->currentPosition;
    // The backend is told before the position changes, so during this call GetCurrentPosition
    // still gives the old point.
    if (m_backend) m_backend->MoveTo(x, y);
    m_state->currentPosition = CPoint(x, y);
    return old;
}

CPoint CDC::GetCurrentPosition() const { return m_state->currentPosition; }

BOOL CDC::LineTo(int x, int y)
{
    const BOOL ok = m_backend ? m_backend->LineTo(x, y) : FALSE;
    // The position moves even when the line could not be drawn, so a chain of LineTo calls keeps
    // its shape.
    m_state->currentPosition = CPoint(x, y);
    return ok;
}

BOOL CDC::LineFromTo(POINT from, POINT to)
{
    // A backend may draw the line in one step. If it declines, the move and the line are issued
    // separately, which ends at the same position.
    if (m_backend && m_backend->LineFromTo(from.x, from.y, to.x, to.y)) {
        m_state->currentPosition = CPoint(to.x, to.y);
        return TRUE;
    }
    MoveTo(from);
    return LineTo(to);
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    // A polyline carries its own start point, so it needs two points, and the current position is
    // neither used nor moved.
    if (!points || count < 2 || !m_backend) return FALSE;
    return m_backend->Polyline(points, count);
}

BOOL CDC::PolylineTo(const POINT* points, int count)
{
    // One point is enough here because the line starts at the current position, which then moves
    // to the last point.
    if (!points || count < 1 || !m_backend) return FALSE;
    const BOOL ok = m_backend->PolylineTo(points, count);
    m_state->currentPosition = points[count - 1];
    return ok;
}

BOOL CDC::PolyPolyline(const POINT* points, const DWORD* counts, int polylines)
{
    if (!points || !counts || polylines < 1 || !m_backend) return FALSE;
    // All counts are checked before anything is drawn, so one short polyline refuses the whole
    // call.
    for (int i = 0; i < polylines; ++i)
        if (counts[i] < 2) return FALSE;
    return m_backend->PolyPolyline(points, counts, polylines);
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    if (!points || count < 2 || !m_backend) return FALSE;
    return m_backend->Polygon(points, count);
}

BOOL CDC::PolyPolygon(const POINT* points, const int* counts, int polygons)
{
    if (!points || !counts || polygons < 1 || !m_backend) return FALSE;
    for (int i = 0; i < polygons; ++i)
        if (counts[i] < 2) return FALSE;
    return m_backend->PolyPolygon(points, counts, polygons);
}

BOOL CDC::PolyBezier(const POINT* points, int count)
{
    // One start point and three more for each curve: 7 points make two curves, as (7 - 1) % 3 is
    // 0.
    if (!points || count < 4 || (count - 1) % 3 != 0 || !m_backend) return FALSE;
    return m_backend->PolyBezier(points, count);
}

BOOL CDC::PolyBezierTo(const POINT* points, int count)
{
    // The current position serves as the start point, so the count is a plain multiple of three: 6
    // points for two curves.
    if (!points || count < 3 || count % 3 != 0 || !m_backend) return FALSE;
    const BOOL ok = m_backend->PolyBezierTo(points, count);
    m_state->currentPosition = points[count - 1];
    return ok;
}

BOOL CDC::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    // The first argument tells the backend which figure to make: 0 for Arc, 1 for ArcTo, 2 for
    // Chord and 3 for Pie.
    return m_backend ? m_backend->ArcFigure(0, l, t, r, b, xs, ys, xe, ye) : FALSE;
}

BOOL CDC::ArcTo(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    if (!m_backend) return FALSE;
    const BOOL ok = m_backend->ArcFigure(1, l, t, r, b, xs, ys, xe, ye);
    // The given end point may lie off the ellipse, so the position is set to the point where the
    // arc really ends.
    m_state->currentPosition = DCState::ArcToEnd(l, t, r, b, xe, ye);
    return ok;
}

BOOL CDC::Chord(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return m_backend ? m_backend->ArcFigure(2, l, t, r, b, xs, ys, xe, ye) : FALSE;
}

BOOL CDC::Pie(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return m_backend ? m_backend->ArcFigure(3, l, t, r, b, xs, ys, xe, ye) : FALSE;
}

BOOL CDC::Ellipse(int l, int t, int r, int b) { return m_backend ? m_backend->Ellipse(l, t, r, b) : FALSE; }
BOOL CDC::Rectangle(int l, int t, int r, int b) { return m_backend ? m_backend->Rectangle(l, t, r, b) : FALSE; }
BOOL CDC::RoundRect(int l, int t, int r, int b, int w, int h)
{
    return m_backend ? m_backend->RoundRect(l, t, r, b, w, h) : FALSE;
}

void CDC::FillRect(const RECT* rect, CBrush* brush)
{
    if (!rect || !brush || !m_backend) return;
    // The brush is used for this call alone; the selected brush stays as it is.
    m_backend->FillRect(*rect, brush->Log());
}

void CDC::FillSolidRect(const RECT* rect, COLORREF colour)
{
    // The background colour is left set, as callers of this routine have always seen.
    if (!rect) return;
    // The colour must be set first: the empty text draws no characters, and its opaque rectangle
    // is filled with the background colour.
    SetBkColor(colour);
    ExtTextOut(0, 0, ETO_OPAQUE, rect, "", 0);
}

BOOL CDC::FillPixelRects(const RECT* rects, int count, COLORREF colour)
{
    if (!rects || count < 1 || !m_backend) return FALSE;
    return m_backend->FillPixelRects(rects, count, colour);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour)
{
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, colour);
}

void CDC::FrameRect(const RECT* rect, CBrush* brush)
{
    if (!rect || !brush || !m_backend) return;
    const CRect r(*rect);
    if (r.IsRectEmpty()) return;
    const LOGBRUSH& lb = brush->Log();
    // Top and bottom span the full width and the sides fit between them, so corners are not
    // painted twice. For 0, 0, 10, 5 the sides cover y from 1 to 4. The thickness is one logical
    // unit.
    m_backend->FillRect(RECT{r.left, r.top, r.right, r.top + 1}, lb);
    m_backend->FillRect(RECT{r.left, r.bottom - 1, r.right, r.bottom}, lb);
    m_backend->FillRect(RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, lb);
    m_backend->FillRect(RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, lb);
}

void CDC::InvertRect(const RECT* rect)
{
    if (rect && m_backend) m_backend->InvertRect(*rect);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    return m_backend ? m_backend->PatBlt(x, y, width, height, rop) : FALSE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF colour)
{
    return m_backend ? m_backend->SetPixel(x, y, colour) : CLR_INVALID;
}

BOOL CDC::SetPixelV(int x, int y, COLORREF colour) { return SetPixel(x, y, colour) != CLR_INVALID; }

COLORREF CDC::GetPixel(int x, int y) const { return m_backend ? m_backend->GetPixel(x, y) : CLR_INVALID; }

// Paths -------------------------------------------------------------------------------------

BOOL CDC::BeginPath()
{
    if (!m_backend) return FALSE;
    // This flag steers the path calls: CloseFigure and EndPath need it set, while filling,
    // stroking and PathToRegion need it cleared.
    m_state->pathOpen = true;
    return m_backend->BeginPath();
}

BOOL CDC::EndPath()
{
    if (!m_backend || !m_state->pathOpen) return FALSE;
    m_state->pathOpen = false;
    return m_backend->EndPath();
}

BOOL CDC::AbortPath()
{
    if (!m_backend) return FALSE;
    // Unlike EndPath, this is accepted whether or not a path is open.
    m_state->pathOpen = false;
    return m_backend->AbortPath();
}

BOOL CDC::CloseFigure() { return m_backend && m_state->pathOpen ? m_backend->CloseFigure() : FALSE; }
BOOL CDC::FillPath() { return m_backend && !m_state->pathOpen ? m_backend->FillPath() : FALSE; }
BOOL CDC::StrokePath() { return m_backend && !m_state->pathOpen ? m_backend->StrokePath() : FALSE; }
BOOL CDC::StrokeAndFillPath() { return m_backend && !m_state->pathOpen ? m_backend->StrokeAndFillPath() : FALSE; }
BOOL CDC::IsInPath() const { return m_state->pathOpen ? TRUE : FALSE; }

BOOL CDC::PathToRegion(CRgn* out)
{
    if (!out || !m_backend || m_state->pathOpen) return FALSE;
    return m_backend->PathToRegion(out);
}

BOOL CDC::SelectClipPath(int mode)
{
    CRgn region;
    if (!PathToRegion(&region)) return FALSE;
    // An empty region still counts as success; FALSE means there was no usable path or the mode is
    // unknown.
    return SelectClipRgn(&region, mode) != RGN_ERROR;
}

// Clipping ----------------------------------------------------------------------------------

int CDC::ClipChanged()
{
    // Having no clip at all is reported as a simple region.
    if (!m_state->clip) return SIMPLEREGION;
    return RegionType(m_state->clip->region);
}

// Stands for the unclipped state as a finite region, so that a region can be subtracted from it.
// It reaches 2^28 units each way from the origin, and its side of 2^29 still fits an int.
static QRegion Surface() { return QRegion(-kSurfaceLimit, -kSurfaceLimit, 2 * kSurfaceLimit, 2 * kSurfaceLimit); }

int CDC::SelectClipRgn(CRgn* region) { return SelectClipRgn(region, RGN_COPY); }

int CDC::SelectClipRgn(CRgn* region, int mode)
{
    if (!region) {
        // A null region removes the clip, which makes sense for a plain copy but not for a
        // combination.
        if (mode != RGN_COPY) return RGN_ERROR;
        m_state->clip.reset();
        if (m_backend) m_backend->ClipChanged("SelectClipRgn(null)");
        return SIMPLEREGION;
    }
    const QRegion& r = region->Data()->region;
    // Without a clip the combination starts from the whole surface: RGN_DIFF then leaves
    // everything but the region, and RGN_OR changes nothing within the surface.
    const QRegion current = m_state->clip ? m_state->clip->region : Surface();
    QRegion next;
    switch (mode) {
    case RGN_COPY: next = r; break;
    case RGN_AND: next = current.intersected(r); break;
    case RGN_OR: next = current.united(r); break;
    case RGN_XOR: next = current.xored(r); break;
    case RGN_DIFF: next = current.subtracted(r); break;
    default: return RGN_ERROR;
    }
    // A new object is made because states stored by SaveDC may still share the old one.
    auto data = std::make_shared<RegionData>();
    data->region = next;
    m_state->clip = std::move(data);
    if (m_backend) m_backend->ClipChanged("SelectClipRgn");
    return ClipChanged();
}

static QRegion DeviceRect(const CDC& dc, int l, int t, int r, int b)
{
    POINT p[2] = {{l, t}, {r, b}};
    dc.LPtoDP(p, 2);
    CRect rect(p[0].x, p[0].y, p[1].x, p[1].y);
    // With the y axis pointing up the converted top lies below the bottom. Sorting the edges keeps
    // such a rectangle from being taken for an empty one.
    rect.NormalizeRect();
    if (rect.IsRectEmpty()) return {};
    return QRegion(rect.left, rect.top, rect.Width(), rect.Height());
}

int CDC::IntersectClipRect(int l, int t, int r, int b)
{
    const QRegion current = m_state->clip ? m_state->clip->region : Surface();
    auto data = std::make_shared<RegionData>();
    // The rectangle is converted with the mapping of this moment; later mapping changes do not
    // move the clip. A rectangle that is empty on the device clips everything away.
    data->region = current.intersected(DeviceRect(*this, l, t, r, b));
    m_state->clip = std::move(data);
    if (m_backend) m_backend->ClipChanged("IntersectClipRect");
    return ClipChanged();
}

int CDC::ExcludeClipRect(int l, int t, int r, int b)
{
    const QRegion current = m_state->clip ? m_state->clip->region : Surface();
    auto data = std::make_shared<RegionData>();
    // Subtracting an empty rectangle leaves the area as it was, though a clip now exists where
    // there may have been none.
    data->region = current.subtracted(DeviceRect(*this, l, t, r, b));
    m_state->clip = std::move(data);
    if (m_backend) m_backend->ClipChanged("ExcludeClipRect");
    return ClipChanged();
}

int CDC::GetClipBox(RECT* out) const
{
    if (!out) return RGN_ERROR;
    // Without a clip the answer is the whole device area, so the box does not extend beyond it.
    QRect box(0, 0, GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES));
    int type = SIMPLEREGION;
    if (m_state->clip) {
        box = box.intersected(m_state->clip->region.boundingRect());
        // The type is judged on the part inside the box: a complex clip may show just one
        // rectangle there.
        type = RegionType(m_state->clip->region.intersected(QRegion(box)));
    }
    if (box.isEmpty()) {
        *out = RECT{};
        return NULLREGION;
    }
    *out = RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    // The edges were made exclusive by adding 1, since QRect's right and bottom name the last
    // pixel inside. Converting to logical units may swap them under a flipped axis, hence the
    // sorting that follows.
    DPtoLP(out);
    CRect n(*out);
    n.NormalizeRect();
    *out = n;
    return type;
}

BOOL CDC::PtVisible(int x, int y) const
{
    const POINT p = m_state->ToDevice(x, y);
    // Only the clip counts here: with none set, points beyond the device area are visible too.
    if (!m_state->clip) return TRUE;
    return m_state->clip->region.contains(QPoint(p.x, p.y)) ? TRUE : FALSE;
}

BOOL CDC::RectVisible(const RECT* rect) const
{
    if (!rect) return FALSE;
    const QRegion r = DeviceRect(*this, rect->left, rect->top, rect->right, rect->bottom);
    // Without a clip the rectangle is visible unless it has no area on the device.
    if (!m_state->clip) return r.isEmpty() ? FALSE : TRUE;
    return m_state->clip->region.intersects(r) ? TRUE : FALSE;
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    if (!region || !brush || !m_backend) return FALSE;
    return m_backend->FillRgn(*region, brush->Log());
}

BOOL CDC::PaintRgn(CRgn* region)
{
    if (!region || !m_backend) return FALSE;
    // Uses the brush description copied at selection, not the brush object itself.
    return m_backend->FillRgn(*region, m_state->brush);
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height)
{
    if (!region || !brush || !m_backend) return FALSE;
    return m_backend->FrameRgn(*region, brush->Log(), width, height);
}

BOOL CDC::InvertRgn(CRgn* region)
{
    if (!region || !m_backend) return FALSE;
    return m_backend->InvertRgn(*region);
}

// Text --------------------------------------------------------------------------------------

BOOL CDC::TextOut(int x, int y, const char* text, int count)
{
    return ExtTextOut(x, y, 0, nullptr, text, count, nullptr);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, const char* text, int count, const int* dx)
{
    if (!m_backend) return FALSE;
    // Built from pointer and length, so an explicit count must not exceed the text's buffer, and
    // zero bytes within the count are kept.
    const std::string s(text ? text : "", static_cast<std::size_t>(StrLen(text, count)));
    const bool updateCp = (m_state->textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the caller's x and y are ignored and the text starts at the current
    // position.
    if (updateCp) {
        x = m_state->currentPosition.x;
        y = m_state->currentPosition.y;
    }
    const BOOL ok = m_backend->ExtTextOut(x, y, options, rect, s, dx);
    if (updateCp) {
        SIZE size = m_backend->GetTextExtent(s);
        // Given spacing replaces the measured width: advances of 8, 6 and 7 move the position by
        // 21. The array needs one entry per byte of the text.
        if (dx) {
            size.cx = 0;
            for (std::size_t i = 0; i < s.size(); ++i) size.cx += dx[i];
        }
        // The position advances along x alone, and does so even if the drawing failed.
        m_state->currentPosition.x += size.cx;
    }
    return ok;
}

int CDC::DrawText(const char* text, int count, RECT* rect, UINT format)
{
    if (!rect || !m_backend) return 0;
    const std::string s(text ? text : "", static_cast<std::size_t>(StrLen(text, count)));
    return m_backend->DrawText(s, rect, format);
}

CSize CDC::GetTextExtent(const char* text, int count) const
{
    if (!m_backend) return CSize();
    const std::string s(text ? text : "", static_cast<std::size_t>(StrLen(text, count)));
    return CSize(m_backend->GetTextExtent(s));
}

BOOL CDC::GetTextExtentPoint32(const char* text, int count, SIZE* out) const
{
    if (!out || !m_backend) return FALSE;
    *out = GetTextExtent(text, count);
    return TRUE;
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* out) const
{
    if (!out || !m_backend) return FALSE;
    return m_backend->GetTextMetrics(out);
}

int CDC::GetTextFace(int count, char* out) const
{
    // The name comes from the selected font's description, so it is the face asked for.
    const char* face = m_state->font.lfFaceName;
    const int len = static_cast<int>(std::strlen(face));
    // Without a buffer the result counts the terminator, so it is the size to allocate; the
    // copying path returns the length without it.
    if (!out || count <= 0) return len + 1;
    // One byte is held back for the terminator: "Arial" with a count of 4 is cut to "Ari" and
    // returns 3.
    const int n = std::min(len, count - 1);
    std::memcpy(out, face, static_cast<std::size_t>(n));
    out[n] = '\0';
    return n;
}

// Transfers ---------------------------------------------------------------------------------

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop)
{
    // The source may be null here, as raster operations that use just the pattern or the
    // destination need none; the backend has to cope with that.
    if (!m_backend) return FALSE;
    return m_backend->BitBlt(x, y, width, height, src, xSrc, ySrc, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop)
{
    // Scaling needs a source with a backend of its own, so a context after DeleteDC is refused.
    // TransparentBlt and AlphaBlend ask the same.
    if (!m_backend || !src || !src->m_backend) return FALSE;
    return m_backend->StretchBlt(x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, rop);
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                         int srcHeight, UINT key)
{
    if (!m_backend || !src || !src->m_backend) return FALSE;
    return m_backend->TransparentBlt(x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, key);
}

BOOL CDC::AlphaBlend(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, BLENDFUNCTION blend)
{
    if (!m_backend || !src || !src->m_backend) return FALSE;
    return m_backend->AlphaBlend(x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, blend);
}

BOOL CDC::StretchDIBits(int x, int y, int width, int height, const std::vector<BYTE>& dib, std::size_t bitsOffset,
                        DWORD rop)
{
    // The offset locates the pixels within the buffer. Zero would leave no room for a header
    // before them, and an offset at or past the end has no pixels to read. The contents are left
    // for the backend to check.
    if (!m_backend || bitsOffset == 0 || bitsOffset >= dib.size()) return FALSE;
    return m_backend->StretchDIBits(x, y, width, height, dib, bitsOffset, rop);
}

BOOL CDC::TransparentDIBits(int x, int y, int width, int height, const std::vector<BYTE>& dib,
                            std::size_t bitsOffset, COLORREF keyColour)
{
    // The same bounds as in StretchDIBits apply, so an empty buffer is refused as well.
    if (!m_backend || bitsOffset == 0 || bitsOffset >= dib.size()) return FALSE;
    return m_backend->TransparentDIBits(x, y, width, height, dib, bitsOffset, keyColour);
}
