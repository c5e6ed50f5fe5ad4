#pragma once
// The boundary tracer: from a point the user clicks inside a region, the walk goes to the
// nearest edge and follows the region's edges round, always taking the sharpest right turn,
// until it is back where it began. The pieces walked go into a path.
//
// One tracer serves each document (it lives in the document's tool box): the region tools trace
// through the context (CToolContext::TraceBoundaryIntoPreview), and the tracer keeps where the
// last region's first bounding shape stands, for a fill that goes beneath its boundary.
#include <functional>

#include "document/core/tool.h"
#include "platform/base/coblist.h"

class CDPoint;
class CDrawing;
class CIntersectParams;
class CPath;
class CShape;
class CToolContext;

// How a walk goes.
struct CTraceOptions {
    // Only a walk that comes back to its start finds a boundary; otherwise an open run ends
    // the path where the walk stopped.
    bool closedRequired = true;
    // At the end of an open shape the walk turns back along it instead of stopping.
    bool continueAtDeadEnds = false;
    // The walk may start on an open shape the click lies beside.
    bool startOnOpenShape = false;
    // The place of the first shape that bounds the region is kept (InsertAt).
    bool keepPlace = false;
};

class CBoundaryTracer final : public CTool {
public:
    // Traces the closed region around the click into the path (a further sub-path when the path
    // already holds one), walking the simple pieces of every shape of the drawing on an editable
    // layer. False with messageId 0 when nothing was located, else with the message that tells
    // why. Each piece found is handed to showPiece as the walk goes (the views draw it).
    bool Trace(CDrawing& drawing, CIntersectParams& params, CPath& path, const CDPoint& click,
               const CTraceOptions& options, int& messageId,
               const std::function<void(CShape*)>& showPiece = {});

    // Where the drawing's first shape bounding the regions traced with keepPlace since Forget
    // stands; null when none did. A later trace moves it only towards the head of the drawing.
    POSITION InsertAt() const { return m_insertAt; }
    void Forget() { m_insertAt = nullptr; }
    void Reset() override { Forget(); }

    // A trace that found no boundary: a beep, and the message that tells why (an Esc stop
    // stays on the prompt line; 0: nothing was located, nothing told).
    static void ReportFailure(CToolContext& ctx, int messageId);

private:
    POSITION m_insertAt = nullptr;
};
