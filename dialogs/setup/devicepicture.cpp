#include "dialogs/setup/devicepicture.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "dialogs/setup/layoutids.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cbrush.h"
#include "platform/gdi/cpen.h"

namespace {

// The pictures by layout style: upright and turned. The colour cutters' pictures pair the other
// way round: their media goes in across the machine.
struct StylePictures {
    DevicePicture upright;
    DevicePicture turned;
};
constexpr StylePictures kPlotter{{"PLOTU", DevicePictureKind::Plotter, false}, {"PLOTRU", DevicePictureKind::Plotter, true}};
constexpr StylePictures kRoll{{"CAMM1U", DevicePictureKind::RollCutter, false},
                              {"CAMM1RU", DevicePictureKind::RollCutter, true}};
constexpr StylePictures kEngraver{{"CAMM2U", DevicePictureKind::Engraver, false},
                                  {"CAMM2RU", DevicePictureKind::Engraver, true}};
constexpr StylePictures kMill{{"CAMM3U", DevicePictureKind::Mill, false}, {"CAMM3RU", DevicePictureKind::Mill, true}};
constexpr StylePictures kStrip{{"STIKA1U", DevicePictureKind::DesktopCutter, false},
                               {"STIKA1RU", DevicePictureKind::DesktopCutter, true}};
constexpr StylePictures kDesktop{{"STIKA2U", DevicePictureKind::DesktopCutter, false},
                                 {"STIKA2RU", DevicePictureKind::DesktopCutter, true}};
constexpr StylePictures kAcross{kRoll.turned, kRoll.upright};

// The drawing's own grid, fitted into the box with its proportions kept.
constexpr int kGridWidth = 120;
constexpr int kGridHeight = 80;

constexpr COLORREF kGround = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(40, 40, 40);
constexpr COLORREF kMachine = RGB(200, 205, 215);
constexpr COLORREF kMaterial = RGB(250, 240, 200);
constexpr COLORREF kTool = RGB(70, 90, 160);
constexpr COLORREF kArrow = RGB(200, 40, 40);

class Sketch {
public:
    Sketch(CDC& dc, const RECT& box) : m_dc(dc)
    {
        const int w = box.right - box.left;
        const int h = box.bottom - box.top;
        m_scale = std::min(w / static_cast<double>(kGridWidth), h / static_cast<double>(kGridHeight));
        m_left = box.left + (w - kGridWidth * m_scale) / 2;
        m_top = box.top + (h - kGridHeight * m_scale) / 2;
    }
    POINT At(double x, double y) const
    {
        return {static_cast<LONG>(std::lround(m_left + x * m_scale)), static_cast<LONG>(std::lround(m_top + y * m_scale))};
    }
    void Box(double l, double t, double r, double b, COLORREF fill) { Shape(l, t, r, b, fill, false); }
    void Round(double l, double t, double r, double b, COLORREF fill) { Shape(l, t, r, b, fill, true); }
    void Line(double x1, double y1, double x2, double y2, COLORREF colour, int width = 1)
    {
        CPen pen(PS_SOLID, width, colour);
        CPen* old = m_dc.SelectObject(&pen);
        m_dc.MoveTo(At(x1, y1));
        m_dc.LineTo(At(x2, y2));
        m_dc.SelectObject(old);
    }
    void Triangle(double x1, double y1, double x2, double y2, double x3, double y3, COLORREF fill)
    {
        const POINT points[] = {At(x1, y1), At(x2, y2), At(x3, y3)};
        CPen pen(PS_SOLID, 1, fill);
        CBrush brush(fill);
        CPen* oldPen = m_dc.SelectObject(&pen);
        CBrush* oldBrush = m_dc.SelectObject(&brush);
        m_dc.Polygon(points, static_cast<int>(std::size(points)));
        m_dc.SelectObject(oldBrush);
        m_dc.SelectObject(oldPen);
    }
    // The material with an arrow for the way up of the drawing on it: up the sheet when it lies
    // upright, across it when turned.
    void Material(double cx, double cy, double across, double along, bool turned)
    {
        const double w = turned ? along : across;
        const double h = turned ? across : along;
        Box(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, kMaterial);
        const double reach = std::min(w, h) * 0.35;
        constexpr double head = 6;
        constexpr double half = 4;
        if (turned) {
            Line(cx - reach, cy, cx + reach - head, cy, kArrow, 2);
            Triangle(cx + reach, cy, cx + reach - head, cy - half, cx + reach - head, cy + half, kArrow);
        } else {
            Line(cx, cy + reach, cx, cy - reach + head, kArrow, 2);
            Triangle(cx, cy - reach, cx - half, cy - reach + head, cx + half, cy - reach + head, kArrow);
        }
    }

private:
    void Shape(double l, double t, double r, double b, COLORREF fill, bool round)
    {
        CPen pen(PS_SOLID, 1, kInk);
        CBrush brush(fill);
        CPen* oldPen = m_dc.SelectObject(&pen);
        CBrush* oldBrush = m_dc.SelectObject(&brush);
        const POINT a = At(l, t);
        const POINT c = At(r, b);
        if (round) {
            const int corner = std::max(2, static_cast<int>(std::lround(std::min(c.x - a.x, c.y - a.y) / 2.0)));
            m_dc.RoundRect(a.x, a.y, c.x, c.y, corner, corner);
        } else {
            m_dc.Rectangle(a.x, a.y, c.x, c.y);
        }
        m_dc.SelectObject(oldBrush);
        m_dc.SelectObject(oldPen);
    }

    CDC& m_dc;
    double m_scale = 1;
    double m_left = 0;
    double m_top = 0;
};

// Seen from above: the bed, the sheet, the gantry across it and the pen in its carriage.
void DrawPlotter(Sketch& s, bool turned)
{
    s.Box(8, 14, 112, 72, kMachine);
    s.Material(60, 43, 56, 36, turned);
    s.Box(76, 8, 86, 78, kMachine);
    s.Box(73, 36, 89, 50, kTool);
    s.Round(77, 39, 85, 47, kGround);
}

// The roll at the back, the media drawn off it under the knife's rail.
void DrawRollCutter(Sketch& s, bool turned)
{
    s.Box(4, 10, 116, 22, kMachine);
    s.Round(14, 4, 106, 14, kMaterial);
    s.Box(22, 22, 98, 76, kMaterial);
    s.Material(60, 52, 44, 30, turned);
    s.Box(4, 24, 116, 32, kMachine);
    s.Box(48, 22, 60, 36, kTool);
    s.Triangle(51, 36, 57, 36, 54, 42, kInk);
}

// The bed with the material, the gantry over it and the spindle with its cutter seen from above.
void DrawEngraver(Sketch& s, bool turned)
{
    s.Box(10, 16, 110, 74, kMachine);
    s.Material(54, 46, 56, 36, turned);
    s.Box(18, 8, 28, 78, kMachine);
    s.Box(92, 8, 102, 78, kMachine);
    s.Box(18, 22, 102, 30, kMachine);
    s.Round(74, 18, 90, 34, kTool);
    s.Round(79, 23, 85, 29, kGround);
}

// A closed machine: its frame, the table with the material and the spindle above it.
void DrawMill(Sketch& s, bool turned)
{
    s.Box(6, 4, 114, 78, kMachine);
    s.Box(14, 12, 106, 72, kGround);
    s.Box(22, 40, 98, 66, kMachine);
    s.Material(60, 53, 40, 20, turned);
    s.Box(52, 12, 68, 26, kTool);
    s.Line(60, 26, 60, 36, kInk, 2);
    s.Triangle(56, 36, 64, 36, 60, 40, kInk);
}

// A small cutter: its body, and a strip of media running through it.
void DrawDesktopCutter(Sketch& s, bool turned)
{
    s.Box(36, 6, 84, 76, kMaterial);
    s.Material(60, 56, 36, 20, turned);
    s.Box(10, 18, 110, 38, kMachine);
    s.Box(30, 24, 90, 30, kGround);
    s.Box(54, 20, 66, 34, kTool);
    s.Triangle(57, 34, 63, 34, 60, 39, kInk);
}

// From the side: the attachment's base and rollers, the cylinder lying on them, the band that is
// engraved round it and the cylinder's diameter.
void DrawRotary(Sketch& s)
{
    s.Box(4, 66, 116, 76, kMachine);
    s.Round(16, 56, 30, 70, kMachine);
    s.Round(90, 56, 104, 70, kMachine);
    s.Box(18, 20, 106, 58, kMaterial);
    s.Round(10, 20, 26, 58, kMaterial);
    s.Box(56, 20, 80, 58, kTool);
    s.Line(6, 20, 6, 58, kArrow, 2);
    s.Triangle(6, 16, 3, 22, 9, 22, kArrow);
    s.Triangle(6, 62, 3, 56, 9, 56, kArrow);
}

} // namespace

DevicePicture DevicePictureOf(int layoutStyle, BOOL rotated)
{
    const StylePictures* pictures = &kPlotter;
    switch (layoutStyle) {
    case kStyleRollCutter: pictures = &kRoll; break;
    case kStyleBedOffset:
    case kStyleMaterialOffset: pictures = &kEngraver; break;
    case kStyleEngraver: pictures = &kMill; break;
    case kStyleSheetLength: pictures = &kStrip; break;
    case kStyleSheetCutter: pictures = &kDesktop; break;
    case kStyleColourCutter:
    case kStyleMarkCutter: pictures = &kAcross; break;
    default: break;
    }
    return rotated ? pictures->turned : pictures->upright;
}

void DrawDevicePicture(CDC& dc, const RECT& box, const DevicePicture& picture)
{
    dc.FillSolidRect(&box, kGround);
    Sketch s(dc, box);
    switch (picture.kind) {
    case DevicePictureKind::Plotter: DrawPlotter(s, picture.turned); break;
    case DevicePictureKind::RollCutter: DrawRollCutter(s, picture.turned); break;
    case DevicePictureKind::Engraver: DrawEngraver(s, picture.turned); break;
    case DevicePictureKind::Mill: DrawMill(s, picture.turned); break;
    case DevicePictureKind::DesktopCutter: DrawDesktopCutter(s, picture.turned); break;
    }
}

void DrawRotaryPicture(CDC& dc, const RECT& box)
{
    dc.FillSolidRect(&box, kGround);
    Sketch s(dc, box);
    DrawRotary(s);
}
