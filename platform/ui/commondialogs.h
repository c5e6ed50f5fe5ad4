#pragma once
// The common dialogs: file open and save, colour, font and print set-up. Each runs the
// toolkit's own dialog; under a test's modal hook (CModalDialogHook) the hook answers instead
// and sets the result through the Set...Result calls.
#include <array>
#include <memory>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/filefolderkind.h"

// File dialog flags.
enum : DWORD {
    OFN_READONLY = 0x00000001,
    OFN_OVERWRITEPROMPT = 0x00000002,
    OFN_HIDEREADONLY = 0x00000004,
    OFN_NOCHANGEDIR = 0x00000008,
    OFN_SHOWHELP = 0x00000010,
    OFN_ENABLETEMPLATE = 0x00000040,
    OFN_ALLOWMULTISELECT = 0x00000200,
    OFN_PATHMUSTEXIST = 0x00000800,
    OFN_FILEMUSTEXIST = 0x00001000,
    OFN_EXPLORER = 0x00080000,
};

// One entry of a filter string "desc|pattern|desc|pattern||"; patterns are ';'-separated.
struct FileFilter {
    CString description;
    std::vector<CString> patterns;
};
// Splits a filter string; entries without a pattern are dropped.
std::vector<FileFilter> ParseFileFilter(const char* filter);
// The name a file dialog lists for a filter: the description with its patterns in brackets,
// which the toolkit reads them from. A description that already ends in its own patterns
// ("Plenara Files (*.osd)") is not given them twice.
CString FileFilterName(const FileFilter& filter);
// The extension a save dialog gives a name typed without one while the filter is chosen: that of
// the filter's first pattern ("*.dxf" gives "dxf"), or the dialog's default extension when the
// pattern names no single extension ("*.*").
CString SaveExtension(const FileFilter& filter, const CString& defaultExt);

class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* parent) : CDialog(0, parent) {}
};

class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    CFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                CWnd* parent = nullptr);

    int DoModal() override;

    CString GetPathName() const { return m_path; }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    BOOL IsOpenDialog() const { return m_bOpenFileDialog; }
    const std::vector<FileFilter>& GetFilters() const { return m_filters; }

    // What the framework keeps in its open-file record.
    struct OpenFileName {
        DWORD Flags = 0;
        DWORD nFilterIndex = 1;      // 1-based in and out
        CString lpstrInitialDir;
        CString lpstrTitle;
        CString lpstrDefExt;
        CString lpstrFile;
        // With OFN_ENABLETEMPLATE: the program's dialog template whose controls extend the
        // dialog. This object is then the extension's window (its controls answer GetDlgItem,
        // OnInitDialog runs when it is built) inside the common dialog; a template that holds
        // the placeholder control 1119 sits beside the file list, any other below it.
        UINT nTemplateId = 0;
        // Which last folder the dialog starts in and keeps.
        FileFolderKind folderKind = FileFolderKind::Drawings;
    } m_ofn;

    // A test hook's answer: the chosen path (and, when not 0, the filter index chosen).
    void SetResult(const char* path, DWORD filterIndex = 0);

    // The folder of the last file of the kind chosen in a file dialog of the run. A dialog whose
    // own folder is not given or does not exist starts there, else in the folder of the drawing
    // being worked on, else in the drawings' last folder, else in the user's documents folder,
    // else in the home folder, never in the working folder the program happened to start in.
    static CString GetLastFolder(FileFolderKind kind);
    static void SetLastFolder(FileFolderKind kind, const CString& folder);

    // Extended dialogs: while the dialog runs GetPathName answers the file selected in the
    // list (empty for none or a folder), and each change of it calls OnFileNameChange.
    virtual void OnFileNameChange() {}
    // Selects a file in the list as the user does (tests and the program's own choices).
    void SelectFile(const char* path);
    // The common dialog around a running extension; nullptr otherwise.
    CWnd* GetCommonDialog() const { return m_common.get(); }

private:
    int RunExtended();

    BOOL m_bOpenFileDialog;
    std::vector<FileFilter> m_filters;
    CString m_path;
    std::unique_ptr<CWnd> m_common;
};

// The placeholder control of an extension template that stands for the common dialog's own
// controls.
inline constexpr UINT kFileDialogPlaceholderId = 1119;

enum : DWORD { CC_RGBINIT = 0x1, CC_FULLOPEN = 0x2, CC_ANYCOLOR = 0x100 };

class CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    int DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF colour) { m_cc.rgbResult = colour; }
    // The sixteen custom colours the colour dialog remembers for the whole run.
    static std::array<COLORREF, 16> clrSavedCustom;
    static COLORREF* GetSavedCustomColors() { return clrSavedCustom.data(); }

    struct ChooseColor {
        COLORREF rgbResult = 0;
        DWORD Flags = 0;
        COLORREF* lpCustColors = nullptr;
        CString title;
    } m_cc;

    void SetResult(COLORREF colour) { m_cc.rgbResult = colour; }
};

// A logical font as the font dialog fills it in (the font fields the program reads).
struct UiLogFont {
    int lfHeight = 0;
    int lfWeight = 400;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    CString lfFaceName;
};

enum : DWORD { CF_SCREENFONTS = 0x1, CF_EFFECTS = 0x100, CF_INITTOLOGFONTSTRUCT = 0x40, CF_TTONLY = 0x40000, CF_SHOWHELP = 0x4 };

class CFontDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFontDialog)
public:
    explicit CFontDialog(const UiLogFont* initial = nullptr, DWORD flags = CF_SCREENFONTS, CWnd* parent = nullptr);
    int DoModal() override;
    CString GetFaceName() const { return m_lf.lfFaceName; }
    int GetSize() const { return m_pointSize10; }   // tenths of a point
    BOOL IsBold() const { return m_lf.lfWeight >= 600; }
    BOOL IsItalic() const { return m_lf.lfItalic != 0; }
    const UiLogFont& GetLogFont() const { return m_lf; }
    void SetResult(const UiLogFont& font) { m_lf = font; }
    // The TrueType (scalable outline) faces installed, sorted.
    static std::vector<CString> TrueTypeFaces();

    DWORD m_flags;

private:
    UiLogFont m_lf;
    int m_pointSize10 = 0;
};

enum : DWORD { PD_PRINTSETUP = 0x40, PD_RETURNDC = 0x100 };

class CPrintDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL printSetupOnly, DWORD flags = 0, CWnd* parent = nullptr);
    ~CPrintDialog() override;
    int DoModal() override;
    CString GetDeviceName() const { return m_deviceName; }
    BOOL IsLandscape() const { return m_landscape ? TRUE : FALSE; }
    int GetCopies() const { return m_copies; }
    void SetResult(const char* deviceName, BOOL landscape, int copies = 1);
    // The file the pages go to when the user chose to print to a file; empty for the printer.
    CString GetOutputFile() const { return m_outputFile; }
    void SetOutputFile(const char* path) { m_outputFile = CString(path); }

private:
    BOOL m_printSetupOnly;
    DWORD m_flags;
    CString m_deviceName;
    CString m_outputFile;
    bool m_landscape = false;
    int m_copies = 1;
};
