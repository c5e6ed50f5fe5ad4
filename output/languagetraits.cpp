/*
 * Holds one constant row of output rules per plotter or machine language and answers lookups by
 * language number. TraitsOf indexes the table directly, which is valid because a compile-time
 * check proves that each row sits at its own number. TerminatorOf turns a row's line-end choice
 * into the text to send. Coordinates are scaled per language: at 40 units per mm, 25 mm is 1000
 * units.
 */
#include "output/languagetraits.h"

#include <array>

namespace {

using F = LanguageFamily;
using A = ArcCommand;
using E = LineEnd;
using M = MachiningFile;
using D = FileFolder;

// Lower limit for the rows that allow negative coordinates; the QEN-GL row starts at 0 instead.
constexpr double kWideMin = -999999.0;
constexpr double kWideMax = 999999.0;
// QEN-GL coordinates are two characters of base 64.
constexpr double kQenMax = 22399.0;
// PA selects absolute coordinates in HP-GL. Rows with an empty first command do not use it, even
// one of the HP-GL family, so the command cannot be derived from the family.
constexpr const char* kPlotterAbsolute = "PA;PA;";
// One unit per 0.003 inch.
constexpr double kUnitsPerMmThou3 = 13.12335958;

// Indexed by language number.
constexpr std::array<LanguageTraits, kLanguageCount> kTraits = {{
    // language, name, family, line end, arcs, Z moves, real, fixed decimals, units word,
    // units per mm, lowest and highest coordinate, first command, arcs on,
    // machining file and its folder
    {kLangDxyGl, 20111, F::Letter, E::CRUnlessDriver, A::Dxy, FALSE, FALSE, FALSE, FALSE,
     10, kWideMin, kWideMax, "", TRUE, M::Print, D::Drawings},
    {kLangGpGl, 20112, F::Letter, E::CRUnlessDriver, A::Gpgl, FALSE, FALSE, FALSE, FALSE,
     10, kWideMin, kWideMax, "", FALSE, M::Print, D::Drawings},
    {kLangHpGl, 20113, F::HpGl, E::Semicolon, A::Hpgl, FALSE, FALSE, FALSE, FALSE,
     40, kWideMin, kWideMax, kPlotterAbsolute, TRUE, M::Plotter, D::Drawings},
    {kLangCammGl1Mode2, 20114, F::HpGl, E::Semicolon, A::Hpgl, FALSE, FALSE, FALSE, FALSE,
     100, kWideMin, kWideMax, kPlotterAbsolute, TRUE, M::Plotter, D::Drawings},
    {kLangCammGl2, 20115, F::HpGl, E::Semicolon, A::Hpgl, FALSE, FALSE, FALSE, FALSE,
     100, kWideMin, kWideMax, kPlotterAbsolute, TRUE, M::Plotter, D::Drawings},
    {kLangCammGl3, 20116, F::HpGl, E::Semicolon, A::Hpgl, FALSE, FALSE, FALSE, FALSE,
     40, kWideMin, kWideMax, kPlotterAbsolute, TRUE, M::Plotter, D::Drawings},
    {kLangStikaGl1, 20117, F::HpGl, E::Semicolon, A::None, FALSE, FALSE, FALSE, FALSE,
     kUnitsPerMmThou3, kWideMin, kWideMax, kPlotterAbsolute, FALSE, M::Plotter, D::Drawings},
    {kLangStikaGl2, 20118, F::HpGl, E::Semicolon, A::None, FALSE, FALSE, FALSE, FALSE,
     40, kWideMin, kWideMax, kPlotterAbsolute, FALSE, M::Plotter, D::Drawings},
    {kLangQenGl, 20119, F::Qen, E::None, A::None, FALSE, FALSE, FALSE, FALSE,
     10, 0, kQenMax, "", FALSE, M::Print, D::Drawings},
    {kLangConectR1, 20120, F::Conect, E::CR, A::Conect, TRUE, FALSE, FALSE, FALSE,
     100, kWideMin, kWideMax, "", FALSE, M::Conect, D::Drawings},
    {kLangDenfordGnc, 20122, F::Denford, E::CRLF, A::Denford, TRUE, TRUE, TRUE, TRUE,
     1, kWideMin, kWideMax, "", TRUE, M::Gnc, D::Drawings},
    {kLangEmco, 20123, F::Gcode, E::CRLF, A::GcodeFeed, TRUE, TRUE, FALSE, FALSE,
     1, kWideMin, kWideMax, "", TRUE, M::Pim, D::Drawings},
    {kLangConectM1, 20124, F::Conect, E::CR, A::Conect, TRUE, FALSE, FALSE, FALSE,
     100, kWideMin, kWideMax, "", FALSE, M::Conect, D::Drawings},
    {kLangConectM2, 20125, F::Conect, E::CR, A::Conect, TRUE, FALSE, FALSE, FALSE,
     100, kWideMin, kWideMax, "", FALSE, M::Conect, D::Drawings},
    {kLangCraftRobo, 20126, F::Letter, E::CR, A::Gpgl, FALSE, FALSE, FALSE, FALSE,
     20, kWideMin, kWideMax, "", FALSE, M::Print, D::Drawings},
    {kLangCammGl3Opas, 20127, F::HpGl, E::Semicolon, A::Hpgl, FALSE, FALSE, FALSE, FALSE,
     40, kWideMin, kWideMax, kPlotterAbsolute, TRUE, M::Plotter, D::Drawings},
    {kLangCammGl1Mode1, 20261, F::ZHpGl, E::Semicolon, A::Dxy, TRUE, FALSE, FALSE, FALSE,
     100, kWideMin, kWideMax, "", TRUE, M::Plotter, D::Drawings},
    {kLangRoradeDiz700, 20260, F::Gcode, E::CRLF, A::GcodeFeed, TRUE, TRUE, FALSE, TRUE,
     1, kWideMin, kWideMax, "", FALSE, M::G00, D::Drawings},
    {kLangDenfordFnc, 20262, F::Gcode, E::CRLF, A::GcodeFeed, TRUE, TRUE, TRUE, TRUE,
     1, kWideMin, kWideMax, "", TRUE, M::Fnc, D::DenfordFnc},
    {kLangFanuc, 20263, F::Gcode, E::CRLF, A::GcodeFeed, TRUE, TRUE, FALSE, TRUE,
     1, kWideMin, kWideMax, "", TRUE, M::Cnc, D::Fanuc},
    {kLangCraftRoboProHp, 20145, F::HpGl, E::Semicolon, A::Hpgl, FALSE, FALSE, FALSE, FALSE,
     40, kWideMin, kWideMax, "", TRUE, M::Print, D::Drawings},
    {kLangCraftRoboProGl, 20154, F::Letter, E::CR, A::Gpgl, FALSE, FALSE, FALSE, FALSE,
     10, kWideMin, kWideMax, "", FALSE, M::Print, D::Drawings},
    {kLangRoradeDiz1000, 20264, F::Gcode, E::CRLF, A::GcodeFeed, TRUE, TRUE, FALSE, TRUE,
     1, kWideMin, kWideMax, "", TRUE, M::Nc, D::RoradeData},
    {kLangCraftRoboCC330, 20172, F::Letter, E::CR, A::Gpgl, FALSE, FALSE, FALSE, FALSE,
     20, kWideMin, kWideMax, "", FALSE, M::Print, D::Drawings},
    {kLangDazedoDiz, 20173, F::Plasma, E::CRLF, A::GcodeNoFeed, FALSE, TRUE, FALSE, FALSE,
     1, kWideMin, kWideMax, "", TRUE, M::Cnc, D::DazedoData},
}};

// Runs at compile time. Leaving out a row in the middle would shift the later ones down by one,
// and each lookup after it would give another language's rules; the build stops instead.
constexpr bool RowsInLanguageOrder()
{
    // The order that counts is that of the first column. The name numbers beside it are not
    // sorted, for example 20261 stands before 20260, so they cannot guide where a new row goes.
    for (std::size_t i = 0; i < kTraits.size(); ++i)
        if (static_cast<std::size_t>(kTraits[i].language) != i)
            return false;
    return true;
}
static_assert(RowsInLanguageOrder(), "each language's row sits at its number");

}  // namespace

const LanguageTraits& TraitsOf(int language)
{
    // Both bounds are tested while the number is still signed. A number outside the table gets row
    // 0, the kLangDxyGl rules, so the caller always receives a usable row and can compare its
    // language field with the number it asked for.
    if (language < 0 || language >= kLanguageCount)
        return kTraits[0];
    // The table has static storage, so the reference stays valid for the whole run and callers
    // need no copy.
    return kTraits[static_cast<std::size_t>(language)];
}

// The driver flag matters for CRUnlessDriver alone. A row with plain CR, such as kLangCraftRobo,
// ends its commands with a carriage return on either route, while kLangDxyGl drops it when a
// printer driver is used.
CString TerminatorOf(LineEnd end, BOOL viaPrinterDriver)
{
    // No default label, so a compiler that checks enum switches can point out a new line end that
    // has no case here.
    switch (end) {
    case LineEnd::Semicolon: return ";";
    case LineEnd::CR: return CString(writer::kCR);
    case LineEnd::CRLF: return writer::kCRLF;
    case LineEnd::CRUnlessDriver: return viaPrinterDriver ? CString() : CString(writer::kCR);
    // Leaves the switch for the empty string below, so the commands of such a language follow each
    // other without a separator.
    case LineEnd::None: break;
    }
    return {};
}
