// The dimension's value: what each kind measures, the value text in the dimension's own unit,
// precision and number display, and how the measure and unit options follow the drawing.
#include <cfloat>
#include <cmath>
#include <memory>

#include "dimensions/dim.h"
#include "dimensions/dimgeometry.h"
#include "foundation/genunit.h"
#include "foundation/geomconst.h"
#include "foundation/precision.h"
#include "foundation/units.h"
#include "shapes/core/attributerequest.h"
#include "shapes/core/shapesupport.h"

// Measures a dimension from its defining points, turns the measure into the displayed text, and
// moves units, settings and colours in and out of the shape. Measuring gives an internal length or
// an angle in degrees; formatting applies the scales, unit, precision and symbol and stores the
// string in the text member. The auto-measure and auto-unit flags decide whether a change of the
// drawing's units triggers a recalculation, and typing a text clears the first of them.
double CDim::MeasuredValue() const
{
    const CDPoint* p = m_points;
    switch (m_kind) {
    case kDimParallel:
        // For points (0, 0) and (30, 40) the parallel kind gives 50, the vertical 40 and the
        // horizontal 30.
        return p[0].Distance(p[1]);
    case kDimVertical:
        return std::fabs(p[0].y - p[1].y);
    case kDimHorizontal:
        return std::fabs(p[0].x - p[1].x);
    case kDimRadius1:
    case kDimRadius2:
        return p[0].Distance(p[1]);
    case kDimDiameter1:
    case kDimDiameter2:
        return 2.0 * p[0].Distance(p[1]);
    case kDimAngular: {
        // The position point selects the sector: with the lines' ends at 0, 90, 180 and 270
        // degrees round the vertex and the position at 45, the rays are those at 0 and 90 and the
        // result is 90.
        const dimgeometry::AngularRays rays = dimgeometry::FindAngularRays(m_points);
        // No ray is found when the four line points all coincide with the vertex.
        if (!rays.found)
            return 0.0;
        return RadiansToDegrees(rays.Sweep());
    }
    default:
        return 0.0;
    }
}

void CDim::SetValueText(double value)
{
    const CPrecision precision(static_cast<int>(m_precisionId));
    m_text.ClearText();
    CString text;
    if (IsLinearDimKind(m_kind) || IsRadialDimKind(m_kind)) {
        const std::unique_ptr<CGenUnit> unit(CGenUnit::CreateById(static_cast<int>(m_unitId)));
        const auto* length = dynamic_cast<const CLengthUnit*>(unit.get());
        // A measure of 50 with dimScale 1 and worldScale 2 shows as 25. Angles, further down, are
        // not scaled.
        const double scaled = value * m_dimScale / m_worldScale;
        // A scale that leaves no number (a world side of 0, an overflow) shows nothing.
        if (length && std::isfinite(scaled))
            length->FormatFromInternal(scaled, text, &precision, m_numberDisplay);
        // The symbol is added only to a formatted number, so a failed format does not leave a lone
        // symbol.
        if (!text.IsEmpty()) {
            if (IsDiameterDimKind(m_kind))
                text = m_diameterSymbol + text;
            else if (IsRadiusDimKind(m_kind))
                text = m_radiusSymbol + text;
        }
    } else if (m_kind == kDimAngular) {
        const std::unique_ptr<CGenUnit> unit(CGenUnit::CreateById(static_cast<int>(m_unitId)));
        if (const auto* angle = dynamic_cast<const CAngleUnit*>(unit.get()); angle && std::isfinite(value))
            angle->FormatFromInternal(value, text, &precision, m_numberDisplay);
    }
    // A kind with no measure, such as a leader, arrives here with an empty string, which replaces
    // its text.
    m_text.m_string = text;
}

// Does not look at m_autoMeasure, so calling it on a dimension with typed text overwrites that
// text.
void CDim::UpdateValueText() { SetValueText(MeasuredValue()); }

void CDim::SetText(const CString& text)
{
    // Cleared before Recalc, so the recalculation already sees a dimension that no longer measures
    // itself.
    m_autoMeasure = 0;
    m_text.ClearText();
    m_text.m_string = text;
    Recalc();
}

int CDim::SetMeasureOptions(BOOL autoMeasure, BOOL autoUnits, const CUnits& units)
{
    m_autoMeasure = autoMeasure ? 1 : 0;
    m_autoUnits = autoUnits ? 1 : 0;
    if (!autoUnits)
        return 0;
    // The whole display is copied first, because the lines after it override single fields of it.
    m_numberDisplay.CopyFrom(units.GetNumberDisplay());
    m_numberDisplay.m_stripTrailingZeros = TRUE;
    // Angular dimensions take only the number display from the drawing; their unit and precision
    // are fixed here.
    if (m_kind == kDimAngular) {
        m_unitId = IDU_DEG_MIN;
        m_precisionId = IDP_DECIMALS_0;
        m_numberDisplay.m_showUnit = TRUE;
        return 1;
    }
    m_unitId = static_cast<UINT>(units.GetLengthUnitId());
    m_precisionId = static_cast<UINT>(units.GetLengthPrecisionId());
    if (units.HasLengthUnitNames(units.GetLengthUnitId())) {
        m_numberDisplay.m_showUnit = FALSE;
        return 1;
    }
    // The unit and precision have been taken by now even though the result is 0; only the unit
    // display stays as copied.
    return 0;
}

int CDim::ApplyUnits(const CUnits& units)
{
    SetMeasureOptions(m_autoMeasure, m_autoUnits, units);
    // The options are refreshed in either case, but a recalculation follows only when both flags
    // are set.
    if (m_autoMeasure && m_autoUnits) {
        Recalc();
        return 1;
    }
    return 0;
}

void CDim::TakeSettings(const CDimSettings& settings)
{
    m_arrowType = settings.arrowType;
    m_arrowLength = settings.arrowLength;
    m_arrowAngle = settings.arrowAngle;
    m_projectionGap = settings.projectionGap;
    m_fixedProjection = settings.fixedProjection;
    m_projectionLength = settings.projectionLength;
    m_dimScale = settings.dimScale;
    m_worldScale = settings.worldScale;
    m_matchColours = settings.matchColours;
    m_diameterSymbol = settings.diameterSymbol;
    m_radiusSymbol = settings.radiusSymbol;
    // One pair of members holds the unit and precision for lengths and angles alike, so the kind
    // decides which pair of settings fills it. The two auto flags, the text and the pen are not
    // taken here.
    if (m_kind == kDimAngular) {
        m_unitId = static_cast<UINT>(settings.angleUnit);
        m_precisionId = static_cast<UINT>(settings.anglePrecision);
    } else {
        m_unitId = static_cast<UINT>(settings.lengthUnit);
        m_precisionId = static_cast<UINT>(settings.lengthPrecision);
    }
    m_numberDisplay = settings.numberDisplay;
    m_textOffset = settings.textOffset;
}

void CDim::ApplyPenRebuild(const CDimSettings& settings)
{
    TakeSettings(settings);
    // With both flags off, the text copied from the settings stands as given and later unit
    // changes do not recalculate it.
    m_autoMeasure = m_autoUnits = 0;
    m_text.CopyFrom(settings.text);
    BuildGeometry();
}

void CDim::GetSettings(CDimSettings* settings) const
{
    settings->arrowType = m_arrowType;
    settings->arrowLength = m_arrowLength;
    settings->arrowAngle = m_arrowAngle;
    settings->projectionGap = m_projectionGap;
    settings->fixedProjection = m_fixedProjection;
    settings->projectionLength = m_projectionLength;
    settings->autoMeasure = m_autoMeasure;
    settings->autoUnits = m_autoUnits;
    settings->dimScale = m_dimScale;
    settings->worldScale = m_worldScale;
    settings->matchColours = m_matchColours;
    settings->diameterSymbol = m_diameterSymbol;
    settings->radiusSymbol = m_radiusSymbol;
    // Only the pair that fits the kind is written; the other keeps what the caller's settings
    // already held.
    if (m_kind == kDimAngular) {
        settings->angleUnit = static_cast<int>(m_unitId);
        settings->anglePrecision = static_cast<int>(m_precisionId);
    } else {
        settings->lengthUnit = static_cast<int>(m_unitId);
        settings->lengthPrecision = static_cast<int>(m_precisionId);
    }
    settings->numberDisplay = m_numberDisplay;
    settings->textOffset = m_textOffset;
    settings->text.CopyFrom(m_text);
    settings->pen = m_pen;
}

BOOL CDim::ApplyAttributes(CAttributeRequest* request, CLayerRules* layers)
{
    const BOOL own = CShape::ApplyAttributes(request, layers);
    // Both calls run before their results are combined, so a failure on the shape does not keep
    // the text from getting its attributes.
    const BOOL text = m_text.ApplyAttributes(request, layers);
    // Runs after the request is applied, so the pen's colour wins over any text fill colour the
    // request has just set.
    if (m_matchColours) {
        CShapeBrush brush(m_text.GetBrush());
        brush.SetSolidColour(m_pen.m_colour);
        m_text.SetPen(m_text.GetPen());
        m_text.SetBrush(brush);
    }
    return own && text;
}

void CDim::SetPenAndFillColour(const CShapePen& pen)
{
    CShape::SetPenAndFillColour(pen);
    m_text.SetPenAndFillColour(pen);
    Recalc();
}
