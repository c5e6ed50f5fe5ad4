#pragma once
// How the arc and circle property dialogs show and read their numbers: through the drawing's
// units, or as plain millimetres and degrees for a dialog built without them. Every reader
// refuses what is not a finite number.
#include <cmath>

#include "foundation/dpoint.h"
#include "foundation/parsevalue.h"
#include "foundation/unitids.h"
#include "foundation/units.h"
#include "platform/base/cstring.h"

namespace roundfields {

// Every value to seven decimals.
inline constexpr int kMaxPrecisionId = IDP_DECIMALS_7;

inline bool ParsePlain(const CString& text, double& value)
{
    int error = kParseOk;
    const double v = ParseMixedNumber(text, &error);
    if (error != kParseOk || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

inline bool Finish(double v, int error, double& out)
{
    if (error != kParseOk || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

inline bool ParseLength(const CUnits* units, const CString& text, double& mm)
{
    if (!units)
        return ParsePlain(text, mm);
    int error = kParseOk;
    const double v = units->ParseLength(text, &error);
    return Finish(v, error, mm);
}

inline bool ParseDirection(const CUnits* units, const CString& text, double& degrees)
{
    if (!units)
        return ParsePlain(text, degrees);
    int error = kParseOk;
    const double v = units->ParseDirection(text, &error);
    return Finish(v, error, degrees);
}

inline bool ParseAngleValue(const CUnits* units, const CString& text, double& degrees)
{
    if (!units)
        return ParsePlain(text, degrees);
    int error = kParseOk;
    const double v = units->ParseAngleValue(text, &error);
    return Finish(v, error, degrees);
}

inline bool IsBlank(const CString& text)
{
    CString t = text;
    t.Trim();
    return t.IsEmpty();
}

inline void FormatLength(const CUnits* units, bool maxPrecision, double mm, CString& text)
{
    if (!units)
        text.Format("%.4f", mm);
    else if (maxPrecision)
        units->FormatLengthWithPrecision(mm, kMaxPrecisionId, text);
    else
        units->FormatLength(mm, text);
}

inline void FormatDirection(const CUnits* units, bool maxPrecision, double degrees, CString& text)
{
    if (!units)
        text.Format("%.4f", degrees);
    else if (maxPrecision)
        units->FormatDirectionWithPrecision(degrees, kMaxPrecisionId, text);
    else
        units->FormatDirection(degrees, text);
}

inline void FormatAngle(const CUnits* units, bool maxPrecision, double degrees, CString& text)
{
    if (!units)
        text.Format("%.4f", degrees);
    else if (maxPrecision)
        units->FormatAngleWithPrecision(degrees, kMaxPrecisionId, text);
    else
        units->FormatAngle(degrees, text);
}

// A point as its two coordinates from the origin.
inline void FormatPoint(const CUnits* units, bool maxPrecision, const CDPoint& point, const CDPoint& origin,
                        CString& x, CString& y)
{
    FormatLength(units, maxPrecision, point.x - origin.x, x);
    FormatLength(units, maxPrecision, point.y - origin.y, y);
}

// The newest history entry with one of the codes: its place, or the history's size.
template <class History, class Codes>
std::size_t Newest(const History& history, const Codes& codes)
{
    for (std::size_t i = 0; i < history.size(); ++i)
        for (int c : codes)
            if (history[i] == c)
                return i;
    return history.size();
}

// Puts the code in front unless it is already the newest; the oldest entry drops.
template <class History>
void Remember(History& history, int code)
{
    if (history[0] == code)
        return;
    for (std::size_t i = history.size() - 1; i > 0; --i)
        history[i] = history[i - 1];
    history[0] = code;
}

} // namespace roundfields
