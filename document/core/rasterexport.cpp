#include "document/core/rasterexport.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "dialogs/formats/bitmapexportdlg.h"
#include "document/core/orladoc.h"
#include "document/settings/settingsids.h"
#include "platform/base/exceptions.h"
#include "platform/base/frameworkids.h"
#include "platform/gdi/cbitmap.h"
#include "platform/gdi/cdc.h"
#include "platform/image/kvimage.h"
#include "platform/image/kvimageresolution.h"
#include "shapes/core/drawparams.h"
#include "shell/kvmdiframe.h"

namespace {
// Shapes are drawn a little beyond the edge so that pens on the edge are whole.
constexpr double kClipGrowth = 1.1;
constexpr int kMsgPictureTooLarge = 62400;  // the picture would need more pixels than can be held
constexpr int kMsgNothingToRender = 62401;  // the part chosen has no size

constexpr const char* kRasterExportEndings[] = {".bmp", ".gif", ".jpg", "jpeg", ".png", ".tif", "tiff"};

int RunModalDialog(CDialog& dlg)
{
    CKVMDIFrame* frame = KVMainFrame();
    return frame ? frame->RunModal(dlg) : dlg.DoModal();
}

CString LowerTail(const CString& path, int count)
{
    CString tail = path.GetLength() >= count ? path.Right(count) : path;
    tail.MakeLower();
    return tail;
}

int FormatOfPath(const CString& path)
{
    const CString ext3 = LowerTail(path, 3), ext4 = LowerTail(path, 4);
    if (ext3 == "gif")
        return kImageFormatGif;
    if (ext3 == "jpg" || ext4 == "jpeg")
        return kImageFormatJpeg;
    if (ext3 == "png")
        return kImageFormatPng;
    if (ext3 == "tif" || ext4 == "tiff")
        return kImageFormatTiff;
    return kImageFormatBmp;
}
}  // namespace

bool IsRasterExportPath(const CString& path)
{
    const CString tail = LowerTail(path, 4);
    return std::any_of(std::begin(kRasterExportEndings), std::end(kRasterExportEndings),
                       [&](const char* e) { return tail == e; });
}

int RenderDrawingImage(COrlaDoc& doc, int extents, int dpi, COLORREF background, CKVImage* out)
{
    // The picture shows what the screen shows: shapes on hidden layers (the tool paths a board's
    // making leaves on its hidden layers) are neither drawn nor sized for.
    CLayerList* layers = &doc.m_drawing.m_layers;
    CDRect extent;
    switch (extents) {
    case kBitmapExtentSelected: doc.Selection().GetShownExtent(&extent, layers, TRUE); break;
    case kBitmapExtentMedia: extent = doc.m_sheetRect; break;
    default: doc.m_drawing.m_shapes.GetShownExtent(&extent, layers, TRUE); break;
    }
    const double left = std::min(extent.left, extent.right), right = std::max(extent.left, extent.right);
    const double bottom = std::min(extent.top, extent.bottom), top = std::max(extent.top, extent.bottom);
    const double extentWidth = right - left, extentHeight = top - bottom;
    const double scale = doc.m_scale > 0.0 ? doc.m_scale : 1.0;
    const double w = std::floor(dpi * extentWidth / (scale * kMmPerInch) + 0.5);
    const double h = std::floor(dpi * extentHeight / (scale * kMmPerInch) + 0.5);
    if (!(extentWidth > 0.0) || !(extentHeight > 0.0) || !(w >= 1.0) || !(h >= 1.0))
        return kMsgNothingToRender;
    // The size is checked before anything is allocated.
    if (!std::isfinite(w) || !std::isfinite(h) || w > CKVImage::kMaxSide || h > CKVImage::kMaxSide ||
        !CKVImage::SizeAcceptable(static_cast<long long>(w), static_cast<long long>(h)))
        return kMsgPictureTooLarge;
    const int width = static_cast<int>(w), height = static_cast<int>(h);

    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(nullptr) || !bitmap.CreateBitmap(width, height, 1, 32, nullptr))
        return kMsgPictureTooLarge;
    CBitmap* old = memory.SelectObject(&bitmap);
    const RECT all{0, 0, width, height};
    memory.FillSolidRect(&all, background);

    // The extent's left and top edges go to column and row 0, its right and bottom edges to
    // the last column and row.
    CDrawParams ctx;
    InitDrawParams(nullptr, all, &ctx, &doc.m_drawing.m_lineTypes, &doc.SelectionState().FrameSettings());
    CDeviceMapping& map = ctx.m_map;
    map.worldOriginX = left;
    map.worldOriginY = top;
    map.worldToDeviceX = width > 1 ? (width - 1) / extentWidth : 1.0 / extentWidth;
    map.worldToDeviceY = height > 1 ? (1.0 - height) / extentHeight : -1.0 / extentHeight;
    map.deviceToWorldX = 1.0 / map.worldToDeviceX;
    map.deviceToWorldY = 1.0 / map.worldToDeviceY;
    CDRect clip(left, top, right, bottom);
    clip.ScaleAboutCentre(kClipGrowth, kClipGrowth);
    ctx.m_updateRect = clip;
    ctx.m_limitsRect = clip;
    ctx.m_scale = scale;
    ctx.m_pageRect = doc.m_sheetRect;
    ctx.m_widePen = 1;
    ctx.m_tolerances.m_layers = layers;
    ctx.m_pDC = &memory;
    if (extents == kBitmapExtentSelected)
        doc.m_drawing.DrawByLayerPasses(&ctx, &doc.Selection());
    else
        doc.m_drawing.Draw(&ctx);
    ctx.SetGdiPlus(FALSE, FALSE);
    ctx.m_pDC = nullptr;
    memory.SelectObject(old);

    std::vector<COLORREF> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                bitmap.GetPixel(x, y);
    if (!out->Create(width, height, 24) || !out->WritePixels(pixels))
        return kMsgPictureTooLarge;
    // A reader that sizes the picture by its resolution shows it at the drawing's size.
    SetPictureResolution(*out, dpi);
    return 0;
}

int ExportRasterImage(COrlaDoc& doc, const CString& path)
{
    CDrawVar& v = doc.m_drawVar;
    CBitmapExportDlg dlg(kTemplateBitmapExport);
    dlg.m_hasSelection = doc.Selection().HasShapes() ? 1 : 0;
    dlg.m_dpi = v.m_exportDpi;
    dlg.m_background = v.m_exportBackground;
    dlg.m_extents = v.m_exportOption;
    if (RunModalDialog(dlg) != IDOK) {
        doc.BeginWait(FALSE, 0, 0);
        return 1;
    }
    v.m_exportDpi = dlg.m_dpi;
    v.m_exportBackground = dlg.m_background;
    v.m_exportOption = dlg.m_extents;
    doc.BeginWait(TRUE, IDS_SAVING_WAIT, 0);
    CKVImage image;
    int message = RenderDrawingImage(doc, dlg.m_extents, dlg.m_dpi, dlg.m_background, &image);
    CFileException writeError;
    if (message == 0 && !image.SaveFile(path.c_str(), FormatOfPath(path), &writeError)) {
        // A file that could not be written says why, as a drawing's save does (a full disk, a
        // folder that is read-only); only a picture the encoder could not make is of memory.
        if (writeError.m_cause != CFileException::none) {
            doc.BeginWait(FALSE, 0, 0);
            doc.ReportSaveLoadException(path.c_str(), &writeError, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
            return 0;
        }
        message = IDS_CANNOT_CREATE_OBJECT;
    }
    doc.BeginWait(FALSE, 0, 0);
    // A picture that cannot be made or written is said so, rather than passed over.
    if (message != 0) {
        doc.ReportResult(message);
        return 0;
    }
    return 1;
}
