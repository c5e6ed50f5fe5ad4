#pragma once
// What sets the machine languages apart, one row per language: the command family its moves
// are written in, how a command ends, which arc command it has, whether its moves carry Z,
// whether its coordinates are real numbers, and the defaults a device starts with when the
// language is chosen. The writer reads the row; what is left to a language of its own are its
// program header and trailer and a few machine commands.
#include "output/plotterlanguagecodes.h"
#include "platform/base/cstring.h"

// How pen-up moves and pen-down draws are written.
enum class LanguageFamily {
    Letter,    // M x,y and D x,y
    HpGl,      // PU x,y and PD x,y
    ZHpGl,     // HP-GL with three-axis Z x,y,z moves and a V speed before each
    Qen,       // a digit and two-character coordinates, no terminator
    Plasma,    // G0 and G1 in X and Y only
    Denford,   // x=, y=, z= assignments closed by FAST_TRAV or LINEAR_TRAV
    Gcode,     // G0 and G1 in X, Y and Z
    Conect,    // G-code lines checked one by one with a directly controlled mill
};

// The arc command of a language; None draws every arc and circle as strokes.
enum class ArcCommand { None, Hpgl, Dxy, Gpgl, GcodeNoFeed, GcodeFeed, Conect, Denford };

// How a command ends. CRUnlessDriver: a carriage return, nothing through the printer driver.
enum class LineEnd { None, Semicolon, CR, CRLF, CRUnlessDriver };

// The kind of machining file a language's output is saved as.
enum class MachiningFile { Print, Plotter, Conect, Gnc, Pim, G00, Fnc, Cnc, Nc };

// The folder a language's machining files start in: the drawings folder, or the one the
// machine's own control software watches.
enum class FileFolder { Drawings, DenfordFnc, Fanuc, RoradeData, DazedoData };

struct LanguageTraits {
    MachineLanguage language;
    UINT nameId;
    LanguageFamily family;
    LineEnd lineEnd;
    ArcCommand arcs;
    BOOL zMoves;          // moves and draws carry Z
    BOOL realCoords;      // device coordinates are real numbers, not whole units
    BOOL fixedDecimals;   // coordinates with three (four when scaled) decimals
    // The program says whether it counts in inches or millimetres. A language without such a
    // word is read in the units its control was set to, so its jobs keep the device's own units
    // whatever units the set-up is shown in.
    BOOL unitsWord;
    // The defaults of a device's language setup.
    double unitsPerMm;
    double minCoord;
    double maxCoord;
    const char* firstCommand;
    BOOL arcsByDefault;
    // Where its output is saved.
    MachiningFile file;
    FileFolder folder;
};

// The row of a language number; numbers outside the table read as language 0.
const LanguageTraits& TraitsOf(int language);

// The text that ends a command of the language.
CString TerminatorOf(LineEnd end, BOOL viaPrinterDriver);
