#pragma once
// The Setup menu's drawing-aid, layout and print option commands. Each copies its values from
// their owner into a dialog, runs it modally and, only after OK, writes them back and makes
// the change visible. The family keeps nothing between commands.
#include "document/core/tool.h"
#include "platform/base/wintypes.h"

class CSetupContext;

class CSetupCommands final : public CTool {
public:
    // Setup > Drawing > Grid and Step.
    void OnSetupGrid(CSetupContext& ctx);
    // The settings commands of the drawing-aid buttons switch their aid on first; it stays on
    // when the dialog is cancelled.
    void OnGridSettings(CSetupContext& ctx);
    void OnGridLockSettings(CSetupContext& ctx);
    void OnStepLockSettings(CSetupContext& ctx);

    // Setup > Customise > Cursor.
    void OnSetupCursor(CSetupContext& ctx);
    // Setup > Drawing > Attach, and the attach button's settings command (attach on first).
    void OnSetupAttach(CSetupContext& ctx);
    void OnAttachSettings(CSetupContext& ctx);
    // Setup > Drawing > Coordinate Origin.
    void OnSetupOrigin(CSetupContext& ctx);
    // Setup > Drawing > Scale: 1 after OK, else 0.
    int RunScaleDialog(CSetupContext& ctx);
    void OnSetupScale(CSetupContext& ctx) { RunScaleDialog(ctx); }
    // The application's print offsets and fine-line treatment, and the device output offsets.
    void OnPrintOptions(CSetupContext& ctx);
    void OnCncOffset(CSetupContext& ctx);
    // Setup > Drawing > Layout: the drawing's sheet. 1 after OK, else 0.
    int RunLayoutDialog(CSetupContext& ctx);
    void OnSetupLayout(CSetupContext& ctx);
    // Setup > Workpiece: the size of a mill's material becomes the sheet and its design guide.
    // 1 after OK, else 0.
    int RunWorkpieceDialog(CSetupContext& ctx);
    void OnSetupWorkpiece(CSetupContext& ctx) { RunWorkpieceDialog(ctx); }
    // After the printer was changed: offers the printer's page as the drawing's sheet when the
    // two differ. 0 when the printer's page could not be measured.
    int CheckLayoutAgainstPrinter(CSetupContext& ctx);
    void AfterPrintSetup(CSetupContext& ctx) { CheckLayoutAgainstPrinter(ctx); }

    // Before a print (forOutput 0) or a device output (1) of a drawing larger than the paper
    // or the working area: fit or tile, crop marks, border and the range of tiles. rotated: the
    // drawing goes out turned a quarter; printBoard: the board print's wording. The dialog's
    // result; the job goes on only after OK (1).
    int RunTileOptions(CSetupContext& ctx, BOOL forOutput, BOOL rotated, BOOL printBoard);

    // Setup > Customise > Marquee Box: the selection box's handles and colours.
    void OnSetupMarquee(CSetupContext& ctx);

    // Setup > Customise > Redraw: how the drawing is redrawn and which aids it shows.
    void OnSetupRedraw(CSetupContext& ctx);

    // Setup > Customise > Drawing Area: the sheet area, design guide, origin and font frame.
    void OnSetupDrawingArea(CSetupContext& ctx);

    // Setup > Drawing > Canvas: the drawing's background fill over its sheet.
    void OnSetupCanvas(CSetupContext& ctx);

    // Setup > Customise > Advanced Settings: the frame's information text, help messages,
    // tool bar and icons, and how each output renders.
    void OnSetupAdvanced(CSetupContext& ctx);

    // The tolerances of the document's geometric queries (curve expansion).
    void OnCurveExpansion(CSetupContext& ctx);

    // Setup > Customise > Operation: the program-wide operation and output options.
    void OnSetupOperation(CSetupContext& ctx);
};
