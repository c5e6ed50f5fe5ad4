// The DXF reader's BLOCKS section, inserts with their arrays and attributes, and attribute
// definitions.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "fills/fillids.h"
#include "formats/dxf/kvdxf.h"
#include "foundation/intersectparams.h"
#include "foundation/kvxform.h"
#include "platform/base/stringtable.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/arcconst.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/curves/polycurve.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/core/transformparams.h"
#include "text/char.h"
#include "text/text.h"

namespace {
constexpr double kPiExact = 3.14159265358979323846;
// How far from equal and square a placement's axes may be and still keep circles round.
constexpr double kRoundTolerance = 1e-9;

// Whether the placement keeps circles round: its axes equally long and at right angles, turned
// or mirrored.
bool KeepsCirclesRound(const CKVXForm& m)
{
    const double a = std::hypot(m.m11, m.m12), b = std::hypot(m.m21, m.m22);
    return a > 0.0 && std::isfinite(a) && std::fabs(a - b) <= kRoundTolerance * a &&
           std::fabs(m.m11 * m.m21 + m.m12 * m.m22) <= kRoundTolerance * a * a;
}

// An arc or circle placed by a transform that keeps it round, mirrored too, stays an arc or a
// circle (the shapes' own matrix transform makes curves of all but plain scales); null for
// other shapes and transforms.
std::unique_ptr<CShape> RoundCopy(const CShape& shape, const CKVXForm& m)
{
    if (!KeepsCirclesRound(m))
        return nullptr;
    const bool mirrors = m.m11 * m.m22 - m.m12 * m.m21 < 0.0;
    if (const auto* arc = dynamic_cast<const CArc*>(&shape)) {
        int direction = arc->Direction();
        if (mirrors)
            direction = direction == kArcClockwise ? kArcAnticlockwise : kArcClockwise;
        const CShapePen pen = arc->GetPen();
        const CShapeBrush brush = arc->GetBrush();
        return std::unique_ptr<CShape>(new (std::nothrow)
                                           CArc(m.TransformPoint(arc->Centre()), m.TransformPoint(arc->Start()),
                                                m.TransformPoint(arc->End()), direction, &pen, &brush, arc->Kind(),
                                                arc->GetLayer()));
    }
    if (const auto* circle = dynamic_cast<const CCircle*>(&shape)) {
        const CShapePen pen = circle->GetPen();
        const CShapeBrush brush = circle->GetBrush();
        return std::unique_ptr<CShape>(new (std::nothrow) CCircle(m.TransformPoint(circle->Centre()),
                                                                  m.TransformPoint(circle->RadiusPoint()),
                                                                  circle->Direction(), &pen, &brush, circle->GetLayer()));
    }
    return nullptr;
}

// The arcs and circles of a placed group (an insert inside the block) or path (a polyline's
// bulges) made again round, part by part; the copy's parts stand in the original's order.
void KeepRound(const CShape& original, CShape& copy, const CKVXForm& m)
{
    const CShapeList* parts = nullptr;
    CShapeList* placedParts = nullptr;
    if (const auto* from = dynamic_cast<const CGroup*>(&original)) {
        if (auto* to = dynamic_cast<CGroup*>(&copy)) {
            parts = &from->GetMembers();
            placedParts = &to->GetMembers();
        }
    } else if (const auto* fromPath = dynamic_cast<const CPath*>(&original)) {
        if (auto* toPath = dynamic_cast<CPath*>(&copy)) {
            parts = &fromPath->Segments();
            placedParts = &toPath->Segments();
        }
    }
    if (!parts || !placedParts || parts->GetCount() != placedParts->GetCount())
        return;
    CShapeList& members = *placedParts;
    POSITION at = members.GetHeadPosition();
    for (POSITION pos = parts->GetHeadPosition(); pos && at;) {
        const CShape* member = parts->GetNextShape(pos);
        const POSITION here = at;
        CShape* placed = members.GetNextShape(at);
        if (!member || !placed)
            continue;
        if (std::unique_ptr<CShape> round = RoundCopy(*member, m)) {
            members.SetAt(here, round.release());
            delete placed;
        } else {
            KeepRound(*member, *placed, m);
        }
    }
    copy.Recalc();
}

std::uint64_t CopyCost(const CShapeList& list);

// What a copy of a text makes: the text, and each character with its outline, which is laid
// out again in the copy's place and costs as many vertices as it has nodes.
std::uint64_t TextCopyCost(const CText& text)
{
    std::uint64_t n = 1;
    const CShapeListD& characters = text.Characters();
    for (POSITION pos = characters.GetHeadPosition(); pos;)
        if (const auto* c = dynamic_cast<const CChar*>(characters.GetNextShape(pos)))
            n += 1 + c->OutlineNodeCount();
    return n;
}

// What a copy of the shape makes: the shape, and what its size grows with (the members of a
// group, the segments of a path, the nodes of a point list, the characters of a text and their
// outlines).
std::uint64_t CopyCost(const CShape& shape)
{
    if (const auto* group = dynamic_cast<const CGroup*>(&shape))
        return 1 + CopyCost(group->GetMembers());
    if (const auto* path = dynamic_cast<const CPath*>(&shape))
        return 1 + CopyCost(path->Segments());
    if (const auto* curve = dynamic_cast<const CPolyCurve*>(&shape))
        return 1 + static_cast<std::uint64_t>(curve->Nodes().GetCount());
    if (const auto* text = dynamic_cast<const CText*>(&shape))
        return TextCopyCost(*text);
    return 1;
}

std::uint64_t CopyCost(const CShapeList& list)
{
    std::uint64_t n = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (const CShape* shape = list.GetNextShape(pos))
            n += CopyCost(*shape);
    return n;
}
}  // namespace

CDXFBlock* CKVDXF::FindBlock(const std::string& name)
{
    const auto it = m_blockByName.find(NameKey(name));
    return it == m_blockByName.end() ? nullptr : it->second;
}

int CKVDXF::ReadBlocks(CArchive& ar)
{
    m_inBlock = true;
    CShapeList* before = m_targetList;
    if (const int r = ReadGroup(ar); r != 0)
        return r;
    for (;;) {
        if (IsCode0("ENDSEC"))
            break;
        if (!IsCode0("BLOCK")) {
            if (const int r = ReadGroup(ar); r != 0)
                return r;
            continue;
        }
        ResetEntity();
        CDXFBlock* block = nullptr;
        m_targetList = before;
        for (;;) {
            if (const int r = ReadGroup(ar); r != 0)
                return r;
            if (m_code == 0)
                break;
            if (m_code == 2 && !block) {
                m_blocks.push_back(std::make_unique<CDXFBlock>());
                block = m_blocks.back().get();
                block->m_name = m_text;
                m_blockByName.emplace(NameKey(block->m_name), block);
                m_targetList = &block->m_shapes;
            } else if (m_code == 10) {
                if (block)
                    block->m_base = ScaledPoint();
            } else if (m_code == 70) {
                if (block)
                    block->m_flags = m_int;
            } else {
                ReadCommonGroup();
            }
        }
        while (!IsCode0("ENDBLK") && !IsCode0("ENDSEC")) {
            if (m_code != 0) {
                if (const int r = ReadGroup(ar); r != 0)
                    return r;
                continue;
            }
            bool readNext = false;
            if (m_text == "VIEWPORT") {
                if (const int r = SkipEntity(ar); r != 0)
                    return r;
                continue;
            }
            if (m_text == "MTEXT" && block && block->m_name.size() > 2 && NameKey(block->m_name.substr(0, 2)) == "*D") {
                if (const int r = ReadBlockNote(ar, *block); r != 0)
                    return r;
                continue;
            }
            if (m_text == "INSERT" && !block) {
                // An unnamed block's inserts have nowhere to wait.
                if (const int r = SkipEntity(ar); r != 0)
                    return r;
                continue;
            }
            if (const int r = DispatchEntity(ar, true, readNext); r != 0)
                return r;
            if (readNext)
                if (const int r = ReadGroup(ar); r != 0)
                    return r;
        }
        if (IsCode0("ENDBLK"))
            if (const int r = ReadGroup(ar); r != 0)
                return r;
    }
    m_targetList = &m_target->m_shapes;
    // Every block is planned before any is expanded: loops are cut, the nesting is bounded and
    // the shapes the expansion will make are counted, so that a file that would make too many
    // is refused before it makes any.
    for (auto& b : m_blocks)
        if (const int r = PlanBlock(*b, 0); r != 0)
            return r;
    for (auto& b : m_blocks)
        if (const int r = ResolveBlock(*b); r != 0)
            return r;
    m_inBlock = false;
    return 0;
}

std::uint64_t CKVDXF::InsertedCount(const CDXFInsert& insert, const CDXFBlock& block) const
{
    // Counts saturate just past the limit: all that matters is whether they pass it.
    const std::uint64_t past = m_insertedPartsLimit + 1;
    const auto times = [past](std::uint64_t a, std::uint64_t b) { return a != 0 && b > past / a ? past : a * b; };
    const auto columns = static_cast<std::uint64_t>(std::max(1, insert.m_columns));
    const auto rows = static_cast<std::uint64_t>(std::max(1, insert.m_rows));
    const std::uint64_t per = block.m_planned == 2 ? block.m_weight : CopyCost(block.m_shapes);
    return std::min(past, times(times(per, columns), rows));
}

int CKVDXF::CountInserted(std::uint64_t count)
{
    if (count > m_insertedPartsLimit || m_insertedParts + count > m_insertedPartsLimit)
        return kDxfTooManyShapes;
    m_insertedParts += count;
    return 0;
}

int CKVDXF::PlanBlock(CDXFBlock& block, int depth)
{
    if (block.m_planned == 2)
        return 0;
    if (depth > kMaxBlockNesting)
        return kDxfInvalidValue;
    block.m_planned = 1;
    std::uint64_t weight = CopyCost(block.m_shapes);
    for (CDXFInsert& insert : block.m_inserts) {
        CDXFBlock* inner = FindBlock(insert.m_block);
        if (!inner)
            continue;
        if (inner->m_planned == 1) {
            // This insert closes a loop of blocks inserting themselves: it is left out, and the
            // reader warns once the rest of the file is in.
            insert.m_cut = true;
            m_cycleCut = true;
            continue;
        }
        if (const int r = PlanBlock(*inner, depth + 1); r != 0)
            return r;
        block.m_level = std::max(block.m_level, inner->m_level + 1);
        if (block.m_level > kMaxBlockNesting)
            return kDxfInvalidValue;
        const std::uint64_t made = InsertedCount(insert, *inner);
        if (const int r = CountInserted(made); r != 0)
            return r;
        // The group that holds the copies is a shape too.
        weight = std::min(weight + made + 1, m_insertedPartsLimit + 1);
    }
    block.m_weight = weight;
    block.m_planned = 2;
    return 0;
}

int CKVDXF::ResolveBlock(CDXFBlock& block)
{
    if (block.m_state == 2)
        return 0;
    block.m_state = 1;
    if (!block.m_inserts.empty()) {
        std::vector<std::unique_ptr<CShape>> shapes;
        shapes.reserve(static_cast<std::size_t>(block.m_shapes.GetCount()));
        for (POSITION pos = block.m_shapes.GetHeadPosition(); pos;)
            shapes.emplace_back(block.m_shapes.GetNextShape(pos));
        block.m_shapes.RemoveAll();
        int result = 0;
        // A shape the list cannot take is deleted, and the block is not made.
        const auto keep = [&](std::unique_ptr<CShape> shape) {
            if (block.m_shapes.AddTailSafe(shape.get()))
                shape.release();
            else
                result = kDxfNoObject;
        };
        std::size_t next = 0;
        for (const CDXFInsert& insert : block.m_inserts) {
            while (next < shapes.size() && static_cast<int>(next) < insert.m_slot)
                keep(std::move(shapes[next++]));
            if (result != 0 || insert.m_cut)
                continue;
            CDXFBlock* inner = FindBlock(insert.m_block);
            if (!inner) {
                NoteInsertWithoutBlock();
                continue;
            }
            if (inner->m_state == 1)   // the plan cut every loop; never follow one
                continue;
            result = ResolveBlock(*inner);
            if (result != 0)
                continue;
            CShapeListD members;
            result = ExpandInsert(insert, *inner, members, false, insert.m_pen, 0, {}, false);
            if (result != 0 || !members.HasShapes())
                continue;
            if (CGroup* group = GroupOf(members))
                keep(std::unique_ptr<CShape>(group));
            else
                result = kDxfNoObject;
        }
        while (next < shapes.size())
            keep(std::move(shapes[next++]));
        block.m_inserts.clear();
        if (result != 0)
            return result;
    }
    block.m_state = 2;
    return 0;
}

CGroup* CKVDXF::GroupOf(CShapeList& members)
{
    std::unique_ptr<CGroup> group(new (std::nothrow) CGroup());
    bool whole = group != nullptr;
    for (POSITION pos = members.GetHeadPosition(); whole && pos;)
        whole = group->GetMembers().AddTailSafe(members.GetNextShape(pos)) != nullptr;
    if (!whole) {
        // The shapes are the list's still: the group lets go of those it took.
        if (group)
            group->GetMembers().RemoveAll();
        members.DeleteAll();
        return nullptr;
    }
    members.RemoveAll();
    group->Recalc();
    return group.release();
}

int CKVDXF::ExpandInsert(const CDXFInsert& insert, const CDXFBlock& block, CShapeList& out, bool resolvePens,
                         const CShapePen& insertPen, COLORREF layerColour, const std::string& layerLineType,
                         bool zeroWidths)
{
    const int columns = std::max(1, insert.m_columns);
    const int rows = std::max(1, insert.m_rows);

    CShapePen layerPen;
    if (resolvePens) {
        const CShapePen keep = m_pen;
        ApplyLineTypeByName(layerLineType);
        layerPen.m_style = m_pen.m_style;
        layerPen.m_pitch = m_pen.m_pitch;
        layerPen.m_colour = layerColour;
        m_pen = keep;
    }
    // Block coordinates to drawing: less the base point, scaled, turned, placed.
    const double a = insert.m_rotation * kPiExact / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double sx = insert.m_scale.cx, sy = insert.m_scale.cy;
    const CKVXForm own(sx * c, sx * s, -sy * s, sy * c, 0.0, 0.0);
    // The insert's plane takes the block's coordinates, turned and scaled in it, to the drawing;
    // its point is in the drawing already.
    const CKVXForm plane(insert.m_plane[0], insert.m_plane[1], insert.m_plane[2], insert.m_plane[3], 0.0, 0.0);
    CKVXForm m;
    CKVXForm::Multiply(m, own, plane);
    const CDPoint base = m.TransformPoint(block.m_base);
    CIntersectParams tol;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            // Rows and columns run along the insert's own turned axes, unscaled.
            const double across = col * insert.m_columnSpacing, up = row * insert.m_rowSpacing;
            const CDPoint step = plane.TransformPoint(CDPoint(across * c - up * s, across * s + up * c));
            m.dx = insert.m_point.x - base.x + step.x;
            m.dy = insert.m_point.y - base.y + step.y;
            for (POSITION pos = block.m_shapes.GetHeadPosition(); pos;) {
                CShape* shape = block.m_shapes.GetNextShape(pos);
                if (!shape)
                    continue;
                CTransformParams params;
                ShapeResult code = kResultDone;
                std::unique_ptr<CShape> copy =
                    ShapePlacedWithinCoordinateRange(*shape, m) ? RoundCopy(*shape, m) : nullptr;
                if (!copy) {
                    copy.reset(shape->MatrixTransform(&m, &tol, shape->GetLayer(), &code, &params));
                    if (copy)
                        KeepRound(*shape, *copy, m);
                }
                if (!copy) {
                    // A copy carried past the coordinate range refuses the file; geometry the
                    // transform cannot take (a scale of nothing) is left out; a copy that could
                    // not be made for want of memory refuses the file.
                    if (code == kResultCannotApply && !ShapePlacedWithinCoordinateRange(*shape, m))
                        return IDS_IMPORT_OUT_OF_RANGE;
                    if (code == kResultCannotApply || code == kResultNotSupported)
                        continue;
                    return kDxfNoObject;
                }
                if (copy->GetLayer() != shape->GetLayer())
                    copy->SetLayer(shape->GetLayer(), nullptr);
                if (resolvePens)
                    ResolvePens(copy.get(), insertPen, layerPen, zeroWidths);
                if (!out.AddTailSafe(copy.get()))
                    return kDxfNoObject;
                copy.release();
            }
        }
    }
    return 0;
}

void CKVDXF::ResolvePens(CShape* shape, const CShapePen& insertPen, const CShapePen& layerPen, bool zeroWidths)
{
    if (auto* group = dynamic_cast<CGroup*>(shape)) {
        for (POSITION pos = group->GetMembers().GetHeadPosition(); pos;)
            if (CShape* member = group->GetMembers().GetNextShape(pos))
                ResolvePens(member, insertPen, layerPen, zeroWidths);
        group->Recalc();
        return;
    }
    CShapePen pen = shape->GetPen();
    if (pen.IsNone())
        return;
    const bool onZero = m_layer0Id != 0 && shape->GetLayer() == m_layer0Id;
    if (pen.m_phase == kPenColourFromLayer)
        pen.m_colour = insertPen.m_colour;
    if (pen.m_style == kPenStyleFromLayer) {
        pen.m_style = insertPen.m_style;
        pen.m_pitch = insertPen.m_pitch;
    }
    if (onZero && pen.m_phase == kPenColourSpecial)
        pen.m_colour = layerPen.m_colour;
    if (onZero && pen.m_style == kPenStyleSpecial) {
        pen.m_style = layerPen.m_style;
        pen.m_pitch = layerPen.m_pitch;
    }
    if (pen.m_style < 0)
        pen.m_style = kPenStylePlain;
    if (zeroWidths)
        pen.m_width = 0.0;
    pen.m_phase = 0;
    shape->SetPenRecalc(pen);
    if (!shape->GetBrush().IsEmpty() && dynamic_cast<CText*>(shape)) {
        CShapeBrush fill;
        fill.SetSolidColour(pen.m_colour);
        shape->SetPenAndBrushRecalc(pen, fill);
    }
}

int CKVDXF::ReadInsertEntity(CArchive& ar, bool nested)
{
    ResetEntity();
    CDXFInsert insert;
    int follow = 0;
    for (;;) {
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code == 0)
            break;
        switch (m_code) {
        case 2: insert.m_block = m_text; break;
        case 10: insert.m_point = ScaledPoint(); break;
        case 41: insert.m_scale.cx = m_real; break;
        case 42: insert.m_scale.cy = m_real; break;
        case 44: insert.m_columnSpacing = Len(m_real); break;
        case 45: insert.m_rowSpacing = Len(m_real); break;
        case 50: insert.m_rotation = m_real; break;
        case 66: follow = m_int; break;
        case 70: insert.m_columns = m_int; break;
        case 71: insert.m_rows = m_int; break;
        case 210: ReadExtrusion(); break;
        default: ReadCommonGroup(); break;
        }
    }
    ApplyEntityAttributes();
    OcsToWcs(insert.m_point);
    if (CKVXForm plane; OcsAxes(plane))
        insert.m_plane = {plane.m11, plane.m12, plane.m21, plane.m22};
    if (nested) {
        if (!insert.m_block.empty() && !m_blocks.empty()) {
            insert.m_pen = m_pen;
            insert.m_slot = m_targetList->GetCount();   // a block's list holds no empty nodes
            m_blocks.back()->m_inserts.push_back(insert);
        }
    } else {
        PendingInsert placing{insert, m_pen, LayerColour(), m_layerFound ? m_layerLineType : std::string(),
                              m_viewportSeen, m_paperSpace, 0};
        if (CDXFBlock* block = FindBlock(insert.m_block); block && block->m_state == 2) {
            if (const int r = PlaceInsert(placing, *block, nullptr); r != 0)
                return r;
        } else {
            // Its block may come later in the file: it waits for the end, in its place. Each
            // would make a shape at least, so more than an import may make are refused now.
            if (m_pendingInserts.size() >= m_insertedPartsLimit)
                return kDxfTooManyShapes;
            placing.slot = m_targetList->GetCount();
            m_pendingInserts.push_back(std::move(placing));
        }
    }
    if (follow != 0)
        return ReadAttributes(ar);
    return 0;
}

int CKVDXF::PlaceInsert(const PendingInsert& pending, CDXFBlock& block, POSITION before)
{
    CShapeListD members;
    if (const int r = CountInserted(InsertedCount(pending.insert, block)); r != 0)
        return r;
    if (const int r = ExpandInsert(pending.insert, block, members, true, pending.pen, pending.layerColour,
                                   pending.layerLineType, pending.zeroWidths);
        r != 0)
        return r;
    if (!members.HasShapes())
        return 0;
    CGroup* group = GroupOf(members);
    if (!group)
        return kDxfNoObject;
    return AddImportedShape(group, before);
}

int CKVDXF::PlacePendingInserts()
{
    m_targetList = &m_target->m_shapes;
    const int paperSpace = m_paperSpace;
    // The inserts wait in the list's order: one walk along it finds every one's place.
    POSITION at = m_targetList->GetHeadPosition();
    int index = 0;    // of the shape at `at`
    int placed = 0;   // shapes placed so far, each before `at`
    int result = 0;
    for (const PendingInsert& pending : m_pendingInserts) {
        CDXFBlock* block = FindBlock(pending.insert.m_block);
        if (!block || block->m_state != 2) {
            NoteInsertWithoutBlock();
            continue;
        }
        while (at && index < pending.slot + placed) {
            m_targetList->GetNext(at);
            ++index;
        }
        m_paperSpace = pending.paperSpace;
        const int before = m_targetList->GetCount();
        result = PlaceInsert(pending, *block, at);
        if (result != 0)
            break;
        const int added = m_targetList->GetCount() - before;
        placed += added;
        index += added;
    }
    m_paperSpace = paperSpace;
    m_pendingInserts.clear();
    return result;
}

void CKVDXF::NoteInsertWithoutBlock()
{
    CString label;
    if (!LoadResourceString(kDxfInsertWithoutBlock, label))
        label = "INSERT";
    CountSkipped(label.str());
}

int CKVDXF::ReadAttributes(CArchive& ar)
{
    for (;;) {
        if (IsCode0("SEQEND"))
            return ReadGroup(ar);
        if (!IsCode0("ATTRIB"))
            return 0;
        if (const int r = ReadTextEntity(ar, true); r != 0)
            return r;
    }
}

int CKVDXF::ReadBlockNote(CArchive& ar, CDXFBlock& block)
{
    ResetEntity();
    CDXFBlockNote note;
    CDPoint direction;
    bool directionGiven = false;
    for (;;) {
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code == 0)
            break;
        switch (m_code) {
        case 10: note.m_point = ScaledPoint(); break;
        case 11: direction = CDPoint(m_px, m_py); directionGiven = true; break;
        case 40: note.m_height = std::fabs(Len(m_real)); break;
        case 50: note.m_rotation = m_real; break;
        case 71: note.m_attachment = m_int; break;
        case 210: ReadExtrusion(); break;
        default: ReadCommonGroup(); break;
        }
    }
    ApplyEntityAttributes();
    // Its direction, where given, is the drawing's and holds over the angle.
    if (directionGiven && (direction.x != 0.0 || direction.y != 0.0))
        note.m_rotation = std::atan2(direction.y, direction.x) * 180.0 / kPiExact;
    note.m_layer = m_layerId;
    note.m_pen = m_pen;
    // A dimension shows one number: the first MTEXT is its place. Any more would each make a
    // copy of the dimension's text for every dimension that uses the block.
    if (block.m_notes.empty())
        block.m_notes.push_back(note);
    return 0;
}

int CKVDXF::ReadAttDefEntity(CArchive& ar)
{
    auto def = std::make_unique<CDXFAttDef>();
    m_extrusionGiven = false;
    m_nx = m_ny = 0.0;
    m_nz = 1.0;
    for (;;) {
        if (const int r = ReadGroup(ar); r != 0)
            return r;
        if (m_code == 0)
            break;
        switch (m_code) {
        case 1: def->m_value = m_text; break;
        case 2: def->m_tag = m_text; break;
        case 7: def->m_style = m_text; break;
        case 10: def->m_point = ScaledPoint(); break;
        case 11: def->m_point2 = ScaledPoint(); break;
        case 40: def->m_height = std::fabs(Len(m_real)); break;
        case 41: def->m_widthFactor = m_real; break;
        case 50: def->m_rotation = m_real; break;
        case 51: def->m_oblique = m_real; break;
        case 70: def->m_flags = m_int; break;
        case 71: def->m_generation = m_int; break;
        case 72: def->m_hJust = m_int; break;
        case 74: def->m_vJust = m_int; break;
        case 210: ReadExtrusion(); break;
        default: break;
        }
    }
    OcsToWcs(def->m_point);
    m_attDefByTag.emplace(def->m_tag, def.get());
    m_attDefs.push_back(std::move(def));
    return 0;
}

