// The Setup menu's option commands: each id goes to one entry of the setup family, run with a
// setup context of the document. A line stands where a document command handler stood; the
// handler's name is kept in its comment.
#include "document/tools/setuptable.h"

#include "document/core/orladoc.h"
#include "document/tools/docsetupcontext.h"
#include "document/tools/setupcommands.h"
#include "document/tools/setupids.h"
#include "shell/printsetupids.h"

namespace {

void Add(COrlaDoc& doc, UINT id, void (CSetupCommands::*entry)(CSetupContext&))
{
    COrlaDoc* target = &doc;
    doc.OnCommandId(id, [target, entry] {
        CDocSetupContext ctx(*target);
        (target->Tools().Get<CSetupCommands>().*entry)(ctx);
    });
}

}  // namespace

void InstallSetupOptionCommands(COrlaDoc& doc)
{
    using namespace setupcmd;
    Add(doc, kGridCoordinates, &CSetupCommands::OnSetupGrid);        // COrlaDoc::OnSetupGrid
    Add(doc, kGridAndStep, &CSetupCommands::OnSetupGrid);            // COrlaDoc::OnSetupGrid
    Add(doc, kGridAndStepShort, &CSetupCommands::OnSetupGrid);       // COrlaDoc::OnSetupGrid
    Add(doc, kGridSettings, &CSetupCommands::OnGridSettings);        // COrlaDoc::OnGridSettings
    Add(doc, kGridLockSettings, &CSetupCommands::OnGridLockSettings);   // COrlaDoc::OnGridLockSettings
    Add(doc, kStepLockSettings, &CSetupCommands::OnStepLockSettings);   // COrlaDoc::OnStepLockSettings
    Add(doc, kCursor, &CSetupCommands::OnSetupCursor);               // COrlaDoc::OnSetupCursor
    Add(doc, kAttach, &CSetupCommands::OnSetupAttach);               // COrlaDoc::OnSetupAttach
    Add(doc, kAttachShort, &CSetupCommands::OnSetupAttach);          // COrlaDoc::OnSetupAttach
    Add(doc, kAttachSettings, &CSetupCommands::OnAttachSettings);    // COrlaDoc::OnAttachSettings
    Add(doc, kOrigin, &CSetupCommands::OnSetupOrigin);               // COrlaDoc::OnSetupOrigin
    Add(doc, kScale, &CSetupCommands::OnSetupScale);                 // COrlaDoc::RunScaleDialog
    Add(doc, kPrintOptions, &CSetupCommands::OnPrintOptions);        // COrlaDoc::OnPrintOptions
    Add(doc, kPrintOptionsSetup, &CSetupCommands::OnPrintOptions);   // COrlaDoc::OnPrintOptionsCommand
    Add(doc, kCncOffset, &CSetupCommands::OnCncOffset);              // COrlaDoc::OnCncOffset
    Add(doc, kCncOffsetSetup, &CSetupCommands::OnCncOffset);         // COrlaDoc::OnCncOffset
    Add(doc, kOperation, &CSetupCommands::OnSetupOperation);         // COrlaDoc::OnSetupOperation
    Add(doc, kMarquee, &CSetupCommands::OnSetupMarquee);             // COrlaDoc::OnSetupMarquee
    Add(doc, kRedraw, &CSetupCommands::OnSetupRedraw);               // COrlaDoc::OnSetupRedraw
    Add(doc, kAdvanced, &CSetupCommands::OnSetupAdvanced);           // COrlaDoc::OnSetupAdvanced
    Add(doc, kCurveExpansion, &CSetupCommands::OnCurveExpansion);    // COrlaDoc::OnCurveExpansion
    Add(doc, kCanvas, &CSetupCommands::OnSetupCanvas);               // COrlaDoc::OnSetupCanvas
    Add(doc, kDrawingArea, &CSetupCommands::OnSetupDrawingArea);     // COrlaDoc::OnSetupDrawingArea
    Add(doc, kLayout, &CSetupCommands::OnSetupLayout);               // COrlaDoc::RunLayoutDialog
    Add(doc, kLayoutShort, &CSetupCommands::OnSetupLayout);          // COrlaDoc::RunLayoutDialog
    Add(doc, kPaperSize, &CSetupCommands::OnSetupLayout);            // COrlaDoc::RunLayoutDialog
    Add(doc, kWorkpiece, &CSetupCommands::OnSetupWorkpiece);         // COrlaDoc::RunWorkpieceDialog
    Add(doc, kCmdAfterPrintSetup, &CSetupCommands::AfterPrintSetup); // COrlaDoc::AfterPrintSetup
}
