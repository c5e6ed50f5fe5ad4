/*
 * Shows two lists of missing font names, copied from the caller at construction and put into their
 * list boxes when the dialog opens.
 */
#include "dialogs/text/missingfontsdlg.h"

#include "dialogs/text/fontdlgids.h"
#include "platform/ui/controls.h"

IMPLEMENT_DYNAMIC(CMissingFontsDlg, CKVDialog)

namespace {

// Does nothing when the control is absent or is not a list box, and leaves out empty names, which
// would show as blank rows.
void FillNames(CWnd* control, const std::vector<CString>& names)
{
    auto* list = dynamic_cast<CListBox*>(control);
    if (!list)
        return;
    for (const CString& name : names)
        if (!name.IsEmpty())
            list->AddString(name.c_str());
}

}  // namespace

CMissingFontsDlg::CMissingFontsDlg(const std::vector<CString>& outlineFonts, const std::vector<CString>& vectorFonts,
                                   CWnd* parent)
    : CKVDialog(kTemplateMissingFonts, parent), m_outlineFonts(outlineFonts), m_vectorFonts(vectorFonts)
{
    HelpPromptId = kPromptMissingFonts;
}

BOOL CMissingFontsDlg::OnInitDialog()
{
    const BOOL result = CKVDialog::OnInitDialog();
    // The two kinds must keep their own lists, as nothing in a row tells them apart.
    FillNames(GetDlgItem(kCtlMissingOutlineFonts), m_outlineFonts);
    FillNames(GetDlgItem(kCtlMissingVectorFonts), m_vectorFonts);
    return result;
}
