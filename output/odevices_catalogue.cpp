// The built-in catalogue of machine models: one builder per family, each model a row of the
// values in which it differs from a new device.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <new>
#include <span>

#include "output/millersetups.h"
#include "output/odevices.h"
#include "output/outputids.h"
#include "output/pcbengravesetup.h"
#include "output/pcbplotsetup.h"
#include "output/plottersetup.h"
#include "platform/base/inifile.h"
#include "platform/base/messageservice.h"
#include "platform/base/numbertext.h"

namespace {

// The preset stores this exact text as the device name and BuildCatalogue looks it up again with
// FindByName to make it current, so both must go on using this one constant.
constexpr const char* kGeneralPlotter = "General HPGL plotter";
// Has to equal the name in the first row of kStikaSV. BuildCatalogue searches for this text, and
// the row spells the name out itself, so renaming one without the other leaves the requested
// current device unset.
constexpr const char* kStikaSV8 = "Roland Stika, SV-8";
// Marks a row value as not given. The tests compare for exact equality, which works because -1 has
// an exact double form. A field that uses this marker cannot carry a real -1.
constexpr double kUnset = -1;

// One model: the values that differ from a new device. kUnset leaves a value as it is.
struct ModelRow {
    // The rows use designated initialisers, which C++ accepts only in declaration order, so moving
    // a field here breaks the tables that name it. A field that a row leaves out is still written
    // by Apply with the default given here. That default therefore overrides what the CODevice
    // constructor chose, except where the field is kUnset.
    const char* name;
    int kind = kDevicePenPlotter;
    int language = 2;
    double minW = 10, maxW = 432, minH = 10, maxH = 297;
    double defW = kUnset, defH = kUnset;       // metric default material; unset: A3
    double usDefW = kUnset, usDefH = kUnset;   // US default material; unset: as metric
    int origin = 0;
    BOOL rotated = FALSE;
    double left = 0, right = 0, bottom = 0, top = 0;
    double workW = kUnset, workH = kUnset;     // unset: the largest material
    double tileW = kUnset, tileH = kUnset;     // unset: the working area
    int toolChange = 0;
    BOOL pens = TRUE;
    int lowPen = 1, highPen = 8;
    double maxSpeed = 640;
    BOOL upSpeed = FALSE, card = FALSE, crease = FALSE, progOffset = FALSE;
    int progCutterType = 0, progPenSpeed = 0;
    double maxCutterOffset = 0.35;
    BOOL cutFilled = FALSE;
    double zTravel = 10, hSpeed = 30, vSpeed = 10;
    int coolant = 0, spindleControl = 0;
    double minSpindle = 0, maxSpindle = 12000;
    int pressureControl = 0, pressureLevels = 0;
    double minP = 30, maxP = 200;
    int pageFeed = 0;
    BOOL pageFeedOption = FALSE;
    int preFeed = 0;
    BOOL preFeedDefault = FALSE;
    BOOL crop = TRUE, border = TRUE, tiling = TRUE, fit = TRUE;
    int route = kRouteSpooler, subRoute = 0;
    const char* port = "LPT1";
    const char* printer = "";
    int zDatum = 0, zDatumDialog = 0, defXYPark = 0, defZPark = 0, defZChange = 0;
    int panel = 0;
    const char* panelArg = "";
    int markPreset = 0;
    double boardFeeds[5] = {0, 0, 0, 0, 0};    // engraver H, V, slot drill H, V, drill V
    BOOL arcOff = FALSE;
    // Goes to the setups and not to the device, so Apply does not touch it. ApplySetupValues uses
    // it once the setups exist.
    double setupParkX = kUnset;                // first value of both setups' park point
};

// Copies a row into a device, first medium included, but creates no setups: callers do that
// afterwards, when kind and language are already in place. Only the default material is
// conditional. The other values are overwritten without regard to what the device held before.
void Apply(CODevice& d, const ModelRow& r, const CDeviceProfile& profile)
{
    d.m_strName = r.name;
    d.m_nKind = r.kind;
    d.m_dMinMaterialWidth = r.minW;
    d.m_dMaxMaterialWidth = r.maxW;
    d.m_dMinMaterialHeight = r.minH;
    d.m_dMaxMaterialHeight = r.maxH;
    // An A3 default follows the paper setting like a new device's.
    const bool a3 = r.defW == 420 && r.defH == 297 && r.usDefW == kUnset;
    // Only defW is tested, so a row that gives it must give defH too, or -1 is stored as the
    // height. The GX-24 row asks for 420 by 297 with no US size, counts as A3 and keeps the size
    // the device already has. A row of 297 by 420 is not A3 here, because the order of the sides
    // matters.
    if (r.defW != kUnset && !a3) {
        const bool us = profile.m_nPaperSize == kPaperUS && r.usDefW != kUnset;
        // The US size needs both a US paper setting and a row that has one. The SV-8 row gives
        // 279.4 by 215.9 on US paper and 297 by 210 otherwise, while the CE5000-60 row gives 297
        // by 420 on either.
        d.m_dDefMaterialWidth = us ? r.usDefW : r.defW;
        d.m_dDefMaterialHeight = us ? r.usDefH : r.defH;
    }
    d.m_nOriginKind = r.origin;
    COMedium& m = d.m_media[0];
    m.m_bRotated = r.rotated;
    m.m_dLeft = r.left;
    m.m_dRight = r.right;
    m.m_dBottom = r.bottom;
    m.m_dTop = r.top;
    // The working area falls back to the largest material, and the tile below falls back to the
    // working area just stored, so these four lines must keep their order. CamCut gives neither
    // and ends with 297 by 210 for both. STX-7 gives a working area of 1000 by 160 and no tile, so
    // its tile is 1000 by 160 too.
    m.m_dWorkWidth = r.workW != kUnset ? r.workW : r.maxW;
    m.m_dWorkHeight = r.workH != kUnset ? r.workH : r.maxH;
    m.m_dTileWidth = r.tileW != kUnset ? r.tileW : m.m_dWorkWidth;
    m.m_dTileHeight = r.tileH != kUnset ? r.tileH : m.m_dWorkHeight;
    d.m_nToolChangeMode = r.toolChange;
    d.m_bPens = r.pens;
    d.m_nLowestPen = r.lowPen;
    d.m_nHighestPen = r.highPen;
    d.m_dMaxSpeed = r.maxSpeed;
    d.m_bUpSpeed = r.upSpeed;
    d.m_bCardCutting = r.card;
    d.m_bCreasingTool = r.crease;
    d.m_bProgCutterOffset = r.progOffset;
    d.m_nProgCutterType = r.progCutterType;
    d.m_nProgPenSpeed = r.progPenSpeed;
    d.m_dMaxCutterOffset = r.maxCutterOffset;
    d.m_bCutFilledAreas = r.cutFilled;
    d.m_dMaxZTravel = r.zTravel;
    d.m_dMaxHorizSpeed = r.hSpeed;
    d.m_dMaxVertSpeed = r.vSpeed;
    d.m_nCoolantControl = r.coolant;
    d.m_nSpindleControl = r.spindleControl;
    d.m_dMinSpindleSpeed = r.minSpindle;
    d.m_dMaxSpindleSpeed = r.maxSpindle;
    d.m_nPressureControl = r.pressureControl;
    d.m_nPressureLevels = r.pressureLevels;
    d.m_dMinPressure = r.minP;
    d.m_dMaxPressure = r.maxP;
    d.m_nPageFeedMode = r.pageFeed;
    d.m_bPageFeedOption = r.pageFeedOption;
    d.m_nPreFeedMode = r.preFeed;
    d.m_bPreFeedDefault = r.preFeedDefault;
    d.m_bCropMarks = r.crop;
    d.m_bBorder = r.border;
    d.m_bTiling = r.tiling;
    d.m_bFit = r.fit;
    d.m_nRoute = r.route;
    d.m_nSubRoute = r.subRoute;
    d.m_strPort = r.port;
    d.m_strPrinterName = r.printer;
    d.m_nZDatumMode = r.zDatum;
    d.m_nZDatumDialog = r.zDatumDialog;
    d.m_nDefXYPark = r.defXYPark;
    d.m_nDefZPark = r.defZPark;
    d.m_nDefZChange = r.defZChange;
    d.m_nOperationPanel = r.panel;
    d.m_strPanelArgument = r.panelArg;
    // 0 means the row asks for no registration mark preset, and the device then keeps the mark
    // limits it was made with.
    switch (r.markPreset) {
    case 1: d.SetMarkPreset1(); break;
    case 2: d.SetMarkPreset2(); break;
    case 3: d.SetMarkPreset3(); break;
    default: break;
    }
    // The language is chosen together with the kind, so a row's kind must be the one its language
    // is meant for.
    d.m_languageSetup.SetLanguage(r.language, r.kind);
    // Comes after SetLanguage so that the row has the last word on arcs. Setting the flag first
    // would leave it open to whatever the language selection does.
    if (r.arcOff)
        d.m_languageSetup.m_bUseArcCommand = FALSE;
}

// Second half of applying a row: it changes the drawing and board setups, so it must run after
// CreateSetups. A setup that is absent or of another type is passed over without an error.
void ApplySetupValues(CODevice& d, const ModelRow& r)
{
    // The first feed decides for all five. A row whose first feed is 0 keeps the feeds its setup
    // was created with, even if the other four were filled in.
    if (r.boardFeeds[0] > 0) {
        // The board setup may be of another class, such as the CPCBPlotSetup that SetQenCutter
        // looks for, and feeds mean nothing there. The cast then gives null and the feeds are
        // dropped.
        if (auto* board = dynamic_cast<CPCBEngraveSetup*>(d.GetBoardSetup())) {
            // The feeds go in as the table has them and are limited afterwards. The EGX400 row
            // asks for 40 horizontally and 20 vertically, while its device keeps the row defaults
            // of 30 and 10, so it is one of the models that need the clamp below.
            board->SetFeeds(r.boardFeeds[0], r.boardFeeds[1], r.boardFeeds[2], r.boardFeeds[3], r.boardFeeds[4]);
            // Some models' board feeds are faster than the machine's own speeds: a set-up its
            // own dialog would refuse, and a job the machine could not run at the feed asked.
            board->ClampSpeedsToDevice(d, TRUE);
        }
    }
    // Only x is replaced; y stays as CreateSetups left it. The value 152.5 used in the tables is
    // half of the 305 wide bed of the models that carry it.
    if (r.setupParkX != kUnset) {
        if (d.GetDrawingSetup())
            d.GetDrawingSetup()->m_parkPoint.x = r.setupParkX;
        if (d.GetBoardSetup())
            d.GetBoardSetup()->m_parkPoint.x = r.setupParkX;
    }
}

// Builds and appends every row; FALSE when a device or its setups cannot be made.
BOOL BuildRows(CODevices& list, std::span<const ModelRow> rows, const CDeviceProfile& profile)
{
    // Rows are appended as they are built. When a later row fails, the earlier ones remain in the
    // list, so FALSE means a partly added family and not an unchanged list.
    for (const ModelRow& r : rows) {
        // The nothrow form turns a failed allocation into a null pointer, which is reported as
        // FALSE like the other failures here. The unique_ptr deletes the device on each early
        // return before the hand-over.
        auto device = std::unique_ptr<CODevice>(new (std::nothrow) CODevice(profile));
        if (!device)
            return FALSE;
        // The order is fixed: Apply sets kind, speeds and language, CreateSetups then makes the
        // setups for that device, and ApplySetupValues adjusts them.
        Apply(*device, r, profile);
        if (!device->CreateSetups())
            return FALSE;
        ApplySetupValues(*device, r);
        // Ownership passes to the list even when it refuses, because Append deletes a refused
        // device. Keeping the unique_ptr in charge across the call would delete it twice.
        if (!list.Append(device.release()))
            return FALSE;
    }
    return TRUE;
}

// ---- family tables ----

constexpr ModelRow kConect[] = {
    {.name = "Conect Contour Minor", .kind = 3, .language = 12, .maxW = 165, .maxH = 100, .defW = 165, .defH = 100,
     .origin = 5, .zTravel = 155, .hSpeed = 16, .vSpeed = 16, .coolant = 1, .spindleControl = 2, .minSpindle = 300,
     .maxSpindle = 2500, .crop = FALSE, .border = FALSE, .tiling = FALSE, .fit = FALSE, .route = 1, .subRoute = 2,
     .port = "COM1", .zDatum = 2, .zDatumDialog = kZDatumDialogMaterialDatum},
    {.name = "Conect mill CNC M-10", .kind = 3, .language = 12, .maxW = 249, .maxH = 130, .defW = 249, .defH = 130,
     .origin = 5, .zTravel = 155, .hSpeed = 16, .vSpeed = 16, .coolant = 1, .spindleControl = 2, .minSpindle = 300,
     .maxSpindle = 3000, .crop = FALSE, .border = FALSE, .tiling = FALSE, .fit = FALSE, .route = 1, .subRoute = 2,
     .port = "COM1", .zDatum = 2, .zDatumDialog = kZDatumDialogMaterialDatum},
    {.name = "Conect mill CNC M-20", .kind = 3, .language = 12, .maxW = 385, .maxH = 150, .defW = 385, .defH = 150,
     .origin = 5, .zTravel = 310, .hSpeed = 16, .vSpeed = 16, .coolant = 1, .spindleControl = 2, .minSpindle = 300,
     .maxSpindle = 3000, .crop = FALSE, .border = FALSE, .tiling = FALSE, .fit = FALSE, .route = 1, .subRoute = 2,
     .port = "COM1", .zDatum = 2, .zDatumDialog = kZDatumDialogMaterialDatum},
    {.name = "Conect router 250", .kind = 3, .language = 9, .maxW = 222, .maxH = 250, .defW = 222, .defH = 250,
     .origin = 5, .zTravel = 83, .hSpeed = 25, .vSpeed = 25, .coolant = 1, .spindleControl = 2, .minSpindle = 12000,
     .maxSpindle = 27000, .crop = FALSE, .border = FALSE, .tiling = FALSE, .fit = FALSE, .route = 1, .subRoute = 2,
     .port = "COM1", .zDatum = 2, .zDatumDialog = kZDatumDialogMaterialDatum},
    {.name = "Conect router CNC R-10", .kind = 3, .language = 9, .maxW = 240, .maxH = 325, .defW = 240, .defH = 325,
     .origin = 5, .zTravel = 66, .hSpeed = 25, .vSpeed = 25, .coolant = 1, .spindleControl = 2, .minSpindle = 10000,
     .maxSpindle = 37000, .crop = FALSE, .border = FALSE, .tiling = FALSE, .fit = FALSE, .route = 1, .subRoute = 2,
     .port = "COM1", .zDatum = 2, .zDatumDialog = kZDatumDialogMaterialDatum},
    {.name = "Conect router CNC R-20", .kind = 3, .language = 9, .maxW = 255, .maxH = 350, .defW = 255, .defH = 350,
     .origin = 5, .zTravel = 125, .hSpeed = 25, .vSpeed = 25, .coolant = 1, .spindleControl = 2, .minSpindle = 12000,
     .maxSpindle = 27000, .crop = FALSE, .border = FALSE, .tiling = FALSE, .fit = FALSE, .route = 1, .subRoute = 2,
     .port = "COM1", .zDatum = 2, .zDatumDialog = kZDatumDialogMaterialDatum},
    {.name = "Conect router CNC R-50", .kind = 3, .language = 9, .maxW = 480, .maxH = 548, .defW = 480, .defH = 548,
     .origin = 5, .zTravel = 150, .hSpeed = 25, .vSpeed = 25, .coolant = 1, .spindleControl = 2, .minSpindle = 12000,
     .maxSpindle = 27000, .crop = FALSE, .border = FALSE, .tiling = FALSE, .fit = FALSE, .route = 1, .subRoute = 2,
     .port = "COM1", .zDatum = 2, .zDatumDialog = kZDatumDialogMaterialDatum},
};

// Smallest and largest material are equal, so this machine takes one sheet size, 297 by 210. Arc
// commands are switched off for it, although its language is the default one that the pen plotters
// use.
constexpr ModelRow kCamCut[] = {
    {.name = "CamCut", .minW = 297, .maxW = 297, .minH = 210, .maxH = 210, .defW = 297, .defH = 210, .toolChange = 4,
     .maxSpeed = 200, .route = kRouteFile, .arcOff = TRUE},
};

// A fixed row that writes a file. It is separate from the Denford machines that
// BuildDenfordMachines reads from disk, and has its own family value, so an edition can offer
// either one alone.
constexpr ModelRow kDenfordFnc[] = {
    {.name = "Denford fnc file", .kind = 3, .language = 18, .maxW = 1000, .maxH = 1000, .defW = 1000, .defH = 1000,
     .origin = 5, .toolChange = 3, .zTravel = 150, .hSpeed = 100, .vSpeed = 100, .coolant = 1, .spindleControl = 2,
     .minSpindle = 50, .maxSpindle = 50000, .route = kRouteFile},
};

// Shares the machine control route with the Denford machines; the sub-route tells them apart, 5
// here and 1 there.
constexpr ModelRow kEmco[] = {
    {.name = "Emco Concept Mill 55", .kind = 3, .language = 11, .maxW = 190, .maxH = 140, .defW = 190, .defH = 140,
     .origin = 5, .toolChange = 3, .zTravel = 260, .hSpeed = 33, .vSpeed = 33, .coolant = 2, .spindleControl = 2,
     .minSpindle = 150, .maxSpindle = 3500, .route = kRouteMachineControl, .subRoute = 5},
};

constexpr ModelRow kFanuc[] = {
    {.name = "Fanuc", .kind = 3, .language = 19, .maxW = 3000, .maxH = 3000, .defW = 3000, .defH = 3000, .origin = 5,
     .toolChange = 3, .zTravel = 1000, .hSpeed = 500, .vSpeed = 500, .coolant = 1, .spindleControl = 2,
     .minSpindle = 10, .maxSpindle = 50000, .crop = FALSE, .border = FALSE, .tiling = FALSE, .fit = FALSE,
     .route = kRouteFile},
};

constexpr ModelRow kRoradeDIZ17[] = {
    {.name = "RoradeDIZ 700", .kind = 3, .language = 17, .maxW = 600, .maxH = 700, .defW = 600, .defH = 700,
     .origin = 3, .toolChange = 3, .zTravel = 120, .hSpeed = 66, .vSpeed = 66, .spindleControl = 2,
     .minSpindle = 12000, .maxSpindle = 24000, .route = kRouteFile, .subRoute = 2},
    {.name = "RoradeDIZ 1220", .kind = 3, .language = 17, .maxW = 1220, .maxH = 700, .defW = 1220, .defH = 700,
     .origin = 3, .toolChange = 3, .zTravel = 120, .hSpeed = 66, .vSpeed = 66, .spindleControl = 2,
     .minSpindle = 12000, .maxSpindle = 24000, .route = kRouteFile, .subRoute = 2},
};

// One width and height serve as both the largest and the default material, and one smallest side
// serves both directions. The working area stays unset, so Apply takes it from the largest
// material.
constexpr ModelRow RoradeDIZ22(const char* name, double minSide, double w, double h, double z, double speed)
{
    return {.name = name, .kind = 3, .language = 22, .minW = minSide, .maxW = w, .minH = minSide, .maxH = h,
            .defW = w, .defH = h, .origin = 3, .toolChange = 3, .zTravel = z, .hSpeed = speed, .vSpeed = speed,
            .spindleControl = 2, .minSpindle = 5000, .maxSpindle = 18000, .route = kRouteFile, .subRoute = 6};
}
// Must have as many rows as the inch table below. BuildCatalogue picks between the two in one
// conditional expression, and spans made from arrays of different lengths are different types with
// no conversion between them, so it would no longer compile.
constexpr ModelRow kRoradeDIZ22Metric[] = {
    RoradeDIZ22("RoradeDIZ 1000", 10, 1000, 1000, 150, 250),
    RoradeDIZ22("RoradeDIZ 1200", 10, 1000, 1200, 150, 250),
    RoradeDIZ22("RoradeDIZ 1500", 10, 1000, 1500, 150, 250),
};
// The same three names as the metric table, with sizes that are round in inches but stored in
// millimetres: 39 inches times 25.4 is 990.6, 49 inches is 1244.6 and 59 inches is 1498.6. An
// edition gets one table or the other, so the names do not clash.
constexpr ModelRow kRoradeDIZ22Inch[] = {
    RoradeDIZ22("RoradeDIZ 1000", 12.7, 990.6, 990.6, 152.4, 254),
    RoradeDIZ22("RoradeDIZ 1200", 12.7, 990.6, 1244.6, 152.4, 254),
    RoradeDIZ22("RoradeDIZ 1500", 12.7, 990.6, 1498.6, 152.4, 254),
};

// No pens and a highest pen of 1, so the tool range runs from 1 to 1.
constexpr ModelRow kDazedo[] = {
    {.name = "DazedoDIZ 1000", .kind = 1, .language = 24, .minW = 50, .maxW = 1000, .minH = 50, .maxH = 1000,
     .defW = 1000, .defH = 1000, .origin = 3, .pens = FALSE, .highPen = 1, .card = TRUE, .progPenSpeed = 1,
     .route = kRouteFile},
};

// The working area is an A3 sheet less the margins: 420 - 8 - 8 = 404 and 297 - 6 - 6 = 285. It
// has to be given, since Apply would otherwise use the largest material, 432 by 297. A change of
// margin needs a matching change here.
constexpr ModelRow GraphtecPen(const char* name, double speed)
{
    return {.name = name, .origin = 0, .left = 8, .right = 8, .bottom = 6, .top = 6, .workW = 404, .workH = 285,
            .toolChange = 4, .maxSpeed = speed};
}
constexpr ModelRow kGraphtecPens[] = {
    GraphtecPen("Graphtec 3000 series", 400), GraphtecPen("Graphtec MP4100/4200", 500),
    GraphtecPen("Graphtec MP4300/4400", 640), GraphtecPen("Graphtec MP5100/5200", 560),
    GraphtecPen("Graphtec MP5300", 700),
};

// Takes a long run of plain doubles, so the compiler will not notice two swapped arguments. The
// tile is the default sheet less the margins of 6, 32, 10 and 10. For the CE5000-60 that is 297 -
// 38 = 259 and 420 - 20 = 400, and for the CE5000-120 841 - 38 = 803 and 1189 - 20 = 1149.
constexpr ModelRow GraphtecCE(const char* name, double maxH, double defW, double defH, double workH, double tileW,
                              double tileH, double speed, double maxP, int levels, const char* printer,
                              int progCutterType)
{
    return {.name = name, .kind = 1, .language = 21, .minW = 50, .maxW = 50000, .minH = 50, .maxH = maxH,
            .defW = defW, .defH = defH, .origin = 9, .rotated = TRUE, .left = 6, .right = 32, .bottom = 10, .top = 10,
            .workW = 50000, .workH = workH, .tileW = tileW, .tileH = tileH, .maxSpeed = speed, .upSpeed = TRUE,
            .card = TRUE, .crease = TRUE, .progCutterType = progCutterType, .maxCutterOffset = 1.0,
            .pressureControl = 2, .pressureLevels = levels, .minP = 20, .maxP = maxP, .printer = printer,
            .markPreset = 2};
}
constexpr ModelRow kGraphtecCE[] = {
    GraphtecCE("Graphtec CE5000-60", 712, 297, 420, 584, 259, 400, 600, 300, 31, "Graphtec CE5000", 0),
    GraphtecCE("Graphtec CE5000-120", 1346, 841, 1189, 1194, 803, 1149, 1000, 450, 38, "Graphtec CE5000", 0),
};
// No tile is given, so it equals the working area of 1000 by 200. The height of 200 is the 210 of
// the smallest sheet less the margins of 5 at bottom and top.
constexpr ModelRow CraftRobo(const char* name, int language, double left, double minP, double maxP,
                             BOOL preFeedDefault, const char* printer)
{
    return {.name = name, .kind = 1, .language = language, .minW = 50, .maxW = 1000, .minH = 210, .maxH = 260,
            .defW = 297, .defH = 210, .origin = 7, .rotated = TRUE, .left = left, .right = 20, .bottom = 5, .top = 5,
            .workW = 1000, .workH = 200, .maxSpeed = 100, .card = TRUE, .crease = TRUE, .progOffset = TRUE,
            .maxCutterOffset = 1.125, .pressureControl = 2, .pressureLevels = 30, .minP = minP, .maxP = maxP,
            .preFeed = 1, .preFeedDefault = preFeedDefault, .printer = printer, .markPreset = 1};
}
constexpr ModelRow kCraftRobo[] = {
    CraftRobo("Graphtec Craft ROBO CC100-20", 14, 5, 30, 250, TRUE, "Graphtec Craft ROBO"),
    CraftRobo("Graphtec Craft ROBO CC200-20", 14, 5, 30, 275, FALSE, "Graphtec Craft ROBO"),
};
// A table of its own because the model has its own family value, so an edition can offer it
// without the two older ones.
constexpr ModelRow kCraftRobo330[] = {
    CraftRobo("Graphtec Craft ROBO CC330-20", 23, 4, 80, 230, FALSE, "Graphtec CC330"),
};
// Written out in full because it follows the CE models in language and margins but does not lie
// turned on its medium. Its default of 420 by 297 counts as A3 in Apply, so the paper setting
// decides the size.
constexpr ModelRow kCraftRoboPro[] = {
    {.name = "Graphtec Craft ROBO Pro CE5000-40", .kind = 1, .language = 21, .minW = 50, .maxW = 50000, .minH = 50,
     .maxH = 484, .defW = 420, .defH = 297, .origin = 9, .left = 6, .right = 32, .bottom = 10, .top = 10,
     .workW = 50000, .workH = 375, .tileW = 375, .tileH = 277, .maxSpeed = 600, .upSpeed = TRUE, .card = TRUE,
     .crease = TRUE, .progCutterType = 1, .maxCutterOffset = 1.0, .pressureControl = 2, .pressureLevels = 31,
     .minP = 20, .maxP = 300, .printer = "Graphtec Craft ROBO Pro S", .markPreset = 2},
};

// The margins and working area add up to A3 here as well: 420 - 2 * 8.025 = 403.95 and 297 - 2 *
// 10.5 = 276.
constexpr ModelRow RolandPen(const char* name, double speed)
{
    return {.name = name, .origin = 0, .left = 8.025, .right = 8.025, .bottom = 10.5, .top = 10.5, .workW = 403.95,
            .workH = 276, .toolChange = 4, .maxSpeed = speed};
}
// Models with other margins or sheets are written out, and their working areas follow the same
// sum. The DXY-880A has 420 - 40 = 380 by 297 - 27 = 270. The A4 SketchMate has 297 - 21 = 276 by
// 210 - 16.975 = 193.025.
constexpr ModelRow kRolandPens[] = {
    {.name = "Roland DXY-880A", .origin = 0, .left = 20, .right = 20, .bottom = 13.5, .top = 13.5, .workW = 380,
     .workH = 270, .toolChange = 4, .maxSpeed = 200},
    RolandPen("Roland DXY-885/980A/990", 300),
    RolandPen("Roland DXY-1100/1200/1300", 420),
    RolandPen("Roland DXY-1150/1250/1350", 600),
    {.name = "Roland GRX-350", .minW = 250, .maxW = 1634, .minH = 180, .maxH = 655, .defW = 841, .defH = 594,
     .origin = 0, .left = 39, .right = 15, .bottom = 15, .top = 15, .workW = 1600, .workH = 645, .tileW = 787,
     .tileH = 554, .toolChange = 4, .maxSpeed = 600, .printer = "Roland GRX-350"},
    {.name = "Roland A4 SketchMate RP11/12", .maxW = 297, .maxH = 216, .defW = 297, .defH = 210, .origin = 0,
     .left = 10.5, .right = 10.5, .bottom = 8.4875, .top = 8.4875, .workW = 276, .workH = 193.025, .toolChange = 4,
     .maxSpeed = 420},
    RolandPen("Roland A3 SketchMate RP21/22", 420),
};

// The Stika sizes: H range, default material, working area.
struct StikaSize {
    // A size that gives usDefW must give usDefH too, because Apply looks only at the width before
    // it uses both.
    double minH, maxH, defW, defH, usDefW, usDefH, workH;
};
constexpr StikaSize kStikaNarrow = {200, 215.9, 297, 210, kUnset, kUnset, 160};
// Differs from kStikaNarrow only in the US default, which is a Letter sheet on its side: 11 inches
// is 279.4 and 8.5 inches is 215.9. The height equals the largest material height, so the sheet
// still fits.
constexpr StikaSize kStikaNarrowUS = {200, 215.9, 297, 210, 279.4, 215.9, 160};
constexpr StikaSize kStikaMedium = {279, 305, 420, 297, kUnset, kUnset, 250};
constexpr StikaSize kStikaWide = {360, 381, 450, 380, kUnset, kUnset, 340};

// The largest width is the working length plus the side margins: 1000 + 5 + 27 = 1032. The three
// must change together.
constexpr ModelRow Stika(const char* name, const StikaSize& s, double speed, const char* printer)
{
    return {.name = name, .kind = 1, .language = 7, .minW = 33, .maxW = 1032, .minH = s.minH, .maxH = s.maxH,
            .defW = s.defW, .defH = s.defH, .usDefW = s.usDefW, .usDefH = s.usDefH, .origin = 7, .rotated = TRUE,
            .left = 5, .right = 27, .bottom = 25, .top = 25, .workW = 1000, .workH = s.workH, .maxSpeed = speed,
            .maxCutterOffset = 0.35, .pageFeed = 1, .printer = printer};
}
// The SCP 85 shares almost nothing with the other Stikas and is written out: one fixed height of
// 84, a working height of 84 - 20 = 64, a single tool and direct output to a serial port.
constexpr ModelRow kStika[] = {
    {.name = "Roland Stika, SCP 85W/G", .kind = 1, .language = 6, .minW = 21, .maxW = 520, .minH = 84, .maxH = 84,
     .defW = 200, .defH = 84, .origin = 6, .left = 10, .right = 10, .bottom = 10, .top = 10, .workW = 500,
     .workH = 64, .pens = FALSE, .highPen = 1, .maxSpeed = 0, .maxCutterOffset = 0.35, .pageFeed = 3,
     .pageFeedOption = TRUE, .crop = FALSE, .border = FALSE, .tiling = FALSE, .route = kRoutePort, .port = "COM1"},
    Stika("Roland Stika, STX-7", kStikaNarrow, 40, "Roland STX-7"),
    Stika("Roland Stika, STX-8", kStikaMedium, 40, "Roland STIKA PLUS STX-8"),
    Stika("Roland Stika, SX-8", kStikaNarrow, 40, "Roland SX-8"),
    Stika("Roland Stika, SX-12", kStikaMedium, 40, "Roland SX-12"),
    Stika("Roland Stika, SX-15 (narrow)", kStikaMedium, 100, "Roland SX-15"),
    Stika("Roland Stika, SX-15 (wide)", kStikaWide, 100, "Roland SX-15"),
};
// The SV-8 must stay first. SetStikaSV8 applies row 0 by position, so a row put before it would
// silently turn that preset into another machine.
constexpr ModelRow kStikaSV[] = {
    Stika("Roland Stika, SV-8", kStikaNarrowUS, 40, "Roland SV-8"),
    Stika("Roland Stika, SV-12", kStikaMedium, 40, "Roland SV-12"),
    Stika("Roland Stika, SV-15 (narrow)", kStikaMedium, 100, "Roland SV-15"),
    Stika("Roland Stika, SV-15 (wide)", kStikaWide, 100, "Roland SV-15"),
};

// Vinyl cutters on a roll: narrow models lie turned on their medium.
constexpr ModelRow Camm1(const char* name, bool narrow, double minW, double maxW, double workW, double minH,
                         double maxH, bool fast, int pressureControl, double slowSpeed, const char* printer = "")
{
    // The fast flag picks the speed and both pressure limits together, 850 with 20 to 350 instead
    // of slowSpeed with 30 to 200, so slowSpeed has no effect on a fast model. The tile is A3 less
    // the margins: 420 - 30 = 390 and 297 - 20 = 277.
    ModelRow r{.name = name, .kind = 1, .language = 5, .minW = minW, .maxW = maxW, .minH = minH, .maxH = maxH,
               .origin = 2, .left = 15, .right = 15, .bottom = 5, .top = 15, .workW = workW, .workH = 24998,
               .tileW = 390, .tileH = 277, .maxSpeed = fast ? 850 : slowSpeed, .card = TRUE, .crease = TRUE,
               .pressureControl = pressureControl, .minP = fast ? 20.0 : 30.0, .maxP = fast ? 350.0 : 200.0,
               .printer = printer};
    // Narrow models get an upright A3 sheet, and the tile follows: 297 - 30 = 267 and 420 - 20 =
    // 400. The working width is set to 280 here, whatever the caller passed. Because the sheet is
    // 297 by 420, Apply does not treat it as A3 and stores it on US paper too.
    if (narrow) {
        r.rotated = TRUE;
        r.defW = 297;
        r.defH = 420;
        r.workW = 280;
        r.tileW = 267;
        r.tileH = 400;
    }
    return r;
}
constexpr ModelRow kCamm1[] = {
    Camm1("Roland Camm 1, CX12", true, 50, 406, 280, 50, 25018, false, 2, 400, "Roland CAMM-1 CX-12"),
    Camm1("Roland Camm 1, CX24", false, 50, 711, 584, 50, 25018, false, 2, 400),
    [] {
        // A lambda called on the spot lets one row be altered while the table stays a compile-time
        // constant. This model is the CX24 with a mark preset added.
        ModelRow r = Camm1("Roland Camm 1, CX24EO", false, 50, 711, 584, 50, 25018, false, 2, 400);
        r.markPreset = 3;
        return r;
    }(),
    Camm1("Roland Camm 1, CX300", false, 50, 915, 737, 70, 25018, true, 2, 400, "Roland CX-300"),
    Camm1("Roland Camm 1, CX400", false, 90, 1178, 1000, 70, 25018, true, 2, 400),
    Camm1("Roland Camm 1, CX500", false, 90, 1372, 1195, 70, 25018, true, 2, 400),
    Camm1("Roland Camm 1, CM12", true, 50, 406, 280, 50, 25018, false, 1, 400),
    Camm1("Roland Camm 1, CM24", false, 50, 711, 584, 50, 25018, false, 1, 400),
    [] {
        // The larger top margin runs through the other numbers. The longest material becomes 24998
        // + 5 + 30 = 25033, which the call above already passes, and the tile height drops by the
        // same 15, from 277 to 262.
        ModelRow r = Camm1("Roland Camm 1, CM300", false, 50, 915, 737, 85, 25033, true, 2, 400);
        r.top = 30;
        r.tileH = 262;
        return r;
    }(),
    Camm1("Roland Camm 1, PNC900", true, 50, 310, 280, 50, 25018, false, 1, 200),
    Camm1("Roland Camm 1, PNC910", true, 50, 406, 280, 50, 25018, false, 1, 400),
    Camm1("Roland Camm 1, PNC950", false, 50, 610, 584, 50, 25018, false, 1, 400),
    Camm1("Roland Camm 1, PNC960", false, 50, 711, 584, 50, 25018, false, 1, 400),
    Camm1("Roland Camm 1, PNC1000/A", false, 381, 500, 475, 50, 25018, false, 1, 150),
    Camm1("Roland Camm 1, PNC1100", false, 50, 610, 585, 50, 25018, false, 1, 200),
    Camm1("Roland Camm 1, PNC1200", false, 50, 762, 585, 50, 25018, true, 2, 400, "Roland PNC-1200"),
    Camm1("Roland Camm 1, PNC1210", false, 50, 762, 585, 50, 25018, true, 2, 400),
};

constexpr ModelRow GX(const char* name, double minW, double maxW, double defW, double defH, double workW,
                      double tileW, double tileH, double speed, double minP, double maxP, double top,
                      const char* printer)
{
    return {.name = name, .kind = 1, .language = 15, .minW = minW, .maxW = maxW, .minH = 50, .maxH = 25018,
            .defW = defW, .defH = defH, .origin = 2, .left = 15, .right = 15, .bottom = 5, .top = top, .workW = workW,
            .workH = 24998, .tileW = tileW, .tileH = tileH, .maxSpeed = speed, .upSpeed = TRUE, .card = TRUE,
            .crease = TRUE, .pressureControl = 2, .minP = minP, .maxP = maxP, .printer = printer, .markPreset = 3};
}
// The default of the GX-24 counts as A3 and follows the paper setting, while the other two keep
// the sizes given here on either paper.
constexpr ModelRow kGX[] = {
    GX("Roland Camm 1, GX-24", 50, 711, 420, 297, 584, 390, 277, 500, 30, 250, 25, "Roland GX-24"),
    GX("Roland Camm 1, GX-300", 50, 915, 594, 420, 737, 564, 400, 850, 20, 350, 15, "Roland GX-300"),
    GX("Roland Camm 1, GX-500", 90, 1372, 1189, 841, 1195, 1159, 821, 850, 20, 350, 15, "Roland GX-500"),
};
// The two larger GX models read wider marks.
constexpr double kGXWideMarkXMax = 1195;
// A ModelRow has no field for mark distances, so BuildCatalogue writes these two into the finished
// devices, after Apply has already run the mark preset.
constexpr double kGXWideMarkYMax = 1500;

constexpr ModelRow ColorCamm(const char* name, bool roll, double speed)
{
    ModelRow r{.name = name, .kind = 1, .language = 5, .origin = roll ? 8 : 2, .maxSpeed = speed, .card = TRUE,
               .pressureControl = 1};
    // Without a roll, the model keeps the sheet range of the row defaults. With one, the sums hold
    // again: the longest material is 24998 + 69 + 55 = 25122, and the tile is A3 less the margins,
    // 420 - 124 = 296 by 297 - 37 = 260.
    if (roll) {
        r.minW = 174;
        r.maxW = 25122;
        r.minH = 50;
        r.maxH = 610;
        r.rotated = TRUE;
        r.left = 69;
        r.right = 55;
        r.bottom = 16.5;
        r.top = 20.5;
        r.workW = 24998;
        r.workH = 571.6;
        r.tileW = 296;
        r.tileH = 260;
    }
    return r;
}
constexpr ModelRow kColorCamm[] = {
    ColorCamm("Roland ColorCamm, PC50 (A2/roll)", true, 400), ColorCamm("Roland ColorCamm, PC50 (A3/A4)", false, 400),
    ColorCamm("Roland ColorCamm, PC60", true, 200), ColorCamm("Roland ColorCamm, PC600", true, 200),
    ColorCamm("Roland ColorCamm, PNC5000 (roll)", true, 400), ColorCamm("Roland ColorCamm, PNC5000 (A4)", false, 400),
};

// Base of the milling tables. Speeds stay at the row defaults of 30 horizontally and 10 vertically
// unless the caller changes them, and the working area stays unset, so it follows any later change
// of the largest material.
constexpr ModelRow Miller(const char* name, int language, int origin, double w, double h, double z)
{
    return {.name = name, .kind = 3, .language = language, .maxW = w, .maxH = h, .defW = w, .defH = h,
            .origin = origin, .zTravel = z};
}
constexpr ModelRow kModela[] = {
    [] {
        // The board feeds of 5 and 8 lie below the speed of 15 set here in both directions, so
        // this model gives the clamp in ApplySetupValues nothing to reduce.
        ModelRow r = Miller("Roland Modela MDX-3", 3, 3, 152.4, 101.6, 40.65);
        r.zDatum = 1, r.zDatumDialog = kZDatumDialogToolSetPoint, r.hSpeed = r.vSpeed = 15, r.spindleControl = 1,
        r.maxSpindle = 4500;
        r.boardFeeds[0] = 5, r.boardFeeds[1] = 8, r.boardFeeds[2] = 5, r.boardFeeds[3] = 8, r.boardFeeds[4] = 8;
        return r;
    }(),
    [] {
        ModelRow r = Miller("Roland Modela MDX-15", 3, 3, 150, 100, 60);
        r.zDatum = 1, r.zDatumDialog = kZDatumDialogToolSetPoint, r.hSpeed = r.vSpeed = 15, r.spindleControl = 1,
        r.maxSpindle = 6500, r.defZPark = r.defZChange = 1, r.port = "COM1", r.printer = "Roland MODELA MDX-15";
        r.boardFeeds[0] = 5, r.boardFeeds[1] = 8, r.boardFeeds[2] = 5, r.boardFeeds[3] = 8, r.boardFeeds[4] = 8;
        return r;
    }(),
    [] {
        ModelRow r = Miller("Roland Modela MDX-20", 3, 3, 200, 150, 60);
        r.zDatum = 1, r.zDatumDialog = kZDatumDialogToolSetPoint, r.hSpeed = r.vSpeed = 15, r.spindleControl = 1,
        r.maxSpindle = 6500, r.defZPark = r.defZChange = 1, r.port = "COM1", r.printer = "Roland MODELA MDX-20";
        r.boardFeeds[0] = 5, r.boardFeeds[1] = 8, r.boardFeeds[2] = 5, r.boardFeeds[3] = 8, r.boardFeeds[4] = 8;
        return r;
    }(),
};

// The flag picks between two machines and not just two sizes: language, travel, speeds, spindle
// and board feeds all change with it. Crop marks and border are off for both, while tiling and fit
// stay on.
constexpr ModelRow Camm2(const char* name, bool large)
{
    ModelRow r = large ? Miller(name, 3, 3, 305, 230, 30) : Miller(name, 4, 3, 200, 140, 5);
    r.crop = r.border = FALSE;
    if (large) {
        r.hSpeed = 60, r.vSpeed = 30, r.maxSpindle = 15000, r.defXYPark = 1;
        r.boardFeeds[0] = 30, r.boardFeeds[1] = 10, r.boardFeeds[2] = 10, r.boardFeeds[3] = 10, r.boardFeeds[4] = 15;
    } else {
        r.spindleControl = 1, r.maxSpindle = 12000;
        r.boardFeeds[0] = 10, r.boardFeeds[1] = 8, r.boardFeeds[2] = 6, r.boardFeeds[3] = 8, r.boardFeeds[4] = 10;
    }
    return r;
}
constexpr ModelRow Camm2Wide(const char* name)
{
    ModelRow r = Camm2(name, false);
    // Only the material and the Z travel need changing. The working area and tile are still unset
    // in the row, so Apply derives 305 by 205 for both from the new maximum.
    r.maxW = r.defW = 305, r.maxH = r.defH = 205, r.zTravel = 10;
    return r;
}
constexpr ModelRow kCamm2[] = {
    Camm2("Roland Camm 2, PNC2000", false), Camm2("Roland Camm 2, PNC2100", false),
    Camm2("Roland Camm 2, PNC2100A", false), Camm2Wide("Roland Camm 2, PNC2200"),
    Camm2Wide("Roland Camm 2, PNC2200A"), Camm2("Roland Camm 2, PNC2300", true),
    Camm2("Roland Camm 2, PNC2300A", true),
};

// The Z park choice also serves as the Z position for tool changes. It comes before the XY choice
// in the argument list, and as both are plain integers a swap compiles.
constexpr ModelRow Engraver(const char* name, double w, double h, double z, double minS, double maxS, int zPark,
                            int xyPark, double f0, double f1, double f2, double f3, double f4)
{
    ModelRow r = Miller(name, 3, 3, w, h, z);
    r.minSpindle = minS, r.maxSpindle = maxS, r.defZPark = r.defZChange = zPark, r.defXYPark = xyPark;
    r.boardFeeds[0] = f0, r.boardFeeds[1] = f1, r.boardFeeds[2] = f2, r.boardFeeds[3] = f3, r.boardFeeds[4] = f4;
    return r;
}
constexpr ModelRow kEngravers[] = {
    Engraver("Roland Camm 2, EGX300", 305, 230, 30, 0, 15000, 0, 1, 30, 10, 10, 10, 15),
    Engraver("Roland Engraver, EGX20", 203.2, 152.4, 31.8, 4000, 15000, 2, 0, 5, 6, 5, 6, 6),
    Engraver("Roland Engraver Pro, EGX400", 407, 305, 42.5, 8000, 30000, 0, 1, 40, 20, 10, 10, 15),
    Engraver("Roland Engraver Pro, EGX600", 610, 407, 42.5, 8000, 30000, 0, 1, 40, 20, 10, 10, 15),
    Engraver("Roland EGX-350", 305, 230, 40, 5000, 20000, 2, 1, 30, 10, 10, 10, 15),
};

// The quotation marks are part of the stored text. The Roland and the Velquor MDX-40 share this
// constant, so their control panels get the same argument.
constexpr const char* kMDX40PanelArgument = "\"Roland MDX-40\"";
// The heavy flag affects the board feeds alone. Its 40 and 20 exceed the device speeds of 30 and
// 10 that Miller leaves, so these rows depend on the later clamp.
constexpr ModelRow Mdx(const char* name, int language, int origin, double w, double h, bool heavy)
{
    ModelRow r = Miller(name, language, origin, w, h, 10);
    if (heavy) {
        r.boardFeeds[0] = 40, r.boardFeeds[1] = 20, r.boardFeeds[2] = 10, r.boardFeeds[3] = 10, r.boardFeeds[4] = 15;
    } else {
        r.boardFeeds[0] = 30, r.boardFeeds[1] = 10, r.boardFeeds[2] = 10, r.boardFeeds[3] = 10, r.boardFeeds[4] = 15;
    }
    return r;
}
// Works on its own copy of a row, so it can be laid over the result of any builder. It overwrites
// the datum, park, panel and spindle values, and changes meant to differ from these must come
// after it.
constexpr ModelRow MdxPanel(ModelRow r, int panel, const char* arg, double minS, double maxS)
{
    r.zDatum = 1, r.zDatumDialog = kZDatumDialogToolSetPointParked;
    r.defXYPark = r.defZPark = r.defZChange = 1;
    r.panel = panel, r.panelArg = arg;
    r.spindleControl = 2, r.minSpindle = minS, r.maxSpindle = maxS;
    return r;
}
constexpr ModelRow kCamm3[] = {
    MdxPanel(Mdx("Roland MDX-40", 3, 3, 305, 305, false), 3, kMDX40PanelArgument, 4500, 15000),
    Mdx("Roland Camm 3, PNC2500", 3, 5, 120, 100, false),
    Mdx("Roland Camm 3, PNC2700", 3, 5, 500, 330, false),
    Mdx("Roland Camm 3, PNC300", 4, 5, 120, 100, false),
    Mdx("Roland Camm 3, PNC3000", 0, 5, 180, 150, false),
    Mdx("Roland Camm 3, PNC3100", 3, 5, 250, 150, false),
    Mdx("Roland Camm 3, PNC3200", 3, 5, 250, 150, false),
    Mdx("Roland MDX-500", 3, 5, 500, 330, true),
    Mdx("Roland MDX-650", 3, 5, 650, 450, true),
    [] {
        ModelRow r = MdxPanel(Mdx("Roland MDX-40A", 3, 3, 305, 305, false), 5, "", 4500, 15000);
        // Half of the 305 wide bed, so both setups park in the middle of the width.
        r.setupParkX = 152.5;
        return r;
    }(),
    MdxPanel(Mdx("Roland MDX-540", 3, 3, 500, 400, true), 4, "", 400, 12000),
};

// The device name and the printer name differ on purpose: the list shows the Velquor name, while
// output looks for a printer under the Roland one. No board feeds are given, so a model that does
// not add its own keeps those from CreateSetups.
constexpr ModelRow Velquor(const char* name, double w, double h, double minS, double maxS, const char* printer)
{
    ModelRow r = Miller(name, 3, 3, w, h, 10);
    r.zDatum = 1, r.zDatumDialog = kZDatumDialogToolSetPointParked, r.defXYPark = r.defZPark = r.defZChange = 1;
    r.spindleControl = 2, r.minSpindle = minS, r.maxSpindle = maxS, r.printer = printer;
    return r;
}
constexpr ModelRow kVelquor[] = {
    Velquor("Velquor KV-30", 305, 305, 3000, 10000, "Roland KV-30"),
    [] {
        ModelRow r = Velquor("Velquor KV-400", 405, 255, 2700, 10000, "Roland KV-400");
        // Takes back the tool set point datum and the Z park choices that Velquor has just set.
        // The XY park choice stays at 1.
        r.zDatum = 0, r.zDatumDialog = 0, r.defZPark = r.defZChange = 0, r.panel = 2;
        return r;
    }(),
    [] {
        ModelRow r = Velquor("Velquor MDX-40", 305, 305, 4500, 15000, "Roland MDX-40");
        r.panel = 3, r.panelArg = kMDX40PanelArgument;
        r.boardFeeds[0] = 30, r.boardFeeds[1] = 10, r.boardFeeds[2] = 10, r.boardFeeds[3] = 10, r.boardFeeds[4] = 15;
        return r;
    }(),
    [] {
        ModelRow r = Velquor("Velquor MDX-40A", 305, 305, 4500, 15000, "Roland MDX-40A");
        r.panel = 5, r.setupParkX = 152.5;
        r.boardFeeds[0] = 30, r.boardFeeds[1] = 10, r.boardFeeds[2] = 10, r.boardFeeds[3] = 10, r.boardFeeds[4] = 15;
        return r;
    }(),
};

// ---- the single presets and the Denford machines ----

BOOL BuildPreset(CODevices& list, const CDeviceProfile& profile, void (CODevice::*preset)(const CDeviceProfile&))
{
    // Used for devices that a CODevice method describes in code instead of a table row. The member
    // pointer picks the method, and ownership is handled as in BuildRows.
    auto device = std::unique_ptr<CODevice>(new (std::nothrow) CODevice(profile));
    if (!device)
        return FALSE;
    (device.get()->*preset)(profile);
    // The presets return nothing, so a missing setup is the only sign that CreateSetups failed
    // inside one. Both must be present before the list may have the device.
    if (!device->GetDrawingSetup() || !device->GetBoardSetup())
        return FALSE;
    return list.Append(device.release());
}

// Denford machines: the models the Denford software lists in its own machine file. Unless an
// ini file names its folder, the package keeps it in a folder of its own in the user's data.
constexpr const char* kDenfordProgramKey = "DenfordProgramDirectory";
constexpr const char* kDenfordDataFolder = "denford";
constexpr const char* kDenfordUserSection = "Denford Machine Tools";
constexpr const char* kDenfordMachineFile = "MACHDATA.INI";
constexpr const char* kDenfordMillingSection = "MILLING";
// The machine list is read only for keys with this ending. The same full key, ending included,
// names the section in the machine's own data file.
constexpr const char* kMetricKeySuffix = "(metric)";
// The machine files give feeds per minute and the device keeps them per second, so 3600 in a file
// becomes 60.
constexpr double kFeedPerMinute = 60;

// Gives the fallback when the key is absent, when its text does not start with a number, or when
// the number is infinite or not a number. Text after the number is ignored, so "125 mm" reads as
// 125.
double DenfordNumber(const CIniFile& ini, const char* section, const char* key, double fallback)
{
    if (!ini.HasKey(section, key))
        return fallback;
    const CString text = ini.GetString(section, key, "");
    char* end = nullptr;
    const double value = StrToDouble(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(value))
        return fallback;
    return value;
}

// The data file named in the machine list, only when it lies inside the Denford folder.
bool ResolveInside(const std::filesystem::path& folder, const CString& name, std::filesystem::path& out)
{
    namespace fs = std::filesystem;
    std::string text = name.str();
    // The list may write paths with backslashes, which are ordinary characters in a file name
    // outside Windows and would hide the folders in the path.
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    const fs::path relative(text);
    // An absolute right-hand side would replace the base when the two are joined below, and a name
    // such as C:file carries a drive of its own, so both are refused beforehand.
    if (text.empty() || relative.is_absolute() || relative.has_root_name())
        return false;
    std::error_code ec;
    // Both paths are resolved in the same way, with links followed and dot-dot parts removed,
    // because the comparison below works on plain path parts. The error code form reports a
    // failure as false instead of throwing.
    const fs::path base = fs::weakly_canonical(folder, ec);
    if (ec)
        return false;
    const fs::path full = fs::weakly_canonical(base / relative, ec);
    if (ec)
        return false;
    // Compares part by part and not as text. With a base of /data/denford, the path
    // /data/denford-old/a.ini differs in its second folder and is refused, although its text
    // starts the same way.
    const auto mismatch = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    // The comma expression assigns the result only after the other two tests pass, so the caller's
    // path is untouched whenever this returns false.
    return mismatch.first == base.end() && fs::is_regular_file(full, ec) && (out = full, true);
}

} // namespace

// Reads the Denford machine list; TRUE also when the Denford software is missing, which is
// no fault: the package is optional, so its absence goes without a word.
BOOL BuildDenfordMachines(CODevices& list, const CDeviceProfile& profile)
{
    namespace fs = std::filesystem;
    // The folder is looked up in three places, first hit wins: the program's ini file, then the
    // user's ini file, then the default folder under the user's data.
    CString folderText = CIniFile(profile.m_programIni.string().c_str()).GetString("Links", kDenfordProgramKey, "");
    if (folderText.IsEmpty())
        folderText = CIniFile(profile.m_userIni.string().c_str()).GetString(kDenfordUserSection, "Directory", "");
    std::string folderString = folderText.str();
    for (char& c : folderString) {
        if (c == '\\')
            c = '/';
    }
    const fs::path folder = folderString.empty() ? profile.m_dataFolder / kDenfordDataFolder : fs::path(folderString);
    const fs::path machineFile = folder / kDenfordMachineFile;
    std::error_code missing;
    // The error code keeps an unreadable or missing path from throwing; it simply counts as not
    // installed.
    if (folder.empty() || !fs::is_regular_file(machineFile, missing))
        return TRUE;
    const CIniFile machines(machineFile.string().c_str());
    const std::vector<CString> keys = machines.GetKeyNames(kDenfordMillingSection);
    // Here the machine file exists but lists no milling machines, unlike the silent case above.
    // The user is told which file it is, and the result is still TRUE so that BuildCatalogue goes
    // on to the other families.
    if (keys.empty()) {
        MessageBeep(MB_ICONEXCLAMATION);
        CString text;
        text.LoadString(IDS_DENFORD_NOT_INITIALISED);
        MessageRequest request;
        request.stringId = IDS_DENFORD_NOT_INITIALISED;
        request.text = FormatPlaceholders(text, {CString(machineFile.string())});
        request.caption = MessageCaption();
        request.type = MB_OK | MB_ICONEXCLAMATION;
        request.helpContext = IDS_DENFORD_NOT_INITIALISED;
        ShowMessage(request);
        return TRUE;
    }
    const int suffixLength = static_cast<int>(std::char_traits<char>::length(kMetricKeySuffix));
    for (const CString& key : keys) {
        // Entries without the metric ending are skipped, so a machine listed in both unit systems
        // appears once.
        if (!key.str().ends_with(kMetricKeySuffix))
            continue;
        // Cuts the ending and the blank before it. The key "Router (metric)" leaves "Router", and
        // the device is then named "Denford Router (link)".
        CString model = key.Left(key.GetLength() - suffixLength);
        model.TrimRight();
        // Each machine's values: the file the list names, read as an ini file.
        CIniFile data;
        fs::path dataPath;
        // When the named file is missing or lies outside the folder, data stays empty and the
        // machine is still added, with the fallback values below: 125 by 75 material, 150 travel,
        // a speed of 60 and a spindle range of 0 to 8000.
        if (ResolveInside(folder, machines.GetString(kDenfordMillingSection, key, ""), dataPath))
            data = CIniFile(dataPath.string().c_str());
        const char* section = key.c_str();
        // The file's words do not match the device's: its length becomes the width, its width the
        // height, and its height the Z travel. Likewise "Max Feed" is the travel speed and "Max
        // Speed" the spindle speed.
        const double maxW = DenfordNumber(data, section, "Max Material Length", 125);
        const double maxH = DenfordNumber(data, section, "Max Material Width", 75);
        const double zTravel = DenfordNumber(data, section, "Max Material Height", 150);
        // The fallback passes through the same division as a value from the file, so it has to be
        // written per minute: 60 * 60 / 60 gives 60.
        const double feed = DenfordNumber(data, section, "Max Feed", 60 * kFeedPerMinute) / kFeedPerMinute;
        const double maxSpindle = DenfordNumber(data, section, "Max Speed", 8000);
        const double minSpindle = DenfordNumber(data, section, "Min Speed", 0);

        auto device = std::unique_ptr<CODevice>(new (std::nothrow) CODevice(profile));
        if (!device)
            return FALSE;
        // Valid only until the device is released to the list below, since a refused device is
        // deleted there.
        CODevice& d = *device;
        d.m_strName = CString("Denford ") + model + " (link)";
        d.m_nKind = kDeviceMiller;
        d.m_dMinMaterialWidth = d.m_dMinMaterialHeight = 10;
        d.m_dMaxMaterialWidth = d.m_dDefMaterialWidth = maxW;
        d.m_dMaxMaterialHeight = d.m_dDefMaterialHeight = maxH;
        d.m_media[0].m_dWorkWidth = d.m_media[0].m_dTileWidth = maxW;
        d.m_media[0].m_dWorkHeight = d.m_media[0].m_dTileHeight = maxH;
        d.m_dMaxZTravel = zTravel;
        d.m_dMaxHorizSpeed = d.m_dMaxVertSpeed = feed;
        d.m_dMaxSpindleSpeed = maxSpindle;
        d.m_dMinSpindleSpeed = minSpindle;
        d.m_nOriginKind = 5;
        d.m_nToolChangeMode = 3;
        d.m_nDefZPark = d.m_nDefZChange = 1;
        d.m_bCropMarks = d.m_bBorder = d.m_bTiling = d.m_bFit = FALSE;
        d.m_nCoolantControl = 1;
        d.m_nSpindleControl = 2;
        d.m_nRoute = kRouteMachineControl;
        d.m_nSubRoute = 1;
        d.m_languageSetup.SetLanguage(10, kDeviceMiller);
        // Must follow the kind, limits and language set above, the same order as in BuildRows.
        if (!d.CreateSetups())
            return FALSE;
        if (!list.Append(device.release()))
            return FALSE;
    }
    return TRUE;
}

// ---- the presets of single devices ----

void CODevice::SetGeneralHPGLPlotter(const CDeviceProfile& profile)
{
    // Resets the device first, because the presets also run on devices already in use and not just
    // on new ones, and values from the former model must not remain.
    SetDefaults(profile);
    m_strName = kGeneralPlotter;
    m_nToolChangeMode = kToolChangeProgrammablePen;
    m_languageSetup.SetLanguage(2, m_nKind);
    // Old setups belong to the former model, so they are removed before new ones are made for the
    // kind and language just set.
    DeleteSetups();
    CreateSetups();
}

void CODevice::SetBoxfordLink(const CDeviceProfile& profile)
{
    SetDefaults(profile);
    m_strName = "Boxford Miller (link)";
    // The device counts as a miller while its language and setups are made, and becomes a link
    // only in the last line. Setting the link kind here would hand that kind to SetLanguage and
    // CreateSetups.
    m_nKind = kDeviceMiller;
    m_dMinMaterialWidth = m_dMinMaterialHeight = 10;
    m_dMaxMaterialWidth = m_dMaxMaterialHeight = 2000;
    m_dDefMaterialWidth = 125;
    m_dDefMaterialHeight = 75;
    m_nOriginKind = 5;
    m_media[0].m_dWorkWidth = m_media[0].m_dWorkHeight = 2000;
    // The tile matches the default sheet of 125 by 75 and not the working area of 2000 by 2000.
    m_media[0].m_dTileWidth = 125;
    m_media[0].m_dTileHeight = 75;
    m_bCropMarks = m_bBorder = m_bTiling = m_bFit = FALSE;
    m_nRoute = kRoutePartner;
    m_nSubRoute = 3;
    m_languageSetup.SetLanguage(18, m_nKind);
    DeleteSetups();
    CreateSetups();
    m_nKind = kDeviceLink;
}

void CODevice::SetEmbroideryLink(const CDeviceProfile& profile)
{
    SetDefaults(profile);
    m_strName = "Embrosa 500 (link)";
    m_nKind = kDevicePenPlotter;
    // Smallest, largest and default size are all 100, so the field is fixed.
    m_dMinMaterialWidth = m_dMaxMaterialWidth = 100;
    m_dMinMaterialHeight = m_dMaxMaterialHeight = 100;
    m_dDefMaterialWidth = m_dDefMaterialHeight = 100;
    m_nOriginKind = 0;
    COMedium& m = m_media[0];
    m.m_dLeft = m.m_dRight = m.m_dBottom = m.m_dTop = 10;
    m.m_dWorkWidth = m.m_dWorkHeight = 100;
    // The field less a margin of 10 on each side: 100 - 20 = 80.
    m.m_dTileWidth = m.m_dTileHeight = 80;
    m_bCropMarks = m_bBorder = m_bTiling = m_bFit = FALSE;
    m_nRoute = kRoutePartner;
    m_nSubRoute = 4;
    m_languageSetup.SetLanguage(2, m_nKind);
    DeleteSetups();
    CreateSetups();
    // Changed last for the same reason as in SetBoxfordLink: the setups are made while the device
    // still counts as a pen plotter.
    m_nKind = kDeviceLink;
}

void CODevice::SetQenCutter(const CDeviceProfile& profile)
{
    SetDefaults(profile);
    m_strName = "Qen Cutter";
    m_nKind = kDeviceCutter;
    m_dMinMaterialWidth = m_dMinMaterialHeight = 5;
    m_dMaxMaterialWidth = m_dDefMaterialWidth = 220;
    m_dMaxMaterialHeight = m_dDefMaterialHeight = 150;
    m_nOriginKind = 3;
    m_media[0].m_dWorkWidth = m_media[0].m_dTileWidth = 220;
    m_media[0].m_dWorkHeight = m_media[0].m_dTileHeight = 150;
    m_bPens = FALSE;
    m_nLowestPen = m_nHighestPen = 1;
    m_nToolChangeMode = 2;
    m_dMaxSpeed = 4;
    m_bCutFilledAreas = TRUE;
    // The largest offset is 0, and the setups below are given an offset of 0 to stay within it.
    m_dMaxCutterOffset = 0;
    m_dMaxZTravel = 150;
    m_dMaxHorizSpeed = m_dMaxVertSpeed = 20;
    m_dMaxSpindleSpeed = 8000;
    m_bCropMarks = m_bBorder = m_bTiling = FALSE;
    m_bFit = TRUE;
    m_nRoute = kRoutePort;
    m_strPort = "COM1";
    m_languageSetup.SetLanguage(8, m_nKind);
    DeleteSetups();
    // There is nothing to adjust without setups. The early return reports nothing itself;
    // BuildPreset notices the failure by the missing setups.
    if (!CreateSetups())
        return;
    if (auto* plotter = dynamic_cast<CPlotterSetup*>(GetDrawingSetup())) {
        plotter->m_dCutterDiameter = 0.3;
        plotter->m_dCutterOffset = 0;
        plotter->m_parkPoint = CDPoint(0, 0);
    }
    // The board setup is a separate object with its own copy of these values, so they are set
    // again to keep both kinds of job alike.
    if (auto* board = dynamic_cast<CPCBPlotSetup*>(GetBoardSetup())) {
        board->m_dCutterDiameter = 0.3;
        board->m_dCutterOffset = 0;
        board->m_parkPoint = CDPoint(0, 0);
    }
}

void CODevice::SetStikaSV8(const CDeviceProfile& profile)
{
    SetDefaults(profile);
    // Reuses the catalogue row so that the preset and the listed model cannot drift apart.
    // ApplySetupValues is not needed, as this row has neither board feeds nor a park point.
    Apply(*this, kStikaSV[0], profile);
    DeleteSetups();
    CreateSetups();
}

// Does more than its name says: the whole device becomes the edition's basic model, name and kind
// included, and ends up with new setups instead of none. Editions 3 and 4 get the Stika SV-8, the
// others the general plotter.
void CODevice::ClearSetups(const CDeviceProfile& profile)
{
    DeleteSetups();
    if (profile.m_nEdition == 3 || profile.m_nEdition == 4)
        SetStikaSV8(profile);
    else
        SetGeneralHPGLPlotter(profile);
}

// ---- the catalogue ----

namespace {

// Each value is a bit position in the profile's family mask as well as the place in the catalogue
// order. The general plotter is 10, so its mask bit is 1024. A family inserted in the middle
// shifts the later bits and changes what existing masks offer. The 29 families fit the 32 bits of
// the mask test.
enum CatalogueFamily : int {
    kFamilyBoxford, kFamilyConect, kFamilyCamCut, kFamilyDenford, kFamilyDenfordFnc, kFamilyEmco, kFamilyFanuc,
    kFamilyRoradeDIZ17, kFamilyRoradeDIZ22, kFamilyDazedo, kFamilyGeneralPlotter, kFamilyGraphtecPens,
    kFamilyGraphtecCE, kFamilyCraftRobo, kFamilyCraftRobo330, kFamilyCraftRoboPro, kFamilyEmbroidery,
    kFamilyRolandPens, kFamilyStika, kFamilyStikaSV, kFamilyCamm1, kFamilyGX, kFamilyColorCamm, kFamilyModela,
    kFamilyCamm2, kFamilyEngravers, kFamilyCamm3, kFamilyVelquor, kFamilyQen, kFamilyCount,
};

} // namespace

BOOL CODevices::BuildCatalogue(int choice)
{
    // Only the current name is reset. Devices already in the list stay and the catalogue is added
    // after them, so a caller who wants a fresh list must empty it first.
    m_strCurrentName.Empty();
    const CDeviceProfile& p = m_profile;
    CString lastReported;
    for (int family = 0; family < kFamilyCount; ++family) {
        if (!(p.m_families & (1u << family)))
            continue;
        // Remembers where this family's devices will start, which later tells whether it added any
        // and which came first.
        const int before = GetCount();
        BOOL ok = TRUE;
        switch (family) {
        case kFamilyBoxford: ok = BuildPreset(*this, p, &CODevice::SetBoxfordLink); break;
        case kFamilyConect: ok = BuildRows(*this, kConect, p); break;
        case kFamilyCamCut: ok = BuildRows(*this, kCamCut, p); break;
        case kFamilyDenford: ok = BuildDenfordMachines(*this, p); break;
        case kFamilyDenfordFnc: ok = BuildRows(*this, kDenfordFnc, p); break;
        case kFamilyEmco: ok = BuildRows(*this, kEmco, p); break;
        case kFamilyFanuc: ok = BuildRows(*this, kFanuc, p); break;
        case kFamilyRoradeDIZ17: ok = BuildRows(*this, kRoradeDIZ17, p); break;
        case kFamilyRoradeDIZ22:
            // Both spans must have the same type for this choice to compile, which ties the two
            // tables to the same number of rows.
            ok = BuildRows(*this, p.m_bInchModels ? std::span(kRoradeDIZ22Inch) : std::span(kRoradeDIZ22Metric), p);
            break;
        case kFamilyDazedo: ok = BuildRows(*this, kDazedo, p); break;
        case kFamilyGeneralPlotter: ok = BuildPreset(*this, p, &CODevice::SetGeneralHPGLPlotter); break;
        case kFamilyGraphtecPens: ok = BuildRows(*this, kGraphtecPens, p); break;
        case kFamilyGraphtecCE: ok = BuildRows(*this, kGraphtecCE, p); break;
        case kFamilyCraftRobo: ok = BuildRows(*this, kCraftRobo, p); break;
        case kFamilyCraftRobo330: ok = BuildRows(*this, kCraftRobo330, p); break;
        case kFamilyCraftRoboPro: ok = BuildRows(*this, kCraftRoboPro, p); break;
        case kFamilyEmbroidery: ok = BuildPreset(*this, p, &CODevice::SetEmbroideryLink); break;
        case kFamilyRolandPens: ok = BuildRows(*this, kRolandPens, p); break;
        case kFamilyStika: ok = BuildRows(*this, kStika, p); break;
        case kFamilyStikaSV: ok = BuildRows(*this, kStikaSV, p); break;
        case kFamilyCamm1: ok = BuildRows(*this, kCamm1, p); break;
        case kFamilyGX:
            ok = BuildRows(*this, kGX, p);
            if (ok) {
                // These names must match the rows of kGX letter for letter. A name that is not
                // found is passed over, and that model keeps the limits of its mark preset.
                for (const char* wide : {"Roland Camm 1, GX-300", "Roland Camm 1, GX-500"}) {
                    if (CODevice* d = FindByName(wide)) {
                        d->m_markLimits.m_dXDistanceMax = kGXWideMarkXMax;
                        d->m_markLimits.m_dYDistanceMax = kGXWideMarkYMax;
                    }
                }
            }
            break;
        case kFamilyColorCamm: ok = BuildRows(*this, kColorCamm, p); break;
        case kFamilyModela: ok = BuildRows(*this, kModela, p); break;
        case kFamilyCamm2: ok = BuildRows(*this, kCamm2, p); break;
        case kFamilyEngravers: ok = BuildRows(*this, kEngravers, p); break;
        case kFamilyCamm3: ok = BuildRows(*this, kCamm3, p); break;
        case kFamilyVelquor: ok = BuildRows(*this, kVelquor, p); break;
        case kFamilyQen: ok = BuildPreset(*this, p, &CODevice::SetQenCutter); break;
        default: break;
        }
        // A family can add nothing and still succeed, as when the Denford software is missing, and
        // then the former candidate stays. Otherwise the first device the family added becomes the
        // candidate, and the count test guarantees that the index exists.
        if (GetCount() > before) {
            const std::vector<CODevice*> all = Devices();
            lastReported = family == kFamilyStikaSV ? CString(kStikaSV8) : all[static_cast<std::size_t>(before)]->m_strName;
        }
        // A requested model becomes current only if the edition offers its family. If it does not,
        // the name stays empty and the fallback at the end decides.
        if (choice == kCatalogueGeneralPlotter && family == kFamilyGeneralPlotter && FindByName(kGeneralPlotter))
            m_strCurrentName = kGeneralPlotter;
        if (choice == kCatalogueStikaSV8 && family == kFamilyStikaSV && FindByName(kStikaSV8))
            m_strCurrentName = kStikaSV8;
        // Stops at the first family that fails. The devices added so far stay in the list, and the
        // current name may still be empty because the fallback below is not reached.
        if (!ok)
            return FALSE;
    }
    // Without a fulfilled request, the first device of the last family that added one becomes
    // current. With just the Graphtec and Roland pen plotters offered, that is the Roland
    // DXY-880A. If no family added a device, the name stays empty.
    if (m_strCurrentName.IsEmpty())
        m_strCurrentName = lastReported;
    return TRUE;
}
