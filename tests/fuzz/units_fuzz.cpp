// The unit set as drawings and setup files store it, and the texts typed in unit fields.
#include <cmath>
#include <cstdlib>

#include "foundation/parsevalue.h"
#include "foundation/units.h"
#include "tests/fuzz/fuzztarget.h"

// Splits on the lowest bit of the first byte. When it is set, the rest is loaded as a stored unit
// set, which then formats a length; when it is clear, the rest is typed text that goes through the
// parsers. A parser that returns an infinite or undefined number aborts the run.
void FuzzOne(const FuzzBytes& data)
{
    if (data.empty())
        return;
    CUnits units;
    units.Rebuild(FALSE);
    if (data[0] & 1) {
        fuzz::Load(units, FuzzBytes(data.begin() + 1, data.end()));
        CString text;
        units.FormatLength(12.5, text);
        return;
    }
    const CString text(fuzz::Text(data, 1));
    units.SetDecimalChar(data[0] & 2 ? ',' : '.');
    int code = 0, bearing = 0;
    // The calls share one code, which is not looked at: even text that a parser refuses must give
    // a finite value.
    const double values[] = {ParseMixedNumber(text, &code),       units.ParseNumber(text, &code),
                             units.ParseLength(text, &code),      units.ParseFeedText(text, &code),
                             units.ParseAngleText(text, &bearing, &code), units.ParseDirection(text, &code),
                             units.ParseSignedAngle(text, &code)};
    for (double v : values)
        if (!std::isfinite(v))
            std::abort();   // a parser must never hand on a value that breaks geometry
    // A whole number cannot be infinite, so this call is only run and its result is not tested.
    units.ParseInt(text, &code);
}

std::vector<FuzzBytes> FuzzSeeds()
{
    CUnits units;
    units.Rebuild(FALSE);
    std::vector<FuzzBytes> seeds{fuzz::Tagged(1, fuzz::Store(units))};
    for (const char* text : {"12.5", "1 1/2\"", "3'4\"", "N45d30'E", "-12,5mm", "1e308", "45.5\xC2\xB0"}) {
        const std::string s(text);
        seeds.push_back(fuzz::Tagged(0, FuzzBytes(s.begin(), s.end())));
    }
    return seeds;
}
