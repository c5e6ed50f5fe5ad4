#pragma once
// The dialogs that look after the program's own fonts on disk: Manage Fonts (rename, delete,
// share), Rename Font, the question whether a font is shared, and Save As Font.
#include "dialogs/text/textbuttons.h"
#include "shell/kvdialog.h"
#include "text/fontfolders.h"
#include "text/text.h"

class CRenameFontDlg : public CKVDialog {
    DECLARE_DYNAMIC(CRenameFontDlg)
public:
    explicit CRenameFontDlg(CWnd* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    CString m_name;
};

class CFontShareDlg : public CKVDialog {
    DECLARE_DYNAMIC(CFontShareDlg)
public:
    explicit CFontShareDlg(CWnd* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    int m_shared = 0;
};

class CManageKVFontsDlg : public CKVDialog {
    DECLARE_DYNAMIC(CManageKVFontsDlg)
public:
    explicit CManageKVFontsDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

    // The folders as the dialog opened; tests give their own.
    fontfolders::Folders m_folders;
    CString m_selected;

private:
    void ListFonts(int select);
    void ReadSelection();
    void UpdateButtons();
    void OnSelectionChanged();
    void OnRename();
    void OnDelete();
    void OnShare();
    void Refuse(int messageId);

    CShowFontButton m_preview;
    CText m_sample;
};

class CSaveKVFontDlg : public CKVDialog {
    DECLARE_DYNAMIC(CSaveKVFontDlg)
public:
    explicit CSaveKVFontDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    fontfolders::Folders m_folders;
    CString m_name;
    int m_share = 0;
    // After OK: the file the font is to be written to.
    std::filesystem::path m_target;
};
