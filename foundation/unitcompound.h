#pragma once
// Helpers of the compound units, which write a value part by part.
#include "foundation/genunit.h"
#include "foundation/numberdisplay.h"
#include "foundation/precision.h"

namespace unitcompound {

// The part text that means a full next-larger part after rounding (12 inches, 60 minutes):
// the count written in the part's own precision, so that 59.999 minutes shown with two
// decimals carries just as it does in whole minutes.
inline bool IsFullCount(const CGenUnit& unit, const CString& partText, double count, const CPrecision* precision,
                        const CNumberDisplay& display)
{
    CString full;
    unit.Format(count, full, precision, display);
    return partText == full;
}

// Appends " text" (or the text alone at the start) with its symbol when the text is not empty.
inline void AppendPart(CString& result, const CString& text, const CString& symbol, const CNumberDisplay& display)
{
    if (text.IsEmpty())
        return;
    if (!result.IsEmpty())
        result += ' ';
    result += text;
    if (display.m_showUnit)
        result += symbol;
}

} // namespace unitcompound
