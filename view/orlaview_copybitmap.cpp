// Copy as Bitmap: the drawing, the selection or the drawing media rendered as a picture and
// placed on the clipboard as a device-independent bitmap.
#include <vector>

#include "dialogs/formats/bitmapexportdlg.h"
#include "document/core/orladoc.h"
#include "document/core/rasterexport.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "platform/image/kvimage.h"
#include "platform/ui/clipboard.h"
#include "shell/kvmdiframe.h"
#include "view/clipboardids.h"
#include "view/orlaview.h"

namespace {
// A BMP file is its file header followed by the packed bitmap the clipboard takes.
constexpr std::size_t kBmpFileHeaderSize = 14;

void ReportCopyFailure(UINT id)
{
    MessageBeep(MB_ICONEXCLAMATION);
    MessageRequest request;
    request.stringId = id;
    request.text = LoadStringOrMissing(id);
    request.caption = LoadStringOrMissing(IDS_PROMPT_CANNOT_PROCEED);
    request.type = MB_OK | MB_ICONEXCLAMATION;
    ShowMessage(request);
}
}  // namespace

BOOL COrlaView::CopyAsBitmap(CShapeList* shapes)
{
    COrlaDoc* doc = GetDocument();
    if (!doc)
        return FALSE;
    CDrawVar& v = doc->m_drawVar;
    CBitmapExportDlg dlg(kTemplateCopyAsBitmap);
    dlg.m_hasSelection = shapes && shapes->HasShapes() ? 1 : 0;
    dlg.m_dpi = v.m_exportDpi2;
    dlg.m_background = v.m_exportBackground2;
    dlg.m_extents = dlg.m_hasSelection ? kBitmapExtentSelected : kBitmapExtentWhole;
    CKVMDIFrame* frame = KVMainFrame();
    if ((frame ? frame->RunModal(dlg) : dlg.DoModal()) != IDOK)
        return FALSE;
    v.m_exportDpi2 = dlg.m_dpi;
    v.m_exportBackground2 = dlg.m_background;
    doc->BeginWait(TRUE, IDS_CLIPBOARD_PROMPT_TRANSFERRING, 0);
    CKVImage image;
    const int message = RenderDrawingImage(*doc, dlg.m_extents, dlg.m_dpi, dlg.m_background, &image);
    std::vector<BYTE> file;
    UINT error = 0;
    // A bitmap that cannot be packed fails as its placement does.
    if (message == 0 && (!image.Encode(kImageFormatBmp, &file) || file.size() <= kBmpFileHeaderSize))
        error = IDS_CLIPBOARD_TEXT_FAILED;
    if (message == 0 && error == 0) {
        if (!::OpenClipboard(this)) {
            error = IDS_CLIPBOARD_CANNOT_OPEN;
        } else {
            std::vector<BYTE> dib(file.begin() + kBmpFileHeaderSize, file.end());
            if (!::EmptyClipboard())
                error = IDS_CLIPBOARD_EMPTY_FAILED;
            else if (!::SetClipboardData(CF_DIB, std::move(dib)))
                error = IDS_CLIPBOARD_TEXT_FAILED;
            ::CloseClipboard();
        }
    }
    doc->BeginWait(FALSE, 0, 0);
    if (message != 0) {
        doc->ReportResult(message);
        return FALSE;
    }
    if (error != 0) {
        ReportCopyFailure(error);
        return FALSE;
    }
    return TRUE;
}
