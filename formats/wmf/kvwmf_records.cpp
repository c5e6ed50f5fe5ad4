// The metafile records the reader understands and the shapes they make. Offsets are those of
// the published enhanced record layouts, counted from the end of the record's type and size.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "formats/wmf/kvwmf.h"
#include "foundation/intersectparams.h"
#include "platform/base/codepage.h"
#include "platform/fonts/fontface.h"
#include "platform/metafile/metafilereader.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcconst.h"
#include "shapes/arcs/circle.h"
#include "shapes/bitmaps/osbitmap.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/explodesettings.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/polycurve.h"
#include "shapes/curves/polycurveconst.h"
#include "shapes/lines/line.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerTurnRadian = 180.0 / kPi;
constexpr double kTenthsOfDegree = 10.0;
constexpr double kFullTurn = 360.0;
// Used in ResizedForUnits as the distance from 1 within which a vertical factor counts as no
// change, so a factor of 1.0000005 leaves the shape as it was.
constexpr double kSame = 1e-6;
constexpr double kDefaultCharHeight = 10.0;   // mm, for a font of height 0
constexpr int kHeightModeEm = 1;
// Outline segments a hatch is reckoned to be cut against: an ellipse's four quarters, a
// rectangle's sides, a rounded one's sides and corners, a pie's radii and arc.
constexpr double kEllipseSegments = 4.0;
constexpr double kRectSegments = 4.0;
constexpr double kRoundedRectSegments = 8.0;
constexpr double kPieSegments = 3.0;

// Record numbers handled here beyond those the reader names.
enum : std::uint32_t {
    kEmrSetBrushOrgEx = 13,
    kEmrSetPixelV = 15,
    kEmrSetStretchBltMode = 21,
    kEmrSetColorAdjustment = 23,
    kEmrScaleViewportExtEx = 31,
    kEmrScaleWindowExtEx = 32,
    kEmrSetWorldTransform = 35,
    kEmrModifyWorldTransform = 36,
    kEmrAngleArc = 41,
    kEmrArcTo = 55,
    kEmrPolyDraw = 56,
    kEmrSetArcDirection = 57,
    kEmrSetMiterLimit = 58,
    kEmrBeginPath = 59,
    kEmrEndPath = 60,
    kEmrCloseFigure = 61,
    kEmrFillPath = 62,
    kEmrStrokeAndFillPath = 63,
    kEmrStrokePath = 64,
    kEmrFlattenPath = 65,
    kEmrSelectClipPath = 67,
    kEmrExtSelectClipRgn = 75,
    kEmrPolyDraw16 = 92,
    kEmrExtCreatePen = 95,
    kEmrPolyTextOutA = 96,
    kEmrPolyTextOutW = 97,
    kEmrBitBlt = 76,
    kEmrStretchBlt = 77,
    kEmrTransparentBlt = 116,
};
// Fields of the block-transfer records (offsets in the data): the key colour of a transparent
// transfer, the source transform and the source background colour.
constexpr std::size_t kBltKeyColour = 32, kBltSourceXForm = 44, kBltSourceBackground = 68;

// Brush styles and hatches of LOGBRUSH.
constexpr std::uint32_t kBrushSolid = 0;
constexpr std::uint32_t kBrushHatched = 2;
// Hatch 0 is tested as a literal where brushes are made. Hatch 3 has no constant because it falls
// through that chain and keeps the angle SetHatch gives.
constexpr std::uint32_t kHatchVertical = 1, kHatchForward = 2, kHatchCross = 4, kHatchDiagCross = 5;
constexpr double kHatchVerticalAngle = 90.0, kHatchForwardAngle = 135.0;
// Extended pen type bit: geometric.
constexpr std::uint32_t kPenGeometric = 0x00010000;
// POLYDRAW point types.
constexpr BYTE kPtCloseFigure = 0x01, kPtLineTo = 0x02, kPtBezierTo = 0x04, kPtMoveTo = 0x06, kPtTypeMask = 0x06;
// Text: the opaque option and the advanced graphics mode.
constexpr std::uint32_t kTextOpaque = 2;
// Text alignment: right (2) and centre (6) along the text, bottom (8) and baseline (24) across.
constexpr std::uint32_t kTextAlignRight = 2, kTextAlignCentre = 6, kTextAlignBottom = 8, kTextAlignBaseline = 24;
constexpr int kGraphicsAdvanced = 2;
// The sum of the fields OutputText reads or skips: reference point 8, count 4, string offset 4,
// options 4, box 16 and spacing offset 4. It is also the stride from one entry to the next in the
// records that carry several strings.
constexpr std::size_t kEmrTextSize = 40;
// Offsets stored inside a record count from the record's start, while r.data begins after these 8
// bytes. A stored offset of 76 is therefore data offset 68. Check that the stored value is at
// least 8 before subtracting, as it is unsigned and would wrap round to a huge number.
constexpr std::size_t kRecordHeader = 8;   // type and size, not part of the data
// Where the enhanced header keeps the reference device's size, pixels then millimetres.
constexpr std::size_t kHeaderDeviceOffset = 64;
// Later headers add the size in micrometres after the pixel format and the OpenGL flag; the
// header's own fields end where its description or pixel format begins.
constexpr std::size_t kHeaderDescriptionOffset = 52;   // count, then offset from the record's start
constexpr std::size_t kHeaderPixelFormatOffset = 80;   // size, then offset from the record's start
constexpr std::size_t kHeaderMicrometresOffset = 92;
constexpr double kMicrometresPerMm = 1000.0;
constexpr std::size_t kFaceChars = 32;
// The most points one record may carry before it is taken as damaged.
constexpr std::uint32_t kMaxPoints = 1u << 24;

double Normalised360(double degrees)
{
    // The remainder keeps the sign of its first operand, so -90 stays -90 and needs the full turn
    // added to become 270, while 450 comes out as 90 directly.
    double d = std::fmod(degrees, kFullTurn);
    return d < 0.0 ? d + kFullTurn : d;
}

LOGFONT FaceDescription(const CKVLogFont& f)
{
    LOGFONT lf;
    lf.lfHeight = f.lfHeight;
    lf.lfWeight = f.lfWeight;
    lf.lfItalic = f.lfItalic;
    lf.lfCharSet = f.lfCharSet;
    lf.lfPitchAndFamily = f.lfPitchAndFamily;
    const CString face = f.GetFaceName();
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return lf;
}

// UTF-16 text in the drawing's 8-bit code page, '?' for what it cannot hold.
std::string To8Bit(const std::u16string& units) { return Utf8ToCp1252(Utf16ToUtf8(units)); }

// Combines two transforms so that a acts first and b second, points being row vectors. The order
// matters: if a shifts x by 10 and b doubles it, the result has eDx = 20, but with the two swapped
// eDx is 10. The world transform modes and the bitmap placement both depend on this.
XFORM Multiply(const XFORM& a, const XFORM& b)
{
    XFORM r;
    r.eM11 = a.eM11 * b.eM11 + a.eM12 * b.eM21;
    r.eM12 = a.eM11 * b.eM12 + a.eM12 * b.eM22;
    r.eM21 = a.eM21 * b.eM11 + a.eM22 * b.eM21;
    r.eM22 = a.eM21 * b.eM12 + a.eM22 * b.eM22;
    r.eDx = a.eDx * b.eM11 + a.eDy * b.eM21 + b.eDx;
    r.eDy = a.eDx * b.eM12 + a.eDy * b.eM22 + b.eDy;
    return r;
}

XFORM ReadXForm(const CEmfRecord& r, std::size_t at)
{
    XFORM x;
    x.eM11 = r.Float(at);
    x.eM12 = r.Float(at + 4);
    x.eM21 = r.Float(at + 8);
    x.eM22 = r.Float(at + 12);
    x.eDx = r.Float(at + 16);
    x.eDy = r.Float(at + 20);
    // One infinite or not-a-number field spoils every point mapped later, so the whole transform
    // is dropped for a default one, the same value the modify record's mode 1 stores.
    const float v[] = {x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy};
    for (float f : v)
        if (!std::isfinite(f))
            return XFORM();
    return x;
}

// The point at index i of a point array starting at offset at: 8 or 4 bytes a point.
POINT PointAt(const CEmfRecord& r, std::size_t at, std::size_t i, BOOL sixteen)
{
    if (sixteen)
        return POINT{r.Int16(at + 4 * i), r.Int16(at + 4 * i + 2)};
    return POINT{r.Int32(at + 8 * i), r.Int32(at + 8 * i + 4)};
}

// The box of points in millimetres, y upwards.
struct PointBounds {
    // Until the first Add these zeros are only placeholders, and any says whether they mean
    // something. The first point must replace them, not be compared with them, or each box would
    // be stretched to include the origin. As y runs upwards, top holds the largest y and bottom
    // the smallest.
    double left = 0.0, right = 0.0, top = 0.0, bottom = 0.0;
    bool any = false;
    void Add(const CDPoint& p)
    {
        if (!any) {
            left = right = p.x;
            top = bottom = p.y;
            any = true;
            return;
        }
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    CDRect Rect() const { return CDRect(left, top, right, bottom); }
};

// Nodes appended to a curve, remembering whether any could not be kept (memory ran out).
class NodeSink {
public:
    explicit NodeSink(CPolyCurve& curve) : m_curve(curve) {}
    // The insertion stands to the left of the || so that it is still made after an earlier loss. A
    // result of 0 means that no node was stored, and once m_lost is set it stays set, so callers
    // can add all their points and ask Lost() a single time at the end.
    void Add(const CDPoint& point, int type) { m_lost = m_curve.InsertNodes(point, type) == 0 || m_lost; }
    bool Lost() const { return m_lost; }

private:
    CPolyCurve& m_curve;
    bool m_lost = false;
};

// The point count at countAt when the points after it fit the record; else 0.
std::uint32_t CountedPoints(const CEmfRecord& r, std::size_t countAt, std::size_t pointsAt, BOOL sixteen)
{
    // The count is read before its presence is checked, but it is not used until the test below
    // has passed. There the limit comes before the multiplication: at most 2^24 points of 8 bytes
    // make 2^27 bytes, which cannot overflow the size passed to Has.
    const std::uint32_t n = r.UInt32(countAt);
    if (!r.Has(countAt, 4) || n == 0 || n > kMaxPoints || !r.Has(pointsAt, static_cast<std::size_t>(n) * (sixteen ? 4 : 8)))
        return 0;
    return n;
}

// How far into the data the header's own fields reach: to its end, or to where its
// description or pixel format begins when one is placed inside it.
std::size_t HeaderFieldsEnd(const CEmfRecord& r)
{
    // Starts at the end of the data and moves back to the nearest block placed after the fields. A
    // description stored at offset 108 begins at data offset 100, so the micrometres at 92 to 99
    // are still header fields. One stored at 100 begins at 92, and the bytes there belong to the
    // description.
    std::size_t end = r.data.size();
    auto before = [&](std::size_t countAt) {
        if (!r.Has(countAt, 8) || r.UInt32(countAt) == 0)
            return;
        const std::uint32_t at = r.UInt32(countAt + 4);
        if (at >= kRecordHeader)
            end = std::min<std::size_t>(end, at - kRecordHeader);
    };
    before(kHeaderDescriptionOffset);
    before(kHeaderPixelFormatOffset);
    return end;
}
}  // namespace

// ---- shapes ------------------------------------------------------------------------------

int CKVWMF::Add(CShape* shape)
{
    // The shape is ours from here on, also when a list that cannot grow throws.
    std::unique_ptr<CShape> owned(shape);
    if (!owned)
        return m_error = kWmfNoObject;
    // The order of these branches decides where a shape goes. While a path is being recorded it
    // becomes a segment, even under an active clip; otherwise it joins the clip's group, and
    // failing that it goes straight to the drawing. ClipRecord and PathRecord switch m_pathMode
    // off to get past this first branch.
    if (m_pathMode && m_path) {
        if (!m_path->AddSegment(owned.get()))
            return m_error = kWmfNoObject;
    } else if (m_clipActive && m_clip) {
        if (!m_clip->AddMember(owned.get()))
            return m_error = kWmfNoObject;
    } else {
        m_target->AddShape(owned.get());
    }
    // Ownership is given up last. On the failure returns above, owned still holds the shape and
    // deletes it, so callers pass a released pointer and must not touch it again whatever the
    // result.
    owned.release();
    return 0;
}

// Common end for shapes built from nodes. The curve is recalculated first and then asked for a
// replacement. If it offers a different shape, that one is added and the curve is destroyed on
// return; if it offers nothing or itself, the curve is added. A curve without nodes counts as
// success and adds nothing.
int CKVWMF::Finish(std::unique_ptr<CPolyCurve> curve)
{
    if (!curve || !curve->HasNodes())
        return 0;
    curve->Recalc();
    CTransformParams params;
    if (CShape* replacement = curve->MakeReplacement(m_layer, &params); replacement && replacement != curve.get())
        return Add(replacement);
    return Add(curve.release());
}

// Stretches a shape vertically by fy about a point and leaves its width alone. It takes ownership:
// when AlterSize makes a new shape the old one is freed on return, and when it makes none the old
// one is handed back unchanged. A factor of about 1, zero, infinite or not a number also returns
// the shape as it came, so a non-null input never becomes null.
std::unique_ptr<CShape> CKVWMF::ResizedForUnits(std::unique_ptr<CShape> shape, const CDPoint& about, double fy)
{
    if (!shape || std::fabs(fy - 1.0) <= kSame || !std::isfinite(fy) || fy == 0.0)
        return shape;
    CIntersectParams tolerances;
    CTransformParams params;
    ShapeResult code = kResultDone;
    CShape* sized = shape->AlterSize(about, 1.0, fy, nullptr, &tolerances, m_layer, &code, &params);
    if (!sized || sized == shape.get())
        return shape;
    return std::unique_ptr<CShape>(sized);
}

// Builds one curve for the polygon, polyline and Bezier records. With fromCurrent the figure
// starts at m_current and all n points follow it; otherwise point 0 is the start and first becomes
// 1. Damaged, empty or refused records give 0 and no shape, so that reading goes on; kWmfNoObject
// is kept for nodes that could not be stored.
int CKVWMF::PolyRecord(const CEmfRecord& r, BOOL sixteen, BOOL closed, BOOL fromCurrent, BOOL bezier)
{
    constexpr std::size_t kCountAt = 16, kPointsAt = 20;
    const std::uint32_t n = CountedPoints(r, kCountAt, kPointsAt, sixteen);
    if (n == 0)
        return 0;
    auto curve = std::make_unique<CPolyCurve>(m_pen, closed ? m_fillBrush : m_outlineBrush, m_layer);
    NodeSink nodes(*curve);
    std::uint32_t first = 0;
    CDPoint start = m_current;
    if (!fromCurrent) {
        const POINT p = PointAt(r, kPointsAt, 0, sixteen);
        start = MapPoint(p.x, p.y, TRUE);
        first = 1;
    }
    nodes.Add(start, kNodeMoveTo);
    CDPoint last = start;
    PointBounds bounds;
    bounds.Add(start);
    for (std::uint32_t i = first; i < n; ++i) {
        const POINT p = PointAt(r, kPointsAt, i, sixteen);
        last = MapPoint(p.x, p.y, TRUE);
        bounds.Add(last);
        int type = kNodeLineTo;
        // Bezier points come in threes after the start: two controls, then an end. With a start of
        // its own and n = 4, first is 1 and points 1, 2 and 3 give 0, 1 and 2, that is control,
        // control, end.
        if (bezier)
            type = (i - first) % 3 == 2 ? kNodeCubicEnd : kNodeCubicControl;
        nodes.Add(last, type);
    }
    // With four points continuing from the current one, 4 % 3 is 1 and the record is dropped. This
    // return comes before m_current is moved, so the next record still starts from the old
    // position.
    if (bezier && (n - first) % 3 != 0)
        return 0;   // an unfinished Bezier is not a figure
    // ChargeHatch is given the fill, the box and the number of outline segments before the figure
    // is finished. A refusal drops the figure with result 0. Open figures skip the call, as they
    // are made with the outline brush.
    if (closed && !ChargeHatch(m_fillBrush, bounds.Rect(), n))
        return 0;
    if (closed && last.NotEquals(start))
        nodes.Add(start, kNodeLineTo);
    // Only the records that continue from the current position move it. A plain polyline or
    // polygon leaves m_current where it was.
    if (fromCurrent)
        m_current = last;
    if (nodes.Lost())
        return m_error = kWmfNoObject;
    return Finish(std::move(curve));
}

int CKVWMF::PolyPolyRecord(const CEmfRecord& r, BOOL sixteen, BOOL closed)
{
    constexpr std::size_t kPolysAt = 16, kTotalAt = 20, kCountsAt = 24;
    const std::uint32_t polys = r.UInt32(kPolysAt), total = r.UInt32(kTotalAt);
    // Both counts are limited before they are multiplied, so the sizes checked here and below
    // cannot overflow. The array of counts must be known to fit before pointsAt, which lies just
    // behind it, can be trusted as an offset.
    if (polys == 0 || polys > kMaxPoints || total > kMaxPoints || !r.Has(kCountsAt, std::size_t{polys} * 4))
        return 0;
    const std::size_t pointsAt = kCountsAt + std::size_t{polys} * 4;
    if (!r.Has(pointsAt, std::size_t{total} * (sixteen ? 4 : 8)))
        return 0;
    auto curve = std::make_unique<CPolyCurve>(m_pen, closed ? m_fillBrush : m_outlineBrush, m_layer);
    NodeSink nodes(*curve);
    std::size_t at = 0;
    PointBounds bounds;
    for (std::uint32_t k = 0; k < polys; ++k) {
        const std::uint32_t count = r.UInt32(kCountsAt + 4 * k);
        // The index at never passes total, because it grows only by counts that passed this test,
        // so the unsigned difference cannot wrap. With a total of 10 and counts of 4 and 7, the
        // second asks for 7 where 6 are left and the loop ends. The first figure is kept, and at
        // then holds the 4 points really used.
        if (count > total - at)
            break;
        CDPoint start, last;
        for (std::uint32_t i = 0; i < count; ++i, ++at) {
            const POINT p = PointAt(r, pointsAt, at, sixteen);
            last = MapPoint(p.x, p.y, TRUE);
            bounds.Add(last);
            if (i == 0)
                start = last;
            nodes.Add(last, i == 0 ? kNodeMoveTo : kNodeLineTo);
        }
        // Every polygon of the set is a closed figure, whether or not the file repeats its start.
        if (closed && count > 1 && last.NotEquals(start))
            nodes.Add(start, kNodeLineTo);
    }
    if (closed && !ChargeHatch(m_fillBrush, bounds.Rect(), static_cast<double>(at)))
        return 0;
    if (nodes.Lost())
        return m_error = kWmfNoObject;
    return Finish(std::move(curve));
}

int CKVWMF::PolyDraw(const CEmfRecord& r, BOOL sixteen)
{
    // Point types are honoured: a move starts a figure, lines and Bezier triples continue it,
    // and the close flag returns to the figure's start.
    constexpr std::size_t kCountAt = 16, kPointsAt = 20;
    const std::uint32_t n = CountedPoints(r, kCountAt, kPointsAt, sixteen);
    // The type bytes, one for each point, follow the whole point array, so their offset depends on
    // the point size: 5 points of 4 bytes put them at 20 + 20 = 40, and 5 points of 8 bytes at 60.
    const std::size_t typesAt = kPointsAt + std::size_t{n} * (sixteen ? 4 : 8);
    if (n == 0 || !r.Has(typesAt, n))
        return 0;
    auto curve = std::make_unique<CPolyCurve>(m_pen, m_outlineBrush, m_layer);
    NodeSink nodes(*curve);
    nodes.Add(m_current, kNodeMoveTo);
    // Counts the place inside a Bezier triple: 0 and 1 are controls, 2 is the end, after which it
    // returns to 0. A value other than 0 after the last point means an unfinished triple, and the
    // record then gives no shape.
    int bezierPhase = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const POINT p = PointAt(r, kPointsAt, i, sixteen);
        const CDPoint mm = MapPoint(p.x, p.y, TRUE);
        const BYTE type = r.data[typesAt + i];
        // The mask removes the close bit, so a line that also closes, 0x03, is still seen as the
        // line type 0x02. A type of 0 goes to the default and is drawn as a line.
        switch (type & kPtTypeMask) {
        case kPtMoveTo & kPtTypeMask:
            nodes.Add(mm, kNodeMoveTo);
            m_figureStart = mm;
            bezierPhase = 0;
            break;
        case kPtBezierTo:
            nodes.Add(mm, bezierPhase == 2 ? kNodeCubicEnd : kNodeCubicControl);
            bezierPhase = (bezierPhase + 1) % 3;
            break;
        case kPtLineTo:
        default:
            nodes.Add(mm, kNodeLineTo);
            bezierPhase = 0;
            break;
        }
        m_current = mm;
        // A figure can close only where a segment has ended: after a line, or after the third
        // point of a triple, when the phase is back at 0. The flag on a move or on a control point
        // has no effect. After closing, m_current is the figure's start, so a later record
        // continues from there.
        if ((type & kPtCloseFigure) && (type & kPtTypeMask) != kPtMoveTo && bezierPhase == 0) {
            nodes.Add(m_figureStart, kNodeLineTo);
            m_current = m_figureStart;
        }
    }
    if (bezierPhase != 0)
        return 0;
    if (nodes.Lost())
        return m_error = kWmfNoObject;
    return Finish(std::move(curve));
}

CDRect CKVWMF::UprightBox(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) const
{
    CDRect box = MapRect(left, top, right, bottom);
    // Boxes may come either way up; the shapes want left below right and bottom below top.
    if (box.left > box.right)
        std::swap(box.left, box.right);
    // Tops and bottoms are in drawing millimetres with y upwards, so a box mapped to top 20 and
    // bottom 50 comes out as top 50 and bottom 20.
    if (box.bottom > box.top)
        std::swap(box.bottom, box.top);
    return box;
}

int CKVWMF::AddRectangle(const CDRect& box, const CShapePen& pen, const CShapeBrush& brush)
{
    auto rect = std::make_unique<CPolyCurve>(pen, brush, m_layer);
    rect->SetRect(box);
    // A box always gives nodes; none means they could not be made.
    if (!rect->HasNodes())
        return m_error = kWmfNoObject;
    return Finish(std::move(rect));
}

CDRect CKVWMF::BoxOf(const CEmfRecord& r, std::size_t at) const
{
    const std::int32_t l = r.Int32(at), t = r.Int32(at + 4);
    // The pixel offset belongs to the right and bottom edges alone, and it is added in file units,
    // before the box is mapped. Left and top are passed on as read.
    const std::int32_t right = static_cast<std::int32_t>(static_cast<std::int64_t>(r.Int32(at + 8)) + m_map.pixelOffsetX);
    const std::int32_t bottom = static_cast<std::int32_t>(static_cast<std::int64_t>(r.Int32(at + 12)) + m_map.pixelOffsetY);
    CDRect box = UprightBox(l, t, right, bottom);
    if (m_insideFrame && m_insideFramePen && !m_pen.IsNone() && m_pen.m_width > 0.0) {
        const double h = m_pen.m_width / 2.0;
        box = CDRect(box.left - h, box.top + h, box.right + h, box.bottom - h);
    }
    return box;
}

int CKVWMF::EllipseRecord(const CEmfRecord& r)
{
    const CDRect box = BoxOf(r, 0);
    const double w = box.Width(), h = box.Height();
    // Height is divided by width below, so a flat or empty box has to leave here.
    if (w <= 0.0 || h <= 0.0 || !ChargeHatch(m_fillBrush, box, kEllipseSegments))
        return 0;
    const CDPoint centre((box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
    // The ellipse is made as a circle over the box's full width and then stretched vertically
    // about its centre. A box 40 wide and 20 high gives a radius of 20 and a factor of 20 / 40 =
    // 0.5.
    auto circle = std::make_unique<CCircle>(centre, w / 2.0, 0.0, m_clockwise ? kArcClockwise : kArcAnticlockwise,
                                            &m_pen, &m_fillBrush, m_layer);
    return Add(ResizedForUnits(std::move(circle), centre, h / w).release());
}

int CKVWMF::RectangleRecord(const CEmfRecord& r, BOOL rounded)
{
    const CDRect box = BoxOf(r, 0);
    if (!ChargeHatch(m_fillBrush, box, rounded ? kRoundedRectSegments : kRectSegments))
        return 0;
    if (!rounded)
        return AddRectangle(box, m_pen, m_fillBrush);
    auto path = std::make_unique<CPath>(&m_pen, &m_fillBrush, m_layer, kPathDrawing);
    // The record gives the full width and height of the corner ellipse, while the path wants
    // radii, hence the halves below: a corner 6 mm wide has a radius of 3 mm. The absolute value
    // is needed because a unit's size is negative along an axis that runs the other way.
    const double cx = std::fabs(MapLength(r.Int32(16), m_map.mmPerUnitX));
    const double cy = std::fabs(MapLength(r.Int32(20), m_map.mmPerUnitY));
    if (const int result = path->SetRoundedRect(box, cx / 2.0, cy / 2.0); result != 0) {
        m_error = result;
        return result;
    }
    return Add(path.release());
}

int CKVWMF::ArcRecord(const CEmfRecord& r, int kind, BOOL arcTo)
{
    const CDRect box = BoxOf(r, 0);
    const std::int32_t l = r.Int32(0), t = r.Int32(4), rr = r.Int32(8), b = r.Int32(12);
    // The centre is taken from the edges as stored, not from box. The sum is made in 64 bits,
    // since two large 32-bit edges could overflow, and the whole-number division drops a half:
    // edges 10 and 15 give 12.
    const CDPoint centre = MapPoint(static_cast<double>((static_cast<std::int64_t>(l) + rr) / 2),
                                    static_cast<double>((static_cast<std::int64_t>(t) + b) / 2), TRUE);
    CDPoint start = MapPoint(r.Int32(16), r.Int32(20), TRUE);
    CDPoint end = MapPoint(r.Int32(24), r.Int32(28), TRUE);
    // The arc lies on the box; the two points only give the directions from its centre in which
    // the arc starts and ends. Taken as points, the rounding of a half circle's ends to whole
    // units moves its centre (which must lie as far from both) by far more than a unit.
    bool onCircle = true;
    const double u = std::fabs(m_map.mmPerUnitX * m_scale), v = std::fabs(m_map.mmPerUnitY * m_scale);
    // A direction point within one file unit of the centre's vertical or horizontal line is put
    // exactly on it. This takes out the whole-unit rounding, so the ends of a half or quarter
    // circle lie squarely on the axes. Arcs that continue from the current position keep their
    // points as mapped.
    if (!arcTo)
        for (CDPoint* p : {&start, &end}) {
            if (std::fabs(p->x - centre.x) <= u)
                p->x = centre.x;
            if (std::fabs(p->y - centre.y) <= v)
                p->y = centre.y;
        }
    // Both ends must lie equally far from the centre, so one radius serves for both: a box 40 by
    // 20 gives (10 + 20) / 2 = 15. If the radius is 0, or a point has no direction from the
    // centre, onCircle becomes false and the arc is normalised after it is made.
    const double mean = (box.Height() / 2.0 + box.Width() / 2.0) / 2.0;
    for (CDPoint* p : {&start, &end}) {
        CDPoint moved;
        if (mean > 0.0 && centre.PointTowards(*p, mean, moved))
            *p = moved;
        else
            onCircle = false;
    }
    const CShapeBrush& brush = kind == kArcOpen ? m_outlineBrush : m_fillBrush;
    if (!ChargeHatch(brush, box, kPieSegments))
        return 0;
    const int direction = m_clockwise ? kArcClockwise : kArcAnticlockwise;
    std::unique_ptr<CShape> shape;
    // Equal ends stand for a full turn, which an arc from a point to itself cannot express, so a
    // circle through that point is made instead. The comparison has to follow the moves above,
    // because two different points in the same direction only become equal once both lie on the
    // circle.
    if (start.NotEquals(end)) {
        shape = std::make_unique<CArc>(centre, start, end, direction, &m_pen, &brush, kind, m_layer);
        if (!onCircle)
            shape->Normalise(TRUE, nullptr);
    } else {
        shape = std::make_unique<CCircle>(centre, start, direction, &m_pen, &brush, m_layer);
    }
    return AddArc(std::move(shape), centre, arcTo);
}

int CKVWMF::AngleArc(const CEmfRecord& r)
{
    const CDPoint centre = MapPoint(r.Int32(0), r.Int32(4), TRUE);
    const double radius = std::fabs(MapLength(r.UInt32(8), m_map.mmPerUnitX));
    const float startAngle = r.Float(12), sweep = r.Float(16);
    if (radius <= 0.0 || !std::isfinite(startAngle) || !std::isfinite(sweep) || sweep == 0.0f)
        return 0;
    // The sign of the sweep picks the direction and its size the extent, so this record does not
    // look at m_clockwise. A sweep of -450 is limited to -360 and becomes a clockwise arc of 360
    // degrees.
    const double s = std::clamp(static_cast<double>(sweep), -kFullTurn, kFullTurn);
    auto arc = std::make_unique<CArc>(centre, TRUE, radius, Normalised360(startAngle), std::fabs(s),
                                      s < 0.0 ? kArcClockwise : kArcAnticlockwise, &m_pen, &m_outlineBrush, kArcOpen,
                                      m_layer);
    return AddArc(std::move(arc), centre, TRUE);
}

int CKVWMF::AddArc(std::unique_ptr<CShape> arc, const CDPoint& centre, BOOL fromCurrent)
{
    // Units of unequal size turn the arc's circle into the ellipse they draw.
    const double fy = std::fabs(m_map.mmPerUnitX) > 0.0 ? std::fabs(m_map.mmPerUnitY / m_map.mmPerUnitX) : 1.0;
    std::unique_ptr<CShape> shape = ResizedForUnits(std::move(arc), centre, fy);
    if (!shape)
        return m_error = kWmfNoObject;
    if (fromCurrent) {
        // For records that continue from the current position, a line joins that position to the
        // arc's start. It is read after the resizing, which can move the ends, and added before
        // the arc so that a path receives its segments in drawing order. The arc's end then
        // becomes the current position for the next record.
        CDPoint arcStart, arcEnd;
        if (shape->GetStartPoint(&arcStart) && arcStart.NotEquals(m_current))
            if (const int result = Add(new CLine(m_current, arcStart, &m_pen, &m_outlineBrush, m_layer)); result)
                return result;
        if (shape->GetEndPoint(&arcEnd))
            m_current = arcEnd;
    }
    return Add(shape.release());
}

int CKVWMF::LineTo(const CEmfRecord& r)
{
    const CDPoint to = MapPoint(r.Int32(0), r.Int32(4), TRUE);
    const CDPoint from = m_current;
    // The position moves even when the line has no length and is not drawn. The old position is
    // saved first, since the line still needs it.
    m_current = to;
    if (from.Equals(to))
        return 0;
    return Add(new CLine(from, to, &m_pen, &m_outlineBrush, m_layer));
}

// ---- paths and clipping --------------------------------------------------------------------

void CKVWMF::BeginPathRecord()
{
    // Any earlier path is replaced here. From now on Add sends shapes into m_path until the path
    // ends or a clip takes its segments.
    m_path = std::make_unique<CPath>(&m_pen, &m_outlineBrush, m_layer, kPathDrawing);
    m_pathSaved = m_current;
    m_pathMode = 1;
}

void CKVWMF::EndPathRecord()
{
    // Only the recording stops. The path itself is kept, because the fill, stroke, flatten and
    // clip records that use it come afterwards.
    m_pathMode = 0;
    if (m_path)
        m_path->Recalc();
}

void CKVWMF::FlattenPath()
{
    if (!m_path || !m_path->Segments().HasShapes())
        return;
    CShapeList flat;
    CExplodeSettings settings;
    CTransformParams params;
    // The path gives up its old segments only if the explosion worked, produced something and was
    // accepted. After success the pieces belong to the path and must not be deleted, hence the
    // early return. On failure the pieces are deleted below and the path stays as it was.
    if (m_path->Segments().Explode(&flat, &settings, &params, 1) && flat.HasShapes() && m_path->ReplaceSegments(flat))
        return;
    flat.DeleteAllExcept(nullptr);
}

int CKVWMF::PathRecord(const CShapePen& pen, const CShapeBrush& brush, BOOL close)
{
    if (!m_path || m_path->IsEmpty())
        return 0;
    CDRect extent;
    m_path->Segments().UnionStoredRects(&extent);
    if (!ChargeHatch(brush, extent, static_cast<double>(m_path->Segments().GetCount())))
        return 0;
    if (close && !m_path->CloseOpenRuns())
        return m_error = kWmfNoObject;
    // The recorded path is given the pen and brush of this record, but what enters the drawing is
    // a replacement or a duplicate. m_path stays owned by the reader, so a later record can use
    // the same path again.
    m_path->SetPenAndBrushRecalc(pen, brush);
    CTransformParams params;
    std::unique_ptr<CShape> copy;
    if (CShape* replacement = m_path->MakeReplacement(m_layer, &params); replacement && replacement != m_path.get())
        copy.reset(replacement);
    else
        copy.reset(static_cast<CShape*>(m_path->Duplicate()));
    if (!copy)
        return m_error = kWmfNoObject;
    copy->SetLayer(m_layer, nullptr);
    // Recording is switched off around Add, which would otherwise append the copy to m_path as a
    // segment of itself. The old mode is put back so that a path still being recorded goes on.
    const int keep = m_pathMode;
    m_pathMode = 0;
    const int result = Add(copy.release());
    m_pathMode = keep;
    return result;
}

// Ends an active clip, or starts one from the recorded path. If a clip is active the call only
// ends it, even with select TRUE: a group with members goes to the drawing, an empty one is
// dropped together with its mask. Otherwise select decides whether the path's segments become the
// mask of a new group.
void CKVWMF::ClipRecord(BOOL select)
{
    if (m_clipActive && m_clip) {
        m_clipActive = 0;
        std::unique_ptr<CGroup> group = std::move(m_clip);
        if (group->GetMembers().HasShapes()) {
            group->Recalc();
            m_target->AddShape(group.get());
            group.release();
        }
        return;
    }
    if (!select)
        return;
    m_clip.reset();
    if (!m_path || !m_path->Segments().HasShapes())
        return;
    auto outline = std::make_unique<CPath>(m_layer, kPathClip);
    CShapeList segments;
    for (POSITION pos = m_path->Segments().GetHeadPosition(); pos;)
        if (CShape* s = m_path->Segments().GetNextShape(pos))
            segments.AddShape(s);
    // The shapes are now listed in segments, so the path's list is emptied without deleting them;
    // for a moment the local list alone refers to them. That is why the failure branch below must
    // delete them, while success passes them to the outline.
    m_path->Segments().RemoveAll();
    if (!outline->ReplaceSegments(segments)) {
        segments.DeleteAllExcept(nullptr);
        return;
    }
    outline->Recalc();
    m_clip = std::make_unique<CGroup>();
    m_clip->SetMask(outline.release());
    // Recording has to stop, since Add looks at the path before the clip and would keep sending
    // shapes to the path instead of the new group.
    m_pathMode = 0;
    m_clipActive = 1;
}

void CKVWMF::ClipRegion(const CEmfRecord& r)
{
    // The region's data follows its size and mode: a header with the rectangles' count at 8,
    // then the rectangles from 32.
    constexpr std::size_t kRegionAt = 8, kRegionHeader = 32, kCountAt = kRegionAt + 8, kRectBytes = 16;
    // With a clip already active, the ClipRecord call at the end merely closes it, so no region is
    // read. A record too short for a region skips this block too, and the clip is then made from
    // the path recorded earlier.
    if (!(m_clipActive && m_clip) && r.Has(kRegionAt, kRegionHeader)) {
        const std::uint32_t count = r.UInt32(kCountAt);
        const std::size_t first = kRegionAt + kRegionHeader;
        // The count is compared by division, so a huge value cannot overflow a product. With 72
        // bytes of data, (72 - 40) / 16 allows 2 rectangles. The subtraction cannot wrap, as the
        // Has test above has shown that at least 40 bytes are present.
        if (count > 0 && count <= (r.data.size() - first) / kRectBytes) {
            auto outline = std::make_unique<CPath>(&m_pen, &m_outlineBrush, m_layer, kPathDrawing);
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::size_t at = first + kRectBytes * i;
                const CDPoint a = MapPoint(r.Int32(at), r.Int32(at + 4), FALSE);
                const CDPoint b = MapPoint(r.Int32(at + 8), r.Int32(at + 12), FALSE);
                auto rect = std::make_unique<CPolyCurve>(m_pen, m_outlineBrush, m_layer);
                rect->SetRect(CDRect(std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)));
                if (!outline->AddSegment(rect.get()))
                    return;
                rect.release();
            }
            // The old path is replaced only when every rectangle has been added. If one cannot be,
            // the function returns early, leaving m_path as it was and starting no clip.
            m_path = std::move(outline);
        }
    }
    ClipRecord(TRUE);
}

// ---- fonts and text --------------------------------------------------------------------------

void CKVWMF::SelectFont(const CKVLogFont& font)
{
    m_font = font;
    m_text.ClearText();
    CChar& style = m_text.m_style;
    style.EditStyle().m_ownFont = 0;
    style.EditStyle().m_logFont = font;
    // Width, escapement and orientation are cleared in the style's font because they are carried
    // separately below, as the width factor, the text's orientation and the character angle.
    style.EditStyle().m_logFont.lfWidth = style.EditStyle().m_logFont.lfEscapement
        = style.EditStyle().m_logFont.lfOrientation = 0;
    style.EditStyle().m_logFont.lfUnderline = style.EditStyle().m_logFont.lfStrikeOut = 0;
    style.EditStyle().m_fontName = font.GetFaceName();

    // The face's own proportions give the ascent and the cell's share of the em.
    m_ascent = m_descent = 0.0;
    // These values stand when the face cannot be opened, has no usable metrics or the height is 0.
    // Ascent and descent are then 0 as well, so OutputText puts the insertion point on the
    // reference point whatever the vertical alignment.
    double cellShare = 1.0, widthRatio = 1.0;
    const double height = std::fabs(static_cast<double>(font.lfHeight));
    if (std::shared_ptr<CFontFace> face = CFontFace::OpenShared(FaceDescription(style.Style().m_logFont));
        face && height > 0.0) {
        OUTLINETEXTMETRIC m;
        if (face->GetOutlineTextMetrics(&m) && m.otmTextMetrics.tmHeight > 0 && m.otmEMSquare > 0) {
            const TEXTMETRIC& tm = m.otmTextMetrics;
            // Units of the file per font unit: a negative height is the em, a positive one the cell.
            const double unit = font.lfHeight < 0 ? height / m.otmEMSquare : height / tm.tmHeight;
            m_ascent = tm.tmAscent * unit;
            m_descent = tm.tmDescent * unit;
            if (font.lfHeight > 0)
                cellShare = static_cast<double>(tm.tmHeight - tm.tmInternalLeading) / tm.tmHeight;
            if (font.lfWidth != 0 && tm.tmAveCharWidth > 0)
                widthRatio = std::fabs(font.lfWidth / (tm.tmAveCharWidth * unit));
        }
    }
    // The height read is the font's em, cell less internal leading.
    style.EditStyle().m_heightMode = kHeightModeEm;
    // The millimetres are worked out from the mapping in force during this call, so a font has to
    // be selected again for a later mapping to reach its height.
    style.EditStyle().m_height
        = font.lfHeight == 0 ? kDefaultCharHeight : height * std::fabs(m_map.mmPerUnitY * m_scale) * cellShare;
    style.EditStyle().m_widthFactor = std::isfinite(widthRatio) && widthRatio > 0.0 ? widthRatio : 1.0;
    double angle = font.lfEscapement / kTenthsOfDegree, charAngle = font.lfOrientation / kTenthsOfDegree;
    // The usual mapping has x and y units of opposite sign, and the angles are kept: an escapement
    // of 900 is 90 degrees. When both signs agree the turn is reversed, giving -90, which is
    // stored as 270.
    if ((m_map.mmPerUnitX > 0.0) == (m_map.mmPerUnitY > 0.0)) {
        angle = -angle;
        charAngle = -charAngle;
    }
    m_text.m_orientation = Normalised360(angle);
    style.EditStyle().m_angle = Normalised360(charAngle);
    style.EditStyle().m_slant = 0.0;
}

int CKVWMF::OutputText(const CEmfRecord& r, std::size_t at, int graphicsMode, BOOL wide)
{
    // EMRTEXT: reference point, character count, string offset (from the record's start),
    // options, box, spacing offset.
    if (!r.Has(at, kEmrTextSize))
        return 0;
    // The world transform is applied to the reference point only in the advanced graphics mode.
    const CDPoint reference = MapPoint(r.Int32(at), r.Int32(at + 4), graphicsMode == kGraphicsAdvanced);
    const std::uint32_t count = r.UInt32(at + 8), offset = r.UInt32(at + 12), options = r.UInt32(at + 16);
    if (offset < kRecordHeader || count > kMaxPoints || !r.Has(offset - kRecordHeader, std::size_t{count} * (wide ? 2 : 1)))
        return 0;
    std::string text;
    const BYTE* chars = r.data.data() + (offset - kRecordHeader);
    if (wide) {
        std::u16string units;
        // Each unit is put together from its two bytes, low byte first, so neither the alignment
        // of the data nor the machine's byte order matters. The bytes 41 and 01 in hexadecimal
        // give 0x0141.
        for (std::uint32_t i = 0; i < count; ++i)
            units.push_back(static_cast<char16_t>(chars[2 * i] | chars[2 * i + 1] << 8));
        text = To8Bit(units);
    } else {
        text.assign(reinterpret_cast<const char*>(chars), count);
    }
    // Text made of nothing but spaces and line ends stops here, before the background is
    // considered, so an opaque box around blank text is not drawn either.
    if (text.find_first_not_of(" \r\n") == std::string::npos)
        return 0;
    // The reference point lies on the text where the alignment says: the top of the cell, the
    // baseline or the bottom of the cell; its left end, its middle or its right end. The
    // insertion point is on the baseline, and the text is anchored there at its left end, middle
    // or right end as this program lays it out: the record's spacing belongs to the writer's
    // font, which the text is not drawn with.
    const double theta = m_text.m_orientation / kDegreesPerTurnRadian;
    double below = m_ascent;
    // The baseline value 24 contains the bottom bit 8, so it must be tested first and as a whole;
    // a plain bit test for bottom would catch it as well. Centre, 6, contains the right bit 2 and
    // is handled in the same way below.
    if ((m_map.textAlign & kTextAlignBaseline) == kTextAlignBaseline)
        below = 0.0;
    else if (m_map.textAlign & kTextAlignBottom)
        below = -m_descent;
    const double drop = -below * m_map.mmPerUnitX * m_scale;
    const bool centred = (m_map.textAlign & kTextAlignCentre) == kTextAlignCentre;
    const int alignment = centred ? kAlignCentred : (m_map.textAlign & kTextAlignRight) ? kAlignRight : kAlignLeft;
    // Moves the point by drop at a right angle to the text's direction. With a drop of -2.4 mm,
    // text at 0 degrees gets its baseline 2.4 mm below the reference point, and text at 90
    // degrees, running upwards, gets it 2.4 mm to the right.
    m_text.m_insertion = CDPoint(reference.x - std::sin(theta) * drop, reference.y + std::cos(theta) * drop);
    CShapeBrush fill;
    fill.SetSolidColour(m_textColour);
    m_text.SetPenAndBrush(m_invisiblePen, fill);
    m_text.m_style.SetPen(m_invisiblePen);
    m_text.m_style.SetBrush(fill);
    // m_text is a template holding the font and colours of the current state. Each string gets its
    // own duplicate, and the string, alignment and layer are set on that copy before it is
    // recalculated.
    std::unique_ptr<CText> copy(static_cast<CText*>(m_text.Duplicate()));
    if (!copy)
        return m_error = kWmfNoObject;
    copy->m_string = CString(Cp1252ToUtf8(text));
    copy->m_alignment = alignment;
    copy->m_anchored = alignment != kAlignLeft ? 1 : 0;
    copy->SetLayer(m_layer, nullptr);
    copy->Recalc();
    // An empty box is what some writers give every text: it has no background to show.
    const std::int32_t boxLeft = r.Int32(at + 20), boxTop = r.Int32(at + 24);
    const std::int32_t boxRight = r.Int32(at + 28), boxBottom = r.Int32(at + 32);
    const bool noBox = boxLeft == boxRight || boxTop == boxBottom
                       || (boxLeft == 0 && boxTop == 0 && boxRight == -1 && boxBottom == -1);
    if ((options & kTextOpaque) && !noBox) {
        const CDRect box = UprightBox(r.Int32(at + 20), r.Int32(at + 24), r.Int32(at + 28), r.Int32(at + 32));
        CShapeBrush back;
        back.SetSolidColour(m_backColour);
        // The background is added before the text so that it comes first in the drawing order and
        // the text lies over it. On failure the text's copy is freed by its owner.
        if (const int result = AddRectangle(box, m_invisiblePen, back); result)
            return result;
    }
    return Add(copy.release());
}

// ---- bitmaps ---------------------------------------------------------------------------------

int CKVWMF::BitmapRecord(const CEmfRecord& r)
{
    // Where each record keeps the destination and the bitmap's header and bits (offsets of the
    // header and bits count from the record's start).
    std::int32_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0;
    if (r.type == kEmrStretchDIBits) {
        x = r.Int32(16);
        y = r.Int32(20);
        offBmi = r.UInt32(40);
        cbBmi = r.UInt32(44);
        offBits = r.UInt32(48);
        cbBits = r.UInt32(52);
        cx = r.Int32(64);
        cy = r.Int32(68);
    } else {
        x = r.Int32(16);
        y = r.Int32(20);
        cx = r.Int32(24);
        cy = r.Int32(28);
        offBmi = r.UInt32(76);
        cbBmi = r.UInt32(80);
        offBits = r.UInt32(84);
        cbBits = r.UInt32(88);
    }
    constexpr std::uint32_t kInfoHeaderSize = 40;
    // The tests run from left to right, and the offsets must be known to be at least 8 before 8 is
    // subtracted from them. A transfer that carries no bits, such as a plain fill, ends here
    // without a shape.
    if (cbBmi < kInfoHeaderSize || cbBits == 0 || offBmi < kRecordHeader || offBits < kRecordHeader ||
        !r.Has(offBmi - kRecordHeader, cbBmi) || !r.Has(offBits - kRecordHeader, cbBits))
        return 0;
    // The header and bits as a bitmap file, which the picture reader takes.
    constexpr std::uint32_t kFileHeaderSize = 14;
    std::vector<BYTE> file = {'B', 'M'};
    auto put32 = [&file](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file.push_back(static_cast<BYTE>(v >> (8 * i)));
    };
    // Total size, a reserved zero, then the offset of the bits, each stored low byte first. With
    // 40 bytes of header and colours and 100 bytes of bits, the size is 14 + 40 + 100 = 154 and
    // the bits begin at 54.
    put32(kFileHeaderSize + cbBmi + cbBits);
    put32(0);
    put32(kFileHeaderSize + cbBmi);
    file.insert(file.end(), r.data.begin() + (offBmi - kRecordHeader), r.data.begin() + (offBmi - kRecordHeader + cbBmi));
    file.insert(file.end(), r.data.begin() + (offBits - kRecordHeader), r.data.begin() + (offBits - kRecordHeader + cbBits));
    // The far edge is summed in 64 bits and limited to the 32-bit range, so a position near the
    // limit with a large size stays at the edge instead of wrapping to the other side.
    const std::int32_t right = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{x} + cx, INT32_MIN, INT32_MAX));
    const std::int32_t bottom = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{y} + cy, INT32_MIN, INT32_MAX));
    // The size is the destination box's; turning and scaling by the world transform come once,
    // with the placement below.
    const CDRect box = UprightBox(x, y, right, bottom);
    const double width = box.Width(), height = box.Height();
    // Written as a negated comparison so that a size that is not a number is turned away along
    // with zero and negative ones.
    if (!(width > 0.0) || !(height > 0.0))
        return 0;
    auto bitmap = std::make_unique<COSBitmap>();
    if (!bitmap->Image().LoadFromMemory(file.data(), file.size()))
        return 0;
    bitmap->SetLayer(m_layer, nullptr);
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush none;
    none.SetNone();
    bitmap->SetPenAndBrush(pen, none);
    // The colour key: a plain transfer names its source background (kept, left off); a
    // transparent one leaves its key colour out.
    if (r.type != kEmrStretchDIBits) {
        const BOOL transparent = r.type == kEmrTransparentBlt;
        const COLORREF key = (transparent ? r.UInt32(kBltKeyColour) : r.UInt32(kBltSourceBackground)) & 0xFFFFFF;
        bitmap->m_keyColourFull = key;
        bitmap->m_keyToleranceFull = 0;
        bitmap->m_transparent = transparent ? 1 : 0;
        bitmap->SelectCurrentImage();
    }
    constexpr int kFitBoth = 2, kResolution = 72;
    bitmap->SetPixelSize(FALSE, kFitBoth, CDSize(width, height), kResolution);
    // Placement: the world transform, then the record's source transform; the picture's
    // bottom-left corner goes where the destination's lands. Where logical y runs down (the
    // usual mapping) that is the destination's (x, y + cy) and the turn is mirrored vertically.
    XFORM combined = m_map.world;
    if (r.type != kEmrStretchDIBits)
        combined = Multiply(m_map.world, ReadXForm(r, kBltSourceXForm));
    const bool yDown = m_map.mmPerUnitX * m_map.mmPerUnitY < 0.0;
    // With x = 10, y = 20, a height of 30 and y running down, the lower edge is at 50, so the
    // corner to place is (10, 50). Where y runs up, y itself is the lower edge.
    const double cornerY = yDown ? bottom : y;
    // The combined transform has already been applied by hand here, so MapPoint is told not to
    // apply the world transform a second time.
    const CDPoint at = MapPoint(std::round(combined.eM11 * x + combined.eM21 * cornerY + combined.eDx),
                                std::round(combined.eM12 * x + combined.eM22 * cornerY + combined.eDy), FALSE);
    // The shift is left out of the turn because the picture's position is set outright below, from
    // the mapped corner. Setting own.dx and own.dy before the multiplication would turn them too.
    CKVXForm turn(combined.eM11, combined.eM12, combined.eM21, combined.eM22, 0.0, 0.0);
    CKVXForm& own = bitmap->m_xform;
    CKVXForm::Multiply(own, own, turn);
    if (yDown) {
        own.m12 = -own.m12;
        own.m21 = -own.m21;
    }
    own.dx = at.x;
    own.dy = at.y;
    bitmap->Recalc();
    return Add(bitmap.release());
}

// ---- the record table ---------------------------------------------------------------------------

BOOL CKVWMF::HandleRecord(const CEmfRecord& r)
{
    // Once an object could not be made, no further record is handled. The handlers' own results
    // are ignored in the switch below, so errors reach the caller through m_error alone.
    if (m_error == kWmfNoObject)
        return FALSE;
    switch (r.type) {
    case kEmrHeader:
        if (r.Has(16, 16)) {
            // The frame is stored in hundredths of a millimetre: 21000 becomes 210 mm.
            m_frame = CDRect(r.Int32(16) / 100.0, r.Int32(20) / 100.0, r.Int32(24) / 100.0, r.Int32(28) / 100.0);
            m_frameKnown = 1;
        }
        // The reference device's size in pixels and in millimetres: until the file maps its
        // units otherwise, a logical unit is one of its pixels.
        if (m_enhanced && r.Has(kHeaderDeviceOffset, 16)) {
            const std::int32_t px = r.Int32(kHeaderDeviceOffset), py = r.Int32(kHeaderDeviceOffset + 4);
            double mx = r.Int32(kHeaderDeviceOffset + 8), my = r.Int32(kHeaderDeviceOffset + 12);
            // The whole millimetres are rounded; the micrometres, when given, are the size.
            if (HeaderFieldsEnd(r) >= kHeaderMicrometresOffset + 8) {
                const std::int32_t ux = r.Int32(kHeaderMicrometresOffset), uy = r.Int32(kHeaderMicrometresOffset + 4);
                if (ux > 0 && uy > 0) {
                    mx = ux / kMicrometresPerMm;
                    my = uy / kMicrometresPerMm;
                }
            }
            // All four sizes must be positive, which rules out a division by zero; otherwise the
            // earlier unit sizes stay. A device 1280 pixels and 320 mm wide gives 0.25 mm a pixel.
            // The vertical unit is made negative because pixels count downwards while the
            // drawing's y runs upwards.
            if (px > 0 && py > 0 && mx > 0 && my > 0) {
                m_deviceMmX = mx / px;
                m_deviceMmY = my / py;
                m_map.mmPerUnitX = m_deviceMmX;
                m_map.mmPerUnitY = -m_deviceMmY;
                m_deviceKnown = 1;
            }
        }
        break;
    case kEmrPolyBezier: PolyRecord(r, FALSE, FALSE, FALSE, TRUE); break;
    case kEmrPolyBezier16: PolyRecord(r, TRUE, FALSE, FALSE, TRUE); break;
    case kEmrPolyBezierTo: PolyRecord(r, FALSE, FALSE, TRUE, TRUE); break;
    case kEmrPolyBezierTo16: PolyRecord(r, TRUE, FALSE, TRUE, TRUE); break;
    case kEmrPolygon: PolyRecord(r, FALSE, TRUE, FALSE, FALSE); break;
    case kEmrPolygon16: PolyRecord(r, TRUE, TRUE, FALSE, FALSE); break;
    case kEmrPolyline: PolyRecord(r, FALSE, FALSE, FALSE, FALSE); break;
    case kEmrPolyline16: PolyRecord(r, TRUE, FALSE, FALSE, FALSE); break;
    case kEmrPolyLineTo: PolyRecord(r, FALSE, FALSE, TRUE, FALSE); break;
    case kEmrPolylineTo16: PolyRecord(r, TRUE, FALSE, TRUE, FALSE); break;
    case kEmrPolyPolyline: PolyPolyRecord(r, FALSE, FALSE); break;
    case kEmrPolyPolyline16: PolyPolyRecord(r, TRUE, FALSE); break;
    case kEmrPolyPolygon: PolyPolyRecord(r, FALSE, TRUE); break;
    case kEmrPolyPolygon16: PolyPolyRecord(r, TRUE, TRUE); break;
    case kEmrPolyDraw: PolyDraw(r, FALSE); break;
    case kEmrPolyDraw16: PolyDraw(r, TRUE); break;
    case kEmrSetWindowExtEx:
        if (m_map.extentsApply) {
            m_windowX = r.Int32(0);
            m_windowY = r.Int32(4);
            m_windowSet = 1;
            UpdateWindowScale();
        }
        break;
    case kEmrSetViewportExtEx:
        if (m_map.extentsApply) {
            m_viewportX = r.Int32(0);
            m_viewportY = r.Int32(4);
            m_viewportSet = 1;
            // A viewport size has no window size to be compared with until one has been given.
            // Before that it affects only the pixel offsets, and the scale is worked out when the
            // window record arrives.
            if (m_windowSet)
                UpdateWindowScale();
            else
                UpdatePixelOffsets();
        }
        break;
    case kEmrScaleWindowExtEx:
    case kEmrScaleViewportExtEx:
        if (m_map.extentsApply) {
            const bool window = r.type == kEmrScaleWindowExtEx;
            auto& scale = window ? m_windowScale : m_viewportScale;
            // The four numbers replace those of an earlier scale record; they are not multiplied
            // together. A window scale that comes before any window size is just stored here for
            // later use.
            for (std::size_t i = 0; i < 4; ++i)
                scale[i] = r.Int32(4 * i);
            if (m_windowSet)
                UpdateWindowScale();
            else if (!window && m_viewportSet)
                UpdatePixelOffsets();
        }
        break;
    case kEmrSetBrushOrgEx: m_fillBrush.SetFillOrigin(CDPoint(r.Int32(0), r.Int32(4))); break;
    // A clip still active at the end holds its shapes in the group, not in the drawing, so it must
    // be closed here for them to appear.
    case kEmrEof: ClipRecord(FALSE); break;
    case kEmrSetPixelV: {
        CShapePen pen;
        pen.SetPlainColour(r.UInt32(8));
        Add(new CSinglePoint(MapPoint(r.Int32(0), r.Int32(4), TRUE), pen, m_outlineBrush, m_layer, 0));
        break;
    }
    case kEmrSetMapMode: SetMapMode(r.Int32(0)); break;
    case kEmrSetTextAlign: m_map.textAlign = r.UInt32(0); break;
    case kEmrSetTextColor: m_textColour = r.UInt32(0) & 0xFFFFFF; break;
    case kEmrSetBkColor: m_backColour = r.UInt32(0) & 0xFFFFFF; break;
    // A move also sets the figure's start, the point that the close-figure record and a closing
    // point in PolyDraw return to.
    case kEmrMoveToEx: m_current = m_figureStart = MapPoint(r.Int32(0), r.Int32(4), TRUE); break;
    case kEmrSaveDC: SaveState(); break;
    case kEmrRestoreDC:
        RestoreState(r.Int32(0));
        ClipRecord(FALSE);
        break;
    case kEmrSetWorldTransform: m_map.world = ReadXForm(r, 0); break;
    case kEmrModifyWorldTransform: {
        const XFORM x = ReadXForm(r, 0);
        // Mode 2 applies the new transform before the existing one, mode 3 after it. If the world
        // doubles x and the new one shifts by 10, mode 2 gives a shift of 20 and mode 3 one of 10.
        // Modes other than 1, 2 and 3 replace the world transform.
        switch (r.UInt32(24)) {
        case 1: m_map.world = XFORM(); break;
        case 2: m_map.world = Multiply(x, m_map.world); break;
        case 3: m_map.world = Multiply(m_map.world, x); break;
        default: m_map.world = x; break;
        }
        break;
    }
    case kEmrSelectObject: SelectObject(r.UInt32(0)); break;
    case kEmrCreatePen:
        AddObject(MakePen(r.UInt32(0), r.UInt32(4), r.Int32(8), r.UInt32(16) & 0xFFFFFF, FALSE, FALSE));
        break;
    case kEmrExtCreatePen: {
        const std::uint32_t style = r.UInt32(20);
        AddObject(MakePen(r.UInt32(0), style, r.Int32(24), r.UInt32(32) & 0xFFFFFF, TRUE, (style & kPenGeometric) != 0));
        break;
    }
    case kEmrCreateBrushIndirect: {
        CKVGDIObject o;
        o.index = r.UInt32(0);
        o.kind = CKVGDIObject::Kind::kBrush;
        const std::uint32_t style = r.UInt32(4), hatch = r.UInt32(12);
        const COLORREF colour = r.UInt32(8) & 0xFFFFFF;
        if (style == kBrushSolid) {
            o.brush.SetSolidColour(colour);
        } else if (style == kBrushHatched) {
            o.brush.SetHatch();
            o.brush.SetFillColour(colour);
            // Chooses the angle by hatch number: 0 is 0 degrees, 1 is 90 and 2 is 135. The two
            // crossed kinds, 4 and 5, also set option A, and 5 keeps the angle that SetHatch gave.
            // Brush styles other than solid and hatched end up with no fill.
            if (hatch == 0)
                o.brush.SetFillAngle(0.0);
            else if (hatch == kHatchVertical)
                o.brush.SetFillAngle(kHatchVerticalAngle);
            else if (hatch == kHatchForward)
                o.brush.SetFillAngle(kHatchForwardAngle);
            else if (hatch == kHatchCross) {
                o.brush.SetFillAngle(0.0);
                o.brush.SetOptionA(1);
            } else if (hatch == kHatchDiagCross) {
                o.brush.SetOptionA(1);
            }
        } else {
            o.brush.SetNone();
        }
        AddObject(std::move(o));
        break;
    }
    case kEmrDeleteObject: DeleteObject(r.UInt32(0)); break;
    case kEmrAngleArc: AngleArc(r); break;
    case kEmrEllipse: EllipseRecord(r); break;
    case kEmrRectangle: RectangleRecord(r, FALSE); break;
    case kEmrRoundRect: RectangleRecord(r, TRUE); break;
    case kEmrArc: ArcRecord(r, kArcOpen, FALSE); break;
    case kEmrChord: ArcRecord(r, kArcChord, FALSE); break;
    case kEmrPie: ArcRecord(r, kArcPie, FALSE); break;
    case kEmrArcTo: ArcRecord(r, kArcOpen, TRUE); break;
    case kEmrLineTo: LineTo(r); break;
    case kEmrSetArcDirection: m_clockwise = r.Int32(0) == 2; break;
    case kEmrBeginPath: BeginPathRecord(); break;
    case kEmrEndPath: EndPathRecord(); break;
    case kEmrCloseFigure:
        // Outside a path there is no figure to close. Inside one, the joining line goes through
        // Add and so becomes a segment of the path; when the position is already at the start, no
        // line of zero length is added.
        if (m_pathMode && m_current.NotEquals(m_figureStart)) {
            Add(new CLine(m_current, m_figureStart, &m_pen, &m_outlineBrush, m_layer));
            m_current = m_figureStart;
        }
        break;
    case kEmrFillPath: PathRecord(m_invisiblePen, m_fillBrush, TRUE); break;
    case kEmrStrokeAndFillPath: PathRecord(m_pen, m_fillBrush, TRUE); break;
    // Stroking leaves open runs open, while the two filling records above close them first.
    case kEmrStrokePath: PathRecord(m_pen, m_outlineBrush, FALSE); break;
    case kEmrFlattenPath: FlattenPath(); break;
    case kEmrSelectClipPath:
    case kEmrExtSelectClipRgn:
        if (m_converted)
            ClipRegion(r);
        else
            ClipRecord(TRUE);
        break;
    case kEmrExtCreateFontIndirectW: {
        CKVGDIObject o;
        o.index = r.UInt32(0);
        o.kind = CKVGDIObject::Kind::kFont;
        CKVLogFont& f = o.font;
        f.lfHeight = r.Int32(4);
        f.lfWidth = r.Int32(8);
        f.lfEscapement = r.Int32(12);
        f.lfOrientation = r.Int32(16);
        f.lfWeight = r.Int32(20);
        const std::size_t bytesAt = 24;
        if (r.Has(bytesAt, 8)) {
            f.lfItalic = r.data[bytesAt];
            f.lfUnderline = r.data[bytesAt + 1];
            f.lfStrikeOut = r.data[bytesAt + 2];
            f.lfCharSet = r.data[bytesAt + 3];
            f.lfOutPrecision = r.data[bytesAt + 4];
            f.lfClipPrecision = r.data[bytesAt + 5];
            f.lfQuality = r.data[bytesAt + 6];
            f.lfPitchAndFamily = r.data[bytesAt + 7];
        }
        std::u16string face;
        // The name ends at a zero, after 32 characters or where the record runs out, whichever
        // comes first, so a name that fills the field needs no terminator.
        for (std::size_t i = 0; i < kFaceChars && r.Has(32 + 2 * i, 2); ++i) {
            const char16_t c = static_cast<char16_t>(static_cast<std::uint16_t>(r.Int16(32 + 2 * i)));
            if (c == 0)
                break;
            face.push_back(c);
        }
        f.SetFaceName(CString(Cp1252ToUtf8(To8Bit(face))));
        AddObject(std::move(o));
        break;
    }
    case kEmrBitBlt:
    case kEmrStretchBlt:
    case kEmrTransparentBlt:
    case kEmrStretchDIBits: BitmapRecord(r); break;
    case kEmrExtTextOutA:
    case kEmrExtTextOutW:
        OutputText(r, 28, r.Int32(16), r.type == kEmrExtTextOutW);
        break;
    case kEmrPolyTextOutA:
    case kEmrPolyTextOutW: {
        const std::uint32_t strings = r.UInt32(28);
        // The loop is bounded by the record as well as by its count, so a count greater than the
        // entries present ends at the last whole one. Entries start at 32 and are 40 bytes apart,
        // the second at 72. An error from one string stops the rest.
        for (std::uint32_t i = 0; i < strings && r.Has(32 + std::size_t{i} * kEmrTextSize, kEmrTextSize) && m_error == 0; ++i)
            OutputText(r, 32 + std::size_t{i} * kEmrTextSize, r.Int32(16), r.type == kEmrPolyTextOutW);
        break;
    }
    default:
        break;
    }
    // Reading goes on after any other error. A failed rounded rectangle, for instance, leaves its
    // code in m_error, and the records after it are still handled unless that code is one of these
    // two.
    return m_error != kWmfNoObject && m_error != kWmfAborted;
}

int ImportMetafileShapes(const BYTE* bytes, std::size_t size, CDrawing* target, int layerId, const CShapePen& pen,
                         const CShapeBrush& brush)
{
    constexpr double kFullScale = 100.0;
    // The reader and the state it gathers, such as pens, fonts, path and clip, live for this one
    // import. The caller gets the result of ImportFile unchanged.
    CKVWMF wmf;
    return wmf.ImportFile(bytes, size, kFullScale, target, layerId, pen, brush);
}
