#pragma once
// What the Setup menu's commands need of their document: the settings they copy into a dialog
// and write back after OK, and the follow-ups that make a change visible (views, tool palette,
// the modified mark). The document implements it (docsetupcontext.cpp); the commands never
// include the document's own header.
#include "platform/base/wintypes.h"

class CDialog;
class CDrawing;
class CFontDesignState;
class CIntersectParams;
class CODevice;
class CODevices;
struct CDocOutputOptions;
struct CDocPrintValues;
class CDrawDisplay;
class CDrawSet;
class CDrawVar;
class CKVMDIFrame;

class CSetupContext {
public:
    virtual ~CSetupContext() = default;

    virtual CDrawSet& Settings() = 0;
    virtual CDrawVar& Variables() = 0;
    // The display settings the main frame holds; null without a frame.
    virtual CDrawDisplay* Display() = 0;
    // The drawing scale factor, and its recomputation (with the sheet rectangles) from the
    // scale of the settings.
    virtual double DrawingScale() const = 0;
    virtual void UpdateSheetGeometry() = 0;

    // Runs a dialog modally through the main frame: its result.
    virtual int RunModal(CDialog& dialog) = 0;
    // Sends a command to the main frame, which routes it to the active document.
    virtual void SendCommand(UINT id) = 0;

    virtual void UpdateAllViews() = 0;
    virtual void RedrawAllViews() = 0;
    // Every view takes the display settings' redraw steps.
    virtual void RescaleViews() {}
    virtual void RefreshToolPalette() = 0;
    virtual void MarkModified() = 0;
    // The colour dialog's saved custom colours become the drawing's.
    virtual void StoreCustomColours() = 0;
    // The main frame with its window options; null without one.
    virtual CKVMDIFrame* MainFrame() { return nullptr; }
    // A wait with its prompt, and its end, which brings the prompt before it back.
    virtual void BeginWait(int promptId) {}
    virtual void EndWait() {}
    // The main frame ends the current tool.
    virtual void EndCurrentTool() {}
    // Measures the current printer's page into the printer sheet: 1 when it could be measured.
    virtual int QueryPrinterSheet() { return 0; }
    // Measures the page Print Setup chose into the printer sheet, which is the page a print
    // goes on when no printer can be measured: 1 when there is one.
    virtual int QueryPrintSetupSheet() { return 0; }
    // The document takes the output devices' current device as its own.
    virtual void TakeCurrentDevice() {}
    // Shows the whole sheet in the active view.
    virtual void ZoomToLayout() {}
    // The drawing itself (its canvas, line types); null without one.
    virtual CDrawing* Drawing() { return nullptr; }
    // The drawing's font, designed on the Font Grid; null without a document.
    virtual CFontDesignState* FontDesign() { return nullptr; }
    // The drawing's print and output options, and where the last print measured the paper;
    // null without a document.
    virtual CDocOutputOptions* OutputOptions() { return nullptr; }
    virtual CDocPrintValues* PrintValues() { return nullptr; }
    // The document's display mode (0 fills then outlines, 1 each shape whole, 2 outlines only),
    // which the screen, prints and device output follow; null without a document.
    virtual int* DisplayMode() { return nullptr; }
    // The sheet as it comes out, in mm (the sheet over the drawing scale).
    virtual double OutputSheetWidth() const { return 0.0; }
    virtual double OutputSheetHeight() const { return 0.0; }
    // The tolerances of the document's geometric queries; null without a document.
    virtual CIntersectParams* IntersectParams() { return nullptr; }
    // The output devices' current device; null when there is none.
    virtual CODevice* CurrentDevice() { return nullptr; }
    // The devices the user lays sheets out for and sends drawings to.
    virtual CODevices* DeviceList() { return nullptr; }
};
