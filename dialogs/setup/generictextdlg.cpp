/*
 * Builds the notice from its template and sets its help prompt, leaving the buttons to the base
 * class.
 */
#include "dialogs/setup/generictextdlg.h"

IMPLEMENT_DYNAMIC(CGenericText, CKVDialog)

CGenericText::CGenericText(CWnd* parent) : CKVDialog(kGenericTextTemplate, parent)
{
    HelpPromptId = kGenericTextPrompt;
}
