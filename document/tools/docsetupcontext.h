/*
 * Declares the adapter through which setup commands reach a document without depending on its
 * class. Each override works on the one document given at construction, and the object keeps no
 * state besides that reference, so making a new one for every command loses nothing.
 */
#pragma once
// The document's side of the setup context; made on the stack for each command.
#include "document/tools/setupcontext.h"

class COrlaDoc;

class CDocSetupContext : public CSetupContext {
public:
    explicit CDocSetupContext(COrlaDoc& doc) : m_doc(doc) {}

    CDrawSet& Settings() override;
    CDrawVar& Variables() override;
    CDrawDisplay* Display() override;
    double DrawingScale() const override;
    void UpdateSheetGeometry() override;
    int RunModal(CDialog& dialog) override;
    void SendCommand(UINT id) override;
    void UpdateAllViews() override;
    void RedrawAllViews() override;
    void RescaleViews() override;
    void RefreshToolPalette() override;
    void MarkModified() override;
    void StoreCustomColours() override;
    CKVMDIFrame* MainFrame() override;
    void BeginWait(int promptId) override;
    void EndWait() override;
    void EndCurrentTool() override;
    int QueryPrinterSheet() override;
    int QueryPrintSetupSheet() override;
    void TakeCurrentDevice() override;
    void ZoomToLayout() override;
    CDrawing* Drawing() override;
    CFontDesignState* FontDesign() override;
    CDocOutputOptions* OutputOptions() override;
    CDocPrintValues* PrintValues() override;
    int* DisplayMode() override;
    double OutputSheetWidth() const override;
    double OutputSheetHeight() const override;
    CODevice* CurrentDevice() override;
    CIntersectParams* IntersectParams() override;
    CODevices* DeviceList() override;

private:
    // Not owned: the document must outlive the context, and pointers into the document taken
    // through the getters last only as long as the document does.
    COrlaDoc& m_doc;
};
