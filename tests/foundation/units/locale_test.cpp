#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "foundation/parsevalue.h"
#include "unitstestutil.h"

namespace {

// Formats and parses a spread of values with both decimal characters and returns every
// result as text, so that two runs can be compared.
std::vector<std::string> Results()
{
    std::vector<std::string> out;
    CUnits units;
    units.Rebuild(FALSE);
    for (char decimalChar : {'.', ','}) {
        units.SetDecimalChar(decimalChar);
        for (int precision = IDP_DECIMALS_0; precision <= IDP_DECIMALS_7; ++precision) {
            CString text;
            units.FormatLengthWithPrecision(1234.56789, precision, text);
            out.push_back(text.str());
        }
        for (int precision = IDP_HALVES; precision <= IDP_128THS; ++precision) {
            CString text;
            units.FormatLengthWithPrecision(-2.3, precision, text);
            out.push_back(text.str());
        }
        CString text;
        units.FormatLengthFull(0.1, text);
        out.push_back(text.str());
        units.FormatNumber(0.00005, text);
        out.push_back(text.str());
        units.FormatNumber(1e300, text);
        out.push_back(text.str());
        for (const char* typed : {"1.5", "1,5", "12.5cm", "1,5in", "1-1/2", "N45.5E", "2.5e3"}) {
            int code = -1;
            const double length = units.ParseLength(typed, &code);
            out.push_back(FormatC("%.17g/%d", length, code));
            const double number = units.ParseNumber(typed, &code);
            out.push_back(FormatC("%.17g/%d", number, code));
            int bearing = 0;
            const double angle = units.ParseAngleText(typed, &bearing, &code);
            out.push_back(FormatC("%.17g/%d/%d", angle, code, bearing));
            out.push_back(FormatC("%.17g", ParseMixedNumber(typed, &code)));
        }
    }
    return out;
}

class LocaleGuard {
public:
    LocaleGuard() : m_old(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleGuard() { std::setlocale(LC_ALL, m_old.c_str()); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    std::string m_old;
};

TEST(UnitsLocale, CommaDecimalLocaleChangesNothing)
{
    LocaleGuard guard;
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    const std::vector<std::string> inC = Results();
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    // The locale really writes a comma, so the comparison below means something.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    const std::vector<std::string> inGerman = Results();
    EXPECT_EQ(inC, inGerman);
    // A sample of the expected texts, so that both runs are not merely equally wrong.
    EXPECT_EQ(inC[2], "1234.57mm");
    EXPECT_EQ(inC[10], "-2.25mm");   // -2.3 in eighths
}

} // namespace
