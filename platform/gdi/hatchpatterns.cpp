/*
 * Decides for a hatch style and a pixel whether the pattern draws there, and builds 8x8 tiles from
 * those answers. HatchBit first wraps the position into the tile, then picks one of three sources
 * by style: a formula on x and y, a dither threshold for the percentage styles, or a table of
 * drawn rows. HatchTile asks it once for each pixel and turns the answers into colours. The tables
 * are constant and no state is kept between calls. The table helpers rely on the wrapping done by
 * HatchBit and check nothing themselves.
 */
#include "platform/gdi/hatchpatterns.h"

#include <array>

namespace {

using Rows = std::array<const char*, 8>;

// Ordered-dither thresholds, for the percentage styles.
constexpr int kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};

// Remainder that stays in 0 to m - 1 for negative v as well, where % alone would keep the sign:
// Mod(-3, 8) is (-3 + 8) % 8 = 5. m must be positive.
int Mod(int v, int m) { return ((v % m) + m) % m; }

// The matrix holds each value from 0 to 63 once, so the rounded threshold is also the number of
// pixels drawn: 5 percent gives 370 / 100 = 3 and 50 percent gives 32. A higher percentage keeps
// the pixels of the lower ones. x and y must be 0 to 7.
bool Percent(int percent, int x, int y) { return kBayer[y][x] < (percent * 64 + 50) / 100; }

// Unchecked lookup: x and y must be 0 to 7, and each row string must have eight characters.
bool Drawn(const Rows& rows, int x, int y) { return rows[static_cast<std::size_t>(y)][x] == '#'; }

// Strings run from the top row down, with '#' where the pattern draws. The lower four rows repeat
// the upper four, so this pattern has a vertical period of 4.
const Rows kZigZag{"#......#", ".#....#.", "..#..#..", "...##...", "#......#", ".#....#.", "..#..#..", "...##..."};
const Rows kWave{"..##....", ".#..#...", "#....#.#", "......#.", "........", "........", "........", "........"};
const Rows kDiagonalBrick{".......#", "......#.", ".....#..", "....#...", "...##...", "..#..#..", ".#....#.", "#......#"};
// The upright joints sit at x = 0 in one course and x = 4 in the next, half a brick apart.
const Rows kHorizontalBrick{"########", "#.......", "#.......", "#.......", "########", "....#...", "....#...", "....#..."};
const Rows kWeave{"#...#...", ".#.#.#..", "..#...#.", ".#.#...#", "#...#...", "...#.#.#", "..#...#.", ".#...#.#"};
const Rows kPlaid{"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "####....", "####....", "####....", "####...."};
const Rows kDivot{"........", "...#....", "....#...", "...#....", "........", "#.......", ".......#", "#......."};
const Rows kDottedGrid{"#.#.#.#.", "........", "#.......", "........", "#.......", "........", "#.......", "........"};
const Rows kDottedDiamond{"#.......", "........", "..#...#.", "........", "....#...", "........", "..#...#.", "........"};
const Rows kShingle{"......##", "#....#..", ".#..#...", "..##....", "...#....", "....#...", ".....#..", "......#."};
const Rows kTrellis{"####....", ".##..##.", "....####", ".##..##.", "####....", ".##..##.", "....####", ".##..##."};
// The last row and column stay blank, which keeps the circles of neighbouring tiles apart.
const Rows kSphere{"..###...", ".#...#..", "#..#..#.", "#.....#.", "#.....#.", ".#...#..", "..###...", "........"};
const Rows kSmallConfetti{"#.......", ".....#..", "..#.....", ".......#", "...#....", "......#.", ".#......", "....#..."};
const Rows kLargeConfetti{"##......", "##...##.", ".....##.", "..##....", "..##..##", "......##", "##......", "##......"};

}  // namespace

bool HatchBit(int style, int x, int y)
{
    // Any position is accepted, so a pattern continues across tile borders and to negative
    // coordinates: x = -1 reads column 7.
    x = Mod(x, kHatchSize);
    y = Mod(y, kHatchSize);
    switch (style) {
    case 0: return y == 0;                                   // horizontal
    case 1: return x == 0;                                   // vertical
    case 2: return x == y;                                   // forward diagonal
    case 3: return x + y == 7;                               // backward diagonal
    case 4: return x == 0 || y == 0;                         // cross
    case 5: return x == y || x + y == 7;                     // diagonal cross
    case 6: return Percent(5, x, y);
    case 7: return Percent(10, x, y);
    case 8: return Percent(20, x, y);
    case 9: return Percent(25, x, y);
    case 10: return Percent(30, x, y);
    case 11: return Percent(40, x, y);
    case 12: return Percent(50, x, y);
    case 13: return Percent(60, x, y);
    case 14: return Percent(70, x, y);
    case 15: return Percent(75, x, y);
    case 16: return Percent(80, x, y);
    case 17: return Percent(90, x, y);
    // x - y goes down to -7, hence Mod. The period 4 divides the tile size, so the lines join from
    // tile to tile.
    case 18: return Mod(x - y, 4) == 0;                      // light downward diagonal
    // Remainder 3 puts one of the lines on x + y = 7, the line of style 3; the dark and wide
    // upward styles contain that line too.
    case 19: return Mod(x + y, 4) == 3;                      // light upward diagonal
    case 20: return Mod(x - y, 4) <= 1;                      // dark downward diagonal
    case 21: return Mod(x + y, 4) >= 2;                      // dark upward diagonal
    case 22: return Mod(x - y, 8) <= 2;                      // wide downward diagonal
    case 23: return Mod(x + y, 8) >= 5;                      // wide upward diagonal
    case 24: return x % 4 == 0;                              // light vertical
    case 25: return y % 4 == 0;                              // light horizontal
    case 26: return x % 2 == 0;                              // narrow vertical
    case 27: return y % 2 == 0;                              // narrow horizontal
    case 28: return x % 4 <= 1;                              // dark vertical
    case 29: return y % 4 <= 1;                              // dark horizontal
    // Limiting y to the upper half cuts the lines into dashes four pixels long.
    case 30: return y < 4 && Mod(x - y, 4) == 0;             // dashed downward diagonal
    case 31: return y < 4 && Mod(x + y, 4) == 3;             // dashed upward diagonal
    // The second dash starts where the first ends, four rows lower, so the dashes alternate.
    case 32: return (y == 0 && x < 4) || (y == 4 && x >= 4); // dashed horizontal
    case 33: return (x == 0 && y < 4) || (x == 4 && y >= 4); // dashed vertical
    case 34: return Drawn(kSmallConfetti, x, y);
    case 35: return Drawn(kLargeConfetti, x, y);
    case 36: return Drawn(kZigZag, x, y);
    case 37: return Drawn(kWave, x, y);
    case 38: return Drawn(kDiagonalBrick, x, y);
    case 39: return Drawn(kHorizontalBrick, x, y);
    case 40: return Drawn(kWeave, x, y);
    case 41: return Drawn(kPlaid, x, y);
    case 42: return Drawn(kDivot, x, y);
    case 43: return Drawn(kDottedGrid, x, y);
    case 44: return Drawn(kDottedDiamond, x, y);
    case 45: return Drawn(kShingle, x, y);
    case 46: return Drawn(kTrellis, x, y);
    case 47: return Drawn(kSphere, x, y);
    case 48: return x % 4 == 0 || y % 4 == 0;                // small grid
    case 49: return ((x / 2) + (y / 2)) % 2 == 0;            // small checker board
    case 50: return ((x / 4) + (y / 4)) % 2 == 0;            // large checker board
    // x + y is 0 or 8 here, not 7 as in style 5, so the two diagonals share the pixels (0, 0) and
    // (4, 4).
    case 51: return x == y || Mod(x + y, 8) == 0;            // outlined diamond
    // Centred on (3, 3) with reach 3, so it covers 0 to 6 and leaves row and column 7 blank.
    case 52: return std::abs(x - 3) + std::abs(y - 3) <= 3;  // solid diamond
    // An unknown style draws nothing, so its tile is all background.
    default: return false;
    }
}

// Alpha in fore and back is ignored: drawn pixels are fully opaque, and the others are opaque or,
// without a background, fully transparent.
QImage HatchTile(int style, QRgb fore, QRgb back, bool opaque)
{
    QImage tile(kHatchSize, kHatchSize, QImage::Format_ARGB32);
    const QRgb f = fore | 0xFF000000u;
    const QRgb b = opaque ? (back | 0xFF000000u) : 0u;
    for (int y = 0; y < kHatchSize; ++y) {
        // ARGB32 stores one QRgb per pixel. A new QImage has uninitialised pixels, so the loops
        // must write all of them.
        auto* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < kHatchSize; ++x) row[x] = HatchBit(style, x, y) ? f : b;
    }
    return tile;
}
