#include "platform/ui/commondialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QFontDatabase>
#include <QFontDialog>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <filesystem>
#include <new>
#include <optional>

#include "platform/ui/cwnd_p.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/frame.h"
#include "platform/ui/modalfocus_p.h"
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

// The toolkit's page setup dialog warns, as it is built, that it cannot set up a printer that
// is not a system printer. That holds for the system dialogs of other platforms; the dialog used
// here sets up a PDF printer (the one there is when no printer is installed) in full. While
// such a dialog is built, that one warning is dropped; every other message goes on as before.
class QuietPageSetupWarning {
public:
    QuietPageSetupWarning() { s_previous = qInstallMessageHandler(&Filter); }
    ~QuietPageSetupWarning() { qInstallMessageHandler(s_previous); }
    QuietPageSetupWarning(const QuietPageSetupWarning&) = delete;
    QuietPageSetupWarning& operator=(const QuietPageSetupWarning&) = delete;

private:
    static void Filter(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtWarningMsg && text.startsWith(QLatin1String(kNonNativeWarning)))
            return;
        if (s_previous)
            s_previous(type, context, text);
    }
    static constexpr const char* kNonNativeWarning = "QPageSetupDialog: Cannot be used on non-native printers";
    // The handler in force before; only the one UI thread builds dialogs.
    static inline QtMessageHandler s_previous = nullptr;
};

}

// The printer whose set-up the print set-up dialog edits: one for the run, as the framework
// keeps the application's printer settings.
QPrinter& ApplicationPrinter()
{
    // Lives past the toolkit's shutdown. The PDF writer, which stands in when no printer is
    // installed, keeps no margins of its own: until Print Setup says otherwise the page is the
    // paper, and the sheet lies at its corner as the drawing's page set-up places it.
    static QPrinter* printer = [] {
        auto* p = new QPrinter;
        if (p->outputFormat() == QPrinter::PdfFormat)
            p->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        return p;
    }();
    return *printer;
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

namespace {
} // namespace

CString FileFilterName(const FileFilter& filter)
{
    std::string joined;
    for (const CString& p : filter.patterns) {
        if (!joined.empty()) joined += ' ';
        joined += p.str();
    }
    const std::string description = filter.description.str();
    const std::size_t open = description.rfind('(');
    if (open != std::string::npos && !description.empty() && description.back() == ')') {
        // The bracket may list the patterns with ';' as the filter string does.
        std::string listed = description.substr(open + 1, description.size() - open - 2);
        std::replace(listed.begin(), listed.end(), ';', ' ');
        if (listed == joined)
            return CString(description.substr(0, open) + "(" + listed + ")");
    }
    return CString(description + " (" + joined + ")");
}

CString SaveExtension(const FileFilter& filter, const CString& defaultExt)
{
    if (filter.patterns.empty()) return defaultExt;
    const std::string& first = filter.patterns.front().str();
    if (first.size() < 3 || !first.starts_with("*.")) return defaultExt;
    const std::string extension = first.substr(2);
    if (extension.find_first_of("*?.[") != std::string::npos) return defaultExt;
    return CString(extension);
}

// Longest ending after a dot taken for an extension the user typed on purpose (".nc", ".osl").
constexpr int kMaxTypedExtension = 4;

// A name saved under a type whose dot starts no extension ("Board v1.2": one of the dialog's
// types, or a short word that may be a machine's own) takes the chosen type's extension, as a
// name without a dot does; a type of any extension (All Files) adds none.
QString WithChosenExtension(const QString& path, const std::vector<FileFilter>& filters, int chosen)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty() || chosen < 0 || static_cast<std::size_t>(chosen) >= filters.size()) return path;
    if (suffix.size() <= kMaxTypedExtension && suffix.front().isLetter()) return path;
    for (const FileFilter& f : filters)
        for (const CString& pattern : f.patterns)
            if (QString::compare(ToQt(pattern), QStringLiteral("*.") + suffix, Qt::CaseInsensitive) == 0) return path;
    const CString extension = SaveExtension(filters[static_cast<std::size_t>(chosen)], CString());
    return extension.IsEmpty() ? path : path + QLatin1Char('.') + ToQt(extension);
}

namespace {

CString& LastFileFolder(FileFolderKind kind)
{
    static std::array<CString, kFileFolderKinds> folders;
    return folders[static_cast<std::size_t>(kind)];
}

bool IsFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// The folder of the drawing being worked on; empty while it has no file.
QString ActiveDrawingFolder()
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    const CDocument* doc = frame ? frame->GetActiveDocument() : nullptr;
    return doc && !doc->GetPathName().IsEmpty() ? QFileInfo(ToQt(doc->GetPathName())).absolutePath() : QString();
}

// The folder of another drawing open in this run, the latest opened first: a new drawing is
// saved beside the drawings the user is working on rather than in the home folder.
QString OpenDrawingFolder()
{
    const CWinApp* app = AfxGetApp();
    if (app == nullptr) return QString();
    for (const auto& docTemplate : app->GetDocTemplates()) {
        const std::vector<CDocument*>& docs = docTemplate->GetDocuments();
        for (auto it = docs.rbegin(); it != docs.rend(); ++it)
            if (*it && !(*it)->GetPathName().IsEmpty()) return QFileInfo(ToQt((*it)->GetPathName())).absolutePath();
    }
    return QString();
}

QString StartFolder(const CString& asked, FileFolderKind kind)
{
    if (const QString folder = ToQt(asked); IsFolder(folder)) return folder;
    if (const QString last = ToQt(LastFileFolder(kind)); IsFolder(last)) return last;
    if (const QString drawing = ActiveDrawingFolder(); IsFolder(drawing)) return drawing;
    if (const QString drawings = ToQt(LastFileFolder(FileFolderKind::Drawings)); IsFolder(drawings)) return drawings;
    if (const QString other = OpenDrawingFolder(); IsFolder(other)) return other;
    if (const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); IsFolder(documents))
        return documents;
    return QDir::homePath();
}

void KeepLastFolder(FileFolderKind kind, const QString& chosenFile)
{
    const QString folder = QFileInfo(chosenFile).absolutePath();
    if (IsFolder(folder)) LastFileFolder(kind) = FromQt(folder);
}

// Sets up the toolkit's file dialog from the open-file record; answers the filter names in
// the order of the filter string.
QStringList ConfigureFileDialog(QFileDialog& dialog, BOOL open, const CFileDialog::OpenFileName& ofn,
                                const std::vector<FileFilter>& filters)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? ((ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile)
                            : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(ofn.Flags & OFN_OVERWRITEPROMPT));
    if (!ofn.lpstrTitle.IsEmpty()) dialog.setWindowTitle(ToQt(ofn.lpstrTitle));
    dialog.setDirectory(StartFolder(ofn.lpstrInitialDir, ofn.folderKind));
    QStringList names;
    for (const FileFilter& f : filters) names << ToQt(FileFilterName(f));
    // A name typed without an extension takes the one of the type chosen, and follows the
    // choice when the user picks another type.
    const auto suffixFor = [filters, defaultExt = ofn.lpstrDefExt](qsizetype chosen) {
        const std::size_t at = static_cast<std::size_t>(chosen);
        return ToQt(chosen >= 0 && at < filters.size() ? SaveExtension(filters[at], defaultExt) : defaultExt);
    };
    qsizetype selected = -1;
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        const int index = std::clamp<int>(static_cast<int>(ofn.nFilterIndex), 1, static_cast<int>(names.size()));
        dialog.selectNameFilter(names[index - 1]);
        selected = index - 1;
    }
    if (open) {
        if (!ofn.lpstrDefExt.IsEmpty()) dialog.setDefaultSuffix(ToQt(ofn.lpstrDefExt));
    } else {
        dialog.setDefaultSuffix(suffixFor(selected));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, names, suffixFor](const QString& name) {
                             dialog.setDefaultSuffix(suffixFor(names.indexOf(name)));
                         });
    }
    if (!ofn.lpstrFile.IsEmpty()) dialog.selectFile(ToQt(ofn.lpstrFile));
    return names;
}
}

namespace {
// The toolkit's file dialog lists folders on a thread of its own, which ends the program when it
// runs out of memory, and paints with memory it never checks. It is opened only when the system
// has the room of the application's memory cushion, and that room is the dialog's while it is
// up; short of it, the command that asked is stopped with the allocation message instead.
void RequireRoomForFileDialog()
{
    CWinApp* app = AfxGetApp();
    if (app && !app->MemoryCushion().IsHeld() && !app->MemoryCushion().Take())
        throw std::bad_alloc();
}
}  // namespace

int CFileDialog::DoModal()
{
    m_path.Empty();
    if ((m_ofn.Flags & OFN_ENABLETEMPLATE) && m_ofn.nTemplateId != 0) return RunExtended();
    if (CModalDialogHook::Active()) {
        const int answer = CModalDialogHook::Answer(*this);
        if (answer != IDOK || m_path.IsEmpty()) {
            m_path.Empty();
            return IDCANCEL;
        }
        m_ofn.lpstrFile = m_path;
        return IDOK;
    }
    RequireRoomForFileDialog();
    const CMemoryShortageScope room;
    const ui_detail::CModalKeyboardReturn keys;
    QFileDialog dialog(ParentWidget(m_pParentWnd));
    const QStringList names = ConfigureFileDialog(dialog, m_bOpenFileDialog, m_ofn, m_filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return IDCANCEL;
    const int chosen = static_cast<int>(names.indexOf(dialog.selectedNameFilter()));
    const QString selected = dialog.selectedFiles().front();
    m_path = FromQt(m_bOpenFileDialog ? selected : WithChosenExtension(selected, m_filters, chosen));
    KeepLastFolder(m_ofn.folderKind, selected);
    m_ofn.lpstrFile = m_path;
    if (chosen >= 0) m_ofn.nFilterIndex = static_cast<DWORD>(chosen + 1);
    return IDOK;
}

void CFileDialog::SelectFile(const char* path)
{
    if (auto* dialog = m_common ? qobject_cast<QFileDialog*>(WidgetOf(m_common.get())) : nullptr) {
        // The toolkit's selection in the list follows; the notification comes from here alone.
        const QSignalBlocker quiet(dialog);
        dialog->selectFile(QString::fromUtf8(path ? path : ""));
    }
    const std::filesystem::path chosen(path ? path : "");
    std::error_code error;
    m_path = std::filesystem::is_directory(chosen, error) ? CString() : CString(path);
    OnFileNameChange();
}

int CFileDialog::RunExtended()
{
    std::optional<CMemoryShortageScope> room;
    if (!CModalDialogHook::Active()) {
        RequireRoomForFileDialog();
        room.emplace();
    }
    const ui_detail::CModalKeyboardReturn keys;
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    auto* dialog = new QFileDialog(ParentWidget(parent));
    m_common = std::make_unique<CWnd>();
    Bind(m_common.get(), dialog, true);
    const QStringList names = ConfigureFileDialog(*dialog, m_bOpenFileDialog, m_ofn, m_filters);
    if (!BuildFromTemplate(m_ofn.nTemplateId, m_common.get())) {
        m_common.reset();
        return kDialogCreateFailed;
    }
    QWidget* extension = WidgetOf(this);
    extension->setParent(dialog, Qt::Widget);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
        if (CWnd* placeholder = GetDlgItem(kFileDialogPlaceholderId)) {
            placeholder->ShowWindow(SW_HIDE);
            grid->addWidget(extension, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
        } else {
            grid->addWidget(extension, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    extension->show();
    QObject::connect(dialog, &QFileDialog::currentChanged, [this](const QString& path) {
        const QFileInfo info(path);
        m_path = info.isFile() ? FromQt(path) : CString();
        OnFileNameChange();
    });
    OnInitDialog();
    int result = IDCANCEL;
    if (CModalDialogHook::Active()) {
        if (CModalDialogHook::Answer(*this) == IDOK && !m_path.IsEmpty()) result = IDOK;
    } else if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
        const int chosen = static_cast<int>(names.indexOf(dialog->selectedNameFilter()));
        const QString selected = dialog->selectedFiles().front();
        m_path = FromQt(m_bOpenFileDialog ? selected : WithChosenExtension(selected, m_filters, chosen));
        KeepLastFolder(m_ofn.folderKind, selected);
        if (chosen >= 0) m_ofn.nFilterIndex = static_cast<DWORD>(chosen + 1);
        result = IDOK;
    }
    QObject::disconnect(dialog, &QFileDialog::currentChanged, nullptr, nullptr);
    DestroyTemplateWindow();
    m_common.reset();
    if (result == IDOK) m_ofn.lpstrFile = m_path;
    else m_path.Empty();
    return result;
}

CString CFileDialog::GetLastFolder(FileFolderKind kind) { return LastFileFolder(kind); }

void CFileDialog::SetLastFolder(FileFolderKind kind, const CString& folder) { LastFileFolder(kind) = folder; }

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
        // Built as it would be shown (not run), so that the answering test sees the dialog.
        auto* shown = new QColorDialog(ToQColor(m_cc.rgbResult), ParentWidget(m_pParentWnd));
        shown->setOption(QColorDialog::DontUseNativeDialog, true);
        if (!m_cc.title.IsEmpty()) shown->setWindowTitle(ToQt(m_cc.title));
        Bind(this, shown, true);
        const int answer = CModalDialogHook::Answer(*this);
        DestroyTemplateWindow();
        return answer == IDOK ? IDOK : IDCANCEL;
    }
    const ui_detail::CModalKeyboardReturn keys;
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
    const ui_detail::CModalKeyboardReturn keys;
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
    const ui_detail::CModalKeyboardReturn keys;
    QPrinter& printer = ApplicationPrinter();
    int result = QDialog::Rejected;
    if (m_printSetupOnly && !QPrinterInfo::availablePrinterNames().isEmpty()) {
        // The page set-up of this platform has no printer box: with printers to choose from, the
        // print dialog stands in, without the run's own choices (pages, selection, to file).
        QPrintDialog dialog(&printer, ParentWidget(m_pParentWnd));
        dialog.setWindowTitle(QStringLiteral("Print Setup"));
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("OK"));
        }
        result = dialog.exec();
    } else if (m_printSetupOnly) {
        std::optional<QuietPageSetupWarning> quiet;
        if (printer.outputFormat() != QPrinter::NativeFormat)
            quiet.emplace();
        QPageSetupDialog dialog(&printer, ParentWidget(m_pParentWnd));
        quiet.reset();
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
