// File/Make PCB on a drawing view: the output dialog in board mode, the document's tool paths
// of each side on the make layers, and a job per side through the view.
#include "dialogs/output/outputdlgids.h"
#include "document/core/makepcbconst.h"
#include "document/core/orladoc.h"
#include "output/odevices.h"
#include "output/odevicesetup.h"
#include "shapes/core/shapeconst.h"
#include "view/cncoutput_view.h"
#include "view/orlaview.h"

namespace {

int MakeLayerOf(int side) { return side == kPcbSideSolder ? kLayerMakeSolderSide : kLayerMakeComponentSide; }

// The wait cursor of a side's calculation ends however the calculation does.
class CWaitForPath {
public:
    CWaitForPath(COrlaDoc& doc, int prompt) : m_doc(doc) { m_doc.BeginWait(TRUE, prompt, 0); }
    ~CWaitForPath() { m_doc.BeginWait(FALSE, 0, 0); }
    CWaitForPath(const CWaitForPath&) = delete;
    CWaitForPath& operator=(const CWaitForPath&) = delete;

private:
    COrlaDoc& m_doc;
};

class CViewMakePcbSite : public CViewOutputSite<CMakePcbSite> {
public:
    explicit CViewMakePcbSite(COrlaView& view) : CViewOutputSite(view, kTemplateMakeBoard) {}

    void ClearSelection() override
    {
        if (COrlaDoc* doc = Doc())
            doc->ClearSelection();
    }
    void ResetWorkLists() override
    {
        if (COrlaDoc* doc = Doc())
            doc->ResetWorkLists();
    }
    const void* CurrentDeviceId() override { return GetDeviceList().GetCurrentDevice(); }
    void ShowPromptLines(int promptId, int helpId) override
    {
        if (COrlaDoc* doc = Doc())
            doc->SetPromptAndHelp(promptId, helpId);
    }
    void AdoptDeviceSetup() override
    {
        const CODevice* device = GetDeviceList().GetCurrentDevice();
        if (device && device->GetDrawingSetup())
            device->GetDrawingSetup()->AdoptDeviceSetup(*device);
    }
    BOOL ToolPathsValid() override { return Doc() && Doc()->Output().toolPathsValid; }
    void SetToolPathsValid(BOOL valid) override
    {
        if (COrlaDoc* doc = Doc())
            doc->Output().toolPathsValid = valid;
    }
    BOOL AskBeforeRegenerating() override { return outputframe::AsksBeforeRegenerating(); }
    BOOL HasToolPathShapes() override
    {
        COrlaDoc* doc = Doc();
        if (!doc)
            return FALSE;
        CShapeList found;
        doc->m_drawing.m_shapes.CollectOnLayer(kLayerMakeSolderSide, &found);
        doc->m_drawing.m_shapes.CollectOnLayer(kLayerMakeComponentSide, &found);
        return found.GetCount() > 0;
    }
    void DeleteToolPaths() override
    {
        if (COrlaDoc* doc = Doc())
            doc->m_drawing.DeleteToolPaths();
    }
    int MakeToolPath(int productionMethod, int side) override
    {
        COrlaDoc* doc = Doc();
        if (!doc)
            return 0;
        // The side calculation reads the board choices from the tool variables.
        doc->m_drawVar.m_fullCopperRemoval = View().MakePcbValues().fullCopperRemoval ? 1 : 0;
        CWaitForPath wait(*doc, side == kPcbSideSolder ? kStrMakingSolderSide : kStrMakingComponentSide);
        return doc->MakePCBToolPath(productionMethod, side);
    }
    int CollectSide(int side) override
    {
        COrlaDoc* doc = Doc();
        if (!doc)
            return 0;
        doc->m_drawing.m_shapes.CollectOnLayer(MakeLayerOf(side), &doc->Selection());
        const int count = doc->Selection().GetCount();
        if (count > 0) {
            // While board making runs the view shows the selection alone: the side about to go.
            doc->UpdateSelectionSummary();
            View().Invalidate(TRUE);
            View().UpdateWindow();
        }
        return count;
    }
    void SetBoardMaking(BOOL on) override { View().SetBoardMaking(on); }
    int CountCopperOutsideSheet(int productionMethod, int side) override
    {
        COrlaDoc* doc = Doc();
        return doc ? doc->CountCopperOutsideSheet(productionMethod, side) : 0;
    }
    BOOL RunTurnOverDialog() override { return outputframe::RunTurnOverDialog(&View()); }
    void Repaint() override
    {
        outputframe::Repaint();
        View().Invalidate(TRUE);
        View().UpdateWindow();
    }
    int RunDialog(COutputRunValues& values, CMakePcbValues& board) { return m_common.RunOutputDialog(values, &board); }

private:
    COrlaDoc* Doc() { return m_common.Doc(); }
    COrlaView& View() { return m_common.View(); }
};

}  // namespace

void COrlaView::OnMakePCB()
{
    // The dialog starts from the board choices the drawing remembers; a stored method this
    // program does not know starts as the first.
    int shownMethod = m_makePcbValues.productionMethod;
    if (const COrlaDoc* doc = GetDocument()) {
        const int stored = doc->m_drawVar.m_pcbMakeOption;
        shownMethod = stored >= kPcbSolderSideOnly && stored <= kPcbLaminated ? stored : kPcbSolderSideOnly;
        m_makePcbValues.productionMethod = shownMethod;
        m_makePcbValues.fullCopperRemoval = doc->m_drawVar.m_fullCopperRemoval != 0;
    }
    CViewMakePcbSite site(*this);
    CMakePcbCommand(site, m_outputOptions, m_makePcbValues)
        .OnMakePCB([&site](COutputRunValues& values, CMakePcbValues& board) { return site.RunDialog(values, board); });
    if (COrlaDoc* doc = GetDocument()) {
        // The method is saved with the drawing: a new one confirmed is a change to save.
        if (m_makePcbValues.productionMethod != shownMethod) {
            doc->m_drawVar.m_pcbMakeOption = m_makePcbValues.productionMethod;
            doc->SetModifiedFlag(TRUE);
        }
        doc->m_drawVar.m_fullCopperRemoval = m_makePcbValues.fullCopperRemoval ? 1 : 0;
    }
}
