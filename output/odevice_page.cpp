// How a device lays a page on its media: sheet and plot area, orientation, registration-mark
// layout and the offset of the drawing in machine coordinates.
#include <algorithm>
#include <cmath>
#include <utility>

#include "output/devicepage.h"
#include "output/odevice.h"

namespace {

// A mark of type 1 is a circle drawn with a ring around it.
constexpr double kCircleMarkAllowance = 10;
// US sizes snap marks to a tenth of an inch.
constexpr double kMarkGrid = 2.54;
// Added before truncation so that mark positions round to the nearest grid line; distances go
// without it and round down.
constexpr double kMarkGridHalf = 1.27;

// Extent of one mark: type 1 with length 5 gives 15, while for other types the length is ignored
// and the line width counts.
double MarkSize(int markType, double length, double lineWidth)
{
    return markType == 1 ? length + kCircleMarkAllowance : lineWidth;
}

} // namespace

// Sets the medium that layout works from. The first map entry with this mark type wins; without
// the map or a match, the default medium stands. Clamping keeps out-of-range indices and counts
// inside the arrays.
void CODevice::SelectMedia(BOOL useMap, int markType)
{
    m_nCurrentMedia = std::clamp(m_nDefaultMedia, 0, kMaxMedia - 1);
    if (!useMap)
        return;
    const int count = std::clamp(m_nMediaMapCount, 0, kMaxMediaMap);
    for (int i = 0; i < count; ++i) {
        if (m_mediaMap[i].m_nMarkType == markType) {
            m_nCurrentMedia = std::clamp(m_mediaMap[i].m_nMedia, 0, kMaxMedia - 1);
            return;
        }
    }
}

namespace {

// Sheet, plot and offsets of a page by origin kind; W x H is the material size used.
void PlaceOnMedium(CDevicePage& page, int originKind, const COMedium& m, double W, double H)
{
    const double L = m.m_dLeft, R = m.m_dRight, B = m.m_dBottom, T = m.m_dTop;
    const double SW = m.m_dWorkWidth, SH = m.m_dWorkHeight;
    const bool r = page.m_bRotated;
    auto set = [&](double sw, double sh, double pw, double ph, double x, double y) {
        page.m_dSheetWidth = sw;
        page.m_dSheetHeight = sh;
        page.m_dPlotWidth = pw;
        page.m_dPlotHeight = ph;
        page.m_dPlotX = x;
        page.m_dPlotY = y;
    };
    switch (originKind) {
    // The working area is the sheet and the material is the plot. Rotated, Y is counted from the
    // opposite edge: working width 600, material width 400 and left margin 20 give 180.
    case 3:
        if (!r)
            set(SW, SH, W, H, L, B);
        else
            set(SH, SW, H, W, B, SW - W - L);
        return;
    // Kind 3 turned round: the material is the sheet, the working area is the plot, and the
    // offsets change sign, which the flag records.
    case 4:
        page.m_bOffsetsNegative = TRUE;
        if (!r)
            set(W, H, SW, SH, -L, -B);
        else
            set(H, W, SH, SW, -B, -(SW - L - W));
        return;
    case 5:
        if (!r)
            set(W, H, W, H, 0, 0);
        else
            set(H, W, H, W, 0, 0);
        return;
    // The plot takes the full working height, centred on the material: height 300 against 280
    // gives an offset of 10.
    case 6:
    case 7:
        if (!r)
            set(W, H, W - L - R, SH, L, (H - SH) / 2);
        else
            set(H, W, SH, W - L - R, (H - SH) / 2, R);
        return;
    case 8:
        if (r) {
            // Offsets are the top and right margins; the plot keeps clear of them on both sides.
            set(H, W, H - 2 * T, W - 2 * R, T, R);
            break;
        }
        [[fallthrough]];
    default:
        if (!r)
            set(W, H, W - L - R, H - B - T, L, B);
        else
            set(H, W, H - B - T, W - L - R, B, L);
        break;
    }
    // The plot dimension along the machine's X never exceeds the working width.
    if (!r && page.m_dPlotWidth > SW) {
        page.m_dPlotX += (page.m_dPlotWidth - SW) / 2;
        page.m_dPlotWidth = SW;
    } else if (r && page.m_dPlotHeight > SW) {
        page.m_dPlotY += (page.m_dPlotHeight - SW) / 2;
        page.m_dPlotHeight = SW;
    }
}

} // namespace

// Describes a page from the device's default material, with marks off and the default medium. The
// rotation must be set before PlaceOnMedium, and the mark distances and positions before
// SnapMarkLayout, because those read them from the page.
void CODevice::GetPageInfo(CDevicePage& page, const CDeviceProfile& profile)
{
    m_nCurrentMedia = std::clamp(m_nDefaultMedia, 0, kMaxMedia - 1);
    const COMedium& m = CurrentMedium();
    page.m_nType = kSheetDevice;
    page.m_strName = m_strName;
    page.m_bOrigin9 = m_nOriginKind == 9;
    page.m_bRotated = m.m_bRotated;
    page.m_bUseMarks = FALSE;
    page.m_bOffsetsNegative = FALSE;
    page.m_nMarkType = m_nMarkType;
    const double W = m_dDefMaterialWidth;
    const double H = m_dDefMaterialHeight;
    const double s = MarkSize(m_nMarkType, m_dMarkLength, m_dMarkLineWidth);
    // Distances run between mark centres, so half a mark comes off at each end. Width 500, offset
    // 10, far margin 20 and mark size 15 give a distance of 455 and a first centre at 17.5.
    page.m_dMarkDistanceX = W - m_dMarkXOffset - m_dMarkFarXMargin - s;
    page.m_dMarkDistanceY = H - m_dMarkYOffset - m_dMarkFarYMargin - s;
    page.m_dMarkPositionX = s / 2 + m_dMarkXOffset;
    page.m_dMarkPositionY = s / 2 + m_dMarkYOffset;
    SnapMarkLayout(page, profile);
    page.m_dMarkLength = m_dMarkLength;
    page.m_dMarkLineWidth = m_dMarkLineWidth;
    PlaceOnMedium(page, m_nOriginKind, m, W, H);
}

// Lays an existing page out anew, keeping its rotation. The medium is chosen first, from the
// page's own mark settings, because the working area and margins come from it.
void CODevice::FitPageToDevice(CDevicePage& page, BOOL layoutMarks, const CDeviceProfile& profile)
{
    SelectMedia(page.m_bUseMarks, page.m_nMarkType);
    page.m_nType = kSheetDevice;
    page.m_strName = m_strName;
    page.m_bOffsetsNegative = FALSE;
    const COMedium& m = CurrentMedium();
    const double SW = m.m_dWorkWidth, SH = m.m_dWorkHeight;
    const double formerW = page.m_dSheetWidth, formerH = page.m_dSheetHeight;
    const double formerX = page.m_dPlotX, formerY = page.m_dPlotY;
    // Kinds 3 and 4 bypass PlaceOnMedium: they carry over the page's own plot offsets instead of
    // using the medium's margins.
    if (m_nOriginKind == 3) {
        if (!page.m_bRotated) {
            page.m_dPlotWidth = formerW;
            page.m_dPlotHeight = formerH;
            page.m_dSheetWidth = SW;
            page.m_dSheetHeight = SH;
        } else {
            page.m_dPlotWidth = formerH;
            page.m_dPlotHeight = formerW;
            page.m_dPlotX = formerY;
            page.m_dPlotY = SW - formerX - formerW;
            page.m_dSheetWidth = SH;
            page.m_dSheetHeight = SW;
        }
    } else if (m_nOriginKind == 4) {
        page.m_bOffsetsNegative = TRUE;
        if (!page.m_bRotated) {
            page.m_dPlotX = -formerX;
            page.m_dPlotY = -formerY;
            page.m_dPlotWidth = SW;
            page.m_dPlotHeight = SH;
        } else {
            std::swap(page.m_dSheetWidth, page.m_dSheetHeight);
            page.m_dPlotX = -formerY;
            page.m_dPlotY = -(SW - formerX - formerW);
            page.m_dPlotWidth = SH;
            page.m_dPlotHeight = SW;
        }
    } else {
        // The page's own sheet is the material; its orientation decides the layout.
        const bool r = page.m_bRotated;
        // A rotated sheet arrives already turned, so it is turned back to material axes: 300 x 200
        // gives W 200 and H 300, and PlaceOnMedium stores 300 x 200 again.
        const double W = r ? formerH : formerW;
        const double H = r ? formerW : formerH;
        PlaceOnMedium(page, m_nOriginKind, m, W, H);
    }
    // Must follow placement, because it reads the new sheet size.
    if (layoutMarks && m_nMediaMapCount > 0)
        ComputeMarkLayout(page, profile);
    // The plot becomes the rectangle between the mark centres, so the mark layout must be final
    // here. Rotated pages of kinds other than 2, 7 and 9 keep the plot placed above.
    if (page.m_bUseMarks && m_nMarkDesignGuide == 1) {
        if (!page.m_bRotated) {
            page.m_dPlotX = page.m_dMarkPositionX;
            page.m_dPlotY = page.m_dMarkPositionY;
            page.m_dPlotWidth = page.m_dMarkDistanceX;
            page.m_dPlotHeight = page.m_dMarkDistanceY;
        } else if (m_nOriginKind == 2 || m_nOriginKind == 7) {
            page.m_dPlotX = page.m_dMarkPositionY;
            page.m_dPlotY = page.m_dSheetHeight - page.m_dMarkPositionX - page.m_dMarkDistanceX;
            page.m_dPlotWidth = page.m_dMarkDistanceY;
            page.m_dPlotHeight = page.m_dMarkDistanceX;
        } else if (m_nOriginKind == 9) {
            page.m_dPlotX = page.m_dSheetWidth - page.m_dMarkPositionY - page.m_dMarkDistanceY;
            page.m_dPlotY = page.m_dMarkPositionX;
            page.m_dPlotWidth = page.m_dMarkDistanceY;
            page.m_dPlotHeight = page.m_dMarkDistanceX;
        }
    }
}

void CODevice::ComputeMarkLayout(CDevicePage& page, const CDeviceProfile& profile) const
{
    // Mark offsets follow the material's axes, so a rotated 300 x 200 sheet is measured as b 200
    // and c 300.
    double b = page.m_dSheetWidth, c = page.m_dSheetHeight;
    if (page.m_bRotated)
        std::swap(b, c);
    const double s = MarkSize(page.m_nMarkType, page.m_dMarkLength, page.m_dMarkLineWidth);
    page.m_dMarkPositionX = s / 2 + m_dMarkXOffset;
    page.m_dMarkPositionY = s / 2 + m_dMarkYOffset;
    page.m_dMarkDistanceX = std::min(b - m_dMarkXOffset - m_dMarkFarXMargin - s, m_markLimits.m_dXDistanceMax);
    page.m_dMarkDistanceY = std::min(c - m_dMarkYOffset - m_dMarkFarYMargin - s, m_markLimits.m_dYDistanceMax);
    SnapMarkLayout(page, profile);
}

BOOL CODevice::SnapMarkLayout(CDevicePage& page, const CDeviceProfile& profile) const
{
    if (profile.m_nPaperSize != kPaperUS || m_nMarkType != 1)
        return FALSE;
    const double g = kMarkGrid;
    // A distance of 100 holds 39 whole steps and becomes 99.06. A position of 17.5 plus the half
    // step holds 7 and becomes 17.78.
    page.m_dMarkDistanceX = static_cast<int>(page.m_dMarkDistanceX / g) * g;
    page.m_dMarkDistanceY = static_cast<int>(page.m_dMarkDistanceY / g) * g;
    page.m_dMarkPositionX = static_cast<int>((page.m_dMarkPositionX + kMarkGridHalf) / g) * g;
    page.m_dMarkPositionY = static_cast<int>((page.m_dMarkPositionY + kMarkGridHalf) / g) * g;
    // Rounding can take a position below the minimum: with a minimum of 11, position 11 becomes
    // 10.16, and one step up gives 12.7.
    if (page.m_dMarkPositionX < m_markLimits.m_dXOffsetMin)
        page.m_dMarkPositionX += g;
    if (page.m_dMarkPositionY < m_markLimits.m_dYOffsetMin)
        page.m_dMarkPositionY += g;
    if (page.m_dMarkDistanceX > m_markLimits.m_dXDistanceMax)
        page.m_dMarkDistanceX -= g;
    if (page.m_dMarkDistanceY > m_markLimits.m_dYDistanceMax)
        page.m_dMarkDistanceY -= g;
    return TRUE;
}

// Changes the rotation flag and leaves the sheet size alone. Unrotated, sheet height is held
// against the material height limits; rotated, against the width limits. A size equal to a limit
// fits.
void CODevice::ChoosePageOrientation(CDevicePage& page) const
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const double sw = page.m_dSheetWidth, sh = page.m_dSheetHeight;
        bool flip;
        if (page.m_bRotated)
            flip = m_dMinMaterialWidth > sh || m_dMaxMaterialWidth < sh || m_dMinMaterialHeight > sw ||
                   sw > m_dMaxMaterialHeight;
        else
            flip = m_dMinMaterialHeight > sh || m_dMaxMaterialHeight < sh || m_dMinMaterialWidth > sw ||
                   sw > m_dMaxMaterialWidth;
        if (!flip)
            return;
        // If neither orientation fits, the second pass flips back and the page leaves as it came.
        page.m_bRotated = !page.m_bRotated;
    }
}

// Works from the drawing's size without margins. For 300 x 200 rotated, kind 1 gives (-100, -150)
// to centre it and other kinds give (0, -300). The current pen or tool is cleared too.
void CODevice::GetOriginOffset(double& dx, double& dy, double width, double height, BOOL rotated)
{
    m_pCurrentPenOrTool = nullptr;
    if (m_nOriginKind == 1) {
        dx = rotated ? -height / 2 : -width / 2;
        dy = rotated ? -width / 2 : -height / 2;
        return;
    }
    dx = 0;
    dy = rotated ? -width : 0;
}

// Margins come from the current medium, so it must be selected beforehand. Rotation is the
// caller's argument, not the page's flag. The profile option drops the margins but keeps shifts
// that depend on the sheet size.
void CODevice::GetOutputOffset(double& dx, double& dy, const CDevicePage& page, BOOL rotated,
                               const CDeviceProfile& profile)
{
    m_pCurrentPenOrTool = nullptr;
    const double w = page.m_dSheetWidth, h = page.m_dSheetHeight;
    const bool opt = profile.m_bOriginIgnoresMargins;
    const COMedium& m = CurrentMedium();
    const double L = m.m_dLeft, B = m.m_dBottom, SH = m.m_dWorkHeight;
    auto set = [&](double x, double y) {
        dx = x;
        dy = y;
    };
    switch (m_nOriginKind) {
    case 1:
        set(-w / 2, -h / 2);
        break;
    case 3:
    case 5:
        rotated ? set(0, -h) : set(0, 0);
        break;
    case 4:
        // This kind stores its plot offsets negative, so -20 becomes a shift of 20.
        if (!rotated)
            opt ? set(0, 0) : set(-page.m_dPlotX, -page.m_dPlotY);
        else
            opt ? set(0, -h) : set(-page.m_dPlotX, -(page.m_dPlotY + h));
        break;
    case 6:
    case 7:
        if (!rotated)
            opt ? set(0, SH - h) : set(-L, -(h - SH) / 2);
        else
            opt ? set(0, -h) : set(-(w - SH) / 2, L - h);
        break;
    case 9:
        if (!rotated)
            opt ? set(0, 0) : set(-L, -B);
        else
            opt ? set(-w, 0) : set(B - w, -L);
        break;
    default:
        if (!rotated)
            opt ? set(0, 0) : set(-L, -B);
        else
            opt ? set(0, -h) : set(-B, L - h);
        break;
    }
}
