/*
 * Turns the writer's pending tool change into a question for the operator and stores the answer
 * back in the writer. BuildChangeRequest only reads the device and the writer, choosing between a
 * tool, a pressure and a pen prompt. AskPenOrToolChange shows that request and maps the answer to
 * the skip flag and a return code.
 */
#include "output/changeprompts.h"

#include "output/devicelists.h"
#include "output/millertool.h"
#include "output/odevice.h"
#include "output/outputjob.h"
#include "output/plotterlanguage.h"
#include "output/plottersetup.h"
#include "platform/base/messageservice.h"

namespace {

// Force set by hand: the operator changes the pressure with the pen.
constexpr int kForceSetByHand = writer::kPressureByWalks;

// The colour of the group the writer stopped before: its pen or tool record knows it.
COLORREF NextGroupColour(const CPlotterLanguage& writer)
{
    // dynamic_cast of a null record gives null, so with no next record both tests fail and the
    // colour is 0.
    if (const auto* pen = dynamic_cast<const CPlotterPen*>(writer.m_pNextToolRec))
        return pen->m_colour;
    if (const auto* tool = dynamic_cast<const CMillerStep*>(writer.m_pNextToolRec))
        return tool->m_colour;
    return 0;
}

}  // namespace

CChangeRequest BuildChangeRequest(const CODevice& device, const CPlotterLanguage& writer)
{
    CChangeRequest request;
    request.colour = NextGroupColour(writer);
    request.number = writer.m_nNextTool;
    if (device.m_nKind != kDevicePenPlotter && device.m_nKind != kDeviceCutter) {
        request.kind = ChangePromptKind::Tool;
        return request;
    }
    // Null when the device's drawing set-up is of another class; the uses below test for that.
    const auto* setup = dynamic_cast<const CPlotterSetup*>(device.GetDrawingSetup());
    request.plotterSetup = setup;
    request.pass = writer.m_nNextPass;
    // Tested before the cutter pens, so a cutter with hand-set force gets the pressure prompt and
    // keeps its number shown.
    if (device.m_nPressureControl == kForceSetByHand) {
        request.kind = ChangePromptKind::PenPressure;
        request.pressure = writer.m_dForce;
        return request;
    }
    request.kind = ChangePromptKind::Pen;
    const BOOL cutterPen = device.m_nKind == kDeviceCutter && setup &&
                           (request.number == setup->m_nCutterNumber || request.number == setup->m_nCreaseToolNumber);
    if (cutterPen) {
        request.showNumber = FALSE;
        // When one number serves both jobs, cutting wins: with cutter 3 and creasing tool 3,
        // request 3 gives FALSE.
        request.creasingTool = request.number == setup->m_nCreaseToolNumber && request.number != setup->m_nCutterNumber;
        return request;
    }
    // The operator picks the pen by what the pen list says it looks like.
    if (setup)
        if (const CPlotterPen* listed = setup->m_pens.FindById(request.number))
            request.colour = listed->m_colour;
    return request;
}

int AskPenOrToolChange(const CODevice& device, CPlotterLanguage& writer, COutputPrompts& prompts)
{
    const CChangeRequest request = BuildChangeRequest(device, writer);
    MessageBeep(MB_ICONEXCLAMATION);
    switch (prompts.AskChange(request)) {
    case OutputAnswer::Continue:
        writer.m_bSkipTool = FALSE;
        return 0;
    case OutputAnswer::Skip:
        writer.m_bSkipTool = TRUE;
        return 0;
    case OutputAnswer::Abort:
        break;
    }
    // Abort leaves the writer's skip flag as it was.
    return 1;
}
