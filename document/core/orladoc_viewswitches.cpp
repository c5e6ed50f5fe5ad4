// The View menu's display switches the document owns: the grid and the origin marker, which
// copper side is drawn on top, X-ray mode, and whether the PCB make layers are drawing layers.
#include "document/core/cmdstateids.h"
#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/layer.h"
#include "shapes/core/layerprofile.h"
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
    // The menus and tool boxes offer the make-layer commands only while the switch is on.
    if (auto* main = dynamic_cast<CMainFrame*>(KVMainFrame()))
        main->UpdateMakeLayerCommands();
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

void COrlaDoc::DrawXRayOutlines(CDrawParams* paint, const CShapeList* exclude)
{
    const CDrawDisplay* display = Display();
    const int passMode = ForegroundPassMode();
    if (!paint || !display || !display->m_xRayMode || passMode == kPassAllAtOnce)
        return;
    // The side underneath shows through the one on top as its outlines.
    CDrawParams xray(*paint);
    xray.m_passMode = passMode;
    xray.m_layerFilter = passMode == kPassComponentFirst ? kLayerComponentSide : kLayerSolderSide;
    xray.m_drawMode = kDrawOutlineOnly;
    xray.m_pLineTypes = &m_drawing.m_lineTypes;
    xray.m_pPadDefinitions = &m_drawing.m_padDefinitions;
    m_drawing.m_shapes.DrawExcept(&xray, exclude);
    paint->CopyState(xray);
}
