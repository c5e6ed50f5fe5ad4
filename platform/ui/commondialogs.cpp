#include "platform/ui/commondialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <filesystem>

#include "platform/ui/cwnd_p.h"
#include "platform/ui/winapp.h"

using namespace ui_detail;

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

namespace {
constexpr std::size_t kMaxFilterEntries = 64;
constexpr int kCustomColourCount = 16;

QWidget* ParentWidget(CWnd* parent)
{
    CWnd* p = parent ? parent : AfxGetMainWnd();
    return WidgetOf(p);
}

QString ToQt(const CString& s) { return QString::fromUtf8(s.c_str()); }
CString FromQt(const QString& s) { return CString(s.toStdString()); }

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF FromQColor(const QColor& c)
{
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

// The printer whose set-up the print set-up dialog edits: one for the run, as the framework
// keeps the application's printer settings.
QPrinter& ApplicationPrinter()
{
    static auto* printer = new QPrinter;   // lives past the toolkit's shutdown
    return *printer;
}
}

std::array<COLORREF, 16> CColorDialog::clrSavedCustom = {
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

std::vector<FileFilter> ParseFileFilter(const char* filter)
{
    std::vector<FileFilter> out;
    if (filter == nullptr) return out;
    const std::string_view text(filter);
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) {
            fields.push_back(text.substr(start));
            break;
        }
        fields.push_back(text.substr(start, bar - start));
        start = bar + 1;
        // "||" ends the list.
        if (start < text.size() && text[start] == '|') break;
        if (fields.size() > 2 * kMaxFilterEntries) break;
    }
    for (std::size_t i = 0; i + 1 < fields.size() && out.size() < kMaxFilterEntries; i += 2) {
        FileFilter f;
        f.description = CString(fields[i]);
        std::string_view patterns = fields[i + 1];
        std::size_t p = 0;
        while (p <= patterns.size()) {
            std::size_t semi = patterns.find(';', p);
            if (semi == std::string_view::npos) semi = patterns.size();
            CString pattern(patterns.substr(p, semi - p));
            pattern.Trim();
            if (!pattern.IsEmpty()) f.patterns.push_back(pattern);
            p = semi + 1;
        }
        if (!f.patterns.empty()) out.push_back(std::move(f));
    }
    return out;
}

// ---------------------------------------------------------------------------

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : CCommonDialog(parent), m_bOpenFileDialog(openFileDialog), m_filters(ParseFileFilter(filter))
{
    m_ofn.Flags = flags;
    m_ofn.lpstrDefExt = CString(defaultExt);
    m_ofn.lpstrFile = CString(fileName);
}

void CFileDialog::SetResult(const char* path, DWORD filterIndex)
{
    m_path = CString(path);
    if (filterIndex != 0) m_ofn.nFilterIndex = filterIndex;
}

int CFileDialog::DoModal()
{
    m_path.Empty();
    if (CModalDialogHook::Active()) {
        const int answer = CModalDialogHook::Answer(*this);
        if (answer != IDOK || m_path.IsEmpty()) {
            m_path.Empty();
            return IDCANCEL;
        }
        m_ofn.lpstrFile = m_path;
        return IDOK;
    }
    QFileDialog dialog(ParentWidget(m_pParentWnd));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(m_bOpenFileDialog ? ((m_ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile)
                                         : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(m_ofn.Flags & OFN_OVERWRITEPROMPT));
    if (!m_ofn.lpstrTitle.IsEmpty()) dialog.setWindowTitle(ToQt(m_ofn.lpstrTitle));
    if (!m_ofn.lpstrDefExt.IsEmpty()) dialog.setDefaultSuffix(ToQt(m_ofn.lpstrDefExt));
    if (!m_ofn.lpstrInitialDir.IsEmpty()) dialog.setDirectory(ToQt(m_ofn.lpstrInitialDir));
    QStringList names;
    for (const FileFilter& f : m_filters) {
        QStringList patterns;
        for (const CString& p : f.patterns) patterns << ToQt(p);
        names << ToQt(f.description) + " (" + patterns.join(' ') + ")";
    }
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        const int index = std::clamp<int>(static_cast<int>(m_ofn.nFilterIndex), 1, static_cast<int>(names.size()));
        dialog.selectNameFilter(names[index - 1]);
    }
    if (!m_ofn.lpstrFile.IsEmpty()) dialog.selectFile(ToQt(m_ofn.lpstrFile));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return IDCANCEL;
    m_path = FromQt(dialog.selectedFiles().front());
    m_ofn.lpstrFile = m_path;
    const int chosen = static_cast<int>(names.indexOf(dialog.selectedNameFilter()));
    if (chosen >= 0) m_ofn.nFilterIndex = static_cast<DWORD>(chosen + 1);
    return IDOK;
}

CString CFileDialog::GetFileName() const
{
    return CString(std::filesystem::path(m_path.str()).filename().string());
}

CString CFileDialog::GetFileExt() const
{
    std::string ext = std::filesystem::path(m_path.str()).extension().string();
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    return CString(ext);
}

CString CFileDialog::GetFileTitle() const
{
    return CString(std::filesystem::path(m_path.str()).stem().string());
}

CString CFileDialog::GetFolderPath() const
{
    return CString(std::filesystem::path(m_path.str()).parent_path().string());
}

// ---------------------------------------------------------------------------

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CCommonDialog(parent)
{
    m_cc.rgbResult = initial;
    m_cc.Flags = flags;
    m_cc.lpCustColors = clrSavedCustom.data();
}

int CColorDialog::DoModal()
{
    COLORREF* custom = m_cc.lpCustColors ? m_cc.lpCustColors : clrSavedCustom.data();
    if (CModalDialogHook::Active()) {
        return CModalDialogHook::Answer(*this) == IDOK ? IDOK : IDCANCEL;
    }
    for (int i = 0; i < kCustomColourCount; ++i) QColorDialog::setCustomColor(i, ToQColor(custom[i]));
    QColorDialog dialog(ToQColor(m_cc.rgbResult), ParentWidget(m_pParentWnd));
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    if (!m_cc.title.IsEmpty()) dialog.setWindowTitle(ToQt(m_cc.title));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The custom colours are kept whichever way the dialog closed, as the platform does.
    for (int i = 0; i < kCustomColourCount; ++i) custom[i] = FromQColor(QColorDialog::customColor(i));
    if (!accepted) return IDCANCEL;
    m_cc.rgbResult = FromQColor(dialog.selectedColor());
    return IDOK;
}

// ---------------------------------------------------------------------------

CFontDialog::CFontDialog(const UiLogFont* initial, DWORD flags, CWnd* parent) : CCommonDialog(parent), m_flags(flags)
{
    if (initial) m_lf = *initial;
}

std::vector<CString> CFontDialog::TrueTypeFaces()
{
    std::vector<CString> out;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isSmoothlyScalable(family) && !QFontDatabase::isPrivateFamily(family)) {
            out.push_back(FromQt(family));
        }
    }
    return out;
}

int CFontDialog::DoModal()
{
    if (CModalDialogHook::Active()) {
        return CModalDialogHook::Answer(*this) == IDOK ? IDOK : IDCANCEL;
    }
    QFont initial(ToQt(m_lf.lfFaceName));
    if (m_lf.lfHeight != 0) initial.setPixelSize(std::abs(m_lf.lfHeight));
    initial.setBold(m_lf.lfWeight >= 600);
    initial.setItalic(m_lf.lfItalic != 0);
    QFontDialog dialog(initial, ParentWidget(m_pParentWnd));
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    if (m_flags & CF_TTONLY) dialog.setOption(QFontDialog::ScalableFonts, true);
    if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
    const QFont font = dialog.selectedFont();
    m_lf.lfFaceName = FromQt(font.family());
    m_lf.lfWeight = font.bold() ? 700 : 400;
    m_lf.lfItalic = font.italic() ? 1 : 0;
    m_lf.lfUnderline = font.underline() ? 1 : 0;
    m_lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    m_pointSize10 = static_cast<int>(font.pointSizeF() * 10.0);
    // Character height in pixels at the screen's 96 dots per inch, negative as the platform
    // gives it.
    m_lf.lfHeight = -static_cast<int>(font.pointSizeF() * 96.0 / 72.0 + 0.5);
    return IDOK;
}

// ---------------------------------------------------------------------------

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent)
    : CCommonDialog(parent), m_printSetupOnly(printSetupOnly), m_flags(flags)
{
}

CPrintDialog::~CPrintDialog() = default;

void CPrintDialog::SetResult(const char* deviceName, BOOL landscape, int copies)
{
    m_deviceName = CString(deviceName);
    m_landscape = landscape != FALSE;
    m_copies = copies;
}

int CPrintDialog::DoModal()
{
    if (CModalDialogHook::Active()) {
        return CModalDialogHook::Answer(*this) == IDOK ? IDOK : IDCANCEL;
    }
    QPrinter& printer = ApplicationPrinter();
    int result = QDialog::Rejected;
    if (m_printSetupOnly) {
        QPageSetupDialog dialog(&printer, ParentWidget(m_pParentWnd));
        result = dialog.exec();
    } else {
        QPrintDialog dialog(&printer, ParentWidget(m_pParentWnd));
        result = dialog.exec();
    }
    if (result != QDialog::Accepted) return IDCANCEL;
    m_deviceName = FromQt(printer.printerName());
    m_landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    m_copies = printer.copyCount();
    return IDOK;
}
