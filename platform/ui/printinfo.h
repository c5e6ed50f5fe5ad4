#pragma once
// What the framework's printing loop carries between a view's print hooks: the page range the
// user chose, the page being printed and the rectangle it may use, and the print dialog's
// choices. The loop itself lives in platform/ui/printloop.h.
#include <functional>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

// Print dialog flags the views set before the dialog shows (the framework's values).
inline constexpr DWORD PD_ALLPAGES = 0x00000000;
inline constexpr DWORD PD_SELECTION = 0x00000001;
inline constexpr DWORD PD_PAGENUMS = 0x00000002;
inline constexpr DWORD PD_NOSELECTION = 0x00000004;
inline constexpr DWORD PD_NOPAGENUMS = 0x00000008;
inline constexpr DWORD PD_PRINTTOFILE = 0x00000020;
inline constexpr DWORD PD_SHOWHELP = 0x00000800;
inline constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
inline constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
inline constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

struct CPrintDialogState {
    DWORD m_flags = PD_ALLPAGES;
    int m_copies = 1;
    // The printer the user chose; empty for the default printer.
    CString m_printerName;
    // Where print-to-file or a PDF goes; empty for the printer.
    CString m_outputFile;
    // The paper and its margins in millimetres, as the view's printer preset gives them.
    double m_paperWidth = 210.0;
    double m_paperHeight = 297.0;
    double m_marginLeft = 0.0;
    double m_marginRight = 0.0;
    double m_marginTop = 0.0;
    double m_marginBottom = 0.0;
};

class CPrintInfo {
public:
    CPrintInfo() = default;

    void SetMinPage(UINT page) { m_minPage = page; }
    void SetMaxPage(UINT page) { m_maxPage = page; }
    UINT GetMinPage() const { return m_minPage; }
    UINT GetMaxPage() const { return m_maxPage; }
    UINT GetFromPage() const { return m_fromPage; }
    UINT GetToPage() const { return m_toPage; }
    void SetFromPage(UINT page) { m_fromPage = page; }
    void SetToPage(UINT page) { m_toPage = page; }
    BOOL PrintSelection() const { return (m_pd.m_flags & PD_SELECTION) != 0; }

    CPrintDialogState m_pd;
    // Direct printing skips the print dialog.
    BOOL m_bDirect = FALSE;
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 0;
    // The printable area of the page in device units, set by the loop before each page.
    RECT m_rectDraw{};
    // Set by the loop while a page prints: ends the page and starts the next one, for output
    // that runs over more than the page it was given.
    std::function<void()> m_newPage;

private:
    UINT m_minPage = 1;
    UINT m_maxPage = 0xFFFF;
    UINT m_fromPage = 1;
    UINT m_toPage = 0xFFFF;
};
