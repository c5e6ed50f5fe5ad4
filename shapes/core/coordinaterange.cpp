#include "shapes/core/coordinaterange.h"

#include <algorithm>
#include <cmath>

#include "fills/hatchvar.h"
#include "foundation/drect.h"
#include "foundation/kvxform.h"
#include "shapes/core/freeline.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapelist.h"

namespace {
// The shape's own pen, as its record keeps it: a width unless it draws nothing, a pitch only for
// a line type. The pens of its members, segments and mask are asked with their records.
bool PenWithinRange(const CShape& shape, double scale)
{
    const CShapePen& pen = shape.GetPen();
    return (pen.m_style == kPenStyleNone || WithinCoordinateRange(pen.m_width * scale)) &&
           (!pen.IsPatterned() || WithinCoordinateRange(pen.m_pitch * scale));
}

// A hatch keeps its spacing, origin and turn in the shape's brush record, and lays its lines
// from them.
bool HatchWithinRange(const CShape& shape, const CKVXForm& place, double scale)
{
    const auto* hatch = dynamic_cast<const CHatchVar*>(shape.GetBrush().GetFill());
    if (hatch == nullptr)
        return true;
    const CKVXForm& x = hatch->m_xform;
    return ScaledWithinRange(scale, {hatch->m_spacing, hatch->m_sampleWidth, hatch->m_pen.m_width,
                                     hatch->m_pen.m_pitch, x.m11, x.m12, x.m21, x.m22}) &&
           ScaledWithinRange(1.0, {hatch->m_angle}) && PlacedPointWithinRange(place, hatch->m_origin) &&
           PlacedPointWithinRange(place, CDPoint(x.dx, x.dy));
}

// The values each record keeps beside its extent, its pen and its brush among them, for the
// shape and every member, segment and mask it holds, as the drawing's reader meets each record:
// the extent alone would pass a flat arc whose centre the reader refuses, or a path whose
// segment has a pen of its own.
bool StoredValuesPlacedWithinRange(const CShape& shape, const CKVXForm& place, double scale)
{
    if (!PenWithinRange(shape, scale) || !shape.StoredValuesWithinRange(place, scale) ||
        !HatchWithinRange(shape, place, scale))
        return false;
    CShape& editable = const_cast<CShape&>(shape);
    for (const CShapeList* list : {editable.GroupMembers(), editable.PathSegments()}) {
        if (list == nullptr)
            continue;
        for (POSITION pos = list->GetHeadPosition(); pos;)
            if (const CShape* member = list->GetNextShape(pos);
                member && !StoredValuesPlacedWithinRange(*member, place, scale))
                return false;
    }
    const CShape* mask = editable.GroupMask();
    return mask == nullptr || StoredValuesPlacedWithinRange(*mask, place, scale);
}

// Replaces the members of the list that have a stand-in; true when one was replaced here or
// deeper, so that the holders rebuild.
bool MakeListStorable(CShapeList& list, const CKVXForm& place);

// The stand-in for the shape itself, or null after its members were made storable in place
// (*changed set when one was).
CShape* StandInOrMembers(CShape& shape, const CKVXForm& place, bool* changed)
{
    if (CShape* standIn = shape.StorableStandIn(place))
        return standIn;
    bool deeper = false;
    for (CShapeList* list : {shape.GroupMembers(), shape.PathSegments()})
        if (list != nullptr && MakeListStorable(*list, place))
            deeper = true;
    if (deeper)
        shape.Recalc();
    *changed = *changed || deeper;
    return nullptr;
}

bool MakeListStorable(CShapeList& list, const CKVXForm& place)
{
    bool changed = false;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CShape* member = list.GetNextShape(pos);
        if (member == nullptr)
            continue;
        if (CShape* standIn = StandInOrMembers(*member, place, &changed)) {
            list.SetAt(at, standIn);
            delete member;
            changed = true;
        }
    }
    return changed;
}
}  // namespace

bool ShapeReadsBack(const CShape& shape)
{
    if (!shape.ReadsBack())
        return false;
    CShape& editable = const_cast<CShape&>(shape);
    for (const CShapeList* list : {editable.GroupMembers(), editable.PathSegments()}) {
        if (list == nullptr)
            continue;
        for (POSITION pos = list->GetHeadPosition(); pos;)
            if (const CShape* member = list->GetNextShape(pos); member && !ShapeReadsBack(*member))
                return false;
    }
    const CShape* mask = editable.GroupMask();
    return mask == nullptr || ShapeReadsBack(*mask);
}

unsigned long LeaveOutUnreadable(CShapeList& shapes)
{
    unsigned long leftOut = 0;
    for (POSITION pos = shapes.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CShape* shape = shapes.GetNextShape(pos);
        if (shape == nullptr || ShapeReadsBack(*shape))
            continue;
        shapes.RemoveAt(at);
        delete shape;
        ++leftOut;
    }
    return leftOut;
}

bool RectWithinCoordinateRange(const CDRect& rect)
{
    return WithinCoordinateRange(rect.left) && WithinCoordinateRange(rect.top) && WithinCoordinateRange(rect.right) &&
           WithinCoordinateRange(rect.bottom);
}

bool PlacedPointWithinRange(const CKVXForm& place, const CDPoint& point)
{
    const CDPoint placed = place.TransformPoint(point);
    return WithinCoordinateRange(placed.x) && WithinCoordinateRange(placed.y);
}

bool ScaledWithinRange(double scale, std::initializer_list<double> lengths)
{
    for (double v : lengths)
        if (!WithinCoordinateRange(v * scale))
            return false;
    return true;
}

bool ShapeWithinCoordinateRange(const CShape& shape)
{
    if (!StoredValuesPlacedWithinRange(shape, CKVXForm(), 1.0))
        return false;
    if (RectWithinCoordinateRange(shape.StoredExtent()))
        return true;
    // A construction line reaches across the whole plane by nature: what it keeps is its
    // equation, within range when the line passes within range of the origin. A group of such
    // lines is within range when each member and the mask are.
    if (const auto* line = dynamic_cast<const CFreeLine*>(&shape))
        return line->n > 0.0 && WithinCoordinateRange(line->c / line->n);
    CShape& editable = const_cast<CShape&>(shape);
    CShapeList* members = editable.GroupMembers();
    if (members == nullptr)
        return false;
    for (POSITION pos = members->GetHeadPosition(); pos;)
        if (const CShape* member = members->GetNextShape(pos); member && !ShapeWithinCoordinateRange(*member))
            return false;
    const CShape* mask = editable.GroupMask();
    return mask == nullptr || ShapeWithinCoordinateRange(*mask);
}

bool ShapePlacedWithinCoordinateRange(const CShape& shape, const CKVXForm& place)
{
    // A uniform scale changes the pens by its factor when they follow it; measured at the larger
    // of the factor and one, the answer holds either way.
    const double scale = std::max(1.0, std::hypot(place.m11, place.m12));
    if (!StoredValuesPlacedWithinRange(shape, place, scale))
        return false;
    const CDRect e = shape.StoredExtent();
    if (RectWithinCoordinateRange(e)) {
        CDRect placed;
        placed.SetToPoint(place.TransformPoint(CDPoint(e.left, e.bottom)));
        for (const CDPoint& corner : {CDPoint(e.right, e.bottom), CDPoint(e.right, e.top), CDPoint(e.left, e.top)})
            placed.IncludePoint(place.TransformPoint(corner));
        return RectWithinCoordinateRange(placed);
    }
    // A construction line is within range where the placed foot of the origin on it is.
    if (const auto* line = dynamic_cast<const CFreeLine*>(&shape)) {
        if (!(line->n > 0.0))
            return false;
        const double k = -line->c / (line->n * line->n);
        const CDPoint foot = place.TransformPoint(CDPoint(line->a * k, line->b * k));
        return WithinCoordinateRange(foot.x) && WithinCoordinateRange(foot.y);
    }
    CShape& editable = const_cast<CShape&>(shape);
    CShapeList* members = editable.GroupMembers();
    if (members == nullptr)
        return false;
    for (POSITION pos = members->GetHeadPosition(); pos;)
        if (const CShape* member = members->GetNextShape(pos); member && !ShapePlacedWithinCoordinateRange(*member, place))
            return false;
    const CShape* mask = editable.GroupMask();
    return mask == nullptr || ShapePlacedWithinCoordinateRange(*mask, place);
}

bool PlacementWithinCoordinateRange(const CShapeList& shapes, const CKVXForm& place)
{
    for (POSITION pos = shapes.GetHeadPosition(); pos;)
        if (const CShape* shape = shapes.GetNextShape(pos); shape && !ShapePlacedWithinCoordinateRange(*shape, place))
            return false;
    return true;
}

CShape* StorableShape(CShape* shape, const CKVXForm& place)
{
    if (shape == nullptr)
        return nullptr;
    bool changed = false;
    return StandInOrMembers(*shape, place, &changed);
}

void MakeShapesStorable(CShapeList& shapes, const CKVXForm& place) { MakeListStorable(shapes, place); }
