// Printing through the framework's loop, and device output: the same print routine walks the
// drawing into the machine-language writer, pass by pass, tile by tile.
#include <algorithm>
#include <cmath>
#include <utility>

#include "document/core/orladoc.h"
#include "dialogs/devices/zdatumdlg.h"
#include "document/settings/factorydefaults.h"
#include "document/settings/globalobjects.h"
#include "document/tools/docsetupcontext.h"
#include "document/tools/setupcommands.h"
#include "output/odevices.h"
#include "output/millersetups.h"
#include "output/odevicesetup.h"
#include "output/plotterlanguage.h"
#include "output/plottersetup.h"
#include "shapes/core/perpendevice.h"
#include "platform/base/exceptions.h"
#include "platform/base/frameworkids.h"
#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "shapes/core/freeline.h"
#include "document/settings/drawdisplay.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cfont.h"
#include "platform/gdi/cpen.h"
#include "platform/base/stringtable.h"
#include "platform/ui/commondialogs.h"
#include "shell/kvdialog.h"
#include "platform/ui/printloop.h"
#include "dialogs/setup/generictextdlg.h"
#include "shell/kvwinapp.h"
#include "view/cncoutput_view.h"
#include "shapes/drawing/swatchoutline.h"
#include "shell/kvappbase.h"
#include "shell/kvproginfo.h"
#include "view/orlaview.h"

namespace {

// The colour mode that draws everything in the context's override colour.
constexpr int kColourModeForced = 2;

// Drawing modes of the context that carry each pass mode of a walk.
int DrawModeOfPass(int passMode)
{
    switch (passMode) {
    case kPrintPassFills:
        return kDrawFillOnly;
    case kPrintPassOutlines:
        return kDrawOutlinePass;
    default:
        return kDrawNormal;
    }
}

// The walks of a print by the document's display mode.
std::vector<int> PrintWalks(int displayMode)
{
    switch (displayMode) {
    case kPrintFillsThenOutlines:
        return {kPrintPassFills, kPrintPassOutlines};
    case kPrintEachShapeWhole:
        return {kPrintPassWhole};
    default:
        return {kPrintPassOutlines};
    }
}

double Width(const CDRect& r) { return std::fabs(r.right - r.left); }
double Height(const CDRect& r) { return std::fabs(r.top - r.bottom); }

// The walk target of a device output: the writer and the view's working context.
class ViewWalkTarget : public CDeviceWalkTarget {
public:
    ViewWalkTarget(CPlotterLanguage* writer, CODevice* device, int* passKind, std::function<void(int)> walk)
        : m_writer(writer), m_device(device), m_passKind(passKind), m_walk(std::move(walk)) {}
    // A job stopped within a line kind's walks leaves no pass behind for the next job.
    ~ViewWalkTarget() override
    {
        if (auto* setup = dynamic_cast<CPlotterSetup*>(m_device->GetDrawingSetup()))
            setup->m_nCurrentPass = kPlotterPassPens;
    }
    ViewWalkTarget(const ViewWalkTarget&) = delete;
    ViewWalkTarget& operator=(const ViewWalkTarget&) = delete;
    void SetPassKind(int kind) override { *m_passKind = kind; }
    void SetDepthPass(BOOL on, double value) override
    {
        m_depthPass = on;
        m_passValue = value;
    }
    // The step's tool only becomes the device's current one: the writer changes to it at the
    // first stroke, so a step without shapes of its colour costs no tool change.
    void SelectTool(const CToolDepths& tool) override
    {
        m_tool = tool;
        m_top = tool.startDepth;
        int colour = static_cast<int>(tool.colour);
        m_device->SelectStepTool(tool.order, colour);
        m_writer->m_nCurrentTool = colour;
        m_writer->m_bSingleColour = tool.byColour;
        m_writer->m_singleColour = static_cast<COLORREF>(colour);
    }
    // Material above the previous depth is gone already: the writer may come down fast to just
    // above it before the plunge.
    void SetDepth(double depth) override
    {
        m_writer->SetPassLevels(m_tool.clearance, m_top + m_device->m_dPassDepthMargin, depth, 0.0, m_tool.coolant);
        m_top = depth;
    }
    // The set-up's pass gives the strokes their speed, force and tool; a kind chosen by colour
    // leaves every other colour out of its walks.
    void SetCutLines(const CCutLineWalks& lines) override
    {
        if (auto* setup = dynamic_cast<CPlotterSetup*>(m_device->GetDrawingSetup()))
            setup->m_nCurrentPass = lines.pass;
        m_writer->m_bSingleColour = lines.byColour;
        m_writer->m_singleColour = lines.colour;
    }
    BOOL Stopped() override { return m_writer->m_nError != 0; }
    void Walk(int passMode) override { m_walk(passMode); }

private:
    CPlotterLanguage* m_writer;
    CODevice* m_device;
    int* m_passKind;
    std::function<void(int)> m_walk;
    BOOL m_depthPass = FALSE;
    double m_passValue = 0.0;
    CToolDepths m_tool;
    double m_top = 0.0;
};

// The machining steps of a miller's drawing setup in machining order, each with the tool that
// cuts it; a single-tool setup cuts everything in its one step.
std::vector<CToolDepths> MillerStepDepths(const CODevice& device)
{
    std::vector<CToolDepths> steps;
    const auto* setup = dynamic_cast<const CMillerMultiSetup*>(device.GetDrawingSetup());
    if (!setup)
        return steps;
    // The device answers for the step's levels and for its pass: the depth split into equal
    // passes none deeper than the tool takes, so no pass is left to cut a sliver at the end.
    auto add = [&](const CMillerStep& step, const CMillerTool& tool, BOOL byColour) {
        CToolDepths d;
        double evenPass = 0.0, margin = 0.0, toolOffset = 0.0, coolant = 0.0;
        device.GetStepDepths(step.m_nOrder, d.clearance, d.startDepth, d.finalDepth, evenPass, margin, toolOffset,
                             coolant);
        d.coolant = static_cast<int>(coolant);
        d.tool = tool.GetNumber();
        d.step = evenPass;
        d.order = step.m_nOrder;
        d.byColour = byColour;
        int colour = static_cast<int>(step.m_colour);
        device.GetStepColour(step.m_nOrder, colour);
        d.colour = static_cast<COLORREF>(colour);
        steps.push_back(d);
    };
    if (!setup->m_bMultiTool) {
        add(setup->m_singleStep, setup->m_singleTool, FALSE);
        return steps;
    }
    // Orders only grow, so a list with repeated or missing orders still ends.
    for (int order = device.GetNextStepOrder(-1); order != -1; order = device.GetNextStepOrder(order)) {
        const CMillerStep* step = setup->m_steps.FindByOrder(order);
        const CMillerTool* tool = step ? setup->m_tools.FindById(step->GetToolNumber()) : nullptr;
        if (tool)
            add(*step, *tool, TRUE);
    }
    return steps;
}

// The machine language printed as text through the printer driver: one row per line the
// writer sends, a new page where the rows run out or where the writer ends a page.
class DriverTextPrinter : public CTextPrinter {
public:
    DriverTextPrinter(CDC* dc, CPrintInfo* info) : m_dc(dc), m_info(info)
    {
        // A text-only printer prints in its own fixed-pitch type, whatever the printer's
        // resolution.
        const int height = dc->GetDeviceCaps(LOGPIXELSY) * kTextPoints / kPointsPerInch;
        m_font.CreateFont(-std::max(1, height), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, DEFAULT_PITCH, kTextFace);
        m_oldFont = m_dc->SelectObject(&m_font);
        TEXTMETRIC metrics{};
        if (m_dc->GetTextMetrics(&metrics) && metrics.tmHeight > 0)
            m_rowHeight = metrics.tmHeight + metrics.tmExternalLeading;
        if (m_info && m_info->m_rectDraw.bottom > m_info->m_rectDraw.top)
            m_pageHeight = m_info->m_rectDraw.bottom - m_info->m_rectDraw.top;
    }
    ~DriverTextPrinter() override { m_dc->SelectObject(m_oldFont); }
    DriverTextPrinter(const DriverTextPrinter&) = delete;
    DriverTextPrinter& operator=(const DriverTextPrinter&) = delete;
    BOOL TextOut(int, int, const CString& text) override { return PutRow(text); }
    int DrawText(const CString& text, const RECT&, UINT) override { return PutRow(text) ? m_rowHeight : 0; }
    int SaveDC() override { return m_dc->SaveDC(); }
    BOOL RestoreDC(int saved) override { return m_dc->RestoreDC(saved); }
    int EndPage() override
    {
        m_pageEnded = TRUE;
        return 1;
    }
    int StartPage() override
    {
        if (m_pageEnded)
            NewPage();
        return 1;
    }

private:
    BOOL PutRow(const CString& text)
    {
        if (m_row > 0 && (m_row + 1) * m_rowHeight > m_pageHeight)
            NewPage();
        const BOOL done = m_dc->TextOut(0, m_row * m_rowHeight, text.c_str());
        ++m_row;
        return done;
    }
    void NewPage()
    {
        if (m_info && m_info->m_newPage)
            m_info->m_newPage();
        m_row = 0;
        m_pageEnded = FALSE;
    }

    static constexpr int kTextPoints = 10;
    static constexpr int kPointsPerInch = 72;
    static constexpr const char* kTextFace = "Courier New";

    CDC* m_dc;
    CPrintInfo* m_info;
    CFont m_font;
    CFont* m_oldFont = nullptr;
    int m_rowHeight = 1;
    int m_pageHeight = 1 << 30;
    int m_row = 0;
    BOOL m_pageEnded = FALSE;
};

// Routes whose devices sit behind a printer: the writer may draw its text into the printer.
BOOL RouteHasPrinter(int route) { return route == kRoutePrinterDriver || route == kRouteSpooler; }

// The five output fill settings, in the context's record order.
void ApplyOutputFill(CDrawParams& c, const CDeviceOutputValues& d)
{
    c.m_fixedHatchAngle = d.solidFill;
    c.m_hatchAngle = d.fillAngle;
    c.m_hatchOptionC = d.alternate;
    c.m_hatchOptionB = d.optimiseOrder;
    c.m_hatchOptionD = d.noToolLift;
}

// What the drawing's per-pen walk needs of a job's device. Only a pen plotter's own job is
// sorted by pen: a board is drawn as it is made, and a cutter keeps the order of its passes.
struct CSortedPens : CPerPenDevice {
    BOOL sorting = FALSE;
};

CSortedPens PerPenDeviceOf(const CODevice* device, BOOL boardMaking)
{
    CSortedPens pens;
    const auto* setup = device ? dynamic_cast<const CPlotterSetup*>(device->GetDrawingSetup()) : nullptr;
    if (!setup || boardMaking || device->m_nKind != kDevicePenPlotter)
        return pens;
    pens.kind = kPerPenPenPlotter;
    pens.penChange = setup->m_bPenChange;
    pens.firstPen = device->m_nLowestPen;
    pens.lastPen = device->m_nHighestPen;
    pens.sorting = setup->m_bPenSorting;
    return pens;
}

}  // namespace

CODevice* COrlaView::OutputDevice() const
{
    return m_pOutputDevice ? m_pOutputDevice : GetDeviceList().GetCurrentDevice();
}

CPlotterLanguage* COrlaView::OutputWriter()
{
    if (m_pWriter)
        return m_pWriter;
    if (!m_ownWriter) {
        m_ownWriter = std::make_shared<CPlotterLanguage>();
        COrlaDoc* doc = GetDocument();
        m_datumPrompt = std::make_shared<CZDatumDialogPrompt>(this, doc ? &doc->m_drawSet.m_units : nullptr,
                                                              EditionProfile().IsBoardEdition());
        m_ownWriter->SetZDatumPrompt(m_datumPrompt.get());
    }
    return m_ownWriter.get();
}

CDeviceOutputValues& COrlaView::DeviceOutputValues()
{
    COrlaDoc* doc = GetDocument();
    return doc ? doc->Output().deviceValues : m_deviceValues;
}

const CDeviceOutputValues& COrlaView::DeviceOutputValues() const
{
    const COrlaDoc* doc = GetDocument();
    return doc ? doc->Output().deviceValues : m_deviceValues;
}

CPrintValues COrlaView::DocumentPrintValues() const
{
    CPrintValues v;
    const COrlaDoc* doc = GetDocument();
    if (!doc)
        return v;
    static_cast<CDocPrintValues&>(v) = doc->Output().printValues;
    const CDocOutputOptions& o = doc->Output().options;
    v.percent = doc->m_drawVar.m_printPercent;
    v.copies = o.m_printCopies;
    v.fit = o.m_printFit;
    v.overlapMarks = o.m_printCropMarks;
    v.keepPageRange = o.m_printRange;
    v.fromPage = o.m_printFirstTile;
    v.toPage = o.m_printLastTile;
    // File > Print Options... moves the image on the paper of every print.
    v.printerOffsetX = SetupOptions().printOffsetX;
    v.printerOffsetY = SetupOptions().printOffsetY;
    return v;
}

void COrlaView::StoreDocumentPrintValues(const CPrintValues& v)
{
    COrlaDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->Output().printValues = v;
    CDocOutputOptions& o = doc->Output().options;
    doc->m_drawVar.m_printPercent = v.percent;
    o.m_printCopies = v.copies;
    o.m_printFit = v.fit;
    o.m_printCropMarks = v.overlapMarks;
    o.m_printRange = v.keepPageRange;
    o.m_printFirstTile = v.fromPage;
    o.m_printLastTile = v.toPage;
}

// ---- the framework's printing loop --------------------------------------------------------

BOOL COrlaView::OnPreparePrinting(CPrintInfo* info)
{
    if (!info)
        return FALSE;
    COrlaDoc* doc = GetDocument();
    m_printValues = DocumentPrintValues();
    info->SetMinPage(1);
    info->SetMaxPage(1);
    info->m_pd.m_flags |= PD_SHOWHELP | PD_NOPAGENUMS;
    const BOOL selected = doc && doc->Selection().GetCount() > 0;
    info->m_pd.m_flags |= (selected || m_bDeviceOutput) ? PD_SELECTION : PD_NOSELECTION;
    if (!selected && !m_bDeviceOutput)
        info->m_pd.m_flags &= ~PD_SELECTION;
    // The printer preset decides the paper; the loop sets the printer to it.
    info->m_pd.m_paperWidth = m_printValues.pageWidth;
    info->m_pd.m_paperHeight = m_printValues.pageHeight;
    info->m_pd.m_marginLeft = m_printValues.marginLeft;
    info->m_pd.m_marginRight = m_printValues.marginRight;
    info->m_pd.m_marginTop = m_printValues.marginTop;
    info->m_pd.m_marginBottom = m_printValues.marginBottom;
    if (m_bDeviceOutput) {
        // The device's own printer takes the machine language, without asking: the print
        // dialog would offer printers that cannot take it.
        info->m_pd.m_flags |= PD_HIDEPRINTTOFILE;
        const BOOL wasDirect = info->m_bDirect;
        info->m_bDirect = TRUE;
        const CODevice* device = OutputDevice();
        if (info->m_pd.m_outputFile.IsEmpty() && info->m_pd.m_printerName.IsEmpty() && device)
            info->m_pd.m_printerName = device->m_strPrinterName;
        if (info->m_pd.m_outputFile.IsEmpty() && !ChooseTextOnlyPrinter(info)) {
            info->m_bDirect = wasDirect;
            return FALSE;
        }
        const BOOL prepared = DoPreparePrinting(info);
        info->m_bDirect = wasDirect;
        return prepared && SetPrintMapping(info);
    }
    info->m_pd.m_copies = std::max(1, m_printValues.copies);
    // The print goes to the printer Print Setup chose, or to the system's default as it is now.
    if (CKVWinApp* app = CKVWinApp::Current(); app && info->m_pd.m_printerName.IsEmpty()) {
        app->RefreshDefaultPrinter();
        info->m_pd.m_printerName = app->PrinterName();
    }
    // While the print dialog is up the prompt lines say what it asks.
    if (doc && !info->m_bPreview && !info->m_bDirect)
        doc->SetPromptAndHelp(IDS_PROMPT_PRINT_OPTIONS, IDS_PROMPT_PRINT_OPTIONS);
    if (!DoPreparePrinting(info))
        return FALSE;
    m_printValues.copies = info->m_pd.m_copies;
    m_printValues.selectionOnly = info->PrintSelection();
    StoreDocumentPrintValues(m_printValues);
    if (!SetPrintMapping(info))
        return FALSE;
    if (info->GetMinPage() == info->GetMaxPage())
        info->m_nNumPreviewPages = 1;
    return TRUE;
}

BOOL COrlaView::ChooseTextOnlyPrinter(CPrintInfo* info)
{
    const CString driver = LoadStringOrMissing(IDS_TEXT_ONLY_DRIVER);
    while (!IsTextOnlyDriver(PrinterMakeAndModel(info->m_pd.m_printerName), driver)) {
        CGenericText notice(this);
        outputframe::RunModal(notice);
        CPrintDialog choice(FALSE, PD_NOSELECTION | PD_HIDEPRINTTOFILE, this);
        CKVWinApp* app = CKVWinApp::Current();
        if ((app ? app->DoPrintDialog(choice) : choice.DoModal()) != IDOK)
            return FALSE;
        info->m_pd.m_printerName = choice.GetDeviceName();
    }
    if (!IsPrinterAvailable(info->m_pd.m_printerName)) {
        KVMessageBoxId(IDS_TEXT_PRINTER_FAILED, IDS_PROMPT_CANNOT_PROCEED, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

void COrlaView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void COrlaView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL COrlaView::SetPrintMapping(CPrintInfo* info)
{
    if (m_bDeviceOutput)
        return TRUE;
    COrlaDoc* doc = GetDocument();
    if (!doc)
        return FALSE;
    m_printValues = DocumentPrintValues();
    CPrintValues& v = m_printValues;
    // A scale of nothing would divide every offset by zero.
    if (!(v.percent > 0.0) || !std::isfinite(v.percent)) {
        AfxMessageBox(IDS_INVALID_VALUE, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const double k = doc->m_scale > 0.0 ? doc->m_scale : 1.0;
    const CDRect media = doc->m_sheetRect;
    CDRect extent = media;
    if (v.centre) {
        doc->m_drawing.RecalcExtent();
        if (!doc->m_drawing.GetExtent(&extent))
            extent = media;
    }
    m_bTiledMapping = FALSE;
    m_printMapping = ComputePrintMapping(v, media, extent, k);

    CDrawParams& c = m_print;
    c.Reset(FALSE);
    c.SetSettings(&m_drawSettings);
    c.m_scale = k;
    c.m_map = m_printMapping.map;
    c.m_updateRect = media;
    c.m_limitsRect = media;
    c.m_pageRect = media;
    c.m_outputMode = kOutputPrinter;
    c.ResetLists();
    c.m_layerFilter = kLayerFilterOthers;
    c.m_passMode = kPassAllAtOnce;
    c.m_regMarkPass = doc->ShowsRegMarks() ? kRegMarkPassOwnColours : kRegMarkPassNone;
    c.m_silhouette = m_bSilhouettePrint;
    c.m_silhouetteColour = RGB(255, 255, 255);
    c.m_pLineTypes = &doc->m_drawing.m_lineTypes;
    c.m_pPadDefinitions = &doc->m_drawing.m_padDefinitions;
    // The page shows what the screen shows: a layer switched off stays off the paper, and the
    // tool paths on the hidden make layers are not printed over the board.
    c.m_tolerances.m_layers = &doc->m_drawing.m_layers;
    c.m_pFileType = nullptr;
    c.m_pDevice = nullptr;
    ApplyOutputFill(c, DeviceOutputValues());
    // Every printed mapping ends here: the document keeps where and how large the drawing
    // lands, and geometry is worked to half a printer unit.
    const CDrawDisplay* display = doc->Display();
    // The printer driver's options: arcs and circles as the driver's arc calls or stepped as
    // lines, text as the driver's text or as the characters' outlines, wide pens as the driver's
    // wide lines or as filled outlines, and masked objects as their cut pieces or through the
    // driver's clipping.
    if (display) {
        c.m_exactArcs = display->m_printArcs ? 1 : 0;
        c.m_keepText = display->m_printKeepText ? 1 : 0;
        c.m_widePen = display->m_printWidePaths ? 1 : 0;
        c.CalculateClippedVectors(display->m_printClipVectors);
        // Graduated and pattern fills as drawn vectors or as pictures, by the printer's modes.
        c.m_vectorFillGraduated = display->m_printGraduated == 1 ? 1 : 0;
        c.m_vectorFillPattern = display->m_printPattern == 0 ? 1 : 0;
    }
    auto finish = [&] {
        // The printer's curve tightness, or half a printer unit when it is switched off.
        const BOOL tight = display && display->m_printUseTightness && display->m_printTightness > 0.0;
        c.m_tolerances.m_absTolA = tight ? k * display->m_printTightness : 0.5 * c.m_map.deviceToWorldX;
        c.m_tolerances.m_relative = tight ? 0 : 1;
        // File > Print Options... may print fine lines at a width of paper millimetres.
        const CSetupOptions& options = SetupOptions();
        const double paper = m_printMapping.scale > 0.0 ? m_printMapping.scale : 1.0;
        c.m_fineLineWidth =
            options.fineLineMode == kFineLineThick && options.fineLineWidth > 0.0 ? options.fineLineWidth * k / paper : 0.0;
        doc->Output().printValues.printOrigin = CDPoint(c.m_map.worldOriginX, c.m_map.worldOriginY);
        doc->Output().printValues.printScale = m_printMapping.scale;
        return TRUE;
    };

    if (v.tiling) {
        const double s = m_printMapping.scale;
        if (v.fit) {
            CPrintValues fitted = v;
            fitted.percent = FitToPageScale(v, media, k) * 100.0;
            fitted.centre = FALSE;
            fitted.pageOffsetX = 0.0;
            fitted.pageOffsetY = 0.0;
            fitted.laserOffsetOption = FALSE;
            m_printMapping = ComputePrintMapping(fitted, media, extent, k);
            c.m_map = m_printMapping.map;
            if (info) {
                info->SetMinPage(1);
                info->SetMaxPage(1);
            }
            return finish();
        }
        const double usableWidth = v.pageWidth - v.marginLeft - v.marginRight;
        const double stepWidth = usableWidth - 2.0 * v.overlap;
        const double stepHeight = v.pageHeight - 2.0 * v.overlap;
        if (!(stepWidth > 0.0) || !(stepHeight > 0.0)) {
            AfxMessageBox(IDS_INVALID_VALUE, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        // The media on paper, over the paper each tile leaves after its overlaps.
        const double onPaperWidth = Width(media) * s / k;
        const double onPaperHeight = Height(media) * s / k;
        const double columns = std::ceil(onPaperWidth / stepWidth - kDepthReached);
        const double rows = std::ceil(onPaperHeight / stepHeight - kDepthReached);
        if (!(columns * rows <= kMaxTiles)) {
            AfxMessageBox(IDS_INVALID_VALUE, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        v.tileColumns = std::max(1, static_cast<int>(columns));
        v.tileRows = std::max(1, static_cast<int>(rows));
        v.tilesPerColumn = v.tileRows;
        StoreDocumentPrintValues(v);
        m_bTiledMapping = TRUE;
        c.m_map.worldOriginX = -k * v.printerOffsetX / s;
        c.m_map.worldOriginY = k * v.printerOffsetY / s;
        const int tiles = v.tileRows * v.tileColumns;
        if (info) {
            info->SetMinPage(1);
            info->SetMaxPage(static_cast<UINT>(tiles));
            info->SetFromPage(v.keepPageRange ? static_cast<UINT>(std::clamp(v.fromPage, 1, tiles)) : 1);
            info->SetToPage(v.keepPageRange ? static_cast<UINT>(std::clamp(v.toPage, 1, tiles)) : tiles);
        }
    }
    return finish();
}

void COrlaView::OnPrint(CDC* dc, CPrintInfo* info)
{
    if (!m_bDeviceOutput) {
        if (dc && info)
            PrintToPrinter(dc, info);
        return;
    }
    CPlotterLanguage* writer = OutputWriter();
    const CODevice* device = OutputDevice();
    if (!dc || !device || !RouteHasPrinter(device->m_nRoute) || DeviceOutputValues().withoutPrinterDC) {
        PrintToDevice();
        return;
    }
    DriverTextPrinter text(dc, info);
    struct TextScope {
        CPlotterLanguage* writer;
        ~TextScope() { writer->m_pTextDC = nullptr; }
    } scope{writer};
    writer->m_pTextDC = &text;
    PrintToDevice();
}

void COrlaView::WalkForPrint(CDrawParams* ctx, int passMode)
{
    COrlaDoc* doc = GetDocument();
    ctx->m_drawMode = DrawModeOfPass(passMode);
    const BOOL boardMask = m_bBoardPrint && !m_bDeviceOutput && m_printValues.boardKind != kBoardPrintGraphic;
    if (boardMask) {
        doc->m_drawing.DrawByLayerPasses(ctx, &m_printList);
    } else {
        const BOOL selection =
            m_bDeviceOutput ? doc->Output().options.m_outputRange == 1 : m_printValues.selectionOnly;
        CDrawing& drawing = doc->m_drawing;
        if (m_bDeviceOutput) {
            // A pen plotter that sorts its pens walks the drawing once per pen, so that each pen
            // is taken once and draws everything of its own.
            const CSortedPens pens = PerPenDeviceOf(OutputDevice(), m_bBoardMaking);
            drawing.DrawPerPen(ctx, pens, pens.sorting, selection, &doc->Selection());
            // What is drawn between the walks (the registration marks) belongs to no pen pass.
            ctx->SetPerPen(FALSE);
        } else if (selection) {
            drawing.DrawByLayerPasses(ctx, &doc->Selection());
        } else {
            drawing.Draw(ctx);
        }
    }
    ctx->m_drawMode = kDrawNormal;
}

void COrlaView::PrintToPrinter(CDC* dc, CPrintInfo* info)
{
    COrlaDoc* doc = GetDocument();
    if (!doc)
        return;
    const CPrintValues& v = m_printValues;
    dc->SetMapMode(v.unitFactor == kPrintUnitsLoMetric ? MM_LOMETRIC : MM_HIMETRIC);
    CDrawParams work = m_print;
    work.m_pDC = dc;
    const CDrawDisplay* display = doc->Display();
    struct GdiPlusScope {
        CDrawParams& ctx;
        ~GdiPlusScope() { ctx.SetGdiPlus(FALSE, FALSE); }
    } gdiPlus{work};
    // Smoothed drawing takes the printer's mapping from the context, as every painted fill and
    // picture does.
    if (display && display->IsModePairC2())
        work.SetGdiPlus(TRUE, TRUE);
    const double k = work.m_scale;
    const double s = m_printMapping.scale;

    if (m_bTiledMapping) {
        const int index = static_cast<int>(info->m_nCurPage) - 1;
        const double usableWidth = v.pageWidth - v.marginLeft - v.marginRight;
        const double c = v.overlap;
        // A tile's step is page millimetres; on the drawing it is that much over the scale.
        const CTileCell cell = TileCellOf(index, v.tilesPerColumn, (usableWidth - 2 * c) / s,
                                          (v.pageHeight - 2 * c) / s, doc->m_sheetRect, k);
        work.m_updateRect = cell.rect;
        work.m_limitsRect = cell.rect;
        work.m_map.worldOriginX += cell.rect.left - c * k / s;
        work.m_map.worldOriginY += cell.rect.top + c * k / s;
        if (v.overlapMarks && c > 0.0) {
            CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
            CPen* old = dc->SelectObject(&pen);
            for (const CMarkStroke& m : CornerMarkStrokes(cell.rect, c * k / s)) {
                POINT a{}, b{};
                CIV::WorldToDevicePoints(&m.from, &a, 1, work.m_map);
                CIV::WorldToDevicePoints(&m.to, &b, 1, work.m_map);
                dc->MoveTo(a);
                dc->LineTo(b);
            }
            dc->SelectObject(old);
        }
    }

    const CDrawing& drawing = doc->m_drawing;
    const BOOL pageFill = drawing.m_background && !drawing.m_backgroundFill.IsEmpty();
    if (m_bSilhouettePrint || pageFill) {
        CSwatchOutline paper;
        paper.SetRects({doc->m_sheetRect});
        CShapePen noOutline;
        noOutline.SetInvisible();
        paper.SetPenAndBrush(noOutline, m_bSilhouettePrint ? CShapeBrush(kFillSolid, work.m_silhouetteColour)
                                                           : drawing.m_backgroundFill);
        // The paper is the ground the silhouette stands on, not a shape to be turned into one.
        const int silhouette = work.m_silhouette;
        work.m_silhouette = 0;
        paper.Draw(&work);
        work.m_silhouette = silhouette;
    }

    if (doc->ShowsRegMarks())
        doc->m_drawing.DrawRegMarks(&work);

    const BOOL boardMask = m_bBoardPrint && v.boardKind != kBoardPrintGraphic;
    if (boardMask) {
        work.m_colourMode = kColourModeForced;
        work.m_forcedColourMode = 2;
        work.m_overrideColour = RGB(0, 0, 0);
        work.m_photoMask = 1;
    }
    try {
        // A photo mask shows the copper as the display mode paints it: pads solid, not rings.
        for (int mode : PrintWalks(DisplayMode()))
            WalkForPrint(&work, mode);
    } catch (const CUserException&) {
        info->m_bContinuePrinting = FALSE;
    }
    work.SetGdiPlus(FALSE, FALSE);
    work.m_pDC = nullptr;
}

// ---- device output ------------------------------------------------------------------------

CDeviceWalkPlan COrlaView::MakeWalkPlan(const CODevice& device) const
{
    CDeviceWalkPlan plan;
    plan.kind = device.m_nKind;
    plan.outputStyle = DeviceOutputValues().outputStyle;
    plan.displayMode = DeviceOutputValues().displayMode;
    if (const CODeviceSetup* setup = device.GetDrawingSetup()) {
        const CCutterPasses& c = setup->m_cutterPasses;
        const int set = c.valueSet == 1 ? 1 : 0;
        plan.passStyle = c.passStyle;
        plan.multipleDepths = c.depthStyle == 1;
        plan.roughing = c.roughing;
        plan.roughingStep = c.roughingStep[set];
        plan.roughingCount = c.roughingCount[set];
        plan.finishing = c.finishing;
        plan.finishingStep = c.finishingStep;
        plan.finishingCount = c.finishingCount;
        plan.plainCount = c.plainCount;
    }
    plan.fillPassOption = device.m_bCutFilledAreas;
    // A cutter's own job cuts each kind of line its set-up names, each as often as it asks; a
    // board is cut as the board set-up makes it.
    const auto* plotter = device.m_nKind == kDeviceCutter && !m_bBoardMaking
                              ? dynamic_cast<const CPlotterSetup*>(device.GetDrawingSetup())
                              : nullptr;
    if (plotter && plotter->m_nOutputMode == kOutputCutterOnly && !plotter->m_bBoardCutter) {
        auto add = [&](int pass, BOOL byColour, const CCutPass& cut) {
            plan.cutLines.push_back(CCutLineWalks{pass, byColour, cut.m_colour, std::max(1, cut.m_nPasses)});
        };
        if (!plotter->m_nCutByColour) {
            add(kPlotterPassCutting, FALSE, plotter->m_cutAll);
        } else {
            if (plotter->m_bScoreLines)
                add(kPlotterPassScore, TRUE, plotter->m_bUseCreasingTool ? plotter->m_crease : plotter->m_score);
            if (plotter->m_bCutLines)
                add(kPlotterPassCut, TRUE, plotter->m_cut);
        }
    }
    if (plan.kind == kWalkMultiToolMiller) {
        plan.tools = MillerStepDepths(device);
        // A setup without usable steps still draws, as it did before it had any.
        if (plan.tools.empty())
            plan.kind = kWalkPenPlotter;
    }
    return plan;
}

namespace {
// The tile options of a job ask the job's own device what it can do.
class CJobTileContext final : public CDocSetupContext {
public:
    CJobTileContext(COrlaDoc& doc, CODevice* device) : CDocSetupContext(doc), m_device(device) {}
    CODevice* CurrentDevice() override { return m_device ? m_device : CDocSetupContext::CurrentDevice(); }

private:
    CODevice* m_device;
};
}  // namespace

BOOL COrlaView::AskOutputTileOptions()
{
    COrlaDoc* doc = GetDocument();
    CDeviceOutputValues& d = DeviceOutputValues();
    if (!doc || !(d.tile || d.fit))
        return TRUE;
    // The output dialog's Tile choice picks the tile or the fit options; their answer decides
    // between the two, and for tiles the range and the marks round each tile.
    doc->m_drawVar.m_printPageChoice = d.tile ? 1 : 0;
    CJobTileContext ctx(*doc, OutputDevice());
    if (doc->Tools().Get<CSetupCommands>().RunTileOptions(ctx, TRUE, d.rotated, FALSE) != IDOK)
        return FALSE;
    const CDocOutputOptions& o = doc->Output().options;
    d.fit = o.m_outputFit ? TRUE : FALSE;
    d.tile = !d.fit;
    d.tileMarkCorners = o.m_outputCropMarks ? TRUE : FALSE;
    d.tileMarkOutline = o.m_outputBorder ? TRUE : FALSE;
    d.tileMarks = d.tile && (d.tileMarkCorners || d.tileMarkOutline);
    // Corner marks stand in a margin round each tile, which the dialog's count of tiles leaves
    // too: the job makes exactly the tiles the dialog showed.
    d.tileOverlap = d.tile && d.tileMarkCorners ? kCropMarkMargin : 0.0;
    m_outputOptions.firstTile = o.m_outputFirstTile;
    m_outputOptions.lastTile = o.m_outputLastTile;
    return TRUE;
}

BOOL COrlaView::SetDeviceMapping(BOOL fixedFill, BOOL keepDatumMode)
{
    COrlaDoc* doc = GetDocument();
    CODevice* device = OutputDevice();
    if (!doc || !device)
        return FALSE;
    CPlotterLanguage* writer = OutputWriter();
    if (!AskOutputTileOptions())
        return FALSE;
    const CDeviceOutputValues& d = DeviceOutputValues();
    const double k = doc->m_scale > 0.0 ? doc->m_scale : 1.0;
    const CDRect media = doc->m_sheetRect;

    // A machine zeroed on the drawing's origin mark takes that mark as its own origin.
    CDPoint corner = d.originOption == 1 ? doc->m_drawSet.m_origin : CDPoint(media.left, media.bottom);
    m_nOutputTile = 1;
    m_bTiledMapping = FALSE;

    writer->m_pDevice = device;
    // Before the steps per millimetre are taken: an inch set-up's program counts in inches.
    writer->TakeSetupUnits();
    writer->m_bRotate = d.rotated;
    writer->m_bPageFeed = d.pageFeed;
    // Z0 set on the machine's own panel: the job neither asks for the datum nor moves to it.
    writer->m_bDatumKnown = d.useOperationPanel;
    writer->m_dPageLength = d.pageFeedGap;
    writer->ResetForPass(0);
    writer->m_bDatumOnly = FALSE;
    writer->m_nError = 0;
    writer->m_nDatumMode = keepDatumMode ? 3 : 0;
    writer->m_bSingleColour = FALSE;
    // A board is made on its sheet: its isolation is cut, like its holes are drilled, only there.
    writer->SetSheetClip(m_bBoardMaking ? &media : nullptr);

    const double a = writer->Units() > 0.0 ? writer->Units() : 1.0;
    double perStep = k / a;
    double ox = 0.0;
    double oy = 0.0;
    // File > CNC Offset... moves every job of every device by the same amount.
    const double px = SetupOptions().outputOffsetX;
    const double py = SetupOptions().outputOffsetY;
    double dx = 0.0;
    double dy = 0.0;
    device->GetOriginOffset(dx, dy, Width(media) / k, Height(media) / k, d.rotated);
    double factor = k;
    if (d.tile || d.fit) {
        ox = d.rotated ? dx + py : dx + px;
        oy = d.rotated ? dy - px : dy + py;
        if (d.fit) {
            double across = device->GetPlotWidth();
            double up = device->GetPlotHeight();
            if (d.rotated)
                std::swap(across, up);
            if (across > 0.0 && up > 0.0) {
                factor = std::max(Width(media) / across, Height(media) / up);
                perStep = factor / a;
            }
        } else {
            m_bTiledMapping = TRUE;
        }
        if (m_bTiledMapping && OutputTileCount() > kMaxTiles) {
            AfxMessageBox(IDS_INVALID_VALUE, MB_OK | MB_ICONEXCLAMATION);
            m_bTiledMapping = FALSE;
            return FALSE;
        }
    } else if (d.rotated) {
        ox = device->m_nOriginKind == 9 ? dx - py : dx + py;
        oy = device->m_nOriginKind == 9 ? dy + px : dy - px;
    } else {
        ox = dx + px;
        oy = dy + py;
    }

    CDrawParams& c = m_print;
    writer->PrepareContext(&c, k, 0);
    c.SetSettings(&m_drawSettings);
    c.m_map.deviceToWorldX = perStep;
    c.m_map.deviceToWorldY = perStep;
    c.m_map.worldToDeviceX = 1.0 / perStep;
    c.m_map.worldToDeviceY = 1.0 / perStep;
    c.m_map.worldOriginX = corner.x - factor * ox;
    c.m_map.worldOriginY = corner.y - factor * oy;
    c.m_map.deviceMin = std::min(kDeviceRangeMin, static_cast<int>(std::max(-2e9, device->m_languageSetup.m_dMinCoord)));
    c.m_map.deviceMax = std::max(kDeviceRangeMax, static_cast<int>(std::min(2e9, device->m_languageSetup.m_dMaxCoord)));
    c.m_updateRect = media;
    c.m_limitsRect = media;
    c.m_pageRect = media;
    c.m_pDevice = device;
    c.m_pFileType = writer;
    c.m_outputMode = kOutputFileType;
    c.m_pLineTypes = &doc->m_drawing.m_lineTypes;
    c.m_pPadDefinitions = &doc->m_drawing.m_padDefinitions;
    // Curves reach the machine as chords no further from the curve than the CNC curve
    // tightness, or, with that switched off, than half a step.
    const CDrawDisplay* display = doc->Display();
    const double halfStep = 0.5 * perStep;
    if (display && display->m_cncUseTightness && display->m_cncTightness > 0.0) {
        c.m_tolerances.m_absTolA = k * display->m_cncTightness;
        c.m_tolerances.m_relative = 0;
    } else {
        c.m_tolerances.m_relative = 1;
        c.m_tolerances.m_absTolA = halfStep > kToleranceCeiling / k ? k * kToleranceFallback : halfStep;
    }
    // Board making fills the same way whatever the drawing's own fill settings say.
    CDeviceOutputValues fills = d;
    if (fixedFill) {
        fills.solidFill = 1;
        fills.fillAngle = 0.0;
        fills.alternate = FALSE;
        fills.optimiseOrder = FALSE;
        fills.noToolLift = TRUE;
    }
    ApplyOutputFill(c, fills);
    m_walkPlan = MakeWalkPlan(*device);
    return TRUE;
}

void COrlaView::PrintToDevice()
{
    COrlaDoc* doc = GetDocument();
    CPlotterLanguage* writer = OutputWriter();
    CODevice* device = OutputDevice();
    if (!doc || !device)
        return;
    const CDeviceOutputValues& d = DeviceOutputValues();
    const double k = m_print.m_scale > 0.0 ? m_print.m_scale : 1.0;
    const CDRect media = doc->m_sheetRect;
    CDrawParams work = m_print;
    work.m_pDC = nullptr;
    // A machine gets the marks in its one colour, before every walk, so that each pass of a
    // cutter finds them where the sheet was printed.
    const BOOL marksShown = doc->ShowsRegMarks();
    work.m_regMarkPass = marksShown ? kRegMarkPassSingleColour : kRegMarkPassNone;

    // What the tile marks go round: the tile's own part of the drawing, or the whole media.
    CDRect marked = media;
    if (m_bTiledMapping) {
        double across = device->GetPlotWidth();
        double up = device->GetPlotHeight();
        if (d.rotated)
            std::swap(across, up);
        const double c = d.tileOverlap;
        const CTileCell cell =
            TileCellOf(m_nOutputTile - 1, DeviceTilesPerColumn(), across - 2 * c, up - 2 * c, media, k);
        work.m_updateRect = cell.rect;
        work.m_limitsRect = cell.rect;
        marked = cell.rect;
        // The machine's origin moves to the tile's bottom-left corner, less the overlap.
        work.m_map.worldOriginX += cell.rect.left - media.left - c * k;
        work.m_map.worldOriginY += cell.rect.bottom - media.bottom - c * k;
        // The sheet under the machine holds the tile and its overlap; a stroke running on into
        // the next tile is cut at the edge, not clamped to the machine's range and drawn along
        // it.
        CDRect sheet = cell.rect;
        sheet.left -= c * k;
        sheet.right += c * k;
        sheet.bottom -= c * k;
        sheet.top += c * k;
        if (m_bBoardMaking) {
            // A board is made only on its sheet, whatever a tile's overlap reaches beyond it.
            sheet.left = std::max(sheet.left, std::min(media.left, media.right));
            sheet.right = std::min(sheet.right, std::max(media.left, media.right));
            sheet.bottom = std::max(sheet.bottom, std::min(media.bottom, media.top));
            sheet.top = std::min(sheet.top, std::max(media.bottom, media.top));
        }
        writer->SetSheetClip(&sheet);
    }
    struct SheetBack {
        CPlotterLanguage* writer;
        BOOL tiled;
        BOOL board;
        CDRect media;
        ~SheetBack()
        {
            if (tiled)
                writer->SetSheetClip(board ? &media : nullptr);
        }
    } sheetBack{writer, m_bTiledMapping, m_bBoardMaking, media};

    // Every walk starts afresh from the group the job asks for: after a tool changed by hand the
    // machine holds a new tool with its spindle stopped, so the walk must select, start and
    // level it again rather than trust what the walk before it sent.
    const int target = writer->m_nPassTarget;
    writer->ResetForPass(target);
    writer->m_nPassTarget = target;
    const int repeats = std::max(1, d.repeatCount);
    for (int i = 0; i < repeats; ++i) {
        if (writer->m_nError != 0)
            break;
        // Only the job's first walk opens the program; a datum-only walk leaves it to the next.
        if (i == 0 && writer->m_nPassTarget == 0)
            writer->WriteJobHeader(Width(media) / k, Height(media) / k, doc->GetTitle(), d.extraText);
        ViewWalkTarget target(writer, device, &m_nPassKind, [&](int mode) {
            if (marksShown)
                doc->m_drawing.DrawRegMarks(&work);
            WalkForPrint(&work, mode);
        });
        RunDeviceWalks(m_walkPlan, target);
        // The one writer serves every later job, which must not inherit a step's colour.
        writer->m_bSingleColour = FALSE;
    }
    if (d.tileMarks && writer->m_nError == 0) {
        CDRect steps;
        writer->ToDeviceRect(marked, steps, work.m_map);
        // A tile's corner marks reach no further than its margin, so they stay on its media.
        const double length = m_bTiledMapping ? std::min(d.tileMarkLength, d.tileOverlap) : d.tileMarkLength;
        const double markLength = length * writer->Units();
        if (m_walkPlan.kind == kWalkMultiToolMiller && !m_walkPlan.tools.empty()) {
            // A mill would otherwise cut the marks at whatever depth the last step ended on,
            // through the board after its profile: they go down with the first step instead.
            ViewWalkTarget marks(writer, device, &m_nPassKind, [](int) {});
            const CToolDepths& first = m_walkPlan.tools.front();
            marks.SelectTool(first);
            for (double depth : ToolDepths(first)) {
                if (writer->m_nError != 0)
                    break;
                marks.SetDepth(depth);
                DrawTileMarks(writer, steps, markLength);
            }
            writer->m_bSingleColour = FALSE;
        } else {
            DrawTileMarks(writer, steps, markLength);
        }
    }
    // A walk that stops at a tool change has more to come: the trailer belongs to the last walk.
    if (writer->m_nError == 0 && !writer->m_bPassPending && !writer->m_bDatumOnly) {
        writer->m_bSkipTool = FALSE;
        writer->WriteJobTrailer();
    }
}

int COrlaView::DeviceTilesPerColumn() const
{
    const COrlaDoc* doc = GetDocument();
    const CODevice* device = OutputDevice();
    if (!doc || !device)
        return 1;
    const double k = doc->m_scale > 0.0 ? doc->m_scale : 1.0;
    const double up = (DeviceOutputValues().rotated ? device->GetPlotWidth() : device->GetPlotHeight()) -
                      2 * DeviceOutputValues().tileOverlap;
    const double rows = up > 0.0 ? std::ceil(Height(doc->m_sheetRect) / k / up - kDepthReached) : 1.0;
    return static_cast<int>(std::clamp(rows, 1.0, static_cast<double>(kMaxTiles + 1)));
}

int COrlaView::OutputTileCount() const
{
    const COrlaDoc* doc = GetDocument();
    const CODevice* device = OutputDevice();
    if (!doc || !device || !m_bTiledMapping)
        return 1;
    const double k = doc->m_scale > 0.0 ? doc->m_scale : 1.0;
    const double across = (DeviceOutputValues().rotated ? device->GetPlotHeight() : device->GetPlotWidth()) -
                          2 * DeviceOutputValues().tileOverlap;
    const double columns = across > 0.0 ? std::ceil(Width(doc->m_sheetRect) / k / across - kDepthReached) : 1.0;
    const double tiles = std::clamp(columns, 1.0, static_cast<double>(kMaxTiles + 1)) * DeviceTilesPerColumn();
    return static_cast<int>(std::min(tiles, static_cast<double>(kMaxTiles + 1)));
}

void COrlaView::DrawTileMarks(CPlotterLanguage* writer, const CDRect& rect, double markLength)
{
    if (!writer)
        return;
    std::vector<CMarkStroke> strokes;
    if (DeviceOutputValues().tileMarkCorners)
        strokes = CornerMarkStrokes(rect, markLength);
    if (DeviceOutputValues().tileMarkOutline) {
        const std::vector<CMarkStroke> outline = OutlineMarkStrokes(rect);
        strokes.insert(strokes.end(), outline.begin(), outline.end());
    }
    // A mill's marks are cut like any stroke, so that they get the tool, spindle and depth of the
    // pass; a plain move and draw would take whatever levels were written last.
    const BOOL cut = writer->m_pDevice && writer->m_pDevice->m_nKind == kDeviceMiller;
    for (const CMarkStroke& m : strokes) {
        if (cut) {
            writer->SetStrokeStart(m.from);
            writer->StrokeTo(m.to);
        } else {
            writer->PenUpTo(m.from, 0, 0);
            writer->PenDownTo(m.to.x, m.to.y, 0);
        }
    }
}

// ---- print commands and aborts ------------------------------------------------------------

void COrlaView::PrintDrawing()
{
    if (m_bOutputRunning) {
        // An output job's pass through the printer driver: the machine language goes to the
        // device's printer, the drawing itself is not printed.
        m_bDeviceOutput = TRUE;
        struct Off {
            BOOL& flag;
            ~Off() { flag = FALSE; }
        } off{m_bDeviceOutput};
        OnFilePrint();
        return;
    }
    m_bSilhouettePrint = FALSE;
    m_bBoardPrint = FALSE;
    PrintWithOptions();
}

void COrlaView::PrepareBoardPrint()
{
    COrlaDoc* doc = GetDocument();
    m_printWorkList.DeleteAll();
    m_printList.RemoveAll();
    m_bDeviceOutput = FALSE;
    if (!doc || !m_bBoardPrint || doc->Output().printValues.boardKind == kBoardPrintGraphic)
        return;
    const int kind = doc->Output().printValues.boardKind;
    const int layer = kind == kBoardPrintSolderMask ? kSolderLayer : kComponentLayer;
    doc->m_drawing.m_shapes.CollectOnLayer(layer, &m_printList);
    // Copper on both sides belongs to each side's mask; drawn after the side's own copper, so the
    // holes of its pads stay open over the side's tracks.
    doc->m_drawing.m_shapes.CollectOnLayer(kLayerBothSides, &m_printList);
    if (kind != kBoardPrintSolderMask)
        return;
    // The solder side is seen from below: its mask is the mirror image.
    doc->m_drawing.RecalcExtent();
    CDRect extent;
    if (!doc->m_drawing.GetExtent(&extent))
        return;
    const double centre = (extent.left + extent.right) / 2.0;
    // The line x = centre, unbounded: a shape mirrors helper points of its own that may lie beyond
    // the drawing's extent (a turned pad's direction), and a segment has no foot for them.
    CFreeLine axis(1.0, 0.0, -centre, kSolderLayer);
    POSITION pos = m_printList.GetHeadPosition();
    while (pos) {
        CShape* shape = m_printList.GetNextShape(pos);
        ShapeResult code = kResultDone;
        CShape* copy = shape ? shape->Mirror(&axis, nullptr, kSolderLayer, &code, nullptr) : nullptr;
        if (copy && copy != shape)
            m_printWorkList.AddShape(copy);
    }
    m_printList.RemoveAll();
    m_printList.AddHeadList(&m_printWorkList);
}

void COrlaView::PrintWithOptions(BOOL preview)
{
    m_printWorkList.DeleteAll();
    m_printList.RemoveAll();
    m_bDeviceOutput = FALSE;
    COrlaDoc* doc = GetDocument();
    if (m_bBoardPrint && doc) {
        int kind = doc->Output().printValues.boardKind;
        BOOL centre = doc->Output().printValues.centre;
        double percent = doc->m_drawVar.m_printPercent;
        if (!AskBoardPrintOptions(this, kind, centre, percent))
            return;
        doc->Output().printValues.boardKind =
            std::clamp(kind, static_cast<int>(kBoardPrintGraphic), static_cast<int>(kBoardPrintComponentMask));
        doc->Output().printValues.centre = centre;
        doc->m_drawVar.m_printPercent = percent;
    }
    PrepareBoardPrint();
    TakePrinterPaper();
    // A sheet larger than the paper is fitted or tiled as the user chooses now.
    if (doc && doc->Output().printValues.tiling) {
        CDocSetupContext ctx(*doc);
        if (doc->Tools().Get<CSetupCommands>().RunTileOptions(ctx, FALSE, FALSE, m_bBoardPrint) != IDOK) {
            m_printList.RemoveAll();
            m_printWorkList.DeleteAll();
            return;
        }
    }
    ReturnFrameToIdle();
    if (doc)
        doc->SetPromptAndHelp(ID_FILE_PRINT, ID_FILE_PRINT);
    // A print to a file that could not be written says why, as a save does; the file is gone.
    try {
        if (preview)
            OnFilePrintPreview();
        else
            OnFilePrint();
    } catch (const CFileException& e) {
        if (doc)
            doc->ReportSaveLoadException(e.m_strFileName.c_str(), &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    }
    m_printList.RemoveAll();
    m_printWorkList.DeleteAll();
    ReturnFrameToIdle();
}

void COrlaView::TakePrinterPaper()
{
    COrlaDoc* doc = GetDocument();
    const CKVGlobalObjects* objects = GlobalObjects();
    if (!doc || !objects)
        return;
    doc->QueryPrinterSheet();
    const CShPreset& sheet = objects->PrinterSheet;
    double pageW = sheet.m_width;
    double pageH = sheet.m_height;
    double printW = sheet.m_guideWidth;
    double printH = sheet.m_guideHeight;
    double left = sheet.m_guideX;
    double bottom = sheet.m_guideY;
    // Without a printer the pages go to a PDF file, on the paper chosen in Print Setup and
    // turned as it shows it.
    BOOL setupPaper = FALSE;
    if (CPrinterPage setup; objects->PrinterSheetInvalid && QueryPrintSetupPage(setup)) {
        setupPaper = TRUE;
        pageW = setup.pageWidth;
        pageH = setup.pageHeight;
        printW = setup.printableWidth;
        printH = setup.printableHeight;
        left = setup.offsetX;
        bottom = setup.pageHeight - setup.printableHeight - setup.offsetY;
    }
    if (!(pageW > 0.0) || !(pageH > 0.0))
        return;
    const double k = doc->m_scale > 0.0 ? doc->m_scale : 1.0;
    const double sheetW = doc->m_sheetRect.Width() / k;
    const double sheetH = doc->m_sheetRect.Height() / k;
    // A landscape sheet goes on the paper turned on its side, and a portrait one upright.
    if (!setupPaper && (sheetW > sheetH) != (pageW > pageH) && sheetW != sheetH) {
        const double top = pageH - printH - bottom;
        std::swap(pageW, pageH);
        std::swap(printW, printH);
        const double turnedLeft = top;
        bottom = left;
        left = turnedLeft;
    }
    CDocPrintValues& v = doc->Output().printValues;
    v.pageWidth = pageW;
    v.pageHeight = pageH;
    v.marginLeft = std::max(0.0, left);
    v.marginRight = std::max(0.0, pageW - printW - left);
    v.marginBottom = std::max(0.0, bottom);
    v.marginTop = std::max(0.0, pageH - printH - bottom);
    // Nothing of a sheet larger than the paper is cut off: it goes on tiles, or is fitted.
    constexpr double kOverflowAllowance = 5.0;
    const double f = doc->m_drawVar.m_printPercent > 0.0 ? doc->m_drawVar.m_printPercent / 100.0 : 1.0;
    v.tiling = sheetW - pageW / f > kOverflowAllowance || sheetH - pageH / f > kOverflowAllowance;
}

void COrlaView::InstallPrintCommands()
{
    OnCommandId(ID_FILE_PRINT, [this] { PrintDrawing(); });
    // The preview shows what File > Print would print.
    OnCommandId(ID_FILE_PRINT_PREVIEW, [this] {
        m_bSilhouettePrint = FALSE;
        m_bBoardPrint = FALSE;
        PrintWithOptions(TRUE);
    });
    OnCommandId(kCmdPrintBoard, [this] {
        m_bBoardPrint = TRUE;
        PrintWithOptions();
        m_bBoardPrint = FALSE;
    });
    OnCommandId(kCmdPrintSilhouette, [this] {
        m_bSilhouettePrint = TRUE;
        PrintWithOptions();
        m_bSilhouettePrint = FALSE;
    });
    OnCommandId(kCmdPreviewSilhouette, [this] { PreviewSilhouette(); });
}

void COrlaView::PreviewSilhouette()
{
    COrlaDoc* doc = GetDocument();
    if (!doc)
        return;
    const int savedPrompt = doc->ToolState().curPrompt;
    auto repaint = [&] {
        doc->SetPrompt(kPromptRedrawing);
        Invalidate(TRUE);
        UpdateWindow();
        if (CDocFrameLink* frame = doc->Frame())
            frame->RefreshToolPalette();
    };
    m_bSilhouettePreview = TRUE;
    repaint();
    // Cleared at once: a paint while the preview waits shows the drawing again.
    m_bSilhouettePreview = FALSE;
    SetCapture();
    doc->SetPrompt(kPromptExitPreview);
    WaitForKeyOrButton();
    ReleaseCapture();
    repaint();
    doc->SetPrompt(savedPrompt);
}

BOOL COrlaView::HandleOutputAbort(const CException& exception)
{
    CPlotterLanguage* writer = OutputWriter();
    const BOOL userAbort = dynamic_cast<const CUserException*>(&exception) != nullptr;
    if (userAbort) {
        // Escape key-downs still queued would abort the next output at once; while they keep
        // coming the key is held, and the user is asked to let go.
        WaitForEscapeRelease();
        // Escape, or Abort in the time-out question, leaves the cancelled code: the user
        // stopped the job, and is told so; a failure of the writer's own was reported already.
        if (!writer->HasOutputFailed() || writer->m_nError == kOutputCancelled)
            RunOutputAbortPrompt();
    }
    writer->m_nError = 0;
    return userAbort;
}
