// The tiling that the graduated, pattern and texture fills share: finding the tile size for a
// shape, the working copy of the shape they paint, following rotations and keeping the tiles in
// place on the page when the fill moves to another shape.
#include <algorithm>
#include <cmath>

#include "fills/filldrawing.h"
#include "fills/tilefillvar.h"
#include "foundation/civ.h"
#include "foundation/geomconst.h"
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/graphicspath.h"

namespace {

// A NaN compares false here, so it counts as no turn at all.
bool Beyond(double v) { return std::fabs(v) > kFillTolerance; }

// A positive angle turns from the x axis towards the y axis: (1, 0) about the origin by 90 degrees
// becomes (0, 1). Given a zero centre it turns a plain vector, which is how the tile offsets are
// turned.
CDPoint Turned(const CDPoint& p, const CDPoint& centre, double degrees)
{
    const double t = DegreesToRadians(degrees);
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    return {centre.x + dx * std::cos(t) - dy * std::sin(t), centre.y + dx * std::sin(t) + dy * std::cos(t)};
}

// The extent of a rectangle turned about a centre.
CDRect TurnedBox(const CDRect& r, const CDPoint& centre, double degrees)
{
    const CDPoint corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    CDRect out;
    for (int i = 0; i < 4; ++i) {
        const CDPoint p = Turned(corners[i], centre, degrees);
        // The first corner seeds the box, so nothing of the default rectangle gets into the
        // extent.
        if (i == 0) {
            out = CDRect(p.x, p.y, p.x, p.y);
        } else {
            out.left = std::min(out.left, p.x);
            out.right = std::max(out.right, p.x);
            // The y axis points up: top takes the largest y and bottom the smallest.
            out.top = std::max(out.top, p.y);
            out.bottom = std::min(out.bottom, p.y);
        }
    }
    return out;
}

CDPoint CentreOf(const CDRect& r) { return {(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0}; }

// Brings an angle into [0, 360).
double Normalised(double degrees)
{
    // fmod keeps the sign of its operand, so -390 gives -30, which the next step lifts to 330.
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0.0)
        degrees += 360.0;
    // A tiny negative angle such as -1e-20 rounds to exactly 360 when 360 is added; this brings it
    // back to 0.
    if (degrees >= 360.0)
        degrees -= 360.0;
    return degrees;
}

// Removes whole periods (toward zero) and reports how many.
double Reduced(double v, double period, long long* whole)
{
    *whole = 0;
    // Written as a negated comparison so that a NaN period is refused too. The value then comes
    // back unchanged with a count of 0.
    if (!(period > kFillTolerance) || !std::isfinite(v))
        return v;
    // With v = -25 and a period of 10 this gives -2, and -5 remains: the remainder keeps the sign
    // of v.
    const double n = std::trunc(v / period);
    // A larger count would risk overflowing the integer, so it is reported as 0 although the value
    // is still reduced.
    if (std::fabs(n) < 9e15)
        *whole = static_cast<long long>(n);
    return v - n * period;
}

}  // namespace

// The shape is deleted only when it is a copy; FillOutline also puts the caller's own shape here
// with owned left false. The fill is a clone and belongs to this object in either case.
CTileWorkingCopy::~CTileWorkingCopy()
{
    if (owned && shape)
        if (CFillDrawing* d = InstalledFillDrawing())
            d->DeleteShape(shape);
    delete fill;
}

// Guards the divisions of the tiling: both periods, tile plus gap, must be positive. A negative
// gap is allowed as long as the tiles still advance.
BOOL CTileFillVar::HasSoundTileValues() const
{
    const double values[] = {m_tileWidth, m_tileHeight, m_sampleWidth, m_columns, m_rows, m_repeats,
                             m_rowOffset, m_gapX, m_gapY, m_rowOffsetPercent, m_gapXPercent, m_gapYPercent,
                             m_tileRotation, m_offsetX, m_offsetY, m_angle};
    // Infinity would pass the range tests below, so finiteness is tested first.
    for (double v : values)
        if (!std::isfinite(v))
            return FALSE;
    // A gap above -100 percent keeps the factor 1 + gap / 100 in ResolveTileSize positive, so its
    // divisors cannot reach zero.
    return m_tileWidth > 0.0 && m_tileHeight > 0.0 && m_columns >= 1.0 && m_rows >= 1.0 && m_repeats >= 1.0
           && m_gapXPercent > -100.0 && m_gapYPercent > -100.0 && m_tileWidth + m_gapX > 0.0
           && m_tileHeight + m_gapY > 0.0 && m_sizeMode >= kTileFitOnce && m_sizeMode <= kTileRepeats
           && m_layout >= 0 && m_layout <= 3;
}

// Tells whether the whole tiling is turned, and by how much. The caller's value is written only
// when the answer is TRUE.
BOOL CTileFillVar::GetGlobalRotation(double* degrees) const
{
    double value = 0.0;
    if (m_sizeMode == kTileFitOnce) {
        // A fit-once tile that is turned but not as a whole reports no global rotation; its angle
        // stays in m_tileRotation.
        if (!(Beyond(m_tileRotation) && m_rotateAsWhole))
            return FALSE;
        value = m_tileRotation;
    } else {
        // Only positive angles count, which suits the range [0, 360) that RotateSimple leaves in
        // m_angle.
        if (!(m_angle > kFillTolerance))
            return FALSE;
        value = m_angle;
    }
    if (degrees)
        *degrees = value;
    return TRUE;
}

// Works out the tile size from the picture size and the size mode, and changes the fill itself:
// the relative modes end as kTileFixedSize with their lengths stored. A second call then takes the
// fixed branch and no longer depends on the shape's extent.
void CTileFillVar::ResolveTileSize(double cw, double ch, const CDRect& extent, const CDPoint& reference,
                                   const CDRect& rotatedBox, CTileFrame* frame)
{
    // The floor of 1 keeps the scale divisions below away from zero.
    cw = std::max(cw, 1.0);
    ch = std::max(ch, 1.0);
    const double W = extent.Width(), H = extent.Height();
    double sx = 1.0, sy = 1.0;
    // Turns the percentages into lengths once the scales are known. Row offset and horizontal gap
    // are measured against the tile width, the vertical gap against its height, so the tile size
    // has to be set first.
    auto fix = [&] {
        m_tileWidth = cw * sx;
        m_tileHeight = ch * sy;
        m_rowOffset = m_tileWidth * m_rowOffsetPercent / 100.0;
        m_gapX = m_tileWidth * m_gapXPercent / 100.0;
        m_gapY = m_tileHeight * m_gapYPercent / 100.0;
        m_sizeMode = kTileFixedSize;
    };
    switch (m_sizeMode) {
    case kTileFitOnce: {
        CDRect box = extent;
        if (Beyond(m_tileRotation)) {
            const CDPoint c = CentreOf(extent);
            // The shape is measured along the tile's own axes by turning its extent the opposite
            // way. An extent of 100 by 50 with a tile turned by 90 degrees needs a tile 50 wide
            // and 100 high.
            box = TurnedBox(extent, c, -m_tileRotation);
            // The tiling's origin is the turned box's top-left corner, brought back.
            const CDPoint origin = Turned(CDPoint(box.left, box.top), c, m_tileRotation);
            m_offsetX += origin.x - reference.x;
            m_offsetY += origin.y - reference.y;
        }
        sx = box.Width() / cw;
        sy = box.Height() / ch;
        // The larger scale wins so that the single tile covers the box. A 20 by 20 picture on a
        // 100 by 50 box has scales 5 and 2.5; both become 5, and the tile is 100 by 100.
        if (m_keepAspect) {
            m_aspectDriver = sx >= sy ? 0 : 1;
            sx = sy = std::max(sx, sy);
        }
        // The mode is about to become fixed, where GetGlobalRotation reads m_angle alone, so a
        // turn of the whole is handed over to it. Otherwise m_angle is cleared and the tile keeps
        // its own rotation.
        if (m_rotateAsWhole) {
            m_angle = m_tileRotation;
            m_tileRotation = 0.0;
        } else {
            m_angle = 0.0;
        }
        m_tileWidth = cw * sx;
        m_tileHeight = ch * sy;
        m_rowOffset = m_gapX = m_gapY = 0.0;
        m_sizeMode = kTileFixedSize;
        break;
    }
    case kTileFixedSize:
        // The driving side keeps its length and the other follows the picture. A 20 by 10 picture
        // with a driving width of 40 has scale 2 and gets a height of 20.
        if (m_keepAspect) {
            sx = sy = m_aspectDriver == 0 ? m_tileWidth / cw : m_tileHeight / ch;
            if (m_aspectDriver == 0)
                m_tileHeight = ch * sy;
            else
                m_tileWidth = cw * sx;
        } else {
            sx = m_tileWidth / cw;
            sy = m_tileHeight / ch;
        }
        break;
    case kTileColumnsRows: {
        const double columns = std::max(m_columns, 1.0), rows = std::max(m_rows, 1.0);
        // The extent holds all columns and the gaps between them, with no gap after the last. For
        // W = 100, 3 columns and a gap of 50 percent the divisor is 4 picture widths: tiles of 25
        // and gaps of 12.5 add up to 100.
        sx = W / (cw + cw * (columns - 1.0) * (1.0 + m_gapXPercent / 100.0));
        sy = H / (ch + ch * (rows - 1.0) * (1.0 + m_gapYPercent / 100.0));
        // One axis fills its extent exactly and the other takes over its scale, so the count given
        // for that other axis need not come out.
        if (m_keepAspect)
            sx = sy = m_repeatDriver == 0 ? sx : sy;
        fix();
        break;
    }
    case kTileRepeats: {
        const double repeats = std::max(m_repeats, 1.0);
        // Repeats are counted across the width of the shape as seen along the turned tiling. The
        // height takes the same scale, which is why the width is then recorded as the driving
        // side.
        sx = sy = rotatedBox.Width() / (cw + cw * (repeats - 1.0) * (1.0 + m_gapXPercent / 100.0));
        m_aspectDriver = 0;
        fix();
        break;
    }
    default:
        break;
    }
    // The picture size reported is the one after the floor of 1, so it matches the scales.
    if (frame) {
        frame->tileWidth = m_tileWidth;
        frame->tileHeight = m_tileHeight;
        frame->scaleX = sx;
        frame->scaleY = sy;
        frame->pictureWidth = cw;
        frame->pictureHeight = ch;
    }
}

// Measures the shape for ResolveTileSize. On FALSE the fill has not been changed.
BOOL CTileFillVar::ResolveTileSizeFor(CShape* shape, double cw, double ch, CTileFrame* frame)
{
    CFillDrawing* d = InstalledFillDrawing();
    CDRect extent;
    if (!d || !d->Extent(shape, &extent))
        return FALSE;
    const CDPoint reference = d->ReferencePoint(shape);
    CDRect rotated = extent;
    // Only the repeats mode looks at the turned box, so only then is a turned copy made. Measuring
    // the copy is tighter than turning the extent: a circle 10 across stays 10 wide at 45 degrees,
    // while its turned extent is about 14.14.
    if (m_sizeMode == kTileRepeats && Beyond(m_angle)) {
        CKVXForm turn;
        turn.RotateAbout(reference, DegreesToRadians(-m_angle), FALSE);
        if (CShape* copy = d->Transformed(shape, turn)) {
            d->Extent(copy, &rotated);
            d->DeleteShape(copy);
        } else {
            rotated = TurnedBox(extent, reference, -m_angle);
        }
    }
    ResolveTileSize(cw, ch, extent, reference, rotated, frame);
    return TRUE;
}

// There is no picture to size at this level, so no frame is given, and the caller's frame stays as
// it was.
BOOL CTileFillVar::BuildTileFrame(CShape*, CTileFrame*) { return FALSE; }

// Changes any mode but fit-once into columns and rows, with two tiles along the side that
// IsLandscape selects.
void CTileFillVar::NormaliseTileMode()
{
    if (m_sizeMode == kTileFitOnce)
        return;
    // ResolveTileSize rebuilds the lengths of the new mode from percentages, so fixed lengths are
    // converted first: a gap of 5 on a tile of 20 becomes 25 percent. A side of zero length keeps
    // its old percentages.
    if (m_sizeMode == kTileFixedSize) {
        if (m_tileWidth > 0.0) {
            m_rowOffsetPercent = m_rowOffset / m_tileWidth * 100.0;
            m_gapXPercent = m_gapX / m_tileWidth * 100.0;
        }
        if (m_tileHeight > 0.0)
            m_gapYPercent = m_gapY / m_tileHeight * 100.0;
    }
    m_sizeMode = kTileColumnsRows;
    if (IsLandscape()) {
        m_columns = 2.0;
        m_repeatDriver = 0;
    } else {
        m_rows = 2.0;
        m_repeatDriver = 1;
    }
}

// Gives the rectangle of the first tile. BuildTileFrame is handed the shape with the fill's
// transform undone, on a temporary copy that is deleted again here.
BOOL CTileFillVar::GetReferenceFrame(CShape* shape, CTransformParams* params, CDRect* frame)
{
    (void)params;
    CFillDrawing* d = InstalledFillDrawing();
    if (!shape || !d)
        return FALSE;
    CTileFrame tile;
    BOOL done = FALSE;
    if (IsUntransformed()) {
        done = BuildTileFrame(shape, &tile);
    } else {
        CKVXForm inverse;
        if (!m_xform.Invert(inverse))
            return FALSE;
        CShape* copy = d->Transformed(shape, inverse);
        if (!copy)
            return FALSE;
        done = BuildTileFrame(copy, &tile);
        d->DeleteShape(copy);
    }
    // The rectangle starts at the reference point plus the offset and extends downwards, hence the
    // minus on the height. Without a tile frame the caller's rectangle is left alone.
    if (frame && done) {
        const CDPoint r = d->ReferencePoint(shape);
        *frame = CDRect(r.x + m_offsetX, r.y + m_offsetY, r.x + m_offsetX + tile.tileWidth,
                        r.y + m_offsetY - tile.tileHeight);
    }
    return done;
}

// Prepares a shape and a fill with neither transform nor global rotation, and gathers in reapply
// what puts the result back. After a FALSE the output may be half filled; its destructor releases
// what it holds.
BOOL CTileFillVar::MakeWorkingCopy(CShape* shape, CTileWorkingCopy* out) const
{
    CFillDrawing* d = InstalledFillDrawing();
    if (!shape || !out || !d)
        return FALSE;
    // The clone is stored before its type is tested, so it is freed even if the cast fails.
    out->fill = Clone();
    auto* fill = dynamic_cast<CTileFillVar*>(out->fill);
    if (!fill)
        return FALSE;
    out->shape = shape;
    if (!IsUntransformed()) {
        CKVXForm inverse;
        if (!m_xform.Invert(inverse))
            return FALSE;
        out->shape = d->Transformed(shape, inverse);
        if (!out->shape)
            return FALSE;
        // Set only once the copy exists, so that the caller's shape is never marked for deletion.
        out->owned = true;
        out->reapply = m_xform;
        // The transform now lives in reapply; left in the clone as well it would count twice.
        fill->ResetTransform();
    }
    double rotation = 0.0;
    if (GetGlobalRotation(&rotation)) {
        // The turn is about the reference point of the shape with its transform already undone,
        // because the rotation belongs to that space.
        const CDPoint reference = d->ReferencePoint(out->shape);
        CKVXForm back;
        back.RotateAbout(reference, DegreesToRadians(-rotation), FALSE);
        CShape* turned = d->Transformed(out->shape, back);
        if (!turned)
            return FALSE;
        // The intermediate copy goes before its pointer is overwritten, but the caller's own shape
        // must not.
        if (out->owned)
            d->DeleteShape(out->shape);
        out->shape = turned;
        out->owned = true;
        fill->m_angle = 0.0;
        if (m_sizeMode == kTileFitOnce && m_rotateAsWhole)
            fill->m_tileRotation = 0.0;
        // The offset is a vector and turns about zero, not about the reference point. With a
        // rotation of 90 degrees, (10, 0) becomes (0, -10).
        const CDPoint offset = Turned(CDPoint(m_offsetX, m_offsetY), CDPoint(), -rotation);
        fill->m_offsetX = offset.x;
        fill->m_offsetY = offset.y;
        CKVXForm turn;
        turn.RotateAbout(reference, DegreesToRadians(rotation), FALSE);
        // The first operand acts first. The copy lost the transform and then the rotation, so
        // putting it back turns first and transforms second.
        CKVXForm::Multiply(out->reapply, turn, out->reapply);
    }
    return TRUE;
}

// Paints the shape with the fill's brush. TRUE also covers the cases with nothing to paint, such
// as an aborted drawing or a missing shape.
BOOL CTileFillVar::FillOutline(CShape* shape, CDrawParams* ctx, void*) const
{
    CFillDrawing* d = InstalledFillDrawing();
    if (!d || !shape || !ctx || d->IsAborted(ctx))
        return TRUE;
    CTileWorkingCopy work;
    double rotation = 0.0;
    // A fill neither transformed nor turned paints the shape as it stands: no copies.
    if (IsUntransformed() && !GetGlobalRotation(&rotation))
        work.shape = shape;
    else if (!MakeWorkingCopy(shape, &work))
        return FALSE;
    // The clone is used where there is one, since its angle and offset match the working shape;
    // this fill's own values would turn the tiles twice.
    const CFillVar* fill = work.fill ? work.fill : this;
    Gdiplus::Graphics* graphics = d->GraphicsOf(ctx);
    Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
    d->TraceOutline(work.shape, ctx, &path);
    // A context that only collects the path is finished once the outline is traced.
    if (d->TracesPath(ctx) || !graphics)
        return TRUE;
    // The painting is laid out on the untransformed copy; the world transform puts it back.
    Gdiplus::Matrix saved;
    // No return may come between here and the SetTransform at the end, or the caller's graphics
    // would keep the fill's transform.
    graphics->GetTransform(&saved);
    const bool transformed = !work.reapply.IsIdentity();
    if (transformed) {
        const CDeviceMapping& m = d->MappingOf(ctx);
        // device = (world - origin) * scale; the transform in device terms is D T D^-1.
        const CKVXForm toWorld(1.0 / m.worldToDeviceX, 0.0, 0.0, 1.0 / m.worldToDeviceY, m.worldOriginX,
                               m.worldOriginY);
        // The inverse of toWorld. With an origin of 10 and a scale of 4, world 15 goes to device
        // 20, and toWorld takes 20 back to 15.
        const CKVXForm toDevice(m.worldToDeviceX, 0.0, 0.0, m.worldToDeviceY, -m.worldOriginX * m.worldToDeviceX,
                                -m.worldOriginY * m.worldToDeviceY);
        CKVXForm inDevice;
        CKVXForm::Multiply(inDevice, toWorld, work.reapply);
        CKVXForm::Multiply(inDevice, inDevice, toDevice);
        Gdiplus::Matrix world(static_cast<Gdiplus::REAL>(inDevice.m11), static_cast<Gdiplus::REAL>(inDevice.m12),
                              static_cast<Gdiplus::REAL>(inDevice.m21), static_cast<Gdiplus::REAL>(inDevice.m22),
                              static_cast<Gdiplus::REAL>(inDevice.dx), static_cast<Gdiplus::REAL>(inDevice.dy));
        // Prepending makes the fill's transform act on the path first and the transform already in
        // the graphics after it.
        graphics->MultiplyTransform(&world, Gdiplus::MatrixOrderPrepend);
    }
    // The opaque background goes down first, so it shows wherever the brush is transparent.
    if (fill->HasBackground()) {
        const COLORREF c = fill->GetSubstituteColour();
        const Gdiplus::SolidBrush background(Gdiplus::Color(0xFF, GetRValue(c), GetGValue(c), GetBValue(c)));
        graphics->FillPath(&background, &path);
    }
    // MakeBrush has to come before CurrentBrush, which fetches the brush from the context. If
    // either gives nothing the result is FALSE, though a background may already be painted.
    BOOL made = fill->MakeBrush(ctx, work.shape);
    if (made) {
        if (Gdiplus::Brush* brush = d->CurrentBrush(ctx))
            graphics->FillPath(brush, &path);
        else
            made = FALSE;
    }
    graphics->SetTransform(&saved);
    return made;
}

// Expects the target to be turned already. Without a drawing or a target only the angle is
// updated; 350 plus 20 becomes 10.
void CTileFillVar::RotateSimple(const CFillVar*, CShape* target, const CDPoint& centre, double degrees)
{
    m_angle = Normalised(m_angle + degrees);
    CFillDrawing* d = InstalledFillDrawing();
    if (!d || !target)
        return;
    // The tiling turns with the shape: the old reference point, turned, is where the tiles were.
    CKVXForm back;
    back.RotateAbout(centre, DegreesToRadians(-degrees), FALSE);
    // Turning a copy back shows where the reference point was before the rotation. The present one
    // stands in if no copy can be made.
    CDPoint oldReference = d->ReferencePoint(target);
    if (CShape* before = d->Transformed(target, back)) {
        oldReference = d->ReferencePoint(before);
        d->DeleteShape(before);
    }
    const CDPoint turnedReference = Turned(oldReference, centre, degrees);
    const CDPoint offset = Turned(CDPoint(m_offsetX, m_offsetY), CDPoint(), degrees);
    const CDPoint newReference = d->ReferencePoint(target);
    // The tile origin turned with the shape, less the new reference point. For 90 degrees about
    // zero, an old reference (10, 0) and offset (2, 0) put the origin at (0, 12); with a new
    // reference of (-5, 10) the offset becomes (5, 2).
    m_offsetX = offset.x + turnedReference.x - newReference.x;
    m_offsetY = offset.y + turnedReference.y - newReference.y;
}

// Raises m_sampleWidth to the tile size where it is smaller and reports whether it changed. Only a
// fixed size is compared, as the other modes have not settled their lengths yet.
BOOL CTileFillVar::EnforceMinimum()
{
    if (m_sizeMode != kTileFixedSize)
        return FALSE;
    BOOL changed = FALSE;
    if ((!m_keepAspect || m_aspectDriver == 0) && m_tileWidth > m_sampleWidth) {
        m_sampleWidth = m_tileWidth;
        changed = TRUE;
    }
    // Compared with the value just raised, so the longer side wins: a 30 by 50 tile with a sample
    // of 20 ends at 50. With the aspect kept, only the driving side counts.
    if ((!m_keepAspect || m_aspectDriver == 1) && m_tileHeight > m_sampleWidth) {
        m_sampleWidth = m_tileHeight;
        changed = TRUE;
    }
    return changed;
}

void CTileFillVar::ReanchorOffset(const CDPoint& sourceReference, const CDPoint& targetReference)
{
    // The tile origin on the page stays where it was; measured from the new reference point,
    // less than one period remains.
    CDPoint offset(m_offsetX + sourceReference.x - targetReference.x,
                   m_offsetY + sourceReference.y - targetReference.y);
    // The periods run along the tile's axes, so the offset is turned into them for the reduction
    // and turned back afterwards.
    const bool turned = Beyond(m_angle);
    if (turned)
        offset = Turned(offset, CDPoint(), -m_angle);
    // Layouts 1 and 3 repeat only after two tiles across, and layouts 2 and 3 after two tiles
    // down, so a single tile may not be dropped there.
    double periodX = m_tileWidth + m_gapX, periodY = m_tileHeight + m_gapY;
    if (m_layout == 1 || m_layout == 3)
        periodX *= 2.0;
    if (m_layout == 2 || m_layout == 3)
        periodY *= 2.0;
    long long wholeX = 0, wholeY = 0;
    offset.x = Reduced(offset.x, periodX, &wholeX);
    offset.y = Reduced(offset.y, periodY, &wholeY);
    // Dropping an odd number of rows puts a shifted row first, so the shift moves into the offset
    // and the row offset becomes its complement. With a period of 10 and a row offset of 3, the
    // first row starts at 3 and the next at 3 + 7 = 10, the same place as 0. Where the vertical
    // period is two rows the order cannot swap.
    if ((wholeY % 2) != 0 && (m_layout == 0 || m_layout == 1) && m_rowOffset != 0.0) {
        offset.x += m_rowOffset;
        m_rowOffset = periodX - m_rowOffset;
    }
    if (turned)
        offset = Turned(offset, CDPoint(), m_angle);
    m_offsetX = offset.x;
    m_offsetY = offset.y;
}

// Keeps the tiles in place on the page when the fill passes from source to target. An abort
// flagged before the call stops it only when an archive is given; otherwise the flag is cleared.
BOOL CTileFillVar::ReanchorTiles(CShape* source, CShape* target, CArchive* ar, int* abortFlag)
{
    if (ar && abortFlag && *abortFlag)
        return FALSE;
    if (abortFlag)
        *abortFlag = 0;
    CFillDrawing* d = InstalledFillDrawing();
    if (!d || !source || !target)
        return FALSE;
    CDPoint from = d->ReferencePoint(source), to = d->ReferencePoint(target);
    CShape* plainSource = source;
    CShape* copies[2] = {nullptr, nullptr};
    if (!IsUntransformed()) {
        CKVXForm inverse;
        // The offset is measured in untransformed space, so both reference points are taken from
        // copies with the transform undone. A point whose copy fails keeps its value from the
        // shape as it stands.
        if (m_xform.Invert(inverse)) {
            copies[0] = d->Transformed(source, inverse);
            copies[1] = d->Transformed(target, inverse);
            if (copies[0]) {
                from = d->ReferencePoint(copies[0]);
                plainSource = copies[0];
            }
            if (copies[1])
                to = d->ReferencePoint(copies[1]);
        }
    }
    CTileFrame frame;
    // The tile is built on the source, not the target, and the frame itself is not used. What
    // counts is whether the fill's values pass the test below.
    BuildTileFrame(plainSource, &frame);
    for (CShape* c : copies)
        if (c)
            d->DeleteShape(c);
    // ReanchorOffset reduces by the tile periods, so unsound values end the work here with the
    // offset not reanchored.
    if (!HasSoundTileValues())
        return FALSE;
    ReanchorOffset(from, to);
    return TRUE;
}
