#pragma once
// The current value of every drawing tool and editing command of one document: the pen and
// fills given to new shapes, the values of the tool option dialogs, the text templates, the
// transform, 3D, contour, explode and dimension settings, the pad templates and board
// attributes, vectorisation and a few export and arrangement choices. Stored in every
// drawing file after the drawing settings and the output device record.
//
// Clipping (one rule for every clip command): with the Clip Settings dialog the kind is
// m_clipMask and the side m_clipInside; without it the kind is the display settings'
// m_clippingMethod and the side the main frame's clip flag (set: inside).
#include <array>

#include "board/pad.h"
#include "document/settings/vectconvvar.h"
#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "foundation/dpoint.h"
#include "foundation/dsize.h"
#include "foundation/kvoblist.h"
#include "foundation/kvxform.h"
#include "foundation/numberdisplay.h"
#include "platform/base/cstring.h"
#include "shapes/core/locate.h"
#include "shapes/core/sizevar.h"
#include "text/text.h"

class CPadDefinitions;
class CRecordIo;

inline constexpr int kPadTemplateCount = 10;
inline constexpr int kPadFilterCount = 7;

// The Explode command's choices, copied as one.
struct CDrawExplodeOptions {
    int m_explodeKind = 0;
    int m_explodeLineStyles = 0;
    int m_explodeRemoveFills = 0;
    int m_explodeSeparateFills = 0;
};

class CDrawVar : public CKVObject, public CDrawExplodeOptions {
    DECLARE_SERIAL(CDrawVar)
public:
    CDrawVar();
    ~CDrawVar() override = default;
    CDrawVar(const CDrawVar&) = delete;
    CDrawVar& operator=(const CDrawVar&) = delete;

    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    void SetDefaults(int fromApp);
    void ApplyEditionLimits();
    void RescaleValues(double oldFactor, double newFactor);
    void InitVectorise(int preset) { m_vectorise.Init(preset); }
    // The pad templates take the drawing's pad definitions (Setup/Pad Sizes) and the pad
    // styles of a setup, settings or merged file.
    void ApplyPadDefinitions(CPadDefinitions* definitions);
    void UpdatePadStyles(CPadDefinitions* definitions);
    void CopyExplodeOptions(const CDrawVar& other);
    // The arc kind in use follows the fill of new shapes.
    void UpdateArcKind();

    // ---- locate and drawing attributes
    CLocate m_locate;
    CShapePen m_pen;
    double m_thickWidth = 0.0;
    CShapeBrush m_brush;
    CShapeBrush m_solidBrush;
    CShapeBrush m_hatchBrush;
    CShapeBrush m_gradBrush;
    CShapeBrush m_textureBrush;
    CShapeBrush m_patternBrush;
    double m_fillDlgWidth = 0.0;
    // ---- lines, divisions and chamfers
    double m_lineLength = 0.0;
    double m_lineAngle = 0.0;
    double m_angleLineLength = 0.0;
    double m_angleLineAngle = 0.0;
    double m_dividerLength = 0.0;
    int m_dividerCount = 0;
    double m_chamfer1 = 0.0;
    double m_chamfer2 = 0.0;
    // ---- circles, arcs, fillets
    double m_circleRadius = 0.0;
    double m_circleStart = 0.0;
    int m_circleClockwise = 0;
    double m_arcRadius = 0.0;
    double m_filletRadius = 0.0;
    double m_arcStart = 0.0;
    double m_arcIncluded = 0.0;
    int m_arcClockwise = 0;
    int m_arcMinor = 0;
    int m_arcOutlineKind = 0;
    int m_arcFilledKind = 0;
    int m_arcKind = 0;
    // ---- regular polygons and stars
    int m_polySides = 0;
    double m_polyStart = 0.0;
    double m_polySide = 0.0;
    double m_polyInner = 0.0;
    double m_polyOuter = 0.0;
    int m_polyClockwise = 0;
    int m_starPoints = 0;
    int m_starAutoRatio = 0;
    double m_starRatio = 0.0;
    // ---- text tools
    double m_textThickWidth = 0.0;
    CShapeBrush m_textBrush;
    CShapeBrush m_textHatchBrush;
    CShapeBrush m_textGradBrush;
    CShapeBrush m_textTextureBrush;
    CShapeBrush m_textPatternBrush;
    double m_textFillDlgWidth = 0.0;
    CText m_text;
    CText m_boxText;
    CText m_pathText;
    CText m_envelopeText;
    CText m_boardText;
    // ---- boundary fill
    CShapePen m_bfillPen;
    double m_bfillThickWidth = 0.0;
    CShapeBrush m_bfillBrush;
    CShapeBrush m_bfillSolidBrush;
    CShapeBrush m_bfillHatchBrush;
    CShapeBrush m_bfillGradBrush;
    CShapeBrush m_bfillTextureBrush;
    CShapeBrush m_bfillPatternBrush;
    double m_bfillDlgWidth = 0.0;
    int m_bfillLocateOrigin = 0;
    int m_bfillReserved1 = 0;
    int m_bfillReserved2 = 0;
    double m_bfillReserved3 = 0.0;
    int m_bfillReserved4 = 0;
    int m_bfillReserved5 = 0;
    int m_bfillReserved6 = 0;
    // ---- transforms
    int m_lockFill = 0;
    int m_moveRepeat = 0;
    int m_moveCount = 0;
    int m_mirrorRepeat = 0;
    int m_rotateRepeat = 0;
    int m_rotateCount = 0;
    double m_rotateAngle = 0.0;
    int m_sizeRepeat = 0;
    int m_sizeCount = 0;
    double m_sizeX = 0.0;
    double m_sizeY = 0.0;
    CSizeVar m_sizeOptions;
    int m_stretchRepeat = 0;
    int m_stretchCount = 0;
    double m_stretchFactor = 0.0;
    int m_shearRepeat = 0;
    int m_shearCount = 0;
    double m_shearAngle = 0.0;
    int m_distortRepeat = 0;
    int m_distortCount = 0;
    int m_arrayColumns = 0;
    int m_arrayRows = 0;
    double m_arrayDX = 0.0;
    double m_arrayDY = 0.0;
    int m_circArrayRepeat = 0;
    int m_circArrayCount = 0;
    double m_circArrayAngle = 0.0;
    int m_mouldRepeat = 0;
    int m_matrixRepeat = 0;
    int m_matrixCount = 0;
    CKVXForm m_matrix;
    // ---- 3D effects
    int m_extrudeRetain = 0;
    int m_extrudeJoin = 0;
    double m_extrudeArcAngle = 0.0;
    double m_isoStart = 0.0;
    double m_isoFinish = 0.0;
    int m_isoRetain = 0;
    int m_isoRightHand = 0;
    int m_isoJoin = 0;
    double m_isoArcAngle = 0.0;
    int m_isoHavePoints = 0;
    int m_isoUseLast = 0;
    CDPoint m_isoRefPoint;
    double m_oblStart = 0.0;
    double m_oblFinish = 0.0;
    int m_oblRetain = 0;
    int m_oblRightHand = 0;
    int m_oblJoin = 0;
    double m_oblArcAngle = 0.0;
    double m_persp1Start = 0.0;
    double m_persp1Finish = 0.0;
    int m_persp1Retain = 0;
    int m_persp1RightHand = 0;
    int m_persp1Join = 0;
    double m_persp1ArcAngle = 0.0;
    int m_persp1HavePoints = 0;
    int m_persp1UseLast = 0;
    CDPoint m_persp1Point1;
    CDPoint m_persp1Point2;
    double m_persp2Start = 0.0;
    double m_persp2Finish = 0.0;
    int m_persp2Retain = 0;
    int m_persp2RightHand = 0;
    int m_persp2Join = 0;
    double m_persp2ArcAngle = 0.0;
    int m_persp2HavePoints = 0;
    int m_persp2UseLast = 0;
    CDPoint m_persp2Point1;
    CDPoint m_persp2Point2;
    CDPoint m_persp2Point3;
    double m_revolveStep = 0.0;
    int m_revolveEllipses = 0;
    int m_revolveRetain = 0;
    int m_revolveJoin = 0;
    double m_revolveArcAngle = 0.0;
    // ---- between the 3D and the contour groups
    double m_reserved1 = 0.0;
    int m_printPageChoice = 0;
    int m_outputFit = 0;
    int m_sheetFlag = 0;
    int m_outputToFile = 0;
    int m_deviceFlag = 0;
    CShapePen m_outlinePen;
    double m_outlineWidth = 0.0;
    // ---- contours
    double m_contClosedSpacing = 0.0;
    int m_contClosedMax = 0;
    int m_contClosedPath = 0;
    int m_contClosedCompensate = 0;
    int m_contClosedManual = 0;
    double m_contSelSpacing = 0.0;
    int m_contSelMax = 0;
    int m_contSelPath = 0;
    int m_contSelOutside = 0;
    int m_contSelCompensate = 0;
    int m_contSelManual = 0;
    double m_contSingleSpacing = 0.0;
    int m_contSingleMax = 0;
    int m_contSinglePath = 0;
    int m_contSingleCompensate = 0;
    double m_contTextSpacing = 0.0;
    int m_contTextMax = 0;
    int m_contTextPath = 0;
    int m_contTextOutside = 0;
    int m_contTextCompensate = 0;
    int m_contTextManual = 0;
    double m_contBmpSpacing = 0.0;
    int m_contBmpMax = 0;
    int m_contBmpPath = 0;
    int m_contBmpOutside = 0;
    int m_contBmpExcludeBg = 0;
    int m_contBmpManual = 0;
    // ---- explode: in CDrawExplodeOptions
    // ---- dimensions
    double m_dimThickWidth = 0.0;
    CShapeBrush m_dimBrush;
    CShapeBrush m_dimHatchBrush;
    CShapeBrush m_dimGradBrush;
    CShapeBrush m_dimTextureBrush;
    CShapeBrush m_dimPatternBrush;
    double m_dimFillDlgWidth = 0.0;
    int m_dimArrowKind = 0;
    double m_dimArrowLength = 0.0;
    double m_dimArrowAngle = 0.0;
    double m_dimGap = 0.0;
    int m_dimProjFixed = 0;
    double m_dimProjLength = 0.0;
    int m_dimAutoMeasure = 0;
    int m_dimAutoUnits = 0;
    double m_dimScaleWorld = 0.0;
    double m_dimScaleDim = 0.0;
    int m_dimMatchColours = 0;
    CString m_dimDiaPrefix;
    CString m_dimRadPrefix;
    CShapePen m_dimPen;
    int m_dimLengthUnit = 0;
    int m_dimLengthPrec = 0;
    int m_dimAngleUnit = 0;
    int m_dimAnglePrec = 0;
    CNumberDisplay m_dimNumberDisplay;
    CDSize m_dimTextOffset;
    CText m_dimText;
    // ---- selection, construction points, redraw and double lines
    int m_delPartSingle = 0;
    double m_dupOffsetX = 0.0;
    double m_dupOffsetY = 0.0;
    CSizeVar m_selSizeOptions;
    int m_reserved4 = 0;
    double m_ptDistDistance = 0.0;
    int m_ptDistCount = 0;
    int m_ptDistPaths = 0;
    double m_ptDivCount = 0.0;
    int m_ptDivPaths = 0;
    double m_ptAngAngle = 0.0;
    int m_ptAngCount = 0;
    int m_redrawMode = 0;
    int m_dblPlacement = 0;
    double m_dblWidth = 0.0;
    int m_dblCorner = 0;
    int m_dblStartCap = 0;
    double m_dblStartCapWidth = 0.0;
    double m_dblStartCapHeight = 0.0;
    int m_dblEndCap = 0;
    double m_dblEndCapWidth = 0.0;
    double m_dblEndCapHeight = 0.0;
    // ---- board attributes
    int m_padLayer = 0;
    std::array<CPad, kPadTemplateCount> m_pads;
    // Change Pad Properties To, in stored order: all, circular, square, round rectangular
    // (smooth or large radiused corners), rectangular (sharp or small radiused corners),
    // ellipse, edge connectors.
    std::array<int, kPadFilterCount> m_padFilter{};
    int m_boardLayer = 0;
    double m_trackWidth = 0.0;
    double m_trackWidth2 = 0.0;
    int m_drawingLayer = 0;
    CShapePen m_drawingPen;
    CShapeBrush m_drawingBrush;
    // View/Foreground Layer. The views know only 1 and 2; a stored 0 (no choice made) loads
    // as the edition's choice when it has one.
    int m_foregroundSide = 0;
    int m_reserved5 = 0;
    int m_boardOption = 0;
    double m_printPercent = 0.0;
    int m_reserved6 = 0;
    // The production method of the last Make PCB (0 solder side only, 1 component side only,
    // 2 double sided board, 3 laminated board), saved with the drawing.
    int m_pcbMakeOption = 0;
    int m_savedMarker = 0;
    // The Full Copper Removal choice of the last Make PCB. Drawing files have no place for it,
    // so it lasts as long as the document.
    int m_fullCopperRemoval = 0;
    // ---- vectorising, saving, clipping, enclosure, font cells, export, arrangement
    CVectConvVar m_vectorise;
    int m_saveOption = 0;
    int m_clipRetain = 0;
    int m_clipMask = 0;
    int m_clipInside = 0;
    int m_deleteEnclosure = 0;
    int m_selectEnclosure = 0;
    int m_addCharsOption = 0;
    int m_cellKind = 0;
    int m_cellOpt1 = 0;
    double m_cellVal1 = 0.0;
    int m_cellOpt2 = 0;
    double m_cellVal2 = 0.0;
    int m_cellOpt3 = 0;
    double m_cellVal3 = 0.0;
    int m_cellOpt4 = 0;
    double m_cellVal4 = 0.0;
    CKVObListD m_fontList1;
    CKVObListD m_fontList2;
    int m_exportDpi = 0;
    COLORREF m_exportBackground = 0;
    int m_exportOption = 0;
    int m_exportDpi2 = 0;
    COLORREF m_exportBackground2 = 0;
    int m_silhOption = 0;
    COLORREF m_silhColour = 0;
    int m_silhValue = 0;
    int m_alignKind = 0;
    int m_alignLocation = 0;
    int m_matchKind = 0;
    int m_matchLocation = 0;
    int m_spaceKind = 0;
    int m_spaceLocation = 0;

private:
    void Store(CArchive& ar, int abortMode, int* abortFlag);
    void Load(CArchive& ar, int abortMode, int* abortFlag);
    bool Exchange(CRecordIo& io, WORD version);
    // The drawing layer of a new document by the layer scheme of the edition.
    static int DefaultDrawingLayer();
};
