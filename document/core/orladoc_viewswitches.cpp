// The View menu's display switches the document owns: the grid and the origin marker, which
// copper side is drawn on top, X-ray mode, and whether the PCB make layers are drawing layers.
#include "document/core/cmdstateids.h"
#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "shapes/core/drawparams.h"
#include "shapes/drawing/layer.h"
#include "shapes/drawing/layerprofile.h"
#include "shapes/core/shapeconst.h"
#include "shell/commandids.h"
#include "shell/kvappbase.h"
#include "shell/kvdialog.h"
#include "shell/mainframe.h"

using namespace cmdstate;

namespace {

// A stored switch may hold any number; toggling brings it back to 0 or 1.
int Toggled(int value) { return (value + 1) % 2; }

// Which copper side the tool variables put on top.
constexpr int kForegroundSolder = 1;
constexpr int kForegroundComponent = 2;

bool IsMakeLayer(int id) { return id == kLayerMakeSolderSide || id == kLayerMakeComponentSide; }

} // namespace

void COrlaDoc::InstallViewSwitchCommands()
{
    OnCommandId(kViewGrid, [this] { OnViewGrid(); });
    OnCommandId(kViewOrigin, [this] { OnViewOrigin(); });
    OnCommandId(kViewSolderOnTop, [this] { SetForegroundSide(kForegroundSolder); });
    OnCommandId(kViewComponentOnTop, [this] { SetForegroundSide(kForegroundComponent); });
    OnCommandId(kViewXRay, [this] { OnXRayMode(); });
    OnCommandId(kCmdPcbMakeLayers, [this] { OnPcbMakeLayers(); });
}

void COrlaDoc::OnViewGrid()
{
    m_drawSet.m_gridVisible = Toggled(m_drawSet.m_gridVisible);
    RefreshToolPalette();
    RedrawAllViews();
}

void COrlaDoc::OnViewOrigin()
{
    m_drawSet.m_originVisible = Toggled(m_drawSet.m_originVisible);
    RedrawOrigin();
    MarkModified(TRUE);
}

void COrlaDoc::SetForegroundSide(int side)
{
    m_drawVar.m_foregroundSide = side;
    RedrawAllViews();
    MarkModified(TRUE);
}

void COrlaDoc::OnXRayMode()
{
    CDrawDisplay* display = Display();
    if (!display)
        return;
    display->m_xRayMode = display->m_xRayMode ? 0 : 1;
    RedrawAllViews();
    MarkModified(TRUE);
}

void COrlaDoc::OnPcbMakeLayers()
{
    CDocFrameLink* frame = Frame();
    if (frame)
        frame->EndCurrentTool(0);
    ClearSelection();
    CLayerProfile& profile = LayerProfile();
    profile.makeLayersAsDrawing = profile.makeLayersAsDrawing ? FALSE : TRUE;
    if (CKVAppBase* app = CKVAppBase::Current())
        app->MakeLayer = profile.makeLayersAsDrawing ? 1 : 0;
    if (!profile.makeLayersAsDrawing) {
        m_drawing.m_layers.SetMakeLayersState(0, 0);
        // A make layer cannot stay the layer new drawing goes to once it is no drawing layer.
        if (IsMakeLayer(m_drawVar.m_drawingLayer))
            m_drawVar.m_drawingLayer = kLayerSilkScreen;
    }
    // The menus and tool boxes offer the make-layer commands only while the switch is on: they
    // are built again with them or without them.
    if (auto* main = dynamic_cast<CMainFrame*>(KVMainFrame())) {
        main->UpdateMakeLayerCommands();
        main->ApplyMenuCustomisation(TRUE);
    }
    if (frame)
        frame->RefreshLayerBoxes();
    RefreshToolPalette();
    RedrawAllViews();
    MarkModified(TRUE);
}

int COrlaDoc::ForegroundPassMode() const
{
    // The side drawn first ends underneath.
    switch (m_drawVar.m_foregroundSide) {
    case kForegroundSolder: return kPassComponentFirst;
    case kForegroundComponent: return kPassSolderFirst;
    default: return kPassAllAtOnce;
    }
}

bool COrlaDoc::DrawsCopperSeeThrough() const
{
    const CDrawDisplay* display = Display();
    return display && display->m_xRayMode != 0;
}

void COrlaDoc::DrawFillsExceptCopper(CDrawParams* paint, const CShapeList* exclude)
{
    if (!paint)
        return;
    // The copper sides keep only their outlines, so each side shows through the other.
    CDrawParams fills(*paint);
    fills.m_drawMode = kDrawFillOnly;
    fills.m_passMode = kPassComponentFirst;   // any layer-pass mode: the filters pick the layers
    fills.m_pLineTypes = &m_drawing.m_lineTypes;
    fills.m_pPadDefinitions = &m_drawing.m_padDefinitions;
    for (int filter : {static_cast<int>(kLayerFilterOthers), static_cast<int>(kLayerPicture)}) {
        fills.m_layerFilter = filter;
        if (m_drawing.m_shapes.DrawExcept(&fills, exclude))
            break;
    }
    paint->CopyState(fills);
}
