/*
 * Gives a pen its default colour, widths, speed and force, and stores or reads it as a versioned
 * record. Reading first sets defaults and then overwrites them with what the record holds, so
 * fields that older versions lack still end up with usable values.
 */
#include "output/plotterpen.h"
#include "foundation/recordschema.h"

#include <algorithm>
#include <array>

IMPLEMENT_SERIAL(CPlotterPen, CKVObject, 1)

namespace {

// Pens 0 to 9 have colours of their own; every later pen draws black.
constexpr std::array<COLORREF, 10> kNamedPenColours = {
    RGB(255, 255, 255), // 0 white
    RGB(0, 0, 0),       // 1 black
    RGB(255, 0, 0),     // 2 red
    RGB(0, 255, 0),     // 3 green
    RGB(0, 0, 255),     // 4 blue
    RGB(128, 64, 0),    // 5 brown
    RGB(255, 128, 0),   // 6 orange
    RGB(255, 128, 192), // 7 pink
    RGB(64, 0, 128),    // 8 purple
    RGB(255, 255, 0),   // 9 yellow
};
constexpr double kDefaultDiameter = 0.3;
constexpr double kDefaultWorkingWidth = 0.27;
constexpr double kWorkingWidthShare = 0.9;
constexpr WORD kPenVersion = 3;

} // namespace

// Numbers outside 0 to 255 are treated as pen 1. Pen 3 gives green, while 12 passes the range test
// but lies beyond the ten named colours and gives black.
COLORREF CPlotterPen::DefaultColour(int number)
{
    if (number < 0 || number >= kDefaultPenCount)
        number = 1;
    if (number < static_cast<int>(kNamedPenColours.size()))
        return kNamedPenColours[static_cast<std::size_t>(number)];
    return RGB(0, 0, 0);
}

// Speed is capped at 300 and force raised to at least 30, so a caller passing force 0 gets 30.
void CPlotterPen::SetDefaults(int number, double speed, double force)
{
    m_nNumber = number;
    m_colour = DefaultColour(number);
    m_dDiameter = kDefaultDiameter;
    m_dWorkingWidth = kDefaultWorkingWidth;
    m_dSpeed = std::min(speed, kPenSpeedCeiling);
    m_dForce = std::max(force, kPenForceFloor);
    m_bPenZero = number == 0;
}

// A diameter of 0.5 gives a working width of 0.45. Assigning m_dDiameter directly would leave the
// old working width in place.
void CPlotterPen::SetDiameter(double diameter)
{
    m_dDiameter = diameter;
    m_dWorkingWidth = kWorkingWidthShare * diameter;
}

void CPlotterPen::CopyFrom(const CPlotterPen& other)
{
    static_cast<CPlotterPenValues&>(*this) = other;
}

void CPlotterPen::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kPenVersion << static_cast<WORD>(m_nNumber) << static_cast<LONG>(m_colour) << m_dDiameter
           << m_dWorkingWidth << m_dSpeed << m_dForce << static_cast<BYTE>(m_bPenZero);
    } else {
        const WORD version = ReadSchema(ar, 1, kPenVersion, this);
        // Must come before the reads: a version 1 or 2 record has no force and keeps the 30 set
        // here, and a version 1 record keeps the pen-zero flag FALSE that number 1 gives.
        SetDefaults(1, kPenSpeedCeiling, 0);
        WORD number = 0;
        LONG colour = 0;
        ar >> number >> colour >> m_dDiameter >> m_dWorkingWidth >> m_dSpeed;
        m_nNumber = number;
        m_colour = static_cast<COLORREF>(colour);
        if (version >= 3)
            ar >> m_dForce;
        if (version >= 2) {
            BYTE zero = 0;
            ar >> zero;
            m_bPenZero = zero;
        }
    }
    PollAbort(abortMode, abortFlag);
}
