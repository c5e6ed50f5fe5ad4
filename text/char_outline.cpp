// A character's outline built from its glyph, and its place on a line or along a path.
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
#include "text/glyphoutline.h"
#include "text/text.h"
#include "text/textstringids.h"

namespace {

constexpr double kSameAngle = 1e-6;
constexpr double kSamePoint = 1e-6;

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

void CChar::MapGlyphPoint(CDPoint& point) const
{
    double rx = m_xScale;
    double ry = m_yScale;
    if (m_fitMode == 2) {
        rx = m_xScale * m_fitFactor;
    } else if (m_fitMode == 3) {
        rx = m_xScale * m_fitFactor;
        ry = m_yScale * m_fitFactor;
    }
    double x = m_flipped ? m_advance.cx - rx * point.x : rx * point.x;
    double y = ry * point.y;
    if (m_xScale != 0.0)
        x += rx / m_xScale * m_scriptOffset.x;
    if (m_yScale != 0.0)
        y += ry / m_yScale * m_scriptOffset.y;
    const double theta = m_placementAngle;
    switch (m_placement) {
    case kPlacementFree: {
        x += std::tan(m_slant * kPi / 180.0) * y;
        const double a = m_angle * kPi / 180.0;
        const double c = std::cos(a);
        const double s = std::sin(a);
        const double rxp = x * c - y * s;
        y = x * s + y * c;
        x = rxp;
        break;
    }
    case kPlacementVerticalSlant:
        x = x + y * std::sin(theta);
        y = y * std::cos(theta);
        break;
    case kPlacementHorizontalSlant:
        x = x - y * std::sin(theta);
        y = y * std::cos(theta);
        break;
    default:
        break;
    }
    point.x = x + m_position.x;
    point.y = y + m_position.y;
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
        message = IDS_NO_VECTOR_FONT;
    } else if (!m_trueTypeFont) {
        message = IDS_CREATE_FONT_FAILED;
    } else {
        const auto code = static_cast<UINT>(m_code & 0xFF);
        GLYPHMETRICS gm;
        const DWORD size = m_trueTypeFont->GetGlyphOutline(code, &gm, 0, nullptr);
        if (size == GDI_ERROR) {
            message = IDS_GLYPH_OUTLINE_FAILED;
        } else if (size != 0) {
            std::vector<BYTE> buffer;
            try {
                buffer.resize(size);
            } catch (const std::bad_alloc&) {
                message = IDS_GLOBAL_ALLOC_FAILED;
            }
            if (!message && m_trueTypeFont->GetGlyphOutline(code, &gm, size, buffer.data()) == GDI_ERROR)
                message = IDS_GLYPH_OUTLINE_FAILED;
            auto* outline = message ? nullptr : new (std::nothrow) CGlyphOutline;
            if (!message && !outline)
                message = IDS_CANNOT_CREATE_OBJECT;
            if (outline) {
                outline->SetPen(m_pen);
                outline->SetBrush(m_ownFill ? m_brush : CShapeBrush());
                message = ParseGlyphBuffer(buffer.data(), size, *outline);
                outline->SetLayer(m_layer, nullptr);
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
    } else {
        TakeOutlineExtents();
    }
    return message;
}

int CChar::ParseGlyphBuffer(const BYTE* data, DWORD size, CGlyphOutline& outline) const
{
    // Every record is held inside the buffer and inside its contour: a damaged outline ends
    // the reading instead of running past it.
    int message = 0;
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
        MapGlyphPoint(start);
        outline.InsertNode(CGlyphOutline::kNodeMoveTo, start);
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
                    MapGlyphPoint(mapped);
                    BYTE kind = CGlyphOutline::kNodeLineTo;
                    if (curveType == TT_PRIM_QSPLINE)
                        kind = i + 1 == count ? CGlyphOutline::kNodeQuadEnd : CGlyphOutline::kNodeQuadControl;
                    outline.InsertNode(kind, mapped);
                    last = raw;
                }
            } else {
                message = IDS_FONT_NOT_LINE_OR_QSPLINE;
            }
            p += bytes;
        }
        if (std::fabs(last.x - rawStart.x) > kSamePoint || std::fabs(last.y - rawStart.y) > kSamePoint)
            outline.InsertNode(CGlyphOutline::kNodeLineTo, start);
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
