// The board transfer reader: the Draw object framing without a file header, sizes in words,
// and objects for pads, tracks, board lines and circles, polygons, curves, groups, an origin
// and embedded Draw files.
#include <algorithm>
#include <memory>

#include "board/pad.h"
#include "formats/acorn/kvacorndraw.h"
#include "platform/base/carchive.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

using namespace AcornDraw;

namespace {
// Required sizes of the fixed board objects, in bytes.
constexpr std::uint32_t kRoundPadSize = 44;
// One word more than the round pad, for the angle that follows the hole.
constexpr std::uint32_t kSquarePadSize = 48;
// One word more again, because both sides of the pad are given.
constexpr std::uint32_t kRectPadSize = 52;
// One word more than a line, for the track width between its two points.
constexpr std::uint32_t kTrackSize = 48;
// Lines and circles share one layout: after the box come a layer code and two points.
constexpr std::uint32_t kLineSize = 44;
constexpr std::uint32_t kCircleSize = 44;
// A board track laid for a line, circle or curve on a copper layer.
constexpr double kCopperTrackWidth = 0.3;
// The kind AddTrack gives its paths.
constexpr int kTrackPathKind = 1;
// The kind given to polygons on a copper layer; on other layers they get 0.
constexpr int kPolygonCopperKind = 2;
// A board curve's code word: the layer code in the low byte, bit 8 asks for a fill.
constexpr std::uint32_t kCurveFillBit = 0x100;
// The low byte that a grey curve must carry. The layer table has no entry for it, so such curves
// land on the drawing layer.
constexpr std::uint32_t kGreyCurveCode = 0x20;
constexpr COLORREF kGreyCurveColour = 0xC0C0C0;
// Pad holes of zero take a third of the pad's size.
constexpr double kDefaultHoleFraction = 3.0;

struct BoardLayer {
    std::int32_t code;
    int layer;
};
// The codes are compared whole, not as bits: 3 has an entry of its own, and a 5 would match
// nothing.
constexpr BoardLayer kBoardLayers[] = {
    {1, kLayerSolderSide}, {2, kLayerComponentSide}, {3, kLayerBothSides},
    {4, kLayerSilkScreen}, {8, kLayerBoardProfile},  {16, kLayerSchematic},
};

// An unknown code is no error; its object goes to the general drawing layer.
int LayerOfCode(std::int32_t code)
{
    for (const BoardLayer& entry : kBoardLayers)
        if (entry.code == code)
            return entry.layer;
    return kLayerDrawing;
}

// Only the two single sides count. A line with code 3, for both sides, stays an ordinary line and
// does not become a track.
bool IsCopper(int layer) { return layer == kLayerSolderSide || layer == kLayerComponentSide; }
}  // namespace

// The sizes arrive already scaled by m_k, while the hole is still in file units and is scaled
// here. The angle is passed on as read.
int CKVAcornDraw::AddPad(int kind, int layerId, const CDPoint& centre, double sizeX, double sizeY, std::int32_t hole,
                         std::int32_t angle)
{
    auto pad = std::make_unique<CPad>();
    pad->m_kind = kind;
    pad->m_centre = centre;
    pad->m_sizeX = sizeX;
    pad->m_sizeY = sizeY;
    // Without a hole size the smaller side decides: a pad of 1.5 by 2.4 gets a hole of 0.5.
    pad->m_holeDiameter = hole != 0 ? hole * m_k : std::min(sizeX, sizeY) / kDefaultHoleFraction;
    pad->m_angle = angle;
    pad->m_drilled = 1;
    pad->SetLayer(layerId, nullptr);
    pad->Recalc();
    AddShape(pad.release());
    return m_nReadError;
}

// Takes over the shape and frees it on return in every case, as only its outline goes into the
// track. The pointer must not be null.
int CKVAcornDraw::AddTrack(CShape* shape, int layerId, double width)
{
    std::unique_ptr<CShape> source(shape);
    CShapePen pen;
    pen.SetPlainColour(0);
    pen.m_width = width;
    auto track = std::make_unique<CPath>(&pen, nullptr, layerId, kTrackPathKind);
    // A source without an outline sets the error, and no track is added.
    if (!AppendOutline(*source, *track)) {
        SetError(kAcornNoObject);
        return m_nReadError;
    }
    track->SetLayer(layerId, nullptr);
    track->Recalc();
    AddShape(track.release());
    return m_nReadError;
}

// Reads a curve and adds it as a shape or, on copper, as a track.
void CKVAcornDraw::ReadBoardCurve(CArchive& ar, std::uint32_t size, std::uint64_t objectStart, BOOL grey)
{
    // The box is read only to get past it; the curve's extent comes from its own nodes.
    ReadBox(ar);
    const std::uint32_t code = ReadUnsigned(ar);
    if (m_nReadError)
        return;
    if (grey && (code & 0xFF) != kGreyCurveCode) {
        SetError(kAcornInvalidData);
        return;
    }
    const int layer = LayerOfCode(static_cast<std::int32_t>(code & 0xFF));
    const COLORREF colour = grey ? kGreyCurveColour : 0;
    CShapePen pen;
    pen.SetPlainColour(colour);
    CShapeBrush brush;
    brush.SetNone();
    // A code of 0x104 means layer code 4, the silk screen, with the fill bit set.
    if (code & kCurveFillBit)
        brush.SetSolidColour(colour);
    // A null result is either a read error, already set, or a curve without nodes. Neither adds
    // anything.
    std::unique_ptr<CShape> shape = ReadCurve(ar, pen, brush, layer, objectStart + size);
    if (!shape)
        return;
    shape = Simplified(std::move(shape), layer);
    // On copper only the outline counts: AddTrack sets its own pen and width and uses no brush, so
    // the colour and fill chosen above do not carry over.
    if (IsCopper(layer))
        AddTrack(shape.release(), layer, kCopperTrackWidth);
    else
        AddShape(shape.release());
}

// Reads one object by its type. The fields are read in file order in separate statements and the
// error is tested after them, before anything is built from the values.
int CKVAcornDraw::ReadBoardObject(CArchive& ar, std::uint32_t type, std::uint32_t size, std::uint64_t objectStart)
{
    // The fixed objects must have exactly the required size; a longer one is refused as well as a
    // shorter one.
    auto requireSize = [&](std::uint32_t required) {
        if (size == required)
            return true;
        SetError(kAcornInvalidData);
        return false;
    };
    switch (type) {
    case kBoardRoundPad:
    case kBoardSquarePad: {
        if (!requireSize(type == kBoardRoundPad ? kRoundPadSize : kSquarePadSize))
            break;
        ReadBox(ar);
        const int layer = LayerOfCode(ReadSigned(ar));
        const CDPoint centre = ReadPoint(ar);
        const double padSize = ReadSigned(ar) * m_k;
        const std::int32_t hole = ReadSigned(ar);
        // Only the square pad has an angle word. Reading one for a round pad would run into the
        // next object.
        const std::int32_t angle = type == kBoardSquarePad ? ReadSigned(ar) : 0;
        if (!m_nReadError)
            AddPad(type == kBoardRoundPad ? kPadCircular : kPadSquare, layer, centre, padSize, padSize, hole, angle);
        break;
    }
    case kBoardRectPad: {
        if (!requireSize(kRectPadSize))
            break;
        ReadBox(ar);
        const int layer = LayerOfCode(ReadSigned(ar));
        const CDPoint centre = ReadPoint(ar);
        // The file gives the y size before the x size, so these two reads must not be swapped.
        const double sizeY = ReadSigned(ar) * m_k;
        const double sizeX = ReadSigned(ar) * m_k;
        const std::int32_t hole = ReadSigned(ar);
        const std::int32_t angle = ReadSigned(ar);
        if (!m_nReadError)
            AddPad(kPadRoundRect, layer, centre, sizeX, sizeY, hole, angle);
        break;
    }
    case kBoardGroup:
    case kBoardGroupA:
    case kBoardGroupB:
        // Of the three group types only kBoardGroup carries a name before its members.
        ReadGroup(ar, size, objectStart, type == kBoardGroup);
        break;
    case kBoardText:
        ReadTextObject(ar, size, objectStart, TRUE);
        break;
    case kBoardTrack: {
        if (!requireSize(kTrackSize))
            break;
        ReadBox(ar);
        const int layer = LayerOfCode(ReadSigned(ar));
        const CDPoint start = ReadPoint(ar);
        const double width = ReadSigned(ar) * m_k;
        const CDPoint end = ReadPoint(ar);
        if (m_nReadError)
            break;
        CShapePen pen;
        pen.SetPlainColour(0);
        // The line only supplies the outline, and AddTrack takes it over; the width goes to the
        // track's pen.
        AddTrack(new CLine(start, end, &pen, nullptr, layer), layer, width);
        break;
    }
    case kBoardPolygon: {
        ReadBox(ar);
        const int layer = LayerOfCode(ReadSigned(ar));
        const std::uint32_t m = ReadUnsigned(ar);
        if (m_nReadError)
            break;
        // Each corner takes 8 bytes, so the count must fit in what is left of the object. The
        // product is formed in 64 bits, since a count of 0x20000000 would wrap to 0 in 32. The
        // minimum keeps the subtraction from going below zero when reading has already passed the
        // end.
        if (m * 8ull > objectStart + size - std::min<std::uint64_t>(objectStart + size, m_readPosition)) {
            SetError(kAcornEndOfData);
            break;
        }
        CShapePen pen;
        pen.SetDefault();
        CShapeBrush brush;
        brush.SetSolid();
        auto polygon = std::make_unique<CPolyCurve>(pen, brush, layer);
        for (std::uint32_t i = 0; i < m && !m_nReadError; ++i) {
            const CDPoint p = ReadPoint(ar);
            if (!m_nReadError && !polygon->InsertNodes(p, i == 0 ? kNodeMoveTo : kNodeLineTo))
                SetError(kAcornNoObject);
        }
        // Without corners there is no first node to close to, so an empty polygon adds nothing.
        if (m_nReadError || m == 0)
            break;
        // The file does not need to repeat the first corner; this line back to it closes the
        // outline.
        polygon->InsertNodes(polygon->GetFirstNode()->GetPoint(), kNodeLineTo);
        auto path = std::make_unique<CPath>(&pen, &brush, layer, IsCopper(layer) ? kPolygonCopperKind : 0);
        polygon->Recalc();
        AppendOutline(*polygon, *path, FALSE);
        path->SetLayer(layer, nullptr);
        path->SetPenAndBrushRecalc(pen, brush);
        AddShape(path.release());
        break;
    }
    case kBoardLine:
    case kBoardCircle: {
        if (!requireSize(type == kBoardLine ? kLineSize : kCircleSize))
            break;
        ReadBox(ar);
        const int layer = LayerOfCode(ReadSigned(ar));
        const CDPoint a = ReadPoint(ar);
        const CDPoint b = ReadPoint(ar);
        if (m_nReadError)
            break;
        CShapePen pen;
        pen.SetDefault();
        std::unique_ptr<CShape> shape;
        if (type == kBoardLine)
            shape = std::make_unique<CLine>(a, b, &pen, nullptr, layer);
        else
            shape = std::make_unique<CCircle>(a, b, 0, &pen, nullptr, layer);
        // The track path takes only the outline, so layer and recalculation are set on the shape
        // itself only when it is kept.
        if (IsCopper(layer)) {
            AddTrack(shape.release(), layer, kCopperTrackWidth);
        } else {
            shape->SetLayer(layer, nullptr);
            shape->Recalc();
            AddShape(shape.release());
        }
        break;
    }
    case kBoardCurve:
    case kBoardGreyCurve:
        ReadBoardCurve(ar, size, objectStart, type == kBoardGreyCurve);
        break;
    case kBoardEmbeddedDraw: {
        ReadBox(ar);
        const int layer = LayerOfCode(ReadSigned(ar));
        // The point is not used, but it has to be read to reach the length.
        ReadPoint(ar);
        const std::uint32_t length = ReadUnsigned(ar);
        if (m_nReadError)
            break;
        // The inner data must lie wholly inside this object, and the depth limit bounds the
        // recursion through ReadObjects.
        if (length > objectStart + size - std::min<std::uint64_t>(objectStart + size, m_readPosition) ||
            m_embedDepth >= kMaxEmbedDepth) {
            SetError(kAcornInvalidValue);
            break;
        }
        // The inner file is read in Draw mode with its own groups; board mode carries on after it.
        const int outerLayer = m_layer;
        ++m_embedDepth;
        const int result = ReadObjects(ar, length, layer);
        --m_embedDepth;
        // The inner read may change the current layer, so the outer one is put back.
        m_layer = outerLayer;
        // An error inside the embedded file becomes this reader's error.
        m_nReadError = result;
        break;
    }
    case kBoardOrigin: {
        // An origin is added to the one in force, so several of them accumulate. If the point
        // cannot be read, the old origin stays.
        const CDPoint origin = ReadPoint(ar);
        if (!m_nReadError)
            m_origin = CDPoint(origin.x + m_origin.x, origin.y + m_origin.y);
        break;
    }
    default:
        // Types not handled above are passed over whole, so reading goes on at the next object.
        SkipObject(ar, size);
        break;
    }
    return m_nReadError;
}
