// The Acorn Draw writer: the file is assembled in memory, every shape as path objects inside
// group objects, and the object sizes are filled in as each object closes.
#include <cmath>
#include <cstring>
#include <limits>

#include "formats/acorn/kvacorndraw.h"
#include "foundation/civ.h"
#include "foundation/dpointtypelist.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/drawparams.h"
#include "shapes/drawing/linetype.h"
#include "shapes/core/shape.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurveconst.h"
#include "shapes/lines/line.h"

using namespace AcornDraw;

// Builds the Draw data in memory blocks and sends it out at the end. Export resets the state and
// runs the base class export; ExportDrawing writes the file header, the output methods append path
// objects, and FinishExport flushes the blocks. An object's size is unknown when it starts, so
// OpenObject leaves a zero and returns its position for CloseObject to patch. One path object is
// open at a time, in m_object, while nested groups wait on the m_openGroups stack. The ctx fields
// m_path, m_refPoint and m_continuation decide whether a segment starts its own object or extends
// the current one.
IMPLEMENT_DYNAMIC(CKVAcornDraw, CKVFileType)

namespace {
constexpr int kDeviceMin = std::numeric_limits<std::int32_t>::min();
constexpr int kDeviceMax = std::numeric_limits<std::int32_t>::max();
// A type and a size are kept together in one block.
constexpr int kObjectFraming = 8;
// Line type lengths and the pen's phase are in parts of the pattern length.
constexpr double kPatternParts = 128.0;

// Puts the colour in the upper three bytes, the opposite of the reader's shift: 0x0000FF becomes
// 0x0000FF00. The mask drops anything above the 24 colour bits.
std::int32_t ColourWord(COLORREF colour) { return static_cast<std::int32_t>((colour & 0xFFFFFFu) << 8); }
}  // namespace

CKVAcornDraw::CKVAcornDraw() = default;
CKVAcornDraw::~CKVAcornDraw() = default;

int CKVAcornDraw::Export(CArchive* archive, CDrawingSource* drawing, double scale, void* settingsA, void* settingsB,
                         const CDRect* sheet, int flag)
{
    // A scale that is zero or negative becomes 1, since lengths are later divided by it.
    m_exportScale = scale > 0.0 ? scale : 1.0;
    m_openGroups.clear();
    m_object = {};
    m_emptyObject = TRUE;
    // Blocks and groups left from an earlier export are dropped, so that the positions recorded in
    // this one start from an empty first block.
    FreeBlocks();
    if (!NewBlock())
        return kAcornNoObject;
    const int result = CKVFileType::Export(archive, drawing, m_exportScale, settingsA, settingsB, sheet, flag);
    FreeBlocks();
    m_openGroups.clear();
    return result;
}

void CKVAcornDraw::PrepareContext(CDrawParams* ctx, double scale, int flag)
{
    CKVFileType::PrepareContext(ctx, scale, flag);
    if (!ctx)
        return;
    const double s = scale > 0.0 ? scale : 1.0;
    CDeviceMapping& map = ctx->m_map;
    map.deviceMin = kDeviceMin;
    map.deviceMax = kDeviceMax;
    map.worldOriginX = 0.0;
    map.worldOriginY = 0.0;
    // The world origin is the point that maps to device 0, so this puts the middle of the sheet at
    // the file's origin. For a sheet from 0 to 200 that is 100.
    if (m_centreOnSheet && m_pExportLimits) {
        map.worldOriginX = (m_pExportLimits->left + m_pExportLimits->right) * 0.5;
        map.worldOriginY = (m_pExportLimits->top + m_pExportLimits->bottom) * 0.5;
    }
    map.worldToDeviceX = map.worldToDeviceY = kUnitsPerMm / s;
    map.deviceToWorldX = map.deviceToWorldY = s / kUnitsPerMm;
    // Without a tolerance of its own the export uses half a device unit, expressed in world
    // lengths; finer detail would be lost in rounding anyway.
    ctx->m_tolerances.m_absTolA = m_useTolerance ? s * m_toleranceMm : 0.5 * s / kUnitsPerMm;
    // The accuracy asked for is the curves' own, not a share of their size.
    if (m_useTolerance)
        ctx->m_tolerances.m_relative = 0;
    // The page is the whole 32-bit device range converted back to world coordinates. The top comes
    // from the device maximum because y grows upwards.
    ctx->m_pageRect = CDRect(kDeviceMin * map.deviceToWorldX + map.worldOriginX,
                             kDeviceMax * map.deviceToWorldY + map.worldOriginY,
                             kDeviceMax * map.deviceToWorldX + map.worldOriginX,
                             kDeviceMin * map.deviceToWorldY + map.worldOriginY);
}

// ---- coordinates ---------------------------------------------------------------------------

std::int32_t CKVAcornDraw::ToDeviceLength(double mm) const
{
    const double v = std::trunc(mm * kUnitsPerMm / m_exportScale + 0.5);
    // Written as a negated comparison so that a NaN, which fails every comparison, is caught here
    // and never reaches the integer conversion. Values beyond either end are clamped: the
    // conversion would be undefined for them.
    if (!(v > kDeviceMin))
        return kDeviceMin;
    return v < kDeviceMax ? static_cast<std::int32_t>(v) : kDeviceMax;
}

void CKVAcornDraw::WriteBox(const CDRect& box, const CDrawParams& ctx)
{
    // The lower left corner comes first and the upper right second, the order ReadBox expects.
    AppendDevicePoint(CDPoint(box.left, box.bottom), ctx);
    AppendDevicePoint(CDPoint(box.right, box.top), ctx);
}

// ---- objects -------------------------------------------------------------------------------

CKVAcornDraw::Position CKVAcornDraw::OpenObject(std::int32_t type)
{
    // ClosePathObject steps back four bytes from the size field to reach the type, which works
    // only when both words are in the same block.
    if (CurrentBlockUsed() + kObjectFraming > kBlockSize)
        NewBlock();
    AppendInt32(type);
    const Position sizeField{CurrentBlockIndex(), CurrentBlockUsed()};
    AppendInt32(0);
    return sizeField;
}

void CKVAcornDraw::CloseObject(const Position& sizeField)
{
    // The distance is measured from the size field, so the type word before it adds 4. With the
    // type at 100, the size field at 104 and the end at 140, the size is 36 + 4 = 40.
    const std::int64_t size =
        LengthBetween(sizeField.block, sizeField.offset, CurrentBlockIndex(), CurrentBlockUsed()) + 4;
    PatchInt32(static_cast<std::int32_t>(size), sizeField.block, sizeField.offset);
}

int CKVAcornDraw::ExportDrawing(CDrawParams* ctx)
{
    if (!ctx)
        return 0;
    // Reserves the first word for the total length, which FinishExport fills in. It has to come
    // before everything else, as the patch goes to block 0, offset 0.
    if (m_lengthPrefix)
        AppendInt32(0);
    AppendString(CString(kMagic));
    AppendInt32(kMajorVersion);
    AppendInt32(kMinorVersion);
    AppendString(CString(kCreator));
    CDRect extent;
    BOOL any = FALSE;
    if (m_pExportDrawing) {
        for (POSITION pos = m_pExportDrawing->m_shapes.GetHeadPosition(); pos;) {
            const CShape* shape = m_pExportDrawing->m_shapes.GetNextShape(pos);
            CDRect r;
            if (!shape || !shape->GetExtentWithPen(&r))
                continue;
            // The first extent is copied, not merged, or the default rectangle would be counted as
            // part of the drawing.
            if (any)
                extent.UnionWith(r);
            else
                extent = r;
            any = TRUE;
        }
    }
    WriteBox(extent, *ctx);
    return 1;
}

// Does nothing while ctx->m_path is set, and neither does ClosePathObject. Segments output in that
// state are therefore added to the object already open. For BeginPath and EndPath to have an
// effect, m_path must be clear when they run.
void CKVAcornDraw::WritePathHeader(CShape* shape, CDrawParams* ctx)
{
    if (ctx->m_path || !shape)
        return;
    m_object = OpenObject(kObjectPath);
    CDRect box;
    shape->GetExtentWithPen(&box);
    WriteBox(box, *ctx);
    const CShapeBrush& brush = shape->GetBrush();
    // Only a closed shape with a solid brush is written with a fill; everything else gets the
    // transparent value.
    AppendInt32(brush.IsSolid() && shape->IsClosed() ? ColourWord(brush.GetFillColour()) : kTransparent);
    const CShapePen& pen = shape->GetPen();
    AppendInt32(pen.IsNone() ? kTransparent : ColourWord(pen.m_colour));
    AppendInt32(ToDeviceLength(pen.m_width));
    const CLineType* lineType =
        pen.IsPatterned() && ctx->m_pLineTypes ? ctx->m_pLineTypes->FindById(pen.m_style) : nullptr;
    if (!lineType || lineType->m_count < 1) {
        AppendInt32(static_cast<std::int32_t>(kStyleRound));
    } else {
        AppendInt32(static_cast<std::int32_t>(kStyleRound | kStyleDashed));
        // The number of device units in one of the 128 parts of the pattern. If the pitch comes to
        // 256 units, u is 2 and an element of 96 is written as 192.
        const double u = pen.m_pitch * kUnitsPerMm / m_exportScale / kPatternParts;
        AppendInt32(static_cast<std::int32_t>(std::trunc(pen.m_phase * u + 0.5)));
        const int count = std::min(lineType->m_count, kLineTypeMaxElements);
        AppendInt32(count);
        for (int i = 0; i < count; ++i)
            AppendInt32(static_cast<std::int32_t>(std::trunc(lineType->m_lengths[i] * u + 0.5)));
    }
    // Clears the continuation left by the previous shape, so the first segment of this object
    // writes its own move.
    ctx->m_continuation = 0;
    m_emptyObject = TRUE;
}

void CKVAcornDraw::ClosePathObject(CDrawParams* ctx)
{
    if (ctx->m_path)
        return;
    // A move alone does not clear m_emptyObject. An object holding only its header and moves is
    // therefore taken back, and the next object overwrites it.
    if (m_emptyObject) {
        // Nothing was drawn: the object's type field is where the write position goes back to.
        RewindTo(m_object.block, m_object.offset - 4);
        return;
    }
    AppendInt32(kTagEnd);
    CloseObject(m_object);
}

int CKVAcornDraw::BeginPath(CShape* shape, CDrawParams* ctx)
{
    if (ctx)
        WritePathHeader(shape, ctx);
    return 1;
}

int CKVAcornDraw::EndPath(CShape*, CDrawParams* ctx)
{
    if (ctx)
        ClosePathObject(ctx);
    return 1;
}

void CKVAcornDraw::MoveIfNeeded(const CDPoint& start, CDrawParams* ctx)
{
    // No move is needed when the segment starts where the last one ended; leaving it out keeps
    // joined segments in one subpath.
    if (ctx->m_continuation && !ctx->m_refPoint.NotEquals(start))
        return;
    AppendInt32(kTagMove);
    AppendDevicePoint(start, *ctx);
}

int CKVAcornDraw::OutputLine(CLine* line, CDrawParams* ctx)
{
    if (!line || !ctx)
        return 1;
    WritePathHeader(line, ctx);
    MoveIfNeeded(line->Start(), ctx);
    AppendInt32(kTagLine);
    AppendDevicePoint(line->End(), *ctx);
    m_emptyObject = FALSE;
    ClosePathObject(ctx);
    return 1;
}

int CKVAcornDraw::OutputBezier(CShape* shape, CDrawParams* ctx)
{
    auto* curve = dynamic_cast<CCurve*>(shape);
    // Curves other than cubic ones are turned down before anything is written, so no half-finished
    // object remains.
    if (!curve || !ctx || curve->Degree() != kCurveCubic)
        return 0;
    WritePathHeader(curve, ctx);
    MoveIfNeeded(curve->First(), ctx);
    AppendInt32(kTagBezier);
    // Point 0 is the start, which the move or the previous segment has already supplied.
    for (int i = 1; i <= 3; ++i)
        AppendDevicePoint(curve->Point(i), *ctx);
    m_emptyObject = FALSE;
    ClosePathObject(ctx);
    return 1;
}

// Writes a node list as one path object, or as part of the open one. Control points are held back
// until their end node arrives, because the tag must come before all three points.
int CKVAcornDraw::OutputNodes(CShape* shape, const CDPointTypeListD& nodes, CDrawParams* ctx)
{
    WritePathHeader(shape, ctx);
    CDPoint controls[2];
    int pendingControls = 0;
    CDPoint last;
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        const auto* node = static_cast<const CDPointType*>(nodes.GetNext(pos));
        if (!node)
            continue;
        const CDPoint p = node->GetPoint();
        switch (node->type) {
        case kNodeMoveTo:
            MoveIfNeeded(p, ctx);
            ctx->m_refPoint = p;
            ctx->m_continuation = 1;
            pendingControls = 0;
            break;
        case kNodeLineTo:
            AppendInt32(kTagLine);
            AppendDevicePoint(p, *ctx);
            m_emptyObject = FALSE;
            break;
        case kNodeCubicControl:
            if (pendingControls < 2)
                controls[pendingControls++] = p;
            break;
        case kNodeCubicEnd:
            // A curve end without two control points before it writes nothing.
            if (pendingControls == 2) {
                AppendInt32(kTagBezier);
                AppendDevicePoint(controls[0], *ctx);
                AppendDevicePoint(controls[1], *ctx);
                AppendDevicePoint(p, *ctx);
                m_emptyObject = FALSE;
            }
            pendingControls = 0;
            break;
        default:
            break;
        }
        last = p;
    }
    ClosePathObject(ctx);
    // Records where the list ended, so that a following segment of the same path can join on
    // without a move.
    ctx->m_refPoint = last;
    ctx->m_continuation = 1;
    return 1;
}

int CKVAcornDraw::OutputCircle(CCircle* circle, CDrawParams* ctx)
{
    if (!circle || !ctx)
        return 0;
    CDPointTypeListD nodes;
    circle->ToPolyCurveNodes(&nodes);
    return OutputNodes(circle, nodes, ctx);
}

int CKVAcornDraw::OutputArc(CArc* arc, CDrawParams* ctx)
{
    if (!arc || !ctx)
        return 0;
    CDPointTypeListD nodes;
    // The nodes are fetched before the header is written, so a failure leaves the output
    // untouched.
    if (!arc->BezierNodes(&nodes))
        return 0;
    return OutputNodes(arc, nodes, ctx);
}

int CKVAcornDraw::OutputPoint(CSinglePoint* point, CDrawParams* ctx)
{
    if (!point || !ctx)
        return 1;
    WritePathHeader(point, ctx);
    const CDPoint& p = point->Point();
    // A point is written as a line of zero length. Inside a path it is left out when the path
    // already stands at that place; on its own it is always written, since the header has just
    // cleared the continuation.
    if (!(ctx->m_continuation && !ctx->m_refPoint.NotEquals(p))) {
        AppendInt32(kTagMove);
        AppendDevicePoint(p, *ctx);
        AppendInt32(kTagLine);
        AppendDevicePoint(p, *ctx);
        m_emptyObject = FALSE;
    }
    ClosePathObject(ctx);
    return 1;
}

int CKVAcornDraw::BeginGroup(CShape* shape, CDrawParams* ctx)
{
    if (!ctx)
        return 1;
    // The size field goes on a stack because groups nest and path objects use m_object in the
    // meantime.
    m_openGroups.push_back(OpenObject(kObjectGroup));
    CDRect box;
    if (shape)
        shape->GetExtentWithPen(&box);
    WriteBox(box, *ctx);
    // The name field has a fixed width that the reader skips as a whole, so it is filled with
    // spaces.
    AppendString(CString(std::string(kGroupNameLength, ' ')));
    return 1;
}

int CKVAcornDraw::EndGroup(CShape*, CDrawParams*)
{
    if (m_openGroups.empty())
        return 1;
    // Closes the innermost open group. Its size takes in everything written since it began, nested
    // groups included.
    CloseObject(m_openGroups.back());
    m_openGroups.pop_back();
    return 1;
}

int CKVAcornDraw::FinishExport(CDrawParams*)
{
    // Patched before the flush, while the first block is still in memory. The length is counted
    // from the start of block 0 and so includes the prefix word itself.
    if (m_lengthPrefix)
        PatchInt32(static_cast<std::int32_t>(LengthBetween(0, 0, CurrentBlockIndex(), CurrentBlockUsed())), 0, 0);
    FlushBlocks();
    return 1;
}

// With m_convertPatternedPens off every pen is accepted. With it on, only plain and invisible pens
// get 1.
int CKVAcornDraw::CanOutputPen(const CShapePen& pen)
{
    return !m_convertPatternedPens || pen.IsPlain() || pen.IsNone() ? 1 : 0;
}
