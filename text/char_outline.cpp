// A character's outline built from its glyph, and its place on a line or along a path.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "foundation/geomconst.h"
#include "platform/fonts/fontface.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/transformparams.h"
#include "text/char.h"
#include "text/kvmat2.h"
#include "foundation/kvxform.h"
#include "shapes/compound/group.h"
#include "shapes/core/attributerequest.h"
#include "shapes/curves/polycurve.h"
#include "text/kvfont.h"
#include "text/text.h"
#include "text/textstringids.h"

namespace {

constexpr double kSameAngle = 1e-6;
constexpr double kSamePoint = 1e-6;
// The flag of the transform parameters that transforms fills with their shapes.
constexpr int kFillFlag = 1;

DWORD ReadDword(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
WORD ReadWord(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }

// Two 16.16 values of the outline buffer, each the unsigned fraction then the integer part.
CDPoint ReadPointFx(const BYTE* p)
{
    CDPoint point;
    point.SetFromPointFx(static_cast<LONG>(ReadDword(p)), static_cast<LONG>(ReadDword(p + 4)));
    return point;
}

} // namespace

namespace {

// The map of glyph points onto the drawing for one character: its factors, and the sines and
// cosines of its angles, worked out once for all the points of its outline.
class GlyphMap {
public:
    explicit GlyphMap(const CChar& c)
        : m_rx(c.m_xScale), m_ry(c.m_yScale), m_flipped(c.m_flipped != 0), m_advance(c.m_advance.cx),
          m_shiftX(c.m_xScale != 0.0), m_shiftY(c.m_yScale != 0.0), m_placement(c.m_placement), m_position(c.m_position)
    {
        if (c.m_fitMode == 2) {
            m_rx = c.m_xScale * c.m_fitFactor;
        } else if (c.m_fitMode == 3) {
            m_rx = c.m_xScale * c.m_fitFactor;
            m_ry = c.m_yScale * c.m_fitFactor;
        }
        if (m_shiftX)
            m_offsetX = m_rx / c.m_xScale * c.m_scriptOffset.x;
        if (m_shiftY)
            m_offsetY = m_ry / c.m_yScale * c.m_scriptOffset.y;
        switch (m_placement) {
        case kPlacementFree: {
            m_slant = std::tan(c.m_slant * kPi / 180.0);
            const double a = c.m_angle * kPi / 180.0;
            m_cos = std::cos(a);
            m_sin = std::sin(a);
            break;
        }
        case kPlacementVerticalSlant:
        case kPlacementHorizontalSlant:
            m_sin = std::sin(c.m_placementAngle);
            m_cos = std::cos(c.m_placementAngle);
            break;
        default:
            break;
        }
    }

    void Apply(CDPoint& point) const
    {
        double x = m_flipped ? m_advance - m_rx * point.x : m_rx * point.x;
        double y = m_ry * point.y;
        if (m_shiftX)
            x += m_offsetX;
        if (m_shiftY)
            y += m_offsetY;
        switch (m_placement) {
        case kPlacementFree: {
            x += m_slant * y;
            const double rxp = x * m_cos - y * m_sin;
            y = x * m_sin + y * m_cos;
            x = rxp;
            break;
        }
        case kPlacementVerticalSlant:
            x = x + y * m_sin;
            y = y * m_cos;
            break;
        case kPlacementHorizontalSlant:
            x = x - y * m_sin;
            y = y * m_cos;
            break;
        default:
            break;
        }
        point.x = x + m_position.x;
        point.y = y + m_position.y;
    }

private:
    double m_rx, m_ry;
    bool m_flipped;
    double m_advance;
    bool m_shiftX, m_shiftY;
    double m_offsetX = 0.0, m_offsetY = 0.0;
    int m_placement;
    double m_slant = 0.0, m_cos = 1.0, m_sin = 0.0;
    CDPoint m_position;
};

} // namespace

void CChar::MapGlyphPoint(CDPoint& point) const { GlyphMap(*this).Apply(point); }

void CChar::BuildGlyphTransform(CKVXForm& transform) const
{
    // The placement map is affine: three mapped points give the whole of it.
    CDPoint origin(0.0, 0.0), unitX(1.0, 0.0), unitY(0.0, 1.0);
    MapGlyphPoint(origin);
    MapGlyphPoint(unitX);
    MapGlyphPoint(unitY);
    transform = CKVXForm(unitX.x - origin.x, unitX.y - origin.y, unitY.x - origin.x, unitY.y - origin.y, origin.x,
                         origin.y);
}

int CChar::BuildVectorOutline(CTransformParams* params)
{
    const CKVFont* font = m_vectorFont.get();
    if (!font)
        return IDS_NO_VECTOR_FONT;
    CKVXForm transform;
    BuildGlyphTransform(transform);
    if ((m_placement == kPlacementFree || m_placement == kPlacementOrientate || m_placement == kPlacementVerticalSlant)
        && std::fabs(m_placementAngle) > kSameAngle) {
        const double c = std::cos(m_placementAngle);
        const double s = std::sin(m_placementAngle);
        const CKVXForm turn(c, s, -s, c, m_position.x - m_position.x * c + m_position.y * s,
                            m_position.y - m_position.x * s - m_position.y * c);
        CKVXForm both;
        CKVXForm::Multiply(both, transform, turn);
        transform = both;
    }
    const CKVFontChar* glyph = font->FindGlyph(static_cast<UINT>(m_code & 0xFF));
    if (!glyph || !glyph->HasShapes())
        return 0;
    CTransformParams local(FALSE);
    if (!params)
        params = &local;
    const CDSize savedScale = params->m_scale;
    const int savedMode = params->m_mode;
    params->m_scale = CDSize(m_xScale, m_yScale);
    params->m_mode = 1;
    // On a board side the glyph is copper: pen outlines only.
    CShapeListD copper(100);
    const CShapeList* source = glyph->Shapes();
    if (m_layer >= kLayerSolderSide && m_layer <= kLayerBothSides) {
        for (POSITION pos = glyph->Shapes()->GetHeadPosition(); pos;)
            if (const CShape* shape = glyph->Shapes()->GetNextShape(pos))
                if (CShape* copy = shape->CreateCopy(TRUE)) {
                    copy->SetPenAndBrushRecalc(m_pen, CShapeBrush());
                    copper.AddShape(copy);
                }
        source = &copper;
    }
    int message = 0;
    auto* group = new (std::nothrow) CGroup;
    if (!group) {
        message = IDS_CANNOT_CREATE_OBJECT;
    } else {
        const int savedFill = params->m_options[kFillFlag];
        if (m_fillSet)
            params->m_options[kFillFlag] = 0;
        int code = 0;
        group->GetMembers().MatrixTransform(source, &transform, nullptr, m_layer, params, 0, &code);
        params->m_options[kFillFlag] = savedFill;
        if (code == kResultNoMemory)
            message = IDS_CANNOT_CREATE_OBJECT;
        else if (code == kResultCannotApply)
            message = IDS_COORDINATES_OVER_LIMITS;
        else if (code == kResultNotSupported)
            message = IDS_TRANSFORM_UNDEFINED;
        if (message) {
            delete group;
        } else {
            // The font's own pens and fills stay, except those the user set on the character.
            if (m_penSet || m_lineColourSet || m_fillSet || m_fillColourSet) {
                CAttributeRequest request;
                request.m_applyPen = m_penSet;
                request.m_pen = m_pen;
                request.m_applyPenColour = m_lineColourSet;
                request.m_penColour = m_pen.m_colour;
                request.m_applyFill = m_fillSet;
                request.m_brush = m_brush;
                request.m_applyFillColour = m_fillColourSet;
                request.m_fillColour = m_fillColour;
                for (POSITION pos = group->GetMembers().GetHeadPosition(); pos;)
                    if (CShape* member = group->GetMembers().GetNextShape(pos))
                        member->ApplyAttributes(&request, nullptr);
            }
            group->ApplyTransformParams(params);
            m_outline = group;
        }
    }
    params->m_scale = savedScale;
    params->m_mode = savedMode;
    return message;
}

void CChar::PlaceOnPath(const CDPoint& pathPoint, double angle, double heightAboveLine, double lineHeight,
                        const CText& text)
{
    const double k = (m_fitMode == 2 || m_fitMode == 3) ? m_fitFactor : 1.0;
    const double m = m_fitMode == 3 ? m_fitFactor : 1.0;
    const double u = -k * (m_inkWidth / 2.0 + m_leftBearing);
    double v = 0.0;
    if (text.m_pathPosition == kPathPositionAbove)
        v = m * heightAboveLine;
    else if (text.m_pathPosition == kPathPositionCentred)
        v = m * (heightAboveLine - lineHeight / 2.0);
    else
        v = m * (heightAboveLine - lineHeight);
    v += text.m_pathOffset;
    const double phi = (text.m_pathType == kPathTypeOrientate || text.m_pathType == kPlacementVerticalSlant
                        || text.m_pathType == kPlacementFree)
                         ? angle
                         : 0.0;
    m_position.x = pathPoint.x + u * std::cos(phi) - v * std::sin(phi);
    m_position.y = pathPoint.y + u * std::sin(phi) + v * std::cos(phi);
    m_placement = text.m_pathType;
    m_placementAngle = angle;
}

void CChar::TakeOutlineExtents()
{
    if (m_outline) {
        m_storedExtent = m_outline->StoredExtent();
        m_displayExtent = m_outline->DisplayExtent();
    } else {
        m_storedExtent.SetEmpty();
        m_displayExtent.SetEmpty();
    }
}

int CChar::BuildGlyphOutline(CTransformParams* params)
{
    if (params) {
        if (params->IsAbortPending())
            return 0;
        params->m_abortFlag = 0;
    }
    DeleteOutline();
    int message = 0;
    if (m_ownFont) {
        message = BuildVectorOutline(params);
    } else if (!m_trueTypeFont) {
        message = IDS_CREATE_FONT_FAILED;
    } else {
        const auto code = static_cast<UINT>(m_code & 0xFF);
        GLYPHMETRICS gm;
        const CKVMat2 identity;
        const DWORD size = m_trueTypeFont->GetGlyphOutline(code, &gm, 0, nullptr, identity.Fixed());
        if (size == GDI_ERROR) {
            message = IDS_GLYPH_OUTLINE_FAILED;
        } else if (size != 0) {
            std::vector<BYTE> buffer;
            try {
                buffer.resize(size);
            } catch (const std::bad_alloc&) {
                message = IDS_GLOBAL_ALLOC_FAILED;
            }
            if (!message && m_trueTypeFont->GetGlyphOutline(code, &gm, size, buffer.data(), identity.Fixed()) == GDI_ERROR)
                message = IDS_GLYPH_OUTLINE_FAILED;
            auto* outline =
                message ? nullptr : new (std::nothrow) CPolyCurve(m_pen, m_ownFill ? m_brush : CShapeBrush(), m_layer);
            if (!message && !outline)
                message = IDS_CANNOT_CREATE_OBJECT;
            if (outline) {
                message = ParseGlyphBuffer(buffer.data(), size, *outline);
                outline->ApplyTransformParams(params);
                m_outline = outline;
                if ((m_placement == kPlacementFree || m_placement == kPlacementOrientate
                     || m_placement == kPlacementVerticalSlant)
                    && std::fabs(m_placementAngle) > kSameAngle) {
                    ShapeResult code = kResultDone;
                    if (CShape* turned = m_outline->Rotate(m_position, m_placementAngle * 180.0 / kPi, nullptr,
                                                           kLayerAny, &code, params)) {
                        delete m_outline;
                        m_outline = turned;
                    }
                }
            }
        }
    }
    if (!m_outline || (params && params->m_abortFlag)) {
        m_storedExtent.SetEmpty();
        m_displayExtent.SetEmpty();
        if (message != 0 && !m_outline && !(params && params->m_abortFlag)) {
            // A character that could not be outlined is drawn as device text: its cell, turned
            // with it, stands in for the outline's extent.
            const double a = m_angle * kPi / 180.0;
            double width = std::max(m_advance.cx, m_leftBearing + m_inkWidth);
            if (width <= 0.0)
                width = m_spaceWidth;
            const CDPoint corners[4] = {{0.0, -m_descent}, {width, -m_descent}, {width, m_ascent}, {0.0, m_ascent}};
            m_storedExtent.SetToPoint(m_position);
            for (const CDPoint& c : corners)
                m_storedExtent.IncludePoint(CDPoint(m_position.x + c.x * std::cos(a) - c.y * std::sin(a),
                                                    m_position.y + c.x * std::sin(a) + c.y * std::cos(a)));
            m_displayExtent = m_storedExtent;
        }
        return message;
    }
    // A character that fills itself casts its own shadow; a text filled as a whole casts one
    // for all its characters.
    if (m_ownFill && m_shadow) {
        if (CShape* grouped = WithShadow(m_outline, m_height, params)) {
            m_outline = grouped;
        }
    }
    TakeOutlineExtents();
    return message;
}

CShape* CChar::WithShadow(CShape* outline, double height, CTransformParams* params) const
{
    CTransformParams local(FALSE);
    if (!params)
        params = &local;
    const int savedFill = params->m_options[kFillFlag];
    params->m_options[kFillFlag] = 0;
    ShapeResult code = kResultDone;
    CShape* shadow = outline->MoveCopy(CDSize(m_shadowOffset.cx * height / 100.0, m_shadowOffset.cy * height / 100.0),
                                       nullptr, kLayerAny, &code, params);
    params->m_options[kFillFlag] = savedFill;
    if (!shadow)
        return nullptr;
    CShapePen pen;
    pen.m_colour = m_shadowLineColour;
    CShapeBrush brush;
    brush.SetSolidColour(m_shadowFillColour);
    shadow->SetPenAndBrushRecalc(pen, brush);
    auto* group = new (std::nothrow) CGroup;
    if (!group) {
        delete shadow;
        return nullptr;
    }
    group->AddMember(shadow);
    group->AddMember(outline);
    group->SetLayer(m_layer, nullptr);
    group->Recalc();
    return group;
}

int CChar::ParseGlyphBuffer(const BYTE* data, DWORD size, CPolyCurve& outline) const
{
    // Every record is held inside the buffer and inside its contour: a damaged outline ends
    // the reading instead of running past it.
    int message = 0;
    const GlyphMap map(*this);
    DWORD at = 0;
    while (at + kPolygonHeaderSize <= size) {
        const DWORD cb = ReadDword(data + at);
        if (cb < kPolygonHeaderSize || cb > size - at)
            break;
        const DWORD type = ReadDword(data + at + 4);
        const DWORD contourEnd = at + cb;
        if (type != TT_POLYGON_TYPE) {
            message = IDS_FONT_NOT_POLYGON;
            at = contourEnd;
            continue;
        }
        CDPoint start = ReadPointFx(data + at + 8);
        const CDPoint rawStart = start;
        map.Apply(start);
        if (!outline.InsertNodes(start, kNodeMoveTo))
            return IDS_CANNOT_CREATE_OBJECT;
        CDPoint last = rawStart;
        DWORD p = at + kPolygonHeaderSize;
        while (p + kPolyCurveHeaderSize <= contourEnd) {
            const WORD curveType = ReadWord(data + p);
            const WORD count = ReadWord(data + p + 2);
            const DWORD bytes = kPolyCurveHeaderSize + DWORD(count) * kPointFxSize;
            if (bytes > contourEnd - p)
                break;
            if (curveType == TT_PRIM_LINE || curveType == TT_PRIM_QSPLINE) {
                for (WORD i = 0; i < count; ++i) {
                    const CDPoint raw = ReadPointFx(data + p + kPolyCurveHeaderSize + DWORD(i) * kPointFxSize);
                    CDPoint mapped = raw;
                    map.Apply(mapped);
                    // A spline record of one point has no control: it is a straight piece.
                    int kind = kNodeLineTo;
                    if (curveType == TT_PRIM_QSPLINE && count > 1)
                        kind = i + 1 == count ? kNodeQuadEnd : kNodeQuadControl;
                    if (!outline.InsertNodes(mapped, kind))
                        return IDS_CANNOT_CREATE_OBJECT;
                    last = raw;
                }
            } else {
                message = IDS_FONT_NOT_LINE_OR_QSPLINE;
            }
            p += bytes;
        }
        if (std::fabs(last.x - rawStart.x) > kSamePoint || std::fabs(last.y - rawStart.y) > kSamePoint)
            if (!outline.InsertNodes(start, kNodeLineTo))
                return IDS_CANNOT_CREATE_OBJECT;
        at = contourEnd;
    }
    return message;
}

void CChar::ApplyTransformParams(CTransformParams* params)
{
    if (!m_outline)
        return;
    m_outline->ApplyTransformParams(params);
    TakeOutlineExtents();
}

BOOL CChar::GetStoredExtent(CDRect* extent) const
{
    if (!m_outline)
        return FALSE;
    return m_outline->GetStoredExtent(extent);
}
