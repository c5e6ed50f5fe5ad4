#pragma once
// The drawing context handed to every draw call: where the drawing goes (a device context, a
// metafile, a file-type driver), how world coordinates map to device coordinates, which part of
// the drawing and which layers are drawn, how shapes are coloured, the GDI+ objects of one paint,
// the clip regions and the abort state. The view owns one per paint; exports, buttons and edit
// commands build their own.
#include <array>
#include <memory>
#include <vector>

#include "foundation/civ.h"
#include "foundation/drect.h"
#include "foundation/intersectparams.h"
#include "platform/base/cobject.h"
#include "platform/gdi/gdidefs.h"

class CDC;
class CRgn;
class CLayerRules;
class CLineTypeLookup;
class CShapeList;
class CODevice;
class CKVFileType;
class CDrawingSource;
class CKeptSelection;
class CLayerVisibility;
namespace Gdiplus {
class Graphics;
class GraphicsPath;
class Pen;
class Brush;
}  // namespace Gdiplus

// Output modes of a context.
enum DrawOutputMode : int {
    kOutputScreen = 0,
    kOutputPrinter = 1,
    kOutputFileType = 2,
    kOutputMetafile16 = 3,
    kOutputMetafile32 = 4,
};

// Draw modes.
enum DrawMode : int {
    kDrawNormal = 0,
    kDrawFillOnly = 1,
    kDrawOutlineOnly = 2,
    kDrawNormalAlt = 3,
    kDrawOutlineOnlyAlt = 4,
};
// The outline pass of a screen or a print that draws fills and outlines apart. A masked object
// takes draw mode 2 for its own pass that shows the members whole, so these passes use the
// other outline-only mode and masked objects stay clipped in them.
inline constexpr int kDrawOutlinePass = kDrawOutlineOnlyAlt;

// Layer-pass modes of the drawing record.
enum DrawPassMode : int {
    kPassAllAtOnce = 0,
    kPassComponentFirst = 1,
    kPassSolderFirst = 2,
};

// Registration-mark passes of a context: none, one colour (the output's), or the page's own
// colours (the override colour when one is forced).
enum RegMarkPass : int {
    kRegMarkPassNone = 0,
    kRegMarkPassSingleColour = 1,
    kRegMarkPassOwnColours = 2,
};

// The layer filter that draws every layer except the board sides and the picture.
inline constexpr int kLayerFilterOthers = -1;

// Set-up kinds of SetupForFile (metafile targets).
enum FileSetupKind : int {
    kSetupWmfHundredths = 0,
    kSetupWmfThou = 1,
    kSetupWmfWhole = 2,
    kSetupEmfHundredths = 3,
    kSetupEmfThou = 4,
    kSetupEmfWhole = 5,
};

// Units per millimetre of the metafile set-ups.
inline constexpr double kHundredthsPerMm = 100.0;
inline constexpr double kThouPerMm = 1000.0 / 25.4;
// Clamp of 16-bit metafile coordinates.
inline constexpr int kMetafile16Min = -32768;
inline constexpr int kMetafile16Max = 32767;
// A metafile set-up draws a little beyond the rectangle so that end pixels survive.
inline constexpr int kMetafile16Margin = 12;
inline constexpr int kMetafile32Margin = 1;
// While the 16-bit mapping clamps, the factors shrink by this much, never below the floor.
inline constexpr double kMetafileShrink = 10.0;
inline constexpr double kMetafileFactorFloor = 1e-6;
// Without the whole drawing the limits reach this far beyond the drawn rectangle.
inline constexpr double kLimitsGrowth = 1.1;
// Message the caller shows when the factors had to shrink.
inline constexpr UINT IDS_METAFILE_REDUCED = 20152;

// The GDI+ option value that sends clipped drawing and bitmaps through GDI+.
inline constexpr int kGdiPlusForClipping = 2;

// Indices of the platform limits (device units; -1 = not in force).
enum PlatformLimit : int {
    kLimitMinSize = 0,
    kLimitMaxSize = 1,
    kLimitCentre = 2,
    kLimitDeviceCheck = 3,
    kLimitArcMinSize = 4,
    kLimitArcCentre = 5,
    kLimitCount = 6,
};
inline constexpr int kLimitNotInForce = -1;

struct CGridSettings;

// The display options that drawing reads from the frame's settings record. The view fills it
// from the document's display settings; the shape code never sees the record itself.
struct CDrawSettings {
    // Path-fill and GDI+ options by target.
    int screenPathFill = 1;
    int screenGdiPlus = 2;
    int metaPathFill = 1;
    int metaGdiPlus = 2;
    // Fill modes (graduated 1 and pattern 0 ask for vector fills).
    int graduatedMode = 1;
    int patternMode = 0;
    int metaGraduatedMode = 1;
    int metaPatternMode = 0;
    // Tile option of pattern fills, swatch options.
    int tileOption = 0;
    int swatchGradientOption = 0;
    int swatchPatternOption = 0;
    // One colour for everything.
    int singleColour = 0;
    COLORREF singleColourValue = 0;
    // Handles: size in pixels, outline colour, colours of kinds 0..5, highlight colours.
    int handleSize = 7;
    COLORREF handleOutlineColour = RGB(0, 0, 0);
    std::array<COLORREF, 6> handleColours{RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 0, 0), RGB(255, 255, 0),
                                          RGB(0, 255, 255), RGB(255, 0, 255)};
    // The selection frames: side colour, the fill of the sizing and centre handles, the fill of
    // the action handles, and which action handles exist (rotate, the two flips, duplicate).
    COLORREF boxOutlineColour = RGB(0, 128, 128);
    COLORREF squareHandleColour = RGB(255, 255, 128);
    COLORREF roundHandleColour = RGB(255, 255, 128);
    int rotateHandle = 1;
    int flipLRHandle = 1;
    int flipUDHandle = 1;
    int duplicateHandle = 1;
    COLORREF highlightColour1 = RGB(255, 0, 0);
    COLORREF highlightColour2 = RGB(0, 0, 255);
    COLORREF rubberBandFillColour = RGB(192, 192, 192);
    // Special handles; the grid drawn without its own colours takes it too.
    COLORREF specialColour = RGB(128, 128, 128);
    // Single-point markers: shown, colour and size in pixels, for marked and geometric points.
    int markedPointMarker = 1;
    int geometricPointMarker = 0;
    COLORREF markedPointColour = RGB(255, 0, 0);
    COLORREF geometricPointColour = RGB(0, 128, 0);
    int markedPointMarkerSize = 8;
    int geometricPointMarkerSize = 6;
    // Pick aperture in pixels.
    int pickAperture = 8;
    // Metafile set-ups: end pixels, the first option word, true pen widths, tolerances.
    int metaEndPixel = 1;
    int metaOptionWord = 0;
    int trueWidth = 0;
    int wholeUseTolerance = 0;
    double wholeTolerance = 0.0;
    int partUseTolerance = 0;
    double partTolerance = 0.0;
    COLORREF clipPathColour = RGB(0, 0, 255);
    // What a drilled pad shows through its hole.
    COLORREF padHoleColour = RGB(255, 255, 255);
    // X-Ray: the copper sides' fills are left out, so their pens alone show them.
    bool copperSeeThrough = false;
    // Outlines drawn without a pen shown on the screen as thin lines of this colour.
    int showInvisible = 0;
    COLORREF invisibleColour = RGB(255, 255, 0);
    // A drilled pad paints its hole over the grid; on screen the grid is drawn again inside it
    // so that the board can still be lined up by eye. None while the grid is hidden, and while
    // it is drawn in front of the drawing, where it already shows through every hole.
    std::shared_ptr<const CGridSettings> holeGrid;
};

// The output words of the context that per-pen drawing uses.
inline constexpr int kOutputWordPerPen = 3;
inline constexpr int kOutputWordCurrentPen = 4;
// The option of the context that says how a masked object shows: 0 its members through a clip
// region of the device, 1 and 2 its visible pieces, cut from the members beforehand.
inline constexpr int kClippedPiecesOption = 2;

// The values of a context: a copy takes them all as they are.
struct CDrawParamsValues {
    // In the order of the record.
    double m_scale = 1.0;
    CDeviceMapping m_map;           // the world-to-device mapping and the device clamp
    CDRect m_updateRect;
    CDRect m_limitsRect;
    CDRect m_pageRect;
    int m_outputMode = kOutputScreen;
    int m_rubberBand = 0;
    int m_rop2 = 0;
    int m_maskPen = 0;
    int m_thinPen = 0;
    int m_endPixel = 0;
    // Device arc primitives (Arc, Chord, Pie) may draw every arc, or (axis switch) only quarter
    // and half arcs whose ends lie on the axes; otherwise arcs are stepped as polylines.
    int m_exactArcs = 1;
    int m_axisArcs = 0;
    // A circle's body and outline may go as one device ellipse (a plain or no pen only).
    int m_combinedOutline = 0;
    // Graduated and texture bodies are left out (their outlines still show).
    int m_gdiPlusFillsOff = 0;
    // Pens with a width are drawn as filled outlines.
    int m_widePen = 0;
    // On a printer, a fine line (a pen of no width) is drawn this wide instead; 0 keeps it fine.
    double m_fineLineWidth = 0.0;
    int m_gdiPlus = 0;
    int m_path = 0;
    int m_clip = 0;
    int m_clipGroup = 0;
    int m_separateOutline = 0;
    int m_clipPathColourSwitch = 0;
    int m_forcedColourMode = 0;
    COLORREF m_overrideColour = 0;
    int m_colourMode = 0;
    COLORREF m_colourInForce = 0;
    int m_fixedHatchAngle = 0;
    double m_hatchAngle = 0.0;
    int m_hatchOptionC = 0;
    int m_hatchOptionB = 0;
    int m_hatchOptionD = 0;
    int m_passMode = kPassAllAtOnce;
    int m_layerFilter = kLayerFilterOthers;
    int m_drawMode = kDrawNormal;
    int m_vectorFillGraduated = 1;
    int m_vectorFillPattern = 1;
    std::array<int, 6> m_outputWords{};      // [3] per-pen flag, [4] current pen
    COLORREF m_colour1 = 0xFFFFFF;
    COLORREF m_colour2 = 0xFFFFFF;
    int m_word1 = 0;
    int m_regMarkPass = kRegMarkPassNone;
    int m_clipGroupMode = 0;
    int m_clipPathMode = 0;
    int m_drawAll = 0;
    int m_pathFill = 1;
    int m_gdiPlusOption = kGdiPlusForClipping;
    std::array<int, 5> m_optionWords{};      // [2],[3] set-up words, [4] true width
    int m_platformFlag = 1;
    std::array<int, 3> m_options{1, 1, 1};   // [1] set-up option, [2] clipped-pieces mode
    int m_firstSetupFlag = 0;
    int m_textureSkip = 0;
    // Metafile and printer output: characters go as text (1) or as their outlines (0).
    int m_keepText = 1;
    int m_silhouette = 0;
    COLORREF m_silhouetteColour = 0xFFFFFF;
    // A board's photo mask: black copper on white paper, every pad hole left open to the paper
    // whatever colour the screen gives holes.
    int m_photoMask = 0;
    int m_silhouetteFillKind = 0;
    int m_word2 = 0;
    double m_optionValue = 0.3;
    std::array<int, kLimitCount> m_limits{};
    int m_abortMode = 1;
    int m_abortFlag = 0;
    // The current figure: set while the device's pen stands at m_refPoint at the end of what was
    // just drawn, so the next piece that starts there draws on without moving.
    int m_continuation = 0;
    CDPoint m_refPoint;
    // While a path collects its outline into a device path, its pieces must join into one figure
    // or the fill treats every arc as a figure of its own; the permissions say which joining
    // calls the device takes (arcs by ArcTo, stepped outlines by PolylineTo).
    int m_connectedFigure = 0;
    int m_arcToAllowed = 0;
    int m_polylineToAllowed = 0;
    // Set while a patterned outline goes out dash by dash: a point that reaches a target then
    // is a dot of the pattern, not a point of the drawing.
    int m_dashWalk = 0;
    CIntersectParams m_tolerances;
    CLineTypeLookup* m_pLineTypes = nullptr;
    CShapeList* m_pPadDefinitions = nullptr;
    CODevice* m_pDevice = nullptr;
    CKVFileType* m_pFileType = nullptr;
    const int* m_pDocumentSwitch = nullptr;
};

class CDrawParams : public CObject, public CDrawParamsValues {
    DECLARE_DYNAMIC(CDrawParams)
public:
    CDrawParams();
    // With settings: the context takes their options (the constructor asked for the record).
    explicit CDrawParams(const CDrawSettings* settings);
    ~CDrawParams() override;
    CDrawParams(const CDrawParams& other);
    CDrawParams& operator=(const CDrawParams& other);

    void Reset(BOOL takeSettings);
    // Hands the state of a sub-pass back to the outer context.
    void CopyState(const CDrawParams& other);
    BOOL IsAborted();
    void ResetAbort();
    void ResetLists();
    void ClearClipRegions();
    void AddClipRegion(std::unique_ptr<CRgn> region);
    int ClipRegionCount() const { return static_cast<int>(m_clipRegions.size()); }
    CRgn* ClipRegion(int index) const { return m_clipRegions[static_cast<size_t>(index)].get(); }
    void GetLayerMode();
    void SetGdiPlus(BOOL on, BOOL recreate);
    void EnsureGraphics();
    void DeleteGraphics();
    void DeleteGdiPlusObjects();

    // Prepares the context for drawing into a metafile; TRUE when the factors had to shrink.
    BOOL SetupForFile(const CDRect& rect, double scale, CDrawingSource* drawing, BOOL wholeDrawing, int kind,
                      int* deviceWidth, int* deviceHeight, CPoint* deviceOrigin, RECT* deviceRect, SIZE* sizeOut,
                      int option, BOOL keepQuality, CDC* dc = nullptr);

    const CDrawSettings* Settings() const { return m_pSettings; }
    void SetSettings(const CDrawSettings* settings);

    // The culling test of every draw: an extent that misses the update rectangle draws nothing
    // (edges that touch count as meeting). Inline, because list walks ask it of every member.
    bool MeetsUpdateRect(const CDRect& extent) const
    {
        return !(extent.left > m_updateRect.right || extent.right < m_updateRect.left
                 || extent.bottom > m_updateRect.top || extent.top < m_updateRect.bottom);
    }

    // World units of one device unit on each axis.
    double PixelWorldX() const { return m_map.deviceToWorldX; }
    double PixelWorldY() const { return m_map.deviceToWorldY; }

    // ---- the paint's objects -----------------------------------------------------------------
    // A copy shares the device context, the graphics and the path collector with its original
    // and makes its own pen and brush. The kept selection and the layer table are lent by a walk
    // to the context it runs in; a copy does not take them, since it may outlive the walk.
    CDC* m_pDC = nullptr;
    // The pen and brush that the walk in progress keeps selected in m_pDC between its shapes.
    CKeptSelection* m_keptSelection = nullptr;
    // Which layers show, for the walk in progress (see CLayerVisibilityScope).
    const CLayerVisibility* m_layerVisibility = nullptr;
    Gdiplus::Graphics* m_pGraphics = nullptr;
    Gdiplus::GraphicsPath* m_pGdipPath = nullptr;
    Gdiplus::Pen* m_pGdipPen = nullptr;
    Gdiplus::Brush* m_pGdipBrush = nullptr;

    BOOL IsPerPen() const { return m_outputWords[kOutputWordPerPen]; }
    int CurrentPen() const { return m_outputWords[kOutputWordCurrentPen]; }
    void SetPerPen(BOOL on) { m_outputWords[kOutputWordPerPen] = on ? 1 : 0; }
    void SetCurrentPen(int pen) { m_outputWords[kOutputWordCurrentPen] = pen; }
    BOOL TrueWidth() const { return m_optionWords[4]; }
    // An output that calculates clipped vectors draws the cut pieces of masked objects; one
    // that does not leaves the clipping to its device.
    void CalculateClippedVectors(BOOL on) { m_options[kClippedPiecesOption] = on ? 1 : 0; }

private:
    // The graphics this context or one of its copies made: copies and sub-passes share them, and
    // the last context to let go deletes them, so a draw that ends early cannot leak them.
    std::shared_ptr<Gdiplus::Graphics> m_graphicsOwner;

    void TakeSettingOptions(BOOL metafile);
    const CDrawSettings* m_pSettings = nullptr;
    std::vector<std::unique_ptr<CRgn>> m_clipRegions;
};

// Marks the context as sending a patterned outline dash by dash for as long as it lives.
class CDashWalkScope {
public:
    explicit CDashWalkScope(CDrawParams* ctx) : m_ctx(ctx), m_kept(ctx->m_dashWalk) { ctx->m_dashWalk = 1; }
    ~CDashWalkScope() { m_ctx->m_dashWalk = m_kept; }
    CDashWalkScope(const CDashWalkScope&) = delete;
    CDashWalkScope& operator=(const CDashWalkScope&) = delete;

private:
    CDrawParams* m_ctx;
    int m_kept;
};

// Prepares a context for a device rectangle of a view: unit scale, y up, the whole device
// range, the screen pass, and the update rectangle from the device rectangle.
void InitDrawParams(const CDeviceMapping* view, const RECT& deviceRect, CDrawParams* out,
                    CLineTypeLookup* lineTypes, const CDrawSettings* settings = nullptr);

// The post-draw poll the lists run after each shape; in output mode 2 an abort ends the
// output with the user exception.
void PostDrawPoll(CDrawParams* ctx);
