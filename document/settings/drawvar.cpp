/*
 * Sets, limits and rescales the current tool values of one drawing. The constructor fills an
 * object from fixed values, while a load first fills it with the edition's values, reads the
 * stored fields over them and then calls ApplyEditionLimits to remove choices the edition does not
 * offer. Both paths share SetDefaults, so a member left out of it would keep the value of the
 * drawing the object held before. RescaleValues multiplies lengths by the ratio of two factors,
 * and the pad methods hand one set of definitions to each pad template. EditionProfile supplies
 * the edition's lengths, switches and layer scheme.
 */
#include "document/settings/drawvar.h"

#include <algorithm>

#include "board/padconst.h"
#include "document/settings/drawvar_io.h"
#include "document/settings/settingsconst.h"
#include "document/settings/settingsenv.h"
#include "shell/kvappbase.h"
#include "shell/kvproginfo.h"
#include "text/textconst.h"

// The record layout is not versioned by this 1 but by the WORD that Store writes at the head of
// the record and Load reads back.
IMPLEMENT_SERIAL(CDrawVar, CKVObject, 1)

namespace {

// Pad templates: kind and rotation of each, in stored order.
struct PadTemplate {
    int kind;
    double rotation;
};
// Entry i sets up m_pads[i], and the archive reads and writes m_pads by position, so reordering
// the table would put a default where files hold another kind of pad. Round rectangular,
// rectangular and ellipse pads appear twice, at 0 and at 90. An entry left out would still compile
// and become kind 0 with rotation 0.
constexpr std::array<PadTemplate, kPadTemplateCount> kPadTemplates = {{
    {kPadCircular, 0}, {kPadSquare, 0}, {kPadRoundRect, 0}, {kPadRoundRect, 90}, {kPadRect, 0}, {kPadRect, 90},
    {kPadEllipse, 0}, {kPadEllipse, 90}, {kPadEdgeConnector, 0}, {kPadCircular, 0},
}};

// Arc settings dialogs without arc kinds, circle and polygon dialogs without direction.
constexpr int kArcDlgPlainA = 18291;
// ApplyEditionLimits compares these ids with the dialog ids of the edition profile, so a
// renumbered dialog must be changed here as well or its limits are no longer applied.
constexpr int kArcDlgPlainB = 18292;
constexpr int kCircleDlgPlain = 18293;
constexpr int kPolygonDlgPlain = 18294;


// In millimetres: 0.075 times 25.4 is 1.905. Both track widths start from it whatever fromApp is,
// as no edition value is consulted.
constexpr double kTrackWidth = 1.905;   // 0.075 inch
// A COLORREF holds red in its low byte, so this is pure red and not blue.
constexpr COLORREF kOutlinePenColour = 0x0000FF;
constexpr const char* kDiameterPrefix = "\xC3\x98";   // the diameter sign
constexpr const char* kRadiusPrefix = "R";

int CurrentMakeLayerSetting()
{
    // Without an application object the setting counts as 0, which ApplyEditionLimits takes as
    // having no Make layers.
    const CKVAppBase* app = CKVAppBase::Current();
    return app ? app->MakeLayer : 0;
}

}  // namespace

CDrawVar::CDrawVar()
{
    // Passing 0 gives the fixed lengths. The edition profile is read all the same, for the lock
    // fill choice and the drawing layer, so it must be available when a CDrawVar is built.
    SetDefaults(0);
}

int CDrawVar::DefaultDrawingLayer()
{
    // A scheme other than these two starts on the first ordinary layer, so the result is defined
    // for any scheme value.
    switch (EditionProfile().LayerScheme) {
    case kLayerSchemeBoard: return kLayerSilkScreen;
    case kLayerSchemePrintAndCut: return kLayerGraphics;
    default: return kLayerFirstOrdinary;
    }
}

void CDrawVar::UpdateArcKind()
{
    // m_arcKind is derived and not stored, so this has to run again after m_brush or either of the
    // two kinds changes. With the default kinds an unfilled brush gives 0 and a filled one gives
    // 2.
    m_arcKind = m_brush.GetKind() != kFillNone ? m_arcFilledKind : m_arcOutlineKind;
}

void CDrawVar::SetDefaults(int fromApp)
{
    // The len helper below takes the edition's length when fromApp is nonzero, else the fixed one:
    // SetDefaults(0) makes the line length 100.0, SetDefaults(1) makes it LengthDefault18. An
    // edition value is used as it stands, even a zero.
    const CKVProgInfo& p = EditionProfile();
    // Lengths an edition may set for its new documents, else the fixed values.
    const auto len = [fromApp](double fixed, double edition) { return fromApp ? edition : fixed; };

    m_pen.SetDefault();
    // Set ahead of the other groups because the fill dialog, text, boundary fill, dimension and
    // outline widths below are copied from it. A reset with the fixed values gives them all 2.0.
    m_thickWidth = len(2.0, p.LengthDefault17);
    m_brush.SetNone();
    m_solidBrush.SetSolid();
    m_hatchBrush.SetHatch();
    m_gradBrush.SetGraduated();
    m_textureBrush.SetTexture();
    m_patternBrush.SetPattern();
    m_fillDlgWidth = m_thickWidth;

    // The angle line and divider lengths copy this one, so an edition sets all three through one
    // value.
    m_lineLength = len(100.0, p.LengthDefault18);
    m_lineAngle = 0.0;
    m_angleLineLength = m_lineLength;
    m_angleLineAngle = 45.0;
    m_dividerLength = m_lineLength;
    m_dividerCount = 2;
    m_chamfer1 = m_chamfer2 = len(10.0, p.LengthDefault06);

    m_circleRadius = len(50.0, p.LengthDefault05);
    m_circleStart = 0.0;
    m_circleClockwise = 0;
    m_arcRadius = len(50.0, p.LengthDefault08);
    m_filletRadius = len(10.0, p.LengthDefault07);
    m_arcStart = 0.0;
    m_arcIncluded = 90.0;
    m_arcClockwise = 0;
    m_arcMinor = 1;
    m_arcOutlineKind = 0;
    m_arcFilledKind = 2;
    // Agrees with UpdateArcKind: the brush was set to no fill above, so the outline kind 0 is the
    // one in use.
    m_arcKind = 0;

    m_polySides = 6;
    m_polyStart = 0.0;
    m_polySide = len(50.0, p.LengthDefault19);
    m_polyInner = m_polyOuter = m_polySide;
    m_polyClockwise = 0;
    m_starPoints = 8;
    m_starAutoRatio = 0;
    m_starRatio = 50.0;

    m_textThickWidth = m_thickWidth;
    m_textBrush.SetSolid();
    m_textHatchBrush.SetHatch();
    m_textGradBrush.SetGraduated();
    m_textTextureBrush.SetTexture();
    m_textPatternBrush.SetPattern();
    m_textFillDlgWidth = m_thickWidth;
    // Each template gets its own text kind here. Store and Load put the path and envelope kinds
    // back from constants of their own, so the two places must agree.
    m_text.Reset(kTextLinear, fromApp);
    m_boxText.Reset(kTextLinear, fromApp);
    m_pathText.Reset(kTextOnPath, fromApp);
    m_envelopeText.Reset(kTextEnveloped, fromApp);
    m_boardText.ResetForBoard(kTextLinear, fromApp);

    m_bfillPen.SetInvisible();
    m_bfillThickWidth = m_thickWidth;
    m_bfillBrush.SetHatch();
    m_bfillSolidBrush.SetSolid();
    m_bfillHatchBrush.SetHatch();
    m_bfillGradBrush.SetGraduated();
    m_bfillTextureBrush.SetTexture();
    m_bfillPatternBrush.SetPattern();
    m_bfillDlgWidth = m_thickWidth;
    m_bfillLocateOrigin = 0;
    m_bfillReserved1 = 1;
    m_bfillReserved2 = 0;
    m_bfillReserved3 = 0.0;
    m_bfillReserved4 = 0;
    m_bfillReserved5 = 1;
    m_bfillReserved6 = 0;

    // Comes from the edition for both values of fromApp, unlike the lengths.
    m_lockFill = p.ToolDefaultA;
    m_moveRepeat = 0;
    m_moveCount = 1;
    m_mirrorRepeat = 0;
    m_rotateRepeat = 0;
    // 11 steps of 30 degrees reach 330, one step short of a full turn. The circular array below
    // starts from the same numbers.
    m_rotateCount = 11;
    m_rotateAngle = 30.0;
    m_sizeRepeat = 0;
    m_sizeCount = 1;
    m_sizeX = m_sizeY = 2.0;
    m_sizeOptions.Clear();
    m_stretchRepeat = 0;
    m_stretchCount = 1;
    m_stretchFactor = 2.0;
    m_shearRepeat = 0;
    m_shearCount = 1;
    m_shearAngle = 30.0;
    m_distortRepeat = 0;
    m_distortCount = 1;
    m_arrayColumns = 3;
    m_arrayRows = 2;
    m_arrayDX = len(30.0, p.LengthDefault03);
    m_arrayDY = len(30.0, p.LengthDefault04);
    m_circArrayRepeat = 1;
    m_circArrayCount = 11;
    m_circArrayAngle = 30.0;
    m_mouldRepeat = 0;
    m_matrixRepeat = 0;
    m_matrixCount = 1;
    m_matrix.SetIdentity();

    m_extrudeRetain = 0;
    m_extrudeJoin = 1;
    m_extrudeArcAngle = 30.0;
    m_isoStart = 0.0;
    // Shares its edition length with the polygon side, and the oblique and both perspective
    // finishes copy it, so one edition value moves them all.
    m_isoFinish = len(50.0, p.LengthDefault19);
    m_isoRetain = 0;
    m_isoRightHand = m_isoJoin = 1;
    m_isoArcAngle = 30.0;
    m_isoHavePoints = m_isoUseLast = 0;
    m_isoRefPoint = CDPoint(0.0, 0.0);
    m_oblStart = 0.0;
    m_oblFinish = m_isoFinish;
    m_oblRetain = 0;
    m_oblRightHand = m_oblJoin = 1;
    m_oblArcAngle = 30.0;
    m_persp1Start = 0.0;
    m_persp1Finish = m_isoFinish;
    m_persp1Retain = 0;
    m_persp1RightHand = m_persp1Join = 1;
    m_persp1ArcAngle = 30.0;
    m_persp1HavePoints = m_persp1UseLast = 0;
    m_persp1Point1 = m_persp1Point2 = CDPoint(0.0, 0.0);
    m_persp2Start = 0.0;
    m_persp2Finish = m_isoFinish;
    m_persp2Retain = 0;
    m_persp2RightHand = m_persp2Join = 1;
    m_persp2ArcAngle = 30.0;
    m_persp2HavePoints = m_persp2UseLast = 0;
    m_persp2Point1 = m_persp2Point2 = m_persp2Point3 = CDPoint(0.0, 0.0);
    // A new drawing revolves in steps of 30 degrees: a step of 0 would never come round.
    m_revolveStep = 30.0;
    m_revolveEllipses = 1;
    m_revolveRetain = 0;
    m_revolveJoin = 1;
    m_revolveArcAngle = 30.0;

    m_reserved1 = 2.0;
    m_printPageChoice = 0;
    m_outputFit = 0;
    m_sheetFlag = fromApp ? p.SheetPortrait : 0;
    m_outputToFile = 0;
    m_deviceFlag = 0;
    m_outlinePen.SetPlainColour(kOutlinePenColour);
    m_outlineWidth = m_thickWidth;

    // The selection, single, text and bitmap spacings are copied from this one, so it has to be
    // set first.
    m_contClosedSpacing = len(5.0, p.LengthDefault16);
    m_contClosedMax = 1;
    m_contClosedPath = 0;
    m_contClosedCompensate = m_contClosedManual = 0;
    m_contSelSpacing = m_contClosedSpacing;
    m_contSelMax = 1;
    m_contSelPath = 0;
    m_contSelOutside = 1;
    m_contSelCompensate = m_contSelManual = 0;
    m_contSingleSpacing = m_contClosedSpacing;
    m_contSingleMax = 1;
    m_contSinglePath = 0;
    m_contSingleCompensate = 0;
    m_contTextSpacing = m_contClosedSpacing;
    m_contTextMax = 1;
    m_contTextPath = 0;
    m_contTextOutside = 1;
    m_contTextCompensate = m_contTextManual = 0;
    m_contBmpSpacing = m_contClosedSpacing;
    m_contBmpMax = 1;
    m_contBmpPath = 0;
    m_contBmpOutside = 1;
    m_contBmpExcludeBg = 1;
    m_contBmpManual = 0;

    m_explodeKind = m_explodeLineStyles = m_explodeRemoveFills = m_explodeSeparateFills = 0;

    m_dimThickWidth = m_thickWidth;
    m_dimBrush.SetSolid();
    m_dimHatchBrush.SetHatch();
    m_dimGradBrush.SetGraduated();
    m_dimTextureBrush.SetTexture();
    m_dimPatternBrush.SetPattern();
    m_dimFillDlgWidth = m_thickWidth;
    m_dimArrowKind = 0;
    m_dimArrowLength = len(4.0, p.LengthDefault12);
    m_dimArrowAngle = 20.0;
    m_dimGap = len(2.0, p.LengthDefault13);
    m_dimProjFixed = 0;
    m_dimProjLength = len(10.0, p.LengthDefault14);
    m_dimAutoMeasure = m_dimAutoUnits = 1;
    m_dimScaleWorld = m_dimScaleDim = 1.0;
    m_dimMatchColours = 1;
    m_dimDiaPrefix = kDiameterPrefix;
    m_dimRadPrefix = kRadiusPrefix;
    m_dimPen.SetDefault();
    // The length unit and precision follow the edition when fromApp is set; the angle pair below
    // is fixed either way.
    m_dimLengthUnit = fromApp ? p.LengthDefaultUnit : kDimLengthUnitMm;
    m_dimLengthPrec = fromApp ? p.LengthDefaultPrecision : kDimPrecisionHundredths;
    m_dimAngleUnit = kDimAngleUnitDegrees;
    m_dimAnglePrec = kDimPrecisionUnits;
    m_dimNumberDisplay.SetDimensionDefaults();
    m_dimTextOffset = CDSize();
    m_dimText.ResetWithStyle(fromApp);

    m_delPartSingle = 1;
    m_dupOffsetX = len(10.0, p.LengthDefault01);
    m_dupOffsetY = len(-10.0, p.LengthDefault02);
    m_selSizeOptions.Clear();
    m_reserved4 = 0;
    m_ptDistDistance = len(10.0, p.LengthDefault21);
    m_ptDistCount = 1;
    m_ptDistPaths = 1;
    m_ptDivCount = 2.0;
    m_ptDivPaths = 1;
    m_ptAngAngle = 30.0;
    m_ptAngCount = 1;
    m_redrawMode = 1;
    m_dblPlacement = 0;
    // Both end caps take their width and height from this value, so it comes before them.
    m_dblWidth = len(5.0, p.LengthDefault20);
    m_dblCorner = 1;
    m_dblStartCap = 1;
    m_dblStartCapWidth = m_dblStartCapHeight = m_dblWidth;
    m_dblEndCap = 1;
    m_dblEndCapWidth = m_dblEndCapHeight = m_dblWidth;

    m_padLayer = kLayerSolderSide;
    for (int i = 0; i < kPadTemplateCount; ++i)
        m_pads[i].SetKindDefaults(kPadTemplates[i].kind, kPadTemplates[i].rotation);
    m_padFilter.fill(1);
    m_boardLayer = kLayerSolderSide;
    m_trackWidth = m_trackWidth2 = kTrackWidth;
    // Both flags give a defined layer: a document reset with the fixed values must not keep
    // the layer of whatever drawing the object held before.
    m_drawingLayer = DefaultDrawingLayer();
    m_drawingPen.SetDefault();
    m_drawingBrush.SetNone();
    // 0 stands for no choice made. Loading replaces a stored 0 with the edition's output pass mode
    // when that is 1 or 2.
    m_foregroundSide = fromApp ? p.BoardSwitchB : 0;
    m_reserved5 = 0;
    m_boardOption = fromApp ? p.BoardSwitchA : 0;
    m_printPercent = 100.0;
    m_reserved6 = 0;
    m_pcbMakeOption = 0;
    m_savedMarker = 0;
    m_fullCopperRemoval = 0;

    m_vectorise.Init(kVectoriseDefault);
    m_saveOption = 0;
    m_clipRetain = 0;
    m_clipMask = m_clipInside = 0;
    m_deleteEnclosure = m_selectEnclosure = 0;
    m_addCharsOption = 1;
    m_cellKind = 3;
    m_cellOpt1 = m_cellOpt2 = m_cellOpt3 = m_cellOpt4 = 1;
    m_cellVal1 = len(1.0, p.LengthDefault25);
    m_cellVal2 = len(3.0, p.LengthDefault26);
    m_cellVal3 = 3.0;
    m_cellVal4 = 9.0;
    m_fontList1.DeleteAll();
    m_fontList2.DeleteAll();
    m_exportDpi = m_exportDpi2 = 96;
    m_exportBackground = m_exportBackground2 = 0xFFFFFF;
    m_exportOption = 0;
    m_silhOption = 0;
    m_silhColour = 0xFFFFFF;
    m_silhValue = 0;
    m_alignKind = m_alignLocation = 0;
    m_matchKind = m_matchLocation = 0;
    m_spaceKind = 0;
    m_spaceLocation = 1;
}

void CDrawVar::ApplyEditionLimits()
{
    const CKVProgInfo& p = EditionProfile();
    // The plain arc dialogs offer no kinds, so kinds that came with a file go back to the pair 0
    // and 2 of SetDefaults. The test on the fill makes the same choice as UpdateArcKind: 2 with a
    // filled brush, 0 without.
    if (p.ArcDlgId == kArcDlgPlainA || p.ArcDlgId == kArcDlgPlainB) {
        m_arcOutlineKind = 0;
        m_arcFilledKind = 2;
        m_arcKind = m_brush.GetKind() != kFillNone ? 2 : 0;
    }
    // Nothing in the plain dialog could change a start angle or direction that came with a loaded
    // drawing, so both go back to 0.
    if (p.CircleDlgId == kCircleDlgPlain) {
        m_circleClockwise = 0;
        m_circleStart = 0.0;
    }
    if (p.PolygonDlgId == kPolygonDlgPlain) {
        m_polyClockwise = 0;
        m_polyStart = 0.0;
    }
    if (!p.ClipOptions)
        m_clipMask = m_clipInside = 0;
    // Only the full boundary fill dialog offers the hatch origin; elsewhere nothing could clear it.
    if (!p.BoundaryFillDlgKind)
        m_bfillLocateOrigin = 0;
    // ApplyKindSetting gets 1 for m_drawingBrush, m_bfillBrush and m_brush and 0 for the other
    // brushes, m_textBrush and m_dimBrush included. A brush added to the class needs a place in
    // one of these groups.
    for (CShapeBrush* b : {&m_hatchBrush, &m_textBrush, &m_textHatchBrush, &m_textGradBrush, &m_textTextureBrush,
                           &m_textPatternBrush, &m_dimBrush, &m_dimHatchBrush, &m_dimGradBrush, &m_dimTextureBrush,
                           &m_dimPatternBrush})
        b->ApplyKindSetting(0);
    m_drawingBrush.ApplyKindSetting(1);
    m_bfillBrush.ApplyKindSetting(1);
    for (CShapeBrush* b : {&m_bfillSolidBrush, &m_bfillHatchBrush, &m_bfillGradBrush, &m_bfillTextureBrush,
                           &m_bfillPatternBrush})
        b->ApplyKindSetting(0);
    m_brush.ApplyKindSetting(1);
    for (CShapeBrush* b : {&m_solidBrush, &m_hatchBrush, &m_gradBrush, &m_textureBrush, &m_patternBrush})
        b->ApplyKindSetting(0);
    // An edition without InfoLockFill keeps its own default, whatever the loaded record held.
    if (!p.InfoLockFill)
        m_lockFill = p.ToolDefaultA;
    for (CText* t : {&m_text, &m_boxText, &m_pathText, &m_dimText, &m_envelopeText, &m_boardText})
        t->ApplyReducedSettings();
    // Also undoes the 1 that loading gives m_boardOption for records of versions 16 and 17.
    if (!p.BoardSwitchA)
        m_boardOption = 0;

    const bool extraLayers = CurrentMakeLayerSetting() != 0;
    if (p.LayerScheme == kLayerSchemeBoard) {
        // The range reaches the Make layers only while the application's MakeLayer setting is
        // nonzero. A layer outside the range becomes kLayerDrawing, not the silk screen layer on
        // which a new board drawing starts.
        const int last = extraLayers ? kLayerMakeComponentSide : kLayerDrawing;
        if (m_drawingLayer < kLayerSolderSide || m_drawingLayer > last)
            m_drawingLayer = kLayerDrawing;
    } else if (p.LayerScheme == kLayerSchemePrintAndCut) {
        if (m_drawingLayer < kLayerGraphics || m_drawingLayer > kLayerCutLines)
            m_drawingLayer = kLayerGraphics;
    }
    // Stands outside the scheme tests, so a Make layer that is still set after them is replaced
    // under any scheme.
    if (!extraLayers && (m_drawingLayer == kLayerMakeSolderSide || m_drawingLayer == kLayerMakeComponentSide))
        m_drawingLayer = kLayerSilkScreen;
}

void CDrawVar::RescaleValues(double oldFactor, double newFactor)
{
    // A zero old factor gives no ratio, and equal factors would change nothing. Returning here
    // also leaves m_bfillLocateOrigin alone, since only a real change of scale clears it.
    if (oldFactor == 0.0 || oldFactor == newFactor)
        return;
    // From 2.0 to 5.0 the ratio is 2.5, so an arrow length of 4.0 becomes 10.0 and a duplicate
    // offset of -10.0 becomes -25.0. A second call multiplies again, so it must be made once for
    // each change.
    const double f = newFactor / oldFactor;
    m_pen.Scale(f);
    // Plain lengths held as doubles. Angles, counts and the star ratio do not depend on the scale
    // and stay out of the list.
    for (double* d : {&m_thickWidth, &m_fillDlgWidth, &m_lineLength, &m_angleLineLength, &m_dividerLength,
                      &m_chamfer1, &m_chamfer2, &m_circleRadius, &m_arcRadius, &m_filletRadius, &m_polySide,
                      &m_polyInner, &m_polyOuter, &m_textThickWidth, &m_textFillDlgWidth, &m_bfillThickWidth,
                      &m_bfillDlgWidth, &m_arrayDX, &m_arrayDY, &m_isoStart, &m_isoFinish, &m_oblStart,
                      &m_oblFinish, &m_persp1Start, &m_persp1Finish, &m_persp2Start, &m_persp2Finish,
                      &m_outlineWidth, &m_contClosedSpacing, &m_contSelSpacing, &m_contSingleSpacing,
                      &m_contTextSpacing, &m_contBmpSpacing, &m_dimThickWidth, &m_dimFillDlgWidth,
                      &m_dimArrowLength, &m_dimGap, &m_dimProjLength, &m_dupOffsetX, &m_dupOffsetY,
                      &m_ptDistDistance})
        *d *= f;
    // Brushes, and the texts and pens likewise, scale through methods of their own because their
    // lengths lie inside them.
    for (CShapeBrush* b : {&m_brush, &m_solidBrush, &m_hatchBrush, &m_gradBrush, &m_textureBrush, &m_patternBrush,
                           &m_textBrush, &m_textHatchBrush, &m_textGradBrush, &m_textTextureBrush,
                           &m_textPatternBrush, &m_bfillBrush, &m_bfillSolidBrush, &m_bfillHatchBrush,
                           &m_bfillGradBrush, &m_bfillTextureBrush, &m_bfillPatternBrush, &m_dimBrush,
                           &m_dimHatchBrush, &m_dimGradBrush, &m_dimTextureBrush, &m_dimPatternBrush})
        b->ScaleFill(f);
    for (CText* t : {&m_text, &m_boxText, &m_pathText, &m_envelopeText, &m_boardText, &m_dimText})
        t->ScaleAttributes(f);
    m_bfillPen.Scale(f);
    m_bfillLocateOrigin = 0;
}

void CDrawVar::ApplyPadDefinitions(CPadDefinitions* definitions)
{
    // Runs over the templates only; pads already placed in the drawing are not touched here.
    for (CPad& pad : m_pads)
        pad.ApplyPadDefinitions(definitions);
}

void CDrawVar::UpdatePadStyles(CPadDefinitions* definitions)
{
    for (CPad& pad : m_pads)
        pad.UpdatePadStyle(definitions);
}

void CDrawVar::CopyExplodeOptions(const CDrawVar& other)
{
    // The cast selects the assignment of the base struct, because CDrawVar's own copy assignment
    // is deleted. Just the four explode members change, and a field added to CDrawExplodeOptions
    // is copied without a change here.
    static_cast<CDrawExplodeOptions&>(*this) = other;
}
