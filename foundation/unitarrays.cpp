/*
 * Fills the owning lists of units, orientations and precisions that a unit set offers. Each Fill
 * empties its list and then adds new objects in a fixed order, which sets the index GetAt answers
 * to. Pointers taken from a list earlier are therefore dead after Fill.
 */
#include "foundation/unitarrays.h"

#include "foundation/unitangle.h"
#include "foundation/unitarea.h"
#include "foundation/unitfeed.h"
#include "foundation/unitids.h"
#include "foundation/unitlength.h"

namespace {

constexpr int kUnitSetSmall = 1;    // the short lists of the editions
constexpr int kUnitSetMedium = 2;

constexpr int kPrecisionIds[] = {IDP_DECIMALS_0, IDP_DECIMALS_1, IDP_DECIMALS_2, IDP_DECIMALS_3, IDP_DECIMALS_4,
                                 IDP_DECIMALS_5, IDP_DECIMALS_6, IDP_DECIMALS_7, IDP_HALVES, IDP_QUARTERS,
                                 IDP_EIGHTHS, IDP_SIXTEENTHS, IDP_THIRTYSECONDS, IDP_SIXTYFOURTHS, IDP_128THS};

} // namespace

// Sets 1 and 2 give short lists, and includePoints counts only there; any other value gives the
// full list, which always ends with points.
void CLengthUnitArray::Fill(int lengthUnitSet, BOOL includePoints)
{
    RemoveAll();
    // Set 1 without points holds Cmm and Cin; set 2 puts Ccm between them, so Cin moves from index
    // 1 to 2.
    if (lengthUnitSet == kUnitSetSmall || lengthUnitSet == kUnitSetMedium) {
        Add(std::make_unique<Cmm>());
        if (lengthUnitSet == kUnitSetMedium)
            Add(std::make_unique<Ccm>());
        Add(std::make_unique<Cin>());
        if (includePoints)
            Add(std::make_unique<Cpt>());
        return;
    }
    Add(std::make_unique<Cmm>());
    Add(std::make_unique<Ccm>());
    Add(std::make_unique<Cm>());
    Add(std::make_unique<CKm>());
    Add(std::make_unique<Cin>());
    Add(std::make_unique<Cft>());
    Add(std::make_unique<Cftin>());
    Add(std::make_unique<Cyd>());
    Add(std::make_unique<Cydftin>());
    Add(std::make_unique<Cml>());
    Add(std::make_unique<Cpt>());
}

// Set 1 stops after CDeg and CDegMin, set 2 has all but the bearing, and any other value has them
// all.
void CAngleUnitArray::Fill(int angleUnitSet)
{
    RemoveAll();
    Add(std::make_unique<CDeg>());
    if (angleUnitSet == kUnitSetSmall) {
        Add(std::make_unique<CDegMin>());
        return;
    }
    Add(std::make_unique<CMin>());
    Add(std::make_unique<CSec>());
    Add(std::make_unique<CDegMin>());
    Add(std::make_unique<CDegMinSec>());
    Add(std::make_unique<CRad>());
    if (angleUnitSet != kUnitSetMedium)
        Add(std::make_unique<CBearing>());
}

// The only list with two fixed entries whose sense differs: anticlockwise from 0 (east) and
// clockwise from 90 (north).
void CAngleOrientArray::Fill()
{
    RemoveAll();
    Add(std::make_unique<CAngleOrient>(IDU_ORIENT_ANTICLOCKWISE, CAngleOrient::kAnticlockwiseZero, FALSE));
    Add(std::make_unique<CAngleOrient>(IDU_ORIENT_COMPASS, CAngleOrient::kCompassZero, TRUE));
}

void CFeedUnitArray::Fill()
{
    RemoveAll();
    Add(std::make_unique<Cmmps>());
    Add(std::make_unique<Cmmpm>());
    Add(std::make_unique<Cinpm>());
}

void CAreaUnitArray::Fill()
{
    RemoveAll();
    Add(std::make_unique<Csqmm>());
    Add(std::make_unique<Csqcm>());
}

// Follows kPrecisionIds, so index 0 to 7 is also the number of decimals, and the fractions start
// at index 8 with halves.
void CPrecisionArray::Fill()
{
    RemoveAll();
    for (int id : kPrecisionIds)
        Add(std::make_unique<CPrecision>(id));
}
