// The DXF reader's DIMENSION entity: either the lines, arrows and texts of the dimension's block
// (the exploded form), or a dimension shape of the program built from the entity's definition
// points and its dimension style, which keeps measuring when the drawing changes.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "dimensions/dim.h"
#include "formats/dxf/kvdxf.h"
#include "foundation/unitids.h"
#include "shapes/compound/group.h"
#include "text/text.h"
#include "text/textconst.h"

namespace {

constexpr const char* kDegreeSign = "\xC2\xB0";
constexpr double kDefaultLeaderLength = 10.0;
// An override list between the control strings "{" and "}" of group 1002.
constexpr int kOverrideListCode = 1002;
constexpr int kOverrideVariableCode = 1070;
// The dimension variables an override list may change, by their codes.
constexpr int kDimScaleCode = 40;
constexpr int kDimArrowSizeCode = 41;
constexpr int kDimTextHeightCode = 140;
constexpr int kDimAltFactorCode = 143;
constexpr int kDimGapCode = 147;
constexpr int kDimAltCode = 170;
constexpr int kDimAltDecimalsCode = 171;
constexpr int kDimZeroSuppressionCode = 78;
constexpr int kDimLengthFactorCode = 144;
constexpr int kDimDecimalsCode = 271;
constexpr int kDimLineColourCode = 176;
constexpr int kDimTextColourCode = 178;
// Dimension types of group 70 (its low three bits; the others are flags) that become a
// dimension shape; others are exploded.
constexpr int kDxfDimTypeBits = 7;
enum DxfDimType : int {
    kDxfDimRotated = 0,
    kDxfDimAligned = 1,
    kDxfDimAngular = 2,
    kDxfDimDiameter = 3,
    kDxfDimRadius = 4,
    kDxfDimAngular3Point = 5,
};
constexpr double kFullTurnHalfDegrees = 180.0;
// The text of a dimension: "<>" stands for the measurement, a lone blank for no text.
constexpr const char* kMeasurementMark = "<>";
constexpr const char* kNoDimensionText = " ";
constexpr const char* kRadiusPrefix = "R";
constexpr const char* kDiameterPrefix = "%%c";
// DIMZIN: trailing zeros of decimals left out.
constexpr int kSuppressTrailingZeros = 8;
constexpr int kMaxDimDecimals = 8;
// MTEXT attachments: 1..3 top, 4..6 middle, 7..9 bottom; left, centre, right in each row.
constexpr int kAttachmentsInRow = 3;
constexpr double kPiValue = 3.14159265358979323846;

// The angle between two directions, in degrees within half a turn.
double AngleBetween(const CDPoint& a, const CDPoint& b)
{
    const double cross = a.x * b.y - a.y * b.x, dot = a.x * b.x + a.y * b.y;
    return std::fabs(std::atan2(cross, dot)) * 180.0 / kPiValue;
}

std::string FormatMeasurement(double value, int decimals, bool trimZeros)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, kMaxDimDecimals), value);
    std::string text = buffer;
    if (trimZeros && text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

// A number given as text, as the override list holds its variable codes; 0 when it is none.
int IntOfText(const std::string& text)
{
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos)
        return 0;
    if (text[at] == '+')
        ++at;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    return ec == std::errc() ? value : 0;
}

void ReplaceAll(CString& s, const char* from, const char* to)
{
    std::string& t = s.str();
    const std::string f(from);
    for (std::size_t at = t.find(f); at != std::string::npos; at = t.find(f, at + std::strlen(to)))
        t.replace(at, f.size(), to);
}

// Where the lines through a-b and c-d cross; false for parallel lines.
bool Crossing(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d, CDPoint& at)
{
    const double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
    const double den = rx * sy - ry * sx;
    if (den == 0.0 || !std::isfinite(den))
        return false;
    const double t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / den;
    at = CDPoint(a.x + t * rx, a.y + t * ry);
    return std::isfinite(at.x) && std::isfinite(at.y);
}

// The point beyond `to` on the line from `from`, `length` further on.
CDPoint Beyond(const CDPoint& from, const CDPoint& to, double length)
{
    const double d = from.Distance(to);
    if (d == 0.0)
        return to;
    return CDPoint(to.x + (to.x - from.x) / d * length, to.y + (to.y - from.y) / d * length);
}

// The value of one coordinate of the dimension line point: when the text point lies outside the
// span of the two measured points, the line goes outside the nearer one by twice the arrowhead.
double OutsideSpan(double first, double second, double text, double line, double arrow)
{
    const double lo = std::min(first, second), hi = std::max(first, second);
    if (text > lo && text < hi)
        return line;
    return std::fabs(text - lo) <= std::fabs(text - hi) ? lo - 2.0 * arrow : hi + 2.0 * arrow;
}

}  // namespace

// The definition points and values of one DIMENSION entity, as read.
struct CKVDXF::DimensionEntity {
    CDXFBlock* block = nullptr;
    bool textGiven = false;
    std::string text;
    CDPoint points[7];   // groups 10 to 16
    double leaderLength = 0.0;
    double angle = 0.0;
    int type = kDxfDimRotated;
    CDXFDimStyle style;
};

int CKVDXF::ReadDimensionEntity(CArchive& ar)
{
    ResetEntity();
    DimensionEntity e;
    e.style = m_headerDimStyle;
    e.leaderLength = Len(kDefaultLeaderLength);
    bool inOverrides = false;
    int overrideVariable = -1;
    for (;;) {
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code == 0)
            break;
        if (m_code >= 10 && m_code <= 16) {
            e.points[m_code - 10] = ScaledPoint();
            continue;
        }
        switch (m_code) {
        case 1: e.text = m_text; e.textGiven = true; break;
        case 2: e.block = FindBlock(m_text); break;
        case 3:
            if (const auto it = m_dimStyleByName.find(NameKey(m_text)); it != m_dimStyleByName.end())
                e.style = *it->second;
            break;
        case 40: e.leaderLength = Len(m_real); break;
        case 50: e.angle = m_real; break;
        case 70: e.type = m_int & kDxfDimTypeBits; break;
        case kOverrideListCode: inOverrides = m_text == "{"; overrideVariable = -1; break;
        case kOverrideVariableCode:
            if (!inOverrides)
                break;
            if (overrideVariable < 0) {
                overrideVariable = IntOfText(m_text);
            } else {
                if (overrideVariable == kDimAltCode)
                    e.style.SetInt(kDimAltCode, IntOfText(m_text));
                overrideVariable = -1;
            }
            break;
        case 1040: case 1041: case 1042:
            if (inOverrides && overrideVariable >= 0) {
                for (int code : {kDimScaleCode, kDimArrowSizeCode, kDimTextHeightCode, kDimAltFactorCode, kDimGapCode})
                    if (overrideVariable == code)
                        e.style.SetReal(code, m_real);
            }
            overrideVariable = -1;
            break;
        case 210: ReadExtrusion(); break;
        default: ReadCommonGroup(); break;
        }
    }
    ApplyEntityAttributes();
    // Nothing is made of a dimension whose drawn form is not in the file.
    if (!e.block || e.block->m_state != 2)
        return 0;
    if (!m_explodedDimensions) {
        std::unique_ptr<CDim> dim;
        if (const int r = MakeDimension(e, dim); r != 0)
            return r;
        if (dim)
            return AddImportedShape(dim.release());
    }
    return ExplodeDimension(*e.block, e.points[2], DimensionText(e));
}

CString CKVDXF::DimensionText(const DimensionEntity& e) const
{
    if (e.textGiven && e.text == kNoDimensionText)
        return CString();
    // The measurement in the file's own units, as the file's number shows it.
    const double toFile = m_unitFactor * m_scaleFactor;
    const CDPoint* g = e.points;
    double value = 0.0;
    std::string prefix, suffix;
    int decimals = e.style.Int(kDimDecimalsCode);
    if (decimals < 0)
        decimals = m_linearPrecision - IDP_DECIMALS_0;
    switch (e.type) {
    case kDxfDimRotated: {
        const double a = e.angle * kPiValue / 180.0;
        value = std::fabs((g[4].x - g[3].x) * std::cos(a) + (g[4].y - g[3].y) * std::sin(a));
        break;
    }
    case kDxfDimAligned: value = g[3].Distance(g[4]); break;
    case kDxfDimRadius: value = g[0].Distance(g[5]); prefix = kRadiusPrefix; break;
    case kDxfDimDiameter: value = g[0].Distance(g[5]); prefix = kDiameterPrefix; break;
    case kDxfDimAngular:
        value = AngleBetween(CDPoint(g[4].x - g[3].x, g[4].y - g[3].y), CDPoint(g[5].x - g[0].x, g[5].y - g[0].y));
        break;
    case kDxfDimAngular3Point:
        value = AngleBetween(CDPoint(g[3].x - g[5].x, g[3].y - g[5].y), CDPoint(g[4].x - g[5].x, g[4].y - g[5].y));
        break;
    default: break;
    }
    const bool angular = e.type == kDxfDimAngular || e.type == kDxfDimAngular3Point;
    if (angular) {
        decimals = m_angularPrecision - IDP_DECIMALS_0;
        suffix = kDegreeSign;
    } else if (toFile != 0.0 && std::isfinite(value / toFile)) {
        value = value / toFile * e.style.Real(kDimLengthFactorCode);
    }
    const std::string measured = prefix +
        FormatMeasurement(value, decimals, (e.style.Int(kDimZeroSuppressionCode) & kSuppressTrailingZeros) != 0) +
        suffix;
    std::string text = e.textGiven && !e.text.empty() ? e.text : std::string(kMeasurementMark);
    if (const std::size_t at = text.find(kMeasurementMark); at != std::string::npos)
        text.replace(at, std::strlen(kMeasurementMark), measured);
    return TextOf(text);
}

int CKVDXF::MakeDimension(const DimensionEntity& e, std::unique_ptr<CDim>& out)
{
    const bool linear = e.type == kDxfDimRotated || e.type == kDxfDimAligned;
    const bool angular = e.type == kDxfDimAngular || e.type == kDxfDimAngular3Point;
    if (!linear && !angular && e.type != kDxfDimDiameter && e.type != kDxfDimRadius)
        return 0;
    auto dim = std::unique_ptr<CDim>(new (std::nothrow) CDim(m_layerId));
    if (!dim)
        return kDxfNoObject;
    SetDimFromStyle(*dim, e.style);
    // A measured text is "<>" or nothing; another text stays the block's.
    if (!e.textGiven || e.text.empty() || e.text == "<>")
        dim->m_autoMeasure = 1;

    const CDPoint* g = e.points;   // g[n] is group 10 + n
    CDPoint textPoint = g[1];
    CDPoint arcPoint = g[6];
    if (linear || angular) {
        OcsToWcs(textPoint);
        OcsToWcs(arcPoint);
    }
    const double arrow = dim->m_arrowLength;
    CDPoint* p = dim->m_points;
    if (linear) {
        dim->m_nPoints = kDimLinearPoints;
        p[0] = g[3];
        p[1] = g[4];
        p[2] = g[0];
        if (e.type == kDxfDimRotated && e.angle == 0.0) {
            dim->m_kind = kDimHorizontal;
            p[2].x = OutsideSpan(p[0].x, p[1].x, textPoint.x, p[2].x, arrow);
        } else if (e.type == kDxfDimRotated && e.angle == 90.0) {
            dim->m_kind = kDimVertical;
            p[2].y = OutsideSpan(p[0].y, p[1].y, textPoint.y, p[2].y, arrow);
        } else {
            dim->m_kind = kDimParallel;
            const double len = p[0].Distance(p[1]);
            if (len > 0.0) {
                const double ux = (p[1].x - p[0].x) / len, uy = (p[1].y - p[0].y) / len;
                const double along = (textPoint.x - p[0].x) * ux + (textPoint.y - p[0].y) * uy;
                if (along <= 0.0 || along >= len) {
                    // The nearer end, carried onto the dimension line, then twice the arrowhead out.
                    const bool atFirst = along <= 0.0;
                    const CDPoint& end = atFirst ? p[0] : p[1];
                    const double shift = (end.x - p[2].x) * ux + (end.y - p[2].y) * uy;
                    const double out = atFirst ? -2.0 * arrow : 2.0 * arrow;
                    p[2] = CDPoint(p[2].x + (shift + out) * ux, p[2].y + (shift + out) * uy);
                }
            }
        }
    } else if (angular) {
        dim->m_kind = kDimAngular;
        dim->m_nPoints = kDimAngularPoints;
        dim->m_unitId = IDU_DEGREES;
        dim->m_precisionId = static_cast<UINT>(m_angularPrecision);
        dim->m_textOffset.cy = 0.0;
        if (e.type == kDxfDimAngular) {
            p[1] = g[3];
            p[2] = g[4];
            p[3] = g[0];
            p[4] = g[5];
            p[5] = arcPoint;
        } else {
            p[1] = g[5];
            p[2] = g[3];
            p[3] = g[5];
            p[4] = g[4];
            p[5] = g[0];
        }
        if (!Crossing(p[1], p[2], p[3], p[4], p[0]))
            return 0;
        // The arc point keeps its distance from the vertex, turned towards the text.
        const double radius = p[0].Distance(p[5]);
        const double towards = p[0].Distance(textPoint);
        if (towards > 0.0)
            p[5] = CDPoint(p[0].x + (textPoint.x - p[0].x) / towards * radius,
                           p[0].y + (textPoint.y - p[0].y) / towards * radius);
    } else if (e.type == kDxfDimDiameter) {
        dim->m_kind = kDimDiameter1;
        dim->m_nPoints = kDimCirclePoints;
        p[1] = g[5];
        p[0] = CDPoint((g[0].x + g[5].x) / 2.0, (g[0].y + g[5].y) / 2.0);
        p[2] = Beyond(g[0], g[5], e.leaderLength);
    } else {
        dim->m_kind = kDimRadius1;
        dim->m_nPoints = kDimCirclePoints;
        p[0] = g[0];
        p[1] = g[5];
        p[2] = Beyond(g[0], g[5], e.leaderLength);
    }
    // Angles of half a turn or more are drawn as the file draws them.
    if (angular && dim->MeasuredValue() >= kFullTurnHalfDegrees)
        return 0;
    dim->Normalise(TRUE, nullptr);
    out = std::move(dim);
    return 0;
}

void CKVDXF::SetDimFromStyle(CDim& dim, const CDXFDimStyle& style) const
{
    const double s = m_unitFactor * m_scaleFactor * style.Real(kDimScaleCode);
    dim.m_precisionId = static_cast<UINT>(m_linearPrecision);
    dim.SetPen(m_pen);
    dim.SetBrush(m_noBrush);
    dim.m_arrowLength = style.Real(kDimArrowSizeCode) * s;
    const double textHeight = style.Real(kDimTextHeightCode) * s;
    dim.m_text.m_style.EditStyle().m_height = textHeight;
    dim.m_textOffset.cy = textHeight / 2.0;
    if (style.Int(kDimAltCode) != 0) {
        dim.m_dimScale = style.Real(kDimAltFactorCode);
        dim.m_precisionId = static_cast<UINT>(PrecisionFromDecimals(style.Int(kDimAltDecimalsCode)));
    }
    dim.m_projectionGap = style.Real(kDimGapCode) * s;
    CShapePen pen(dim.GetPen());
    pen.m_colour = ColourFromIndex(style.Int(kDimLineColourCode));
    dim.SetPen(pen);
    const COLORREF textColour = ColourFromIndex(style.Int(kDimTextColourCode));
    CShapePen textPen(dim.m_text.GetPen());
    textPen.m_colour = textColour;
    dim.m_text.SetPen(textPen);
    CShapePen stylePen(dim.m_text.m_style.GetPen());
    stylePen.m_colour = textColour;
    dim.m_text.m_style.SetPen(stylePen);
    CShapeBrush textBrush(dim.m_text.GetBrush());
    textBrush.SetSolidColour(textColour);
    dim.m_text.SetBrush(textBrush);
    dim.m_text.m_style.EditStyle().m_fillColour = textColour;
}

int CKVDXF::ExplodeDimension(CDXFBlock& block, const CDPoint& clonePoint, const CString& text)
{
    // The block's MTEXT is the dimension's text: it joins the block's shapes for this copy.
    int notes = 0;
    for (const CDXFBlockNote& note : block.m_notes) {
        if (text.IsEmpty())
            break;
        auto shape = std::unique_ptr<CText>(new (std::nothrow) CText());
        if (!shape)
            return kDxfNoObject;
        shape->m_string = text;
        if (note.m_height > 0.0)
            shape->m_style.EditStyle().m_height = note.m_height;
        const int column = (std::clamp(note.m_attachment, 1, 9) - 1) % kAttachmentsInRow;
        const int row = (std::clamp(note.m_attachment, 1, 9) - 1) / kAttachmentsInRow;
        shape->m_alignment = column == 0 ? kAlignLeft : column == 1 ? kAlignCentred : kAlignRight;
        shape->m_anchored = column == 0 ? 0 : 1;
        // The baseline's offset from the point, upwards in the text's frame.
        const double rise = row == 0 ? -note.m_height : row == 1 ? -note.m_height / 2.0 : 0.0;
        const double g = note.m_rotation * kPiValue / 180.0;
        shape->m_insertion = CDPoint(note.m_point.x - std::sin(g) * rise, note.m_point.y + std::cos(g) * rise);
        shape->m_orientation = note.m_rotation;
        shape->m_style.EditStyle().m_angle = note.m_rotation;
        shape->SetLayer(note.m_layer, nullptr);
        CShapeBrush fill;
        fill.SetSolidColour(note.m_pen.m_colour);
        shape->SetPenAndBrushRecalc(note.m_pen, fill);
        if (!block.m_shapes.AddTailSafe(shape.get()))
            return kDxfNoObject;
        shape.release();
        ++notes;
    }
    const int result = ExpandDimensionBlock(block, clonePoint);
    for (; notes > 0; --notes)
        delete block.m_shapes.RemoveLastShape();
    return result;
}

int CKVDXF::ExpandDimensionBlock(CDXFBlock& block, const CDPoint& clonePoint)
{
    for (POSITION pos = block.m_shapes.GetHeadPosition(); pos;) {
        if (auto* text = dynamic_cast<CText*>(block.m_shapes.GetNextShape(pos))) {
            ReplaceAll(text->m_string, "%%c", "D");
            ReplaceAll(text->m_string, "%%C", "D");
            ReplaceAll(text->m_string, "%%d", kDegreeSign);
            ReplaceAll(text->m_string, "%%D", kDegreeSign);
            text->Recalc();
        }
    }
    CDXFInsert insert;
    insert.m_point = CDPoint(clonePoint.x + block.m_base.x, clonePoint.y + block.m_base.y);
    CShapeListD members;
    const COLORREF layerColour = LayerColour();
    const std::string layerLineType = m_layerFound ? m_layerLineType : std::string();
    if (const int r = CountInserted(InsertedCount(insert, block)); r != 0)
        return r;
    if (const int r = ExpandInsert(insert, block, members, true, m_pen, layerColour, layerLineType, true); r != 0)
        return r;
    if (!members.HasShapes())
        return 0;
    CGroup* group = GroupOf(members);
    if (!group)
        return kDxfNoObject;
    return AddImportedShape(group);
}
