/*
 * Keeps a drawing's units, sheets, axes, grid, scale, radial lock, attach settings and custom
 * colours, and moves them to and from archives. SetDefaults fills the whole record, and
 * ApplyEditionLimits then overrides whatever the running edition does not let the user choose.
 * Loading follows the same path: defaults first, stored values over them, limits last. The
 * skewed-axis methods convert points with the axis angles held here, and the colour methods fill
 * the free slots of the custom colour table.
 */
#include "document/settings/drawset.h"

#include <algorithm>
#include <cmath>

#include "document/settings/drawvar_io.h"
#include "document/settings/settingsenv.h"
#include "foundation/finitecheck.h"
#include "foundation/recordschema.h"
#include "platform/ui/commondialogs.h"
#include "shell/kvproginfo.h"

IMPLEMENT_SERIAL(CDrawSet, CKVObject, 1)

namespace {

constexpr const char* kScaleOneToOne = "1:1";
constexpr double kDefaultGrid = 10.0;
constexpr double kDefaultStep = 1.0;
constexpr double kDefaultRadialStep = 90.0;
constexpr double kFixedRadialStep = 45.0;
constexpr int kDensityWhenFixed = 4;

// The milling edition offers a full sixteen-colour set; every other edition seven colours
// and nine free slots.
constexpr std::array<COLORREF, kCustomColourCount> kMillingColours = {
    0x000000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0xFF0000, 0x800000, 0xFFFF00, 0x808000,
    0x00FF00, 0x008000, 0x00FFFF, 0x008080, 0x0000FF, 0x000080, 0xFF00FF, 0x800080};
// A COLORREF keeps red in its low byte, so 0x0000FF is red and 0xFF0000 is blue.
constexpr std::array<COLORREF, kCustomColourCount> kOtherColours = {
    0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x004080, 0x0080FF, 0xC080FF, 0x800040,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

bool IsMillingEdition() { return EditionProfile().Edition == kEditionTornela; }

}  // namespace

CDrawSet::CDrawSet()
{
    // With 0, the grid, step and radial values come from the constants above instead of the
    // edition profile. The edition limits still apply.
    SetDefaults(0);
}

void CDrawSet::SetDefaults(int fromApp)
{
    const CKVProgInfo& profile = EditionProfile();
    m_units.SelectDefaults(fromApp);
    // 1 means the working sheet comes from the board sheet, 0 from the drawing sheet. Load uses
    // the same value to decide where a stored sheet belongs.
    m_layoutSource = fromApp && profile.BoardSettings ? 1 : 0;
    m_drawingSheet.Init(fromApp);
    m_boardSheet.InitBoardDefault();
    // m_sheet is a working copy, so both source sheets must be initialised before this point.
    m_sheet.Copy(m_drawingSheet);
    if (fromApp && profile.BoardSettings)
        m_sheet.Copy(m_boardSheet);
    m_deviceSheet.InitDeviceDefault();
    m_origin = CDPoint(0.0, 0.0);
    m_gridVisible = 1;
    m_originVisible = profile.ShowGridOrigin;
    m_gridLock = 0;
    m_stepLock = 1;
    m_gridX = m_gridY = fromApp ? profile.LengthDefault10 : kDefaultGrid;
    m_stepX = m_stepY = fromApp ? profile.LengthDefault11 : kDefaultStep;
    m_xAxisAngle = 0.0;
    m_yAxisAngle = kYAxisDeg;
    m_xAxisRad = 0.0;
    m_yAxisRad = kYAxisRad;
    m_gridAngleKind = kGridOrthogonal;
    m_coordKind = 0;
    m_gridStyle = fromApp ? profile.GridStyle : kGridDots;
    m_gridMinDensity = kGridMinDensityDefault;
    m_gridInFront = 0;
    m_gridColour = fromApp ? profile.GridColour : 0;
    m_showStep = fromApp ? profile.SecondaryGridOn : 0;
    m_stepStyle = kGridDots;
    m_stepColour = kStepGridColour;
    m_scaleName = kScaleOneToOne;
    m_scaleNum = m_scaleDen = 1.0;
    m_radialLock = fromApp ? profile.RadialLockOn : 0;
    m_radialStart = 0.0;
    m_radialStep = fromApp ? profile.RadialLockStep : kDefaultRadialStep;
    m_radialLinesOnly = fromApp ? profile.RadialLockLinesOnly : 0;
    m_attach.SetDefaults(fromApp);
    SetDefaultCustomColours();
    // Must stay last: it overrides grid, scale, lock and attach values assigned above.
    ApplyEditionLimits();
}

// Each angle is held in degrees and in radians, and the two must change together: the axis
// conversions read only the radians.
void CDrawSet::SetOrthogonalAxes()
{
    m_gridAngleKind = kGridOrthogonal;
    m_coordKind = 0;
    m_xAxisAngle = 0.0;
    m_yAxisAngle = kYAxisDeg;
    m_xAxisRad = 0.0;
    m_yAxisRad = kYAxisRad;
}

// Runs after defaults and after loading, so settings saved under a different edition are also
// brought within what this one offers. Calling it again on the same settings leaves the grid
// choices as they are.
void CDrawSet::ApplyEditionLimits()
{
    const CKVProgInfo& profile = EditionProfile();
    switch (profile.GridDlgId) {
    case kGridDlgTwoKinds:
    case kGridDlgTwoKindsFixed:
        // These editions know only the orthogonal and isometric grids, so a loaded kind beyond
        // isometric falls back to orthogonal. Style, colour and x axis are then derived from the
        // kind, replacing any stored values.
        if (m_gridAngleKind > kGridIsometric)
            m_gridAngleKind = kGridOrthogonal;
        if (m_gridAngleKind == kGridIsometric) {
            m_gridStyle = kGridLines;
            m_gridColour = kIsometricGridColour;
            m_xAxisAngle = kXAxisIsometricDeg;
            m_xAxisRad = kXAxisIsometricRad;
        } else {
            m_gridStyle = kGridDots;
            m_gridColour = 0;
            m_xAxisAngle = 0.0;
            m_xAxisRad = 0.0;
        }
        m_yAxisAngle = kYAxisDeg;
        m_yAxisRad = kYAxisRad;
        m_coordKind = m_gridAngleKind;
        m_gridMinDensity = kDensityWhenFixed;
        m_gridInFront = 0;
        // Here the spacing is fixed as well, so stored grid and step lengths give way to the
        // profile's.
        if (profile.GridDlgId == kGridDlgTwoKindsFixed) {
            m_gridX = m_gridY = profile.LengthDefault10;
            m_stepX = m_stepY = profile.LengthDefault11;
        }
        break;
    case kGridDlgPlain:
        SetOrthogonalAxes();
        m_gridStyle = kGridDots;
        m_gridMinDensity = kDensityWhenFixed;
        m_gridInFront = 0;
        m_gridColour = 0;
        break;
    case kGridDlgGridAndStep:
        SetOrthogonalAxes();
        break;
    default:
        break;
    }
    if (!profile.KeepGridOrigin)
        m_origin = CDPoint(0.0, 0.0);
    if (!profile.KeepDrawingScale) {
        m_scaleName = kScaleOneToOne;
        m_scaleNum = m_scaleDen = 1.0;
    }
    if (profile.UnitsDlgId == kNoCommand)
        m_units.Rebuild(FALSE);
    // With no dialog to change them, start and step are pinned at 0 and 45. Whether the lock may
    // be on at all is a separate question, settled by AllowRadialLock below.
    if (profile.RadialLockDlgId == kNoCommand) {
        m_radialLinesOnly = 1;
        m_radialStart = 0.0;
        m_radialStep = kFixedRadialStep;
    }
    if (!profile.AllowRadialLock)
        m_radialLock = 0;
    if (!profile.AllowAttach)
        m_attach.m_attachOn = 0;
    m_sheet.CheckFontDesign();
}

void CDrawSet::ResetToApplicationDefaults()
{
    // Rebuilt first, because SetDefaults then selects the default units from m_units.
    m_units.Rebuild(FALSE);
    SetDefaults(1);
}

// Adds the two axis directions, each scaled by its axial coordinate. With axes at 30 and 90
// degrees, axial (2, 1) gives x = 2 * 0.866 = 1.732 and y = 2 * 0.5 + 1 = 2. Pass two different
// points: out.x is written before axial.x is read for the second line.
void CDrawSet::FromSkewedAxes(const CDPoint& axial, CDPoint& out) const
{
    const double a = m_xAxisRad;
    const double b = m_yAxisRad;
    out.x = axial.x * std::cos(a) + axial.y * std::cos(b);
    out.y = axial.x * std::sin(a) + axial.y * std::sin(b);
}

// Unmirrored, this is the inverse of FromSkewedAxes, solving its two equations for the axial
// coordinates: with axes at 30 and 90 degrees, (1.732, 2) gives (2, 1) again. The axes must not be
// parallel, since sin(b - a) is the divisor.
void CDrawSet::ToSkewedAxes(const CDPoint& in, CDPoint& axial, int mirrored) const
{
    const double a = m_xAxisRad;
    const double b = m_yAxisRad;
    if (!mirrored) {
        axial.x = (in.x * std::sin(b) - in.y * std::cos(b)) / std::sin(b - a);
        axial.y = (in.x * std::sin(a) - in.y * std::cos(a)) / std::sin(a - b);
    } else {
        axial.x = -(in.x * std::sin(b) - in.y * std::cos(b)) / std::sin(b - a);
        axial.y = -(in.x * std::sin(a) + in.y * std::cos(a)) / std::sin(a - b);
    }
}

// Gives the box, measured along the axes, that encloses the converted rectangle. All four corners
// are needed because skewing can put an extreme at any of them: on axes at 30 and 90 degrees the
// unit square spans x 0 to 1.155 and y -0.577 to 1.
void CDrawSet::RectToSkewedAxes(const CDRect& in, CDRect& out, int mirrored) const
{
    const CDPoint corners[4] = {CDPoint(in.left, in.top), CDPoint(in.right, in.top),
                                CDPoint(in.right, in.bottom), CDPoint(in.left, in.bottom)};
    CDPoint p;
    ToSkewedAxes(corners[0], p, mirrored);
    double minX = p.x, maxX = p.x, minY = p.y, maxY = p.y;
    for (int i = 1; i < 4; ++i) {
        ToSkewedAxes(corners[i], p, mirrored);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The y axis points up: the top is the greater y.
    out.left = minX;
    out.right = maxX;
    out.bottom = minY;
    out.top = maxY;
}

// Multiplies the spacing by new over old: a grid of 10 going from factor 1 to 2 becomes 20. An old
// factor of zero leaves the spacing unchanged.
void CDrawSet::RescaleSpacing(double oldFactor, double newFactor)
{
    if (oldFactor == 0.0)
        return;
    const double f = newFactor / oldFactor;
    m_gridX *= f;
    m_gridY *= f;
    m_stepX *= f;
    m_stepY *= f;
}

// Returns the slot after the last used one, not the first gap: with slot 2 free but slot 7 used
// and the rest free after it, the result is 8. An empty table gives 0, and a used last slot gives
// -1 even if earlier ones are free.
int CDrawSet::FirstFreeCustomColour() const
{
    if (m_customColours[kCustomColourCount - 1] != kFreeCustomColour)
        return -1;
    for (int i = kCustomColourCount - 1; i >= 0; --i)
        if (m_customColours[i] != kFreeCustomColour)
            return i + 1;
    return 0;
}

void CDrawSet::MergeCustomColours(const CDrawSet& other)
{
    if (IsMillingEdition())
        return;
    int slot = FirstFreeCustomColour();
    for (COLORREF colour : other.m_customColours) {
        if (slot == -1)
            break;
        // The search covers colours added earlier in this loop, so a colour repeated in the other
        // set is taken once.
        if (colour == kFreeCustomColour ||
            std::find(m_customColours.begin(), m_customColours.end(), colour) != m_customColours.end())
            continue;
        m_customColours[slot] = colour;
        slot = FirstFreeCustomColour();
    }
}

// Returns how many colours were really added; duplicates, free-slot values and colours that find
// no room are not counted.
int CDrawSet::AddCustomColours(const std::vector<COLORREF>& colours)
{
    if (IsMillingEdition())
        return 0;
    int added = 0;
    for (COLORREF colour : colours) {
        const int slot = FirstFreeCustomColour();
        if (slot == -1)
            break;
        // Drops the high byte so that equal colours compare equal: 0x02FF0000 becomes 0xFF0000.
        colour &= 0xFFFFFF;
        if (colour == kFreeCustomColour ||
            std::find(m_customColours.begin(), m_customColours.end(), colour) != m_customColours.end())
            continue;
        m_customColours[static_cast<std::size_t>(slot)] = colour;
        ++added;
    }
    return added;
}

void CDrawSet::SetDefaultCustomColours()
{
    m_customColours = IsMillingEdition() ? kMillingColours : kOtherColours;
}

void CDrawSet::SerializeEx(CArchive& ar, int abortMode, int* abortFlag, int loadColours)
{
    // Store and Load dereference the flag without a test, so they take the one ArchiveRecord hands
    // them, not the caller's pointer, which can be null.
    ArchiveRecord(ar, abortMode, abortFlag, [&](int* flag) { Store(ar, abortMode, flag); },
                  [&](int* flag) { Load(ar, abortMode, flag, loadColours); });
}

void CDrawSet::Store(CArchive& ar, int abortMode, int* abortFlag)
{
    // The save level picks the record version, and later fields are written only if that version
    // has them. Order and widths here must match Load, or everything after the difference is
    // misread.
    const WORD version = kDrawSetVersionByLevel[CurrentSaveLevel()];
    ar << version;
    m_units.SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    if (version >= kDrawSetVersionDeviceSheet)
        ar << static_cast<WORD>(m_layoutSource);
    m_sheet.SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    if (version >= kDrawSetVersionDeviceSheet) {
        m_deviceSheet.SerializeEx(ar, abortMode, abortFlag);
        if (*abortFlag)
            return;
    }
    m_attach.SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    m_origin.SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    // Two flags share a byte, origin in the high four bits and grid in the low four: both at 1
    // give 0x11. Each must therefore fit in 0 to 15.
    ar << static_cast<BYTE>(((m_originVisible & 0x0F) << 4) | (m_gridVisible & 0x0F));
    ar << static_cast<BYTE>(m_gridLock) << static_cast<BYTE>(m_stepLock);
    ar << m_gridX << m_gridY << m_stepX << m_stepY << m_xAxisAngle << m_yAxisAngle << m_xAxisRad << m_yAxisRad;
    ar << static_cast<WORD>(m_gridAngleKind) << static_cast<WORD>(m_coordKind) << static_cast<WORD>(m_gridStyle)
       << static_cast<WORD>(m_gridMinDensity);
    ar << static_cast<BYTE>(m_gridInFront) << static_cast<DWORD>(m_gridColour);
    if (version >= kDrawSetVersionDeviceSheet)
        ar << static_cast<BYTE>(m_showStep) << static_cast<WORD>(m_stepStyle)
           << static_cast<DWORD>(m_stepColour);
    ar << m_scaleName << m_scaleNum << m_scaleDen;
    ar << static_cast<BYTE>(m_radialLock) << m_radialStart << m_radialStep << static_cast<BYTE>(m_radialLinesOnly);
    for (COLORREF c : m_customColours)
        ar << static_cast<DWORD>(c);
    PollAbort(abortMode, abortFlag);
}

void CDrawSet::Load(CArchive& ar, int abortMode, int* abortFlag, int loadColours)
{
    // Fields that an older version lacks keep these application defaults, so this must come before
    // any reading.
    SetDefaults(1);
    const WORD version = ReadSchema(ar, kDrawSetVersionFirst, kDrawSetVersionNewest, this);
    m_units.SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    if (version >= kDrawSetVersionDeviceSheet)
        m_layoutSource = ReadWord(ar);
    m_sheet.SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    // Only the sheet in use is stored. It is copied back to the board or drawing sheet it came
    // from, and the other one returns to its default.
    if (m_layoutSource != 0) {
        m_boardSheet.Copy(m_sheet);
        m_drawingSheet.Init(1);
    } else {
        m_drawingSheet.Copy(m_sheet);
        m_boardSheet.InitBoardDefault();
    }
    if (version >= kDrawSetVersionDeviceSheet) {
        m_deviceSheet.SerializeEx(ar, abortMode, abortFlag);
        if (*abortFlag)
            return;
    } else if (m_sheet.m_kind == kSheetDevice) {
        // Older records have no separate device sheet, so one is recovered when the sheet in use
        // was of that kind; otherwise the default stays.
        m_deviceSheet.Copy(m_sheet);
    }
    m_attach.SerializeEx(ar, abortMode, abortFlag);
    if (*abortFlag)
        return;
    if (version >= kDrawSetVersionOrigin) {
        m_origin.SerializeEx(ar, abortMode, abortFlag);
        if (*abortFlag)
            return;
    }
    if (version >= kDrawSetVersionViewFlags) {
        const int flags = ReadByte(ar);
        m_originVisible = flags >> 4;
        m_gridVisible = flags & 0x0F;
        m_gridLock = ReadByte(ar);
        m_stepLock = ReadByte(ar);
    }
    ar >> m_gridX >> m_gridY >> m_stepX >> m_stepY >> m_xAxisAngle >> m_yAxisAngle >> m_xAxisRad >> m_yAxisRad;
    // The grid is laid and snapped to from these: beyond the coordinate range they overflow.
    RequireWithinRange({m_gridX, m_gridY, m_stepX, m_stepY, m_xAxisAngle, m_yAxisAngle, m_xAxisRad, m_yAxisRad});
    m_gridAngleKind = ReadWord(ar);
    m_coordKind = ReadWord(ar);
    m_gridStyle = ReadWord(ar);
    m_gridMinDensity = ReadWord(ar);
    // The grid style names a string of a five-entry table.
    CheckStoredIndex(m_gridStyle, kGridDots, kGridLines);
    // An older record still holding the former default density moves to the present default; any
    // other stored density is kept.
    if (version < kDrawSetVersionDeviceSheet && m_gridMinDensity == kGridMinDensityOldDefault)
        m_gridMinDensity = kGridMinDensityDefault;
    m_gridInFront = ReadByte(ar);
    DWORD colour = 0;
    ar >> colour;
    m_gridColour = colour;
    if (version >= kDrawSetVersionShowStep) {
        m_showStep = ReadByte(ar);
        m_stepStyle = ReadWord(ar);
        DWORD stepColour = 0;
        ar >> stepColour;
        m_stepColour = stepColour;
    }
    ar >> m_scaleName >> m_scaleNum >> m_scaleDen;
    if (version >= kDrawSetVersionViewFlags)
        m_radialLock = ReadByte(ar);
    ar >> m_radialStart >> m_radialStep;
    RequireWithinRange({m_radialStart, m_radialStep});
    if (version >= kDrawSetVersionColours) {
        m_radialLinesOnly = ReadByte(ar);
        for (COLORREF& c : m_customColours) {
            ar >> colour;
            c = colour;
        }
    } else {
        SetDefaultCustomColours();
    }
    // The colour dialog's saved colours are static, so this changes what later colour dialogs
    // offer, not just this record.
    if (loadColours)
        std::copy(m_customColours.begin(), m_customColours.end(), CColorDialog::clrSavedCustom.begin());
    // Comes after the last field is read, since stored values would otherwise undo the limits.
    ApplyEditionLimits();
    PollAbort(abortMode, abortFlag);
}
