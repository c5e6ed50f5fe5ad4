/*
 * Converts feed rates between each unit and internal millimetres per second, and formats them. A
 * macro builds every class from a pair of expressions, one for each direction.
 */
#include "foundation/unitfeed.h"

#include "foundation/unitids.h"

namespace {

constexpr double kSecondsPerMinute = 60.0;
constexpr double kMmPerInch = 25.4;

} // namespace

// Both expressions are pasted in where v is the parameter, and each must undo the other.
#define OSTRELA_PLAIN_FEED_UNIT(name, id, namesBase, toInternal, fromInternal)                          \
    IMPLEMENT_SERIAL(name, CFeedUnit, 1)                                                                \
    name::name() : CFeedUnit(id) { LoadNames(namesBase); }                                              \
    double name::ToInternal(double v) const { return toInternal; }                                      \
    void name::FormatFromInternal(double v, CString& text, const CPrecision* precision,                 \
                                  const CNumberDisplay& display) const                                  \
    {                                                                                                   \
        Format(fromInternal, text, precision, display);                                                 \
    }

// For example, 600 mm per minute is stored as 600 / 60 = 10, and 60 inches per minute as 60 / 60 *
// 25.4 = 25.4.
OSTRELA_PLAIN_FEED_UNIT(Cmmps, IDU_MM_PER_SECOND, IDN_MM_PER_SECOND, v * 1.0, v / 1.0)
OSTRELA_PLAIN_FEED_UNIT(Cmmpm, IDU_MM_PER_MINUTE, IDN_MM_PER_MINUTE, v / kSecondsPerMinute, v * kSecondsPerMinute)
OSTRELA_PLAIN_FEED_UNIT(Cinps, IDU_INCHES_PER_SECOND, IDN_INCHES_PER_SECOND, v * kMmPerInch, v / kMmPerInch)
OSTRELA_PLAIN_FEED_UNIT(Cinpm, IDU_INCHES_PER_MINUTE, IDN_INCHES_PER_MINUTE, v / kSecondsPerMinute * kMmPerInch,
                        v / kMmPerInch * kSecondsPerMinute)
