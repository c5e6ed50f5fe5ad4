/*
 * Implements a dimension shape as an array of defining points plus the values for arrows,
 * projection lines, scales, units and text. The constructors start from Init, which takes some
 * defaults from the installed environment, and then lay down their points, with the dimension's
 * position after the measured ones. The number of points matters as well as the kind: MeasuredArc
 * and GetMeasuredCircle use it to tell an arc from a circle. Copying is built up in layers, and
 * SerializeEx reads several older layouts, bringing their values up to the current form.
 */
#include "dimensions/dim.h"

#include <cmath>
#include <new>

#include "foundation/appsettings.h"
#include "foundation/finitecheck.h"
#include "foundation/kvxform.h"
#include "shapes/core/coordinaterange.h"
#include "foundation/recordschema.h"
#include "platform/base/exceptions.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/transformparams.h"

IMPLEMENT_SERIAL(CDim, CShape, 1)

namespace {

DimEnvironmentSource g_environment = nullptr;

} // namespace

// With no source installed, a value-initialised CDimEnvironment serves instead. Init copies the
// lengths out of it, so installing another source affects dimensions initialised later, not those
// already made.
CDimEnvironment DimEnvironment() { return g_environment ? g_environment() : CDimEnvironment{}; }
void InstallDimEnvironment(DimEnvironmentSource source) { g_environment = source; }

CDimSettings& CDimSettings::operator=(const CDimSettings& other)
{
    if (this == &other)
        return *this;
    // The plain values are assigned in one go through their base class, while the text is copied
    // by its own method. A field added to CDimSettings itself, outside that base, would need its
    // own line here.
    static_cast<CDimSettingsValues&>(*this) = other;
    text.CopyFrom(other.text);
    return *this;
}

// ---- construction ---------------------------------------------------------------------------

CDim::CDim() { Init(kDimParallel); }

CDim::CDim(int layerId)
{
    Init(kDimParallel);
    // kLayerAny means no particular layer, so the one set by the base class stays. Init does not
    // touch it.
    if (layerId != kLayerAny)
        m_layer = layerId;
}

CDim::CDim(int kind, const CShapePen& pen, const CShapeBrush& brush, int layerId)
{
    Init(kind);
    m_pen = pen;
    m_brush = brush;
    if (layerId != kLayerAny)
        m_layer = layerId;
}

CDim::CDim(int kind, const CDPoint& first, const CDPoint& second, const CDPoint& position, const CShapePen& pen,
           const CShapeBrush& brush, int layerId)
    : CDim(kind, pen, brush, layerId)
{
    m_points[0] = first;
    m_points[1] = second;
    m_points[2] = position;
    m_nPoints = kDimLinearPoints;
}

CDim::CDim(int kind, const CShape& measured, const CDPoint& position, const CShapePen& pen, const CShapeBrush& brush,
           int layerId)
    : CDim(kind, pen, brush, layerId)
{
    // The geometry is copied into the points and no link to the measured shape is kept, so later
    // changes to that shape do not arrive here by themselves.
    if (const auto* circle = dynamic_cast<const CCircle*>(&measured)) {
        m_points[0] = circle->Centre();
        m_points[1] = circle->RadiusPoint();
        m_arcDirection = circle->Direction();
        m_nPoints = kDimCirclePoints;
    } else if (const auto* arc = dynamic_cast<const CArc*>(&measured)) {
        m_points[0] = arc->Centre();
        m_points[1] = arc->Start();
        m_points[2] = arc->End();
        m_arcDirection = arc->Direction();
        m_nPoints = kDimArcPoints;
    } else {
        // Neither a circle nor an arc: nothing to measure, only the position.
        m_nPoints = 1;
    }
    // The position takes the last slot of whichever layout was chosen. For a shape that is neither
    // circle nor arc the count is 1, so it lands in m_points[0].
    m_points[m_nPoints - 1] = position;
}

CDim::CDim(int kind, const CShape* firstLine, const CShape* secondLine, const CDPoint& vertex,
           const CDPoint& position, const CShapePen& pen, const CShapeBrush& brush, int layerId)
    : CDim(kind, pen, brush, layerId)
{
    m_points[0] = vertex;
    // Slot 0 is the vertex, 1 and 2 are the ends of the first line, 3 and 4 those of the second,
    // and 5 is the position. A null shape or one that is not a line leaves its two slots at the
    // (0, 0) set by Init, and the point count stays the same.
    const auto takeEnds = [this](const CShape* shape, int first) {
        if (shape && IsShapeOfClass(shape, kClassLine)) {
            shape->GetStartPoint(&m_points[first]);
            shape->GetEndPoint(&m_points[first + 1]);
        }
    };
    takeEnds(firstLine, 1);
    takeEnds(secondLine, 3);
    m_points[5] = position;
    m_nPoints = kDimAngularPoints;
}

CDim::~CDim() = default;

// Resets the points and dimension values but leaves the pen, brush, layer, built geometry and
// extents alone. Callers that need those changed do so themselves.
void CDim::Init(int kind)
{
    for (CDPoint& p : m_points)
        p = CDPoint(0, 0);
    m_kind = kind;
    m_arcDirection = 0;
    m_arrowType = kDimArrowFilled;
    m_nPoints = 0;
    const CDimEnvironment env = DimEnvironment();
    m_arrowLength = env.arrowLength;
    m_projectionGap = env.projectionGap;
    m_projectionLength = env.projectionLength;
    m_arrowAngle = kDimDefaultArrowAngle;
    m_autoMeasure = 0;
    m_autoUnits = 0;
    m_fixedProjection = 0;
    m_textOffset = CDSize(0, 0);
    m_dimScale = m_worldScale = kDimDefaultScale;
    m_matchColours = 1;
    m_diameterSymbol = kDimDiameterSymbol;
    m_radiusSymbol = kDimRadiusSymbol;
    m_numberDisplay = CNumberDisplay();
    // Angular dimensions start in degrees and minutes with no decimals and show their unit; other
    // kinds start in millimetres with two decimals and the unit hidden.
    m_numberDisplay.m_showUnit = kind == kDimAngular;
    m_numberDisplay.m_stripTrailingZeros = TRUE;
    m_unitId = kind == kDimAngular ? IDU_DEG_MIN : IDU_MILLIMETRES;
    m_precisionId = kind == kDimAngular ? IDP_DECIMALS_0 : IDP_DECIMALS_2;
    m_text.ResetWithStyle(TRUE);
}

BOOL CDim::SetPointAt(int index, const CDPoint& point)
{
    // Replaces an existing point only; the count does not grow here. Points are added through
    // InsertNodes.
    if (index < 0 || index >= m_nPoints)
        return FALSE;
    m_points[index] = point;
    return TRUE;
}

BOOL CDim::HasFiniteValues() const
{
    // Only the points in use are tested, and the second limit keeps the loop inside the array if
    // the count is too large.
    for (int i = 0; i < m_nPoints && i < kDimMaxPoints; ++i)
        if (!std::isfinite(m_points[i].x) || !std::isfinite(m_points[i].y))
            return FALSE;
    for (double v : {m_arrowLength, m_arrowAngle, m_projectionGap, m_projectionLength, m_textOffset.cx,
                     m_textOffset.cy, m_dimScale, m_worldScale})
        if (!std::isfinite(v))
            return FALSE;
    return TRUE;
}

// ---- copies ---------------------------------------------------------------------------------

void CDim::CopyValuesFrom(const CDim& other, BOOL withoutFill)
{
    m_pen = other.m_pen;
    m_brush = withoutFill ? CShapeBrush() : other.m_brush;
    m_layer = other.m_layer;
    m_degenerate = other.m_degenerate;
    // Copies the values held in the CDimValues base in one assignment; the text has its own copy
    // method.
    static_cast<CDimValues&>(*this) = other;
    m_text.CopyFrom(other.m_text);
}

// The first layer of copying: attributes without the point loop of CreateCopy. Returns null when
// memory runs out, which the callers check; the caller owns the result.
CDim* CDim::CloneAttributes(BOOL withoutFill) const
{
    auto* copy = new (std::nothrow) CDim;
    if (copy)
        copy->CopyValuesFrom(*this, withoutFill);
    return copy;
}

// The second layer adds the points. The built geometry is not taken along; Duplicate does that.
CShape* CDim::CreateCopy(BOOL withoutFill) const
{
    CDim* copy = CloneAttributes(withoutFill);
    if (copy)
        for (int i = 0; i < m_nPoints && i < kDimMaxPoints; ++i)
            copy->m_points[i] = m_points[i];
    return copy;
}

CKVObject* CDim::Duplicate() const
{
    auto* copy = static_cast<CDim*>(CreateCopy(FALSE));
    if (!copy)
        return nullptr;
    // The third layer clones the geometry group, so the two dimensions do not share one, and takes
    // over both extents as they stand.
    if (m_pGeometry)
        copy->m_pGeometry.reset(dynamic_cast<CGroup*>(m_pGeometry->Duplicate()));
    copy->m_text.Recalc();
    copy->m_storedExtent = m_storedExtent;
    copy->m_displayExtent = m_displayExtent;
    return copy;
}

CShape* CDim::CreateCopyWithoutFill() const
{
    auto* copy = static_cast<CDim*>(Duplicate());
    // The copy comes from Duplicate, so it keeps the brush and the geometry. What it loses is
    // automatic measuring and automatic units.
    if (copy)
        copy->m_autoMeasure = copy->m_autoUnits = 0;
    return copy;
}

int CDim::InsertNodes(const CDPoint& point, int append)
{
    // Without append the dimension starts again with this single point, whatever it held before.
    // With append the point goes after the last one, and 0 is returned once the array is full.
    if (!append) {
        m_points[0] = point;
        m_nPoints = 1;
        return 1;
    }
    if (m_nPoints >= kDimMaxPoints || m_nPoints < 0)
        return 0;
    m_points[m_nPoints++] = point;
    return 1;
}

// Builds a new arc from the stored centre, start, end and direction. The result is null for a kind
// that is not radial, for a point count other than that of an arc, or when memory runs out.
std::unique_ptr<CArc> CDim::MeasuredArc() const
{
    if (!IsRadialDimKind(m_kind) || m_nPoints != kDimArcPoints)
        return nullptr;
    const CShapePen pen;
    const CShapeBrush brush;
    std::unique_ptr<CArc> arc(new (std::nothrow)
                                  CArc(m_points[0], m_points[1], m_points[2], m_arcDirection, &pen, &brush, 0, m_layer));
    if (arc)
        arc->Recalc();
    return arc;
}

BOOL CDim::GetMeasuredCircle(CCircle* circle) const
{
    if (!circle || !IsRadialDimKind(m_kind) || m_nPoints != kDimCirclePoints)
        return FALSE;
    circle->SetPen(CShapePen());
    circle->SetBrush(CShapeBrush());
    circle->SetGeometry(m_points[0], m_points[1], m_arcDirection);
    return TRUE;
}

// ---- storage --------------------------------------------------------------------------------

void CDim::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    // Stands in for a missing flag, so the abort tests below need no null check.
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    CShape::SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    if (ar.IsStoring()) {
        // A file saved for an older level gets the schema without the two symbols. The schema goes
        // out first because the reader uses it to decide which fields follow; both branches must
        // keep the same field order.
        const WORD level = AppSettings().m_saveAsVersion;
        const WORD schema = level < kDimSaveLevelSymbols ? kDimSchemaMatchColours : kDimSchemaLast;
        // The count is forced into the range the reader accepts: -1 is written as 0, and 7 as 6.
        const int count = m_nPoints < 0 ? 0 : (m_nPoints > kDimMaxPoints ? kDimMaxPoints : m_nPoints);
        ar << schema << static_cast<WORD>(m_kind) << static_cast<BYTE>(m_arcDirection)
           << static_cast<WORD>(m_arrowType) << static_cast<WORD>(count);
        for (int i = 0; i < count; ++i)
            ar << m_points[i].x << m_points[i].y;
        ar << m_arrowLength << m_arrowAngle << m_projectionGap << static_cast<BYTE>(m_fixedProjection)
           << m_projectionLength << m_textOffset.cx << m_textOffset.cy;
        PollAbort(abortMode, abortFlag);
        if (*abortFlag)
            return;
        ar << static_cast<BYTE>(m_autoMeasure) << static_cast<BYTE>(m_autoUnits) << m_dimScale << m_worldScale
           << static_cast<BYTE>(m_matchColours);
        if (schema >= kDimSchemaSymbols)
            ar << m_diameterSymbol << m_radiusSymbol;
        ar << static_cast<WORD>(m_unitId) << static_cast<WORD>(m_precisionId);
        m_numberDisplay.SerializeEx(ar, abortMode, abortFlag);
        m_text.SerializeEx(ar, abortMode, abortFlag);
        return;
    }

    // Gives defaults to the fields an older schema lacks, such as the arc direction and the
    // projection length. It runs after the base class has read its part, and leaves pen, brush and
    // layer as they are.
    Init(kDimParallel);
    m_pGeometry.reset();
    const WORD schema = ReadSchema(ar, kDimSchemaFirst, kDimSchemaLast, this);
    WORD w = 0;
    BYTE b = 0;
    ar >> w;
    m_kind = static_cast<SHORT>(w);
    if (schema >= kDimSchemaProjection) {
        ar >> b;
        m_arcDirection = b;
    }
    ar >> w;
    m_arrowType = static_cast<SHORT>(w);
    ar >> w;
    const int count = static_cast<SHORT>(w);
    // Six points is all a dimension has room for: any other count is damage.
    if (count < 0 || count > kDimMaxPoints)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (int i = 0; i < count; ++i)
        ar >> m_points[i].x >> m_points[i].y;
    // The count is taken over after its points have been read. If reading throws before this, it
    // is still the 0 from Init.
    m_nPoints = count;
    if (*abortFlag)
        return;
    ar >> m_arrowLength >> m_arrowAngle >> m_projectionGap;
    if (schema >= kDimSchemaProjection) {
        ar >> b >> m_projectionLength >> m_textOffset.cx >> m_textOffset.cy;
        m_fixedProjection = b;
    }
    PollAbort(abortMode, abortFlag);
    if (*abortFlag)
        return;
    ar >> b;
    m_autoMeasure = b;
    ar >> b;
    m_autoUnits = b;
    ar >> m_dimScale >> m_worldScale;
    // Overrides the 1 set by Init, so files from before this flag existed do not get colour
    // matching switched on.
    m_matchColours = 0;
    if (schema >= kDimSchemaMatchColours) {
        ar >> b;
        m_matchColours = b;
    }
    if (schema >= kDimSchemaSymbols) {
        ar >> m_diameterSymbol >> m_radiusSymbol;
    } else {
        // Older files keep the diameter symbol of their time instead of the present default.
        m_diameterSymbol = kDimOldDiameterSymbol;
        m_radiusSymbol = kDimRadiusSymbol;
    }
    // Old schemas carry a separate scale for the arrow length and projection gap, which is
    // multiplied in once here: length 3 with scale 2 becomes 6. The projection length is not
    // scaled.
    if (schema <= kDimSchemaLegacyScaleLast) {
        double legacyScale = 1.0;
        ar >> legacyScale;
        RequireWithinRange({legacyScale});
        m_arrowLength *= legacyScale;
        m_projectionGap *= legacyScale;
    }
    ar >> w;
    // A stored bearing unit is turned into degrees and minutes.
    m_unitId = w == IDU_BEARING ? IDU_DEG_MIN : w;
    ar >> w;
    m_precisionId = w;
    // The range checks come after the old scale has been applied, so they test the lengths that
    // will be used and not the raw stored ones.
    for (int i = 0; i < m_nPoints; ++i)
        RequireWithinRange({m_points[i].x, m_points[i].y});
    RequireWithinRange({m_arrowLength, m_arrowAngle, m_projectionGap, m_projectionLength, m_textOffset.cx,
                        m_textOffset.cy, m_dimScale, m_worldScale});
    m_numberDisplay.SerializeEx(ar, abortMode, abortFlag);
    m_text.SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    // The old geometry was dropped above and this method reads none, so ApplyTransformParams runs
    // on the finished values as the last step. Its abort flag becomes the result for the caller.
    CTransformParams params(FALSE);
    params.Init(abortMode);
    ApplyTransformParams(&params);
    *abortFlag = params.m_abortFlag;
}

// Uses the same limits as the count test in SerializeEx.
bool CDim::ReadsBack() const { return m_nPoints >= 0 && m_nPoints <= kDimMaxPoints; }

bool CDim::StoredValuesWithinRange(const CKVXForm& place, double scale) const
{
    // Relies on a point count within the limits of ReadsBack, since the loop has no limit of its
    // own.
    for (int i = 0; i < m_nPoints; ++i)
        if (!PlacedPointWithinRange(place, m_points[i]))
            return false;
    // Lengths and the text offset are tested with the scale of the placement. The arrow angle and
    // the two scale factors are tested with 1.0, as stored.
    return ScaledWithinRange(scale, {m_arrowLength, m_projectionGap, m_projectionLength, m_textOffset.cx,
                                     m_textOffset.cy}) &&
           ScaledWithinRange(1.0, {m_arrowAngle, m_dimScale, m_worldScale}) &&
           m_text.StoredValuesWithinRange(place, scale);
}
