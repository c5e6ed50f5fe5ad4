// The 3D effects shape: rebuilding the images from the sources, drawing them in depth order, and
// the operations that act on every image.
#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/extentunion.h"
#include "foundation/dpointlist.h"
#include "foundation/intersectparams.h"
#include "shapes/arcs/roundsteps.h"
#include "shapes/compound/persp.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/explodesettings.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/core/shapedraw.h"
#include "shapes/core/transformparams.h"
#include "shapes/lines/line.h"

namespace {

constexpr double kPi = 3.1415926535;
// Exactly half of kPi as written above, so it matches SourceAngle(0): 90 * kPi / 180. BuildRevolve
// seeds its first sector with it, and the two constants must change together or that sector would
// start off the grid of steps.
constexpr double kQuarterTurn = 1.57079632675;

// The revolve angle of a step (degrees) as the sources take it: radians with a quarter turn added.
double SourceAngle(double degrees) { return (degrees + 90.0) * kPi / 180.0; }

// The coarse tolerances take the second choice of each tolerance pair in place of the first.
CIntersectParams CoarseTolerances()
{
    // A fresh set is changed here, so the fine set that ApplyTransformParams builds beside it
    // keeps its first choices. Both are handed to the sources together.
    CIntersectParams coarse;
    coarse.m_absTolA = coarse.m_absTolB;
    coarse.m_absSegTolA = coarse.m_absSegTolB;
    coarse.m_segTolA = coarse.m_segTolB;
    coarse.m_segDivisorA = coarse.m_segDivisorB;
    coarse.m_minSegTolA = coarse.m_minSegTolB;
    return coarse;
}

// Only params carry an abort flag, so a rebuild without them runs to its end. The poll writes the
// flag and RebuildAborted reads it, which is why the builders call the two in that order.
void PollRebuildAbort(CTransformParams* params)
{
    if (params)
        PollAbort(params->m_abortMode, &params->m_abortFlag);
}

BOOL RebuildAborted(CTransformParams* params) { return params && params->m_abortFlag; }

// The position moves on before the callback runs, and null entries are skipped, so callbacks can
// take a reference.
template <typename Each>
void EachImage(CShapeList& list, Each each)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        if (CShape* s = list.GetNextShape(pos))
            each(*s);
    }
}

} // namespace

// Gives list ids from the first painted to the last, so a later list covers an earlier one. Draw
// and Explode both follow it, which makes exploded pieces come out in the stacking order seen on
// screen. Only the revolve order names kPerspBackFaces.
std::vector<int> CPersp::DrawOrder() const
{
    if (m_type == kPerspExtrude)
        return {kPerspBackOutlines, kPerspFrontFaces, kPerspFrontOutlines};
    if (m_type == kPerspRevolve)
        return {kPerspFrontFaces, kPerspFrontOutlines, kPerspBackFaces, kPerspBackOutlines};
    // The images at the greater depth lie behind and go first.
    if (m_finishDepth > m_startValue)
        return {kPerspBackOutlines, kPerspFrontFaces, kPerspFrontOutlines};
    return {kPerspFrontOutlines, kPerspFrontFaces, kPerspBackOutlines};
}

// ---- rebuild -------------------------------------------------------------------------------

void CPersp::ApplyTransformParams(CTransformParams* params)
{
    CIntersectParams fine;
    CIntersectParams coarse = CoarseTolerances();
    m_brush.SetNone();
    int aborted = 0;
    // The builders only add to the image lists, so the old images have to go first or each rebuild
    // would pile new ones on top of them.
    DeleteImages();
    // The range test needs the projection types to stay consecutive in their enum, from
    // kPerspIsometric to kPerspExtrude. A type outside it that is not a revolve builds no images.
    if (m_type >= kPerspIsometric && m_type <= kPerspExtrude)
        BuildProjection(fine, coarse, params, &aborted);
    else if (m_type == kPerspRevolve)
        BuildRevolve(fine, coarse, params, &aborted);
    // A source that reports anything but kResultDone lands here just like an abort by the user.
    // Partly built images are dropped so that the effect never shows half a projection.
    if (aborted || RebuildAborted(params)) {
        // An interrupted rebuild shows the sources flat.
        DeleteImages();
        int failed = 0;
        Images(kPerspFrontOutlines).CopyFrom(&m_sources, TRUE, nullptr, &failed);
    }
    // Runs after the lists have settled, on both the normal and the interrupted path:
    // ContainsPoint rejects points by the stored extent, while Draw and the locate calls reject by
    // the display extent.
    RecalcFillGeometry();
    RecalcDisplayExtent();
}

void CPersp::BuildProjection(CIntersectParams& fine, CIntersectParams& coarse, CTransformParams* params,
                             int* aborted)
{
    // Each source is projected with this effect as its target. The first failing source ends the
    // loop, and the abort flag is polled once per source, so a long single source is not cut short
    // from here.
    for (POSITION pos = m_sources.GetHeadPosition(); pos && !*aborted;) {
        CShape* source = m_sources.GetNextShape(pos);
        if (!source)
            continue;
        // Set anew for each source, so one that leaves the code alone counts as done.
        ShapeResult code = kResultDone;
        source->Extrude(this, &fine, &coarse, m_layer, &code, params);
        *aborted = code != kResultDone;
        PollRebuildAbort(params);
        if (RebuildAborted(params))
            *aborted = 1;
    }
}

// For a revolve m_startValue is the step in degrees, not a depth. Each source is swept sector by
// sector, from the previous angle to the current one, and the ellipses are added last.
void CPersp::BuildRevolve(CIntersectParams& fine, CIntersectParams& coarse, CTransformParams* params, int* aborted)
{
    // A step too small for the bound is widened: the loop always ends.
    const double step = std::max(m_startValue, 360.0 / kPerspMaxRevolveSteps);
    // Written as a negation so that a NaN step returns too. A NaN would make the end test of the
    // loop false for ever. BuildEllipses works out the same step and relies on this check.
    if (!(step > 0.0))
        return;
    double previous = kQuarterTurn;
    for (int k = 1; !*aborted; ++k) {
        double m = k * step;
        // The last sector is cut to end at 360. A step of 100 gives 100, 200, 300 and 400, which
        // becomes 360, and then 500 reaches 460 and stops. A step of 90 ends evenly on 360, since
        // 450 reaches 450.
        if (m >= 360.0 + step)
            break;
        m = std::min(m, 360.0);
        const double current = SourceAngle(m);
        for (POSITION pos = m_sources.GetHeadPosition(); pos && !*aborted;) {
            CShape* source = m_sources.GetNextShape(pos);
            if (!source)
                continue;
            ShapeResult code = kResultDone;
            source->Revolve(previous, current, this, &fine, &coarse, m_layer, &code, params);
            *aborted = code != kResultDone;
            PollRebuildAbort(params);
            if (RebuildAborted(params))
                *aborted = 1;
        }
        // The next sector starts at the very value this one ended on, so neighbouring sectors meet
        // without a gap.
        previous = current;
    }
    if (m_viewFlag && !*aborted)
        BuildEllipses(fine, params, aborted);
}

// Traces the path of each collected source point round the axis as a chain of short lines. The
// points of all the sources are gathered first, then each is followed through the same steps as
// the sectors.
void CPersp::BuildEllipses(CIntersectParams& fine, CTransformParams* params, int* aborted)
{
    CDPointListD points;
    int failed = 0;
    for (POSITION pos = m_sources.GetHeadPosition(); pos && !failed;) {
        if (CShape* source = m_sources.GetNextShape(pos)) {
            source->CollectEndPoints(&points, &fine, &failed);
            // Joined, the round pieces are followed round by an ellipse at every join step too.
            if (m_joinFlag)
                CollectRoundStepPoints(*source, m_arcAngle, &points, &failed);
        }
    }
    const double step = std::max(m_startValue, 360.0 / kPerspMaxRevolveSteps);
    for (POSITION pos = points.GetHeadPosition(); pos && !*aborted;) {
        const CDPoint* point = points.GetNextPoint(pos);
        if (!point)
            continue;
        const CDPoint p = *point;
        CDPoint last;
        bool haveLast = false;
        // Counting starts at 0, unlike the sectors: the first pass only records where the chain
        // begins, and lines are added from the second pass on.
        for (int k = 0; !*aborted; ++k) {
            double c = k * step;
            if (c >= 360.0 + step)
                break;
            c = std::min(c, 360.0);
            const double u = SourceAngle(c);
            CDPoint at;
            // A point that cannot be taken to this angle ends its own chain, and the next point is
            // still tried.
            if (!RevolveToAngle(p, u, &at))
                break;
            // A point that does not move between two steps would give a line of no length, so none
            // is added.
            if (haveLast && !at.Equals(last)) {
                auto* line = new CLine(last, at, &m_pen, nullptr, m_layer);
                // The angle at the end of the line alone decides whether it counts as behind, even
                // if the line starts on the other side of kPerspBehindAngle.
                Images(u > kPerspBehindAngle ? kPerspBackOutlines : kPerspFrontOutlines).AddShape(line);
            }
            last = at;
            haveLast = true;
        }
        PollRebuildAbort(params);
        if (RebuildAborted(params))
            *aborted = 1;
    }
}

// Sets m_storedExtent to the union of the lists' stored extents and returns whether there was one.
// Without images the extent is emptied, so no old rectangle survives a rebuild.
BOOL CPersp::RecalcFillGeometry()
{
    BOOL any = FALSE;
    CDRect all;
    for (int list = kPerspFrontOutlines; list <= kPerspBackOutlines; ++list) {
        CDRect r;
        if (!Images(list).HasShapes() || !Images(list).GetStoredExtent(&r))
            continue;
        AddToExtent(all, any, r);
    }
    if (any)
        m_storedExtent = all;
    else
        m_storedExtent.SetEmpty();
    return any;
}

// ---- drawing -------------------------------------------------------------------------------

int CPersp::Draw(CDrawParams* ctx)
{
    if (!ctx || !ctx->MeetsUpdateRect(m_displayExtent) || !IsDrawnIn(ctx))
        return 0;
    CKVFileType* fileType = ctx->m_outputMode == kOutputFileType ? ctx->m_pFileType : nullptr;
    // The file type may write the effect as a whole, and a non-zero answer ends the drawing. On
    // zero the images are drawn one by one, inside a group if BeginGroup opens one. EndGroup is
    // called only for a group that was opened.
    if (fileType) {
        if (const int written = fileType->OutputPerspShape(this, ctx))
            return written;
    }
    ctx->EnsureGraphics();
    const int grouped = fileType ? fileType->BeginGroup(this, ctx) : 0;
    for (int list : DrawOrder())
        EachImage(Images(list), [&](CShape& s) { s.Draw(ctx); });
    if (grouped)
        fileType->EndGroup(this, ctx);
    return 1;
}

// The effect has no brush of its own, so filling means drawing all of it, outlines included, in
// depth order.
void CPersp::DrawFill(CDrawParams* ctx, CLineType*)
{
    Draw(ctx);
}

int CPersp::Explode(CShapeList* out, CExplodeSettings* settings, CTransformParams* params)
{
    // The settings are changed below, so a copy is used and the caller's stay as they were. Null
    // settings mean the defaults.
    CExplodeSettings copy;
    if (settings)
        copy = *settings;
    if (copy.kind == kExplodeOneLevel)
        copy.lineStyles = FALSE;
    int count = 0;
    for (int list : DrawOrder())
        EachImage(Images(list), [&](CShape& s) { count += s.Explode(out, &copy, params); });
    return count;
}

void CPersp::DrawHandles(CDrawParams* ctx, CDPointList* selected)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    for (int i = 0; i < m_pointCount; ++i)
        DrawHandle(ctx, m_points[i], kPerspHandleStyle, selected);
}

void CPersp::DrawHandlesInList(CDrawParams* ctx, CDPointList* points, CDPointList*)
{
    if (!ctx || IsLockedIn(ctx))
        return;
    for (int i = 0; i < m_pointCount; ++i)
        DrawHandleUnlessListed(ctx, m_points[i], kPerspHandleStyle, points);
}

// ---- operations on every image ---------------------------------------------------------------

void CPersp::Extrude(CPerspTarget* target, CIntersectParams* pointParams, CIntersectParams* params, int layerId,
                     ShapeResult* code, CTransformParams* tparams)
{
    *code = kResultDone;
    // An effect can itself be a source of another one: its images, not its own sources, are passed
    // on to the target. The first list that fails stops the walk and its code is returned.
    for (int list = kPerspFrontOutlines; list <= kPerspBackOutlines && *code == kResultDone; ++list)
        Images(list).Extrude(target, pointParams, params, layerId, code, tparams);
}

void CPersp::Revolve(double a, double b, CPerspTarget* target, CIntersectParams* pointParams,
                     CIntersectParams* params, int layerId, ShapeResult* code, CTransformParams* tparams)
{
    *code = kResultDone;
    for (int list = kPerspFrontOutlines; list <= kPerspBackOutlines && *code == kResultDone; ++list)
        Images(list).Revolve(a, b, target, pointParams, params, layerId, code, tparams);
}

int CPersp::CollectColours(std::vector<COLORREF>& colours, int* count, int limit) const
{
    int added = 0;
    for (int list = kPerspBackOutlines; list >= kPerspFrontOutlines; --list)
        added += Images(list).CollectColours(colours, count, limit);
    return added;
}

// The given brush is ignored, in step with the rebuild, which clears the brush as well. Fills
// belong to the images.
void CPersp::SetBrush(const CShapeBrush&)
{
    m_brush.SetNone();
}

// Colouring the images alone would last only until the next rebuild, which makes them from the
// sources. The sources are therefore coloured too, before Recalc.
void CPersp::SetPenAndFillColour(const CShapePen& pen)
{
    CShape::SetPenAndFillColour(pen);
    m_sources.SetPenAndFillColour(pen);
    for (int list = kPerspFrontOutlines; list <= kPerspBackOutlines; ++list)
        Images(list).SetPenAndFillColour(pen);
    Recalc();
}

// A refused layer changes nothing. The sources are left alone, because a rebuild passes m_layer to
// them for the new images.
BOOL CPersp::SetLayer(int layerId, CLayerRules* layers)
{
    if (!IsLayerAllowed(layerId, FALSE, layers))
        return FALSE;
    m_layer = layerId;
    for (int list = kPerspFrontOutlines; list <= kPerspBackOutlines; ++list)
        EachImage(Images(list), [&](CShape& s) { s.SetLayer(layerId, layers); });
    return TRUE;
}

BOOL CPersp::ApplyAttributes(CAttributeRequest* request, CLayerRules* layers)
{
    // Both calls are made before the results are joined, so a failure in the sources does not keep
    // the effect from taking the attributes.
    const BOOL sources = m_sources.ApplyAttributes(request, layers, 0);
    const BOOL own = CShape::ApplyAttributes(request, layers);
    return sources && own;
}
