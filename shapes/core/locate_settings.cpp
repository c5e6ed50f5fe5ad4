// The stored half of the pick and snap records: aperture, shape-kind modes and attach options,
// their presets and their archive forms.
#include <algorithm>
#include <cmath>

#include "foundation/appsettings.h"
#include "foundation/recordschema.h"
#include "platform/base/carchive.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/locate.h"
#include "shapes/core/shape.h"

namespace {

PickEnvironmentSource g_pickSource = nullptr;

// Apertures and attach boxes are given in half percent of the screen height.
constexpr int kScreenHeightShares = 200;

// Versions of the stored records.
constexpr WORD kLocateVersionFlag11 = 2;
constexpr WORD kLocateVersionFlag13 = 3;
constexpr WORD kLocateVersionFlag14 = 4;
constexpr WORD kLocateVersionFlag15 = 5;
constexpr WORD kLocateVersionFlag16 = 6;
constexpr WORD kLocateVersionFlag17 = 7;
constexpr WORD kLocateVersionLast = 8;
// Indexed by SaveLevelIndex. Level 0 writes version 5, which ends at flag 15; level 1 writes 6 and
// adds flag 16; levels 2 and 3 write 8 with flags up to 19.
constexpr WORD kLocateVersionBySaveLevel[4] = {5, 6, 8, 8};

constexpr WORD kAttachVersionOption13 = 2;
constexpr WORD kAttachVersionNodes = 3;
constexpr WORD kAttachVersionAttachOn = 4;
constexpr WORD kAttachVersionPads = 5;
constexpr WORD kAttachVersionLast = 5;
constexpr WORD kAttachVersionOldest = 4;   // written at save level 0

// Mode flags of the two groups of the default preset.
constexpr int kGroupOne[] = {1, 2, 3, 4, 5, 6, 7, 17};
// Together the two groups cover flags 1 to 19 once each. The special flag 20 is in neither, so the
// default preset leaves it off.
constexpr int kGroupTwo[] = {8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19};

WORD SaveLevelIndex()
{
    const WORD level = AppSettings().m_saveAsVersion;
    // Levels above 3 count as 3, which keeps the index inside the four-entry version table.
    return level < 4 ? level : 3;
}

// A flag takes one byte in the archive, so only the low eight bits survive: 256 would be read back
// as 0.
void WriteFlag(CArchive& ar, int v) { ar << static_cast<BYTE>(v); }
int ReadFlag(CArchive& ar)
{
    BYTE b = 0;
    ar >> b;
    return b;
}

}  // namespace

CPickEnvironment PickEnvironment() { return g_pickSource ? g_pickSource() : CPickEnvironment{}; }
// Null brings back the fixed values. Pixel sizes that records have already derived stay as they
// are until SetAperture or SetTargetSize runs again.
void InstallPickEnvironment(PickEnvironmentSource source) { g_pickSource = source; }

// ---- CLocate ---------------------------------------------------------------------------------

void CLocate::SetAperture(int setting)
{
    m_apertureSetting = setting;
    // The division drops the fraction: setting 6 on a height of 1024 gives 6144 / 200 = 30 pixels.
    m_aperturePixels = PickEnvironment().screenHeight * setting / kScreenHeightShares;
}

void CLocate::ClearModes() { m_modes.fill(0); }

void CLocate::SetDefaultModes()
{
    ClearModes();
    for (int f : kGroupOne)
        SetMode(f, TRUE);
    for (int f : kGroupTwo)
        SetMode(f, TRUE);
}

void CLocate::SetDefaultModesNoPoints()
{
    SetDefaultModes();
    // Switches off the single points and free lines modes, which the default preset has just set.
    SetMode(1, FALSE);
    SetMode(2, FALSE);
}

void CLocate::SetBitmapModes(BOOL components)
{
    ClearModes();
    SetMode(13, TRUE);
    SetMode(17, TRUE);
    SetMode(19, components);
}

// Flags outside group two, the special one included, keep their present values.
void CLocate::CopyGroupTwoFrom(const CLocate& other)
{
    for (int f : kGroupTwo)
        SetMode(f, other.Mode(f));
}

namespace {
// Shared by several presets: the listed flags plus all of group two are on. Clearing first makes
// the result independent of the mode set before.
void SetFlagsAndGroupTwo(CLocate& l, std::initializer_list<int> flags)
{
    l.ClearModes();
    for (int f : flags)
        l.SetMode(f, TRUE);
    for (int f : kGroupTwo)
        l.SetMode(f, TRUE);
}
}  // namespace

void CLocate::SetCircleArcModes() { SetFlagsAndGroupTwo(*this, {4, 5}); }

void CLocate::SetCornerModes()
{
    ClearModes();
    for (int f : {3, 9, 12, 13, 19})
        SetMode(f, TRUE);
}

void CLocate::SetClipPathModes()
{
    ClearModes();
    SetMode(18, TRUE);
}

void CLocate::SetStraightModes() { SetFlagsAndGroupTwo(*this, {2, 3}); }
void CLocate::SetLineCircleModes() { SetFlagsAndGroupTwo(*this, {2, 3, 4, 5}); }

void CLocate::SetOutlineModes(BOOL text)
{
    SetLineCircleModes();
    SetMode(6, TRUE);
    SetMode(7, TRUE);
    // Has to follow SetLineCircleModes, which sets flag 10 as part of group two; with text FALSE
    // this line switches it off again.
    SetMode(10, text);
}

void CLocate::SetLineModes() { SetFlagsAndGroupTwo(*this, {3}); }

void CLocate::SetSpecialMode()
{
    ClearModes();
    SetMode(kLocateSpecialMode, TRUE);
}

void CLocate::SetAllCurveModes() { SetFlagsAndGroupTwo(*this, {1, 2, 3, 4, 5}); }

void CLocate::BeginSearch(const CDPoint& point, CDrawParams* context, CDRect* viewRect, BOOL half, int kindValue,
                          double value)
{
    m_context = context;
    m_viewRect = viewRect;
    // Without a context the filter keeps the values it had.
    if (context)
        m_filter = context->m_tolerances;
    m_pick = point;
    // Without a context one pixel counts as one drawing unit.
    const double unitsPerPixel = context ? context->PixelWorldX() : 1.0;
    // The absolute value keeps the box upright when the mapping has a negative scale. With 30
    // pixels at 0.5 units each, a is 15, and half the aperture gives 7.5.
    const double a = std::fabs(m_aperturePixels * unitsPerPixel);
    const double b = half ? a / 2.0 : a;
    m_box = CDRect(point.x - b, point.y + b, point.x + b, point.y - b);
    if (viewRect) {
        m_box.left = std::max(m_box.left, viewRect->left);
        m_box.right = std::min(m_box.right, viewRect->right);
        // Top is the larger y, so it is clipped with min and bottom with max.
        m_box.top = std::min(m_box.top, viewRect->top);
        m_box.bottom = std::max(m_box.bottom, viewRect->bottom);
    }
    // Starts at twice the half side, so a hit in a corner of the box, about 1.41 times b away,
    // still beats the starting value.
    m_best = 2.0 * b;
    m_resultValues = {0, 0, kindValue};
    m_tolerance = unitsPerPixel / 2.0;
    m_callerValue = value;
    // Deletes temporaries that the record still owns from an earlier search; without this their
    // pointers would be lost when a new hit is stored.
    ClearLocated();
    m_memberIndex = 0;
}

CDRect CLocate::ReachBox() const
{
    CDRect reach = m_box;
    // An infinite or undefined distance would spoil the sums below, so the search box alone is
    // returned.
    if (!std::isfinite(m_best))
        return reach;
    // The result is the union of both boxes. For a pick at 0 with an unclipped half side of 15 and
    // a starting best of 30, it runs from -30 to 30; with a best of 4 and a box not yet narrowed,
    // it stays at -15 to 15.
    reach.left = std::min(reach.left, m_pick.x - m_best);
    reach.right = std::max(reach.right, m_pick.x + m_best);
    reach.bottom = std::min(reach.bottom, m_pick.y - m_best);
    reach.top = std::max(reach.top, m_pick.y + m_best);
    return reach;
}

BOOL CLocate::NarrowSearchBox()
{
    BOOL moved = FALSE;
    // With lower set the edge is left or bottom and may only rise; otherwise it may only fall. The
    // box therefore never widens, and an edge already at its limit does not count as moved.
    auto tighten = [&moved](double& edge, double limit, bool lower) {
        if (lower ? limit > edge : limit < edge) {
            edge = limit;
            moved = TRUE;
        }
    };
    tighten(m_box.left, m_pick.x - m_best, true);
    tighten(m_box.right, m_pick.x + m_best, false);
    tighten(m_box.bottom, m_pick.y - m_best, true);
    tighten(m_box.top, m_pick.y + m_best, false);
    return moved;
}

// Moves the result here together with the duty to delete it. The other record must not be this
// one, since its result would be cleared before it is read.
void CLocate::TakeResult(CLocate& other)
{
    ClearLocated();
    // Copies just the CLocateResult part; settings such as aperture, modes and filter stay this
    // record's own.
    static_cast<CLocateResult&>(*this) = other;
    m_shape = other.m_shape;
    m_whole = other.m_whole;
    m_shapeOwned = other.m_shapeOwned;
    m_wholeOwned = other.m_wholeOwned;
    // The other record still points at the shapes, but with its flags at 0 it no longer deletes
    // them. Those pointers are valid only as long as this record keeps its result.
    other.m_shapeOwned = 0;
    other.m_wholeOwned = 0;
}

// Owned temporaries are duplicated so that each record deletes its own copy, while shapes that are
// not owned are shared. The target must be a different record, because it is cleared first.
void CLocate::CopyResultTo(CLocate& other) const
{
    other.ClearLocated();
    static_cast<CLocateResult&>(other) = *this;
    auto copyOf = [](CShape* s, int owned) -> CShape* {
        if (!s || !owned)
            return s;
        return static_cast<CShape*>(s->Duplicate());
    };
    other.m_shape = copyOf(m_shape, m_shapeOwned);
    // If Duplicate gives null, the flag is cleared along with the pointer.
    other.m_shapeOwned = m_shapeOwned && other.m_shape ? 1 : 0;
    // Where container and shape are the same object, the copy keeps them the same, so
    // ClearLocated's test against a double delete still holds there.
    other.m_whole = m_whole == m_shape ? other.m_shape : copyOf(m_whole, m_wholeOwned);
    other.m_wholeOwned = m_wholeOwned && other.m_whole ? 1 : 0;
}

void CLocate::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    // Stands in for a missing flag, so the abort calls below have somewhere to write.
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        // The version follows the save level, and the flags written below must match what the
        // loading branch expects for it.
        const WORD version = kLocateVersionBySaveLevel[SaveLevelIndex()];
        ar << version;
        WriteFlag(ar, m_locateOption);
        ar << static_cast<WORD>(m_apertureSetting);
        for (int f = 1; f <= 10; ++f)
            WriteFlag(ar, Mode(f));
        // Needs no version test: the lowest version written is 5, and flag 11 has been in the
        // record since 2.
        WriteFlag(ar, Mode(11));
        WriteFlag(ar, Mode(12));
        const std::pair<int, WORD> later[] = {{13, kLocateVersionFlag13}, {14, kLocateVersionFlag14},
                                              {15, kLocateVersionFlag15}, {16, kLocateVersionFlag16},
                                              {17, kLocateVersionFlag17}, {18, kLocateVersionLast},
                                              {19, kLocateVersionLast}};
        for (auto [flag, since] : later)
            if (version >= since)
                WriteFlag(ar, Mode(flag));
    } else {
        const WORD version = ReadSchema(ar, 1, kLocateVersionLast, this);
        m_locateOption = ReadFlag(ar);
        WORD aperture = 0;
        ar >> aperture;
        for (int f = 1; f <= 10; ++f)
            SetMode(f, ReadFlag(ar));
        // Flag 11 sits between 10 and 12 in the record, so its version test has to come here;
        // reading a byte that a version 1 record lacks would shift everything after it.
        SetMode(11, version >= kLocateVersionFlag11 ? ReadFlag(ar) : 0);
        SetMode(12, ReadFlag(ar));
        const std::pair<int, WORD> later[] = {{13, kLocateVersionFlag13}, {14, kLocateVersionFlag14},
                                              {15, kLocateVersionFlag15}, {16, kLocateVersionFlag16},
                                              {17, kLocateVersionFlag17}, {18, kLocateVersionLast},
                                              {19, kLocateVersionLast}};
        // Flags that the record is too old to hold are switched off, not left at their earlier
        // value. A version 5 record therefore loads with 16 to 19 off.
        for (auto [flag, since] : later)
            SetMode(flag, version >= since ? ReadFlag(ar) : 0);
        // Only the setting is stored; the pixel size is worked out again for the present screen
        // height.
        SetAperture(aperture);
    }
    PollAbort(abortMode, abortFlag);
}

// ---- CAttach ---------------------------------------------------------------------------------

void CAttach::SetDefaults(BOOL useAppDefaults)
{
    const CPickEnvironment env = PickEnvironment();
    m_attachOn = 0;
    m_endPoints = 1;
    m_midPoints = 0;
    m_nodes = 1;
    // Without the application's defaults, centres are off and the target size is 2.
    m_centres = useAppDefaults ? env.attachCentres : 0;
    m_nearestPoint = 0;
    m_perpendicular = 0;
    m_tangent = 0;
    m_intersection = 0;
    m_constructionPoints = 1;
    m_pads = 1;
    m_includeText = 1;
    m_option13 = 1;
    m_option14 = 1;
    m_spareFlag = 0;
    SetTargetSize(useAppDefaults ? env.attachTargetSize : 2);
}

void CAttach::SetTargetSize(int size)
{
    m_targetSize = size;
    // Size 2 on a height of 1024 gives 2048 / 200 = 10 pixels after the fraction is dropped.
    m_targetPixels = PickEnvironment().screenHeight * size / kScreenHeightShares;
}

void CAttach::ResetIfUnavailable()
{
    if (!PickEnvironment().attachAvailable)
        SetDefaults(TRUE);
}

BOOL CAttach::NarrowSearchBox()
{
    BOOL moved = FALSE;
    // While the best distance is still DBL_MAX the limits lie far outside an ordinary box, so no
    // side moves.
    const double d = m_bestDistance;
    if (m_cursor.x - d > m_box.left) { m_box.left = m_cursor.x - d; moved = TRUE; }
    if (m_cursor.x + d < m_box.right) { m_box.right = m_cursor.x + d; moved = TRUE; }
    if (m_cursor.y - d > m_box.bottom) { m_box.bottom = m_cursor.y - d; moved = TRUE; }
    if (m_cursor.y + d < m_box.top) { m_box.top = m_cursor.y + d; moved = TRUE; }
    return moved;
}

void CAttach::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    int local = 0;
    if (!abortFlag)
        abortFlag = &local;
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        // Level 0 writes version 4, which has no pads byte; the other levels write version 5.
        const WORD version = SaveLevelIndex() == 0 ? kAttachVersionOldest : kAttachVersionLast;
        ar << version;
        WriteFlag(ar, m_attachOn);
        // The order of this list is the stored order and must match the reads in the loading
        // branch.
        for (int v : {m_endPoints, m_midPoints, m_nodes, m_centres, m_nearestPoint, m_perpendicular, m_tangent,
                      m_intersection, m_constructionPoints})
            WriteFlag(ar, v);
        if (version >= kAttachVersionPads)
            WriteFlag(ar, m_pads);
        WriteFlag(ar, m_includeText);
        WriteFlag(ar, m_option13);
        WriteFlag(ar, m_option14);
        ar << static_cast<WORD>(m_targetSize);
    } else {
        const WORD version = ReadSchema(ar, 1, kAttachVersionLast, this);
        // Records before version 4 have no byte for this option, so it keeps the value it had
        // before loading.
        if (version >= kAttachVersionAttachOn)
            m_attachOn = ReadFlag(ar);
        m_endPoints = ReadFlag(ar);
        m_midPoints = ReadFlag(ar);
        // Records before version 3 do not store nodes separately; they take over the end point
        // setting just read.
        m_nodes = version >= kAttachVersionNodes ? ReadFlag(ar) : m_endPoints;
        m_centres = ReadFlag(ar);
        m_nearestPoint = ReadFlag(ar);
        m_perpendicular = ReadFlag(ar);
        m_tangent = ReadFlag(ar);
        m_intersection = ReadFlag(ar);
        m_constructionPoints = ReadFlag(ar);
        // The byte is still read above to keep the archive in step, but its value in these older
        // records is replaced by 1.
        if (version < kAttachVersionNodes)
            m_constructionPoints = 1;
        // Pads are off for a record without the byte, which includes those written at save level
        // 0, although the default is on.
        m_pads = version >= kAttachVersionPads ? ReadFlag(ar) : 0;
        m_includeText = ReadFlag(ar);
        if (version >= kAttachVersionOption13)
            m_option13 = ReadFlag(ar);
        m_option14 = ReadFlag(ar);
        WORD target = 0;
        ar >> target;
        // Set through the method so that the pixel size follows the loaded value.
        SetTargetSize(target);
        // Comes after the last read: the whole record is consumed first, so the archive stands at
        // the right place even when the loaded options are discarded.
        ResetIfUnavailable();
    }
    PollAbort(abortMode, abortFlag);
}
