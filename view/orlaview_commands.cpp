// The view's command table: the zoom commands, the tool events sent from the menus, attach
// and radial lock, and redraw.
#include "dialogs/setup/zoommagdlg.h"
#include "document/core/orladoc.h"
#include "output/outputjobids.h"
#include "view/devicesdialog_view.h"
#include "view/orlaview.h"

namespace {

// Tool-box zoom commands end the running tool; their menu twins leave it running.
void EndToolFromBox(COrlaView& view)
{
    if (COrlaDoc* doc = view.GetDocument(); doc && doc->Frame())
        doc->Frame()->EndCurrentTool(0);
}

// A zoom from the menu leaves the tool running, so its palette shows the zoom it now works at.
void RefreshPalettesFromMenu(COrlaView& view)
{
    if (COrlaDoc* doc = view.GetDocument(); doc && doc->Frame())
        doc->Frame()->RefreshToolPalette();
}

}  // namespace

void COrlaView::InstallCommands()
{
    auto zoom = [this](UINT boxId, UINT menuId, auto action) {
        OnCommandId(boxId, [this, action] {
            action();
            EndToolFromBox(*this);
        });
        if (menuId != 0)
            OnCommandId(menuId, [this, action] {
                action();
                RefreshPalettesFromMenu(*this);
            });
    };
    zoom(kCmdZoomLastBox, kCmdZoomLastMenu, [this] { ZoomLast(); });
    zoom(kCmdZoomAllBox, kCmdZoomAllMenu, [this] { ZoomAll(); });
    zoom(kCmdZoomMediaBox, kCmdZoomMediaMenu, [this] { ZoomToRect(MediaRect()); });
    zoom(kCmdZoomBoardBox, kCmdZoomBoardMenu, [this] { ZoomToRect(MediaRect()); });
    zoom(kCmdZoomDesignGuide, 0, [this] { ZoomToRect(DesignGuideRect()); });
    zoom(kCmdZoomSelectionBox, kCmdZoomSelectionMenu, [this] { ZoomSelection(); });
    OnCommandId(kCmdZoomIn, [this] { ZoomBoxTool(); });
    OnCommandId(kCmdZoomMagnification, [this] {
        ZoomByFactor();
        EndToolFromBox(*this);
    });
    OnCommandId(kCmdZoomPlus, [this] {
        ZoomScaled(kZoomInFactor);
        RefreshPalettesFromMenu(*this);
    });
    OnCommandId(kCmdZoomMinus, [this] {
        ZoomScaled(kZoomOutFactor);
        RefreshPalettesFromMenu(*this);
    });

    OnCommandId(kCmdViewCancel, [this] { SendEvent(kViewEventCancel); });
    OnCommandId(kCmdShowDialog, [this] { SendEvent(kViewEventShowDialog); });
    OnCommandId(kCmdResetRelative, [this] { SendEvent(kViewEventResetRelative); });
    OnCommandId(kCmdAttach, [this] {
        EraseRubberBand();
        if (COrlaDoc* doc = GetDocument())
            doc->ToggleAttach();
    });
    OnCommandId(kCmdRadialLock, [this] {
        COrlaDoc* doc = GetDocument();
        if (!doc)
            return;
        doc->ToggleRadialLock();
        CDPoint snapped = m_cursorPoint;
        doc->OnMouseMoveSnap(snapped, m_viewRect, &m_screen, 0);
    });
    OnCommandId(kCmdRedrawViews, [this] {
        // The same redraw as the one that ends a silhouette preview, which this also ends.
        m_bSilhouettePreview = FALSE;
        COrlaDoc* doc = GetDocument();
        if (!doc) {
            Invalidate(TRUE);
            return;
        }
        const int savedPrompt = doc->ToolState().curPrompt;
        doc->SetPrompt(kPromptRedrawing);
        Invalidate(TRUE);
        UpdateWindow();
        if (CDocFrameLink* frame = doc->Frame())
            frame->RefreshToolPalette();
        doc->SetPrompt(savedPrompt);
    });
    InstallPrintCommands();
    InstallClipboardCommands();
    OnCommandId(ID_FILE_CNC_OUTPUT, [this] { OnCNCOutput(); });
    OnCommandId(ID_FILE_MAKE_PCB, [this] { OnMakePCB(); });
    InstallDeviceCommands(*this);
}
