// The Acorn Draw family of foreign formats (Draw files, transfer files and board transfer
// files) and COMMS files, read into the merge drawing and written from the document's drawing.
#include "document/core/orladoc.h"
#include "document/core/orladoc_file.h"
#include "document/settings/drawdisplay.h"
#include "formats/acorn/kvacorndraw.h"
#include "formats/comms/kvformaxav3.h"
#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "shell/kvappbase.h"

namespace {
constexpr int kBoardForeignLayer = 32519;   // "Drawing" of the board editions

// The merge drawing made ready for a foreign file: empty, with the drawing's layers and line
// types. Answers the length of the file being read and
// the layer its shapes go on.
std::uint64_t PrepareMerge(COrlaDoc& doc, int* layer)
{
    doc.Insertion().origin = CDPoint();
    doc.Insertion().drawing.DeleteContents();
    doc.Insertion().drawing.m_layers.CopyFrom(doc.m_drawing.m_layers);
    doc.Insertion().drawing.m_lineTypes.CopyFrom(doc.m_drawing.m_lineTypes);
    const CKVAppBase* app = CKVAppBase::Current();
    *layer = app && app->Profile.IsBoardEdition() ? kBoardForeignLayer : doc.CurrentLayer();
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(doc.FileState().fileSizeLow)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(doc.FileState().fileSizeHigh)) << 32;
}

// The whole drawing written by the writer about the sheet; a failure is reported and the file
// abandoned (the archive's exception), so the one it would replace stays as it was.
int ExportDrawing(COrlaDoc& doc, CKVFileType& writer, CArchive& ar)
{
    const CDRect sheet(0.0, doc.m_drawSet.m_sheet.m_height, doc.m_drawSet.m_sheet.m_width, 0.0);
    doc.BeginWait(TRUE, IDS_SAVING_WAIT, 0);
    doc.m_drawing.RecalcExtent();
    writer.m_maxExportBytesPerShape = doc.FileState().exportBytesPerShape;
    const int result = writer.Export(&ar, &doc.m_drawing, doc.m_scale, nullptr, nullptr, &sheet, 0);
    doc.BeginWait(FALSE, 0, 0);
    if (result != 0) {
        doc.ReportResult(result);
        throw CUserException();
    }
    return 0;
}
}  // namespace

int COrlaDoc::ReadAcornDraw(CArchive& ar, int abortMode, BOOL boardTransfer)
{
    // Draw files and transfer files share the reader but each keeps its own placing.
    CImportSettings& remembered = m_fileState.importSettings;
    CString ext = m_fileState.lastFileName.Right(3);
    ext.MakeLower();
    CImportPlacement& placement =
        boardTransfer ? remembered.boardTransfer : (ext == "osq" ? remembered.transfer : remembered.acorn);
    if (!AskImportPlacement(*this, placement, abortMode))
        return kStrImportCancelled;
    int layer = 0;
    const std::uint64_t length = PrepareMerge(*this, &layer);
    BeginWait(TRUE, IDS_LOADING_WAIT, 0);
    CKVAcornDraw draw;
    draw.m_boardTransfer = boardTransfer;
    draw.m_abortMode = abortMode;
    const int result = draw.Import(ar, length, placement.scale, &m_insertion.drawing, layer);
    BeginWait(FALSE, 0, 0);
    return result;
}

int COrlaDoc::ImportAcornDraw(CArchive& ar, int abortMode) { return ReadAcornDraw(ar, abortMode, FALSE); }

int COrlaDoc::ImportBoardTransfer(CArchive& ar, int abortMode) { return ReadAcornDraw(ar, abortMode, TRUE); }

int COrlaDoc::WriteAcornDraw(CArchive& ar, BOOL transfer)
{
    CKVAcornDraw draw;
    if (const CDrawDisplay* display = Display()) {
        draw.m_useTolerance = display->m_acornUseTightness;
        draw.m_toleranceMm = display->m_acornTightness;
    }
    if (transfer) {
        draw.m_centreOnSheet = TRUE;
        draw.m_convertPatternedPens = TRUE;
    }
    return ExportDrawing(*this, draw, ar);
}

int COrlaDoc::ExportAcornDraw(CArchive& ar) { return WriteAcornDraw(ar, FALSE); }

int COrlaDoc::ExportTransferFile(CArchive& ar) { return WriteAcornDraw(ar, TRUE); }

int COrlaDoc::ImportCOMMS(CArchive& ar, int abortMode)
{
    CImportPlacement& placement = m_fileState.importSettings.comms;
    if (!AskImportPlacement(*this, placement, abortMode))
        return kStrImportCancelled;
    int layer = 0;
    const std::uint64_t length = PrepareMerge(*this, &layer);
    BeginWait(TRUE, IDS_LOADING_WAIT, 0);
    CKVFormaxaV3 comms;
    comms.m_abortMode = abortMode;
    const int result = comms.Import(ar, length, placement.scale, &m_insertion.drawing, layer, m_drawVar.m_pen,
                                    m_drawVar.m_brush);
    BeginWait(FALSE, 0, 0);
    return result;
}

int COrlaDoc::ExportCOMMS(CArchive& ar)
{
    CKVFormaxaV3 comms;
    if (const CDrawDisplay* display = Display()) {
        comms.m_useTightness = display->m_exportUseTightness;
        comms.m_tightness = display->m_exportTightness;
    }
    return ExportDrawing(*this, comms, ar);
}
