/*
 * Parses numbers with an explicit locale, so the process locale cannot change the decimal
 * separator; null text reads as empty and gives 0.
 */
#include "platform/base/numbertext.h"

#include <cstdlib>
#include <locale.h>

namespace {

locale_t CLocale()
{
    // Created on first use and kept for the whole run.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
    return loc;
}

} // namespace

double StrToDouble(const char* text, char** end) { return strtod_l(text ? text : "", end, CLocale()); }

long StrToLong(const char* text, char** end, int base) { return strtol_l(text ? text : "", end, base, CLocale()); }

double AtoF(const char* text) { return StrToDouble(text, nullptr); }

int AtoI(const char* text) { return static_cast<int>(StrToLong(text, nullptr, 10)); }
