// The COMMS reader: the header and settings block are passed over (their version and origin
// aside), then the records are read one by one into shapes.
#include <cstdio>
#include <memory>

#include "formats/comms/kvformaxav3.h"
#include "platform/base/carchive.h"
#include "platform/base/inputqueue.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/drawing/drawing.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/singlepoint.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"

using namespace FormaxaV3;

namespace {
// Where the reader finds what it uses in the header and settings block.
constexpr std::uint64_t kSkipBeforeVersion = kHeaderLength + 4 + 32;
// Counted from the byte after the version. The version is byte 32 of the settings block, so 33 +
// 35 puts the origin at byte 68 of the block, where the settings table stores 499999 and 361110.
constexpr std::uint64_t kSkipBeforeOrigin = 35;
// The two origin integers end at byte 76 of the block, and 76 + 1204 = 1280 = kSettingsLength. The
// first record code follows directly, so a change to any of these three skips must keep that sum.
constexpr std::uint64_t kSkipAfterOrigin = 1204;
// Skip mode passes over these many bytes of a record.
constexpr std::uint64_t kMoveSize = 9;
// Length 4, colour index 1, line type 1: the same bytes ReadPenFields takes.
constexpr std::uint64_t kPenSize = 6;
// Three points of 8 bytes, two sign and value pairs, and the direction byte: 24 + 4 + 1. The
// filled forms add a fill index byte. These sizes must stay in step with ReadRound, or skip mode
// loses its place in the stream.
constexpr std::uint64_t kRoundSize = 29;
constexpr std::uint64_t kFilledRoundSize = 30;
// The part of a Bezier record's stated length that is not points. It matches the code byte, the
// 4-byte length itself and the 4-byte integer that closes the record.
constexpr std::uint32_t kBezierLengthOverhead = 9;
constexpr unsigned char kDirectionSetByte = 0;
constexpr int kArcKindOpen = 0;
constexpr int kArcKindPie = 2;
constexpr int kPointStylePlain = 1;
constexpr int kPathKindDrawing = 0;
constexpr const char* kElementLayerName = "Element %g";
constexpr const char* kElementLayerDescription = ", Formaxa V3 imported file";

// The dash patterns of the line type codes 1 to 9, in parts of 128, first element a dash.
struct Pattern {
    int count;
    int lengths[6];
};
// Indexed by line type code minus 1. Each row adds up to 128, and the last four codes share one
// pattern.
constexpr Pattern kPatterns[] = {
    {2, {0, 128}},  {2, {64, 64}},  {2, {100, 28}},  {4, {100, 14, 0, 14}}, {4, {100, 10, 8, 10}},
    {6, {82, 10, 8, 10, 8, 10}}, {6, {82, 10, 8, 10, 8, 10}}, {6, {82, 10, 8, 10, 8, 10}},
    {6, {82, 10, 8, 10, 8, 10}},
};
constexpr int kPatternCodes = static_cast<int>(std::size(kPatterns));

// Mode 0 never aborts, mode 2 takes a waiting key press or left click off the message queue, and
// other modes poll the Escape key.
BOOL AbortRequested(int abortMode)
{
    if (abortMode == 0)
        return FALSE;
    MSG msg;
    if (abortMode == 2)
        return PeekMessage(&msg, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE) ||
               PeekMessage(&msg, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE);
    return PollEscapeKey();
}
}  // namespace

// The first error is kept, so a later failure that only follows from it cannot hide the cause.
void CKVFormaxaV3::SetError(int id)
{
    if (m_nReadError == 0)
        m_nReadError = id;
}

// Gives 0 once any read error is set. Callers can therefore read several fields in a row and test
// m_nReadError once, before they use the values.
std::uint32_t CKVFormaxaV3::ReadUnsigned(CArchive& ar)
{
    std::uint32_t v = 0;
    ReadInt32(ar, v);
    return m_nReadError ? 0 : v;
}

BYTE CKVFormaxaV3::ReadByteValue(CArchive& ar)
{
    BYTE v = 0;
    ReadByte(ar, v);
    return m_nReadError ? 0 : v;
}

// Turns file units into drawing units about the origin. At 100 percent m_k is 0.01, so x = 500099
// with origin 499999 gives 1.0. After a failed read the result is a meaningless point, so
// m_nReadError must be tested before it is used.
CDPoint CKVFormaxaV3::ReadPoint(CArchive& ar)
{
    // Two separate statements fix the order, x before y. As arguments of one call the reads could
    // happen in either order.
    const double x = ReadUnsigned(ar);
    const double y = ReadUnsigned(ar);
    return CDPoint((x - m_originX) * m_k, (y - m_originY) * m_k);
}

// Chooses the list by what is open at the moment of the call, so callers must open or close paths
// and groups before they add a shape.
CShapeList* CKVFormaxaV3::Target() const
{
    // An open path takes the segments; otherwise the innermost open group, or the drawing.
    if (m_openPath)
        return &m_openPath->Segments();
    if (!m_groups.empty())
        return &m_groups.back().group->GetMembers();
    return m_target ? &m_target->m_shapes : nullptr;
}

// The unique_ptr keeps the shape until the list has it, so a null list, or an exception while
// adding, frees it. Ownership passes to the list at the release.
void CKVFormaxaV3::AddShape(CShape* shape)
{
    std::unique_ptr<CShape> owned(shape);
    if (CShapeList* list = owned ? Target() : nullptr) {
        list->AddShape(owned.get());
        owned.release();
    }
}

// Resets the reading state, takes version and origin from the fixed part, then handles one record
// per turn of the loop. Errors from the helpers collect in m_nReadError, which ends the loop and
// is the result. The origin must be read before any record, since ReadPoint subtracts it.
int CKVFormaxaV3::Import(CArchive& ar, std::uint64_t fileLength, double scalePercent, CDrawing* target, int layerId,
                         const CShapePen& pen, const CShapeBrush& brush)
{
    m_readPosition = 0;
    m_readLimit = fileLength;
    m_nReadError = 0;
    // Percent to a fraction and hundredths to whole units in one step: 100 / 10000 = 0.01.
    m_k = scalePercent / 10000.0;
    m_target = target;
    m_layer = layerId;
    m_readPen = pen;
    m_readBrush = brush;
    m_last = CDPoint();
    m_skip = FALSE;
    if (!target)
        return kFormaxaNoObject;

    SkipBytes(ar, kSkipBeforeVersion);
    const BYTE version = ReadByteValue(ar);
    // The version is judged only if it was really read. After a failed read it would be 0 and
    // would hide the read error behind the early version message.
    if (!m_nReadError && version < kMinimumVersion)
        return kFormaxaEarlyVersion;
    SkipBytes(ar, kSkipBeforeOrigin);
    m_originX = static_cast<std::int32_t>(ReadUnsigned(ar));
    m_originY = static_cast<std::int32_t>(ReadUnsigned(ar));
    SkipBytes(ar, kSkipAfterOrigin);

    // A stream without an end record also finishes without error, when the position reaches the
    // file length.
    while (!m_nReadError && m_readPosition < m_readLimit) {
        const BYTE code = ReadByteValue(ar);
        if (m_nReadError)
            break;
        switch (code) {
        case kMove:
            if (m_skip) {
                SkipBytes(ar, kMoveSize);
                break;
            }
            m_last = ReadPoint(ar);
            m_readPen.m_phase = ReadByteValue(ar);
            break;
        // The point is read in skip mode too, because its 8 bytes must be consumed. m_last moves
        // only when a line is made.
        case kLineTo: {
            const CDPoint p = ReadPoint(ar);
            if (m_skip || m_nReadError)
                break;
            auto line = std::make_unique<CLine>(m_last, p, &m_readPen, nullptr, m_layer);
            line->SetLayer(m_layer, nullptr);
            line->Recalc();
            // The phase found for this line goes into the current pen, so the next segment starts
            // with it.
            m_readPen.m_phase = static_cast<BYTE>(line->TestEndPoint(0));
            AddShape(line.release());
            m_last = p;
            break;
        }
        // Starts a new element: position, number, pen fields and phase byte. Number 3 gives the
        // layer name "Element 3", and shapes made from here on use that layer. The record is
        // carried out in skip mode as well.
        case kElement3:
        case kElement: {
            m_last = ReadPoint(ar);
            const std::uint32_t n = ReadUnsigned(ar);
            if (m_nReadError)
                break;
            char name[64];
            std::snprintf(name, sizeof name, kElementLayerName, static_cast<double>(n));
            auto* layer = new CLayer(CString(name), CString(std::string(name) + kElementLayerDescription));
            m_layer = m_target->m_layers.AddOrFindByName(layer);
            ReadPenFields(ar);
            m_readPen.m_phase = ReadByteValue(ar);
            break;
        }
        case kPen:
            if (m_skip)
                SkipBytes(ar, kPenSize);
            else
                ReadPenFields(ar);
            break;
        case kCircle:
        case kArc:
        case kFilledCircle:
        case kFilledPie:
        case kOutlinedFilledCircle:
        case kOutlinedFilledPie:
            // Codes from 52 up carry the extra fill index byte; circle (6) and arc (7) do not.
            if (m_skip)
                SkipBytes(ar, code >= kFilledCircle ? kFilledRoundSize : kRoundSize);
            else
                ReadRound(ar, code);
            break;
        case kFillBegin:
        case kDimensionBegin:
        case kGroupBegin:
            BeginGroupRecord(code);
            break;
        case kFillEnd:
        case kDimensionEnd:
        case kGroupEnd:
            // Each end code is its begin code plus one, for example 9 for 8, so subtracting 1
            // gives the kind stored with the open group.
            EndGroupRecord(code - 1);
            // Only this record leaves skip mode, and it does so even when no group was open.
            if (code == kGroupEnd)
                m_skip = FALSE;
            break;
        case kBezier:
            ReadBezier(ar);
            break;
        case kIgnoredByte:
            // The data byte must be consumed, or it would be taken for the next record code.
            ReadByteValue(ar);
            break;
        case kSkipOn:
            m_skip = TRUE;
            break;
        case kNothing:
            break;
        case kPathStart:
        case kFilledPathStart:
        case kOutlinedPathStart:
            BeginPathRecord(ar, code);
            break;
        case kPathEnd:
        case kFilledPathEnd:
        case kOutlinedPathEnd:
            EndPathRecord();
            break;
        case kSinglePoint: {
            const CDPoint p = ReadPoint(ar);
            if (m_nReadError)
                break;
            auto point = std::make_unique<CSinglePoint>(p, m_readPen, CShapeBrush(), m_layer, kPointStylePlain);
            point->Recalc();
            AddShape(point.release());
            break;
        }
        // Pulling the limit back to the current position ends the loop without an error; bytes
        // after this record are not read.
        case kEndOfData:
            m_readLimit = m_readPosition;
            break;
        // Records carry no common length field, so after an unknown code there is no way to find
        // the next one.
        default:
            SetError(kFormaxaInvalidValue);
            break;
        }
        if (!m_nReadError && AbortRequested(m_abortMode))
            SetError(kFormaxaImportAborted);
    }
    // A path or group that never got its end record is dropped here and does not reach the
    // drawing.
    m_openPath.reset();
    m_groups.clear();
    return m_nReadError;
}

// Reads all three fields before touching the pen, so a failed read leaves it as it was. A length
// of 1000 at 100 percent gives a pitch of 10.
void CKVFormaxaV3::ReadPenFields(CArchive& ar)
{
    const std::uint32_t length = ReadUnsigned(ar);
    const BYTE colourIndex = ReadByteValue(ar);
    const BYTE lineType = ReadByteValue(ar);
    if (m_nReadError)
        return;
    // A length of 0 keeps the pen's own; either way the length outlives a change of visibility.
    const double pitch = length != 0 ? length * m_k : m_readPen.m_pitch;
    if (colourIndex == 0) {
        m_readPen.SetInvisible();
    } else {
        // An invisible pen has to become a drawing pen again before it can take a colour and
        // style.
        if (m_readPen.IsNone())
            m_readPen.SetDefault();
        m_readPen.m_colour = PaletteColour(colourIndex);
        // Code 2 picks kPatterns[1], dash 64 and gap 64. Code 0 and codes above 9 give a plain
        // line.
        if (lineType >= 1 && lineType <= kPatternCodes) {
            const Pattern& pattern = kPatterns[lineType - 1];
            auto* type = CLineTypeList::NewLineType();
            if (!type) {
                SetError(kFormaxaNoObject);
                return;
            }
            type->m_firstIsGap = 0;
            type->m_count = pattern.count;
            for (int i = 0; i < pattern.count; ++i)
                type->m_lengths[i] = pattern.lengths[i];
            m_readPen.m_style = m_target->m_lineTypes.AddOrFind(type);
        } else {
            m_readPen.m_style = kPenStylePlain;
        }
    }
    // Set last because the calls above may have replaced the whole pen, pitch included.
    m_readPen.m_pitch = pitch;
    m_readPen.m_phase = 0;
}

// Builds a circle, open arc or pie from one record layout. The order of the reads is the file's
// order, and nothing is built until all of them have succeeded.
void CKVFormaxaV3::ReadRound(CArchive& ar, unsigned char code)
{
    CDPoint centre = ReadPoint(ar);
    const CDPoint start = ReadPoint(ar);
    const CDPoint end = ReadPoint(ar);
    double fraction[2] = {};
    for (double& f : fraction) {
        const BYTE sign = ReadByteValue(ar);
        const BYTE value = ReadByteValue(ar);
        // A correction to the centre in hundredths of a file unit: sign 0 subtracts, 2 adds, other
        // values give none. Sign 2 with value 25 moves the centre by 0.25 units, which is 0.0025
        // at 100 percent.
        f = sign == 0 ? -value / 100.0 : sign == 2 ? value / 100.0 : 0.0;
    }
    const BYTE direction = ReadByteValue(ar);
    const bool filled = code >= kFilledCircle;
    const BYTE fillIndex = filled ? ReadByteValue(ar) : 0;
    if (m_nReadError)
        return;
    centre = CDPoint(centre.x + fraction[0] * m_k, centre.y + fraction[1] * m_k);
    const int flag = direction == kDirectionSetByte ? 1 : 0;
    CShapeBrush brush;
    brush.SetNone();
    if (filled)
        brush.SetSolidColour(PaletteColour(fillIndex));
    CShapePen pen = m_readPen;
    // Filled forms have no outline, and outlined filled forms keep only the pen's colour. The
    // change is made on a copy, so the current pen stays valid for later records.
    if (code == kFilledCircle || code == kFilledPie)
        pen.SetInvisible();
    else if (code == kOutlinedFilledCircle || code == kOutlinedFilledPie)
        pen.SetPlainColour(m_readPen.m_colour);
    const bool circle = code == kCircle || code == kFilledCircle || code == kOutlinedFilledCircle;
    std::unique_ptr<CShape> shape;
    // A circle takes only centre and start; the end point is read but unused. The current point
    // becomes the centre here, but the end point for arcs and pies.
    if (circle) {
        shape = std::make_unique<CCircle>(centre, start, flag, &pen, &brush, m_layer);
        m_last = centre;
    } else {
        shape = std::make_unique<CArc>(centre, start, end, flag, &pen, &brush,
                                       code == kArc ? kArcKindOpen : kArcKindPie, m_layer);
        m_last = end;
    }
    shape->SetLayer(m_layer, nullptr);
    shape->Recalc();
    // Only an open arc hands its phase on; after closed shapes the pattern starts afresh.
    m_readPen.m_phase = code == kArc ? static_cast<BYTE>(shape->TestEndPoint(0)) : 0;
    AddShape(shape.release());
}

void CKVFormaxaV3::ReadBezier(CArchive& ar)
{
    const std::uint32_t length = ReadUnsigned(ar);
    if (m_nReadError)
        return;
    // Lengths of 9 or less mean no points; the test keeps the unsigned subtraction from wrapping.
    // A length of 41 leaves 32 bytes, which is four points or one cubic piece.
    const std::uint64_t pointBytes = length > kBezierLengthOverhead ? length - kBezierLengthOverhead : 0;
    if (pointBytes > m_readLimit - m_readPosition) {
        SetError(kFormaxaEndOfData);
        return;
    }
    auto curve = std::make_unique<CPolyCurve>(m_readPen, CShapeBrush(), m_layer);
    std::uint64_t read = 0;
    int n = 0;
    while (read < pointBytes && !m_nReadError) {
        const CDPoint p = ReadPoint(ar);
        read += 8;
        if (m_nReadError)
            break;
        // Point 0 starts the curve, then each group of three is two controls and an end: points 3,
        // 6 and 9 are ends.
        const int type = n == 0 ? kNodeMoveTo : (n % 3 == 0 ? kNodeCubicEnd : kNodeCubicControl);
        if (!curve->InsertNodes(p, type))
            SetError(kFormaxaNoObject);
        ++n;
    }
    // The closing integer is consumed for its 4 bytes only; its value is not used.
    ReadUnsigned(ar);
    // Skip mode passes over moves, lines, pens and round shapes only: curves and points stay.
    if (m_nReadError || !curve->HasNodes())
        return;
    curve->SetLayer(m_layer, nullptr);
    curve->Recalc();
    curve->GetLastNodePoint(&m_last);
    AddShape(curve.release());
}

void CKVFormaxaV3::BeginGroupRecord(int kind)
{
    // A begin of a kind that is already open adds no second level; it only resets the phase.
    for (const OpenGroup& open : m_groups)
        if (open.kind == kind) {
            m_readPen.m_phase = 0;
            return;
        }
    if (static_cast<int>(m_groups.size()) >= kMaxGroupDepth) {
        SetError(kFormaxaInvalidValue);
        return;
    }
    m_groups.push_back({std::make_unique<CGroup>(), kind});
    m_readPen.m_phase = 0;
}

// An end without an open group of its kind is ignored.
void CKVFormaxaV3::EndGroupRecord(int kind)
{
    bool open = false;
    for (const OpenGroup& g : m_groups)
        open = open || g.kind == kind;
    if (!open)
        return;
    std::unique_ptr<CGroup> group = std::move(m_groups.back().group);
    m_groups.pop_back();
    group->Recalc();
    // The group goes to the group around it, or the drawing: never among the segments of a
    // path that is still open, which take lines and curves only.
    CShapeList* list = !m_groups.empty() ? &m_groups.back().group->GetMembers() : &m_target->m_shapes;
    // An empty group is not added and is freed on return.
    if (group->GetMembers().HasShapes()) {
        list->AddShape(group.get());
        group.release();
    }
    m_readPen.m_phase = 0;
}

void CKVFormaxaV3::BeginPathRecord(CArchive& ar, unsigned char code)
{
    // Only the filled and outlined forms store a fill index; reading one for a plain path would
    // swallow the next record code.
    const BYTE fillIndex = code == kPathStart ? 0 : ReadByteValue(ar);
    if (m_nReadError)
        return;
    CShapePen pen = m_readPen;
    CShapeBrush brush;
    brush.SetNone();
    if (code == kPathStart) {
        pen.m_phase = 0;
    } else {
        if (code == kFilledPathStart)
            pen.SetInvisible();
        else
            pen.SetPlainColour(m_readPen.m_colour);
        brush.SetSolidColour(PaletteColour(fillIndex));
    }
    m_openPath = std::make_unique<CPath>(&pen, &brush, m_layer, kPathKindDrawing);
}

void CKVFormaxaV3::EndPathRecord()
{
    // An end without a start is passed over, as group ends are.
    if (!m_openPath)
        return;
    // The path leaves m_openPath before AddShape runs. Otherwise Target would still name the
    // path's own segment list and the path would be added to itself.
    std::unique_ptr<CPath> path = std::move(m_openPath);
    if (!path->Segments().HasShapes())
        return;
    path->SetLayer(m_layer, nullptr);
    path->Recalc();
    CTransformParams params;
    // When a replacement shape is returned it goes in instead, and the path is freed on return.
    if (CShape* replacement = path->MakeReplacement(m_layer, &params))
        AddShape(replacement);
    else
        AddShape(path.release());
}
