#pragma once
// Brushes: solid, hatch, linear and path gradients, textures. Gradients take a blend (custom
// factors, a bell or a triangular shape) or a list of interpolation colours.
#include <memory>
#include <vector>

#include "platform/gdiplus/gdiplustypes.h"

namespace Gdiplus {

class GraphicsPath;
class Image;

// How far the second colour has taken over along a gradient (factor at position, both 0..1).
struct GradientBlend {
    std::vector<REAL> factors;
    std::vector<REAL> positions;
    // The colour at position t from the blend alone (no blend: t).
    double FactorAt(double t) const;
    Status SetCustom(const REAL* f, const REAL* p, int count);
    Status SetBell(REAL focus, REAL scale);
    Status SetTriangular(REAL focus, REAL scale);
};

// Colours at positions 0..1, in order.
struct GradientColours {
    std::vector<ARGB> colours;
    std::vector<REAL> positions;
    Status Set(const Color* c, const REAL* p, int count);
};

class Brush {
public:
    virtual ~Brush() = default;
    virtual Brush* Clone() const = 0;
    BrushType GetType() const { return m_type; }
    Status GetLastStatus() const { return m_status; }

protected:
    explicit Brush(BrushType type) : m_type(type) {}
    BrushType m_type;
    Status m_status = Ok;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& c) : Brush(BrushTypeSolidColor), m_colour(c) {}
    Brush* Clone() const override { return new SolidBrush(*this); }
    Status GetColor(Color* c) const { if (c) *c = m_colour; return Ok; }
    Status SetColor(const Color& c) { m_colour = c; return Ok; }

private:
    Color m_colour;
};

class HatchBrush : public Brush {
public:
    HatchBrush(HatchStyle style, const Color& fore, const Color& back = Color(255, 0, 0, 0))
        : Brush(BrushTypeHatchFill), m_style(style), m_fore(fore), m_back(back)
    {
        if (style < HatchStyleHorizontal || style >= HatchStyleTotal) m_status = InvalidParameter;
    }
    Brush* Clone() const override { return new HatchBrush(*this); }
    HatchStyle GetHatchStyle() const { return m_style; }
    Status GetForegroundColor(Color* c) const { if (c) *c = m_fore; return Ok; }
    Status GetBackgroundColor(Color* c) const { if (c) *c = m_back; return Ok; }

private:
    HatchStyle m_style;
    Color m_fore;
    Color m_back;
};

class LinearGradientBrush : public Brush {
public:
    LinearGradientBrush(const PointF& p1, const PointF& p2, const Color& c1, const Color& c2);
    LinearGradientBrush(const RectF& rect, const Color& c1, const Color& c2, LinearGradientMode mode);
    LinearGradientBrush(const Rect& rect, const Color& c1, const Color& c2, LinearGradientMode mode);
    // angle in degrees, clockwise from the x axis.
    LinearGradientBrush(const RectF& rect, const Color& c1, const Color& c2, REAL angle, BOOL scalable = FALSE);
    Brush* Clone() const override { return new LinearGradientBrush(*this); }

    Status SetLinearColors(const Color& c1, const Color& c2);
    Status SetBlend(const REAL* factors, const REAL* positions, int count) { m_interp = {}; return m_blend.SetCustom(factors, positions, count); }
    Status SetBlendBellShape(REAL focus, REAL scale = 1.0f) { m_interp = {}; return m_blend.SetBell(focus, scale); }
    Status SetBlendTriangularShape(REAL focus, REAL scale = 1.0f) { m_interp = {}; return m_blend.SetTriangular(focus, scale); }
    Status SetInterpolationColors(const Color* colours, const REAL* positions, int count)
    {
        m_blend = {};
        return m_interp.Set(colours, positions, count);
    }
    Status SetWrapMode(WrapMode mode) { m_wrap = mode; return Ok; }
    WrapMode GetWrapMode() const { return m_wrap; }
    Status SetGammaCorrection(BOOL on) { m_gamma = on; return Ok; }
    Status SetTransform(const Matrix* m) { if (m) m_transform = *m; return Ok; }
    Status GetTransform(Matrix* m) const { if (m) *m = m_transform; return Ok; }
    Status ResetTransform() { return m_transform.Reset(); }
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend) { return m_transform.Translate(dx, dy, order); }
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend) { return m_transform.Scale(sx, sy, order); }
    Status RotateTransform(REAL a, MatrixOrder order = MatrixOrderPrepend) { return m_transform.Rotate(a, order); }

    // Colour at a position along the gradient line (0 at the first point, 1 at the second).
    ARGB ColourAt(double t) const;
    // The positions between which the colour runs straight, in order from 0 to 1: the colour
    // list's, the blend's or the two ends; empty when it curves (gamma correction) or turns
    // at once (two stops at one position).
    std::vector<double> StraightRuns() const;
    PointF Start() const { return m_p1; }
    PointF End() const { return m_p2; }
    const Matrix& Transform() const { return m_transform; }

private:
    void InitFromRect(const RectF& rect, REAL angle);
    PointF m_p1, m_p2;
    Color m_c1, m_c2;
    GradientBlend m_blend;
    GradientColours m_interp;
    WrapMode m_wrap = WrapModeTile;
    BOOL m_gamma = FALSE;
    Matrix m_transform;
};

class PathGradientBrush : public Brush {
public:
    explicit PathGradientBrush(const GraphicsPath* path);
    PathGradientBrush(const PointF* points, int count, WrapMode wrap = WrapModeClamp);
    PathGradientBrush(const Point* points, int count, WrapMode wrap = WrapModeClamp);
    Brush* Clone() const override { return new PathGradientBrush(*this); }

    Status SetCenterColor(const Color& c) { m_centre = c; return Ok; }
    Status GetCenterColor(Color* c) const { if (c) *c = m_centre; return Ok; }
    Status SetCenterPoint(const PointF& p) { m_centrePoint = p; return Ok; }
    Status SetCenterPoint(const Point& p) { m_centrePoint = PointF(REAL(p.X), REAL(p.Y)); return Ok; }
    Status GetCenterPoint(PointF* p) const { if (p) *p = m_centrePoint; return Ok; }
    // One colour per boundary point; fewer colours repeat the last.
    Status SetSurroundColors(const Color* colours, int* count);
    Status SetFocusScales(REAL x, REAL y) { m_focusX = x; m_focusY = y; return Ok; }
    Status SetBlend(const REAL* factors, const REAL* positions, int count) { m_interp = {}; return m_blend.SetCustom(factors, positions, count); }
    Status SetBlendBellShape(REAL focus, REAL scale = 1.0f) { m_interp = {}; return m_blend.SetBell(focus, scale); }
    Status SetBlendTriangularShape(REAL focus, REAL scale = 1.0f) { m_interp = {}; return m_blend.SetTriangular(focus, scale); }
    // Positions run from the boundary (0) to the centre (1).
    Status SetInterpolationColors(const Color* colours, const REAL* positions, int count)
    {
        m_blend = {};
        return m_interp.Set(colours, positions, count);
    }
    Status SetWrapMode(WrapMode mode) { m_wrap = mode; return Ok; }
    WrapMode GetWrapMode() const { return m_wrap; }
    Status SetGammaCorrection(BOOL on) { m_gamma = on; return Ok; }
    Status SetTransform(const Matrix* m) { if (m) m_transform = *m; return Ok; }
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend) { return m_transform.Translate(dx, dy, order); }

    // Boundary polygons (the path flattened), in brush space.
    const std::vector<std::vector<PointF>>& Figures() const { return m_figures; }
    // Colour at a point of brush space (transparent outside the boundary).
    ARGB ColourAt(REAL x, REAL y) const;
    // The colours at the points (REAL(x0 + (i + 0.5) * sx), REAL(y0 + (j + 0.5) * sy)) of a
    // w x h grid, row j at out + j * stride, each as ColourAt gives it (a colour list within a
    // level, read from bands of its position); the boundary is prepared once for the grid, so
    // that a point asks only the edges in its direction.
    void SampleGrid(double x0, double sx, int w, double y0, double sy, int h, ARGB* out, std::size_t stride) const;
    RectF Bounds() const;
    const Matrix& Transform() const { return m_transform; }

private:
    void InitFromPoints(const PointF* points, int count);
    // SampleGrid for a colour list over one figure that every ray from the centre meets once:
    // each point asks the edge its neighbour met first. False, sampling nothing, for any other.
    bool SampleAroundCentre(double x0, double sx, int w, double y0, double sy, int h, ARGB* out,
                            std::size_t stride) const;
    // The colour of an inside point at (dx, dy) from the centre, dist away, whose ray meets
    // the boundary s from the centre on edge index at u along it.
    ARGB ColourOfHit(double dx, double dy, double dist, double s, std::size_t index, double u) const;
    std::vector<std::vector<PointF>> m_figures;
    std::vector<ARGB> m_surround;
    Color m_centre{255, 255, 255, 255};
    PointF m_centrePoint;
    REAL m_focusX = 0, m_focusY = 0;
    GradientBlend m_blend;
    GradientColours m_interp;
    WrapMode m_wrap = WrapModeClamp;
    BOOL m_gamma = FALSE;
    Matrix m_transform;
};

class TextureBrush : public Brush {
public:
    explicit TextureBrush(Image* image, WrapMode wrap = WrapModeTile);
    TextureBrush(const TextureBrush& other);
    ~TextureBrush() override;
    Brush* Clone() const override { return new TextureBrush(*this); }
    Status SetWrapMode(WrapMode mode) { m_wrap = mode; return Ok; }
    WrapMode GetWrapMode() const { return m_wrap; }
    Status SetTransform(const Matrix* m) { if (m) m_transform = *m; return Ok; }
    Status GetTransform(Matrix* m) const { if (m) *m = m_transform; return Ok; }
    Status ResetTransform() { return m_transform.Reset(); }
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend) { return m_transform.Translate(dx, dy, order); }
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend) { return m_transform.Scale(sx, sy, order); }
    Status RotateTransform(REAL a, MatrixOrder order = MatrixOrderPrepend) { return m_transform.Rotate(a, order); }
    Status MultiplyTransform(const Matrix* m, MatrixOrder order = MatrixOrderPrepend) { return m_transform.Multiply(m, order); }
    Image* GetImage() const { return m_image.get(); }
    const Matrix& Transform() const { return m_transform; }

private:
    std::unique_ptr<Image> m_image;
    WrapMode m_wrap;
    Matrix m_transform;
};

}  // namespace Gdiplus
