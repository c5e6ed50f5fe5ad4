// The Acorn Draw family of foreign formats (Draw files, transfer files and board transfer
// files) and COMMS files, read into the merge drawing and written from the document's drawing.
#include "document/core/orladoc.h"
#include "document/core/orladoc_file.h"
#include "formats/acorn/kvacorndraw.h"
#include "formats/comms/kvformaxav3.h"
#include "platform/base/carchive.h"
#include "platform/base/exceptions.h"
#include "shell/kvappbase.h"

namespace {
constexpr int kBoardForeignLayer = 32519;   // "Drawing" of the board editions
constexpr int kPlaceCentre = 0;
}  // namespace

int COrlaDoc::ReadAcornDraw(CArchive& ar, int abortMode, BOOL boardTransfer)
{
    m_insertGroup = 1;
    m_insertPlace = kPlaceCentre;
    m_insertFit = 0;
    m_insertOrigin = CDPoint();
    m_insert.DeleteContents();
    m_insert.m_layers.CopyFrom(m_drawing.m_layers);
    m_insert.m_lineTypes.CopyFrom(m_drawing.m_lineTypes);
    BeginWait(TRUE, IDS_LOADING_WAIT, 0);
    CKVAcornDraw draw;
    draw.m_boardTransfer = boardTransfer;
    draw.m_abortMode = abortMode;
    const std::uint64_t length = static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_fileSizeLow)) |
                                 static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_fileSizeHigh)) << 32;
    const CKVAppBase* app = CKVAppBase::Current();
    const int layer = app && app->Profile.IsBoardEdition() ? kBoardForeignLayer : CurrentLayer();
    const int result = draw.Import(ar, length, m_importSettings.acornScale, &m_insert, layer);
    BeginWait(FALSE, 0, 0);
    return result;
}

int COrlaDoc::ImportAcornDraw(CArchive& ar, int abortMode) { return ReadAcornDraw(ar, abortMode, FALSE); }

int COrlaDoc::ImportBoardTransfer(CArchive& ar, int abortMode) { return ReadAcornDraw(ar, abortMode, TRUE); }

int COrlaDoc::WriteAcornDraw(CArchive& ar, BOOL transfer)
{
    CKVAcornDraw draw;
    if (transfer) {
        draw.m_centreOnSheet = TRUE;
        draw.m_convertPatternedPens = TRUE;
    }
    const CDRect sheet(0.0, m_drawSet.m_sheet.m_height, m_drawSet.m_sheet.m_width, 0.0);
    BeginWait(TRUE, IDS_SAVING_WAIT, 0);
    m_drawing.RecalcExtent();
    const int result = draw.Export(&ar, &m_drawing, m_scale, nullptr, nullptr, &sheet, 0);
    BeginWait(FALSE, 0, 0);
    if (result != 0) {
        // The file is abandoned, so the one it would replace stays as it was.
        ReportResult(result);
        throw CUserException();
    }
    return 0;
}

int COrlaDoc::ExportAcornDraw(CArchive& ar) { return WriteAcornDraw(ar, FALSE); }

int COrlaDoc::ExportTransferFile(CArchive& ar) { return WriteAcornDraw(ar, TRUE); }

int COrlaDoc::ImportCOMMS(CArchive& ar, int abortMode)
{
    m_insertGroup = 1;
    m_insertPlace = kPlaceCentre;
    m_insertFit = 0;
    m_insertOrigin = CDPoint();
    m_insert.DeleteContents();
    m_insert.m_layers.CopyFrom(m_drawing.m_layers);
    m_insert.m_lineTypes.CopyFrom(m_drawing.m_lineTypes);
    BeginWait(TRUE, IDS_LOADING_WAIT, 0);
    CKVFormaxaV3 comms;
    comms.m_abortMode = abortMode;
    const std::uint64_t length = static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_fileSizeLow)) |
                                 static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_fileSizeHigh)) << 32;
    const CKVAppBase* app = CKVAppBase::Current();
    const int layer = app && app->Profile.IsBoardEdition() ? kBoardForeignLayer : CurrentLayer();
    const int result = comms.Import(ar, length, m_importSettings.commsScale, &m_insert, layer, m_drawVar.m_pen,
                                    m_drawVar.m_brush);
    BeginWait(FALSE, 0, 0);
    return result;
}

int COrlaDoc::ExportCOMMS(CArchive& ar)
{
    CKVFormaxaV3 comms;
    const CDRect sheet(0.0, m_drawSet.m_sheet.m_height, m_drawSet.m_sheet.m_width, 0.0);
    BeginWait(TRUE, IDS_SAVING_WAIT, 0);
    m_drawing.RecalcExtent();
    const int result = comms.Export(&ar, &m_drawing, m_scale, nullptr, nullptr, &sheet, 0);
    BeginWait(FALSE, 0, 0);
    if (result != 0) {
        ReportResult(result);
        throw CUserException();
    }
    return 0;
}
