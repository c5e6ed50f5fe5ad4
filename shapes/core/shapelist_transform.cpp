// List transforms: each member's result passes through one combiner, which decides whether
// failures are replaced by copies, skipped, or undo the whole command.
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/kvxform.h"
#include "shapes/core/controlsparams.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapeconst.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/sizevar.h"
#include "shapes/core/transformparams.h"

namespace {
// Used in two ways: keys closer than this count as equal when Distribute orders members, and
// SameSize leaves an extent this small unscaled, so it never divides by zero.
constexpr double kTol = 1e-6;

double CentreX(const CDRect& r) { return (r.left + r.right) / 2.0; }
double CentreY(const CDRect& r) { return (r.top + r.bottom) / 2.0; }

// Runs a shape operation over the members and combines each result.
int RunListTransform(CShapeList& out, const CShapeList* source, int mode, int* code,
                     const std::function<CShape*(CShape*, ShapeResult*)>& op)
{
    // Cleared up front because the loop writes only nonzero results; an empty or null source
    // therefore reports 0 and returns a count of 0.
    if (code)
        *code = 0;
    int count = 0;
    int stop = 0;
    for (POSITION pos = source ? source->GetHeadPosition() : nullptr; pos && !stop;) {
        CShape* member = source->GetNextShape(pos);
        if (!member)
            continue;
        ShapeResult memberResult = kResultDone;
        CShape* made = op(member, &memberResult);
        // CombineResult may change the code, and the changed value is what gets reported: a member
        // whose result is dropped for leaving the coordinate range shows up as kResultCannotApply
        // even when the operation itself reported success.
        int result = memberResult;
        out.CombineResult(mode, &result, member, &made, &count, &stop);
        // The last nonzero result wins and a later success does not clear it: results 0,
        // kResultCannotApply, 0 leave kResultCannotApply.
        if (result != 0 && code)
            *code = result;
    }
    return count;
}

// Gives the rectangle the members are placed against. The union is used when useUnion is set or
// there is no reference, and that path dereferences source, so callers rule out a null list first.
CDRect ReferenceRect(CShape* reference, const CShapeList* source, BOOL useUnion)
{
    CDRect r;
    if (reference && !useUnion)
        return reference->DisplayExtent();
    source->UnionDisplayRects(&r);
    return r;
}

// Skips null members and keeps list order exactly as RunListTransform does. Distribute matches its
// offsets to members by position in this vector, so the two walks must stay in step.
std::vector<CShape*> Members(const CShapeList* source)
{
    std::vector<CShape*> members;
    for (POSITION pos = source->GetHeadPosition(); pos;) {
        if (CShape* s = source->GetNextShape(pos))
            members.push_back(s);
    }
    return members;
}
}  // namespace

// Takes over *newShape: on return it is either in the list or deleted with the pointer null. The
// shape is first made storable and range-checked, then the mode decides its fate, and last the
// code decides whether the walk ends. *count must start at 0 for a command and be passed on
// unchanged between members, because undo deletes that many shapes from the tail.
void CShapeList::CombineResult(int mode, int* code, CShape* source, CShape** newShape, int* count, int* stop)
{
    *stop = 0;
    // A result beyond the coordinate range could be saved but never opened again: it is not
    // made, as when the transform cannot be applied. An arc the transform flattened past the
    // range first becomes the line it is.
    if (*newShape) {
        if (CShape* standIn = StorableShape(*newShape, CKVXForm())) {
            delete *newShape;
            *newShape = standIn;
        }
    }
    if (*newShape && !ShapeWithinCoordinateRange(**newShape)) {
        delete *newShape;
        *newShape = nullptr;
        // Out of memory and abort are kept because the test at the end stops the walk on them.
        // Overwriting them would let the walk go on and let modes 1 and 4 put a copy in place.
        if (*code != kResultNoMemory && *code != kResultAborted)
            *code = kResultCannotApply;
    }
    auto append = [&]() {
        // A shape the list refuses is not left to the caller, who only passed it on.
        std::unique_ptr<CShape> held(std::exchange(*newShape, nullptr));
        AddShape(held.get());
        *newShape = held.release();
        // Counted only after AddShape has returned, so undo never removes more than this command
        // added.
        ++*count;
    };
    // Relies on this command's shapes being the last ones in the list. With two appended and the
    // third member failing, the tail is deleted twice, *count is back at 0 and the earlier
    // contents remain.
    auto undo = [&]() {
        for (; *count > 0; --*count)
            DeleteTail();
    };
    // Only kResultCannotApply leads to a copy, and the code stays set so the caller still learns
    // that a member was not transformed. When no copy can be made the code becomes
    // kResultNoMemory, which ends the walk.
    auto replaceByCopy = [&]() {
        if (*code == kResultCannotApply) {
            delete *newShape;
            *newShape = source ? static_cast<CShape*>(source->Duplicate()) : nullptr;
            if (!*newShape)
                *code = kResultNoMemory;
        }
    };
    switch (mode) {
    // Modes 0 and 1 append without testing the pointer, so *count rises even when nothing was
    // made; modes 3, 4 and 5 leave a null result out.
    case 0:
        append();
        break;
    case 1:
        replaceByCopy();
        append();
        break;
    case 2:
        // All or nothing: any nonzero code, including one set by the range check above, drops this
        // shape and those before it. Mode 5 differs only in accepting a null result with a clear
        // code as nothing to add.
        if (*code != 0) {
            *stop = 1;
            delete *newShape;
            *newShape = nullptr;
            undo();
        } else {
            append();
        }
        break;
    case 3:
        // The code is not consulted here: a shape that arrives with a nonzero code is still kept.
        if (*newShape)
            append();
        break;
    case 4:
        replaceByCopy();
        if (*newShape)
            append();
        break;
    case 5:
        if (*code != 0) {
            *stop = 1;
            delete *newShape;
            *newShape = nullptr;
            undo();
        } else if (*newShape) {
            append();
        }
        break;
    // An unknown mode adds nothing, but the result was handed over and must still be freed.
    default:
        delete *newShape;
        *newShape = nullptr;
        break;
    }
    // These two codes end the walk in whatever mode. Outside modes 2 and 5 the shapes already
    // appended stay in the list.
    if (*code == kResultNoMemory || *code == kResultAborted)
        *stop = 1;
}

int CShapeList::MoveCopy(const CShapeList* source, const CDSize& offset, CIntersectParams* tolerances, int layerId,
                         CTransformParams* params, int mode, int* code)
{
    // The lambda captures by reference, here and in the methods below, which works because
    // RunListTransform calls it only before returning and does not keep it.
    return RunListTransform(*this, source, mode, code, [&](CShape* s, ShapeResult* result) {
        return s->MoveCopy(offset, tolerances, layerId, result, params);
    });
}

int CShapeList::Align(CShape* reference, const CShapeList* source, int kind, BOOL useUnion, CTransformParams* params,
                      int mode, int* code)
{
    if (!source)
        return 0;
    const CDRect r = ReferenceRect(reference, source, useUnion);
    return RunListTransform(*this, source, mode, code, [&](CShape* s, ShapeResult* result) {
        const CDRect& e = s->DisplayExtent();
        // The offset is the target edge minus the member's own edge: with r.left at 10 and e.left
        // at 4, d.cx is 6 and d.cy stays 0. An unlisted kind centres on both axes.
        CDSize d(0.0, 0.0);
        switch (kind) {
        case 0: d.cx = r.left - e.left; break;
        case 1: d.cx = r.right - e.right; break;
        case 2: d.cx = CentreX(r) - CentreX(e); break;
        case 3: d.cy = r.bottom - e.bottom; break;
        case 4: d.cy = r.top - e.top; break;
        case 5: d.cy = CentreY(r) - CentreY(e); break;
        default:
            d.cx = CentreX(r) - CentreX(e);
            d.cy = CentreY(r) - CentreY(e);
            break;
        }
        return s->MoveCopy(d, nullptr, -1, result, params);
    });
}

// Works in two passes: an offset is computed for each member while nothing has moved yet, then
// RunListTransform makes the moved copies. Kinds 0 to 3 spread along x and 4 to 7 along y; the
// small lambdas hide the axis so that the arithmetic is written once.
int CShapeList::Distribute(CShape* reference, const CShapeList* source, int kind, BOOL useUnion,
                           CTransformParams* params, int mode, int* code)
{
    if (!source)
        return 0;
    const std::vector<CShape*> members = Members(source);
    const int n = static_cast<int>(members.size());
    // extreme starts from members.front(), so there must be at least one member from here on.
    if (n == 0)
        return 0;
    const CDRect r = ReferenceRect(reference, source, useUnion);
    const bool vertical = kind >= 4;
    auto width = [&](const CDRect& e) { return vertical ? e.Height() : e.Width(); };
    // The y axis grows upwards here, so bottom is the low edge and top the high one.
    auto low = [&](const CDRect& e) { return vertical ? e.bottom : e.left; };
    auto high = [&](const CDRect& e) { return vertical ? e.top : e.right; };
    auto centre = [&](const CDRect& e) { return vertical ? CentreY(e) : CentreX(e); };
    const double rLow = low(r), rHigh = high(r);
    const int k = kind % 4;   // 0 low edges, 1 high edges, 2 centres, 3 equal gaps
    auto key = [&](const CShape* s) {
        const CDRect& e = s->DisplayExtent();
        return k == 1 ? high(e) : k == 2 ? centre(e) : low(e);
    };
    // Rank: members with a smaller key (larger for high edges), then equal keys later in the list.
    auto rank = [&](int i) {
        // With low-edge keys 5, 5, 2 in list order the ranks are 2, 1, 0: the third member has the
        // smallest key, and of the equal pair the later one goes first. The tie rule keeps two
        // equal members from sharing a slot.
        int rk = 0;
        const double ki = key(members[static_cast<std::size_t>(i)]);
        for (int j = 0; j < n; ++j) {
            if (j == i)
                continue;
            const double kj = key(members[static_cast<std::size_t>(j)]);
            if (std::fabs(kj - ki) < kTol) {
                if (j > i)
                    ++rk;
            } else if (k == 1 ? kj > ki : kj < ki) {
                ++rk;
            }
        }
        return rk;
    };
    // The extreme member by a key; ties go to the later member.
    auto extreme = [&](bool largest, const std::function<double(const CShape*)>& f) {
        const CShape* best = members.front();
        for (const CShape* s : members) {
            const double v = f(s), b = f(best);
            if (std::fabs(v - b) < kTol || (largest ? v > b : v < b))
                best = s;
        }
        return best;
    };
    // n members have n - 1 intervals between them; a lone member gets 1 to avoid dividing by zero.
    const double divisor = n > 1 ? n - 1 : 1;
    double start = 0.0, step = 0.0, gap = 0.0;
    switch (k) {
    case 0: {
        // The member with the largest low edge should end at the high side of r. For r from 0 to
        // 100, five members and a last width of 20, step is (100 - 20 - 0) / 4 = 20 and the low
        // edges go to 0, 20, 40, 60, 80.
        const CShape* w = extreme(true, [&](const CShape* s) { return low(s->DisplayExtent()); });
        start = rLow;
        step = (rHigh - width(w->DisplayExtent()) - rLow) / divisor;
        break;
    }
    case 1: {
        // The mirror image of case 0: high edges step down from rHigh, and the member with the
        // smallest high edge reserves its width at the low side.
        const CShape* w = extreme(false, [&](const CShape* s) { return high(s->DisplayExtent()); });
        start = rHigh;
        step = (rHigh - (rLow + width(w->DisplayExtent()))) / divisor;
        break;
    }
    case 2: {
        // The outer members keep their half widths inside r. For r from 0 to 100, three members, a
        // first width of 10 and a last width of 30, start is 5, step is (100 - 15 - 5) / 2 = 40
        // and the centres are 5, 45, 85.
        const CShape* w1 = extreme(false, [&](const CShape* s) { return centre(s->DisplayExtent()); });
        const CShape* w2 = extreme(true, [&](const CShape* s) { return centre(s->DisplayExtent()); });
        start = rLow + width(w1->DisplayExtent()) / 2.0;
        step = (rHigh - width(w2->DisplayExtent()) / 2.0 - start) / divisor;
        // When the two half widths do not fit in r, all centres go to the middle of r.
        if (step < 0.0) {
            step = 0.0;
            start = centre(r);
        }
        break;
    }
    default: {
        double total = 0.0;
        for (const CShape* s : members)
            total += width(s->DisplayExtent());
        // For r from 0 to 100 and widths 10, 20, 30, gap is (100 - 60) / 2 = 20, which puts the
        // low edges at 0, 30 and 70.
        gap = (width(r) - total) / divisor;
        break;
    }
    }
    if (n == 1) {
        step = 0.0;
        gap = 0.0;
    }
    // A negative step would reverse the order of the members; at 0 their edges coincide at start.
    if (step < 0.0)
        step = 0.0;
    // Members too wide for r are set edge to edge instead of overlapping, so the row runs past the
    // high side.
    if (gap < 0.0)
        gap = 0.0;

    std::vector<double> offsets(static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < n; ++i) {
        const CDRect& e = members[static_cast<std::size_t>(i)]->DisplayExtent();
        const int rk = rank(i);
        double d = 0.0;
        switch (k) {
        case 0: d = start + rk * step - low(e); break;
        case 1: d = start - rk * step - high(e); break;
        case 2: d = start + rk * step - centre(e); break;
        default: {
            double pos = rLow;
            // Sums the widths and gaps of the members ranked before this one. rank is worked out
            // again for each pair, so the cost grows with the cube of the member count.
            for (int j = 0; j < n; ++j) {
                if (j != i && rank(j) < rk)
                    pos += gap + width(members[static_cast<std::size_t>(j)]->DisplayExtent());
            }
            d = pos - low(e);
            break;
        }
        }
        offsets[static_cast<std::size_t>(i)] = d;
    }
    int index = 0;
    return RunListTransform(*this, source, mode, code, [&](CShape* s, ShapeResult* result) {
        // index moves on once per call, which fits because RunListTransform calls the operation
        // exactly once for each non-null member, in list order.
        const double d = offsets[static_cast<std::size_t>(index++)];
        return s->MoveCopy(vertical ? CDSize(0.0, d) : CDSize(d, 0.0), nullptr, -1, result, params);
    });
}

int CShapeList::SameSize(CShape* reference, const CShapeList* source, int which, BOOL useLast,
                         CTransformParams* params, int mode, int* code)
{
    if (!source)
        return 0;
    CDRect r;
    // The last shape sets the size when useLast is set or there is no reference; with neither
    // available there is nothing to match.
    if (reference && !useLast)
        r = reference->DisplayExtent();
    else if (CShape* last = source->GetLastShape())
        r = last->DisplayExtent();
    else
        return 0;
    return RunListTransform(*this, source, mode, code, [&](CShape* s, ShapeResult* result) {
        const CDRect& e = s->DisplayExtent();
        // A target width of 30 against a member width of 10 gives fx = 3. A flat member, such as a
        // horizontal line with no height, keeps factor 1 on that axis.
        double fx = e.Width() > kTol ? r.Width() / e.Width() : 1.0;
        double fy = e.Height() > kTol ? r.Height() / e.Height() : 1.0;
        if (which == 0)
            fy = 1.0;
        else if (which == 1)
            fx = 1.0;
        CSizeVar sizing;
        // The lower left corner is the fixed point, so members grow or shrink away from it and
        // keep that corner in place.
        return s->AlterSize(CDPoint(e.left, e.bottom), fx, fy, &sizing, nullptr, -1, result, params);
    });
}

int CShapeList::Distort(const CShapeList* source, const CDRect* rect, const CDPoint* corners,
                        CIntersectParams* iparams, int layerId, CTransformParams* params, int mode, int* code)
{
    return RunListTransform(*this, source, mode, code, [&](CShape* s, ShapeResult* result) {
        return s->Distort(rect, corners, iparams, layerId, result, params);
    });
}

int CShapeList::MakeSilhouette(const CShapeList* source, COLORREF colour, int fillKind, int option, int layerId,
                               CTransformParams* params, int mode, int* code)
{
    return RunListTransform(*this, source, mode, code, [&](CShape* s, ShapeResult* result) {
        return s->MakeSilhouette(colour, fillKind, option, layerId, result, params);
    });
}

int CShapeList::Mirror(const CShapeList* source, CShape* axis, CIntersectParams* tolerances, int layerId,
                       CTransformParams* params, int mode, int* code)
{
    return RunListTransform(*this, source, mode, code, [&](CShape* s, ShapeResult* result) {
        return s->Mirror(axis, tolerances, layerId, result, params);
    });
}

int CShapeList::Rotate(const CShapeList* source, const CDPoint& centre, double degrees, CIntersectParams* tolerances,
                       int layerId, CTransformParams* params, int mode, int* code)
{
    return RunListTransform(*this, source, mode, code, [&](CShape* s, ShapeResult* result) {
        return s->Rotate(centre, degrees, tolerances, layerId, result, params);
    });
}

int CShapeList::Shear(const CShapeList* source, CShape* axis, double degrees, CIntersectParams* tolerances, int layerId,
                      CTransformParams* params, int mode, int* code)
{
    return RunListTransform(*this, source, mode, code, [&](CShape* s, ShapeResult* result) {
        return s->Shear(axis, degrees, tolerances, layerId, result, params);
    });
}

int CShapeList::AlterSize(const CShapeList* source, const CDPoint& centre, double fx, double fy, CSizeVar* request,
                          CIntersectParams* tolerances, int layerId, CTransformParams* params, int mode, int* code)
{
    return RunListTransform(*this, source, mode, code, [&](CShape* s, ShapeResult* result) {
        return s->AlterSize(centre, fx, fy, request, tolerances, layerId, result, params);
    });
}

int CShapeList::Stretch(const CShapeList* source, CShape* axis, double factor, CIntersectParams* tolerances,
                        int layerId, CTransformParams* params, int mode, int* code)
{
    return RunListTransform(*this, source, mode, code, [&](CShape* s, ShapeResult* result) {
        return s->Stretch(axis, factor, tolerances, layerId, result, params);
    });
}

int CShapeList::MatrixTransform(const CShapeList* source, const CKVXForm* matrix, CIntersectParams* tolerances,
                                int layerId, CTransformParams* params, int mode, int* code)
{
    return RunListTransform(*this, source, mode, code, [&](CShape* s, ShapeResult* result) {
        return s->MatrixTransform(matrix, tolerances, layerId, result, params);
    });
}

int CShapeList::Mould(const CShapeList* source, const CDRect* rect, CShape* mould, CIntersectParams* iparams,
                      int layerId, CTransformParams* params, int mode, int* code)
{
    CDRect whole;
    // Without a rectangle the extent of the whole list is used, so the members are moulded as one
    // group and not each within its own bounds. rect then points at the local, which outlives the
    // walk.
    if (!rect && source) {
        source->GetExtent(&whole);
        rect = &whole;
    }
    return RunListTransform(*this, source, mode, code, [&](CShape* s, ShapeResult* result) {
        return s->Mould(rect, mould, iparams, layerId, result, params);
    });
}

// ---- node-edit transforms ------------------------------------------------------------------------

namespace {
// A shape that does not node-edit answers "not supported" with nothing made: it takes no part.
int RunNodeEditTransform(CShapeList& out, const CShapeList* source, int mode, int* code, CControlsParams* record,
                         const std::function<CShape*(CShape*, ShapeResult*)>& op)
{
    if (code)
        *code = 0;
    int count = 0;
    int stop = 0;
    for (POSITION pos = source ? source->GetHeadPosition() : nullptr; pos && !stop;) {
        CShape* member = source->GetNextShape(pos);
        if (!member)
            continue;
        // The record is shared by all members, so both codes are reset to keep one member's values
        // from reaching the next. record must not be null.
        record->m_startCode = 0;
        record->m_endCode = 0;
        ShapeResult memberResult = kResultDone;
        CShape* made = op(member, &memberResult);
        // Skipped before CombineResult sees it: otherwise mode 2 or 5 would undo everything
        // because of one such member, and *code would report it.
        if (!made && memberResult == kResultNotSupported)
            continue;
        int result = memberResult;
        out.CombineResult(mode, &result, member, &made, &count, &stop);
        if (result != 0 && code)
            *code = result;
    }
    return count;
}
}  // namespace

int CShapeList::CopyForNodeEdit(const CShapeList* source, CControlsParams* record, int options, int mode, int* code)
{
    return RunNodeEditTransform(*this, source, mode, code, record,
                                [&](CShape* s, ShapeResult* result) {
                                    // A fresh counter for each member; its value is not passed on.
                                    int absorbed = 0;
                                    return s->CopyForNodeEdit(record->m_selectionType, record, options,
                                                              record->m_selectedPoints, record->m_affectedShapes,
                                                              &absorbed, result);
                                });
}

int CShapeList::DragHandle(const CShapeList* source, CControlsParams* record, int options, int mode, int* code)
{
    // One record drives the drag for the whole list, so the members are handled in turn against
    // the same request.
    return RunNodeEditTransform(*this, source, mode, code, record,
                                [&](CShape* s, ShapeResult* result) { return s->DragHandle(record, options, result); });
}
