#include "document/tools/boundarytools.h"

#include "document/core/makepcbconst.h"
#include "document/core/toolcontext.h"

void CBoundaryTools::ReportTraceFailure(CToolContext& ctx, int messageId)
{
    ctx.Beep();
    if (messageId == kStrAbortedByEsc)
        ctx.SetPrompt(kStrAbortedByEsc);
    else if (messageId != 0)
        ctx.ErrorBox(messageId);
}
