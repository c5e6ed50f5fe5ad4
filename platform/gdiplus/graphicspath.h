/*
 * Declares a path builder whose overloads taking integers or loose coordinates turn them into REAL
 * values or a RectF and forward to the REAL versions. The geometry sits in a PathData that is only
 * named here, so users of the header need not see its layout. Region reads it through Data to take
 * over the path's shape.
 */
#pragma once
// A path of figures in world units. Arcs run clockwise on the device (y down) for positive
// sweeps, and a figure goes on from its last point until StartFigure or CloseFigure.
#include <memory>

#include "platform/gdiplus/gdiplustypes.h"

namespace Gdiplus {

struct PathData;

class GraphicsPath {
public:
    explicit GraphicsPath(FillMode mode = FillModeAlternate);
    // Defined out of line because unique_ptr needs the complete PathData to delete it, and this
    // header has only the forward declaration.
    ~GraphicsPath();
    GraphicsPath(const GraphicsPath&) = delete;
    GraphicsPath& operator=(const GraphicsPath&) = delete;
    GraphicsPath* Clone() const;

    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    Status AddLine(int x1, int y1, int x2, int y2) { return AddLine(REAL(x1), REAL(y1), REAL(x2), REAL(y2)); }
    Status AddLines(const PointF* points, int count);
    Status AddLines(const Point* points, int count);
    Status AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
    Status AddBeziers(const PointF* points, int count);
    Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddArc(REAL x, REAL y, REAL w, REAL h, REAL startAngle, REAL sweepAngle)
    {
        return AddArc(RectF(x, y, w, h), startAngle, sweepAngle);
    }
    Status AddPie(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddRectangle(const RectF& rect);
    Status AddRectangle(const Rect& r) { return AddRectangle(RectF(REAL(r.X), REAL(r.Y), REAL(r.Width), REAL(r.Height))); }
    Status AddEllipse(const RectF& rect);
    Status AddEllipse(REAL x, REAL y, REAL w, REAL h) { return AddEllipse(RectF(x, y, w, h)); }
    Status AddPolygon(const PointF* points, int count);
    Status AddPolygon(const Point* points, int count);
    Status AddPath(const GraphicsPath* other, BOOL connect);
    Status StartFigure();
    Status CloseFigure();
    Status CloseAllFigures();
    Status Reset();
    Status Transform(const Matrix* matrix);
    Status SetFillMode(FillMode mode);
    FillMode GetFillMode() const;
    int GetPointCount() const;
    Status GetBounds(RectF* bounds, const Matrix* matrix = nullptr) const;
    BOOL IsVisible(REAL x, REAL y) const;
    Status GetLastStatus() const { return m_status; }

    // Lends the pointer while the path keeps ownership, so it must not be deleted or outlive the
    // path.
    PathData* Data() const { return m_data.get(); }

private:
    // Passes s through, so a method can end in return Record(...). Ok never overwrites m_status:
    // after a failure followed by a success, GetLastStatus still reports the failure.
    Status Record(Status s)
    {
        if (s != Ok) m_status = s;
        return s;
    }
    std::unique_ptr<PathData> m_data;
    Status m_status = Ok;
};

}  // namespace Gdiplus
