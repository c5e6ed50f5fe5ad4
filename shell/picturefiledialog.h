#pragma once
// The open dialog with a preview pane: each file selected in the list is read into a
// temporary picture, shape list or brush and shown beside the list. Raster pictures show
// through the platform's image decoder; drawings are read as far as their header allows; the
// foreign formats (DXF, Acorn Draw and transfer files, COMMS, HP-GL, metafiles) through their
// import readers.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/dpoint.h"
#include "platform/ui/commondialogs.h"
#include "shapes/core/shapelist.h"
#include "shell/filepreviewpane.h"

class CArchive;
class CDrawSet;
class CDrawing;

namespace Gdiplus {
class Bitmap;
}

enum KVPictureFileDialogControl : UINT {
    kPictureFileTemplate = 20227,
    kPictureFilePreviewCheck = 20254,
    kPictureFilePreviewPane = 20255,
};

// What the dialog opens, which decides the readers of the preview.
enum KVPictureFileKind : int {
    kPictureKindOpenOrImport = 9,
    kPictureKindDrawing = 10,
    kPictureKindFillFile = 12,
    kPictureKindImport = 15,
    kPictureKindFillBrush = 16,
};

// What the preview holds after a file change.
enum class KVPreviewContent { None, Picture, Shapes, Brush };

// The drawing file's header as the preview reads it.
inline constexpr std::string_view kPreviewDrawingSignature = "orlaosd";
inline constexpr WORD kDrawingNewestVersion = 6;
inline constexpr WORD kDrawingFlagFromVersion = 5;
inline constexpr WORD kDrawingTypeCodedFromVersion = 2;

// The endings (last four characters, lower case) of raster pictures and of metafiles.
inline constexpr std::array<std::string_view, 9> kRasterEndings = {".bmp", ".dib", "exif", ".gif", ".jpg",
                                                                    "jpeg", ".png", ".tif", "tiff"};
inline constexpr std::array<std::string_view, 2> kMetafileEndings = {".wmf", ".emf"};
// A metafile larger than this is not read for its preview.
inline constexpr std::uint64_t kMaxPreviewMetafileBytes = 256u << 20;
// The import readers read the preview at full size; the pane fits it to itself.
inline constexpr double kPreviewScalePercent = 100.0;
// The layer of the board editions' foreign shapes ("Drawing").
inline constexpr int kPreviewBoardForeignLayer = 32519;

// Reads past a drawing file's settings records (drawing settings, device record, tool variables,
// zoom ring), which belong to the document: the document installs it at start-up. Without it
// only drawings that carry their origin in place of those records show a preview.
using DrawingSettingsSkipper = void (*)(CArchive& ar, WORD version, int abortMode, int* aborted);
void InstallDrawingSettingsSkipper(DrawingSettingsSkipper skipper);

class CPictureFileDialog : public CFileDialog {
    DECLARE_DYNAMIC(CPictureFileDialog)
public:
    CPictureFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                       CWnd* parent = nullptr);
    ~CPictureFileDialog() override;

    int DoModal() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnFileNameChange() override;

    // Reads the preview of the file at path as the selection change does (the path need not
    // be the dialog's selection).
    void PreviewFile(const CString& path);
    // The reader chosen by Kind and the extension; FALSE when nothing was read.
    BOOL ReadPreview(CArchive& ar, const CString& extension);
    // The start of a drawing file: header, origin or settings records, and the drawing record
    // whose shapes are shown; FALSE when it is not a drawing this release reads.
    BOOL ReadDrawingPreview(CArchive& ar);
    // A foreign file through its import reader, chosen by the extension (dxf, aff, osq, ftx,
    // fx3, plt); FALSE when the extension names none or nothing was read.
    BOOL ReadImportPreview(CArchive& ar, const std::string& extension);
    // A metafile's bytes through the metafile reader; FALSE when nothing was read.
    BOOL ReadMetafilePreview(const std::vector<BYTE>& bytes);

    KVPreviewContent ShownContent() const;
    const Gdiplus::Bitmap* PreviewPicture() const { return PreviewImage.get(); }

    CFilePreviewPane Preview;
    int PreviewOn = 1;
    int PreviewShown = 1;
    int Loading = 0;
    CString FileTitle;
    CShapeBrush* PreviewBrushShown = nullptr;
    CString DefaultExtension = "osd";
    int Kind = kPictureKindOpenOrImport;
    CShapeListD PreviewShapes;
    CDPoint PreviewOrigin;
    std::int64_t FileLength = 0;
    CDrawSet* Settings = nullptr;
    // The pen, fill and layer the import readers give shapes that carry none of their own: the
    // caller's current ones (a thin black pen, no fill and layer 0 when not set).
    const CShapePen* ImportPen = nullptr;
    const CShapeBrush* ImportBrush = nullptr;
    int ImportLayer = 0;
    int AppSetting = 0;
    CShapeBrush PreviewBrush;
    CString FilePath;
    // Stands in for the bitmap shape of a raster file until bitmap shapes can be made here.
    std::unique_ptr<Gdiplus::Bitmap> PreviewImage;

private:
    void ClearPreview();
    void RepaintPane();
    // Takes the shapes a reader left in the drawing; FALSE when there were none.
    BOOL TakePreviewShapes(CDrawing& drawing);
    int PreviewLayer() const;
};
