// The transfer copy: the shapes as Acorn Draw data under the clipboard format the embroidery
// partner reads.
#include <vector>

#include "document/core/orladoc.h"
#include "formats/acorn/kvacorndraw.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "platform/ui/clipboard.h"
#include "shell/kvappbase.h"
#include "view/clipboardids.h"
#include "view/orlaview.h"

namespace {
enum TransferStringId : UINT {
    IDS_TRANSFER_PLACE_FAILED = 20192,
    IDS_TRANSFER_REGISTER_FAILED = 20193,
};

void ReportTransferFailure(UINT id)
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

BOOL COrlaView::CopyTransfer(CShapeList* shapes)
{
    COrlaDoc* doc = GetDocument();
    if (!doc || !shapes)
        return FALSE;
    // The record lists the document's shapes without owning them.
    CDrawing record;
    record.m_layers.CopyFrom(doc->m_drawing.m_layers);
    record.m_lineTypes.CopyFrom(doc->m_drawing.m_lineTypes);
    for (POSITION pos = shapes->GetHeadPosition(); pos;)
        if (CShape* shape = shapes->GetNextShape(pos))
            record.m_shapes.AddShape(shape);
    record.RecalcExtent();
    std::vector<BYTE> data;
    int error = 0;
    try {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            CKVAcornDraw draw;
            draw.m_lengthPrefix = TRUE;
            draw.m_centreOnSheet = TRUE;
            draw.m_convertPatternedPens = TRUE;
            error = draw.Export(&ar, &record, doc->m_scale, nullptr, nullptr, &doc->m_sheetRect, 0);
            ar.Close();
        }
        data = file.Detach();
    } catch (const CException&) {
        error = IDS_CANNOT_CREATE_OBJECT;
    }
    record.m_shapes.RemoveAll();
    if (!error) {
        if (!::OpenClipboard(this)) {
            error = IDS_CLIPBOARD_CANNOT_OPEN;
        } else {
            const UINT format = ::RegisterClipboardFormat(kClipboardFormatTransfer);
            if (!::EmptyClipboard())
                error = IDS_CLIPBOARD_EMPTY_FAILED;
            else if (format == 0)
                error = IDS_TRANSFER_REGISTER_FAILED;
            else if (!::SetClipboardData(format, std::move(data)))
                error = IDS_TRANSFER_PLACE_FAILED;
            ::CloseClipboard();
        }
    }
    if (error) {
        ReportTransferFailure(static_cast<UINT>(error));
        return FALSE;
    }
    return TRUE;
}
