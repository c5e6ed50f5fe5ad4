// Foreign formats: the driver table, the Import File command, the DXF import and export with
// their option dialogs, and the placing of what an import read.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "dialogs/formats/dxfexportdlg.h"
#include "dialogs/formats/dxfimpdlg.h"
#include "dialogs/formats/hpglimpdlg.h"
#include "dialogs/formats/wmfexpdlg.h"
#include "dialogs/formats/wmfimpdlg.h"
#include "document/core/orladoc.h"
#include "document/core/orladoc_file.h"
#include "document/settings/drawdisplay.h"
#include "document/settings/globalobjects.h"
#include "formats/dxf/kvdxf.h"
#include "formats/hpgl/kvhpgl.h"
#include "formats/wmf/kvwmf.h"
#include "foundation/intersectparams.h"
#include "foundation/kvxform.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "platform/ui/uitypes.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"
#include "shapes/compound/group.h"
#include "shapes/core/coordinaterange.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/transformparams.h"
#include "shell/kvappbase.h"
#include "text/text.h"
#include "shell/kvdialog.h"
#include "shell/kvmdiframe.h"

namespace {
constexpr int kStrImportFileTitle = 253;   // "Import File"
constexpr int kStrImportExtension = 255;   // "emf"
constexpr int kStrImportFilter = 254;      // every importable type
constexpr int kBoardForeignLayer = 32519;  // "Drawing" of the board editions
// A DXF file cannot hold pictures: a drawing of nothing else would give a file without a shape.
constexpr int kStrPicturesNotInDxf = 62539;
constexpr int kPlaceCentre = 0;
constexpr int kPlaceKeepCoordinates = 1;

// A metafile bigger than this is not read into memory.
constexpr std::uint64_t kMaxMetafileBytes = 256u << 20;

constexpr std::array<CFileDriver, 8> kFileDrivers = {{
    {"dxf", &COrlaDoc::ImportDXF, &COrlaDoc::AskDXFExportOptions, &COrlaDoc::ExportDXF},
    {"plt", &COrlaDoc::ImportHPGL, nullptr, &COrlaDoc::ExportHPGL},
    {"aff", &COrlaDoc::ImportAcornDraw, nullptr, &COrlaDoc::ExportAcornDraw},
    {"osq", &COrlaDoc::ImportAcornDraw, nullptr, &COrlaDoc::ExportTransferFile},
    {"ftx", &COrlaDoc::ImportBoardTransfer, nullptr, &COrlaDoc::ExportAcornDraw},
    {"fx3", &COrlaDoc::ImportCOMMS, nullptr, &COrlaDoc::ExportCOMMS},
    {"wmf", &COrlaDoc::ImportWMF, &COrlaDoc::AskWMFExportOptions, &COrlaDoc::ExportWMF},
    {"emf", &COrlaDoc::ImportEMF, &COrlaDoc::AskEMFExportOptions, &COrlaDoc::ExportEMF},
}};

// The unit a DXF file's head names, read through a second opening of the file so that the
// import's own archive is not moved; -1 when there is none or the file cannot be opened again.
int FileUnits(CArchive& ar)
{
    const CFile* file = ar.GetFile();
    if (!file || file->GetFilePath().IsEmpty())
        return -1;
    CFile again;
    if (!again.Open(file->GetFilePath().c_str(), CFile::modeRead | CFile::shareDenyNone))
        return -1;
    CArchive head(&again, CArchive::load);
    return CKVDXF::HeaderUnits(head, again.GetLength());
}

int RunModalDialog(CDialog& dlg)
{
    CKVMDIFrame* frame = KVMainFrame();
    return frame ? frame->RunModal(dlg) : dlg.DoModal();
}
}  // namespace

BOOL AskImportPlacement(COrlaDoc& doc, CImportPlacement& placement, int abortMode)
{
    if (abortMode != kAbortOnAnyInput) {
        CWMFImpDlg dlg;
        dlg.Units = &doc.m_drawSet.m_units;
        dlg.m_scale = placement.scale;
        dlg.m_centre = placement.centre;
        dlg.m_group = placement.group;
        if (RunModalDialog(dlg) != IDOK)
            return FALSE;
        placement.scale = dlg.m_scale;
        placement.centre = dlg.m_centre;
        placement.group = dlg.m_group;
    }
    doc.Insertion().group = placement.group;
    doc.Insertion().place = placement.centre ? kPlaceCentre : kPlaceKeepCoordinates;
    doc.Insertion().fit = 0;
    return TRUE;
}

namespace {

int ImportMetafile(COrlaDoc& doc, CArchive& ar, int abortMode, BOOL enhanced)
{
    CImportSettings& s = doc.FileState().importSettings;
    double& scale = enhanced ? s.emfScale : s.wmfScale;
    int& centre = enhanced ? s.emfCentre : s.wmfCentre;
    int& group = enhanced ? s.emfGroup : s.wmfGroup;
    if (abortMode != kAbortOnAnyInput) {
        CWMFImpDlg dlg;
        dlg.Units = &doc.m_drawSet.m_units;
        dlg.m_scale = scale;
        dlg.m_centre = centre;
        dlg.m_group = group;
        if (RunModalDialog(dlg) != IDOK)
            return kStrImportCancelled;
        scale = dlg.m_scale;
        centre = dlg.m_centre;
        group = dlg.m_group;
    }
    doc.Insertion().group = group;
    doc.Insertion().place = centre ? kPlaceCentre : kPlaceKeepCoordinates;
    doc.Insertion().fit = 0;
    doc.Insertion().origin = CDPoint();
    doc.Insertion().drawing.DeleteContents();
    doc.Insertion().drawing.m_layers.CopyFrom(doc.m_drawing.m_layers);
    doc.Insertion().drawing.m_lineTypes.CopyFrom(doc.m_drawing.m_lineTypes);
    const std::uint64_t length = static_cast<std::uint64_t>(static_cast<std::uint32_t>(doc.FileState().fileSizeLow)) |
                                 static_cast<std::uint64_t>(static_cast<std::uint32_t>(doc.FileState().fileSizeHigh)) << 32;
    if (length > kMaxMetafileBytes)
        return kWmfNoMemory;
    doc.BeginWait(TRUE, IDS_LOADING_WAIT, 0);
    std::vector<BYTE> bytes(static_cast<std::size_t>(length));
    const std::size_t read = bytes.empty() ? 0 : ar.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    bytes.resize(read);
    CKVWMF wmf;
    wmf.m_abortMode = abortMode;
    const CKVAppBase* app = CKVAppBase::Current();
    const int layer = app && app->Profile.IsBoardEdition() ? kBoardForeignLayer : doc.CurrentLayer();
    const int result = wmf.ImportFile(bytes.data(), bytes.size(), scale, &doc.Insertion().drawing, layer, doc.m_drawVar.m_pen,
                                      doc.m_drawVar.m_brush);
    doc.BeginWait(FALSE, 0, 0);
    return result;
}

BOOL AskMetafileExportOptions(COrlaDoc& doc, BOOL enhanced)
{
    CImportSettings& s = doc.FileState().importSettings;
    CWMFExpDlg dlg;
    dlg.m_showWindowsChoices = !enhanced;
    dlg.m_placeable = !enhanced && s.wmfExportKind == CKVWMF::kExportPlaceable;
    dlg.m_bitmaps = !enhanced && s.wmfBitmaps;
    dlg.m_retainText = enhanced ? s.emfRetainText : s.wmfRetainText;
    if (RunModalDialog(dlg) != IDOK)
        return FALSE;
    if (enhanced) {
        s.emfRetainText = dlg.m_retainText;
    } else {
        s.wmfExportKind = dlg.m_placeable ? CKVWMF::kExportPlaceable : CKVWMF::kExportWindows;
        s.wmfRetainText = dlg.m_retainText;
        s.wmfBitmaps = dlg.m_bitmaps;
    }
    // A drawing too large for the metafile's coordinates is written ten (or a hundred, ...)
    // times smaller, if the user agrees; otherwise nothing is written.
    const int kind = enhanced ? CKVWMF::kExportEnhanced : s.wmfExportKind;
    doc.m_drawing.RecalcExtent();
    const double factor = CKVWMF::ReductionFactor(&doc.m_drawing, doc.m_scale, kind);
    if (factor <= 1.0)
        return TRUE;
    MessageRequest request;
    request.stringId = IDS_METAFILE_REDUCED;
    request.text = FormatPlaceholders(LoadStringOrMissing(IDS_METAFILE_REDUCED), {CString(FormatC("%.0f", factor))});
    request.caption = MessageCaption();
    request.type = MB_OKCANCEL | MB_ICONEXCLAMATION;
    request.helpContext = IDS_METAFILE_REDUCED;
    return ShowMessage(request) == IDOK;
}

}  // namespace

void COrlaDoc::TakeMetafileOptions(CKVWMF& wmf) const
{
    const CDrawDisplay* display = Display();
    if (!display)
        return;
    wmf.m_useTightness = display->m_metaUseTightness;
    wmf.m_tightness = display->m_metaTightness;
    wmf.m_useArcs = display->m_metaArcs;
    wmf.m_widePaths = display->m_metaWidePaths;
    wmf.m_endPoints = display->m_metaEndPoints;
    wmf.m_clipVectors = display->m_metaClipVectors;
    wmf.m_graduatedMode = display->m_metaGraduated;
    wmf.m_patternMode = display->m_metaPattern;
}

namespace {

// The vector exports other than the metafile flatten curves to the export copy of the
// metafile's curve tightness.
void TakeExportTightness(const COrlaDoc& doc, CKVFileType& writer)
{
    if (const CDrawDisplay* display = doc.Display()) {
        writer.m_useTightness = display->m_exportUseTightness;
        writer.m_tightness = display->m_exportTightness;
    }
}

int ExportMetafile(COrlaDoc& doc, CArchive& ar, int kind)
{
    doc.BeginWait(TRUE, IDS_SAVING_WAIT, 0);
    const std::string& path = doc.FileState().lastFileName.str();
    const auto slash = path.find_last_of("/\\");
    const CString title(slash == std::string::npos ? path : path.substr(slash + 1));
    std::vector<BYTE> bytes;
    CKVWMF wmf;
    doc.TakeMetafileOptions(wmf);
    const BOOL keepText = kind == CKVWMF::kExportEnhanced ? doc.FileState().importSettings.emfRetainText : doc.FileState().importSettings.wmfRetainText;
    const int result = wmf.ExportMetafile(&bytes, kind, &doc.m_drawing, doc.m_scale, title, keepText);
    if (result == 0 && !bytes.empty())
        ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    doc.BeginWait(FALSE, 0, 0);
    return result;
}

}  // namespace

const CFileDriver* FindFileDriver(const CString& path)
{
    const std::string& p = path.str();
    const auto dot = p.find_last_of('.');
    if (dot == std::string::npos || p.find_first_of("/\\", dot) != std::string::npos)
        return nullptr;
    std::string extension = p.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const CFileDriver& driver : kFileDrivers)
        if (extension == driver.extension)
            return &driver;
    return nullptr;
}

std::shared_ptr<CImportSettings> RunImportSettings()
{
    CKVGlobalObjects* objects = GlobalObjects();
    if (!objects)
        return nullptr;
    if (!objects->ImportChoices)
        objects->ImportChoices = std::make_shared<CImportSettings>();
    return objects->ImportChoices;
}

void COrlaDoc::ResetImportSettings()
{
    // The picture import opens on its factory size again too.
    if (CKVGlobalObjects* objects = GlobalObjects())
        objects->RasterImport = CKVGlobalObjects::CRasterImportChoice();
    const CString folder = m_fileState.importSettings.folder;
    const int index = m_fileState.importSettings.filterIndex;
    m_fileState.importSettings = CImportSettings();
    m_fileState.importSettings.folder = folder;
    m_fileState.importSettings.filterIndex = index;
}

void COrlaDoc::OnImportFile()
{
    if (CheckObjectLimit())
        return;
    EndOperation(1, 1, 1, 1, 1);
    m_toolState.curTool = kCmdImportFile;
    m_insertion.group = 1;
    m_insertion.place = kPlaceCentre;
    m_insertion.fit = 0;
    const CKVAppBase* app = CKVAppBase::Current();
    const int filter = app && app->Profile.ImportFilterId ? app->Profile.ImportFilterId : kStrImportFilter;
    if (m_fileState.importSettings.filterIndex <= 0 && app)
        m_fileState.importSettings.filterIndex = app->Profile.ImportFilterIndex;
    ImportWithDialog(kFileTypeImport, kStrImportFileTitle, kStrImportExtension, filter, FALSE,
                     &m_fileState.importSettings.folder, &m_fileState.importSettings.filterIndex);
    PlaceImport();
}

int COrlaDoc::ImportDXF(CArchive& ar, int abortMode)
{
    CImportSettings& s = m_fileState.importSettings;
    if (abortMode != kAbortOnAnyInput) {
        CDXFImpDlg dlg;
        dlg.Units = &m_drawSet.m_units;
        dlg.m_scale = s.dxfScale;
        // The unit the file names itself is offered first; the user may still choose the other.
        dlg.m_units = s.dxfUnits;
        if (const int named = FileUnits(ar); named == CKVDXF::kUnitsInches)
            dlg.m_units = 0;
        else if (named == CKVDXF::kUnitsMillimetres)
            dlg.m_units = 1;
        dlg.m_positionMode = s.dxfPositionMode;
        dlg.m_centre = s.dxfCentre;
        dlg.m_group = s.dxfGroup;
        dlg.m_dimensionMode = s.dxfDimensionMode;
        if (RunModalDialog(dlg) != IDOK)
            return kStrImportCancelled;
        s.dxfScale = dlg.m_scale;
        s.dxfUnits = dlg.m_units;
        s.dxfPositionMode = dlg.m_positionMode;
        s.dxfCentre = dlg.m_centre;
        s.dxfGroup = dlg.m_group;
        s.dxfDimensionMode = dlg.m_dimensionMode;
    }
    m_insertion.group = s.dxfGroup;
    m_insertion.place = s.dxfCentre ? kPlaceCentre : kPlaceKeepCoordinates;
    m_insertion.fit = s.dxfPositionMode == 1;
    m_insertion.origin = CDPoint();
    m_insertion.drawing.DeleteContents();
    m_insertion.drawing.m_layers.CopyFrom(m_drawing.m_layers);
    m_insertion.drawing.m_lineTypes.CopyFrom(m_drawing.m_lineTypes);
    BeginWait(TRUE, IDS_LOADING_WAIT, 0);
    CKVDXF dxf;
    dxf.m_mmFlag = s.dxfUnits == 1;
    dxf.m_explodedDimensions = s.dxfDimensionMode == 0;
    dxf.m_abortMode = abortMode;
    const std::uint64_t length = static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_fileState.fileSizeLow)) |
                                 static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_fileState.fileSizeHigh)) << 32;
    const CKVAppBase* app = CKVAppBase::Current();
    const int layer = app && app->Profile.IsBoardEdition() ? kBoardForeignLayer : CurrentLayer();
    const int result = dxf.Import(ar, length, s.dxfScale, &m_insertion.drawing, layer, m_drawVar.m_pen, m_drawVar.m_brush);
    BeginWait(FALSE, 0, 0);
    // Entities left out are told once, by kind, in the import's warning box: continuing keeps
    // what was read, anything else drops it. A preview only shows.
    if (result == 0 && abortMode != kAbortOnAnyInput)
        if (const std::string skipped = dxf.SkippedKinds(); !skipped.empty()) {
            MessageRequest request;
            request.stringId = kDxfKindsSkipped;
            request.text = FormatPlaceholders(LoadStringOrMissing(kDxfKindsSkipped), {CString(skipped)});
            request.caption = LoadStringOrMissing(kStrImportWarning);
            request.type = MB_OKCANCEL | MB_ICONEXCLAMATION;
            request.helpContext = kDxfKindsSkipped;
            if (ShowMessage(request) != IDOK)
                m_insertion.drawing.DeleteContents();
        }
    return result;
}

BOOL COrlaDoc::AskDXFExportOptions()
{
    CDXFExportDlg dlg;
    dlg.m_useArcs = m_fileState.importSettings.dxfArcMode == 0;
    if (RunModalDialog(dlg) != IDOK)
        return FALSE;
    m_fileState.importSettings.dxfArcMode = dlg.m_useArcs ? 0 : 1;
    return TRUE;
}

int COrlaDoc::ExportDXF(CArchive& ar)
{
    CKVDXF dxf;
    TakeExportTightness(*this, dxf);
    dxf.m_arcMode = m_fileState.importSettings.dxfArcMode;
    dxf.m_maxExportBytesPerShape = m_fileState.exportBytesPerShape;
    dxf.m_head.chamferA = m_drawVar.m_chamfer1;
    dxf.m_head.chamferB = m_drawVar.m_chamfer2;
    dxf.m_head.textHeight = m_drawVar.m_text.m_style.Style().m_height;
    dxf.m_head.grid = CDPoint(m_drawSet.m_gridX, m_drawSet.m_gridY);
    dxf.m_head.step = CDPoint(m_drawSet.m_stepX, m_drawSet.m_stepY);
    dxf.m_head.page = CDRect(0.0, m_drawSet.m_sheet.m_height, m_drawSet.m_sheet.m_width, 0.0);
    m_drawing.RecalcExtent();
    const int result = dxf.Export(&ar, &m_drawing, 1.0, nullptr, nullptr, nullptr, 0);
    if (result != 0 || dxf.EntitiesWritten() != 0)
        return result;
    int pictures = 0;
    m_drawing.m_shapes.GetBitmapShape(&pictures);
    return pictures > 0 ? kStrPicturesNotInDxf : result;
}

int COrlaDoc::ImportHPGL(CArchive& ar, int abortMode)
{
    CImportSettings& s = m_fileState.importSettings;
    if (!s.hpglPens) {
        s.hpglPens = std::make_shared<CPlotterSetup>();
        s.hpglPens->ResetToGeneric();
    }
    if (abortMode != kAbortOnAnyInput) {
        CHPGLImpDlg dlg;
        dlg.Units = &m_drawSet.m_units;
        dlg.m_pens.CopyFrom(*s.hpglPens);
        dlg.m_scale = s.hpglScale;
        dlg.m_ignoreWidths = s.hpglIgnoreWidths;
        dlg.m_centre = s.hpglCentre;
        dlg.m_group = s.hpglGroup;
        if (RunModalDialog(dlg) != IDOK)
            return kStrImportCancelled;
        s.hpglPens->CopyFrom(dlg.m_pens);
        s.hpglScale = dlg.m_scale;
        s.hpglIgnoreWidths = dlg.m_ignoreWidths;
        s.hpglCentre = dlg.m_centre;
        s.hpglGroup = dlg.m_group;
    }
    m_insertion.group = s.hpglGroup;
    m_insertion.place = s.hpglCentre ? kPlaceCentre : kPlaceKeepCoordinates;
    m_insertion.fit = 0;
    m_insertion.origin = CDPoint();
    m_insertion.drawing.DeleteContents();
    m_insertion.drawing.m_layers.CopyFrom(m_drawing.m_layers);
    m_insertion.drawing.m_lineTypes.CopyFrom(m_drawing.m_lineTypes);
    BeginWait(TRUE, IDS_LOADING_WAIT, 0);
    CKVHPGL hpgl;
    hpgl.Pens().CopyPensFrom(s.hpglPens->m_pens);
    hpgl.m_abortMode = abortMode;
    if (m_fileState.hpglShapeBytes)
        hpgl.m_shapeBytesLimit = m_fileState.hpglShapeBytes;
    const std::uint64_t length = static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_fileState.fileSizeLow)) |
                                 static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_fileState.fileSizeHigh)) << 32;
    const CKVAppBase* app = CKVAppBase::Current();
    const int layer = app && app->Profile.IsBoardEdition() ? kBoardForeignLayer : CurrentLayer();
    const int result = hpgl.Import(ar, length, s.hpglScale, &m_insertion.drawing, layer, m_drawVar.m_pen, m_drawVar.m_brush,
                                   s.hpglIgnoreWidths);
    BeginWait(FALSE, 0, 0);
    return result;
}

int COrlaDoc::ExportHPGL(CArchive& ar)
{
    CKVHPGL hpgl;
    TakeExportTightness(*this, hpgl);
    hpgl.m_maxExportBytesPerShape = m_fileState.exportBytesPerShape;
    BeginWait(TRUE, IDS_SAVING_WAIT, 0);
    m_drawing.RecalcExtent();
    const int result = hpgl.Export(&ar, &m_drawing, m_scale, nullptr, nullptr, nullptr, 0);
    BeginWait(FALSE, 0, 0);
    return result;
}

int COrlaDoc::ImportWMF(CArchive& ar, int abortMode) { return ImportMetafile(*this, ar, abortMode, FALSE); }

int COrlaDoc::ImportEMF(CArchive& ar, int abortMode) { return ImportMetafile(*this, ar, abortMode, TRUE); }

BOOL COrlaDoc::AskWMFExportOptions() { return AskMetafileExportOptions(*this, FALSE); }

BOOL COrlaDoc::AskEMFExportOptions() { return AskMetafileExportOptions(*this, TRUE); }

int COrlaDoc::ExportWMF(CArchive& ar) { return ExportMetafile(*this, ar, m_fileState.importSettings.wmfExportKind); }

int COrlaDoc::ExportEMF(CArchive& ar) { return ExportMetafile(*this, ar, CKVWMF::kExportEnhanced); }

void COrlaDoc::PlaceImport()
{
    if (!m_insertion.drawing.m_shapes.HasShapes()) {
        m_insertion.drawing.DeleteContents();
        FinishImport();
        return;
    }
    m_insertion.drawing.DeleteEmptyLayers();
    CDRect extent;
    m_insertion.drawing.m_shapes.UnionStoredRects(&extent);

    // Where the shapes go: fitted to the sheet, centred in the view, or where they were.
    CKVXForm place;
    const double width = extent.Width(), height = std::fabs(extent.Height());
    const CDPoint centre((extent.left + extent.right) / 2.0, (extent.top + extent.bottom) / 2.0);
    if (m_insertion.fit && width > 0.0 && height > 0.0) {
        const CShPreset& sheet = m_drawSet.m_sheet;
        const bool guide = sheet.m_guideX > 0.0 && sheet.m_guideY > 0.0 &&
                           sheet.m_width - sheet.m_guideX >= sheet.m_guideWidth &&
                           sheet.m_height - sheet.m_guideY >= sheet.m_guideHeight;
        const CDRect target = guide ? CDRect(sheet.m_guideX, sheet.m_guideY + sheet.m_guideHeight,
                                             sheet.m_guideX + sheet.m_guideWidth, sheet.m_guideY)
                                    : CDRect(0.0, sheet.m_height, sheet.m_width, 0.0);
        const double s = std::min(target.Width() / width, std::fabs(target.Height()) / height);
        place = CKVXForm(s, 0.0, 0.0, s, (target.left + target.right) / 2.0 - s * centre.x,
                         (target.top + target.bottom) / 2.0 - s * centre.y);
    } else if (m_insertion.place == kPlaceKeepCoordinates) {
        place.SetTranslation(CDSize(m_drawSet.m_origin.x - m_insertion.origin.x, m_drawSet.m_origin.y - m_insertion.origin.y));
    } else if (m_insertion.place == kPlaceCentre) {
        for (CView* view : GetViews())
            if (auto* link = dynamic_cast<CDocViewLink*>(view)) {
                CDRect visible;
                if (link->VisibleRect(&visible)) {
                    place.SetTranslation(CDSize((visible.left + visible.right) / 2.0 - centre.x,
                                                (visible.top + visible.bottom) / 2.0 - centre.y));
                    break;
                }
            }
    }
    // Nearly straight arcs whose centres no drawing could keep come in as the lines they are;
    // what still lies past the range is refused before anything changes: the drawing and Undo
    // stay as they were.
    MakeShapesStorable(m_insertion.drawing.m_shapes, place);
    // A shape whose data the reader of the file left damaged (a path whose nodes are out of order)
    // would be saved in a form the drawing's own reader refuses: it is left out, and the user told.
    if (LeaveOutUnreadable(m_insertion.drawing.m_shapes) != 0) {
        ErrorBox(IDS_IMPORT_LEFT_OUT_DAMAGED);
        if (!m_insertion.drawing.m_shapes.HasShapes()) {
            m_insertion.drawing.DeleteContents();
            FinishImport();
            return;
        }
    }
    m_insertion.drawing.InvalidateIndex();
    if (!PlacementWithinCoordinateRange(m_insertion.drawing.m_shapes, place)) {
        ShowImportResult(IDS_IMPORT_OUT_OF_RANGE);
        FinishImport();
        return;
    }
    BeginWait(TRUE, IDS_LOADING_WAIT, 0);
    ClearUndo();
    // The import is placed whole or not at all: a shortage at any step, the last redraw as much as
    // the first shape, has every shape and layer it brought taken back before the shortage is
    // told, so the drawing, the screen and what a save writes are as before, and the memory the
    // import held is free for the message and the dialogs that follow.
    const BOOL wasModified = IsModified();
    const unsigned long droppedBefore = EventsDroppedForShortage();
    try {
        m_undoRecord.layersMerged = true;
        m_drawing.MergeLayersAndLineTypes(&m_insertion.drawing);
        CShapeList placed;
        CIntersectParams tolerances;
        // The read list owns each shape, or its moved copy in its place, until the end, so that a
        // shortage midway leaves every shape with one owner for the recovery to free.
        for (POSITION pos = m_insertion.drawing.m_shapes.GetHeadPosition(); pos;) {
            const POSITION here = pos;
            CShape* shape = m_insertion.drawing.m_shapes.GetNextShape(pos);
            if (!shape)
                continue;
            if (place.IsIdentity()) {
                placed.AddShape(shape);
                continue;
            }
            CTransformParams params;
            ShapeResult code = kResultDone;
            // A plain move keeps every kind what it is (a pad stays a pad); only a fit to the sheet
            // needs the matrix.
            CShape* moved = place.IsTranslationOnly()
                                ? shape->MoveCopy(CDSize(place.dx, place.dy), &tolerances, shape->GetLayer(), &code,
                                                  &params)
                                : shape->MatrixTransform(&place, &tolerances, shape->GetLayer(), &code, &params);
            if (moved) {
                m_insertion.drawing.m_shapes.SetAt(here, moved);
                delete shape;
            }
            placed.AddShape(moved ? moved : shape);
        }
        m_insertion.drawing.m_shapes.RemoveAll();
        m_insertion.drawing.DeleteContents();

        ClearSelection();
        CShapeList added;
        CGroup* group = nullptr;
        try {
            if (m_insertion.group && placed.CountShapes() > 1) {
                group = new CGroup();
                for (POSITION pos = placed.GetHeadPosition(); pos;)
                    group->GetMembers().AddShape(placed.GetNextShape(pos));
                group->Recalc();
                added.AddShape(group);
            } else {
                added.AddTailList(&placed);
            }
        } catch (const std::bad_alloc&) {
            // Each shape is freed once, from the list that holds them all.
            if (group) {
                group->GetMembers().RemoveAll();
                delete group;
            }
            added.RemoveAll();
            placed.DeleteAll();
            throw;
        }
        // Each shape goes into the undo record before the drawing: when a list cannot take it, the
        // recovery takes back exactly what the record holds, the shapes not yet recorded go here,
        // and the drawing is the one before the import.
        try {
            for (POSITION pos = added.GetHeadPosition(); pos;) {
                const POSITION here = pos;
                CShape* shape = added.GetNextShape(pos);
                m_undoRecord.added.AddShape(shape);
                added.SetAt(here, nullptr);
                m_drawing.AddShape(shape);
                Selection().AddShape(shape);
            }
        } catch (const std::bad_alloc&) {
            added.DeleteAll();
            throw;
        }
        // Painted now, so that a paint that runs out of memory (and is dropped) is known here: an
        // import the views cannot show is refused rather than left in the drawing unseen. Nothing
        // of the toolkit is touched after such a paint until the recovery has given memory back.
        const auto stopIfNotShown = [droppedBefore] {
            if (EventsDroppedForShortage() != droppedBefore)
                throw std::bad_alloc();
        };
        SetUndoAvailable(TRUE);
        stopIfNotShown();
        MarkModified(TRUE);
        RedrawAllViews();
        stopIfNotShown();
        UpdateViewsNow();
        stopIfNotShown();
        BeginWait(FALSE, 0, 0);
        FinishImport();
        stopIfNotShown();
    } catch (const std::bad_alloc&) {
        // Left to the recovery, which takes the step back once it has given memory back: the
        // layers the import replaced are copied back then. The step is no longer one to undo.
        m_undoRecord.undoFlags[0] = 0;
        SetModifiedFlag(wasModified);
        throw;
    }
}

void COrlaDoc::FinishImport()
{
    // No tool, and the file prompt of the dialog goes; what came in stays selected under the
    // selection tool, whose prompt follows it.
    SelectNoTool(TRUE);
    SetPrompt(IDS_SELECT_A_TOOL);
    if (Selection().HasShapes())
        if (CDocFrameLink* frame = Frame())
            frame->EndCurrentTool(0);
}
