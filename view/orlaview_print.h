#pragma once
// The values printing and device output read, and the arithmetic of the print mapping, the
// tiles and the device walks, kept apart from the view so that each can be checked alone.
#include <functional>
#include <vector>

#include "document/core/docprintvalues.h"
#include "foundation/civ.h"
#include "foundation/dpoint.h"
#include "foundation/drect.h"
#include "foundation/promptids.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

// The copper layers a board print takes its photo mask from.
inline constexpr int kSolderLayer = 32512;
inline constexpr int kComponentLayer = 32513;

// Device kinds as the walks tell them apart.
enum DeviceWalkKind : int {
    kWalkPenPlotter = 0,
    kWalkCutter = 1,
    kWalkMiller = 2,
    kWalkMultiToolMiller = 3,
    kWalkDataLink = 4,
};

// Pass kinds written for the machine-language writer.
enum DevicePassKind : int {
    kPassKindNone = 0,
    kPassKindPlain = 1,
    kPassKindRoughing = 2,
    kPassKindFinishing = 3,
};

// Pass modes of one walk of the drawing record.
enum PrintPassMode : int {
    kPrintPassWhole = 0,
    kPrintPassFills = 1,
    kPrintPassOutlines = 2,
};

// Print commands of the view.
inline constexpr UINT kCmdPrintBoard = 33718;
inline constexpr UINT kCmdPrintSilhouette = 33613;
inline constexpr UINT kCmdPreviewSilhouette = 33617;

// Prompts of the silhouette preview.
inline constexpr int kPromptRedrawing = 18509;
inline constexpr int kPromptExitPreview = 18508;
// The printer of a device that writes through the printer driver could not be started.
inline constexpr UINT IDS_TEXT_PRINTER_FAILED = 18032;
// The driver whose printers take device output as text.
inline constexpr UINT IDS_TEXT_ONLY_DRIVER = 417;

// Whether a printer's driver, as the spooler names it ("Generic Text-Only Printer"), is the
// text-only driver: the driver's name, its letters and digits alike in either case, begins it.
BOOL IsTextOnlyDriver(const CString& makeAndModel, const CString& driverName);

// Messages: a print scale or tile layout that cannot be printed.
inline constexpr int kPromptReleaseEscape = 20106;
// More tiles than this is a layout nobody means; printing it would not end.
inline constexpr int kMaxTiles = 9999;

// Device coordinate range of a device-output context before the device widens it.
inline constexpr int kDeviceRangeMin = -32768;
inline constexpr int kDeviceRangeMax = 32767;
// A depth counts as reached within this much.
inline constexpr double kDepthReached = 1e-6;
// Half a step may not exceed this many drawing millimetres over the scale as a tolerance.
inline constexpr double kToleranceCeiling = 0.1;
inline constexpr double kToleranceFallback = 0.005;

// One print's values: the document's own, with the ones its file keeps elsewhere.
struct CPrintValues : CDocPrintValues {
    double percent = 100.0;
    int copies = 1;
    BOOL fit = FALSE;
    BOOL overlapMarks = FALSE;
    BOOL keepPageRange = FALSE;
    int fromPage = 1;
    int toPage = 1;
};

class CWnd;
// The board print options dialog over the given values, which it changes on OK; FALSE when
// cancelled.
BOOL AskBoardPrintOptions(CWnd* parent, int& kind, BOOL& centre, double& percent);
// Holds until a key or a mouse button is pressed; the press goes no further.
void WaitForKeyOrButton();
// The main frame ends whatever tool runs and returns to its idle state.
void ReturnFrameToIdle();

// The print mapping: where the drawing lands on the page and at what size.
struct CPrintMapping {
    CDeviceMapping map;
    // Offset of the media's top-left corner on the page, in page millimetres over the scale.
    double offsetX = 0.0;
    double offsetY = 0.0;
    double scale = 1.0;
};

// The page scale s, offsets and the mapping of a non-tiled print. extent is the drawing's
// extent (used only when centring); k the drawing scale.
CPrintMapping ComputePrintMapping(const CPrintValues& values, const CDRect& media, const CDRect& extent, double k);
// The fit-to-page scale: the page over the media, the smaller of the two directions.
double FitToPageScale(const CPrintValues& values, const CDRect& media, double k);

// One tile of a tiled print or output: its column, row and rectangle in drawing units.
struct CTileCell {
    int column = 0;
    int row = 0;
    CDRect rect;
};
// Tile index d (from 0) of a layout with tilesPerColumn tiles down each column; steps are in
// page millimetres, the media in drawing units, k the drawing scale.
CTileCell TileCellOf(int index, int tilesPerColumn, double stepWidth, double stepHeight, const CDRect& media,
                     double k);

// Overlap and registration marks: two strokes at each corner pointing outwards, each a
// from-to pair in the rectangle's own coordinates (y up).
struct CMarkStroke {
    CDPoint from;
    CDPoint to;
};
std::vector<CMarkStroke> CornerMarkStrokes(const CDRect& rect, double length);
std::vector<CMarkStroke> OutlineMarkStrokes(const CDRect& rect);

// One machining step of a miller as the depth loop sees it: the tool that cuts, the depths it
// steps down through, and what the writer needs to cut the step's shapes alone.
struct CToolDepths {
    int tool = 1;
    double startDepth = 0.0;
    double finalDepth = 0.0;
    double step = 0.0;
    int order = 0;              // machining order, for the device to make the step's tool current
    BOOL byColour = FALSE;      // only shapes of the step's colour are cut
    COLORREF colour = 0;
    double clearance = 0.0;
    int coolant = 0;
};

// One kind of line a cutter's set-up cuts on its own passes: the set-up's pass it is written
// for, the colour that selects its lines (all lines without it) and how often each is cut.
struct CCutLineWalks {
    int pass = 0;
    BOOL byColour = FALSE;
    COLORREF colour = 0;
    int count = 1;
};

// What decides the walks of one device output.
struct CDeviceWalkPlan {
    int kind = kWalkPenPlotter;
    int outputStyle = 0;
    int displayMode = kPrintFillsThenOutlines;
    // Cutter set-up.
    int passStyle = 1;
    BOOL multipleDepths = FALSE;
    BOOL roughing = FALSE;
    double roughingStep = 0.0;
    int roughingCount = 0;
    BOOL finishing = FALSE;
    double finishingStep = 0.0;
    int finishingCount = 0;
    int plainCount = 1;
    BOOL fillPassOption = FALSE;
    // A cutter that cuts as a pen plotter draws: the line kinds of its set-up, in order.
    std::vector<CCutLineWalks> cutLines;
    // Multi-tool miller.
    std::vector<CToolDepths> tools;
};

// What the walks do to the writer and the drawing; the view wires it to both, tests record.
class CDeviceWalkTarget {
public:
    virtual ~CDeviceWalkTarget() = default;
    virtual void SetPassKind(int kind) = 0;
    virtual void SetDepthPass(BOOL on, double value) = 0;
    virtual void SelectTool(const CToolDepths& tool) = 0;
    virtual void SetDepth(double depth) = 0;
    // The walks that follow cut this kind of line; a kind with pass 0 ends them.
    virtual void SetCutLines(const CCutLineWalks&) {}
    virtual BOOL Stopped() = 0;
    virtual void Walk(int passMode) = 0;
};

// The walks of the output style: the pass modes, in order.
std::vector<int> OutputStyleWalks(int outputStyle, int displayMode);
void RunDeviceWalks(const CDeviceWalkPlan& plan, CDeviceWalkTarget& target);
// The depths a tool is cut at, from one step below its start down to its final depth.
std::vector<double> ToolDepths(const CToolDepths& tool);
