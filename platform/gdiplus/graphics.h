#pragma once
// Drawing with GDI+ on a device context's surface or on a bitmap. Page unit pixel; the
// smoothing mode decides antialiasing; the world transform maps world to device pixels.
#include <memory>

#include "platform/gdi/gdidefs.h"
#include "platform/gdiplus/brush.h"
#include "platform/gdiplus/gdiplustypes.h"
#include "platform/gdiplus/graphicspath.h"
#include "platform/gdiplus/image.h"
#include "platform/gdiplus/pen.h"
#include "platform/gdiplus/region.h"

namespace Gdiplus {

struct GraphicsData;

class Graphics {
public:
    explicit Graphics(HDC dc);
    explicit Graphics(Image* image);
    static Graphics* FromHDC(HDC dc) { return new Graphics(dc); }
    static Graphics* FromImage(Image* image) { return new Graphics(image); }
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    Status GetLastStatus() const { return m_status; }
    // FALSE over a context that has no pixels of its own to draw on (a recording one).
    bool HasSurface() const;
    // Pixels per unit of the pictures a recording context makes of painted areas; 0 for surfaces
    // with pixels of their own.
    double PictureResolution() const;
    // The device context of the surface, for GDI drawing in between; give it back with ReleaseHDC.
    HDC GetHDC();
    void ReleaseHDC(HDC dc);

    Status SetPageUnit(Unit unit);
    Unit GetPageUnit() const;
    Status SetSmoothingMode(SmoothingMode mode);
    SmoothingMode GetSmoothingMode() const;
    Status SetWorldTransform(const Matrix* m) { return SetTransform(m); }
    Status SetTransform(const Matrix* m);
    Status GetTransform(Matrix* m) const;
    Status ResetTransform();
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    Status MultiplyTransform(const Matrix* m, MatrixOrder order = MatrixOrderPrepend);

    Status SetClip(const Region* region, CombineMode mode = CombineModeReplace);
    Status SetClip(const RectF& rect, CombineMode mode = CombineModeReplace);
    Status SetClip(const GraphicsPath* path, CombineMode mode = CombineModeReplace);
    Status ResetClip();
    Status GetClip(Region* out) const;

    Status Clear(const Color& colour);
    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, int x1, int y1, int x2, int y2)
    {
        return DrawLine(pen, REAL(x1), REAL(y1), REAL(x2), REAL(y2));
    }
    Status DrawLineI(const Pen* pen, int x1, int y1, int x2, int y2) { return DrawLine(pen, x1, y1, x2, y2); }
    Status DrawLines(const Pen* pen, const PointF* points, int count);
    Status DrawRectangle(const Pen* pen, const RectF& rect);
    Status DrawEllipse(const Pen* pen, const RectF& rect);
    Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL w, REAL h) { return DrawEllipse(pen, RectF(x, y, w, h)); }
    Status DrawPolygon(const Pen* pen, const PointF* points, int count);
    Status DrawPath(const Pen* pen, const GraphicsPath* path);
    Status FillRectangle(const Brush* brush, const RectF& rect);
    Status FillRectangle(const Brush* brush, const Rect& r)
    {
        return FillRectangle(brush, RectF(REAL(r.X), REAL(r.Y), REAL(r.Width), REAL(r.Height)));
    }
    Status FillEllipse(const Brush* brush, const RectF& rect);
    Status FillPolygon(const Brush* brush, const PointF* points, int count, FillMode mode = FillModeAlternate);
    Status FillPath(const Brush* brush, const GraphicsPath* path);
    Status FillRegion(const Brush* brush, const Region* region);

    Status DrawImage(Image* image, REAL x, REAL y);
    Status DrawImage(Image* image, const RectF& dest);
    Status DrawImage(Image* image, int x, int y, int w, int h)
    {
        return DrawImage(image, RectF(REAL(x), REAL(y), REAL(w), REAL(h)));
    }
    // The source rectangle (in pixels) drawn into dest, with colour-key attributes.
    Status DrawImage(Image* image, const Rect& dest, int srcX, int srcY, int srcW, int srcH, Unit srcUnit,
                     const ImageAttributes* attributes = nullptr);
    Status DrawImage(Image* image, const RectF& dest, REAL srcX, REAL srcY, REAL srcW, REAL srcH, Unit srcUnit,
                     const ImageAttributes* attributes = nullptr);

    GraphicsData* Data() const { return m_data.get(); }

private:
    Status Record(Status s)
    {
        if (s != Ok) m_status = s;
        return s;
    }
    std::unique_ptr<GraphicsData> m_data;
    Status m_status = Ok;
};

}  // namespace Gdiplus
