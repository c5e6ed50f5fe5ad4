// The Acorn Draw reader: the object loop shared by both modes, and the Draw-mode path, group
// and text objects.
#include <algorithm>
#include <cmath>
#include <memory>

#include "formats/acorn/kvacorndraw.h"
#include "platform/base/carchive.h"
#include "platform/base/inputqueue.h"
#include "shapes/compound/dblline.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/drawing/drawing.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/transformparams.h"
#include "shapes/curves/polycurve.h"
#include "text/text.h"

using namespace AcornDraw;

namespace {
// Turns Draw objects into shapes in a target drawing. Import sets the read limits and the scale,
// then ReadObjects checks the file header and reads one object after another, handing each to a
// reader chosen by its type. Those readers share m_readPosition, m_nReadError and m_targetList,
// the list that new shapes go to. Opening a group points m_targetList at the group's members, and
// once the read position reaches the group's end the list goes back to the parent. The first error
// recorded stops the loop, so the readers fetch several values and test m_nReadError once
// afterwards.
constexpr std::uint32_t kObjectHeaderLength = 8;          // type, size
constexpr std::uint32_t kGroupHeaderLength = 36;          // type, size, box, name
constexpr std::uint32_t kUnnamedGroupHeaderLength = 24;   // type, size, box
constexpr std::uint32_t kPlainTextHeaderLength = 52;
constexpr std::uint32_t kTransformedTextHeaderLength = 80;
constexpr int kTransformWords = 7;                        // matrix, translation, font flags
constexpr std::uint32_t kKerningBit = 1;
constexpr std::uint32_t kRightToLeftBit = 2;
constexpr int kSpacingModeFixed = 1;

// Style word fields.
constexpr std::uint32_t kJoinMask = 3;
constexpr int kEndCapShift = 2;
constexpr int kStartCapShift = 4;
constexpr std::uint32_t kCapMask = 3;
constexpr int kTriangleWidthShift = 16;
constexpr int kTriangleLengthShift = 24;
constexpr std::uint32_t kByteMask = 0xFF;
constexpr std::uint32_t kCapRound = 1;
constexpr std::uint32_t kJoinMitred = 0;
constexpr std::uint32_t kJoinRound = 1;
constexpr std::uint32_t kJoinBevelled = 2;
constexpr double kTriangleCapParts = 16.0;
// Dash patterns: the periods looked for, and the parts of the pattern length.
constexpr int kDashPeriods[] = {2, 4, 6, 8};
constexpr double kPatternParts = 128.0;
// A dash count beyond this is not a pattern anyone drew; it is refused as invalid.
constexpr std::uint32_t kMaxDashCount = 4096;

// Mode 0 never aborts. Mode 2 takes a waiting key press or left click out of the message queue and
// treats it as the abort, so that message is not handled again elsewhere. Other modes ask
// PollEscapeKey.
BOOL AbortRequested(int abortMode)
{
    if (abortMode == 0)
        return FALSE;
    MSG msg;
    if (abortMode == 2) {
        if (PeekMessage(&msg, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE) || PeekMessage(&msg, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE))
            return TRUE;
        return FALSE;
    }
    return PollEscapeKey();
}

int DblCapOf(std::uint32_t cap) { return static_cast<int>(cap) + 1; }   // butt, round, square, triangle
}  // namespace

// ---- primitive reads ---------------------------------------------------------------------

void CKVAcornDraw::SetError(int id)
{
    // Only the first error is kept, so a failure that follows from an earlier one cannot hide its
    // cause.
    if (m_nReadError == 0)
        m_nReadError = id;
}

// Gives 0 once an error is recorded, even one from an earlier read. Callers can therefore read a
// run of fields and check m_nReadError once, as long as they do so before acting on the values.
std::int32_t CKVAcornDraw::ReadSigned(CArchive& ar)
{
    std::int32_t v = 0;
    ReadInt32(ar, v);
    return m_nReadError ? 0 : v;
}

std::uint32_t CKVAcornDraw::ReadUnsigned(CArchive& ar)
{
    std::uint32_t v = 0;
    ReadInt32(ar, v);
    return m_nReadError ? 0 : v;
}

CDPoint CKVAcornDraw::ReadPoint(CArchive& ar)
{
    // Two statements keep the order of the reads fixed. As arguments of a single call, x and y
    // could be fetched in either order.
    const double x = ReadSigned(ar);
    const double y = ReadSigned(ar);
    return CDPoint(x * m_k - m_origin.x, y * m_k - m_origin.y);
}

CDRect CKVAcornDraw::ReadBox(CArchive& ar)
{
    // Declarators are evaluated from left to right, so the four words are taken in file order: low
    // x, low y, high x, high y. The high y becomes the top of the rectangle, as y grows upwards.
    // Unlike ReadPoint, m_origin is not subtracted.
    const double x0 = ReadSigned(ar), y0 = ReadSigned(ar), x1 = ReadSigned(ar), y1 = ReadSigned(ar);
    return CDRect(x0 * m_k, y1 * m_k, x1 * m_k, y0 * m_k);
}

// ---- the object loop ---------------------------------------------------------------------

int CKVAcornDraw::Import(CArchive& ar, std::uint64_t fileLength, double scalePercent, CDrawing* target, int layerId)
{
    m_readPosition = 0;
    m_readLimit = fileLength;
    m_nReadError = 0;
    // A percentage of 100 makes one file unit kMmPerUnit long, and 50 halves it. Coordinates, line
    // widths, dash lengths and text sizes are all multiplied by this factor.
    m_k = scalePercent * kMmPerUnit / 100.0;
    m_target = target;
    m_targetList = target ? &target->m_shapes : nullptr;
    m_origin = CDPoint();
    m_embedDepth = 0;
    if (!target)
        return kAcornNoObject;
    return ReadObjects(ar, fileLength, layerId);
}

// Reads up to count bytes from the current position. The open groups and both list pointers are
// put aside on entry and restored at the end, so a nested call can neither close nor fill the
// groups of its caller. Returns the error code, 0 for success.
int CKVAcornDraw::ReadObjects(CArchive& ar, std::uint64_t count, int layerId)
{
    // Comparing with the remaining length avoids a sum that could overflow. At position 40 with a
    // limit of 100, a count of 80 exceeds the 60 bytes left, so end becomes 100.
    const std::uint64_t end = count > m_readLimit - m_readPosition ? m_readLimit : m_readPosition + count;
    m_layer = layerId;
    m_nReadError = 0;
    std::vector<OpenGroupEntry> outerGroups;
    outerGroups.swap(m_groups);
    CShapeList* outerList = m_targetList;
    CShapeList* outerBase = m_baseList;
    m_baseList = outerList ? outerList : &m_target->m_shapes;
    m_targetList = m_baseList;
    // Only the outermost level can be in the board form. Data embedded deeper is read as a Draw
    // file with its own header.
    const BOOL board = m_boardTransfer && m_embedDepth == 0;

    if (!board) {
        CString magic;
        ReadString(ar, 4, magic);
        if (!m_nReadError && magic != CString(kMagic))
            SetError(kAcornNotDrawFile);
        if (!m_nReadError && ReadSigned(ar) != kMajorVersion)
            SetError(kAcornUnknownVersion);
        if (!m_nReadError && ReadSigned(ar) != kMinorVersion)
            SetError(kAcornUnknownVersion);
        SkipBytes(ar, kCreatorLength);
        ReadBox(ar);
    }

    while (!m_nReadError && m_readPosition < m_readLimit && m_readPosition < end) {
        // Taken before the type word, because an object's size counts from its first byte, type
        // and size included.
        const std::uint64_t objectStart = m_readPosition;
        std::uint32_t type = ReadUnsigned(ar);
        if (board)
            type &= kBoardTypeMask;
        // A zero word in board data is passed over by itself, with no size word read after it.
        // After a read error, continue ends the loop through its condition.
        if (m_nReadError || (board && type == 0))
            continue;
        std::uint64_t size = ReadUnsigned(ar);
        // Board sizes are counted in four-byte words. The 64-bit variable keeps a large count from
        // wrapping before the range check: 0x40000000 words become 0x100000000 bytes, not 0.
        if (board)
            size *= 4;
        if (m_nReadError)
            break;
        // An object reaching past the data it came in cannot be read whole.
        if (size > end - objectStart) {
            SetError(kAcornEndOfData);
            break;
        }
        const auto size32 = static_cast<std::uint32_t>(size);
        if (board)
            ReadBoardObject(ar, type, size32, objectStart);
        else
            ReadDrawObject(ar, type, size32, objectStart);
        // Done after each object, since it may have been the last member of one or more groups. A
        // group with no members ends here straight after its own header.
        CloseFinishedGroups();
        if (!m_nReadError && AbortRequested(m_abortMode))
            SetError(kAcornImportAborted);
    }
    // Groups still open lose their members.
    m_groups.clear();
    m_groups.swap(outerGroups);
    m_targetList = outerList;
    m_baseList = outerBase;
    return m_nReadError;
}

// Takes ownership of the group and makes its member list the target for the objects that follow.
// The start and size are kept so that CloseFinishedGroups can tell when the group's bytes are used
// up. Beyond kMaxGroupDepth the group is destroyed and the import fails.
void CKVAcornDraw::OpenGroup(std::unique_ptr<CGroup> group, std::uint64_t start, std::uint64_t size)
{
    if (static_cast<int>(m_groups.size()) >= kMaxGroupDepth) {
        SetError(kAcornInvalidData);
        return;
    }
    // The list is fetched before the move empties the local pointer. The address stays good
    // afterwards, as moving a unique_ptr, even when the vector grows, leaves the group itself
    // where it is.
    CShapeList* members = &group->GetMembers();
    m_groups.push_back({std::move(group), start, size});
    m_targetList = members;
}

void CKVAcornDraw::CloseFinishedGroups()
{
    // An object that runs past the end of an outer group ends that group and those inside it.
    auto finished = [this]() {
        // Every open group is tested, not just the innermost. Take an outer group at 100 with size
        // 100 and an inner one at 136 with size 100: at position 200 the outer has ended though
        // the inner claims to reach 236, so both are closed, inner first.
        return std::any_of(m_groups.begin(), m_groups.end(),
                           [this](const OpenGroupEntry& g) { return m_readPosition >= g.start + g.size; });
    };
    while (!m_groups.empty() && finished()) {
        std::unique_ptr<CGroup> group = std::move(m_groups.back().group);
        m_groups.pop_back();
        // The target moves to the parent before the group is added, otherwise the group would be
        // put into its own member list.
        m_targetList = m_groups.empty() ? m_baseList : static_cast<CShapeList*>(&m_groups.back().group->GetMembers());
        group->Recalc();
        // A group that gained no shapes is not added, and its unique_ptr destroys it.
        if (!group->IsEmpty() && group->GetMembers().HasShapes()) {
            // Ownership is given up only after the list has taken the shape, so an exception in
            // between does not leak it.
            m_targetList->AddShape(group.get());
            group.release();
        }
    }
}

// Takes ownership of the shape in every case: it goes to the current target list, or is deleted
// when there is none. Null is accepted and ignored.
void CKVAcornDraw::AddShape(CShape* shape)
{
    std::unique_ptr<CShape> owned(shape);
    if (owned && m_targetList) {
        m_targetList->AddShape(owned.get());
        owned.release();
    }
}

int CKVAcornDraw::ReadDrawObject(CArchive& ar, std::uint32_t type, std::uint32_t size, std::uint64_t objectStart)
{
    switch (type) {
    case kObjectText:
    case kObjectTransformedText:
        ReadTextObject(ar, size, objectStart, type == kObjectTransformedText);
        break;
    case kObjectPath:
        ReadPathObject(ar, size, objectStart);
        break;
    case kObjectGroup:
        ReadGroup(ar, size, objectStart, TRUE);
        break;
    default:
        // Unhandled types are stepped over by their size, which keeps the loop in step with the
        // next object.
        SkipObject(ar, size);
        break;
    }
    return m_nReadError;
}

// Reads only the group's own header. The members are left in the stream for the loop in
// ReadObjects, which delivers them to the list OpenGroup has just made current.
void CKVAcornDraw::ReadGroup(CArchive& ar, std::uint32_t size, std::uint64_t objectStart, BOOL named)
{
    if (size < (named ? kGroupHeaderLength : kUnnamedGroupHeaderLength)) {
        SetError(kAcornInvalidValue);
        return;
    }
    ReadBox(ar);   // the group's extent is its members'
    if (named)
        SkipBytes(ar, kGroupNameLength);
    if (!m_nReadError)
        OpenGroup(std::make_unique<CGroup>(), objectStart, size);
}

void CKVAcornDraw::SkipObject(CArchive& ar, std::uint32_t size)
{
    // The size includes the eight header bytes already read. A smaller value would make the
    // unsigned subtraction wrap to a huge skip, and a size of 0 could never be a real object.
    if (size < kObjectHeaderLength)
        SetError(kAcornInvalidValue);
    else
        SkipBytes(ar, size - kObjectHeaderLength);
}

// Breaks the source into segments and moves them into the path. A piece the path refuses is
// deleted here, and the temporary list is then emptied. The result is true when the path holds at
// least one segment.
BOOL CKVAcornDraw::AppendOutline(CShape& source, CPath& path, BOOL clearFill)
{
    CShapeList pieces;
    source.AppendPathSegments(&pieces, nullptr, 1, 0, 2, 0, nullptr);
    for (POSITION pos = pieces.GetHeadPosition(); pos;)
        if (CShape* piece = pieces.GetNextShape(pos); piece && !path.AddSegment(piece, clearFill))
            delete piece;
    pieces.RemoveAll();
    return path.Segments().HasShapes();
}

std::unique_ptr<CShape> CKVAcornDraw::Simplified(std::unique_ptr<CShape> shape, int layerId)
{
    CTransformParams params;
    // A null replacement means the shape is kept as it is. Otherwise the original is destroyed,
    // but only after the replacement has been made from it.
    if (CShape* replacement = shape->MakeReplacement(layerId, &params))
        shape.reset(replacement);
    return shape;
}

// ---- paths -------------------------------------------------------------------------------

void CKVAcornDraw::ReadPathElements(CArchive& ar, CPolyCurve& curve, std::uint64_t objectEnd)
{
    CDPoint subpathStart;
    while (!m_nReadError && m_readPosition < objectEnd) {
        const std::int32_t tag = ReadSigned(ar);
        if (m_nReadError || tag == kTagEnd)
            return;
        int ok = 1;
        switch (tag) {
        case kTagMove:
            subpathStart = ReadPoint(ar);
            if (!m_nReadError)
                ok = curve.InsertNodes(subpathStart, kNodeMoveTo);
            break;
        case kTagLine: {
            const CDPoint p = ReadPoint(ar);
            if (!m_nReadError)
                ok = curve.InsertNodes(p, kNodeLineTo);
            break;
        }
        case kTagBezier: {
            const CDPoint a = ReadPoint(ar), b = ReadPoint(ar), c = ReadPoint(ar);
            // The three points are read before the error test, so a curve cut short by the end of
            // the data adds none of its nodes.
            if (!m_nReadError)
                ok = curve.InsertNodes(a, kNodeCubicControl) && curve.InsertNodes(b, kNodeCubicControl) &&
                     curve.InsertNodes(c, kNodeCubicEnd);
            break;
        }
        case kTagClose:
            // The close tag carries no coordinates, so the remembered start supplies them. A move
            // to (0,0) with lines to (10,0) and (10,10) gets a last line back to (0,0).
            ok = curve.InsertNodes(subpathStart, kNodeLineTo);
            break;
        default:
            break;
        }
        if (!ok)
            SetError(kAcornNoObject);
    }
}

// Null has two meanings: m_nReadError is set when the data was bad, and is still 0 when the path
// simply had no nodes. In the second case the import goes on with the next object.
std::unique_ptr<CPolyCurve> CKVAcornDraw::ReadCurve(CArchive& ar, const CShapePen& pen, const CShapeBrush& brush,
                                                    int layerId, std::uint64_t objectEnd)
{
    auto curve = std::make_unique<CPolyCurve>(pen, brush, layerId);
    ReadPathElements(ar, *curve, objectEnd);
    if (m_nReadError)
        return nullptr;
    // The elements must end exactly where the object does. Stopping early at an end tag or running
    // past the end is refused.
    if (m_readPosition != objectEnd) {
        SetError(kAcornInvalidValue);
        return nullptr;
    }
    curve->SetLayer(layerId, nullptr);
    curve->Recalc();
    if (!curve->HasNodes())
        return nullptr;
    // A filled path has to be closed, so an open one gets a line back to its first node. Recalc
    // runs again because the nodes have changed.
    if (!brush.IsEmpty() && !curve->IsClosed()) {
        curve->InsertNodes(curve->GetFirstNode()->GetPoint(), kNodeLineTo);
        curve->Recalc();
    }
    return curve;
}

// Reads the colours, width, style and optional dash pattern, then the curve. The result is a curve
// carrying its own pen, a double line for the outline, or both when a filled shape needs the
// double line.
void CKVAcornDraw::ReadPathObject(CArchive& ar, std::uint32_t size, std::uint64_t objectStart)
{
    const std::uint64_t objectEnd = objectStart + size;
    if (size < 8) {
        SetError(kAcornInvalidValue);
        return;
    }
    ReadBox(ar);
    const std::int32_t fill = ReadSigned(ar);
    const std::int32_t outline = ReadSigned(ar);
    const std::uint32_t width = ReadUnsigned(ar);
    const std::uint32_t style = ReadUnsigned(ar);
    if (m_nReadError)
        return;
    CShapeBrush brush;
    brush.SetNone();
    if (fill != kTransparent) {
        brush.SetSolid();
        // The colour sits in the upper three bytes. The shift is done unsigned so that zeros come
        // in from the top: 0xFF000000 gives 0x00FF0000, while a signed shift would spread the top
        // bit into the unused byte.
        brush.SetFillColour(static_cast<COLORREF>(static_cast<std::uint32_t>(fill) >> 8));
    }
    CShapePen pen;
    if (outline == kTransparent) {
        pen.SetInvisible();
    } else {
        pen.SetDefault();
        pen.m_colour = static_cast<COLORREF>(static_cast<std::uint32_t>(outline) >> 8);
        pen.m_width = width * m_k;
    }
    if (style & kStyleDashed) {
        const std::uint32_t offset = ReadUnsigned(ar);
        const std::uint32_t count = ReadUnsigned(ar);
        if (m_nReadError)
            return;
        // Checked before the vector is allocated, so a bad count cannot ask for a huge block. The
        // min keeps the subtraction from wrapping when the position is already past the object's
        // end.
        if (count > kMaxDashCount || count * 4ull > objectEnd - std::min(objectEnd, m_readPosition)) {
            SetError(kAcornInvalidValue);
            return;
        }
        std::vector<std::uint32_t> lengths(count);
        for (std::uint32_t& length : lengths)
            length = ReadUnsigned(ar);
        if (m_nReadError)
            return;
        std::size_t n = lengths.size();
        // Finds the shortest even period, since dashes and gaps alternate. The lengths 10 5 10 5
        // 10 5 match at 2 and shrink to 10 5. The lengths 1 2 3 1 2 3 fail at 2 and 4 and stay at
        // all six.
        for (const int p : kDashPeriods) {
            if (static_cast<std::size_t>(p) > n)
                break;
            bool repeats = true;
            for (std::size_t i = p; i < n && repeats; ++i)
                repeats = lengths[i] == lengths[i - p];
            if (repeats) {
                n = static_cast<std::size_t>(p);
                break;
            }
        }
        // The sum is taken after this cut, so the proportions refer to the elements actually kept.
        n = std::min<std::size_t>(n, kLineTypeMaxElements);
        double sum = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            sum += lengths[i];
        // A pattern with nothing in it cannot be scaled: the outline stays plain.
        if (!pen.IsNone() && sum > 0.0 && m_target) {
            auto lineType = std::make_unique<CLineType>();
            lineType->m_firstIsGap = 0;
            lineType->m_count = static_cast<int>(n);
            // Each length becomes a rounded share of 128. For 30 and 10 the sum is 40, which gives
            // 96 and 32.
            for (std::size_t i = 0; i < n; ++i)
                lineType->m_lengths[i] = static_cast<int>(std::trunc(lengths[i] / sum * kPatternParts + 0.5));
            // Whole periods come off the offset until it is no longer than one.
            const auto total = static_cast<std::uint64_t>(sum);
            std::uint64_t phase = offset;
            // Subtracting 1 before the remainder keeps a full period as a full period, not 0. With
            // a total of 40, an offset of 100 becomes 20 and 80 becomes 40; the phases stored are
            // then 64 and 128, which still fit in a byte.
            if (phase > total)
                phase = (phase - 1) % total + 1;
            pen.m_phase = static_cast<BYTE>(static_cast<std::int64_t>(std::trunc(phase / sum * kPatternParts + 0.5)) & 0xFF);
            pen.m_style = m_target->m_lineTypes.AddOrFind(lineType.release());
            // The line type holds proportions only, so the pen's pitch carries the real length of
            // one pattern.
            pen.m_pitch = sum * m_k;
        }
    }
    std::unique_ptr<CPolyCurve> curve = ReadCurve(ar, pen, brush, m_layer, objectEnd);
    if (!curve)
        return;

    // A thick outline with other than round joins and caps becomes a double line.
    std::unique_ptr<CDblLine> band;
    const std::uint32_t join = style & kJoinMask;
    const std::uint32_t endCap = (style >> kEndCapShift) & kCapMask;
    const std::uint32_t startCap = (style >> kStartCapShift) & kCapMask;
    // Zero-width lines keep the plain pen, and so do outlines that are round throughout, with
    // join, end cap and start cap all 1.
    if (!pen.IsNone() && width != 0 && !(join == kJoinRound && endCap == kCapRound && startCap == kCapRound)) {
        CShapePen bandPen;
        bandPen.SetPlainColour(pen.m_colour);
        CShapeBrush bandBrush;
        bandBrush.SetSolidColour(pen.m_colour);
        band = std::make_unique<CDblLine>(&bandPen, &bandBrush, m_layer);
        CShapePen centrePen;
        centrePen.SetPlainColour(pen.m_colour);
        auto centre = std::make_unique<CPath>(&centrePen, nullptr, m_layer, 0);
        // The centre line is built from the curve's segments now, while the curve still exists;
        // without a fill it is discarded further down.
        if (!AppendOutline(*curve, *centre)) {
            SetError(kAcornNoObject);
            return;
        }
        centre->Recalc();
        band->SetCentrePath(centre.release());
        CDblLineSettings settings = band->GetSettings();
        settings.width = pen.m_width;
        settings.placement = kDblPlaceCentred;
        // Mitred and bevelled joins both get the mitred corner.
        if (join == kJoinMitred || join == kJoinBevelled)
            settings.corner = kDblCornerMitred;
        else if (join == kJoinRound)
            settings.corner = kDblCornerRound;
        const double w = pen.m_width;
        // The style bytes count sixteenths of the line width, and the width byte is doubled. With
        // both bytes at 16, the triangle is 2w wide and w long.
        const double triangleWidth = ((style >> kTriangleWidthShift) & kByteMask) * 2.0 * w / kTriangleCapParts;
        const double triangleLength = ((style >> kTriangleLengthShift) & kByteMask) * w / kTriangleCapParts;
        settings.endCap = DblCapOf(endCap);
        settings.startCap = DblCapOf(startCap);
        settings.endCapWidth = settings.endCap == kDblCapTriangle ? triangleWidth : w;
        settings.endCapHeight = settings.endCap == kDblCapTriangle ? triangleLength : w;
        settings.startCapWidth = settings.startCap == kDblCapTriangle ? triangleWidth : w;
        settings.startCapHeight = settings.startCap == kDblCapTriangle ? triangleLength : w;
        band->SetSettings(settings);
        band->Recalc();
        CShapePen none;
        none.SetInvisible();
        // The double line now draws the outline. The curve is dropped when it has no fill, and
        // otherwise kept with an invisible pen so that the outline is not drawn twice.
        if (brush.IsEmpty())
            curve.reset();
        else
            curve->SetPenAndBrushRecalc(none, brush);
    }
    // The filled curve goes into the list before the double line, so the outline comes after the
    // fill it borders.
    if (curve)
        AddShape(Simplified(std::move(curve), m_layer).release());
    if (band)
        AddShape(band.release());
}

// ---- text --------------------------------------------------------------------------------

void CKVAcornDraw::ReadTextObject(CArchive& ar, std::uint32_t size, std::uint64_t, BOOL transformed)
{
    const std::uint32_t header = transformed ? kTransformedTextHeaderLength : kPlainTextHeaderLength;
    if (size < header) {
        SetError(kAcornInvalidValue);
        return;
    }
    ReadBox(ar);
    std::uint32_t fontFlags = 0;
    if (transformed) {
        // The matrix and translation are read only to reach the font flags and have no effect on
        // the shape.
        for (int i = 0; i < kTransformWords - 1; ++i)
            ReadSigned(ar);
        fontFlags = ReadUnsigned(ar);
    }
    const std::int32_t colour = ReadSigned(ar);
    ReadSigned(ar);   // background hint
    ReadSigned(ar);   // font number
    const double xSize = ReadUnsigned(ar) * m_k;
    const double ySize = ReadUnsigned(ar) * m_k;
    const CDPoint baseline = ReadPoint(ar);
    CString raw;
    ReadString(ar, size - header, raw);
    if (m_nReadError)
        return;
    std::string text;
    // Zero bytes, such as a terminator or padding up to the object's size, are left out of the
    // string.
    for (const char c : raw.str())
        if (c != '\0')
            text += c;
    auto shape = std::make_unique<CText>();
    shape->Reset(0, 0);
    shape->SetLayer(m_layer, nullptr);
    shape->m_string = CString(text);
    shape->m_insertion = baseline;
    // Guards the division below; with a zero height the style keeps the values from Reset. An x
    // size of 320 and a y size of 640 give a width factor of 0.5.
    if (ySize != 0.0) {
        shape->m_style.EditStyle().m_height = ySize;
        shape->m_style.EditStyle().m_widthFactor = xSize / ySize;
        if (fontFlags & kRightToLeftBit) {
            shape->m_style.EditStyle().m_widthFactor = -shape->m_style.Style().m_widthFactor;
            shape->m_style.EditStyle().m_flipped = 1;
        }
    }
    // Plain text has no flags word, so fontFlags is 0 and the fixed spacing mode applies to it as
    // well.
    if (!(fontFlags & kKerningBit))
        shape->m_style.EditStyle().m_spacingMode = kSpacingModeFixed;
    CShapePen pen;
    pen.SetPlainColour(static_cast<COLORREF>(static_cast<std::uint32_t>(colour) >> 8));
    CShapeBrush brush;
    brush.SetSolidColour(pen.m_colour);
    shape->SetPenAndBrushRecalc(pen, brush);
    AddShape(shape.release());
}
