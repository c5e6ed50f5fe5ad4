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
#include "text/glyphoutline.h"
#include "foundation/kvxform.h"
#include "shapes/compound/group.h"
#include "shapes/core/attributerequest.h"
#include "shapes/curves/polycurve.h"
#include "text/kvfont.h"
#include "text/text.h"
#include "text/textstringids.h"

namespace {

// In radians. A placement angle no larger than this counts as no turn, so the glyph takes the
// cheaper unrotated route; the displacement it ignores is about one unit at a distance of a
// million.
constexpr double kSameAngle = 1e-6;
// The flag of the transform parameters that transforms fills with their shapes.
constexpr int kFillFlag = 1;

} // namespace

void CChar::MapGlyphPoint(CDPoint& point) const { CGlyphMap(*this).Apply(point); }

void CChar::BuildGlyphTransform(CKVXForm& transform) const
{
    // The placement map is affine: three mapped points give the whole of it.
    CDPoint origin(0.0, 0.0), unitX(1.0, 0.0), unitY(0.0, 1.0);
    MapGlyphPoint(origin);
    MapGlyphPoint(unitX);
    MapGlyphPoint(unitY);
    // The image of the origin is the shift, and subtracting it from the other two images leaves
    // the linear part. If (0,0), (1,0) and (0,1) map to (10,5), (12,5) and (10,8), the transform
    // is (2, 0, 0, 3, 10, 5).
    transform = CKVXForm(unitX.x - origin.x, unitX.y - origin.y, unitY.x - origin.x, unitY.y - origin.y, origin.x,
                         origin.y);
}

// Returns 0 or a message id, and sets m_outline only when all went well. It overwrites m_outline
// without freeing it, so BuildGlyphOutline calls DeleteOutline first.
int CChar::BuildVectorOutline(CTransformParams* params)
{
    const CKVFont* font = VectorFont().get();
    if (!font)
        return IDS_NO_VECTOR_FONT;
    CKVXForm transform;
    BuildGlyphTransform(transform);
    if ((m_placement == kPlacementFree || m_placement == kPlacementOrientate || m_placement == kPlacementVerticalSlant)
        && std::fabs(PlacementAngle()) > kSameAngle) {
        const double c = std::cos(PlacementAngle());
        const double s = std::sin(PlacementAngle());
        // A turn about m_position: the shift is chosen so that this point maps to itself. For a
        // position of (10,0) and a quarter turn, c is 0 and s is 1, the shift is (10,-10), and
        // (10,0) comes out as (10,0) again.
        const CKVXForm turn(c, s, -s, c, m_position.x - m_position.x * c + m_position.y * s,
                            m_position.y - m_position.x * s - m_position.y * c);
        CKVXForm both;
        CKVXForm::Multiply(both, transform, turn);
        transform = both;
    }
    // Only the low byte selects the glyph, so code 0x141 finds the one for 0x41. A glyph that is
    // absent or has no shapes is no error: the result is 0 and no outline.
    const CKVFontChar* glyph = font->FindGlyph(static_cast<UINT>(m_code & 0xFF));
    if (!glyph || !glyph->HasShapes())
        return 0;
    CTransformParams local(FALSE);
    if (!params)
        params = &local;
    // The parameters may be the caller's, so the scale and mode changed for this glyph are put
    // back before returning.
    const CDSize savedScale = params->m_scale;
    const int savedMode = params->m_mode;
    params->m_scale = CDSize(Style().m_xScale, Style().m_yScale);
    params->m_mode = 1;
    // On a board side the glyph is copper: pen outlines only.
    CShapeListD copper(100);
    const CShapeList* source = glyph->Shapes();
    if (m_layer >= kLayerSolderSide && m_layer <= kLayerBothSides) {
        for (POSITION pos = glyph->Shapes()->GetHeadPosition(); pos;)
            if (const CShape* shape = glyph->Shapes()->GetNextShape(pos))
                if (CShape* copy = shape->CreateCopy(TRUE)) {
                    // The pen is replaced on a copy because the glyph's own shapes belong to the
                    // font and are const here.
                    copy->SetPenAndBrushRecalc(m_pen, CShapeBrush());
                    copper.AddShape(copy);
                }
        source = &copper;
    }
    int message = 0;
    // Held until it becomes the outline: a shortage while its members are made unwinds past it.
    std::unique_ptr<CGroup> group(new (std::nothrow) CGroup);
    if (!group) {
        message = IDS_CANNOT_CREATE_OBJECT;
    } else {
        // With a fill set by the user the flag is off during the transform only; ApplyAttributes
        // gives the members m_brush afterwards.
        const int savedFill = params->m_options[kFillFlag];
        if (Style().m_fillSet)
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
        // Any message keeps the group from becoming the outline, and its unique_ptr then frees it
        // with whatever members it received.
        if (!message) {
            // The font's own pens and fills stay, except those the user set on the character.
            if (Style().m_penSet || Style().m_lineColourSet || Style().m_fillSet || Style().m_fillColourSet) {
                CAttributeRequest request;
                request.m_applyPen = Style().m_penSet;
                request.m_pen = m_pen;
                request.m_applyPenColour = Style().m_lineColourSet;
                request.m_penColour = m_pen.m_colour;
                request.m_applyFill = Style().m_fillSet;
                request.m_brush = m_brush;
                request.m_applyFillColour = Style().m_fillColourSet;
                request.m_fillColour = Style().m_fillColour;
                for (POSITION pos = group->GetMembers().GetHeadPosition(); pos;)
                    if (CShape* member = group->GetMembers().GetNextShape(pos))
                        member->ApplyAttributes(&request, nullptr);
            }
            // This has to come before the scale and mode are restored below, since it still works
            // with the style's values.
            group->ApplyTransformParams(params);
            m_outline = group.release();
        }
    }
    params->m_scale = savedScale;
    params->m_mode = savedMode;
    return message;
}

void CChar::PlaceOnPath(const CDPoint& pathPoint, double angle, double heightAboveLine, double lineHeight,
                        const CText& text)
{
    // Fit mode 2 scales along the line only, mode 3 both along and across it; other modes leave
    // the factors at 1.
    const double k = (m_fitMode == 2 || m_fitMode == 3) ? FitFactor() : 1.0;
    const double m = m_fitMode == 3 ? FitFactor() : 1.0;
    // Puts the middle of the ink, not of the advance, on the path point. With an ink width of 10,
    // a left bearing of 2 and a factor of 0.5, u is -0.5 * (5 + 2) = -3.5.
    const double u = -k * (m_inkWidth / 2.0 + m_leftBearing);
    // The distance across the path. With m at 1, a height above the line of 3 and a line height of
    // 8, it is 3 above, -1 centred and -5 otherwise.
    double v = 0.0;
    if (text.m_pathPosition == kPathPositionAbove)
        v = m * heightAboveLine;
    else if (text.m_pathPosition == kPathPositionCentred)
        v = m * (heightAboveLine - lineHeight / 2.0);
    else
        v = m * (heightAboveLine - lineHeight);
    // Added after the fit factor, so the user's offset is not scaled with the characters.
    v += text.m_pathOffset;
    // For these types the offsets turn with the path; for the others they stay along the axes,
    // though the angle is still stored. At a quarter turn, u = -3.5 and v = 3 move the character
    // by (-3, -3.5).
    const double phi = (text.m_pathType == kPathTypeOrientate || text.m_pathType == kPlacementVerticalSlant
                        || text.m_pathType == kPlacementFree)
                         ? angle
                         : 0.0;
    m_position.x = pathPoint.x + u * std::cos(phi) - v * std::sin(phi);
    m_position.y = pathPoint.y + u * std::sin(phi) + v * std::cos(phi);
    m_placement = text.m_pathType;
    SetPlacementAngle(angle);
}

// Has to follow whatever changes the outline, or the character keeps the old extents.
void CChar::TakeOutlineExtents()
{
    if (m_outline)
        SetExtents(m_outline->StoredExtent(), m_outline->DisplayExtent());
    else
        SetExtentsGrown(CDRect(), 0.0);
}

// Rebuilds the outline from the style and placement by one of three routes: a group from a vector
// font, a TrueType glyph kept for later, or a curve made at once. A returned message does not
// imply a missing outline, because a glyph's own message can come along with a usable curve.
int CChar::BuildGlyphOutline(CTransformParams* params)
{
    if (params) {
        // An abort already pending leaves before DeleteOutline, so the old outline and extents
        // survive.
        if (params->IsAbortPending())
            return 0;
        // Cleared so that the test after the build sees only an abort raised during it.
        params->m_abortFlag = 0;
    }
    DeleteOutline();
    int message = 0;
    if (Style().m_ownFont) {
        message = BuildVectorOutline(params);
    } else if (!TrueTypeFont()) {
        message = IDS_CREATE_FONT_FAILED;
    } else {
        const auto code = static_cast<UINT>(m_code & 0xFF);
        const std::shared_ptr<const CGlyphOutline> glyph = CGlyphOutline::OfFace(*TrueTypeFont(), code, &message);
        if (glyph) {
            const CGlyphMap map(*this);
            const bool turned = (m_placement == kPlacementFree || m_placement == kPlacementOrientate
                                 || m_placement == kPlacementVerticalSlant)
                             && std::fabs(PlacementAngle()) > kSameAngle;
            const bool plainFill = !Style().m_ownFill || m_brush.IsEmpty() || m_brush.IsSolid();
            // A glyph placed without turning or slanting has the mapped bounds of its outline
            // as its extent; the outline itself waits until something asks for it. Shadows and
            // fills that lay out geometry need it at once.
            if (!turned && map.KeepsAxes() && !(Style().m_ownFill && Style().m_shadow) && plainFill
                && glyph->Message() == 0 && !glyph->Nodes().empty()) {
                // Two opposite corners are enough because the map keeps the axes; under a slant or
                // a turn they would miss part of the glyph.
                const CDRect& bounds = glyph->Bounds();
                CDPoint low(bounds.left, bounds.bottom), high(bounds.right, bounds.top);
                map.Apply(low);
                map.Apply(high);
                CDRect extent;
                extent.SetToPoint(low);
                extent.IncludePoint(high);
                SetExtentsGrown(extent, PenGrowth());
                m_outline.SetGlyph(glyph.get());
                m_pendingFilled = Style().m_ownFill != 0;
                // Leaving here skips the shadow step below, which is why the condition excludes
                // characters that fill themselves and have a shadow.
                return 0;
            }
            // An outline short of nodes or of its turn would be drawn as if it were whole: the
            // character goes without one and says so.
            std::unique_ptr<CShape> outline(
                new (std::nothrow) CPolyCurve(m_pen, Style().m_ownFill ? m_brush : CShapeBrush(), m_layer));
            if (!outline || !glyph->AppendTo(static_cast<CPolyCurve&>(*outline), &map)) {
                message = IDS_CANNOT_CREATE_OBJECT;
                outline.reset();
            } else {
                message = glyph->Message();
                outline->ApplyTransformParams(params);
                if (turned) {
                    ShapeResult result = kResultDone;
                    // The placement angle is in radians and Rotate is given degrees. The turn
                    // yields a separate shape, which replaces the unturned curve.
                    if (CShape* rotated = outline->Rotate(m_position, PlacementAngle() * 180.0 / kPi, nullptr,
                                                          kLayerAny, &result, params)) {
                        outline.reset(rotated);
                    } else if (result == kResultNoMemory) {
                        message = IDS_CANNOT_CREATE_OBJECT;
                        outline.reset();
                    }
                }
            }
            m_outline = outline.release();
        }
    }
    // After an abort the extents are emptied even if an outline was made, and no shadow is added.
    if (!m_outline || (params && params->m_abortFlag)) {
        SetExtentsGrown(CDRect(), 0.0);
        if (message != 0 && !m_outline && !(params && params->m_abortFlag)) {
            // A character that could not be outlined is drawn as device text: its cell, turned
            // with it, stands in for the outline's extent.
            const double a = Style().m_angle * kPi / 180.0;
            // Ink can reach past the advance: with an advance of 6, a left bearing of 1 and an ink
            // width of 7, the cell is 8 wide. A cell without width takes the space width.
            double width = std::max(m_advance.cx, m_leftBearing + m_inkWidth);
            if (width <= 0.0)
                width = Style().m_spaceWidth;
            const CDPoint corners[4] = {{0.0, -Style().m_descent}, {width, -Style().m_descent},
                {width, Style().m_ascent}, {0.0, Style().m_ascent}};
            CDRect cell;
            cell.SetToPoint(m_position);
            // Each corner is turned about m_position by the style's angle. A cell 8 wide with
            // ascent 10 and descent 2, at 90 degrees, covers -10 to 2 in x and 0 to 8 in y from
            // that point.
            for (const CDPoint& c : corners)
                cell.IncludePoint(CDPoint(m_position.x + c.x * std::cos(a) - c.y * std::sin(a),
                                          m_position.y + c.x * std::sin(a) + c.y * std::cos(a)));
            SetExtentsGrown(cell, 0.0);
        }
        return message;
    }
    // A character that fills itself casts its own shadow; a text filled as a whole casts one
    // for all its characters.
    if (Style().m_ownFill && Style().m_shadow) {
        // A null result means no shadow was made, and the plain outline stays in place.
        if (CShape* grouped = WithShadow(m_outline, Style().m_height, params)) {
            m_outline = grouped;
        }
    }
    TakeOutlineExtents();
    return message;
}

void CChar::DropOutline()
{
    DeleteOutline();
    SetExtentsGrown(CDRect(), 0.0);
}

// Returns a group that owns both the shadow and the given outline, or null with the outline still
// the caller's. Running out of memory throws instead.
CShape* CChar::WithShadow(CShape* outline, double height, CTransformParams* params) const
{
    CTransformParams local(FALSE);
    if (!params)
        params = &local;
    const int savedFill = params->m_options[kFillFlag];
    params->m_options[kFillFlag] = 0;
    ShapeResult code = kResultDone;
    // The shadow offset is a percentage of the height: 5 at a height of 20 shifts the copy by 1.
    std::unique_ptr<CShape> shadow(outline->MoveCopy(
        CDSize(Style().m_shadowOffset.cx * height / 100.0, Style().m_shadowOffset.cy * height / 100.0), nullptr,
        kLayerAny, &code, params));
    params->m_options[kFillFlag] = savedFill;
    if (!shadow) {
        // A shadow left out for want of memory would pass for a text without one.
        if (code == kResultNoMemory)
            throw std::bad_alloc();
        return nullptr;
    }
    CShapePen pen;
    pen.m_colour = Style().m_shadowLineColour;
    CShapeBrush brush;
    brush.SetSolidColour(Style().m_shadowFillColour);
    shadow->SetPenAndBrushRecalc(pen, brush);
    auto group = std::make_unique<CGroup>();
    // The shadow is released only after the group has accepted it, so a failed AddMember still
    // frees it.
    if (!group->AddMember(shadow.get()))
        throw std::bad_alloc();
    shadow.release();
    // Until the group holds it, the outline stays the caller's.
    if (!group->AddMember(outline))
        throw std::bad_alloc();
    group->SetLayer(m_layer, nullptr);
    group->Recalc();
    return group.release();
}

int CChar::ParseGlyphBuffer(const BYTE* data, DWORD size, CPolyCurve& outline) const
{
    CGlyphOutline glyph;
    const int message = glyph.Read(data, size);
    const CGlyphMap map(*this);
    // A failure to append outranks the message from reading; otherwise that message is returned
    // even though nodes were appended.
    return glyph.AppendTo(outline, &map) ? message : int{IDS_CANNOT_CREATE_OBJECT};
}

void CChar::ApplyTransformParams(CTransformParams* params)
{
    // Goes through Outline() because the quick route of BuildGlyphOutline leaves only a glyph, not
    // a finished curve.
    CShape* outline = Outline();
    if (!outline)
        return;
    outline->ApplyTransformParams(params);
    TakeOutlineExtents();
}

BOOL CChar::GetStoredExtent(CDRect* extent) const
{
    // Without an outline the result is FALSE and the caller's rectangle is left untouched.
    CShape* outline = Outline();
    if (!outline)
        return FALSE;
    return outline->GetStoredExtent(extent);
}
