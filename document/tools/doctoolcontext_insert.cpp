// The document side of bringing shapes in: the merge drawing, the merge load, what placing
// needs, the merge of layers and pad definitions, and the undo step of the insertion.
#include <algorithm>
#include <vector>

#include "board/pad.h"
#include "document/core/insertplacement.h"
#include "document/core/orladoc.h"
#include "document/core/docids.h"
#include "document/core/orladoc_file.h"
#include "document/settings/drawdisplay.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/insertids.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/view.h"
#include "shapes/drawing/paddefinitions.h"
#include "shell/commandids.h"
#include "shell/kvappbase.h"
#include "shell/kvmdiframe.h"

namespace {
constexpr int kBoardForeignLayer = 32519;   // "Drawing" of the board editions
// The most distinct colours looked at when the custom colours are filled.
constexpr int kMaxCollectedColours = 256;

// The colours the shapes use fill the drawing's free custom colours; the colour dialog offers
// them from then on.
void AddCustomColours(CDrawSet& settings, const CShapeList& shapes)
{
    std::vector<COLORREF> colours;
    int count = 0;
    shapes.CollectColours(colours, &count, kMaxCollectedColours);
    if (settings.AddCustomColours(colours) == 0)
        return;
    COLORREF* saved = CColorDialog::GetSavedCustomColors();
    std::copy(settings.m_customColours.begin(), settings.m_customColours.end(), saved);
}
}  // namespace

CDrawing& CDocToolContext::MergeDrawing() { return m_doc.Insertion().drawing; }

void CDocToolContext::LoadMergeFile(int titleId, int extensionId, int filterId)
{
    // Each command keeps the folder its dialog was last left in.
    int filterIndex = 0;
    static_cast<void>(m_doc.ImportWithDialog(kFileTypeMerge, titleId, extensionId, filterId, FALSE,
                                             &m_doc.FileState().importSettings.folder, &filterIndex,
                                             FileFolderKind::Drawings));
}

bool CDocToolContext::LoadPictureFile(int titleId, int extensionId, int filterId)
{
    if (!m_doc.EnsureLayerVisible())
        return false;
    static_cast<void>(m_doc.ImportWithDialog(kFileTypeImport, titleId, extensionId, filterId, TRUE,
                                             &m_doc.FileState().importSettings.folder,
                                             &m_doc.FileState().importSettings.bitmapFilterIndex, FileFolderKind::Pictures));
    return true;
}

void CDocToolContext::SavePictureFile(int titleId, int extensionId, int filterId)
{
    m_doc.ToolState().curTool = kCmdExportBitmap;
    // A picture has no drawing-file form: the file type chosen must not change the form the
    // next drawing export writes.
    const int partial = m_doc.FileState().partialSave;
    static_cast<void>(m_doc.ExportWithDialog(kFileTypeExport, titleId, extensionId, filterId, &m_doc.FileState().exportFolder,
                                             &m_doc.FileState().importSettings.bitmapExportFilterIndex, nullptr,
                                             FileFolderKind::Pictures));
    m_doc.FileState().partialSave = partial;
    m_doc.ToolState().curTool = kCmdSelectATool;
    m_doc.SetPrompt(IDS_SELECT_A_TOOL);
    m_doc.ShowHelpMessage(kCmdSelectATool);
}

void CDocToolContext::SaveComponentFile(int titleId, int extensionId, int filterId, bool selectedOnly)
{
    m_doc.ToolState().curTool = kCmdSaveAsComponent;
    // A component is a whole drawing file, of the selection or of everything.
    const int partial = m_doc.FileState().partialSave;
    m_doc.FileState().partialSave = 0;
    m_doc.Insertion().selectedOnly = selectedOnly ? 1 : 0;
    auto* frame = dynamic_cast<CKVMDIFrame*>(m_doc.Frame());
    static_cast<void>(m_doc.ExportWithDialog(kFileTypeExport, titleId, extensionId, filterId,
                                             frame ? &frame->SaveLibraryFolder : &m_doc.FileState().exportFolder, nullptr,
                                             nullptr, FileFolderKind::Drawings));
    m_doc.Insertion().selectedOnly = 0;
    m_doc.FileState().partialSave = partial;
    m_doc.ToolState().curTool = kCmdSelectATool;
    m_doc.SetPrompt(IDS_SELECT_A_TOOL);
    m_doc.ShowHelpMessage(kCmdSelectATool);
}

CInsertPlacement CDocToolContext::InsertPlacement()
{
    CInsertPlacement p;
    for (CView* view : m_doc.GetViews())
        if (auto* link = dynamic_cast<CDocViewLink*>(view)) {
            CDRect visible;
            if (link->VisibleRect(&visible)) {
                p.visible = visible;
                p.hasVisible = true;
                break;
            }
        }
    p.auxPoint = m_doc.ToolState().auxPoint;
    const CDrawSet& set = m_doc.m_drawSet;
    p.origin = set.m_origin;
    p.insertOrigin = m_doc.Insertion().origin;
    p.gridLock = set.m_gridLock != 0;
    p.stepLock = set.m_stepLock != 0;
    p.gridX = set.m_gridX;
    p.gridY = set.m_gridY;
    p.stepX = set.m_stepX;
    p.stepY = set.m_stepY;
    if (set.m_gridAngleKind != kGridOrthogonal)
        p.skewedAxes = &set;
    const CShPreset& sheet = set.m_sheet;
    const bool guide = sheet.m_guideX > 0.0 && sheet.m_guideY > 0.0 &&
                       sheet.m_width - sheet.m_guideX >= sheet.m_guideWidth &&
                       sheet.m_height - sheet.m_guideY >= sheet.m_guideHeight;
    p.fitTarget = guide ? CDRect(sheet.m_guideX, sheet.m_guideY + sheet.m_guideHeight,
                                 sheet.m_guideX + sheet.m_guideWidth, sheet.m_guideY)
                        : CDRect(0.0, sheet.m_height, sheet.m_width, 0.0);
    p.sheetHeight = sheet.m_height;
    if (const CDrawDisplay* display = m_doc.Display())
        p.pasteGrouping = display->m_pasteGrouping;
    const CKVAppBase* app = CKVAppBase::Current();
    p.foreignLayer = app && app->Profile.IsBoardEdition() ? kBoardForeignLayer : m_doc.CurrentLayer();
    return p;
}

bool CDocToolContext::MergeInsertedStyles()
{
    // The copper layers take this drawing's board colours, the shapes their layers' styles.
    if (const CDrawDisplay* display = m_doc.Display())
        m_doc.Insertion().drawing.m_layers.SetBoardLayerColours(display->m_solderColour, display->m_componentColour,
                                                     display->m_bothSidesColour);
    m_doc.Insertion().drawing.m_shapes.ApplyLayerStyle(&m_doc.m_drawing.m_layers);
    m_doc.UndoRecord().layersMerged = true;
    const bool madeVisible = m_doc.m_drawing.MergeLayersAndLineTypes(&m_doc.Insertion().drawing) != 0;
    // Pad definitions of a kind and name the drawing has already give way to the drawing's;
    // the others move over.
    CShapeList& pads = m_doc.m_drawing.m_padDefinitions;
    pads.MergePadDefinitions(&m_doc.Insertion().drawing.m_padDefinitions,
                             [](const CShape& held, const CShape& incoming) {
                                 const auto* a = dynamic_cast<const CPad*>(&held);
                                 const auto* b = dynamic_cast<const CPad*>(&incoming);
                                 return a && b ? a->IsSamePadType(*b) : FALSE;
                             });
    // The merged shapes and the pad tools take their styles from the drawing's definitions.
    CPadDefinitions definitions(pads);
    m_doc.Insertion().drawing.m_shapes.UpdatePadStyle(&definitions);
    m_doc.m_drawVar.UpdatePadStyles(&definitions);
    return madeVisible;
}

void CDocToolContext::InsertShapes(CShapeList& shapes, bool redrawAll)
{
    m_doc.ClearUndo();
    m_doc.ClearSelection();
    for (POSITION pos = shapes.GetHeadPosition(); pos;) {
        CShape* shape = shapes.GetNextShape(pos);
        if (!shape)
            continue;
        m_doc.m_drawing.AddShape(shape);
        m_doc.UndoRecord().added.AddShape(shape);
        m_doc.Selection().AddShape(shape);
    }
    shapes.RemoveAll();
    AddCustomColours(m_doc.m_drawSet, m_doc.m_drawing.m_shapes);
    m_doc.SetPrompt(kPromptInsertDrawing);
    if (redrawAll)
        m_doc.RedrawAllViews();
    else
        m_doc.DrawListInViews(&m_doc.Selection(), 0);
    m_doc.SetUndoAvailable(TRUE);
    m_doc.MarkModified(TRUE);
}

void CDocToolContext::CheckMissingFonts() { m_doc.CheckMissingFonts(); }

void CDocToolContext::FinishInsertion()
{
    m_doc.Insertion().drawing.DeleteContents();
    m_doc.SelectNoTool(TRUE);
    m_doc.SetPrompt(IDS_SELECT_A_TOOL);
    // Chosen through the frame as a user would: routed straight to the drawing, the selection
    // tool never started, and its prompt never showed beside the handles.
    if (m_doc.Selection().HasShapes())
        if (CDocFrameLink* frame = m_doc.Frame())
            frame->EndCurrentTool(0);
}
