// Hatch lines of vector-hatched shapes and the rebuilding of a shape's fill geometry.
#include "shapes/core/fillgeometry.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "fills/hatchvar.h"
#include "fills/tilefillvar.h"
#include "foundation/dpointtypelist.h"
#include "foundation/intersectparams.h"
#include "foundation/kvobject.h"
#include "foundation/kvxform.h"
#include "foundation/lineequation.h"
#include "shapes/core/hatchsweep.h"
#include "shapes/core/patterntiles.h"
#include "shapes/core/scanline.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapekinds.h"
#include "shapes/core/shapelist.h"
#include "shapes/core/transformparams.h"

namespace {

// The crossing family of a cross-hatch runs at right angles to the hatch.
constexpr int kHatchPass = 0;
constexpr int kCrossPass = 1;
// List transforms of generated geometry replace a failed member by nothing.
constexpr int kCombineSkipFailures = 3;

bool ExtentIsHatchable(const CShape& shape)
{
    const CDRect& e = shape.DisplayExtent();
    return e.Width() >= kFillGeometryMinExtent && std::fabs(e.Height()) >= kFillGeometryMinExtent;
}

// Moves every member of an owning scratch list to out (or deletes them), leaving the list
// empty. A member leaves the scratch list only once out holds it, so that a refused move
// leaves each member with exactly one owner.
void MoveMembers(CShapeListD& from, CShapeList* out)
{
    if (!out) {
        from.DeleteAll();
        return;
    }
    while (!from.IsEmpty()) {
        if (CShape* s = static_cast<CShape*>(from.GetHead()))
            out->AddShape(s);
        from.RemoveHead();
    }
}

// One pass of hatch lines into out; FALSE when aborted.
bool WalkFamily(CShape* shape, const HatchFamily& family, CShapeList* out, CIntersectParams* filter,
                int abortMode, int* abortFlag, BOOL alternate)
{
    std::unique_ptr<CShape> cutting(NewFreeLine(shape->GetLayer()));
    if (!cutting)
        return true;
    CLineEquation* line = AsLineEquation(cutting.get());
    const long long count = family.Count();
    CHatchSweep sweep(*shape, family);
    BOOL backward = FALSE;
    for (long long i = 0; i < count; ++i) {
        SetFreeLineCoefficients(cutting.get(), family.a, family.b, family.OffsetAt(i));
        CDPointTypeListD crossings;
        sweep.Cut(i, cutting.get(), &crossings, filter);
        MakeHatchSegments(crossings, out, *line, shape->GetLayer(), shape->GetBrush(), backward);
        if (alternate)
            backward = !backward;
        PollAbort(abortMode, abortFlag);
        if (abortMode != kAbortNever && abortFlag && *abortFlag)
            return false;
    }
    return true;
}

// The hatch has a transform of its own: the lines are laid out in the frame where the hatch is
// plain and carried back through the transform.
int BuildTransformedHatch(CShape* shape, const CKVXForm& forward, CShapeList* out, CIntersectParams* filter,
                          int abortMode, int* abortFlag, double maxSteps)
{
    CKVXForm inverse;
    if (!forward.Invert(inverse))
        return 0;
    CTransformParams plain;
    plain.m_abortMode = abortMode;
    // The copy still carries the transformed hatch until its brush is made plain below: it must
    // not build its own hatch on the way, which would come back here without end.
    plain.m_options[kFillGeometryOption] = 0;
    ShapeResult code = kResultDone;
    std::unique_ptr<CShape> untransformed(
        shape->MatrixTransform(&inverse, nullptr, shape->GetLayer(), &code, &plain));
    if (!untransformed)
        return 0;
    CShapeBrush brush = untransformed->GetBrush();
    if (CFillVar* fill = brush.EditFill()) {
        fill->m_transformed = 0;
        fill->m_xform.SetIdentity();
    }
    // The lines are laid below from the copy; it keeps none of its own.
    untransformed->SetFillGeometryFlag(FALSE);
    untransformed->SetBrushRecalc(brush);
    CShapeListD lines;
    BuildHatchLines(untransformed.get(), &lines, filter, abortMode, abortFlag, maxSteps);
    if (abortFlag && *abortFlag) {
        MoveMembers(lines, nullptr);
        return 0;
    }
    CTransformParams params;
    params.m_abortMode = abortMode;
    int listCode = 0;
    CShapeListD placed;
    placed.MatrixTransform(&lines, &forward, 0, shape->GetLayer(), &params, kCombineSkipFailures, &listCode);
    MoveMembers(lines, nullptr);
    const int added = static_cast<int>(placed.GetCount());
    MoveMembers(placed, out);
    if (abortFlag)
        *abortFlag = params.m_abortFlag;
    return added;
}

// The work of laying a plain hatch of the families: each line cut against the pieces of the
// outline it is asked against.
double PlainHatchSteps(CShape& shape, const HatchFamily* hatch, const HatchFamily* cross)
{
    double steps = 0.0;
    for (const HatchFamily* family : {hatch, cross})
        if (family)
            steps += CHatchSweep(shape, *family).Work();
    return steps;
}

}  // namespace

long long HatchFamily::Count() const
{
    if (!std::isfinite(first) || !std::isfinite(last) || !std::isfinite(step) || !(step > 0.0))
        return 0;
    const double lines = std::floor(std::fabs(last - first) / step + kHatchEndAllowance / step) + 1.0;
    if (!std::isfinite(lines) || lines > static_cast<double>(kMaxHatchLinesPerPass))
        return 0;
    return static_cast<long long>(lines);
}

double HatchFamily::OffsetAt(long long index) const
{
    const double along = static_cast<double>(index) * step;
    return first > last ? first - along : first + along;
}

BOOL GetHatchFamily(const CShape& shape, int pass, HatchFamily* out)
{
    const CShapeBrush& brush = shape.GetBrush();
    if (!out || !brush.IsHatch())
        return FALSE;
    const auto* hatch = dynamic_cast<const CHatchVar*>(brush.GetFill());
    if (!hatch)
        return FALSE;
    CLineEquation line;
    HatchFamily family;
    if (!line.HatchRange(shape.StoredExtent(), hatch->m_origin, hatch->m_angle, hatch->m_spacing, family.first,
                         family.last, family.step, pass == kCrossPass))
        return FALSE;
    family.a = line.a;
    family.b = line.b;
    if (family.Count() == 0)
        return FALSE;
    *out = family;
    return TRUE;
}

int BuildHatchLines(CShape* shape, CShapeList* out, CIntersectParams* filter, int abortMode, int* abortFlag,
                    double maxSteps)
{
    if (!shape || !out || !ExtentIsHatchable(*shape) || !shape->GetBrush().IsHatch())
        return 0;
    if (abortFlag && *abortFlag)
        return 0;
    const CFillVar* fill = shape->GetBrush().GetFill();
    if (!fill)
        return 0;
    if (!fill->IsUntransformed())
        return BuildTransformedHatch(shape, fill->m_xform, out, filter, abortMode, abortFlag, maxSteps);

    const BOOL alternate = fill->GetOptionB();
    HatchFamily hatch, cross;
    const bool hatches = GetHatchFamily(*shape, kHatchPass, &hatch);
    const bool crosses = fill->GetOptionA() && GetHatchFamily(*shape, kCrossPass, &cross);
    if (PlainHatchSteps(*shape, hatches ? &hatch : nullptr, crosses ? &cross : nullptr) > maxSteps)
        return 0;
    CShapeListD lines;
    bool finished = true;
    if (hatches)
        finished = WalkFamily(shape, hatch, &lines, filter, abortMode, abortFlag, alternate);
    if (finished) {
        // The first family is put in the order a cutter travels least and joined up inside
        // the outline, as the hatch's "Optimise order" and "No tool lift" ask.
        const CIntersectParams plain;
        lines.LinkHatchLines(shape->GetBrush(), shape, filter ? *filter : plain);
    }
    if (finished && crosses) {
        CShapeListD crossLines;
        finished = WalkFamily(shape, cross, &crossLines, filter, abortMode, abortFlag, alternate);
        MoveMembers(crossLines, &lines);
    }
    if (!finished) {
        // Nothing half-built leaves the builder.
        MoveMembers(lines, nullptr);
        return 0;
    }
    const int added = static_cast<int>(lines.GetCount());
    MoveMembers(lines, out);
    return added;
}

int CShape::RebuildFillGeometry(CIntersectParams* filter, CTransformParams* params, BOOL explode)
{
    if (!params || !params->m_options[kFillGeometryOption] || params->IsAbortPending())
        return 0;
    params->m_abortFlag = 0;
    DeleteFillGeometry();
    const bool gradientTiles = explode && m_brush.IsGraduated() && m_brush.CanFillShape(this);
    // Pattern tiles are not kept: a tile weighs eight hatch lines, and a drawing of fine patterns
    // would hold millions of them and lay them all at every open. The outputs that carry them as
    // shapes lay them as they draw (DrawPatternTiles); the screen paints the pattern.
    if (!m_hasFillGeometry || !(m_brush.IsHatch() || gradientTiles))
        return 0;
    auto geometry = std::unique_ptr<CShapeListD>(new (std::nothrow) CShapeListD(1));
    if (!geometry)
        return 0;
    int added = 0;
    if (gradientTiles) {
        const auto* gradient = static_cast<const CTileFillVar*>(m_brush.GetFill());
        added = BuildPatternTiles(gradient, geometry.get(), filter, nullptr, params->m_abortMode, &params->m_abortFlag);
        if (added <= 0) {
            geometry->DeleteAll();
            return added;
        }
    } else {
        // A hatch past the bound keeps no geometry: a draw lays it again, bounded on the screen
        // and whole for a machine.
        if (const CFillVar* fill = m_brush.GetFill(); fill && fill->IsUntransformed()) {
            HatchFamily hatch, cross;
            const bool hatches = GetHatchFamily(*this, kHatchPass, &hatch);
            const bool crosses = fill->GetOptionA() && GetHatchFamily(*this, kCrossPass, &cross);
            if (PlainHatchSteps(*this, hatches ? &hatch : nullptr, crosses ? &cross : nullptr) > kMaxHatchSteps)
                return 0;
        }
        added = BuildHatchLines(this, geometry.get(), filter, params->m_abortMode, &params->m_abortFlag);
    }
    if (params->m_abortFlag) {
        geometry->DeleteAll();
        return 0;
    }
    geometry->SetLayer(m_layer, nullptr);
    SetFillGeometry(geometry.release());
    return added;
}

namespace {

// Explode mode that takes every piece apart as far as it goes.
constexpr int kExplodeFurther = 1;

// Appends the piece, or its exploded parts in mode 1; TRUE when something was added.
bool AddExplodedPiece(std::unique_ptr<CShape> piece, CShapeList* out, int mode, CExplodeSettings* request,
                      CTransformParams* params)
{
    if (!piece)
        return false;
    if (mode == kExplodeFurther && piece->Explode(out, request, params) > 0)
        return true;
    out->AddShape(piece.get());
    piece.release();
    return true;
}

// A list holding one plain group (no mask) gives out its members instead.
void DissolveLoneGroup(CShapeList* list)
{
    if (list->CountShapes() != 1)
        return;
    CShape* only = list->GetFirstShape();
    CShapeList* members = only ? only->GroupMembers() : nullptr;
    if (!members || only->GroupMask())
        return;
    // Each member leaves the group only once the list holds it: one owner at every step.
    while (!members->IsEmpty()) {
        if (CShape* member = static_cast<CShape*>(members->GetHead()))
            list->AddShape(member);
        members->RemoveHead();
    }
    list->RemoveHead();
    delete only;
}

}  // namespace

int CShape::ExplodeFill(CShapeList* out, int mode, CExplodeSettings* request, CIntersectParams* filter)
{
    if (!out)
        return 0;
    // A pattern is laid out for the explode alone, from a copy that the tiling may adjust.
    CShapeListD separate(16);
    bool useSeparate = false;
    if (m_brush.IsPattern() && m_brush.CanFillShape(this)) {
        std::unique_ptr<CFillVar> pattern(m_brush.GetFill()->Clone());
        int aborted = 0;
        if (!pattern
            || BuildPatternTiles(static_cast<CTileFillVar*>(pattern.get()), &separate, filter, nullptr, kAbortNever,
                                 &aborted)
                   == kTilesNotLaidOut) {
            separate.DeleteAll();
            return kTilesNotLaidOut;
        }
        useSeparate = true;
    }
    const bool builtHere = !useSeparate && !GetFillGeometry() && (m_brush.IsHatch() || m_brush.IsGraduated());
    if (builtHere) {
        // A shape that keeps no fill geometry has it built for the explode only.
        const BOOL flag = m_hasFillGeometry;
        m_hasFillGeometry = TRUE;
        CTransformParams rebuild;
        const int built = RebuildFillGeometry(filter, &rebuild, TRUE);
        m_hasFillGeometry = flag;
        if (built == kTilesNotLaidOut)
            return kTilesNotLaidOut;
    }
    CShapeList* pieces = useSeparate ? &separate : GetFillGeometry();
    if (useSeparate)
        DissolveLoneGroup(&separate);
    CTransformParams params(TRUE);
    int count = 0;
    if (pieces) {
        for (POSITION pos = pieces->GetHeadPosition(); pos;) {
            CShape* member = pieces->GetNextShape(pos);
            if (!member)
                continue;
            std::unique_ptr<CShape> copy(member->CopyTransformed(&params));
            if (!copy)
                continue;
            copy->SetLayer(m_layer, nullptr);
            count += AddExplodedPiece(std::move(copy), out, mode, request, &params) ? 1 : 0;
        }
    }
    separate.DeleteAll();
    if (builtHere)
        DeleteFillGeometry();
    if (HasPen()) {
        if (std::unique_ptr<CShape> outline{CreateCopy(TRUE)}) {
            outline->Recalc();
            count += AddExplodedPiece(std::move(outline), out, mode, request, &params) ? 1 : 0;
        }
    }
    return count;
}
