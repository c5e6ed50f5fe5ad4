/*
 * Answers what the setup commands ask of a document by passing each call on to the document, its
 * output settings, its frame window or the device lists. Settings, variables and output values are
 * handed out as references or pointers to the document's own members, so a dialog that writes
 * through them changes the document at once; redrawing and marking it modified are separate calls.
 * Calls that need the frame do nothing, or give null, when the document has none.
 */
#include "document/tools/docsetupcontext.h"

#include <algorithm>

#include "document/core/orladoc.h"
#include "document/settings/globalobjects.h"
#include "document/tools/setupids.h"
#include "document/tools/tooldialogrun.h"
#include "platform/ui/commondialogs.h"
#include "shell/kvmdiframe.h"

CDrawSet& CDocSetupContext::Settings() { return m_doc.m_drawSet; }
CDrawVar& CDocSetupContext::Variables() { return m_doc.m_drawVar; }
CDrawDisplay* CDocSetupContext::Display() { return m_doc.Display(); }
double CDocSetupContext::DrawingScale() const { return m_doc.m_scale; }
void CDocSetupContext::UpdateSheetGeometry() { m_doc.UpdateSheetGeometry(TRUE); }
int CDocSetupContext::RunModal(CDialog& dialog) { return RunToolDialogModal(dialog); }

void CDocSetupContext::SendCommand(UINT id)
{
    if (CDocFrameLink* frame = m_doc.Frame())
        frame->SendCommand(id);
}

void CDocSetupContext::UpdateAllViews() { m_doc.UpdateAllViews(nullptr); }
void CDocSetupContext::RedrawAllViews() { m_doc.RedrawAllViews(); }
void CDocSetupContext::RescaleViews() { m_doc.RescaleViews(); }
void CDocSetupContext::RefreshToolPalette() { m_doc.RefreshToolPalette(); }
void CDocSetupContext::MarkModified() { m_doc.MarkModified(TRUE); }

void CDocSetupContext::StoreCustomColours()
{
    const COLORREF* saved = CColorDialog::GetSavedCustomColors();
    auto& colours = m_doc.m_drawSet.m_customColours;
    // The count comes from the document's array, which therefore must not be longer than the
    // sixteen colours MFC keeps.
    std::copy(saved, saved + colours.size(), colours.begin());
}

// Null both without a frame and when the frame is of another class, so callers must test it.
CKVMDIFrame* CDocSetupContext::MainFrame() { return dynamic_cast<CKVMDIFrame*>(m_doc.Frame()); }
void CDocSetupContext::BeginWait(int promptId) { m_doc.BeginWait(TRUE, promptId, 0); }
void CDocSetupContext::EndWait() { m_doc.BeginWait(FALSE, 0, 0); }

void CDocSetupContext::EndCurrentTool()
{
    if (CDocFrameLink* frame = m_doc.Frame())
        frame->EndCurrentTool(0);
}

int CDocSetupContext::QueryPrinterSheet() { return m_doc.QueryPrinterSheet(); }
int CDocSetupContext::QueryPrintSetupSheet() { return m_doc.QueryPrintSetupSheet(); }

void CDocSetupContext::TakeCurrentDevice()
{
    if (CODevices* devices = DeviceList())
        if (const CODevice* current = devices->GetCurrentDevice())
            m_doc.Output().device.CopyFrom(*current);
}

CODevices* CDocSetupContext::DeviceList() { return &OfferedDevices(); }

void CDocSetupContext::ZoomToLayout()
{
    const bool guide = m_doc.m_drawSet.m_layoutSource == kLayoutSourceBoardArea;
    SendCommand(guide ? setupcmd::kZoomDesignGuide : setupcmd::kZoomMedia);
}

CDrawing* CDocSetupContext::Drawing() { return &m_doc.m_drawing; }
CFontDesignState* CDocSetupContext::FontDesign() { return &m_doc.FontDesign(); }
CDocOutputOptions* CDocSetupContext::OutputOptions() { return &m_doc.Output().options; }
CDocPrintValues* CDocSetupContext::PrintValues() { return &m_doc.Output().printValues; }
int* CDocSetupContext::DisplayMode() { return &m_doc.Output().deviceValues.displayMode; }

// The sheet rectangle is divided by the drawing scale: a width of 400 at scale 2 gives 200. A zero
// or negative scale leaves the width undivided.
double CDocSetupContext::OutputSheetWidth() const
{
    return m_doc.m_scale > 0.0 ? m_doc.m_sheetRect.Width() / m_doc.m_scale : m_doc.m_sheetRect.Width();
}

double CDocSetupContext::OutputSheetHeight() const
{
    return m_doc.m_scale > 0.0 ? m_doc.m_sheetRect.Height() / m_doc.m_scale : m_doc.m_sheetRect.Height();
}

CODevice* CDocSetupContext::CurrentDevice()
{
    CKVGlobalObjects* objects = GlobalObjects();
    return objects ? objects->Devices.GetCurrentDevice() : nullptr;
}

CIntersectParams* CDocSetupContext::IntersectParams() { return &m_doc.m_intersect; }
