// The boundary tracer: from a point the user clicks inside a region, the walk goes to the
// nearest edge and follows the region's edges round, always taking the sharpest right turn,
// until it is back where it began. The pieces walked go into a path.
//
// The walk runs over a scratch drawing of the simple pieces (lines, arcs, circles, curves) of
// every shape on an editable layer: only those kinds know a tracing step, and a rectangle or a
// path is walked along its own sides.
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "document/core/makepcbconst.h"
#include "document/core/orladoc.h"
#include "document/tools/boundaryids.h"
#include "document/tools/boundarytools.h"
#include "document/tools/doctoolcontext.h"
#include "foundation/geomconst.h"
#include "foundation/kvobject.h"
#include "shapes/compound/path.h"
#include "shapes/compound/pathconst.h"
#include "shapes/core/drawing.h"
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

BOOL COrlaDoc::TraceBoundary(CPath* path, const CDPoint& click, int* messageId, BOOL closedRequired,
                             BOOL continueAtDeadEnds, BOOL startOnOpenShape, POSITION* insertAt)
{
    int dummy = 0;
    int& message = messageId ? *messageId : dummy;
    message = 0;
    if (!path)
        return FALSE;
    CDocFrameLink* f = Frame();
    if (f)
        f->SetWaitCursor(TRUE);
    struct CursorBack {
        CDocFrameLink* f;
        ~CursorBack()
        {
            if (f)
                f->SetWaitCursor(FALSE);
        }
    } cursorBack{f};

    BoundaryScene scene;
    if (!BuildScene(m_drawing, &m_intersect, scene)) {
        message = kStrNoContinuousPath;
        return FALSE;
    }
    CDPoint located;
    CShape* edge = NearestPiece(scene.drawing, click, &m_intersect, &located);
    if (!edge)
        return FALSE;
    if (click.Distance(located) < kGeomTolerance) {
        message = kStrPointOnEdge;
        return FALSE;
    }

    // The way in: a line from the click to the edge finds the edge it meets and which way the
    // boundary runs from there.
    CShapePen construction(m_plainPen);
    CLine probe(click, located, &construction, &m_noBrush, kScratchLayer);
    CDPoint current = click;
    double param = 0.0, incoming = 0.0, turn = 0.0;
    int dir = 0, index = 0;
    CShape* probePiece = nullptr;
    CShape* next = nullptr;
    POSITION scratchPos = nullptr;
    const BOOL entered = probe.TraceBoundaryPiece(&current, &param, &dir, &scene.drawing, &probePiece, &next, &index,
                                                  FALSE, &incoming, &turn, &m_intersect, FALSE, &scratchPos);
    delete probePiece;
    if (!entered || !next) {
        message = kStrPointNearEnd;
        return FALSE;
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
                                                     continueAtDeadEnds, &incoming, &turn, &m_intersect, FALSE,
                                                     &scratchPos);
        std::unique_ptr<CShape> made(piece);
        if (made)
            made->SetPenAndBrush(m_noPen, m_noBrush);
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
                DrawShapeInViews(made.get(), 1);
                if (!made || !path->AddFlattened(made.get()))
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
            if (closedRequired && startOnOpenShape && !shape->IsClosed() && next) {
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
                    whole->SetPenAndBrush(m_noPen, m_noBrush);
                    DrawShapeInViews(whole.get(), 1);
                }
                if (!whole || !path->AddFlattened(whole.get()))
                    message = kStrNoContinuousPath;
                else
                    whole.release();
                closed = true;
            }
        } else {
            CDPoint end;
            made->GetEndPoint(&end);
            DrawShapeInViews(made.get(), 1);
            if (!path->AddFlattened(made.get()))
                message = kStrNoContinuousPath;
            else
                made.release();
            if (end.Distance(start) < kGeomTolerance && shape == firstShape) {
                closed = true;
            } else if (!closedRequired) {
                if (firstPiece && path->AddFlattened(firstPiece.get()))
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
    path->Recalc();

    // A fill without an outline goes beneath the first of the shapes that bound it.
    if (insertAt && message == 0) {
        std::unordered_set<POSITION> bounding;
        for (const CShape* s : used)
            if (auto it = scene.origin.find(s); it != scene.origin.end())
                bounding.insert(it->second);
        const POSITION held = *insertAt;
        for (POSITION pos = m_drawing.m_shapes.GetHeadPosition(); pos;) {
            if (pos == held)
                break;
            const POSITION here = pos;
            m_drawing.m_shapes.GetNextShape(pos);
            if (bounding.count(here)) {
                *insertAt = here;
                break;
            }
        }
    }
    return message == 0 ? TRUE : FALSE;
}

BOOL COrlaDoc::TraceIntoPreview(int* messageId)
{
    SetPickFlags(0, 0);
    SetPrompt(kPromptFindingBoundary);
    if (m_previewCount == 0 || !m_previews[0]) {
        m_previews[0] = new (std::nothrow) CPath(&m_noPen, &m_noBrush, CurrentLayer(), kPathDrawing);
        if (!m_previews[0]) {
            *messageId = kStrNoContinuousPath;
            return FALSE;
        }
        m_previewCount = 1;
    }
    m_previewMode = 1;
    return TraceBoundary(static_cast<CPath*>(m_previews[0]), m_eventPoint, messageId, TRUE, FALSE, FALSE,
                         &m_boundaryInsertAt);
}

void COrlaDoc::ReportTraceFailure(int messageId) { CBoundaryTools::ReportTraceFailure(ContextOf(*this), messageId); }
