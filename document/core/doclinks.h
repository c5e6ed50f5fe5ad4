#pragma once
// What the document asks of its main frame and of its views. The document never paints and
// never owns a window: the main frame (which keeps the event code of the running tool and
// routes commands to the active document) and every view of the document implement these
// interfaces beside their window classes; the document finds them with a cast of the main
// window and of each view. Tests give the document a frame of their own.
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CDPoint;
class CDRect;
class CDrawDisplay;
class CShape;
class CShapeList;
class CDPointList;

class CDocFrameLink {
public:
    virtual ~CDocFrameLink() = default;

    // The event field of the tool protocol.
    virtual int GetToolEvent() const = 0;
    virtual void SetToolEvent(int event) = 0;
    // Whether Ctrl was held at the last button press (the alternate flag).
    virtual BOOL IsAlternate() const { return FALSE; }
    // The tool the frame shows as current (its tool boxes).
    virtual int GetCurrentToolId() const = 0;
    // Sends a command synchronously; the frame routes it to the active document.
    virtual void SendCommand(UINT id) = 0;
    // Ends the current tool, back to Select Objects with the selection kept.
    virtual void EndCurrentTool(int option) = 0;

    virtual CDrawDisplay* GetFrameSettings() = 0;
    // Whether the frame offers a command (menu customisation); TRUE when it does not filter.
    virtual BOOL OffersCommand(int) const { return TRUE; }
    // Back to the folder the program started in (file dialogs move the current folder).
    virtual void RestoreCurrentFolder() {}

    virtual void SetPrompt(int stringId) {}
    virtual void SetPromptText(const CString& text) {}
    virtual void SetHelpMessage(int stringId) {}
    virtual void ClearEntryFields() {}
    virtual void ShowPathState(int pathState, int segKind) {}
    virtual void SetUndoButton(int undo, int redo) {}
    virtual void RefreshToolPalette() {}
    // The edit mode box and the character-design box, shown or hidden as the drawing now calls
    // for them.
    virtual void ShowEditModeBox(BOOL show) {}
    virtual void ShowFontDesignBox(BOOL show) {}
    virtual void RefreshLayerBoxes() {}
    // The bottom information area: point, reference point and origin.
    virtual void ShowCoordinates(const CDPoint& point, const CDPoint& ref, const CDPoint& origin) {}
    virtual void ShowSelectionSummary() {}
    // Message box with a string id; returns the button pressed (IDYES, IDNO, IDOK ...).
    virtual int MessageBoxId(int stringId, UINT type) { return 0; }
    // The same with the caption of a string id.
    virtual int MessageBoxTitled(int stringId, int titleId, UINT type) { return MessageBoxId(stringId, type); }
    virtual void Beep() {}
    virtual void SetWaitCursor(BOOL on) {}
    // Whether a calculation holds the wait cursor up.
    virtual BOOL IsWaiting() const { return FALSE; }
    // The warning that a drawing just read names fonts this system lacks.
    virtual void ShowMissingFonts(const std::vector<CString>& outlineFonts, const std::vector<CString>& vectorFonts) {}
};

class CDocViewLink {
public:
    virtual ~CDocViewLink() = default;

    // Invalidates the device rectangle of a drawing-unit rectangle widened by margins in
    // pixels (left, right, bottom, top as seen on the screen); mode set: update at once.
    virtual int RedrawRect(const CDRect& rect, int mode, int left, int right, int bottom, int top) = 0;
    virtual int RedrawAll() = 0;
    // Shows the drawing's sheet whole and paints again.
    virtual int ZoomToLayout() { return RedrawAll(); }
    virtual int UpdateNow() { return 0; }
    virtual int RefreshView() { return 0; }
    virtual int ResetRubberBand() { return 0; }
    // Draws curves stepped within these many pixels (the second while dragging); 1 and 1
    // draw them as finely as the device can.
    virtual int Rescale(int /*step1*/, int /*step2*/) { return 0; }
    // Shows the node handles of the list's shapes, the selected points among them marked.
    virtual int DrawNodeHandles(CShapeList* list, CDPointList* selected) { return 0; }
    // Draws the rubber band of the current kind to the point.
    virtual int ShowPoint(const CDPoint& point) { return 0; }
    // Puts the mouse cursor onto the snapped point at the next move.
    virtual void RequestCursorMove() {}
    // Drawing units per device pixel of the view, for the attach aperture.
    virtual double UnitsPerPixel() const { return 1.0; }
    // The part of the drawing the view shows, in drawing units; FALSE when it has none.
    virtual BOOL VisibleRect(CDRect* /*rect*/) const { return FALSE; }
};
