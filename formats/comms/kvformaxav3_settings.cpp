// The fixed parts of a COMMS file: the palette, the real-number form and the settings block.
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>

#include "formats/comms/kvformaxav3.h"

namespace FormaxaV3 {
namespace {
// COLORREF holds red in the lowest byte, so 0x0000F0 is a red and 0xF00000 a blue. Entries 0 and 1
// are both black; index 0 means no colour, so black is written as 1.
constexpr COLORREF kPalette[kPaletteSize] = {
    0x000000, 0x000000, 0x0000F0, 0x00F000, 0xF00000, 0x005080, 0x0090F0, 0xA070F0, 0x900070, 0x00F0F0,
};
// The largest 31-bit value, 2^31 - 1, stands for a fraction of just under one.
constexpr double kMantissaScale = 2147483647.0;
// Shares a byte with the exponent, which therefore has to stay within the lower seven bits.
constexpr unsigned char kPositiveBit = 0x80;

// One run of the settings block: 32-bit integers, bytes, or reals; W stands for a window value.
enum class Kind { Int, Byte, Real };
// Placeholders kept among the ordinary values of a run. They are negative so that they cannot
// clash with the table's real settings, which are zero or more, and they are replaced in Real runs
// only.
enum Window { kXMin = -1, kXMax = -2, kYMin = -3, kYMax = -4 };
// The offset is where the run's first byte goes. Runs must be listed in rising order without
// overlap: an Int takes 4 bytes a value, a Real 16. The run at 36 holds 12 integers and ends at
// 84, where the next one starts.
struct Run {
    int offset;
    Kind kind;
    std::initializer_list<double> values;
};

// The block as the sibling product expects it from a transferred drawing. Runs of equal values
// are spelt out.
const Run kSettings[] = {
    {0, Kind::Int, {0, 0}},
    {8, Kind::Byte, {1, 4, 5, 0, 4, 1, 0, 0}},
    {16, Kind::Int, {200}},
    {20, Kind::Byte, {0, 1, 1, 0}},
    {24, Kind::Int, {100, 100}},
    {32, Kind::Byte, {6, 4, 0, 1}},
    {36, Kind::Int, {499999, 361110, 0, 0, 0, 500, 3000, 1, 499999, 361110, 499999, 361110}},
    {84, Kind::Byte, {0, 0, 0, 0}},
    {88, Kind::Int, {0}},
    {92, Kind::Byte, {0}},
    {93, Kind::Int, {0}},
    {97, Kind::Byte, {0}},
    {98, Kind::Int, {0}},
    {102, Kind::Byte, {0}},
    {103, Kind::Int, {0}},
    {107, Kind::Byte, {0}},
    {108, Kind::Int, {500, 100}},
    {116, Kind::Byte, {0, 0, 0, 0}},
    {120, Kind::Int, {0, 0}},
    {128, Kind::Byte, {0, 0}},
    {130, Kind::Int, {0}},
    {134, Kind::Byte, {0}},
    {135, Kind::Int, {0}},
    {139, Kind::Byte, {0}},
    {140, Kind::Int, {0, 0}},
    {148, Kind::Byte, {2, 2, 0, 0}},
    {152, Kind::Int, {0, 0, 20, 0, 1, 300}},
    {176, Kind::Byte, {49, 13, 0, 0}},
    {180, Kind::Int, {0, 0, 0, 20480, 4500, 500, 500}},
    {208, Kind::Byte, {1, 1, 1, 1}},
    {212, Kind::Int, {500}},
    {216, Kind::Byte, {2, 2, 1, 1}},
    {220, Kind::Int, {500, 433}},
    {228, Kind::Real, {kYMin, kYMax, kXMin, kXMax, kYMin, kYMax, kXMin, kXMax, 499999, 361110}},
    {388, Kind::Int, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1000, 1}},
    {496, Kind::Real, {10}},
    {512, Kind::Int, {2, 1000, 0, 0, 1000}},
    {532, Kind::Real, {1, 1.5, 1.5, 1}},
    {596, Kind::Int, {1000, 0}},
    {604, Kind::Real, {1.5, 1}},
    {636, Kind::Byte, {2, 0, 1, 1}},
    {640, Kind::Int, {300, 300, 0}},
    {652, Kind::Real, {1, 1.5}},
    {684, Kind::Int, {2, 500, 2000, 200}},
    {700, Kind::Byte, {0, 0, 0, 0, 49, 13, 0, 0}},
    {708, Kind::Int, {0, 0}},
    {716, Kind::Real, {0, 90}},
    {748, Kind::Int, {0}},
    {752, Kind::Byte, {0, 0, 0, 0}},
    {756, Kind::Int, {0, 500, 500, 433, 0, 0}},
    {780, Kind::Byte, {0, 0, 1, 0}},
    {784, Kind::Int, {500}},
    {788, Kind::Byte, {0, 0, 0, 0}},
    {792, Kind::Int, {0, 0}},
    {800, Kind::Byte, {1, 1, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0}},
    {816, Kind::Int, {1, 1, 1, 0}},
    {832, Kind::Byte, {1, 0, 4, 1}},
    {836, Kind::Int, {200, 0, 9000}},
    {848, Kind::Byte, {1, 0, 0, 0}},
    {852, Kind::Int, {1, 0, 1}},
    {864, Kind::Real, {30, 2, 2, 2, 30}},
    {944, Kind::Int, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {1024, Kind::Byte, {0, 0, 1, 0}},
    {1028, Kind::Int, {0, 5000}},
    {1036, Kind::Byte, {1, 0, 0, 0}},
    {1040, Kind::Real, {20, 30}},
    {1072, Kind::Int, {0, 0, 0, 0}},
    {1088, Kind::Byte, {1, 0, 0, 0, 1, 0, 0, 0}},
    {1096, Kind::Int, {10000, 0}},
    {1104, Kind::Byte, {0, 0, 0, 0, 1, 0, 0, 0}},
    {1112, Kind::Int, {0, 0}},
    {1120, Kind::Real, {1, 1}},
    {1152, Kind::Byte, {0, 0, 0, 0}},
    {1156, Kind::Int, {0, 0, 500}},
    {1168, Kind::Byte, {1, 0, 1, 0, 1, 1, 1, 1}},
    {1176, Kind::Int, {500}},
    {1180, Kind::Byte, {1, 0, 1, 0, 1, 1, 1, 1}},
    {1188, Kind::Int, {500, 500, 2}},
    {1200, Kind::Real, {0}},
    {1216, Kind::Int, {10000}},
    {1220, Kind::Real, {1000, 90}},
    {1252, Kind::Byte, {0, 1, 0, 0}},
    {1256, Kind::Int, {6, 2000}},
    {1264, Kind::Real, {0}},
};
}  // namespace

// An index outside 0 to 9 gives black, so an index byte read from a file can be passed without a
// check.
COLORREF PaletteColour(int index) { return index >= 0 && index < kPaletteSize ? kPalette[index] : 0; }

// Takes the smallest sum of the red, green and blue differences. 0x0000FF is 15 away from entry 2
// and further from the rest, so it gives 2. The search starts at 1, so the result is never the "no
// colour" index, and on a tie the lower index wins.
int NearestPaletteIndex(COLORREF colour)
{
    auto channel = [](COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    int best = 1;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 1; i < kPaletteSize; ++i) {
        int distance = 0;
        for (int shift : {0, 8, 16})
            distance += std::abs(channel(colour, shift) - channel(kPalette[i], shift));
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return best;
}

// Layout: bytes 0 to 3 hold the fraction, low byte first, byte 4 the exponent and sign bit, and
// the rest stay 0. For 10, c is 4 and e is 8, the fraction is (10 - 8) / 8 = 0.25, stored as
// 0x20000000, and byte 4 is 0x84.
std::array<unsigned char, 16> EncodeReal(double value)
{
    std::array<unsigned char, 16> out{};
    double a = std::fabs(value);
    int c = 0;
    // Counts the halvings until the value falls below 1, so for values from 1 up 2^(c-1) is the
    // largest power of two not above it. The cap keeps c out of the sign bit and also ends the
    // loop for infinity.
    for (double h = a; h >= 1.0 && c < 0x7F; h /= 2.0)
        ++c;
    const double e = std::ldexp(1.0, c - 1);
    double mantissa = std::round((a - e) / e * kMantissaScale);
    // Written as a negated test so that NaN also becomes 0. Zero arrives here as -1 times the
    // scale, and all its 16 bytes end up 0.
    if (!(mantissa > 0.0))
        mantissa = 0.0;
    // Keeps the value within range for the cast below; converting a double that does not fit the
    // integer type is undefined.
    if (mantissa > kMantissaScale)
        mantissa = kMantissaScale;
    const auto m = static_cast<std::uint32_t>(mantissa);
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<unsigned char>(m >> (8 * i));
    // The bit marks values above zero; zero and negative values leave it clear.
    out[4] = static_cast<unsigned char>(c + (value > 0.0 ? kPositiveBit : 0));
    return out;
}

// Lays the runs out one after another into exactly kSettingsLength bytes. The reader depends on
// two places in the result: the version 6 at byte 32 and the origin pair at byte 68.
std::vector<unsigned char> SettingsBlock(double windowXMin, double windowYMin, double windowXMax, double windowYMax)
{
    std::vector<unsigned char> block;
    block.reserve(kSettingsLength);
    // Swaps a placeholder for the matching window edge; other values pass through unchanged.
    auto windowValue = [&](double v) {
        switch (static_cast<int>(v)) {
        case kXMin: return windowXMin;
        case kXMax: return windowXMax;
        case kYMin: return windowYMin;
        case kYMax: return windowYMax;
        default: return v;
        }
    };
    for (const Run& run : kSettings) {
        // Fills a gap before the run with zeros. An offset below the current size would instead
        // cut off bytes already written, so the table's order matters.
        block.resize(static_cast<std::size_t>(run.offset), 0);   // the runs follow one another
        for (const double v : run.values) {
            switch (run.kind) {
            case Kind::Int: {
                // Goes through the signed type first, then shifts the unsigned one to store the
                // low byte first: 499999 is 0x0007A11F and becomes 1F A1 07 00.
                const auto u = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
                for (int i = 0; i < 4; ++i)
                    block.push_back(static_cast<unsigned char>(u >> (8 * i)));
                break;
            }
            case Kind::Byte:
                block.push_back(static_cast<unsigned char>(v));
                break;
            case Kind::Real: {
                // Only negative entries are looked up as placeholders, so a literal setting is
                // encoded as it stands.
                const auto real = EncodeReal(v < 0.0 ? windowValue(v) : v);
                block.insert(block.end(), real.begin(), real.end());
                break;
            }
            }
        }
    }
    // The last run starts at 1264 and holds one 16-byte real, so the block is already 1280 long;
    // this holds the length if the table's end changes.
    block.resize(kSettingsLength, 0);
    return block;
}
}  // namespace FormaxaV3
