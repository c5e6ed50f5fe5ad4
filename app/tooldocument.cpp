#include "app/tooldocument.h"

#include "document/core/orladoc.h"

bool CDrawingToolDocument::Attach(CDocument* document)
{
    m_doc = dynamic_cast<COrlaDoc*>(document);
    return m_doc != nullptr;
}

int CDrawingToolDocument::BeginTool(int command, int optionCommand, int toolKind)
{
    if (m_doc == nullptr || m_doc->SelectTool(command, optionCommand, toolKind) == 0)
        return 0;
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
    m_doc->SetPrompt(promptId);
}

void CDrawingToolDocument::ResetTool()
{
    if (m_doc != nullptr)
        m_doc->SelectTool(kCmdSelectATool, kCmdDoesNothing, 0);
}

int CDrawingToolDocument::GetCommandState(int id)
{
    return m_doc != nullptr && m_doc->m_curTool == id ? 1 : 0;
}

CDrawSet* CDrawingToolDocument::GetDrawSet() { return m_doc != nullptr ? &m_doc->m_drawSet : nullptr; }

int CDrawingToolDocument::CurrentTool(CDocument* document)
{
    const auto* doc = dynamic_cast<COrlaDoc*>(document);
    return doc != nullptr ? doc->m_curTool : kCmdSelectATool;
}
