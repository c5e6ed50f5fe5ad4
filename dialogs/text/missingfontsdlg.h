#pragma once
// Missing Fonts!: the warning that a drawing just read names outline faces or Korvane fonts
// this system does not have, with the names of each kind in a list of its own.
#include <vector>

#include "shell/kvdialog.h"

class CMissingFontsDlg : public CKVDialog {
    DECLARE_DYNAMIC(CMissingFontsDlg)
public:
    CMissingFontsDlg(const std::vector<CString>& outlineFonts, const std::vector<CString>& vectorFonts,
                     CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

    std::vector<CString> m_outlineFonts;
    std::vector<CString> m_vectorFonts;
};
