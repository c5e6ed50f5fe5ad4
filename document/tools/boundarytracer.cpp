// The walk runs over a scratch drawing of the simple pieces (lines, arcs, circles, curves) of
// every shape on an editable layer: only those kinds know a tracing step, and a rectangle or a
// path is walked along its own sides.
#include "document/tools/boundarytracer.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "document/core/makepcbconst.h"
#include "document/core/toolcontext.h"
#include "document/tools/boundaryids.h"
#include "foundation/geomconst.h"
#include "foundation/kvobject.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/shapesupport.h"
#include "shapes/lines/line.h"

namespace {

// The walk is back at its start when it leaves in the direction it first left, within this.
constexpr double kClosingAngle = 10.0 * 3.1415926535 / 180.0;
constexpr int kScratchLayer = 1;
// A walk that visits more pieces than this many times the drawing's pieces goes round in a
// circle it cannot close: it stops as an open boundary instead of running for ever.
constexpr int kWalkRoundsPerPiece = 8;
constexpr int kWalkSpare = 64;

struct BoundaryScene {
    CDrawing drawing;
    // Where each piece came from in the document's drawing.
    std::unordered_map<const CShape*, POSITION> origin;
    int pieces = 0;
};

bool BuildScene(CDrawing& source, CIntersectParams* params, BoundaryScene& scene)
{
    scene.drawing.m_layers.ResetToDefaults();
    for (POSITION pos = source.m_shapes.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        CShape* shape = source.m_shapes.GetNextShape(pos);
        if (!shape || !shape->IsOnEditableLayer(&source.m_layers))
            continue;
        CShapeList pieces;
        // Outlines without a pen bound regions as well as drawn ones.
        CShapePen pen = shape->GetPen();
        const bool invisible = pen.IsNone();
        if (invisible) {
            CShapePen plain;
            plain.SetPlainColour(0);
            shape->SetPenAndBrush(plain, shape->GetBrush());
        }
        try {
            shape->AppendPathSegments(&pieces, params, 1, 0, 2, 0, nullptr);
        } catch (const std::bad_alloc&) {
            if (invisible)
                shape->SetPenAndBrush(pen, shape->GetBrush());
            pieces.DeleteAll();
            return false;
        }
        if (invisible)
            shape->SetPenAndBrush(pen, shape->GetBrush());
        while (CShape* piece = pieces.RemoveFirstShape()) {
            piece->SetLayer(kScratchLayer, nullptr);
            scene.drawing.AddShape(piece);
            scene.origin[piece] = here;
            ++scene.pieces;
        }
    }
    return true;
}

// The piece nearest the point and the nearest point on it.
CShape* NearestPiece(CDrawing& drawing, const CDPoint& point, CIntersectParams* params, CDPoint* on)
{
    CShape* found = nullptr;
    double best = DBL_MAX;
    for (POSITION pos = drawing.m_shapes.GetHeadPosition(); pos;) {
        CShape* shape = drawing.m_shapes.GetNextShape(pos);
        if (!shape)
            continue;
        double d = best;
        CDPoint nearest;
        if (shape->NearestPoint(point, &nearest, &d, params) && d < best) {
            best = d;
            found = shape;
            *on = nearest;
        }
    }
    return found;
}

double Wrapped(double a)
{
    a = std::fmod(a, kTwoPi);
    return a < 0.0 ? a + kTwoPi : a;
}

bool SameDirection(double a, double b)
{
    const double d = AngleDifference(a, b, 0);
    return d < kClosingAngle || d > kTwoPi - kClosingAngle;
}

} // namespace

bool CBoundaryTracer::Trace(CDrawing& drawing, CIntersectParams& params, CPath& path, const CDPoint& click,
                            const CTraceOptions& options, int& messageId,
                            const std::function<void(CShape*)>& showPiece)
{
    int& message = messageId;
    message = 0;
    const BOOL closedRequired = options.closedRequired ? TRUE : FALSE;
    const BOOL continueAtDeadEnds = options.continueAtDeadEnds ? TRUE : FALSE;
    const auto show = [&showPiece](CShape* piece) {
        if (showPiece && piece)
            showPiece(piece);
    };
    // The walked pieces take the default pen and fill.
    const CShapePen noPen;
    const CShapeBrush noBrush;

    BoundaryScene scene;
    if (!BuildScene(drawing, &params, scene)) {
        message = kStrNoContinuousPath;
        return false;
    }
    CDPoint located;
    CShape* edge = NearestPiece(scene.drawing, click, &params, &located);
    if (!edge)
        return false;
    if (click.Distance(located) < kGeomTolerance) {
        message = kStrPointOnEdge;
        return false;
    }

    // The way in: a line from the click to the edge finds the edge it meets and which way the
    // boundary runs from there.
    CShapePen construction;
    CLine probe(click, located, &construction, &noBrush, kScratchLayer);
    CDPoint current = click;
    double param = 0.0, incoming = 0.0, turn = 0.0;
    int dir = 0, index = 0;
    CShape* probePiece = nullptr;
    CShape* next = nullptr;
    POSITION scratchPos = nullptr;
    const BOOL entered = probe.TraceBoundaryPiece(&current, &param, &dir, &scene.drawing, &probePiece, &next, &index,
                                                  FALSE, &incoming, &turn, &params, FALSE, &scratchPos);
    delete probePiece;
    if (!entered || !next) {
        message = kStrPointNearEnd;
        return false;
    }

    std::unordered_set<const CShape*> used;
    std::unique_ptr<CShape> firstPiece;
    CShape* firstShape = next;
    CDPoint start;
    double startLeaving = 0.0, startIncoming = 0.0;
    bool first = true;
    bool closed = false;
    int abortFlag = 0;
    const long limit = static_cast<long>(scene.pieces) * kWalkRoundsPerPiece + kWalkSpare;
    long steps = 0;
    CShape* shape = next;
    while (shape && !closed && message == 0) {
        used.insert(shape);
        CShape* piece = nullptr;
        next = nullptr;
        const CDPoint from = current;
        const BOOL found = shape->TraceBoundaryPiece(&current, &param, &dir, &scene.drawing, &piece, &next, &index,
                                                     continueAtDeadEnds, &incoming, &turn, &params, FALSE,
                                                     &scratchPos);
        std::unique_ptr<CShape> made(piece);
        if (made)
            made->SetPenAndBrush(noPen, noBrush);
        const double leaving = Wrapped(incoming + turn);
        if (found) {
            if (first) {
                // The first piece starts at the located point mid-edge; the walk comes back over
                // it and closes at its end.
                if (made)
                    made->GetEndPoint(&start);
                else
                    start = current;
                firstPiece = std::move(made);
                firstShape = next;
                startLeaving = leaving;
                startIncoming = incoming;
            } else {
                show(made.get());
                if (!made || !path.AddFlattened(made.get()))
                    message = kStrNoContinuousPath;
                else
                    made.release();
                if (current.Distance(start) < kGeomTolerance && next == firstShape &&
                    (SameDirection(leaving, startLeaving) || SameDirection(incoming, startIncoming)))
                    closed = true;
            }
        } else if (!made) {
            message = kStrNoContinuousPath;
        } else if (first) {
            if (closedRequired && options.startOnOpenShape && !shape->IsClosed() && next) {
                start = from;
                firstShape = shape;
            } else if (!shape->IsClosed() && !made->IsClosed()) {
                message = kStrNotClosedBoundary;
            } else {
                // A closed shape that nothing crosses is the boundary itself.
                std::unique_ptr<CShape> whole;
                if (made->IsClosed()) {
                    whole = std::move(made);
                } else {
                    whole.reset(static_cast<CShape*>(shape->Duplicate()));
                    if (whole && dir == 1)
                        whole->ReverseDirection(0);
                }
                if (whole) {
                    whole->SetPenAndBrush(noPen, noBrush);
                    show(whole.get());
                }
                if (!whole || !path.AddFlattened(whole.get()))
                    message = kStrNoContinuousPath;
                else
                    whole.release();
                closed = true;
            }
        } else {
            CDPoint end;
            made->GetEndPoint(&end);
            show(made.get());
            if (!path.AddFlattened(made.get()))
                message = kStrNoContinuousPath;
            else
                made.release();
            if (end.Distance(start) < kGeomTolerance && shape == firstShape) {
                closed = true;
            } else if (!closedRequired) {
                if (firstPiece && path.AddFlattened(firstPiece.get()))
                    firstPiece.release();
                closed = true;
            } else if (!continueAtDeadEnds) {
                message = kStrNotClosedBoundary;
            }
        }
        first = false;
        shape = next;
        PollAbort(kAbortOnEscape, &abortFlag);
        if (abortFlag)
            message = kStrAbortedByEsc;
        if (++steps > limit && !closed && message == 0)
            message = kStrNotClosedBoundary;
    }
    if (!closed && message == 0)
        message = kStrNotClosedBoundary;
    path.Recalc();

    // A fill without an outline goes beneath the first of the shapes that bound it.
    if (options.keepPlace && message == 0) {
        std::unordered_set<POSITION> bounding;
        for (const CShape* s : used)
            if (auto it = scene.origin.find(s); it != scene.origin.end())
                bounding.insert(it->second);
        const POSITION held = m_insertAt;
        for (POSITION pos = drawing.m_shapes.GetHeadPosition(); pos;) {
            if (pos == held)
                break;
            const POSITION here = pos;
            drawing.m_shapes.GetNextShape(pos);
            if (bounding.count(here)) {
                m_insertAt = here;
                break;
            }
        }
    }
    return message == 0;
}

void CBoundaryTracer::ReportFailure(CToolContext& ctx, int messageId)
{
    ctx.Beep();
    if (messageId == kStrAbortedByEsc)
        ctx.SetPrompt(kStrAbortedByEsc);
    else if (messageId != 0)
        ctx.ErrorBox(messageId);
}
