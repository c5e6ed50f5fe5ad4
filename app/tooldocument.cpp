#include "app/tooldocument.h"

#include "document/core/opentooldialog.h"
#include "document/core/orladoc.h"
#include "document/tools/attributetools.h"
#include "document/tools/doctoolcontext.h"
#include "shell/kvdialog.h"
#include "view/orlaview.h"

bool CDrawingToolDocument::Attach(CDocument* document, CView* view)
{
    m_doc = dynamic_cast<COrlaDoc*>(document);
    m_view = view;
    return m_doc != nullptr;
}

int CDrawingToolDocument::BeginTool(int command, int optionCommand, int toolKind)
{
    if (m_doc == nullptr || m_doc->SelectTool(command, optionCommand, toolKind) == 0)
        return 0;
    // The help bar names the tool however it was chosen (a key, a menu or its button).
    m_doc->ShowHelpMessage(command);
    // The frame's routing now delivers the command to the document, which runs the tool's start.
    if (CDocFrameLink* frame = m_doc->Frame())
        frame->SetToolEvent(kEventNone);
    return 1;
}

void CDrawingToolDocument::EndTool(int promptId)
{
    if (m_doc == nullptr)
        return;
    m_doc->SelectTool(kCmdSelectATool, kCmdDoesNothing, 0);
    // The selection's frame and node handles answer the select tool alone and go with it. Nothing
    // else shows a selection, so the selection goes too: Delete, Cut or a transform after Escape
    // must not act on shapes the user can no longer see chosen.
    m_doc->ShowTransformFrame(FALSE, 1, FALSE);
    m_doc->EndNodeEdit();
    m_doc->ClearSelection();
    m_doc->SetPrompt(promptId);
}

void CDrawingToolDocument::ResetTool()
{
    if (m_doc != nullptr)
        m_doc->SelectTool(kCmdSelectATool, kCmdDoesNothing, 0);
}

void CDrawingToolDocument::RefreshPalettes()
{
    if (m_doc != nullptr) {
        m_doc->UpdateNodePalette();
        m_doc->UpdateDesignPalette();
    }
}

void CDrawingToolDocument::FollowFrame(BOOL place)
{
    // A dialog without a place of its own is a modal one, which the frame cannot move.
    CKVDialog* dlg = COpenToolDialog::Dialog();
    if (m_doc == nullptr || dlg == nullptr || !dlg->IsWindow() || dlg->Position == nullptr)
        return;
    if (place)
        dlg->SavePosition();
    else
        dlg->RestorePosition();
}

int CDrawingToolDocument::GetCommandState(int id)
{
    if (m_doc == nullptr)
        return kCommandAvailable;
    if (m_doc->ToolState().curTool == id)
        return kCommandChecked;
    return m_doc->GetCommandState(id);
}

BOOL CDrawingToolDocument::IsCommandAllowed(int id) { return m_doc == nullptr || m_doc->IsCommandEnabled(id); }

int CDrawingToolDocument::EnterTypedPoint(const CString& first, const CString& second, int entryType)
{
    auto* view = dynamic_cast<COrlaView*>(m_view);
    if (view == nullptr || m_doc == nullptr || view->GetDocument() != m_doc)
        return 0;
    return view->EnterTypedPoint(first, second, entryType);
}

void CDrawingToolDocument::ChooseTopAreaItem(int controlId, int itemData, CString& layerName)
{
    if (m_doc != nullptr)
        m_doc->Tools().Get<CAttributeTools>().OnTopAreaLayerChoice(ContextOf(*m_doc), controlId, itemData, layerName);
}

CDrawSet* CDrawingToolDocument::GetDrawSet() { return m_doc != nullptr ? &m_doc->m_drawSet : nullptr; }

// Whether ending a one-shot command goes back to Select Objects (a selection it made then shows
// its frame) rather than to no tool.
BOOL CDrawingToolDocument::HasShapeOnVisibleLayer() { return m_doc != nullptr && !m_doc->NothingVisible(); }

std::vector<CString> CDrawingToolDocument::MissingVectorFonts()
{
    return m_doc != nullptr ? m_doc->FileState().missingVectorFonts : std::vector<CString>{};
}

int CDrawingToolDocument::CurrentTool(CDocument* document)
{
    const auto* doc = dynamic_cast<COrlaDoc*>(document);
    return doc != nullptr ? doc->ToolState().curTool : kCmdSelectATool;
}

const CUnits* CDrawingToolDocument::UnitsOf(CDocument* document)
{
    const auto* doc = dynamic_cast<COrlaDoc*>(document);
    return doc != nullptr ? &doc->m_drawSet.m_units : nullptr;
}
