#pragma once
// The boundary tools: Boundary Fill, Clip Path by Boundary and the contours of a traced region
// find the closed region around a click with the boundary tracer.
#include "document/core/tool.h"

class CToolContext;

class CBoundaryTools final : public CTool {
public:
    // A trace that found no boundary: a beep, and the message that tells why (an Esc stop
    // stays on the prompt line; 0: nothing was located, nothing told).
    static void ReportTraceFailure(CToolContext& ctx, int messageId);
};
