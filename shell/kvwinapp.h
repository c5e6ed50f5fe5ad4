#pragma once
// The application base of the program on the framework's application class: the edition
// profile and the application-wide settings of CKVAppBase (built first, so that the
// application is named by the edition's title), the message boxes through the main frame,
// the rule that an untouched first drawing gives way to an opened file, the command line,
// the clipboard formats, the printer and the services that need windows.
#include <vector>

#include "platform/ui/winapp.h"
#include "shell/commandlineinfo.h"
#include "shell/kvappbase.h"

class CComboBox;
class CDC;
class CBitmap;
class CListBox;
class CKVMDIFrame;
class CPrintDialog;
class CWnd;
struct LOGFONT;

// What CloseUntouchedDocument did.
enum KVUntouchedResult : int {
    kUntouchedNothingDone = 0,
    kUntouchedWayClear = 1,
    kUntouchedCancelled = 2,
};

class CKVWinApp : public CKVAppBase, public CWinApp {
    DECLARE_DYNAMIC(CKVWinApp)
public:
    CKVWinApp();
    ~CKVWinApp() override;

    static CKVWinApp* Current();

    // The main frame when it is the program's frame base; none before it exists.
    CKVMDIFrame* GetKVMainFrame() const;

    CDrawDisplay* GetFrameRecord() override;
    CDrawSet* GetDrawSet() override;
    BOOL GetDefaultColours(COLORREF& first, COLORREF& second, COLORREF& third) override;

    // Boxes go through the main frame, which disables the tool boxes around them.
    int MessageBoxId(int messageId, int promptId, UINT type, UINT helpContext) override;
    int MessageBoxText(const CString& text, int promptId, UINT type, UINT helpContext) override;

    // A file opened while the only window holds the untouched first new drawing replaces it.
    int CloseUntouchedDocument();
    // After each successful open: once per run, the menu customisation is applied again.
    void OnFirstDocumentOpened(int rebuild);

    // A file that opened joins the recent-file list.
    virtual void AddToRecentFileList(const CString& path) {}
    // An entry whose file has gone leaves the list.
    virtual void RemoveFromRecentFileList(const CString& path) {}
    // The recent files, the latest first.
    virtual std::vector<CString> RecentFileList() const { return {}; }

    // Registers the program's clipboard formats and chooses the active own one.
    void RegisterClipboardFormats();

    // The framework's print dialog; the document compares its layout with the printer after.
    int DoPrintDialog(CPrintDialog& dialog);
    // Takes the system's default printer when the application holds none or the default.
    void RefreshDefaultPrinter();
    const CString& PrinterName() const { return m_printerName; }
    BOOL PrinterIsDefault() const { return m_printerIsDefault; }
    // Chooses a named printer (not the default) as the print set-up does.
    void SetPrinterName(const CString& name);

    // TRUE when no installed face has the font's face name (and without a main window).
    BOOL IsSystemFontMissing(const LOGFONT& font) const;
    // Draws a bitmap leaving out the pixels of the key colour.
    void DrawTransparentBitmap(CDC* dc, int x, int y, int width, int height, CBitmap& bitmap, int sourceX,
                               int sourceY, COLORREF keyColour, BOOL forceMasking);
    // Waits until a key, the left or the right button is pressed, and takes it off the queue.
    static void WaitForKeyOrClick();

    // Fills a combo box or list box with the program's own vector fonts; returns the count.
    int ListOwnFonts(CWnd& control, BOOL comboBox, BOOL markShared);
    // The vector fonts the active drawing names that were missing when it was read; empty
    // without a drawing.
    virtual std::vector<CString> MissingFontsOfActiveDocument() const;

    // The command line of the run without the program name: a list, or the entry point's
    // argv, read when start-up parses it (the toolkit takes its own options out first).
    void SetCommandLine(std::vector<CString> parameters);
    void SetCommandLine(int argc, char** argv);
    std::vector<CString> CommandLine() const;
    void ParseCommandLine(CCommandLineInfo& info) const { info.ParseCommandLine(CommandLine()); }
    // Opens, prints or creates what the command line asks for; FALSE ends the start-up.
    BOOL ProcessShellCommand(const CCommandLineInfo& info);

    // How the main frame is first shown.
    int m_nCmdShow = SW_SHOWNORMAL;

private:
    std::vector<CString> m_commandLine;
    int m_argc = 0;
    char** m_argv = nullptr;
    CString m_printerName;
    BOOL m_printerIsDefault = FALSE;
};
