#pragma once
// Steps that tools of several families take alike.
#include "document/core/docids.h"
#include "document/core/toolcontext.h"

// The tool is done: its handler ends it.
inline void FinishTool(CToolContext& ctx)
{
    ctx.SetStep(kFinishedStep);
    ctx.EndTool();
}

// A step that locates a shape goes on at a click only; Cancel there ends the tool.
inline bool ClickedOrEnded(CToolContext& ctx)
{
    const int event = ctx.Event();
    if (event == kEventCancel) {
        FinishTool(ctx);
        return false;
    }
    return event == kEventLeftDown;
}
