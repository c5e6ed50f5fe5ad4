// Copies of shapes on the clipboard in the program's own formats, the mill hand-off, and the
// view's Cut, Copy, To Mill, Delete and Font Grid Edit Mode commands.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "document/core/cmdstateids.h"
#include "document/core/orladoc.h"
#include "document/settings/drawdisplay.h"
#include "formats/wmf/kvwmf.h"
#include "foundation/appsettings.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "platform/ui/clipboard.h"
#include "shell/kvdialog.h"
#include "shell/kvmdiframe.h"
#include "view/clipboardframe.h"
#include "view/clipboardids.h"
#include "view/orlaview.h"

namespace {
// The description of the metafiles on the clipboard.
constexpr char16_t kClipboardMetafileProgram[] = u"Ostrela - Plenara";
constexpr char16_t kClipboardMetafileTitle[] = u"Clipboard";

using Bytes = std::vector<BYTE>;

void ReportClipboardFailure(UINT id)
{
    MessageBeep(MB_ICONEXCLAMATION);
    MessageRequest request;
    request.stringId = id;
    request.text = LoadStringOrMissing(id);
    request.caption = LoadStringOrMissing(IDS_PROMPT_CANNOT_PROCEED);
    request.type = MB_OK | MB_ICONEXCLAMATION;
    ShowMessage(request);
}

// The archive levels hold for one record's store only, even when the store throws.
class CSaveLevelScope {
public:
    explicit CSaveLevelScope(WORD level)
        : m_settings(AppSettings()), m_save(m_settings.m_saveAsVersion), m_load(m_settings.m_loadFormatLevel)
    {
        m_settings.m_saveAsVersion = level;
        m_settings.m_loadFormatLevel = 2;
    }
    ~CSaveLevelScope()
    {
        m_settings.m_saveAsVersion = m_save;
        m_settings.m_loadFormatLevel = m_load;
    }
    CSaveLevelScope(const CSaveLevelScope&) = delete;
    CSaveLevelScope& operator=(const CSaveLevelScope&) = delete;

private:
    CKVAppSettings& m_settings;
    WORD m_save;
    WORD m_load;
};

Bytes StoreRecord(CDrawing& record, WORD level)
{
    CSaveLevelScope scope(level);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        int aborted = 0;
        record.Serialize(ar, kAbortNever, &aborted);
        ar.Close();
    }
    return file.Detach();
}

// The id of a format, registered on first use; 0 when the platform refuses the name.
UINT FormatId(UINT& member, const char* name)
{
    if (member == 0)
        member = ::RegisterClipboardFormat(name);
    return member;
}

// A number as the miller software reads it: a point for the decimals, whatever the user's
// display settings, and no trailing zeros.
CString PlainNumber(double value)
{
    std::string text = FormatC("%.6f", value);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    if (text == "-0")
        text = "0";
    return CString(text);
}

// One own format waiting to be placed.
struct OwnFormat {
    UINT* member;
    const char* name;
    Bytes bytes;
};

}  // namespace

CString COrlaView::MillLine() const
{
    const COrlaDoc* doc = GetDocument();
    if (!doc)
        return CString();
    // The figures follow the word, so the miller software never has to guess the unit.
    const BOOL metric = doc->m_drawSet.m_units.IsMetricLength();
    const double divisor = metric ? 1.0 : kMillMmPerInch;
    const CDRect& media = doc->m_sheetRect;
    CString line = doc->GetPathName();
    line += " X";
    line += PlainNumber(media.Width() / divisor);
    line += " Y";
    line += PlainNumber(media.Height() / divisor);
    line += metric ? kMillUnitMetric : kMillUnitInch;
    return line;
}

int COrlaView::MetafileCopy(CShapeList* shapes, BOOL forMill, int kind, std::vector<BYTE>* out)
{
    COrlaDoc* doc = GetDocument();
    if (!doc)
        return kWmfCannotCreate;
    // The shapes themselves draw, in a record of their own that only lists them.
    CDrawing record;
    for (POSITION pos = shapes->GetHeadPosition(); pos;)
        if (CShape* shape = shapes->GetNextShape(pos))
            record.m_shapes.AddShape(shape);
    int failed = 0;
    record.m_lineTypes.Copy(&doc->m_drawing.m_lineTypes, TRUE, &failed);
    record.m_layers.Copy(&doc->m_drawing.m_layers, TRUE, &failed);
    record.RecalcExtent();
    // The picture's frame holds what the layers show, as the picture does.
    CDRect shown;
    record.m_shapes.GetShownExtent(&shown, &record.m_layers, FALSE);
    const CDRect rect = forMill ? doc->m_sheetRect : shown;
    std::u16string description = kClipboardMetafileProgram;
    description.push_back(u'\0');
    description += kClipboardMetafileTitle;
    description.push_back(u'\0');
    description.push_back(u'\0');
    CKVWMF wmf;
    // A copy is a metafile like an exported one, with the metafile's options.
    doc->TakeMetafileOptions(wmf);
    const int result = wmf.ExportMetafileRect(out, kind, &record, rect, doc->m_scale, description);
    record.m_shapes.RemoveAll();
    return result;
}

BOOL COrlaView::CopyToClipboard(CShapeList* shapes, BOOL forMill)
{
    COrlaDoc* doc = GetDocument();
    if (!doc || !shapes || !shapes->HasShapes())
        return FALSE;

    clipboardframe::OwnFormats ids;
    clipboardframe::FindOwnFormats(ids);
    const CDrawDisplay* display = doc->Display();
    const BOOL boardCopy = ids.offersBoard && display && display->m_clipBoardV1;
    const BOOL plainCopy = ids.offersPlain && display && display->m_clipOwnV1;

    std::vector<OwnFormat> formats;
    UINT error = 0;
    try {
        CDrawing record;
        int failed = 0;
        record.m_shapes.Copy(shapes, TRUE, &failed);
        record.m_layers.Copy(&doc->m_drawing.m_layers, TRUE, &failed);
        record.m_lineTypes.Copy(&doc->m_drawing.m_lineTypes, TRUE, &failed);
        record.m_padDefinitions.Copy(&doc->m_drawing.m_padDefinitions, TRUE, &failed);
        if (failed)
            error = IDS_CLIPBOARD_PLACE_FAILED;
        if (!error)
            formats.push_back({ids.active, ids.activeName, StoreRecord(record, kClipboardSaveLevelActive)});
        if (!error && boardCopy)
            formats.push_back({ids.board, ids.boardName, StoreRecord(record, kClipboardSaveLevelBoard)});
        if (!error && plainCopy) {
            CDrawing plain;
            // Pads go over as plain copper; their holes show as discs in the board's hole colour.
            plain.CopyFrom(record, kPassAllAtOnce, static_cast<int>(display->m_padHoleColour));
            formats.push_back({ids.family, ids.familyName, StoreRecord(plain, kClipboardSaveLevelPlain)});
        }
    } catch (const CException&) {
        // A record that cannot be written in memory cannot be placed either.
        error = IDS_CLIPBOARD_PLACE_FAILED;
    }
    if (error) {
        ReportClipboardFailure(error);
        return FALSE;
    }

    if (!::OpenClipboard(this)) {
        ReportClipboardFailure(IDS_CLIPBOARD_CANNOT_OPEN);
        return FALSE;
    }
    if (!::EmptyClipboard())
        error = IDS_CLIPBOARD_EMPTY_FAILED;
    for (OwnFormat& format : formats) {
        if (error)
            break;
        const UINT id = format.name ? FormatId(*format.member, format.name) : *format.member;
        if (id == 0)
            error = IDS_CLIPBOARD_REGISTER_FAILED;
        else if (!::SetClipboardData(id, std::move(format.bytes)))
            error = IDS_CLIPBOARD_PLACE_FAILED;
    }
    // Other programs take the drawing as metafiles: enhanced by default, Windows when the
    // display settings ask for it; both for the miller.
    if (!error && (forMill || !display || display->m_clipEmf)) {
        std::vector<BYTE> emf;
        if (MetafileCopy(shapes, forMill, CKVWMF::kExportEnhanced, &emf) != 0)
            error = IDS_CLIPBOARD_EMF_CREATE_FAILED;
        else if (!::SetClipboardData(CF_ENHMETAFILE, std::move(emf)))
            error = IDS_CLIPBOARD_EMF_FAILED;
    }
    if (!error && (forMill || (display && display->m_clipWmf))) {
        std::vector<BYTE> wmf;
        if (MetafileCopy(shapes, forMill, CKVWMF::kExportPlaceable, &wmf) != 0)
            error = kWmfCannotCreate;
        else if (!::SetClipboardData(CF_METAFILEPICT, std::move(wmf)))
            error = IDS_CLIPBOARD_WMF_FAILED;
    }
    if (!error && forMill) {
        const CString line = MillLine();
        Bytes text(line.str().begin(), line.str().end());
        text.push_back(0);
        if (!::SetClipboardData(CF_TEXT, std::move(text)))
            error = IDS_CLIPBOARD_TEXT_FAILED;
    }
    ::CloseClipboard();
    if (error) {
        ReportClipboardFailure(error);
        return FALSE;
    }
    return TRUE;
}

BOOL COrlaView::SendToMill(BOOL selectionOnly)
{
    COrlaDoc* doc = GetDocument();
    if (!doc)
        return FALSE;
    // Ending the tool drops the selection: the shapes chosen to go are taken first.
    CShapeList chosen;
    if (selectionOnly)
        chosen.AddHeadList(&doc->Selection());
    ReturnFrameToIdle();
    doc->ToolState().curTool = kCmdToMill;
    doc->SetPromptAndHelp(IDS_SELECT_FILE_PATH, kCmdToMill);
    // The miller software opens the drawing from its file, so the file must be current.
    if (doc->IsModified()) {
        doc->SaveWithDefaultVersion();
        if (doc->IsModified())
            return FALSE;
    }
    CShapeList* shapes = selectionOnly ? &chosen : &doc->m_drawing.m_shapes;
    if (!shapes->HasShapes()) {
        ReportClipboardFailure(IDS_CLIPBOARD_NOTHING_TO_MILL);
        return FALSE;
    }
    doc->SetPromptAndHelp(IDS_CLIPBOARD_PROMPT_TRANSFERRING, kCmdToMill);
    doc->BeginWait(TRUE, IDS_PROMPT_CALCULATING, 0);
    const BOOL copied = CopyToClipboard(shapes, TRUE);
    doc->BeginWait(FALSE, 0, 0);
    if (!copied)
        return FALSE;
    doc->SetPrompt(IDS_CLIPBOARD_PROMPT_CALLING_MILLER);
    clipboardframe::OfferDrawingToMiller();
    return TRUE;
}

void COrlaView::InstallClipboardCommands()
{
    auto available = [this](int id) {
        const COrlaDoc* doc = GetDocument();
        return doc && doc->GetCommandState(id) != kCommandUnavailable;
    };
    auto copySelection = [this, available](int id, BOOL thenDelete) {
        COrlaDoc* doc = GetDocument();
        if (!available(id))
            return;
        doc->BeginWait(TRUE, IDS_CLIPBOARD_PROMPT_TRANSFERRING, id);
        const BOOL copied = CopyToClipboard(&doc->Selection(), FALSE);
        doc->BeginWait(FALSE, IDS_PROMPT_CALCULATING, 0);
        // A Cut whose copy failed keeps the shapes: they would be lost with nothing to paste.
        if (thenDelete && copied)
            if (CDocFrameLink* frame = doc->Frame())
                frame->SendCommand(kCmdDeleteSelection);
    };
    OnCommandId(ID_EDIT_CUT, [copySelection] { copySelection(ID_EDIT_CUT, TRUE); });
    OnCommandId(ID_EDIT_COPY, [copySelection] { copySelection(ID_EDIT_COPY, FALSE); });
    OnCommandId(cmdstate::kCopyAsBitmap, [this, available] {
        COrlaDoc* doc = GetDocument();
        if (!available(cmdstate::kCopyAsBitmap))
            return;
        const int tool = doc->ToolState().curTool;
        doc->ToolState().curTool = cmdstate::kCopyAsBitmap;
        doc->SetPromptAndHelp(cmdstate::kCopyAsBitmap, cmdstate::kCopyAsBitmap);
        CopyAsBitmap(&doc->Selection());
        doc->ToolState().curTool = tool;
        doc->ShowHelpMessage(tool);
    });
    OnCommandId(kCmdToMill, [this, available] {
        if (available(kCmdToMill))
            SendToMill(FALSE);
    });
    OnCommandId(kCmdEmbroider, [this] {
        COrlaDoc* doc = GetDocument();
        CKVMDIFrame* frame = KVMainFrame();
        if (!doc || !frame || !frame->IsCommandAvailable(kCmdEmbroider))
            return;
        SendToEmbroidery(FALSE);
    });
    OnCommandId(kCmdDeleteKey, [this] {
        if (!clipboardframe::DeleteInFocusedEdit())
            SendMessage(WM_COMMAND, kCmdDeleteSelection);
    });
    OnCommandId(kCmdFontGridEditMode, [this] {
        COrlaDoc* doc = GetDocument();
        CDocFrameLink* frame = doc ? doc->Frame() : nullptr;
        if (!frame)
            return;
        frame->SendCommand(doc->ToolState().curTool == kCmdFontGridEdit ? kCmdSelectObjects
                                                                      : kCmdFontGridEdit);
    });
}
