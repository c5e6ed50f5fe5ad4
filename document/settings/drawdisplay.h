#pragma once
// The program's display and customisation settings: cursor, board area, backdrop and design
// guide, marquee colours, markers, output modes of screen, printer and metafile, curve
// tightness, board-side colours, clipboard formats and the Operation Setup options. The main
// frame holds the one record (GetFrameSettings); it travels only in setup files.
//
// "Thin grey cursor for speed" (m_thinGreyCursor) is the option that the curve and path tools
// call the construction-display option: with it on, working shapes with a patterned or wide
// pen are drawn with a thin grey pen while they are built.
//
// Clipping: editions with the Clip Settings dialog take the clip kind from the tool
// variables' m_clipMask and the side from their m_clipInside. Editions without it take the
// kind from m_clippingMethod below (1 mask) and the side from the main frame's clip flag
// (set: clip inside); the main frame's flag is a side, never a kind.
#include <array>

#include "fills/shapebrush.h"
#include "foundation/kvobject.h"

enum CursorType : int {
    kCursorNone = 0,        // "None"
    kCursorDot = 1,         // "Dot"
    kCursorSmallCross = 2,  // "Small cross"
    kCursorLargeCross = 3,  // "Large cross"
    kCursorCrossHairs = 4,  // "Cross hairs"
};

// Clip paths and construction points: "Not Shown", "Shown", shown "Always shown on top".
enum MarkerDisplay : int {
    kMarkerHidden = 0,
    kMarkerShown = 1,
    kMarkerOnTop = 2,
};

inline constexpr int kMarkerColourCount = 7;
inline constexpr int kDisplaySpareWordCount = 16;

class CDrawDisplay : public CKVObject {
    DECLARE_SERIAL(CDrawDisplay)
public:
    // Builds the empty backdrop only; the owner gives the record its defaults.
    CDrawDisplay() = default;
    ~CDrawDisplay() override = default;
    CDrawDisplay(const CDrawDisplay&) = delete;
    CDrawDisplay& operator=(const CDrawDisplay&) = delete;

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    void SetDefaults();
    // Types 2, 3 and 4 set the cursor extent; 0 and 1 keep the last one.
    void SetCursorType(int type);
    void UpdateRedrawSteps();
    // Vector and bitmap modes both 2: screen, printer, metafile.
    BOOL IsModePairA2() const { return m_screenVector == 2 && m_screenBitmap == 2; }
    BOOL IsModePairC2() const { return m_printVector == 2 && m_printBitmap == 2; }
    BOOL IsModePairB2() const { return m_metaVector == 2 && m_metaBitmap == 2; }

    int m_cursorType = kCursorSmallCross;
    int m_cursorWidth = 0;
    int m_cursorHeight = 0;
    int m_cursorWithArrow = 0;
    int m_jumpToAttach = 0;
    int m_cursorColourMode = 0;
    COLORREF m_cursorColour = 0;
    COLORREF m_cursorFillColour = 0;
    CShapeBrush m_backdrop;
    COLORREF m_boardColour = 0;
    COLORREF m_boardBorderColour = 0;
    int m_boardBorderStyle = 0;
    double m_boardBorderWidth = 0.0;
    COLORREF m_guideColour = 0;
    COLORREF m_guideBorderColour = 0;
    int m_guideBorderStyle = 0;
    double m_guideBorderWidth = 0.0;
    int m_hideGuide = 0;
    int m_showInvisible = 0;
    COLORREF m_invisibleColour = 0;
    int m_encircleSinglePoints = 0;
    COLORREF m_singlePointColour = 0;
    int m_singlePointSize = 0;
    int m_originHandleSize = 0;
    COLORREF m_originColour = 0;
    COLORREF m_charFrameColour = 0;
    COLORREF m_charInnerBorderColour = 0;
    COLORREF m_charBorderColour = 0;
    COLORREF m_selObjectsColour = 0;
    COLORREF m_selGroupsColour = 0;
    COLORREF m_editObjectsColour = 0;
    COLORREF m_selEditObjectsColour = 0;
    COLORREF m_boxOutlineColour = 0;
    COLORREF m_handleOutlineColour = 0;
    COLORREF m_squareHandleColour = 0;
    COLORREF m_roundHandleColour = 0;
    int m_handleSize = 0;
    int m_aspectButton = 0;
    int m_rotateHandle = 0;
    int m_flipLRHandle = 0;
    int m_flipUDHandle = 0;
    int m_duplicateHandle = 0;
    int m_paletteOption = 0;   // a PaletteOption (shell/framerecords.h)
    int m_marqueeRightButton = 0;
    int m_pasteGrouping = 0;
    std::array<COLORREF, kMarkerColourCount> m_markerColours{};
    int m_handleMargin = 0;
    int m_textRedrawSpeed = 0;
    int m_curveRedrawSpeed = 0;
    int m_rightButtonUse = 0;
    int m_autoPopUp = 0;
    int m_modalDialogs = 0;
    int m_spareOption1 = 0;
    int m_dragOperation = 0;
    int m_forceLock = 0;
    int m_boundaryFillRoutine = 0;
    int m_spareOption2 = 0;
    int m_thinGreyCursor = 0;
    int m_clippingMethod = 0;
    int m_screenVector = 0;
    int m_screenBitmap = 0;
    int m_screenGraduated = 0;
    int m_screenPattern = 0;
    int m_screenClipVectors = 0;
    int m_printVector = 0;
    int m_printBitmap = 0;
    int m_printGraduated = 0;
    int m_printPattern = 0;
    int m_printClipVectors = 0;
    int m_printArcs = 0;
    int m_printWidePaths = 0;
    int m_printKeepText = 0;
    int m_metaVector = 0;
    int m_metaBitmap = 0;
    int m_metaGraduated = 0;
    int m_metaPattern = 0;
    int m_metaClipVectors = 0;
    int m_metaArcs = 0;
    int m_metaWidePaths = 0;
    int m_metaEndPoints = 0;
    int m_fillGraduatedMode = 0;
    int m_fillPatternMode = 0;
    int m_metaUseTightness = 0;
    double m_metaTightness = 0.0;
    int m_printUseTightness = 0;
    double m_printTightness = 0.0;
    int m_cncUseTightness = 0;
    double m_cncTightness = 0.0;
    int m_exportUseTightness = 0;
    double m_exportTightness = 0.0;
    int m_acornUseTightness = 0;
    double m_acornTightness = 0.0;
    int m_bitmapPixelLimit1 = 0;
    int m_bitmapPixelLimit2 = 0;
    int m_bitmapLimit3 = 0;
    int m_redrawStep1 = 0;
    int m_redrawStep2 = 0;
    COLORREF m_solderColour = 0;
    COLORREF m_componentColour = 0;
    COLORREF m_bothSidesColour = 0;
    COLORREF m_padHoleColour = 0;
    int m_xRayMode = 0;
    int m_loadOption = 0;
    COLORREF m_clipPathColour = 0;
    int m_clipPathDisplay = 0;
    COLORREF m_constructionColour = 0;
    int m_constructionDisplay = 0;
    int m_constructionSize = 0;
    int m_clipOwnV1 = 0;
    int m_clipBoardV1 = 0;
    int m_clipEmf = 0;
    int m_clipWmf = 0;
    std::array<int, kDisplaySpareWordCount> m_spareWords{};

private:
    void Store(CArchive& ar, int abortMode, int* abortFlag);
    void Load(CArchive& ar, int abortMode, int* abortFlag);
    void LoadOldOutputModes(CArchive& ar, WORD version);
};
