/*
 * Sets up and keeps the state that draw calls read: defaults, options laid over them from the
 * settings record, the world-to-device mapping, clip regions, GDI+ objects and the abort flag.
 * Reset writes the values that the set-ups build on, so it has to run before anything that is to
 * last. SetupForFile fits the mapping to a metafile, while InitDrawParams takes its rectangle from
 * a view. A context owns its pen, brush and clip regions, shares graphics through a counted owner,
 * and merely points at the settings, which must outlive it.
 */
#include "shapes/core/drawparams.h"

#include <cfloat>
#include <climits>

#include "platform/base/exceptions.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/crgn.h"
#include "platform/gdiplus/graphics.h"
#include "shapes/core/drawingsource.h"
#include "shapes/core/kvfiletype.h"
#include "shapes/core/shapefilldrawing.h"

IMPLEMENT_DYNAMIC(CDrawParams, CObject)

namespace {

// The platform limits of a new context: minimum and maximum size, centre limit, device check,
// arc minimum and arc centre limit.
constexpr std::array<int, kLimitCount> kDefaultLimits{2, 8191, kLimitNotInForce, 0, 2, kLimitNotInForce};

// An unbounded rectangle: every shape lies inside it.
CDRect Unbounded() { return CDRect(-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX); }

}  // namespace

CDrawParams::CDrawParams()
{
    InstallShapeFillDrawing();
    Reset(TRUE);
}

CDrawParams::CDrawParams(const CDrawSettings* settings) : m_pSettings(settings)
{
    InstallShapeFillDrawing();
    Reset(TRUE);
}

CDrawParams::~CDrawParams()
{
    DeleteGdiPlusObjects();
    m_clipRegions.clear();
}

// The body runs the assignment operator, which deletes the target's pen and brush before cloning;
// that works here because the member initialisers have already made both null.
CDrawParams::CDrawParams(const CDrawParams& other) : CObject(), CDrawParamsValues(other)
{
    InstallShapeFillDrawing();
    *this = other;
}

CDrawParams& CDrawParams::operator=(const CDrawParams& other)
{
    // Self-assignment has to stop here, since the steps below would delete the pen and brush and
    // clear the regions that they then copy from.
    if (this == &other)
        return *this;
    static_cast<CDrawParamsValues&>(*this) = other;
    m_pSettings = other.m_pSettings;
    // The device context, the graphics and the path collector are shared; the pen, the brush
    // and the clip regions are the copy's own.
    m_pDC = other.m_pDC;
    m_pGraphics = other.m_pGraphics;
    m_graphicsOwner = other.m_graphicsOwner;
    m_pGdipPath = other.m_pGdipPath;
    DeleteGdiPlusObjects();
    if (other.m_pGdipPen)
        m_pGdipPen = other.m_pGdipPen->Clone();
    if (other.m_pGdipBrush)
        m_pGdipBrush = other.m_pGdipBrush->Clone();
    m_clipRegions.clear();
    for (const auto& region : other.m_clipRegions) {
        try {
            auto copy = std::make_unique<CRgn>();
            // CopyRgn combines into an existing region, so the new object first gets an empty one
            // to be overwritten.
            copy->CreateRectRgn(0, 0, 0, 0);
            copy->CopyRgn(region.get());
            m_clipRegions.push_back(std::move(copy));
        } catch (const std::bad_alloc&) {
            // A region that cannot be copied is left out: the copy clips less, never crashes.
        }
    }
    return *this;
}

// Restores the defaults, then, with takeSettings, lays the screen options of the settings record
// over them; without it the record is dropped. The device context, graphics, pen and brush stay as
// they are, so SetupForFile deletes the pen and brush itself.
void CDrawParams::Reset(BOOL takeSettings)
{
    m_scale = 1.0;
    m_map = CDeviceMapping{};
    m_map.deviceMin = INT_MIN;
    m_map.deviceMax = INT_MAX;
    m_updateRect.SetEmpty();
    m_limitsRect.SetEmpty();
    m_pageRect.SetEmpty();
    m_outputMode = kOutputScreen;
    m_rubberBand = m_rop2 = m_maskPen = m_thinPen = m_endPixel = 0;
    m_combinedOutline = m_gdiPlusFillsOff = 0;
    m_gdiPlus = m_path = m_clip = m_clipGroup = 0;
    ClearClipRegions();
    m_separateOutline = m_clipPathColourSwitch = 0;
    m_forcedColourMode = 0;
    m_overrideColour = 0;
    m_colourMode = 0;
    m_colourInForce = 0;
    m_fixedHatchAngle = 0;
    m_hatchAngle = 0.0;
    m_hatchOptionC = m_hatchOptionB = m_hatchOptionD = 0;
    m_passMode = kPassAllAtOnce;
    m_layerFilter = kLayerFilterOthers;
    m_drawMode = kDrawNormal;
    m_vectorFillGraduated = 1;
    m_vectorFillPattern = 1;
    m_outputWords.fill(0);
    m_colour1 = m_colour2 = 0xFFFFFF;
    m_word1 = 0;
    m_regMarkPass = kRegMarkPassNone;
    m_clipGroupMode = m_clipPathMode = m_drawAll = 0;
    m_pathFill = 1;
    m_gdiPlusOption = kGdiPlusForClipping;
    m_optionWords.fill(0);
    m_platformFlag = 1;
    m_options = {1, 1, 1};
    m_firstSetupFlag = m_textureSkip = m_silhouette = m_photoMask = 0;
    m_keepText = 1;
    m_silhouetteColour = 0xFFFFFF;
    m_silhouetteFillKind = 0;
    m_word2 = 0;
    m_optionValue = 0.3;
    m_limits = kDefaultLimits;
    m_abortMode = kAbortOnEscape;
    m_abortFlag = 0;
    m_continuation = 0;
    m_refPoint = CDPoint();
    m_connectedFigure = m_arcToAllowed = m_polylineToAllowed = 0;
    m_dashWalk = 0;
    m_tolerances.SetDefaults();
    m_fineLineWidth = 0.0;
    // These objects are borrowed, so Reset only forgets them; whoever prepares the next draw has
    // to set them again.
    m_pLineTypes = nullptr;
    m_pPadDefinitions = nullptr;
    m_pDevice = nullptr;
    m_pFileType = nullptr;
    m_pDocumentSwitch = nullptr;
    if (!takeSettings)
        m_pSettings = nullptr;
    else
        TakeSettingOptions(FALSE);
}

void CDrawParams::SetSettings(const CDrawSettings* settings)
{
    m_pSettings = settings;
    TakeSettingOptions(FALSE);
}

// Picks the metafile or the screen half of the settings. The fill modes turn into yes-or-no flags
// with different tests: a graduated mode of 1 and a pattern mode of 0 each give 1, so modes 1 and
// 1 yield graduated on and pattern off.
void CDrawParams::TakeSettingOptions(BOOL metafile)
{
    if (!m_pSettings)
        return;
    const CDrawSettings& s = *m_pSettings;
    m_pathFill = metafile ? s.metaPathFill : s.screenPathFill;
    m_gdiPlusOption = metafile ? s.metaGdiPlus : s.screenGdiPlus;
    m_vectorFillGraduated = (metafile ? s.metaGraduatedMode : s.graduatedMode) == 1;
    m_vectorFillPattern = (metafile ? s.metaPatternMode : s.patternMode) == 0;
}

// The abort flag travels back so that an abort noticed in the sub-pass also stops the outer one.
// Graphics pointer and owner go together, which keeps graphics made in the sub-pass alive after
// its context has gone.
void CDrawParams::CopyState(const CDrawParams& other)
{
    m_continuation = other.m_continuation;
    m_abortMode = other.m_abortMode;
    m_abortFlag = other.m_abortFlag;
    m_refPoint = other.m_refPoint;
    m_pGraphics = other.m_pGraphics;
    m_graphicsOwner = other.m_graphicsOwner;
}

// A failed file-type driver counts as an abort whatever the abort mode. Otherwise a raised flag
// counts only while the mode is non-zero, and then stays raised for later calls; with mode 0 it is
// cleared here.
BOOL CDrawParams::IsAborted()
{
    if (m_outputMode == kOutputFileType && m_pFileType && m_pFileType->HasOutputFailed())
        return TRUE;
    if (m_abortFlag && m_abortMode)
        return TRUE;
    m_abortFlag = 0;
    return FALSE;
}

void CDrawParams::ResetAbort()
{
    PollEscapeKey();
    m_abortFlag = 0;
    m_abortMode = kAbortOnEscape;
}

void CDrawParams::ResetLists()
{
    m_path = 0;
    ClearClipRegions();
    m_clipGroup = 0;
}

void CDrawParams::ClearClipRegions()
{
    m_clip = 0;
    m_clipRegions.clear();
}

void CDrawParams::AddClipRegion(std::unique_ptr<CRgn> region)
{
    if (region) {
        m_clipRegions.push_back(std::move(region));
        m_clip = 1;
    }
}

// Settles the colour mode by precedence: a forced mode, then the single-colour setting, then the
// rubber band, then 0. With m_forcedColourMode at 2 and singleColour on, the result is mode 2 and
// m_colourInForce stays untouched.
void CDrawParams::GetLayerMode()
{
    if (m_forcedColourMode != 0) {
        if (m_forcedColourMode == 1 || m_forcedColourMode == 2)
            m_colourMode = 2;
        return;
    }
    if (m_pSettings && m_pSettings->singleColour) {
        m_colourMode = 1;
        m_colourInForce = m_pSettings->singleColourValue;
        return;
    }
    // A rubber band takes the single colour even when the singleColour switch is off.
    if (m_rubberBand && m_pSettings) {
        m_colourMode = 1;
        m_colourInForce = m_pSettings->singleColourValue;
        return;
    }
    m_colourMode = 0;
}

void CDrawParams::SetGdiPlus(BOOL on, BOOL recreate)
{
    if (on) {
        // Only a real change of renderer ends the current figure: the device's pen need not stand
        // where the other renderer stopped, so the next piece must move there first.
        if (!m_gdiPlus)
            m_continuation = 0;
        if (recreate)
            DeleteGraphics();
        m_gdiPlus = 1;
        if (!m_pGraphics && m_pDC) {
            try {
                m_graphicsOwner = std::make_shared<Gdiplus::Graphics>(m_pDC->GetSafeHdc());
                m_pGraphics = m_graphicsOwner.get();
                // In pixel units GDI+ takes the mapped device coordinates as they are; the default
                // display unit would scale them on a printer.
                m_pGraphics->SetPageUnit(Gdiplus::UnitPixel);
            } catch (const std::bad_alloc&) {
                m_pGraphics = nullptr;
            }
        }
    } else {
        if (m_gdiPlus)
            m_continuation = 0;
        m_gdiPlus = 0;
        DeleteGraphics();
    }
}

void CDrawParams::EnsureGraphics()
{
    if (m_gdiPlus && !m_pGraphics && m_pDC) {
        try {
            m_graphicsOwner = std::make_shared<Gdiplus::Graphics>(m_pDC->GetSafeHdc());
            m_pGraphics = m_graphicsOwner.get();
        } catch (const std::bad_alloc&) {
            m_pGraphics = nullptr;
        }
    }
}

void CDrawParams::DeleteGraphics()
{
    // Only this context's share goes: a copy that switches GDI+ off leaves the graphics of the
    // context it came from intact, and graphics set from outside belong to whoever set them.
    m_graphicsOwner.reset();
    m_pGraphics = nullptr;
}

void CDrawParams::DeleteGdiPlusObjects()
{
    delete m_pGdipPen;
    m_pGdipPen = nullptr;
    delete m_pGdipBrush;
    m_pGdipBrush = nullptr;
}

// Builds the mapping for a metafile in a fixed order: defaults, metafile options, target kind,
// scale, limits and tolerance, and last the shrinking that makes the rectangle fit. The drawing,
// the dc and each output pointer may be null.
BOOL CDrawParams::SetupForFile(const CDRect& rect, double scale, CDrawingSource* drawing, BOOL wholeDrawing, int kind,
                               int* deviceWidth, int* deviceHeight, CPoint* deviceOrigin, RECT* deviceRect,
                               SIZE* sizeOut, int option, BOOL keepQuality, CDC* dc)
{
    DeleteGdiPlusObjects();
    Reset(TRUE);
    m_options[1] = option;
    m_limits[kLimitMinSize] = 1;
    m_limits[kLimitMaxSize] = kLimitNotInForce;
    // Reset has just taken the screen options, so the metafile ones must follow it.
    TakeSettingOptions(TRUE);

    double unitsPerMm = kHundredthsPerMm;
    BOOL clamp16 = FALSE;
    switch (kind) {
    case kSetupWmfHundredths:
    case kSetupWmfThou:
        m_outputMode = kOutputMetafile16;
        unitsPerMm = kind == kSetupWmfThou ? kThouPerMm : kHundredthsPerMm;
        clamp16 = TRUE;
        m_optionWords[2] = 1;
        m_optionWords[3] = 1;
        m_textureSkip = !keepQuality;
        break;
    case kSetupWmfWhole:
        m_outputMode = kOutputMetafile16;
        clamp16 = TRUE;
        m_optionWords[2] = 0;
        m_optionWords[3] = 1;
        m_textureSkip = !keepQuality;
        m_firstSetupFlag = wholeDrawing ? 1 : 0;
        break;
    case kSetupEmfThou:
        m_outputMode = kOutputMetafile32;
        unitsPerMm = kThouPerMm;
        m_optionWords[2] = 1;
        m_optionWords[3] = 1;
        break;
    case kSetupEmfWhole:
        m_outputMode = kOutputMetafile32;
        m_optionWords[2] = 0;
        m_optionWords[3] = 1;
        m_firstSetupFlag = wholeDrawing ? 1 : 0;
        break;
    default:
        m_outputMode = kOutputMetafile32;
        m_optionWords[2] = 1;
        m_optionWords[3] = 1;
        break;
    }
    if (m_textureSkip)
        m_pathFill = 0;
    if (clamp16) {
        m_map.deviceMin = kMetafile16Min;
        m_map.deviceMax = kMetafile16Max;
    }

    // A scale of zero or below cannot map anything; it counts as 1.
    const double s = scale > 0.0 ? scale : 1.0;
    m_scale = s;
    // With 100 units per millimetre and a scale of 2, one world millimetre becomes 50 device units
    // and one unit is 0.02 mm. The y factors are negative because world y runs up and device y
    // down.
    m_map.deviceToWorldX = s / unitsPerMm;
    m_map.deviceToWorldY = -s / unitsPerMm;
    m_map.worldToDeviceX = unitsPerMm / s;
    m_map.worldToDeviceY = -unitsPerMm / s;
    m_map.worldOriginX = rect.left;
    m_map.worldOriginY = rect.top;
    m_updateRect = rect;
    m_limitsRect = rect;
    m_pageRect = rect;
    if (wholeDrawing) {
        m_limitsRect = Unbounded();
        m_updateRect = Unbounded();
        m_limits[kLimitArcCentre] = kLimitNotInForce;
        m_optionWords[2] = 0;
        m_optionWords[3] = 0;
        m_endPixel = 0;
    } else {
        m_limitsRect.ScaleAboutCentre(kLimitsGrowth, kLimitsGrowth);
        m_endPixel = m_pSettings ? m_pSettings->metaEndPixel : 0;
    }
    m_optionWords[0] = m_pSettings ? m_pSettings->metaOptionWord : 0;
    m_optionWords[4] = m_pSettings ? m_pSettings->trueWidth : 0;
    m_optionWords[1] = 0;

    // Without a tolerance from the settings, half a device unit is allowed: 0.005 at scale 1 and
    // 100 units per millimetre.
    if (m_pSettings && (wholeDrawing ? m_pSettings->wholeUseTolerance : m_pSettings->partUseTolerance))
        m_tolerances.m_absTolA = s * (wholeDrawing ? m_pSettings->wholeTolerance : m_pSettings->partTolerance);
    else
        m_tolerances.m_absTolA = m_map.deviceToWorldX / 2.0;

    ResetLists();
    m_pDocumentSwitch = nullptr;
    m_passMode = kPassAllAtOnce;
    if (drawing) {
        m_pLineTypes = &drawing->SourceLineTypes();
        m_tolerances.m_layers = &drawing->SourceLayers();
    }
    m_tolerances.m_curveSwitch = 1;
    m_tolerances.m_relative = 0;

    RECT device{};
    BOOL reduced = FALSE;
    // Each pass divides the device factors by 10 and multiplies their inverses by the same, so
    // both directions stay matched. A 400 mm width at 100 units per millimetre needs 40000 units,
    // too many for 16 bits; one pass makes it 4000. The floor test ends the loop before a factor
    // gets down to 1e-6.
    while (!CIV::WorldToDeviceRect(rect, device, m_map)) {
        if (std::abs(m_map.worldToDeviceX) / kMetafileShrink <= kMetafileFactorFloor
            || std::abs(m_map.worldToDeviceY) / kMetafileShrink <= kMetafileFactorFloor)
            break;
        m_map.worldToDeviceX /= kMetafileShrink;
        m_map.worldToDeviceY /= kMetafileShrink;
        m_map.deviceToWorldX *= kMetafileShrink;
        m_map.deviceToWorldY *= kMetafileShrink;
        reduced = TRUE;
    }
    // Added after the fitting, so the margin enlarges the reported size but not the mapping.
    if (!wholeDrawing) {
        int margin = 0;
        if (clamp16)
            margin = kMetafile16Margin;
        else if (m_pathFill == 2)
            margin = kMetafile32Margin;
        device.right += margin;
        device.bottom += margin;
    }
    if (deviceRect)
        *deviceRect = device;
    const int width = device.right - device.left;
    const int height = device.bottom - device.top;
    if (deviceWidth)
        *deviceWidth = width;
    if (deviceHeight)
        *deviceHeight = height;
    if (deviceOrigin) {
        deviceOrigin->x = device.left;
        deviceOrigin->y = device.top;
    }
    if (dc) {
        dc->SetMapMode(MM_HIMETRIC);
        if (sizeOut) {
            sizeOut->cx = width;
            sizeOut->cy = height;
            dc->LPtoDP(sizeOut);
        }
    } else if (sizeOut) {
        sizeOut->cx = width;
        sizeOut->cy = height;
    }
    return reduced;
}

void InitDrawParams(const CDeviceMapping* view, const RECT& deviceRect, CDrawParams* out, CLineTypeLookup* lineTypes,
                    const CDrawSettings* settings)
{
    if (!out)
        return;
    if (settings)
        out->SetSettings(settings);
    out->m_scale = 1.0;
    out->m_map.deviceToWorldX = 1.0;
    out->m_map.deviceToWorldY = -1.0;
    out->m_map.worldToDeviceX = 1.0;
    out->m_map.worldToDeviceY = -1.0;
    out->m_map.worldOriginX = 0.0;
    out->m_map.worldOriginY = 0.0;
    out->m_map.deviceMin = INT_MIN;
    out->m_map.deviceMax = INT_MAX;
    out->m_outputMode = kOutputScreen;
    out->m_rubberBand = 0;
    out->m_endPixel = 1;
    out->m_forcedColourMode = 0;
    out->m_colourMode = 0;
    out->m_drawMode = kDrawNormal;
    out->ResetLists();
    if (const CDrawSettings* s = out->Settings()) {
        out->m_vectorFillGraduated = s->graduatedMode == 1;
        out->m_vectorFillPattern = s->patternMode == 0;
    }
    out->m_pLineTypes = lineTypes;
    out->m_pPadDefinitions = nullptr;
    out->m_pDevice = nullptr;
    out->m_pFileType = nullptr;
    // The update rectangle comes through the view's mapping, while the context keeps unit factors;
    // without a view the unit mapping set above serves, so it has to be in place first.
    CIV::DeviceToWorldRect(deviceRect, out->m_updateRect, view ? *view : out->m_map);
    out->m_limitsRect = out->m_updateRect;
}

void PostDrawPoll(CDrawParams* ctx)
{
    if (!ctx || ctx->m_abortMode == kAbortNever)
        return;
    PollAbort(ctx->m_abortMode, &ctx->m_abortFlag);
    // For the other output modes the flag is merely left standing, for the caller to find through
    // IsAborted.
    if (ctx->m_outputMode == kOutputFileType && ctx->m_abortMode && ctx->m_abortFlag)
        AfxThrowUserException();
}
