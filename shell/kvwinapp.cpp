/*
 * Gives the application its shell services: colours, message boxes, printer choice, fonts,
 * clipboard formats, bitmap drawing and start-up commands. Several of them ask the main frame
 * first and fall back on the base class or an empty answer when there is none. The printer name
 * and its default flag change together, and the command line is held in one of two stores, each
 * setter emptying the other.
 */
#include "shell/kvwinapp.h"

#include <chrono>
#include <thread>

#include "platform/base/inputqueue.h"
#include "platform/base/stringtable.h"
#include "platform/gdi/cbitmap.h"
#include "platform/gdi/cdc.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/document.h"
#include "platform/ui/frame.h"
#include "platform/ui/printloop.h"
#include "shell/commandids.h"
#include "shell/framerecords.h"
#include "shell/kvmdiframe.h"
#include "shell/shellstringids.h"

IMPLEMENT_DYNAMIC(CKVWinApp, CWinApp)

namespace {
// How often WaitForKeyOrClick looks at the queue while it keeps the windows alive.
constexpr auto kInputPollInterval = std::chrono::milliseconds(10);
// The default title of a new document is its template's name with this number.
constexpr const char* kFirstUntitledNumber = "1";

std::vector<CDocument*> OpenDocuments(const CWinApp& app)
{
    // A snapshot of pointers: closing a document can leave its entry stale, so the list should not
    // be used after a close.
    std::vector<CDocument*> docs;
    for (const auto& docTemplate : app.GetDocTemplates()) {
        for (CDocument* doc : docTemplate->GetDocuments())
            docs.push_back(doc);
    }
    return docs;
}
} // namespace

// Profile is read while the CWinApp base is being built, so whatever holds it must already be
// constructed. Base order comes from the class declaration, not from this list.
CKVWinApp::CKVWinApp() : CKVAppBase(), CWinApp(Profile.Title.c_str()) {}

CKVWinApp::~CKVWinApp() = default;

CKVWinApp* CKVWinApp::Current()
{
    return dynamic_cast<CKVWinApp*>(AfxGetApp());
}

// Null when there is no main window and also when it is of another class, so callers test the
// result.
CKVMDIFrame* CKVWinApp::GetKVMainFrame() const
{
    return dynamic_cast<CKVMDIFrame*>(m_pMainWnd);
}

CDrawDisplay* CKVWinApp::GetFrameRecord()
{
    CKVMDIFrame* frame = GetKVMainFrame();
    return frame ? frame->GetFrameRecord() : nullptr;
}

BOOL CKVWinApp::GetDefaultColours(COLORREF& first, COLORREF& second, COLORREF& third)
{
    CDrawDisplay* record = GetFrameRecord();
    CFrameRecords* records = InstalledFrameRecords();
    // Both the frame's record and the installed records are needed; if one is absent, the base
    // class supplies the colours.
    if (!record || !records)
        return CKVAppBase::GetDefaultColours(first, second, third);
    COLORREF colours[3] = {};
    records->BoardColours(*record, colours);
    first = colours[0];
    second = colours[1];
    third = colours[2];
    return TRUE;
}

CDrawSet* CKVWinApp::GetDrawSet()
{
    CKVMDIFrame* frame = GetKVMainFrame();
    return frame ? frame->GetDrawSet() : nullptr;
}

int CKVWinApp::MessageBoxId(int messageId, int promptId, UINT type, UINT helpContext)
{
    if (CKVMDIFrame* frame = GetKVMainFrame())
        return frame->MessageBoxId(messageId, promptId, type, helpContext);
    return CKVAppBase::MessageBoxId(messageId, promptId, type, helpContext);
}

int CKVWinApp::MessageBoxText(const CString& text, int promptId, UINT type, UINT helpContext)
{
    if (CKVMDIFrame* frame = GetKVMainFrame())
        return frame->MessageBoxText(text, promptId, type, helpContext);
    return CKVAppBase::MessageBoxText(text, promptId, type, helpContext);
}

int CKVWinApp::CloseUntouchedDocument()
{
    const std::vector<CDocument*> docs = OpenDocuments(*this);
    if (docs.empty())
        return kUntouchedNothingDone;
    CKVMDIFrame* frame = GetKVMainFrame();
    CDocument* active = frame ? frame->GetActiveDocument() : nullptr;

    // In this mode the number of open documents does not matter; the active one is closed even if
    // it has a path or several views.
    if (frame && frame->FrameOptionA) {
        // One drawing only: the open drawing goes, after the user had the chance to save it.
        if (active == nullptr)
            return kUntouchedNothingDone;
        // A FALSE here stops the close, so the drawing stays open.
        if (!active->SaveModified())
            return kUntouchedCancelled;
        active->OnCloseDocument();
        return kUntouchedWayClear;
    }

    if (docs.size() != 1)
        return kUntouchedNothingDone;
    CDocument* doc = docs.front();
    // A second view, a saved path or a change each show that the document is in use, so it is left
    // alone.
    if (doc->GetViews().size() != 1 || !doc->GetPathName().IsEmpty() || doc->IsModified())
        return kUntouchedNothingDone;
    CString untitled;
    CDocTemplate* docTemplate = doc->GetDocTemplate();
    // A template named Drawing gives Drawing1; a document with a different title is not closed.
    if (docTemplate && docTemplate->GetDocString(untitled, CDocTemplate::docName))
        untitled += kFirstUntitledNumber;
    else
        untitled = LoadStringOrMissing(IDS_UNTITLED);
    if (doc->GetTitle() == untitled)
        doc->OnCloseDocument();
    return kUntouchedWayClear;
}

void CKVWinApp::OnFirstDocumentOpened(int rebuild)
{
    if (!FirstDocument)
        return;
    if (CKVMDIFrame* frame = GetKVMainFrame()) {
        frame->UpdateWindow();
        frame->ApplyMenuCustomisation(rebuild);
    }
    // Cleared even when there was no frame, so the menu customisation gets one chance and later
    // calls return at once.
    FirstDocument = 0;
}

void CKVWinApp::RegisterClipboardFormats()
{
    // Registering the same name again yields the same id, which lets separate programs share a
    // format. A failed registration gives 0.
    ClipboardFormats.Family = ::RegisterClipboardFormat(kClipboardFormatFamily);
    ClipboardFormats.Board = ::RegisterClipboardFormat(kClipboardFormatBoard);
    ClipboardFormats.SecondGeneration = ::RegisterClipboardFormat(kClipboardFormatSecondGeneration);
    ClipboardFormats.ChooseActiveOwn(Profile.ClipboardFormatIndex);
    // The transfer format is registered by the first copy that needs it.
    ClipboardFormats.Transfer = 0;
    ClipboardFormats.BoardProgram = ::RegisterClipboardFormat(kClipboardFormatBoardProgram);
}

int CKVWinApp::DoPrintDialog(CPrintDialog& dialog)
{
    // Set before the dialog runs, so it stays TRUE even when the user cancels.
    PrinterChanged = TRUE;
    const int answer = dialog.DoModal();
    if (answer == IDOK && !dialog.GetDeviceName().IsEmpty())
        SetPrinterName(dialog.GetDeviceName());
    return answer;
}

void CKVWinApp::SetPrinterName(const CString& name)
{
    m_printerName = name;
    // An empty name means the system default, which the next RefreshDefaultPrinter looks up.
    m_printerIsDefault = name.IsEmpty() ? TRUE : FALSE;
}

void CKVWinApp::RefreshDefaultPrinter()
{
    // A printer the user chose stays; the default follows the system, which may have changed it
    // since the last print.
    if (!m_printerName.IsEmpty() && !m_printerIsDefault)
        return;
    m_printerName = DefaultPrinterName();
    // Kept TRUE so that the next refresh asks the system again instead of treating this name as
    // the user's choice.
    m_printerIsDefault = TRUE;
}

BOOL CKVWinApp::IsSystemFontMissing(const LOGFONT& font) const
{
    // Without a main window nothing is looked up and the font counts as missing.
    if (m_pMainWnd == nullptr)
        return TRUE;
    const CString face(font.lfFaceName);
    for (const CString& installed : CFontDialog::TrueTypeFaces()) {
        // Case is ignored, so ARIAL finds Arial.
        if (installed.CompareNoCase(face) == 0)
            return FALSE;
    }
    return TRUE;
}

void CKVWinApp::DrawTransparentBitmap(CDC* dc, int x, int y, int width, int height, CBitmap& bitmap, int sourceX,
                                      int sourceY, COLORREF keyColour, BOOL forceMasking)
{
    if (dc == nullptr || width <= 0 || height <= 0)
        return;
    CDC source;
    source.CreateCompatibleDC(dc);
    CBitmap* oldSource = source.SelectObject(&bitmap);
    if (TransparentBlit && !forceMasking) {
        dc->TransparentBlt(x, y, width, height, &source, sourceX, sourceY, width, height, keyColour);
        source.SelectObject(oldSource);
        return;
    }
    // Masked drawing, for targets where the transparent transfer cannot be trusted: the
    // image is copied out, and only its pixels that differ from the key reach the target.
    CDC image;
    image.CreateCompatibleDC(dc);
    CBitmap imageBitmap;
    // Made compatible with dc, not with image: a new memory context holds a monochrome bitmap, and
    // a bitmap matched to that would lose the colours.
    imageBitmap.CreateCompatibleBitmap(dc, width, height);
    CBitmap* oldImage = image.SelectObject(&imageBitmap);
    image.BitBlt(0, 0, width, height, &source, sourceX, sourceY, SRCCOPY);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const COLORREF pixel = image.GetPixel(column, row);
            // The match is exact, so a pixel one step away from the key is drawn. A 100 by 50
            // image takes 5000 pixel reads, which makes this path the slower one.
            if (pixel != keyColour)
                dc->SetPixelV(x + column, y + row, pixel);
        }
    }
    // Selected out before the destructors run: imageBitmap is destroyed before image, and GDI does
    // not delete a bitmap that is still selected.
    image.SelectObject(oldImage);
    source.SelectObject(oldSource);
}

void CKVWinApp::WaitForKeyOrClick()
{
    // While the wait lasts, presses go to the queue instead of the windows.
    CLongOperation capture;
    MSG msg;
    for (;;) {
        // The key range includes releases as well as presses, so letting go of a key also ends the
        // wait. The message that ends it is removed from the queue.
        if (PeekMessage(&msg, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE) ||
            PeekMessage(&msg, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE) ||
            PeekMessage(&msg, WM_RBUTTONDOWN, WM_RBUTTONDOWN, PM_REMOVE))
            return;
        // Pumping lets the windows repaint during the wait, and the sleep holds the loop to at
        // most about a hundred rounds a second.
        PumpMessages();
        std::this_thread::sleep_for(kInputPollInterval);
    }
}

int CKVWinApp::ListOwnFonts(CWnd& control, BOOL comboBox, BOOL markShared)
{
    const std::vector<CString> names = OwnFontNames(markShared, MissingFontsOfActiveDocument());
    // comboBox has to match the control's real class. On a mismatch both pointers are null and
    // nothing is filled, yet the number of names is still returned.
    auto* combo = comboBox ? dynamic_cast<CComboBox*>(&control) : nullptr;
    auto* list = comboBox ? nullptr : dynamic_cast<CListBox*>(&control);
    if (combo)
        combo->ResetContent();
    if (list)
        list->ResetContent();
    for (const CString& name : names) {
        if (combo)
            combo->AddString(name.c_str());
        if (list)
            list->AddString(name.c_str());
    }
    return static_cast<int>(names.size());
}

std::vector<CString> CKVWinApp::MissingFontsOfActiveDocument() const
{
    CKVMDIFrame* frame = GetKVMainFrame();
    return frame ? frame->MissingFontsOfActiveDocument() : std::vector<CString>{};
}

void CKVWinApp::SetCommandLine(std::vector<CString> parameters)
{
    m_commandLine = std::move(parameters);
    m_argc = 0;
    m_argv = nullptr;
}

// Keeps the pointer without copying the strings, so argv must stay valid for later calls to
// CommandLine.
void CKVWinApp::SetCommandLine(int argc, char** argv)
{
    m_commandLine.clear();
    m_argc = argc;
    m_argv = argv;
}

std::vector<CString> CKVWinApp::CommandLine() const
{
    // A null m_argv marks the list as the store in use; it is returned whole, so it must not start
    // with a program name.
    if (m_argv == nullptr)
        return m_commandLine;
    std::vector<CString> parameters;
    // Starts at 1 to skip the program name: an argc of 3 gives two parameters. A null entry ends
    // the list early.
    for (int i = 1; i < m_argc && m_argv[i] != nullptr; ++i)
        parameters.emplace_back(m_argv[i]);
    return parameters;
}

BOOL CKVWinApp::ProcessShellCommand(const CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // The command is routed first, so a handler found there takes the place of OnFileNew.
        if (!OnCmdMsg(ID_FILE_NEW, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr ? TRUE : FALSE;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName.c_str()) != nullptr ? TRUE : FALSE;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        // Print and end: the frame stays hidden.
        m_nCmdShow = SW_HIDE;
        // SendMessage returns after the command has been handled, so the print request is dealt
        // with before FALSE goes back. A failed open also gives FALSE, so the result does not tell
        // the two apart.
        if (OpenDocumentFile(info.m_strFileName.c_str()) != nullptr && m_pMainWnd != nullptr)
            m_pMainWnd->SendMessage(WM_COMMAND, kCmdFilePrintDirect);
        return FALSE;
    case CCommandLineInfo::FileDDE:
    case CCommandLineInfo::FileNothing:
        return TRUE;
    }
    return TRUE;
}
