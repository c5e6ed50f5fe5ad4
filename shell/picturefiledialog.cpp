/*
 * Shows a preview beside the file list by reading the chosen file into one of three holders: a
 * decoded bitmap, a list of shapes or a brush. A selection change or a click on the preview box
 * leads to PreviewFile, which clears the old content, opens the file and picks a reader by the
 * file's ending and the dialog's Kind. The dialog owns what was read, and the pane only gets
 * pointers to it, refreshed by RepaintPane. Readers that fail return FALSE or throw, and both end
 * in an empty pane with the loading mark off.
 */
#include "shell/picturefiledialog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>
#include <string>

#include "fills/fillfile.h"
#include "formats/acorn/kvacorndraw.h"
#include "formats/comms/kvformaxav3.h"
#include "formats/dxf/kvdxf.h"
#include "formats/hpgl/kvhpgl.h"
#include "formats/wmf/kvwmf.h"
#include "foundation/appsettings.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/gdiplus/image.h"
#include "shapes/drawing/drawing.h"
#include "shell/kvappbase.h"

IMPLEMENT_DYNAMIC(CPictureFileDialog, CFileDialog)

namespace {
// Stays null until the document installs its function; ReadDrawingPreview tests for that before
// calling it.
DrawingSettingsSkipper g_settingsSkipper = nullptr;
}

void InstallDrawingSettingsSkipper(DrawingSettingsSkipper skipper) { g_settingsSkipper = skipper; }

namespace {
constexpr int kPreviewBufferSize = 4096;
constexpr int kPreviewAbortMode = 2;
constexpr std::size_t kEndingLength = 4;
constexpr std::size_t kExtensionLength = 3;

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because tolower is undefined for negative values, which plain
    // char can give for accented letters in a path.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

template <std::size_t N>
bool IsOneOf(const std::string& ending, const std::array<std::string_view, N>& set)
{
    // The match is exact, so the caller must pass lower case and the same four characters the sets
    // hold: "photo.jpeg" arrives as "jpeg" without its dot, "photo.jpg" as ".jpg".
    return std::find(set.begin(), set.end(), ending) != set.end();
}

// The load-format level of object lists, put back however the read ends.
class LoadLevelScope {
public:
    // Takes the level before ReadPreview sets it to 2 and ReadDrawingPreview perhaps to 1, so one
    // scope in ReadPreview undoes both changes, even when a reader throws.
    LoadLevelScope() : m_saved(AppSettings().m_loadFormatLevel) {}
    ~LoadLevelScope() { AppSettings().m_loadFormatLevel = m_saved; }
    LoadLevelScope(const LoadLevelScope&) = delete;
    LoadLevelScope& operator=(const LoadLevelScope&) = delete;

private:
    WORD m_saved;
};
}

CPictureFileDialog::CPictureFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName,
                                       DWORD flags, const char* filter, CWnd* parent)
    : CFileDialog(openFileDialog, defaultExt, fileName, flags | OFN_ENABLETEMPLATE | OFN_EXPLORER, filter, parent)
{
    m_ofn.nTemplateId = kPictureFileTemplate;
}

CPictureFileDialog::~CPictureFileDialog()
{
    PreviewShapes.DeleteAll();
}

int CPictureFileDialog::DoModal()
{
    // Fill files keep a folder of their own, whoever opens them.
    if (Kind == kPictureKindFillFile || Kind == kPictureKindFillBrush)
        m_ofn.folderKind = FileFolderKind::Fills;
    return CFileDialog::DoModal();
}

BOOL CPictureFileDialog::OnInitDialog()
{
    // The base class goes first, so that the dialog is set up before the pane's control is
    // subclassed and the check box set.
    CFileDialog::OnInitDialog();
    Preview.SubclassDlgItem(kPictureFilePreviewPane, this);
    PreviewShown = PreviewOn;
    Preview.PreviewShown = PreviewShown;
    Preview.AppSetting = AppSetting;
    const bool fills = Kind == kPictureKindFillFile || Kind == kPictureKindFillBrush;
    // In the two fill modes the pane gets no shape list and shows the brush handed over by
    // RepaintPane instead.
    Preview.Shapes = fills ? nullptr : &PreviewShapes;
    CheckDlgButton(kPictureFilePreviewCheck, PreviewOn ? BST_CHECKED : BST_UNCHECKED);
    ClearPreview();
    return TRUE;
}

BOOL CPictureFileDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word holds the control's id and the high word its notification; only a click on the
    // preview box is handled here, and the rest goes to the base class.
    const DWORD command = static_cast<DWORD>(wParam);
    if (LOWORD(command) == kPictureFilePreviewCheck && HIWORD(command) == BN_CLICKED) {
        PreviewOn = IsDlgButtonChecked(kPictureFilePreviewCheck) ? 1 : 0;
        PreviewShown = PreviewOn;
        Preview.PreviewShown = PreviewShown;
        // Runs the current selection again: ticking the box reads the file at once, while clearing
        // it makes PreviewFile stop after emptying the pane.
        OnFileNameChange();
        return TRUE;
    }
    return CFileDialog::OnCommand(wParam, lParam);
}

void CPictureFileDialog::OnFileNameChange() { PreviewFile(GetPathName()); }

void CPictureFileDialog::ClearPreview()
{
    // The pane's own pointers are nulled along with the holders, since they refer to the bitmap
    // and brush kept here and would otherwise outlast the bitmap.
    PreviewBrushShown = nullptr;
    PreviewImage.reset();
    PreviewShapes.DeleteAll();
    Preview.Brush = nullptr;
    Preview.Image = nullptr;
}

void CPictureFileDialog::RepaintPane()
{
    Preview.Loading = Loading;
    Preview.Image = PreviewImage.get();
    Preview.Brush = PreviewBrushShown;
    // PreviewFile may run before the pane has a window; the pointers are still set then, and only
    // the repaint is left out.
    if (Preview.IsWindow())
        Preview.Invalidate();
}

void CPictureFileDialog::PreviewFile(const CString& path)
{
    ClearPreview();
    FilePath = path;
    if (PreviewOn && !path.IsEmpty()) {
        try {
            // Opening comes before any choice of reader, so a missing or locked file throws here
            // and lands in the handler below, with FileTitle still naming the earlier file.
            CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
            Loading = 1;
            FileTitle = CString(std::filesystem::path(path.str()).filename().string());
            RepaintPane();
            const std::string text = path.str();
            // The min keeps substr in range for paths shorter than four characters: "a.b" gives
            // itself, "plan.TIFF" gives "tiff".
            const std::string ending = Lower(text.substr(text.size() - std::min(text.size(), kEndingLength)));
            if (IsOneOf(ending, kRasterEndings)) {
                // The bitmap opens the path by itself, so this handle is released first.
                file.Close();
                auto picture = std::make_unique<Gdiplus::Bitmap>(path.c_str());
                // A failed decode or an empty picture leaves PreviewImage null, which the pane and
                // ShownContent take as no picture.
                if (picture->GetLastStatus() == Gdiplus::Ok && picture->GetWidth() > 0 && picture->GetHeight() > 0)
                    PreviewImage = std::move(picture);
            } else if (IsOneOf(ending, kMetafileEndings)) {
                const std::uint64_t length = file.GetLength();
                if (length > 0 && length <= kMaxPreviewMetafileBytes) {
                    std::vector<BYTE> bytes(static_cast<std::size_t>(length));
                    // Read may return fewer bytes than asked for; the buffer shrinks to what
                    // arrived, so the metafile reader never sees the zeroed rest.
                    bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
                    file.Close();
                    if (!ReadMetafilePreview(bytes))
                        PreviewShapes.DeleteAll();
                }
            } else {
                const std::size_t dot = text.find_last_of('.');
                const std::size_t slash = text.find_last_of("/\\");
                std::string extension;
                // A dot counts only after the last separator: "/v1.2/plan" has no extension. At
                // most three characters are kept, so "plan.dxfx" is treated as "dxf".
                if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                    extension = Lower(text.substr(dot + 1, kExtensionLength));
                // Declared after the file it reads from, so it is destroyed first, on an exception
                // too.
                CArchive ar(&file, CArchive::load, kPreviewBufferSize);
                // The import readers bound their reads by the file's length.
                FileLength = static_cast<std::int64_t>(file.GetLength());
                if (!ReadPreview(ar, CString(extension)))
                    PreviewShapes.DeleteAll();
            }
        } catch (const CException&) {
            // An unreadable file leaves the pane empty; its readers have said what they had to.
            ClearPreview();
        } catch (const std::bad_alloc&) {
            ClearPreview();
        }
    }
    // Reached on success, failure and caught exceptions alike, so the pane does not stay in its
    // loading state.
    Loading = 0;
    RepaintPane();
}

BOOL CPictureFileDialog::ReadPreview(CArchive& ar, const CString& extension)
{
    LoadLevelScope level;
    AppSettings().m_loadFormatLevel = 2;
    const std::string ext = extension.str();
    switch (Kind) {
    case kPictureKindOpenOrImport:
    case kPictureKindImport:
        // Drawings also pass through the two import kinds; these three extensions go to the
        // drawing reader and others to the import readers.
        if (ext == "osd" || ext == "osl" || ext == "osb")
            return ReadDrawingPreview(ar);
        return ReadImportPreview(ar, ext);
    case kPictureKindDrawing:
        return ReadDrawingPreview(ar);
    case kPictureKindFillFile:
    case kPictureKindFillBrush: {
        if (ext != "fil")
            return FALSE;
        int aborted = 0;
        // A fill file carries its signature and version; the bare form is the brush alone.
        if (Kind == kPictureKindFillFile) {
            CKVFillFile fill;
            fill.SerializeEx(ar, kPreviewAbortMode, &aborted);
            PreviewBrush.CopyFrom(fill.brush);
        } else {
            PreviewBrush.SerializeEx(ar, kPreviewAbortMode, &aborted);
        }
        if (aborted != 0)
            return FALSE;
        // Set only after a complete read, so a brush left half filled by an aborted read is never
        // shown.
        PreviewBrushShown = &PreviewBrush;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CPictureFileDialog::ReadDrawingPreview(CArchive& ar)
{
    // The signature is a short string: its length byte must match before anything else is
    // read, so that a foreign file never drives a long read.
    BYTE length = 0;
    // The expected length is 7, the size of "orlaosd".
    ar >> length;
    if (length != kPreviewDrawingSignature.size())
        return FALSE;
    std::string signature(kPreviewDrawingSignature.size(), '\0');
    ar.ReadExact(signature.data(), signature.size());
    if (signature != kPreviewDrawingSignature)
        return FALSE;
    WORD version = 0;
    ar >> version;
    if (version > kDrawingNewestVersion)
        return FALSE;
    BYTE hasOrigin = 0;
    // Only versions 5 and 6 store this byte. Older files keep the zero set above and so take the
    // settings-records path.
    if (version >= kDrawingFlagFromVersion)
        ar >> hasOrigin;
    // Versions 0 and 1 are read at level 1, versions 2 to 6 at level 2. It must be set before the
    // drawing record is read.
    AppSettings().m_loadFormatLevel = version < kDrawingTypeCodedFromVersion ? 1 : 2;
    int aborted = 0;
    if (hasOrigin) {
        double x = 0.0;
        double y = 0.0;
        ar >> x >> y;
        PreviewOrigin.x = x;
        PreviewOrigin.y = y;
    } else {
        // The settings records come first; the document reads past them.
        if (g_settingsSkipper == nullptr)
            return FALSE;
        // Must leave the archive exactly at the drawing record, because the read below starts
        // wherever this stops.
        g_settingsSkipper(ar, version, kPreviewAbortMode, &aborted);
        if (aborted != 0)
            return FALSE;
    }
    // The drawing record follows; its shapes are what the pane shows.
    CDrawing drawing;
    drawing.Serialize(ar, kPreviewAbortMode, &aborted);
    if (aborted != 0)
        return FALSE;
    for (POSITION pos = drawing.m_shapes.GetHeadPosition(); pos;)
        if (CShape* shape = drawing.m_shapes.GetNextShape(pos))
            PreviewShapes.AddShape(shape);
    // The shapes now belong to PreviewShapes, so the local drawing lets go of them before it is
    // destroyed.
    drawing.m_shapes.RemoveAll();
    return PreviewShapes.GetCount() > 0 ? TRUE : FALSE;
}

int CPictureFileDialog::PreviewLayer() const
{
    const CKVAppBase* app = CKVAppBase::Current();
    // Board editions use their fixed foreign layer whatever ImportLayer says; without a current
    // application the caller's layer applies.
    return app && app->Profile.IsBoardEdition() ? kPreviewBoardForeignLayer : ImportLayer;
}

BOOL CPictureFileDialog::TakePreviewShapes(CDrawing& drawing)
{
    for (POSITION pos = drawing.m_shapes.GetHeadPosition(); pos;)
        if (CShape* shape = drawing.m_shapes.GetNextShape(pos))
            PreviewShapes.AddShape(shape);
    drawing.m_shapes.RemoveAll();
    return PreviewShapes.GetCount() > 0 ? TRUE : FALSE;
}

BOOL CPictureFileDialog::ReadImportPreview(CArchive& ar, const std::string& extension)
{
    const CShapePen pen = ImportPen ? *ImportPen : CShapePen();
    const CShapeBrush brush = ImportBrush ? *ImportBrush : CShapeBrush();
    // A negative length is raised to 0 before the cast, since -1 would turn into a huge unsigned
    // bound for the readers.
    const auto length = static_cast<std::uint64_t>(std::max<std::int64_t>(FileLength, 0));
    const int layer = PreviewLayer();
    CDrawing drawing;
    // What a reader read before it stopped is shown: a damaged file still previews its start.
    if (extension == "dxf") {
        CKVDXF dxf;
        dxf.m_abortMode = kPreviewAbortMode;
        dxf.Import(ar, length, kPreviewScalePercent, &drawing, layer, pen, brush);
    } else if (extension == "aff" || extension == "osq" || extension == "ftx") {
        CKVAcornDraw draw;
        // The three extensions share one reader, and only "ftx" switches it to board transfer.
        draw.m_boardTransfer = extension == "ftx" ? TRUE : FALSE;
        draw.m_abortMode = kPreviewAbortMode;
        draw.Import(ar, length, kPreviewScalePercent, &drawing, layer);
    } else if (extension == "fx3") {
        CKVFormaxaV3 comms;
        comms.m_abortMode = kPreviewAbortMode;
        comms.Import(ar, length, kPreviewScalePercent, &drawing, layer, pen, brush);
    } else if (extension == "plt") {
        CKVHPGL hpgl;
        hpgl.m_abortMode = kPreviewAbortMode;
        hpgl.Import(ar, length, kPreviewScalePercent, &drawing, layer, pen, brush, FALSE);
    } else {
        return FALSE;
    }
    // Success is judged by whether shapes arrived, not by what the reader reported.
    return TakePreviewShapes(drawing);
}

BOOL CPictureFileDialog::ReadMetafilePreview(const std::vector<BYTE>& bytes)
{
    CDrawing drawing;
    CKVWMF wmf;
    wmf.m_abortMode = kPreviewAbortMode;
    wmf.ImportFile(bytes.data(), bytes.size(), kPreviewScalePercent, &drawing, PreviewLayer(),
                   ImportPen ? *ImportPen : CShapePen(), ImportBrush ? *ImportBrush : CShapeBrush());
    return TakePreviewShapes(drawing);
}

KVPreviewContent CPictureFileDialog::ShownContent() const
{
    // PreviewFile clears all three holders and then fills at most one, so the order of these tests
    // matters only if a reader was called directly.
    if (PreviewImage)
        return KVPreviewContent::Picture;
    if (PreviewBrushShown != nullptr)
        return KVPreviewContent::Brush;
    if (PreviewShapes.GetCount() > 0)
        return KVPreviewContent::Shapes;
    return KVPreviewContent::None;
}
