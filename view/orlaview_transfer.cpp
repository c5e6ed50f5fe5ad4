// The transfer copy: the shapes as Acorn Draw data under the clipboard format the embroidery
// partner reads, and the hand-off that puts them there and starts the partner.
#include <cerrno>
#include <vector>

#include "document/core/orladoc.h"
#include "formats/acorn/kvacorndraw.h"
#include "output/outputjobids.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "platform/ui/clipboard.h"
#include "shell/kvappbase.h"
#include "view/clipboardframe.h"
#include "view/clipboardids.h"
#include "view/orlaview.h"
#include "view/orlaview_print.h"
#include "view/partnerhandoff.h"

namespace {
// CopyTransfer keeps its outcome in one int in which 0 means success, so these non-zero string ids
// double as its error codes.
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

// Exports into memory first and opens the clipboard only if that worked, so a failed export leaves
// the previous clipboard contents alone. Export and clipboard failures are reported here and the
// caller needs only the result; a missing document or list gives FALSE without a message.
BOOL COrlaView::CopyTransfer(CShapeList* shapes)
{
    COrlaDoc* doc = GetDocument();
    if (!doc || !shapes)
        return FALSE;
    // The record lists the document's shapes without owning them.
    CDrawing record;
    // The exporter is handed this record instead of the document's drawing, so layers and line
    // types have to come along with the shapes.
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
            // Closing flushes the archive's buffer into the memory file, so it has to happen
            // before Detach takes the bytes.
            ar.Close();
        }
        data = file.Detach();
    } catch (const CException&) {
        error = IDS_CANNOT_CREATE_OBJECT;
    }
    // Reached after a caught exception too: the borrowed shapes must be out of the record before
    // it is destroyed, because the document goes on using them.
    record.m_shapes.RemoveAll();
    if (!error) {
        if (!::OpenClipboard(this)) {
            error = IDS_CLIPBOARD_CANNOT_OPEN;
        } else {
            const UINT format = ::RegisterClipboardFormat(kClipboardFormatTransfer);
            // Emptying comes before placing because it makes this window the clipboard's owner and
            // drops the earlier formats. Each branch of this chain then reaches CloseClipboard,
            // without which other programs could not open the clipboard.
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

// A failed copy or start puts the frame back to idle; after success kCmdEmbroider is left as the
// current tool.
BOOL COrlaView::SendToEmbroidery(BOOL selectionOnly)
{
    COrlaDoc* doc = GetDocument();
    if (!doc)
        return FALSE;
    // Ending the tool drops the selection: the shapes chosen to go are taken first.
    CShapeList chosen;
    if (selectionOnly)
        chosen.AddHeadList(&doc->Selection());
    CShapeList* shapes = selectionOnly ? &chosen : &doc->m_drawing.m_shapes;
    if (!shapes->HasShapes()) {
        ReportTransferFailure(IDS_NO_DRAWING_TO_EMBROIDER);
        return FALSE;
    }
    ReturnFrameToIdle();
    doc->ToolState().curTool = kCmdEmbroider;
    doc->SetPromptAndHelp(IDS_CLIPBOARD_PROMPT_TRANSFERRING, kCmdEmbroider);
    doc->BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    const BOOL copied = CopyTransfer(shapes);
    doc->BeginWait(FALSE, 0, 0);
    if (!copied) {
        ReturnFrameToIdle();
        return FALSE;
    }
    doc->SetPrompt(IDS_PROMPT_CALLING_EMBROIDER);
    // The frame starts the partner and waits for it; the hand-off tells of a start that failed.
    const CPartnerHandoff handoff(CIniFile(), CIniFile(), [](const std::string&, const std::vector<std::string>&) {
        // Turns an error number into a process-start result: 0 gives pid 0, while 2 gives -1 with
        // errno 2. errno is set after the call so that nothing inside it can overwrite the value.
        const int err = clipboardframe::StartEmbroideryPartner();
        errno = err;
        return err == 0 ? pid_t{0} : pid_t{-1};
    });
    if (!handoff.StartEmbroidery(clipboardframe::EmbroideryPartnerPath())) {
        ReturnFrameToIdle();
        return FALSE;
    }
    return TRUE;
}
