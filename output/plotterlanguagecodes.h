#pragma once
// Language numbers, their name strings, and the fixed texts and numbers of the machine
// command streams.
#include <array>

#include "platform/base/wintypes.h"

enum MachineLanguage : int {
    kLangDxyGl = 0,
    kLangGpGl = 1,
    kLangHpGl = 2,
    kLangCammGl1Mode2 = 3,
    kLangCammGl2 = 4,
    kLangCammGl3 = 5,
    kLangStikaGl1 = 6,
    kLangStikaGl2 = 7,
    kLangQenGl = 8,
    kLangConectR1 = 9,
    kLangDenfordGnc = 10,
    kLangEmco = 11,
    kLangConectM1 = 12,
    kLangConectM2 = 13,
    kLangCraftRobo = 14,
    kLangCammGl3Opas = 15,
    kLangCammGl1Mode1 = 16,
    kLangRoradeDiz700 = 17,
    kLangDenfordFnc = 18,
    kLangFanuc = 19,
    kLangCraftRoboProHp = 20,
    kLangCraftRoboProGl = 21,
    kLangRoradeDiz1000 = 22,
    kLangCraftRoboCC330 = 23,
    kLangDazedoDiz = 24,
    kLanguageCount = 25,
};

enum WriterStringId : UINT {
    IDS_OUTPUT_GENERAL_ERROR = 20144,        // "Output aborted!  General error."
    IDS_CONECT_INIT_FAILED = 20226,          // "Initialisation sequence failed.  ..."
    IDS_CONECT_NOT_MOVED = 20227,            // "WARNING!  The cutting head ... (%1) ... (%2) instead!"
    IDS_CONECT_BAD_REPLY = 20228,            // "... failed (unexpected characters)! ..."
    IDS_CONECT_EMERGENCY_STOP = 20229,       // "The emergency stop has been pressed ..."
    IDS_CONECT_CLOSE_GUARD = 20230,          // "Close the machine guard!"
};

namespace writer {

inline constexpr char kCR = '\r';
inline constexpr char kLF = '\n';
inline constexpr char kESC = '\x1b';
inline constexpr const char* kCRLF = "\r\n";
// The HP-GL device-control instruction that aborts the instruction being read.
inline constexpr const char* kDeviceControlAbort = "\x1b.K";

inline constexpr double kLowestDouble = -1.7976931348623157e308;
inline constexpr double kLargestDouble = 1.7976931348623157e308;
// The down level a walk starts with: below the up level, so the pen counts as up.
inline constexpr double kResetDownLevel = -0.01;
inline constexpr double kNoForce = -1.0;

// Numbers.
inline constexpr double kSmallestNonZero = 0.0001;
inline constexpr int kMaxNumberText = 80;
inline constexpr double kQenUnitsPerChar = 64.0;
inline constexpr int kQenCharBase = 64;
inline constexpr double kSecondsPerMinute = 60.0;
inline constexpr double kInchUnitsPerMm = 1.0 / 25.4;
// A set-up's units: the dialogs show it in inches, and a mill's program in real numbers is
// written in them.
inline constexpr int kSetupUnitsImperial = 0;

// Pen plotters and cutters: the levels a walk draws with, in millimetres.
inline constexpr double kPlotterUpLevel = 2.0;
inline constexpr double kPlotterDownLevel = -2.0;
// The fast Z feed never exceeds this.
inline constexpr double kFastZFeedCeiling = 60.0;
// A mill feed (mm/s) when the tool gives none that a machine would take: a new tool's feed.
inline constexpr double kFallbackMillFeed = 5.0;

// Cutter park X on origin kind 2, millimetres.
inline constexpr double kCutterParkX = 50.0;
inline constexpr int kOriginKindCentre = 2;
inline constexpr int kOriginKindMarkedRight = 5;
inline constexpr int kOriginKindPageFeed = 8;
inline constexpr int kOriginKindTurned = 9;

// Tool-change modes.
inline constexpr int kToolChangeByWalks = 0;
inline constexpr int kToolChangeByHand = 1;
inline constexpr int kToolChangeNone = 2;
inline constexpr int kToolChangeCommand = 3;
inline constexpr int kToolChangeProgrammable = 4;

// Pressure control.
inline constexpr int kPressureByCommandOnPenSpeed = 0;
inline constexpr int kPressureByWalks = 1;
inline constexpr int kPressureByCommand = 2;

// Spindle control values.
inline constexpr int kSpindleSwitch = 1;
inline constexpr int kSpindleSpeedControl = 2;

// Cutter tool modes.
inline constexpr int kToolModeUnset = -1;
inline constexpr int kToolModeOff = 0;
inline constexpr int kToolModeCutter = 1;
inline constexpr int kToolModeCrease = 2;
inline constexpr int kToolModePlasmaCut = 15;
inline constexpr int kToolModePlasmaMark = 110;

// Force steps of the Craft ROBO cutters.
inline constexpr int kRoboForceSteps = 3;
inline constexpr int kRoboFineForceSteps = 30;
// Craft ROBO knife offset steps per millimetre.
inline constexpr double kRoboOffsetFactor = 40.0;
// CAMM-GL cutter offset in thousandths.
inline constexpr double kCammOffsetFactor = 1000.0;
// The PJL crop-mark positions are always in 1/40 mm.
inline constexpr double kPjlMarkFactor = 40.0;
// Craft ROBO Pro up speed: tenths, never below this.
inline constexpr int kRoboProMinUpSpeed = 10;
// CAMM-GL spindle speed steps.
inline constexpr double kCammSpindleSteps = 15.0;
// Page feed lengths leave this margin.
inline constexpr double kPageFeedMargin = 20.0;

// Denford and G-code programs.
inline constexpr double kMaterialMargin = 10.0;      // added to the deepest cut
inline constexpr double kPlotterSetupDepth = 2.0;
inline constexpr const char* kMetricToolDiameter = "2";
inline constexpr const char* kInchToolDiameter = "0.125";
inline constexpr const char* kProgramTitle = "Korvane Ostrela - ";
inline constexpr int kMaxTimeText = 128;

// Conect mills.
inline constexpr double kConectZOffset = 10000.0;
inline constexpr double kConectUnitsPerMm = 100.0;
inline constexpr double kConectMediumMargin = 2.0;
inline constexpr double kConectTolerance = 0.5;
inline constexpr double kConectHomeTolerance = 0.000001;
inline constexpr int kConectQueriesPerRound = 3;
inline constexpr int kConectRounds = 6;
inline constexpr const char* kConectFeed = "F1000";

struct ConectHome {
    double x, y, z;
    const char* xText;
    const char* yText;
    const char* zText;
};
inline constexpr ConectHome kConectHomeR1 = {50000, 50000, 15000, "50000", "50000", "15000"};
inline constexpr ConectHome kConectHomeM = {10000, 10000, 16000, "10000", "10000", "16000"};

}  // namespace writer
