// The document's tool context: the tool option dialogs.
#include "document/core/orladoc.h"
#include "document/tools/doctoolcontext.h"
#include "document/tools/tooldialogexchange.h"
#include "shell/kvdialog.h"

// Links the tool option dialogs to their document: SettingsTool gives the tool concerned,
// MakeSettingsDialog hands the caller a dialog to own, ExchangeSettings brings dialog and document
// together, and ReapplySettings passes on whether anything changed.
CToolBox& CDocToolContext::Tools() { return m_doc.Tools(); }
int CDocToolContext::SettingsTool() const { return m_doc.ToolState().dialogTool; }

std::unique_ptr<CKVDialog> CDocToolContext::MakeSettingsDialog(int settingsId)
{
    return MakeToolDialog(m_doc, settingsId);
}

void CDocToolContext::ExchangeSettings(int settingsId, CKVDialog& dialog, bool apply)
{
    ExchangeToolDialog(m_doc, settingsId, dialog, apply);
}

void CDocToolContext::ReapplySettings(bool changed) { m_doc.ReapplyTool(FALSE, changed ? TRUE : FALSE); }
