/*
 * Keeps the unit lists of a set and the current choice in each, and uses them to turn internal
 * values into text. A choice is an index into its list, so the lists must be filled before
 * anything is selected; selecting by id goes through the id's name, and a name that is not found
 * selects the first element. The format methods fetch the current unit and a precision and hand
 * them the value with the shared number display. Storing writes the chosen elements themselves,
 * and loading reads them into temporaries whose ids select from the lists already present.
 */
#include "foundation/units.h"

#include "foundation/appsettings.h"
#include "foundation/precision.h"
#include "foundation/recordschema.h"
#include "foundation/unitangle.h"
#include "foundation/unitids.h"
#include "foundation/unitlength.h"
#include "foundation/unitsettings.h"
#include "foundation/unittexts.h"

IMPLEMENT_SERIAL(CUnits, CKVObject, 1)

namespace {

// Version 1 (the oldest save format) lacks the pad-hole flag.
constexpr WORD kUnitsVersionNoPadHole = 1;
// The version written for current saves; the loader also takes the older one and fills in the flag
// it lacks.
constexpr WORD kUnitsVersion = 2;

// Machine languages whose feeds are given per minute.
constexpr int kPerMinuteLanguages[] = {9, 10, 11, 12, 13, 17, 18, 19, 22};

// The fixed defaults of a new set.
constexpr int kFixedLengthUnit = IDU_MILLIMETRES;
constexpr int kFixedLengthPrecision = IDP_DECIMALS_2;
constexpr int kFixedAngleUnit = IDU_DEGREES;
constexpr int kFixedOrientation = IDU_ORIENT_ANTICLOCKWISE;
constexpr int kFixedAnglePrecision = IDP_DECIMALS_2;
constexpr int kFixedFeedUnit = IDU_MM_PER_SECOND;
constexpr int kFixedFeedPrecision = IDP_DECIMALS_0;
constexpr int kFixedAreaUnit = IDU_SQ_MILLIMETRES;
constexpr int kFixedAreaPrecision = IDP_DECIMALS_2;
constexpr char kFixedDecimalChar = '.';

// What the id getters give when the list has no current element.
constexpr int kNoLengthUnitId = 0;
// The precision getters for lengths, angles, feeds and areas share this fallback.
constexpr int kNoPrecisionId = IDP_DECIMALS_2;

// Precisions of the millimetre-or-inch forms.
constexpr int kMmPrecision = IDP_DECIMALS_2;
constexpr int kInchPrecision = IDP_DECIMALS_3;
constexpr int kMmFixedPrecision = IDP_DECIMALS_3;
constexpr int kInchFixedPrecision = IDP_DECIMALS_4;
// Used for millimetres and inches alike, unlike the pairs above.
constexpr int kFinePrecision = IDP_DECIMALS_7;

// The index of the last element whose long name is the text, else 0.
template <class List>
int IndexByName(const List& list, const CString& name)
{
    // Zero is also a valid index, so a caller cannot tell a miss from a match on the first
    // element. The selectors rely on this: an unknown name falls back to the first entry instead
    // of leaving an old index in place.
    int found = 0;
    for (int i = 0; i < list.GetSize(); ++i)
        if (UnitString(list.GetAt(i)->GetId()) == name)
            found = i;
    return found;
}

// The id of the last element (searching backwards) whose long name is the text, else 0.
template <class List>
int IdByName(const List& list, const CString& name)
{
    // Going backwards returns the last match, the same element that IndexByName picks when two
    // share a name.
    for (int i = list.GetSize() - 1; i >= 0; --i)
        if (UnitString(list.GetAt(i)->GetId()) == name)
            return list.GetAt(i)->GetId();
    return 0;
}

template <class List>
int IdAt(const List& list, int index, int none)
{
    // A null element is turned into the caller's fallback id, which lets the getters answer on a
    // set whose lists are still empty.
    const auto* item = list.GetAt(index);
    return item ? item->GetId() : none;
}

template <class List>
CString NameAt(const List& list, int index)
{
    const auto* item = list.GetAt(index);
    return item ? UnitString(item->GetId()) : CString();
}

// The list is searched before the name is looked up, so an id that this set does not offer gives
// an empty text even if the id has a name elsewhere.
template <class List>
CString NameById(const List& list, int id)
{
    for (int i = 0; i < list.GetSize(); ++i)
        if (list.GetAt(i)->GetId() == id)
            return UnitString(id);
    return {};
}

// The flag is optional; a null pointer counts as not aborted.
bool Aborted(const int* abortFlag) { return abortFlag && *abortFlag; }

} // namespace

// ---- filling

void CUnits::Rebuild(BOOL includePoints)
{
    // Which length and angle units are offered depends on the application settings, while the
    // other lists are filled without any setting. The point-size choice affects the length list
    // only.
    const CKVUnitSettings& settings = UnitSettings();
    m_lengthUnits.Fill(settings.m_lengthUnitSet, includePoints);
    m_angleUnits.Fill(settings.m_angleUnitSet);
    m_orientations.Fill();
    m_feedUnits.Fill();
    m_areaUnits.Fill();
    m_precisions.Fill();
    // Selection has to come last, since the indexes held from before may not fit the refilled
    // lists.
    SelectDefaults(TRUE);
}

// Applies either the application's defaults or the fixed ones to the lists as they stand. It fills
// nothing, so a default unit that the length or angle list does not offer ends up as that list's
// first element.
void CUnits::SelectDefaults(BOOL fromApplication)
{
    if (fromApplication) {
        const CKVUnitSettings& s = UnitSettings();
        SelectLengthUnitById(s.m_defaultLengthUnit);
        SelectLengthPrecisionById(s.m_defaultLengthPrecision);
        SelectAngleUnitById(s.m_defaultAngleUnit);
        SelectOrientationById(s.m_defaultOrientation);
        SelectAnglePrecisionById(s.m_defaultAnglePrecision);
        SelectFeedUnitById(s.m_defaultFeedUnit);
        SelectFeedPrecisionById(s.m_defaultFeedPrecision);
        SelectAreaUnitById(s.m_defaultAreaUnit);
        SelectAreaPrecisionById(s.m_defaultAreaPrecision);
        m_display.m_decimalChar = s.m_decimalPoint;
    } else {
        SelectLengthUnitById(kFixedLengthUnit);
        SelectLengthPrecisionById(kFixedLengthPrecision);
        SelectAngleUnitById(kFixedAngleUnit);
        SelectOrientationById(kFixedOrientation);
        SelectAnglePrecisionById(kFixedAnglePrecision);
        SelectFeedUnitById(kFixedFeedUnit);
        SelectFeedPrecisionById(kFixedFeedPrecision);
        SelectAreaUnitById(kFixedAreaUnit);
        SelectAreaPrecisionById(kFixedAreaPrecision);
        m_display.m_decimalChar = kFixedDecimalChar;
    }
    // These three are set the same way from either source. Stripping of trailing zeros is not
    // touched here and keeps its earlier value.
    m_padHoleAlwaysMm = TRUE;
    m_display.m_showUnit = TRUE;
    m_display.m_showLeadingZero = TRUE;
}

// Sets up the length, angle, orientation, area and precision choices of this set from another one,
// except that the length unit becomes point sizes. The feed list and feed choices are neither
// filled nor copied.
void CUnits::CopyForPointSizes(const CUnits& other)
{
    const CKVUnitSettings& settings = UnitSettings();
    // Points are requested explicitly because the selection below finds them only if the list
    // contains them; otherwise it would settle on the first length unit.
    m_lengthUnits.Fill(settings.m_lengthUnitSet, TRUE);
    m_angleUnits.Fill(settings.m_angleUnitSet);
    m_orientations.Fill();
    m_areaUnits.Fill();
    m_precisions.Fill();
    SelectLengthUnitById(IDU_POINT_SIZES);
    // Choices travel as ids rather than indexes, because the two sets may offer different units
    // and the same index could then mean another one.
    SelectLengthPrecisionById(other.GetLengthPrecisionId());
    SelectAngleUnitById(other.GetAngleUnitId());
    SelectOrientationById(other.GetOrientationId());
    SelectAnglePrecisionById(other.GetAnglePrecisionId());
    SelectAreaUnitById(other.GetAreaUnitId());
    SelectAreaPrecisionById(other.GetAreaPrecisionId());
    // Only the decimal character follows the other set. The leading zero, the stripping of zeros
    // and the pad-hole flag stay as they are in this set.
    m_display.m_decimalChar = other.m_display.m_decimalChar;
    m_display.m_showUnit = TRUE;
}

// ---- selection

void CUnits::SelectLengthUnitByName(const CString& name) { m_curLengthUnit = IndexByName(m_lengthUnits, name); }
// The id is translated to its name and then matched by name, so ids that share a name select the
// same element. The other selectors by id work the same way.
void CUnits::SelectLengthUnitById(int id) { SelectLengthUnitByName(UnitString(id)); }
// Lengths, angles, feeds and areas share the one precision list, and each keeps its own index into
// it.
void CUnits::SelectLengthPrecisionByName(const CString& name) { m_curLengthPrecision = IndexByName(m_precisions, name); }
void CUnits::SelectLengthPrecisionById(int id) { SelectLengthPrecisionByName(UnitString(id)); }
void CUnits::SelectAngleUnitByName(const CString& name) { m_curAngleUnit = IndexByName(m_angleUnits, name); }
void CUnits::SelectAngleUnitById(int id) { SelectAngleUnitByName(UnitString(id)); }
void CUnits::SelectAnglePrecisionByName(const CString& name) { m_curAnglePrecision = IndexByName(m_precisions, name); }
void CUnits::SelectAnglePrecisionById(int id) { SelectAnglePrecisionByName(UnitString(id)); }
void CUnits::SelectOrientationByName(const CString& name) { m_curOrientation = IndexByName(m_orientations, name); }
void CUnits::SelectOrientationById(int id) { SelectOrientationByName(UnitString(id)); }
void CUnits::SelectFeedUnitByName(const CString& name) { m_curFeedUnit = IndexByName(m_feedUnits, name); }
void CUnits::SelectFeedUnitById(int id) { SelectFeedUnitByName(UnitString(id)); }
void CUnits::SelectFeedPrecisionById(int id) { m_curFeedPrecision = IndexByName(m_precisions, UnitString(id)); }
void CUnits::SelectAreaUnitByName(const CString& name) { m_curAreaUnit = IndexByName(m_areaUnits, name); }
void CUnits::SelectAreaUnitById(int id) { SelectAreaUnitByName(UnitString(id)); }
void CUnits::SelectAreaPrecisionById(int id) { m_curAreaPrecision = IndexByName(m_precisions, UnitString(id)); }

void CUnits::SelectDefaultFeedUnit(int machineLanguage, BOOL metric)
{
    // The machine language matters only for metric output: language 9 gives millimetres per
    // minute, and one outside the table gives millimetres per second. Without metric both give
    // inches per minute.
    bool perMinute = false;
    for (int language : kPerMinuteLanguages)
        perMinute = perMinute || language == machineLanguage;
    if (!metric)
        SelectFeedUnitById(IDU_INCHES_PER_MINUTE);
    else
        SelectFeedUnitById(perMinute ? IDU_MM_PER_MINUTE : IDU_MM_PER_SECOND);
}

// ---- queries

int CUnits::GetLengthUnitId() const { return IdAt(m_lengthUnits, m_curLengthUnit, kNoLengthUnitId); }
int CUnits::GetLengthPrecisionId() const { return IdAt(m_precisions, m_curLengthPrecision, kNoPrecisionId); }
int CUnits::GetAngleUnitId() const { return IdAt(m_angleUnits, m_curAngleUnit, IDU_DEGREES); }
int CUnits::GetAnglePrecisionId() const { return IdAt(m_precisions, m_curAnglePrecision, kNoPrecisionId); }
int CUnits::GetOrientationId() const { return IdAt(m_orientations, m_curOrientation, IDU_ORIENT_ANTICLOCKWISE); }
int CUnits::GetFeedUnitId() const { return IdAt(m_feedUnits, m_curFeedUnit, IDU_MM_PER_SECOND); }
int CUnits::GetFeedPrecisionId() const { return IdAt(m_precisions, m_curFeedPrecision, kNoPrecisionId); }
int CUnits::GetAreaUnitId() const { return IdAt(m_areaUnits, m_curAreaUnit, IDU_SQ_MILLIMETRES); }
int CUnits::GetAreaPrecisionId() const { return IdAt(m_precisions, m_curAreaPrecision, kNoPrecisionId); }

// With no current element these names are empty, whereas the id getters above return a fallback
// id.
CString CUnits::GetLengthUnitName() const { return NameAt(m_lengthUnits, m_curLengthUnit); }
CString CUnits::GetAngleUnitName() const { return NameAt(m_angleUnits, m_curAngleUnit); }
CString CUnits::GetOrientationName() const { return NameAt(m_orientations, m_curOrientation); }
CString CUnits::GetLengthPrecisionName() const { return NameAt(m_precisions, m_curLengthPrecision); }
CString CUnits::GetAnglePrecisionName() const { return NameAt(m_precisions, m_curAnglePrecision); }
CString CUnits::GetPrecisionNameAt(int index) const { return NameAt(m_precisions, index); }
CString CUnits::GetLengthUnitNameById(int id) const { return NameById(m_lengthUnits, id); }
CString CUnits::GetAngleUnitNameById(int id) const { return NameById(m_angleUnits, id); }
CString CUnits::GetPrecisionNameById(int id) const { return NameById(m_precisions, id); }

// Returns 0 when the list has no such name, so the result needs checking before it is used as an
// id.
int CUnits::FindLengthUnitIdByName(const CString& name) const { return IdByName(m_lengthUnits, name); }
int CUnits::FindAngleUnitIdByName(const CString& name) const { return IdByName(m_angleUnits, name); }
int CUnits::FindPrecisionIdByName(const CString& name) const { return IdByName(m_precisions, name); }

BOOL CUnits::IsMetricLength() const
{
    // This depends on the numeric order of the ids: whatever lies from inches to miles is
    // non-metric, and whatever lies outside counts as metric. A new length unit needs an id on the
    // proper side of that range.
    const int id = GetLengthUnitId();
    return !(id >= IDU_INCHES && id <= IDU_MILES);
}

BOOL CUnits::HasLengthUnitNames(int id) const
{
    for (int i = 0; i < m_lengthUnits.GetSize(); ++i) {
        const CLengthUnit* unit = m_lengthUnits.GetAt(i);
        // Both conditions must hold for the same element, so an id the set does not offer gives
        // FALSE just like a unit without names.
        if (unit->GetId() == id && unit->GetNameCount() > 0)
            return TRUE;
    }
    return FALSE;
}

// ---- formatting

void CUnits::FormatLength(double mm, CString& text) const
{
    // Cleared first so that a set without a current unit gives an empty text instead of the
    // caller's old content.
    text.Empty();
    if (const CLengthUnit* unit = CurrentLengthUnit())
        unit->FormatFromInternal(mm, text, m_precisions.GetAt(m_curLengthPrecision), m_display);
}

void CUnits::FormatPoint(double xMm, double yMm, CString& text) const
{
    // Each coordinate needs its own string, because FormatLength empties the one it is given.
    CString x;
    CString y;
    FormatLength(xMm, x);
    FormatLength(yMm, y);
    // A decimal comma would run into a comma between the values.
    const char* separator = m_display.m_decimalChar == ',' ? "; " : ", ";
    text = x + separator + y;
}

void CUnits::FormatLengthFull(double mm, CString& text) const
{
    text.Empty();
    // Without a precision object the set's length precision has no say in the digits; the unit's
    // own formatting decides them.
    if (const CLengthUnit* unit = CurrentLengthUnit())
        unit->FormatFromInternal(mm, text, nullptr, m_display);
}

void CUnits::FormatLengthWithPrecision(double mm, int precisionId, CString& text) const
{
    text.Empty();
    // A temporary precision serves this call alone, so the id need not be in the set's list and
    // the current choice stays as it was.
    const CPrecision precision(precisionId);
    if (const CLengthUnit* unit = CurrentLengthUnit())
        unit->FormatFromInternal(mm, text, &precision, m_display);
}

void CUnits::FormatInLengthUnit(double value, CString& text) const
{
    text.Empty();
    // The value is already in the current unit, so Format is called directly and the conversion
    // from millimetres is skipped. With inches current, 25.4 stays 25.4 here, while FormatLength
    // turns it into 1.
    if (const CLengthUnit* unit = CurrentLengthUnit())
        unit->Format(value, text, nullptr, m_display);
}

// Shared by both direction formatters. A direction is a position on the circle, so it is measured
// from the orientation's zero and in its sense before the unit converts it.
void CUnits::FormatDirectionWith(double direction, const CPrecision* precision, CString& text) const
{
    text.Empty();
    const CAngleUnit* unit = CurrentAngleUnit();
    if (!unit)
        return;
    double value = direction;
    // Units that do not apply the orientation receive the direction unchanged, without the wrap.
    if (unit->AppliesOrientation()) {
        if (const CAngleOrient* orient = CurrentOrientation()) {
            const double zero = orient->GetZeroDirection();
            // With the zero at 90 and clockwise counting, direction 0 becomes 90 - 0 = 90, and
            // direction 180 becomes 90 - 180 = -90.
            value = orient->IsClockwise() ? zero - value : value - zero;
        }
        // The subtraction can leave the circle, so -90 is brought back to 270. The wrap also
        // applies when there is no current orientation.
        value = WrapDegrees360(value);
    }
    unit->FormatFromInternal(value, text, precision, m_display);
}

void CUnits::FormatDirection(double direction, CString& text) const
{
    FormatDirectionWith(direction, m_precisions.GetAt(m_curAnglePrecision), text);
}

void CUnits::FormatDirectionWithPrecision(double direction, int precisionId, CString& text) const
{
    const CPrecision precision(precisionId);
    FormatDirectionWith(direction, &precision, text);
}

const CAngleUnit* CUnits::AngleAmountUnit() const
{
    const CAngleUnit* unit = CurrentAngleUnit();
    // Degrees are taken by position, not looked up by id, so the angle list has to keep them as
    // its first element.
    if (unit && unit->GetId() == IDU_BEARING)
        return m_angleUnits.GetAt(0);
    return unit;
}

// An angle here is an amount of turn, not a direction: the orientation's zero is not subtracted
// and nothing is wrapped, so 450 degrees remains 450.
void CUnits::FormatAngleWith(double degrees, const CPrecision* precision, BOOL signedAngle, CString& text) const
{
    text.Empty();
    const CAngleUnit* unit = AngleAmountUnit();
    if (!unit)
        return;
    double value = degrees;
    if (signedAngle && unit->AppliesOrientation()) {
        const CAngleOrient* orient = CurrentOrientation();
        // Internal angles are positive anticlockwise, so under a clockwise orientation a signed 30
        // is shown as -30. Unsigned callers pass FALSE and skip this.
        if (orient && orient->IsClockwise())
            value = -value;
    }
    unit->FormatFromInternal(value, text, precision, m_display);
}

void CUnits::FormatAngle(double degrees, CString& text) const
{
    FormatAngleWith(degrees, m_precisions.GetAt(m_curAnglePrecision), FALSE, text);
}

void CUnits::FormatAngleWithPrecision(double degrees, int precisionId, CString& text) const
{
    const CPrecision precision(precisionId);
    FormatAngleWith(degrees, &precision, FALSE, text);
}

void CUnits::FormatSignedAngle(double degrees, CString& text) const
{
    // Differs from FormatAngle only in the TRUE, which lets a clockwise orientation flip the sign.
    FormatAngleWith(degrees, m_precisions.GetAt(m_curAnglePrecision), TRUE, text);
}

void CUnits::FormatSignedAngleWithPrecision(double degrees, int precisionId, CString& text) const
{
    const CPrecision precision(precisionId);
    FormatAngleWith(degrees, &precision, TRUE, text);
}

void CUnits::FormatFeed(double mmPerSecond, CString& text) const
{
    text.Empty();
    // The display is copied so that the unit can be forced on for this text without changing the
    // set's own setting.
    CNumberDisplay display(m_display);
    display.m_showUnit = TRUE;
    if (const CFeedUnit* unit = m_feedUnits.GetAt(m_curFeedUnit))
        unit->FormatFromInternal(mmPerSecond, text, m_precisions.GetAt(m_curFeedPrecision), display);
}

void CUnits::FormatFeedNoUnit(double mmPerSecond, CString& text) const
{
    text.Empty();
    CNumberDisplay display(m_display);
    // The unit is forced off even when the set shows units; the rest of the display still follows
    // the set.
    display.m_showUnit = FALSE;
    if (const CFeedUnit* unit = m_feedUnits.GetAt(m_curFeedUnit))
        unit->FormatFromInternal(mmPerSecond, text, m_precisions.GetAt(m_curFeedPrecision), display);
}

namespace {

void FormatMmOrInchWith(double mm, BOOL metric, int precisionId, const CNumberDisplay& setDisplay, CString& text)
{
    // The unit is shown whatever the set says, while the decimal character and the zero handling
    // still come from its display. Temporary unit objects do the conversion, so neither the
    // current length unit nor the contents of the list matters: 25.4 mm is written as 25.4 or as 1
    // inch.
    CNumberDisplay display(setDisplay);
    display.m_showUnit = TRUE;
    const CPrecision precision(precisionId);
    if (metric)
        Cmm().FormatFromInternal(mm, text, &precision, display);
    else
        Cin().FormatFromInternal(mm, text, &precision, display);
}

} // namespace

void CUnits::FormatMmOrInch(double mm, BOOL metric, CString& text) const
{
    FormatMmOrInchWith(mm, metric, metric ? kMmPrecision : kInchPrecision, m_display, text);
}

void CUnits::FormatMmOrInchFixed(double mm, BOOL metric, CString& text) const
{
    // One decimal more than FormatMmOrInch in either system: three for millimetres and four for
    // inches.
    FormatMmOrInchWith(mm, metric, metric ? kMmFixedPrecision : kInchFixedPrecision, m_display, text);
}

void CUnits::FormatMmOrInchFine(double mm, BOOL fine, BOOL metric, CString& text) const
{
    // The fine choice outranks the system, giving seven decimals in both; without it the result
    // equals that of FormatMmOrInch.
    const int precision = fine ? kFinePrecision : (metric ? kMmPrecision : kInchPrecision);
    FormatMmOrInchWith(mm, metric, precision, m_display, text);
}

void CUnits::FormatMmOrInchWithPrecision(double mm, BOOL metric, int precisionId, CString& text) const
{
    FormatMmOrInchWith(mm, metric, precisionId, m_display, text);
}

void CUnits::FormatNumber(double value, CString& text) const
{
    // The number is written without regard to the display, so the set's decimal character has to
    // be put in afterwards. No unit and no chosen precision are involved.
    text = CGenUnit::FormatFullPrecision(value);
    CGenUnit::ApplyDecimalChar(text, m_display);
}

// A double holds each 32-bit integer exactly, so the detour loses nothing.
void CUnits::FormatInt(int value, CString& text) const { FormatNumber(static_cast<double>(value), text); }

// ---- storing

void CUnits::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        // The version is chosen before anything is written, because it also decides whether the
        // pad-hole byte ends the record.
        const WORD version = AppSettings().m_saveAsVersion == 0 ? kUnitsVersionNoPadHole : kUnitsVersion;
        ar << version;
        // Every stored choice writes its own form; a set with an empty list writes a stand-in
        // with the getter's default id, so that the record keeps its layout.
        CLengthUnit lengthStandIn;
        CAngleUnit angleStandIn;
        CAreaUnit areaStandIn;
        // The getters supply these ids, so a missing precision is stored as the same fallback that
        // callers of the set would see.
        CPrecision lengthPrecisionStandIn(GetLengthPrecisionId());
        CPrecision anglePrecisionStandIn(GetAnglePrecisionId());
        CPrecision areaPrecisionStandIn(GetAreaPrecisionId());
        CAngleOrient orientStandIn(GetOrientationId(), CAngleOrient::kAnticlockwiseZero, FALSE);
        // The order of this array is the file layout and must match the order of the reads below.
        // Feed unit and feed precision are not part of the record, so loading leaves them as they
        // were.
        CKVObject* parts[] = {
            m_lengthUnits.GetAt(m_curLengthUnit) ? static_cast<CKVObject*>(m_lengthUnits.GetAt(m_curLengthUnit)) : &lengthStandIn,
            m_precisions.GetAt(m_curLengthPrecision) ? m_precisions.GetAt(m_curLengthPrecision) : &lengthPrecisionStandIn,
            m_angleUnits.GetAt(m_curAngleUnit) ? static_cast<CKVObject*>(m_angleUnits.GetAt(m_curAngleUnit)) : &angleStandIn,
            m_precisions.GetAt(m_curAnglePrecision) ? m_precisions.GetAt(m_curAnglePrecision) : &anglePrecisionStandIn,
            m_orientations.GetAt(m_curOrientation) ? m_orientations.GetAt(m_curOrientation) : &orientStandIn,
            m_areaUnits.GetAt(m_curAreaUnit) ? static_cast<CKVObject*>(m_areaUnits.GetAt(m_curAreaUnit)) : &areaStandIn,
            m_precisions.GetAt(m_curAreaPrecision) ? m_precisions.GetAt(m_curAreaPrecision) : &areaPrecisionStandIn,
            &m_display,
        };
        for (CKVObject* part : parts) {
            part->SerializeEx(ar, abortMode, abortFlag);
            // An abort ends the record at the part reached, without the parts that follow.
            if (Aborted(abortFlag))
                return;
        }
        // The flag goes last, which leaves the layout before it the same in both versions.
        if (version >= kUnitsVersion)
            ar << static_cast<BYTE>(m_padHoleAlwaysMm);
        return;
    }

    const WORD version = ReadSchema(ar, kUnitsVersionNoPadHole, kUnitsVersion, this);
    // Each stored choice is read into a temporary whose id selects the set's own element.
    CLengthUnit lengthUnit;
    lengthUnit.SerializeEx(ar, abortMode, abortFlag);
    if (Aborted(abortFlag))
        return;
    // The lists must be filled before loading. A stored unit that this set does not offer selects
    // the first element, and no error is raised.
    SelectLengthUnitById(lengthUnit.GetId());
    CPrecision lengthPrecision;
    lengthPrecision.SerializeEx(ar, abortMode, abortFlag);
    // The check comes before the selection so that an id from an interrupted read is not used.
    // Choices already made stay in force, so an aborted load leaves the set partly changed.
    if (Aborted(abortFlag))
        return;
    SelectLengthPrecisionById(lengthPrecision.GetId());
    CAngleUnit angleUnit;
    angleUnit.SerializeEx(ar, abortMode, abortFlag);
    if (Aborted(abortFlag))
        return;
    SelectAngleUnitById(angleUnit.GetId());
    CPrecision anglePrecision;
    anglePrecision.SerializeEx(ar, abortMode, abortFlag);
    if (Aborted(abortFlag))
        return;
    SelectAnglePrecisionById(anglePrecision.GetId());
    CAngleOrient orient;
    orient.SerializeEx(ar, abortMode, abortFlag);
    if (Aborted(abortFlag))
        return;
    SelectOrientationById(orient.GetId());
    CAreaUnit areaUnit;
    areaUnit.SerializeEx(ar, abortMode, abortFlag);
    if (Aborted(abortFlag))
        return;
    SelectAreaUnitById(areaUnit.GetId());
    CPrecision areaPrecision;
    areaPrecision.SerializeEx(ar, abortMode, abortFlag);
    if (Aborted(abortFlag))
        return;
    SelectAreaPrecisionById(areaPrecision.GetId());
    // The display is read straight into the member, so an abort inside it may leave it partly
    // updated.
    m_display.SerializeEx(ar, abortMode, abortFlag);
    if (Aborted(abortFlag))
        return;
    if (version >= kUnitsVersion) {
        // The flag is stored as a single byte, so it is read through a BYTE; reading a BOOL would
        // take more bytes than were written.
        BYTE padHole = 0;
        ar >> padHole;
        m_padHoleAlwaysMm = padHole;
    } else {
        // Older records have no such byte, so the flag gets the value that SelectDefaults also
        // gives, instead of keeping what the set held before loading.
        m_padHoleAlwaysMm = TRUE;
    }
}
