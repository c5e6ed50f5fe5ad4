// The curve taken apart: its fill and its dashes.
#include <memory>
#include <new>
#include <vector>

#include "shapes/core/explodesettings.h"
#include "shapes/core/linetype.h"
#include "shapes/core/shapelist.h"
#include "shapes/curves/curve.h"
#include "shapes/lines/dashwalk.h"

namespace {

void Append(CShapeList* out, CShape* shape)
{
    if (out && shape)
        out->AddShape(shape);
    else
        delete shape;
}

} // namespace

int CCurve::Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params)
{
    if (!settings)
        return -1;
    if (!m_brush.IsEmpty() && IsClosed()) {
        if (m_brush.IsHatch())
            return ExplodeFill(out, settings->kind, settings, nullptr);
        if (!settings->removeFills)
            return -1;
        // The body goes; what is left is the outline, exploded in its turn.
        std::unique_ptr<CCurve> outline(new (std::nothrow) CCurve(*this));
        if (!outline)
            return -1;
        outline->SetBrushRecalc(CShapeBrush());
        CExplodeSettings once(*settings);
        if (settings->kind == kExplodeOneLevel)
            once.lineStyles = FALSE;
        const int made = outline->Explode(out, &once, params);
        if (made != -1)
            return made;
        Append(out, outline.release());
        return 1;
    }
    if (!settings->lineStyles)
        return -1;
    return ExplodeDashes(out, settings->lineTypes);
}

int CCurve::ExplodeDashes(CShapeList* out, const CLineTypeList* lineTypes)
{
    if (m_pen.IsNone() || m_pen.IsPlain() || m_degenerate || !IsBezier() || !lineTypes)
        return -1;
    const CLineType* type = lineTypes->FindById(m_pen.m_style);
    if (!type)
        return -1;
    CShapePen plain(m_pen);
    plain.m_style = kPenStylePlain;
    plain.m_phase = 0;
    plain.m_reversed = 0;
    CIntersectParams params;
    const double length = GetLength();
    // Distances along the chords become parameters on the curve; each dash is the piece of the
    // curve between the parameters of its ends. The shared walk refuses patterns too short to
    // lay out (1e-6 or less), so no walk can run for ever.
    auto parameterAt = [&](double distance) {
        if (distance <= 0.0)
            return 0.0;
        if (distance >= length)
            return 1.0;
        double t = 1.0;
        CDPoint at;
        PointAtDistanceWithParameter(distance, &at, &t, &params);
        return t;
    };
    int made = 0;
    const bool walked = WalkDashLengths(length, m_pen, *type, [&](double from, double to) {
        auto* dash = new (std::nothrow) CCurve(m_kind, m_degree, &plain, nullptr, m_layer);
        if (!dash)
            return;
        GetSubCurve(parameterAt(from), parameterAt(to), dash);
        Append(out, dash);
        ++made;
    });
    return walked ? made : -1;
}
