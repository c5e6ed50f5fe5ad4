// The curve's share of the 3D effects, and the projection of sampled outlines that the arc and
// the circle share with it.
#include "shapes/curves/curve_extrude.h"

#include <memory>
#include <optional>

#include "foundation/intersectparams.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/persptarget.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "shapes/lines/line.h"
#include "shapes/lines/line_extrude.h"
#include "shapes/lines/perspjoinset.h"

namespace {

using Mapper = BOOL (*)(const CPerspTarget&, const CDPoint&, double, CDPoint*);

// Builds the image of the samples under the map as line-to nodes after a move-to.
std::unique_ptr<CPolyCurve> MapSamples(const CShape& source, const std::vector<CDPoint>& samples,
                                       const CPerspTarget& target, Mapper map, double arg, int layer,
                                       ShapeResult* code)
{
    auto poly = std::make_unique<CPolyCurve>(source.GetPen(), CShapeBrush(), layer);
    poly->SetLayer(layer, nullptr);
    for (size_t i = 0; i < samples.size(); ++i) {
        CDPoint image;
        if (!map(target, samples[i], arg, &image)) {
            *code = kResultCannotApply;
            return nullptr;
        }
        poly->InsertNodes(image, i == 0 ? kNodeMoveTo : kNodeLineTo);
    }
    return poly;
}

BOOL FrontOf(const CPerspTarget& t, const CDPoint& p, double, CDPoint* out) { return t.ProjectPoint(p, TRUE, out); }
BOOL BackOf(const CPerspTarget& t, const CDPoint& p, double, CDPoint* out) { return t.ProjectPoint(p, FALSE, out); }
BOOL TurnedTo(const CPerspTarget& t, const CDPoint& p, double a, CDPoint* out) { return t.RevolveToAngle(p, a, out); }

// The sharpest turn between two chords that the images still smooth over: the samples of a
// curve turn gently, a corner of the outline turns more and stays a corner.
constexpr double kImageSmoothingAngle = 2.356194490125;

// Up to this many joining lines are each compared with the whole list; more are looked up among
// the ends of the lines there, which first costs a pass that files them.
constexpr std::size_t kJoinsComparedDirectly = 16;

// The sampled image becomes curves again: Bezier pieces through the samples, merged where one
// piece can stand for several. The pieces keep every sample's end, so a closed outline keeps its
// start where its joining line is. FALSE when the pieces cannot be merged.
bool Smooth(CPolyCurve& poly, CIntersectParams* params, CTransformParams* tparams)
{
    if (tparams)
        poly.ApplyTransformParams(tparams);
    else
        poly.Recalc();
    if (!params)
        return true;
    params->RaiseStep();
    CIntersectParams smoothing(*params);
    smoothing.m_angleLimit = kImageSmoothingAngle;
    poly.BuildFromShape(1, 0, &smoothing, 1);
    BOOL failed = FALSE;
    poly.MergeSegments(1, params, 0, nullptr, &failed);
    return !failed;
}

// The nodes of a side face, which is always a poly-curve, for placing it among the others.
std::vector<CDPoint> FaceNodesOf(CShape& face)
{
    std::vector<CDPoint> nodes;
    if (const auto* poly = dynamic_cast<const CPolyCurve*>(&face)) {
        for (POSITION pos = poly->Nodes().GetHeadPosition(); pos;) {
            if (const CDPointType* node = poly->Nodes().GetNextNode(pos))
                nodes.push_back(node->GetPoint());
        }
    }
    return nodes;
}

// The filled source's images take its fill, and the side face between them goes to the faces
// with the image behind it (the finish image when it lies at least as deep as the start) and the
// edge lines; the image in front goes to its own outline list. FALSE when out of memory.
bool PlaceSideFace(const CShape& source, std::unique_ptr<CPolyCurve> front, std::unique_ptr<CPolyCurve> back,
                   CPerspTarget* target, int layerId, CShape* edge1, CShape* edge2)
{
    front->SetBrushRecalc(source.GetBrush());
    back->SetBrushRecalc(source.GetBrush());
    int failed = 0;
    std::unique_ptr<CShape> face(front->MakePolyCurveCopy(front.get(), back.get(), front.get(), 0, layerId, &failed));
    if (!face || failed)
        return false;
    const bool backBehind = target->GetFinishDepth() >= target->GetStartValue();
    std::unique_ptr<CPolyCurve>& behind = backBehind ? back : front;
    std::unique_ptr<CPolyCurve>& ahead = backBehind ? front : back;
    target->Images(kPerspFrontFaces)
        .AddProjectedOutline(&FaceNodesOf, face.get(), behind.get(), edge1, edge2, FALSE, &failed);
    if (failed)
        return false;
    face.release();
    behind.release();
    target->Images(backBehind ? kPerspFrontOutlines : kPerspBackOutlines).AddShape(ahead.release());
    return true;
}

} // namespace

void ExtrudeSampledOutline(const CShape& source, const std::vector<CDPoint>& samples,
                           const std::vector<CDPoint>& joins, CPerspTarget* target, CIntersectParams* params,
                           int layerId, ShapeResult* code, CTransformParams* tparams, SideFaceEdges edges)
{
    *code = kResultNoMemory;
    if (samples.empty())
        return;
    auto front = MapSamples(source, samples, *target, &FrontOf, 0.0, layerId, code);
    if (!front)
        return;
    auto back = MapSamples(source, samples, *target, &BackOf, 0.0, layerId, code);
    if (!back)
        return;
    if (!Smooth(*front, params, tparams) || !Smooth(*back, params, tparams)) {
        *code = kResultAborted;
        return;
    }

    // The joining lines go from the start, through the points along the outline, to the end.
    std::vector<CDPoint> joined{samples.front()};
    joined.insert(joined.end(), joins.begin(), joins.end());
    joined.push_back(samples.back());
    std::optional<CPerspJoinSet> known;
    if (joined.size() > kJoinsComparedDirectly)
        known.emplace(*target);
    int failed = 0;
    for (const CDPoint& p : joined) {
        CDPoint f;
        CDPoint b;
        if (!target->ProjectPoint(p, TRUE, &f) || !target->ProjectPoint(p, FALSE, &b)) {
            *code = kResultCannotApply;
            return;
        }
        const BOOL added = known ? known->Add(f, b, layerId, &failed) : AddPerspJoin(target, f, b, layerId, &failed);
        if (!added) {
            *code = kResultNoMemory;
            return;
        }
    }
    if (!source.GetBrush().IsEmpty()) {
        std::unique_ptr<CLine> ends[2];
        if (edges == SideFaceEdges::kEnds) {
            const CDPoint* at[2] = {&samples.front(), &samples.back()};
            for (int i = 0; i < 2; ++i) {
                CDPoint f, b;
                target->ProjectPoint(*at[i], TRUE, &f);
                target->ProjectPoint(*at[i], FALSE, &b);
                ends[i] = std::make_unique<CLine>(f, b, &target->GetPen(), nullptr, layerId);
            }
        }
        *code = PlaceSideFace(source, std::move(front), std::move(back), target, layerId, ends[0].get(),
                              ends[1].get())
                    ? kResultDone
                    : kResultNoMemory;
        return;
    }
    target->Images(kPerspFrontOutlines).AddShape(front.release());
    target->Images(kPerspBackOutlines).AddShape(back.release());
    *code = kResultDone;
}

void RevolveSampledOutline(const CShape& source, const std::vector<CDPoint>& samples, double radians,
                           CPerspTarget* target, CIntersectParams* params, int layerId, ShapeResult* code,
                           CTransformParams* tparams)
{
    *code = kResultNoMemory;
    if (samples.empty())
        return;
    auto image = MapSamples(source, samples, *target, &TurnedTo, radians, layerId, code);
    if (!image)
        return;
    if (!Smooth(*image, params, tparams)) {
        *code = kResultAborted;
        return;
    }
    target->Images(CPerspTarget::OutlineListAt(radians)).AddShape(image.release());
    *code = kResultDone;
}

void CCurve::Extrude(CPerspTarget* target, CIntersectParams*, CIntersectParams* params, int layerId,
                     ShapeResult* code, CTransformParams* tparams)
{
    const int layer = layerId == kLayerAny ? m_layer : layerId;
    if (m_degenerate) {
        CSinglePoint point;
        if (ToSinglePoint(&point))
            ExtrudePerspPoint(target, point.Point(), layer, code);
        return;
    }
    std::vector<CDPoint> samples;
    Flatten(&samples, params);
    ExtrudeSampledOutline(*this, samples, {}, target, params, layer, code, tparams);
}

void CCurve::Revolve(double, double b, CPerspTarget* target, CIntersectParams*, CIntersectParams* params,
                     int layerId, ShapeResult* code, CTransformParams* tparams)
{
    const int layer = layerId == kLayerAny ? m_layer : layerId;
    if (m_degenerate) {
        *code = kResultDone;
        return;
    }
    std::vector<CDPoint> samples;
    Flatten(&samples, params);
    RevolveSampledOutline(*this, samples, b, target, params, layer, code, tparams);
}

namespace {

// One outline list of the working effect as a single shape in the target's list.
BOOL HandOverOutline(CShapeListD& from, CShapeListD& to, const CShape& owner, int layerId, CTransformParams* tparams)
{
    if (!from.HasShapes())
        return TRUE;
    CShape* path = MakePathOfPieces(0, nullptr, nullptr, kLayerAny, from);
    if (!path) {
        // Without paths the pieces go over one by one.
        while (from.HasShapes())
            to.AddShape(static_cast<CShape*>(from.RemoveHead()));
        return TRUE;
    }
    path->SetPenAndBrush(owner.GetPen(), owner.GetBrush());
    path->SetLayer(layerId, nullptr);
    if (tparams)
        path->ApplyTransformParams(tparams);
    else
        path->Recalc();
    if (CShape* simpler = path->MakeReplacement(layerId, tparams)) {
        delete path;
        path = simpler;
    }
    to.AddShape(path);
    return TRUE;
}

} // namespace

void HandOverPerspImages(CPerspTarget& work, CPerspTarget* target, const CShape& owner, int layerId,
                         ShapeResult* code, CTransformParams* tparams)
{
    if (!HandOverOutline(work.Images(kPerspFrontOutlines), target->Images(kPerspFrontOutlines), owner, layerId,
                         tparams)) {
        *code = kResultNoMemory;
        return;
    }
    for (int list : {kPerspFrontFaces, kPerspBackFaces}) {
        while (work.Images(list).HasShapes())
            target->Images(list).AddShape(static_cast<CShape*>(work.Images(list).RemoveHead()));
    }
    if (!HandOverOutline(work.Images(kPerspBackOutlines), target->Images(kPerspBackOutlines), owner, layerId,
                         tparams))
        *code = kResultNoMemory;
}
