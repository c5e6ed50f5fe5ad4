#pragma once
// A calculation on the drawing that the user may stop with Escape. While one lives, presses go
// to the abort polls instead of the windows, the polls let the windows run between steps, and
// the views keep the picture they show: the drawing may be half changed until it ends.
#include "document/core/toolcontext.h"
#include "platform/ui/capturedoperation.h"

class CEscapableCalculation {
public:
    explicit CEscapableCalculation(CToolContext& ctx) : m_ctx(ctx) { m_ctx.HoldViewPaints(true); }
    ~CEscapableCalculation() { m_ctx.HoldViewPaints(false); }
    CEscapableCalculation(const CEscapableCalculation&) = delete;
    CEscapableCalculation& operator=(const CEscapableCalculation&) = delete;

private:
    CToolContext& m_ctx;
    CCapturedOperation m_capture;
};
