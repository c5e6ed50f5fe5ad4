/*
 * Composes the list of commands an edition leaves out and the list of those that cannot be hidden,
 * from constant tables. Each edition has a row of steps, and a step names a numbered group, a run
 * of single ids or the board base list, which is itself a row of steps. BuildEditionCommandLists
 * picks the row and AppendSteps walks it, appending to one CEditionCommandLists. Nothing checks
 * for repeats while appending, so an id may stand in the excluded list more than once.
 * IsCommandInEdition and UpdateMakeLayerCommands then work on the built lists.
 */
#include "shell/editioncommands.h"

#include <algorithm>
#include <array>
#include <span>

#include "shell/commandids.h"
#include "shell/kvproginfo.h"

namespace {

using Ids = std::span<const WORD>;

// AppendSteps has one case for each kind. BoardBase leads back into AppendSteps with another row,
// so a row may contain a row.
enum class StepKind { Group, Commands, BoardBase };

// One step of an edition's composition: a whole group (14 and 25 take a flag), a run of
// single commands, or the board base list with its flag.
struct Step {
    // The kind decides which of the other fields are read: group and flag for Group, commands for
    // Commands, flag alone for BoardBase.
    StepKind kind;
    int group;
    // Of the groups, only 14 and 25 look at it; the value 1 adds Draw Text to the excluded ids.
    int flag;
    Ids commands;
};

constexpr Step Group(int group, int flag = 0) { return {StepKind::Group, group, flag, {}}; }
constexpr Step Commands(Ids commands) { return {StepKind::Commands, 0, 0, commands}; }
constexpr Step BoardBase(int flag) { return {StepKind::BoardBase, 0, flag, {}}; }

// The groups of commands that editions leave out together, by their menu places.
// 1: arrange
constexpr WORD kGroup01[] = {33667, 33649, 33663};
// 2: clip paths
constexpr WORD kGroup02[] = {
    33550, 33549, 33564, 33512, 33528, 33510, 33511, 33554, 33562, 33553, 33526,
};
// 3: bitmaps
constexpr WORD kGroup03[] = {
    33606, 33612, 33479, 33469, 33480, 33609, 33611, 33860, 33861, 33482, 33484, 33494,
    33490, 33471, 33468, 33456, 33487, 33470,
};
// 4: debug
constexpr WORD kGroup04[] = {33577, 33579, 33700};
// 5: edit modes (layer, line, fill, drawing)
constexpr WORD kGroup05[] = {33437, 33779, 33780, 33434};
// 6: change attributes (layer, drawing)
constexpr WORD kGroup06[] = {33814, 33887, 33815, 33890};
// 7: edit modes (text, dimensioning, advanced)
constexpr WORD kGroup07[] = {33786, 33787, 33785};
// 8: change attributes (text, dimensioning, advanced)
constexpr WORD kGroup08[] = {33822, 33891, 33823, 33892, 33821, 33893};
// 9: edit modes (pads, tracks)
constexpr WORD kGroup09[] = {33432, 33435};
// 10: change attributes (pads, tracks)
constexpr WORD kGroup10[] = {33816, 33888, 33817, 33889};
// 11: layer dialogs
constexpr WORD kGroup11[] = {33450, 33025};
// 12: pads, first set
constexpr WORD kGroup12[] = {
    33414, 33390, 33408, 33409, 33410, 33411, 33419, 33420, 33399, 33400, 33402, 33401,
};
// 13: ellipsoid curves and setup dialogs
constexpr WORD kGroup13[] = {
    33348, 33346, 33347, 33380, 33297, 33314, 33315, 33288, 33289, 33296, 33294, 33373,
};
// 14: drawing-tool menu (Draw Text, 33292, joins before the last entry with the flag)
constexpr WORD kGroup14Head[] = {
    33721, 33722, 33723, 33724, 33725, 33726, 33727, 33728, 33729, 33730, 33731, 33882,
};
// Kept apart from the head so that Draw Text can go between them: 13 ids without the flag, 14 with
// it.
constexpr WORD kGroup14Tail[] = {33742};
// 15: board drawing
constexpr WORD kGroup15[] = {
    33395, 33396, 33414, 33390, 33408, 33409, 33410, 33411, 33419, 33420, 33399, 33402,
    33400, 33401, 33397, 33440, 33293, 33837, 33830, 33832, 33835,
};
// 16: miscellaneous
constexpr WORD kGroup16[] = {33863, 33864, 33382, 33383, 33860, 33861, 33300, 33301, 33323};
// 17: star, clip shapes and outline
constexpr WORD kGroup17[] = {33753, 33743, 33744, 33745, 33746, 33852};
// 18: print-and-cut layers
constexpr WORD kGroup18[] = {33851, 33845, 33846};
// 19: program switching
constexpr WORD kGroup19[] = {
    33316, 33317, 33318, 33319, 33329, 33386, 33709, 33711, 33713, 33720, 33794, 33795,
    33799, 33800, 33801, 33802, 33797, 33796, 33798, 33803,
};
// 20: silhouette
constexpr WORD kGroup20[] = {33613, 33617, 33616};
// 21: font design
constexpr WORD kGroup21[] = {33592, 33593, 33586, 33590, 33595, 33641, 33594, 33599, 33601};
// 22: pads, second set
constexpr WORD kGroup22[] = {
    33755, 33770, 33763, 33764, 33765, 33766, 33767, 33768, 33775, 33776, 33777, 33778,
};
// 23: coordinate origin
constexpr WORD kGroup23[] = {33326, 33706, 33703, 33303};
// 24: components and attribute modes
constexpr WORD kGroup24[] = {33438, 33779, 33780, 33786, 33787, 33785, 33167};
// 25: board (after groups 15 and 14)
constexpr WORD kGroup25[] = {
    33447, 33446, 33718, 33441, 33407, 33415, 33454, 33854, 33430, 33423, 33424, 33425,
    33426, 33429, 33428, 33427, 33452, 33453, 33442, 33443, 33445, 33451, 33431, 33444,
};

constexpr WORD kEdition0Commands1[] = {
    33884,
};
// 33454 and 33854 belong to group 25, which this edition does not take as a whole. The other two
// are kCmdToMill and kCmdEmbroider.
constexpr WORD kEdition0Commands2[] = {
    33454, 33854, 33282, 33305,
};

// Group 24 brings 33779 and 33780 a second time after group 5. Repeats like this occur in other
// rows too and make no difference to a membership test.
constexpr Step kEdition0Steps[] = {
    Group(4), Group(5), Group(6), Group(8), Group(10), Group(12), Group(13),
    Commands(kEdition0Commands1), Group(14, 1), Group(16), Group(17), Group(24),
    Commands(kEdition0Commands2),
};

constexpr WORD kEdition1Commands1[] = {
    33884,
};
constexpr WORD kEdition1Commands2[] = {
    33282, 33305,
};

constexpr Step kEdition1Steps[] = {
    Group(5), Group(7), Group(9), Group(6), Group(8), Group(10), Group(25, 1), Group(4), Group(13),
    Commands(kEdition1Commands1), Group(16), Group(18), Group(19), Group(22), Group(17), Group(24),
    Commands(kEdition1Commands2),
};

// 33155 stands here twice. Both entries have to go before IsCommandInEdition reports it as
// present.
constexpr WORD kEdition2Commands1[] = {
    33087, 33156, 33199, 33305, 32770, 33635, 33544, 33547, 33256, 33257, 33258, 33581,
    33262, 33269, 33268, 33267, 33351, 33352, 33246, 33247, 33248, 33249, 33250, 33251,
    33252, 33253, 33254, 33244, 32802, 33141, 32803, 32805, 33130, 32807, 32808, 33125,
    33132, 33146, 33261, 33116, 33112, 33107, 33147, 32822, 32823, 33149, 32824, 33106,
    32840, 33114, 33115, 33108, 33148, 32836, 32837, 33150, 32838, 33109, 33346, 33347,
    33380, 32851, 33345, 33344, 32875, 32876, 33381, 32872, 32873, 32874, 32945, 33206,
    32947, 32948, 32950, 32896, 32897, 32898, 32913, 32914, 32915, 32916, 33227, 32917,
    33228, 32918, 33229, 33212, 33220, 33214, 33221, 32964, 32965, 32966, 33263, 33270,
    33463, 32977, 32978, 32979, 32980, 32981, 33180, 33334, 33341, 33332, 33342, 33335,
    33343, 33339, 33017, 33565, 59392, 33327, 33328, 33191, 33029, 33030, 33089, 33884,
    33091, 33094, 33576, 33297, 33314, 33633, 33634, 33155, 33093, 33042, 33043, 33074,
    33102, 33302, 33045, 33155, 60004, 33189, 33190, 57648, 57650, 57651, 57649, 33358,
};

// The flag of 0 on group 25 keeps Draw Text (33292) in this edition, since none of the row's other
// ids is 33292.
constexpr Step kEdition2Steps[] = {
    Group(1), Group(3), Group(2), Group(4), Group(5), Group(7), Group(9), Group(6), Group(8),
    Group(10), Group(11), Group(25, 0), Group(16), Group(17), Group(18), Group(19), Group(20),
    Group(21), Group(22), Group(23), Group(24), Commands(kEdition2Commands1),
};

// Ten of the eleven clip-path ids of group 2 are listed singly and 33554 stays in the edition;
// Group(2) in the steps would exclude it as well. Likewise ten of the eighteen ids of group 3 are
// listed here.
constexpr WORD kEdition3Commands1[] = {
    33199, 33441, 33282, 33305, 33544, 33550, 33218, 33562, 33553, 33526, 33547, 33549,
    33564, 33354, 33616, 33026, 33271, 33027, 33272, 33581, 33256, 33257, 33258, 33262,
    33269, 33268, 33267, 33351, 33352, 33248, 33252, 33253, 33254, 33244, 32802, 33141,
    33130, 32808, 33125, 33132, 33146, 33261, 33116, 32819, 32820, 33112, 33107, 32822,
    33149, 32824, 33106, 32840, 32833, 32834, 33115, 33108, 32836, 33150, 32838, 33109,
    33348, 33346, 33347, 33380, 32851, 33122, 33345, 33344, 32876, 32871, 32873, 32945,
    33206, 32947, 32948, 32950, 33512, 33528, 33510, 33511, 32897, 32916, 32917, 33228,
    32918, 33229, 33212, 33220, 33214, 33221, 32965, 32966, 32969, 32970, 33263, 33270,
    33463, 32977, 32978, 32979, 32980, 32981, 33180, 33334, 33341, 33332, 33342, 33335,
    33343, 33339, 33609, 33611, 33482, 33484, 33494, 33490, 33468, 33456, 33487, 33470,
    33010, 33011, 33017, 33013, 33191, 33576, 33029, 33030, 33089, 33884, 33091, 33094,
    33297, 33315, 33288, 33294, 33296, 33093, 33042, 33043, 33074, 33102, 33302, 33045,
    33155, 60004, 33189, 33190, 33633, 33634, 57648, 57650, 57651, 57649, 33145, 33358,
};

constexpr Step kEdition3Steps[] = {
    Group(1), Group(4), Group(5), Group(7), Group(9), Group(6), Group(8), Group(10), Group(11),
    Group(25, 1), Group(19), Group(18), Group(20), Group(21), Group(22), Group(23), Group(24),
    Commands(kEdition3Commands1),
};

// Six of the twelve ids of group 13 appear here (33348, 33346, 33347, 33380, 33314, 33315). The
// others, such as 33297, stay in the edition, so the whole group cannot stand in the steps.
constexpr WORD kEdition4Commands1[] = {
    57606, 57607, 33087, 33199, 32770, 33441, 33282, 33305, 33354, 33256, 33257, 33258,
    33269, 33268, 33267, 33351, 33352, 33026, 33271, 33027, 33272, 33581, 32802, 33141,
    32803, 33130, 32808, 33125, 33132, 33146, 32804, 33261, 33116, 32819, 32820, 33112,
    33107, 32822, 33149, 32824, 33106, 33114, 32833, 32834, 33115, 33108, 32836, 33150,
    32838, 33109, 33348, 33346, 33347, 33380, 32851, 33122, 33120, 33344, 32875, 33381,
    32871, 32872, 32873, 32874, 32945, 33206, 32947, 32948, 32950, 32913, 32914, 32915,
    32916, 33227, 32917, 33228, 32918, 33229, 32929, 33212, 33220, 33214, 33221, 32965,
    32966, 33263, 33463, 32977, 32978, 32979, 32980, 32981, 33180, 33017, 33013, 33191,
    33029, 33030, 33089, 33884, 33091, 33094, 33314, 33315, 33093, 33042, 33043, 33074,
    33102, 33302, 33045, 33155, 60004, 33189, 33190, 57648, 57650, 57651, 57649, 33145,
    33358,
};

constexpr Step kEdition4Steps[] = {
    Group(1), Group(4), Group(5), Group(7), Group(9), Group(6), Group(8), Group(10), Group(11),
    Group(25, 1), Group(16), Group(18), Group(19), Group(21), Group(22), Group(23), Group(24),
    Commands(kEdition4Commands1),
};

constexpr WORD kEdition5Commands1[] = {
    33156, 33199, 33282, 33256, 33257, 33258, 33262, 33354, 33269, 33268, 33267, 33351,
    33352, 33026, 33271, 33027, 33272, 33581, 33244, 32802, 33141, 32803, 33130, 32808,
    33125, 33132, 33146, 32804, 33261, 33116, 32819, 32820, 33112, 33107, 32822, 33149,
    32824, 33106, 32823, 32841, 32840, 33114, 32833, 32834, 33115, 33108, 32836, 33150,
    32838, 33109, 32837, 33346, 33347, 33380, 32851, 33345, 33344, 32875, 32876, 33381,
    33122, 32945, 33206, 32947, 32948, 32950, 32897, 33227, 32917, 33228, 32918, 33229,
    33212, 33220, 33214, 33221, 32962, 32964, 32965, 32966, 32969, 32970, 33263, 33270,
    33463, 33180, 33334, 33341, 33332, 33342, 33335, 33343, 33339, 33017, 33013, 33191,
    33029, 33030, 33089, 33884, 33091, 33094, 33314, 33297, 33315, 33296, 33294, 33093,
    33042, 33043, 33074, 33102, 33302, 33045, 33155, 60004, 33189, 33190, 57648, 57650,
    57651, 57649, 33145, 33358,
};

// The same groups as in the row of edition 4, with group 17 added.
constexpr Step kEdition5Steps[] = {
    Group(1), Group(4), Group(5), Group(7), Group(9), Group(6), Group(8), Group(10), Group(11),
    Group(25, 1), Group(16), Group(17), Group(18), Group(19), Group(21), Group(22), Group(23),
    Group(24), Commands(kEdition5Commands1),
};

// 33025 and 33450 repeat group 11. Five ids of group 16 are listed singly, and 33860 and 33861
// come with group 3, so of group 16 only 33863 and 33864 stay in the edition.
constexpr WORD kEdition6Commands1[] = {
    33199, 33441, 33282, 33305, 32769, 32770, 33256, 33257, 33258, 33262, 33354, 33218,
    33269, 33268, 33267, 33351, 33352, 33025, 33450, 33026, 33271, 33027, 33272, 33581,
    33246, 33247, 33248, 33249, 33250, 33251, 33252, 33253, 33254, 33244, 32802, 33141,
    32803, 33130, 32808, 33125, 33132, 33146, 32804, 33261, 33116, 32819, 32820, 33112,
    33107, 32822, 33149, 32824, 33106, 32841, 32840, 32833, 32834, 33115, 33108, 32836,
    33150, 32838, 33109, 33346, 33347, 33380, 32851, 33122, 33120, 33345, 33344, 32875,
    32876, 32871, 33381, 32872, 32873, 32874, 32945, 33206, 32947, 32948, 32950, 32896,
    32897, 32898, 32913, 32914, 32915, 32916, 33227, 32917, 33228, 32918, 33229, 33212,
    33220, 33214, 33221, 32965, 32966, 32969, 32970, 33263, 32968, 33270, 33463, 32977,
    32978, 32979, 32980, 32981, 33180, 33334, 33341, 33332, 33342, 33335, 33343, 33339,
    33382, 33383, 33017, 33013, 33191, 33029, 33030, 33089, 33884, 33091, 33094, 33297,
    33314, 33294, 33296, 33300, 33301, 33323, 33093, 33042, 33043, 33074, 33102, 33302,
    33045, 33155, 60004, 33189, 33190, 57648, 57650, 57651, 57649, 33145, 33358,
};

// Without group 24 its ids 33438 and 33167 stay in the edition; the other five come with groups 5
// and 7 anyway.
constexpr Step kEdition6Steps[] = {
    Group(1), Group(3), Group(4), Group(5), Group(7), Group(9), Group(6), Group(8), Group(10),
    Group(11), Group(25, 1), Group(19), Group(18), Group(21), Group(22), Group(23), Group(17),
    Commands(kEdition6Commands1),
};

constexpr WORD kBoardBaseCommands1[] = {
    57607, 33156, 33282, 33305, 33581, 33256, 33257, 33258, 33262, 33354, 33269, 33268,
    33267, 33351, 33352, 32800, 32801, 32802, 33141, 32803, 32804, 32805, 33130, 32807,
    32808, 33125, 33132, 33146, 33261, 32817, 32818, 33116, 32819, 32820, 32821, 33112,
    33107, 33147, 32822, 32823, 33149, 32824, 33106, 32841, 32840, 33114, 32833, 32834,
    32835, 33115, 33108, 33148, 32836, 32837, 33150, 32838, 33109, 32839, 33348, 33346,
    33347, 33380, 32865, 32866, 32867, 32868, 32875, 32876, 33381, 32870, 32871, 32872,
    32873, 32874, 32850, 32849, 32851, 33122, 33120, 33345, 33344, 32929, 32896, 32897,
    32898, 32913, 32914, 32915, 32916, 33227, 32917, 33228, 32918, 33229, 32945, 33206,
    32947, 32948, 32950, 33212, 33220, 33214, 33221, 33456, 32964, 32965, 32966, 32968,
    33263, 33463, 33270, 32977, 32978, 32979, 32980, 32981, 33180, 33015, 33695, 33017,
    33576, 33089, 33297, 33314, 33315, 33288, 33289, 33296, 33294, 33373, 33029, 33145,
};

// AppendBoardBase cuts this row at its first Commands step, so the groups must stay in front of
// it. The row must hold no BoardBase step, or AppendSteps and AppendBoardBase would call each
// other without end.
constexpr Step kBoardBaseSteps[] = {
    Group(3), Group(2), Group(4), Group(5), Group(7), Group(9), Group(8), Group(19), Group(16),
    Group(17), Group(18), Group(20), Group(21), Group(22), Group(24), Commands(kBoardBaseCommands1),
};

// 33451 is kCmdPcbMakeLayers. The two commands for single sides, 33452 and 33453, are not excluded
// here or in the base list.
constexpr WORD kEdition8Commands1[] = {
    33441, 33199, 33451, 33155,
};

constexpr Step kEdition8Steps[] = {
    BoardBase(1), Commands(kEdition8Commands1),
};

constexpr WORD kEdition9Commands1[] = {
    32769, 32770, 33447, 33446, 57607, 33087, 57606, 33208, 33209, 32786, 33057, 33185,
    33058, 33544, 33234, 33235, 33218, 33236, 33237, 33238, 33239, 33241, 33025, 33415,
    33407, 33026, 33271, 33027, 33272, 33581, 33437, 33435, 33432, 33434, 33242, 33246,
    33247, 33248, 33249, 33250, 33251, 33252, 33253, 33254, 33244, 33245, 33255, 32800,
    32801, 32804, 32817, 32818, 32841, 32835, 32839, 33348, 32865, 33345, 33334, 33341,
    33332, 33342, 33335, 33343, 33339, 32961, 32962, 32963, 32969, 32970, 33463, 33018,
    33092, 33093, 33043, 33074, 33302, 33045, 33091, 33094, 33431, 60004,
};

// Groups 15 and 14 are taken separately instead of through group 25, whose ids 33452 and 33453
// then stay in the edition. With the flag of 0 the base list excludes Restore Menu Customisation.
constexpr Step kEdition9Steps[] = {
    BoardBase(0), Group(1), Group(11), Group(15), Group(14, 1), Commands(kEdition9Commands1),
};

constexpr Step kEdition7Steps[] = {BoardBase(1)};

// Indexed by group number, so the order of entries is fixed. Slot 0 is empty because the numbers
// start at 1, and slot 14 because that group is put together from head and tail in AppendGroup;
// read from here it would add nothing.
constexpr std::array<Ids, 26> kGroups = {
    Ids{}, kGroup01, kGroup02, kGroup03, kGroup04, kGroup05, kGroup06, kGroup07, kGroup08,
    kGroup09, kGroup10, kGroup11, kGroup12, kGroup13, Ids{}, kGroup15, kGroup16, kGroup17,
    kGroup18, kGroup19, kGroup20, kGroup21, kGroup22, kGroup23, kGroup24, kGroup25,
};
constexpr int kGroupDrawingTools = 14;
constexpr int kGroupBoard = 25;
constexpr int kGroupBoardDrawing = 15;

// Indexed by edition number. A row too few would still compile and leave an empty span, and the
// last edition would then exclude nothing.
constexpr std::array<std::span<const Step>, kEditionCount> kEditionSteps = {
    std::span<const Step>(kEdition0Steps), std::span<const Step>(kEdition1Steps),
    std::span<const Step>(kEdition2Steps), std::span<const Step>(kEdition3Steps),
    std::span<const Step>(kEdition4Steps), std::span<const Step>(kEdition5Steps),
    std::span<const Step>(kEdition6Steps), std::span<const Step>(kEdition7Steps),
    std::span<const Step>(kEdition8Steps), std::span<const Step>(kEdition9Steps),
};

// The commands that can never be hidden in the universal and drawing editions and, with the
// board base list's flag, in the board editions.
constexpr WORD kFixedCommands[] = {
    kCmdAlwaysShown, ID_APP_ABOUT, kCmdRestoreMenuCustomisation, kCmdRestoreFactoryDefaults,
};
// For the board base list without its flag, where Restore Menu Customisation is excluded and so
// cannot also be fixed.
constexpr WORD kFixedCommandsNoRestore[] = {kCmdAlwaysShown, ID_APP_ABOUT, kCmdRestoreFactoryDefaults};

void Append(std::vector<WORD>& list, Ids ids)
{
    list.insert(list.end(), ids.begin(), ids.end());
}

// Adds one group to the list. Group 25 with the flag at 1 gives the 21 ids of group 15, the 14 of
// group 14 with Draw Text, then its own 24, 59 in all; with 0 it gives 58.
void AppendGroup(std::vector<WORD>& list, int group, int flag)
{
    if (group == kGroupDrawingTools) {
        Append(list, kGroup14Head);
        if (flag == 1)
            list.push_back(kCmdDrawText);
        Append(list, kGroup14Tail);
    } else if (group == kGroupBoard) {
        Append(list, kGroups[kGroupBoardDrawing]);
        AppendGroup(list, kGroupDrawingTools, flag);
        Append(list, kGroup25);
    } else {
        // There is no range check: the number has to lie from 0 to 25, as it does in every Group
        // step of the tables.
        Append(list, kGroups[static_cast<std::size_t>(group)]);
    }
}

void AppendSteps(CEditionCommandLists& lists, std::span<const Step> steps);

void AppendBoardBase(CEditionCommandLists& lists, int flag)
{
    const std::span<const Step> steps(kBoardBaseSteps);
    // Without the flag Restore Menu Customisation leaves the edition, between the base
    // list's groups and its commands, instead of being always shown.
    const auto commands = std::find_if(steps.begin(), steps.end(),
                                       [](const Step& s) { return s.kind == StepKind::Commands; });
    // Adds the 15 groups, up to but not including the Commands step. Were there no such step,
    // find_if would return the end, and the second call would get an empty span.
    AppendSteps(lists, std::span<const Step>(steps.begin(), commands));
    // The id lands after 33167, the last of group 24, and before 57607, the first of the base
    // commands.
    if (flag != 1)
        lists.EditionExcluded.push_back(kCmdRestoreMenuCustomisation);
    AppendSteps(lists, std::span<const Step>(commands, steps.end()));
    Append(lists.FixedCommands, flag == 1 ? Ids(kFixedCommands) : Ids(kFixedCommandsNoRestore));
}

void AppendSteps(CEditionCommandLists& lists, std::span<const Step> steps)
{
    for (const Step& step : steps) {
        switch (step.kind) {
        case StepKind::Group:
            AppendGroup(lists.EditionExcluded, step.group, step.flag);
            break;
        case StepKind::Commands:
            Append(lists.EditionExcluded, step.commands);
            break;
        case StepKind::BoardBase:
            AppendBoardBase(lists, step.flag);
            break;
        }
    }
}

void RemoveAll(std::vector<WORD>& list, WORD command)
{
    // Takes out each copy; as the lists can hold repeats, removing just the first could leave the
    // command excluded.
    std::erase(list, command);
}

} // namespace

CEditionCommandLists BuildEditionCommandLists(int edition)
{
    // A number outside the table, such as -1, is treated as kEditionPlenara, which keeps the index
    // below within bounds.
    if (edition < 0 || edition >= kEditionCount)
        edition = kEditionPlenara;
    CEditionCommandLists lists;
    AppendSteps(lists, kEditionSteps[static_cast<std::size_t>(edition)]);
    // Editions with a BoardBase step already got their fixed commands there; an edition that is
    // neither of these two nor built on the board base gets none added.
    if (edition == kEditionSarvela || edition == kEditionPlenara)
        Append(lists.FixedCommands, kFixedCommands);
    return lists;
}

BOOL IsCommandInEdition(const CEditionCommandLists& lists, WORD command)
{
    // The list names what is left out, so an id found in no table counts as present. Draw Text
    // gives TRUE for edition 2 and FALSE for edition 1.
    return std::find(lists.EditionExcluded.begin(), lists.EditionExcluded.end(), command) ==
                   lists.EditionExcluded.end()
               ? TRUE
               : FALSE;
}

// Excludes or restores the two commands for single board sides after the lists are built. TRUE is
// returned only for a setting of 0 with board layers, even when both commands were already out;
// the lists stay as they are when boardLayers is FALSE.
BOOL UpdateMakeLayerCommands(CEditionCommandLists& lists, std::vector<WORD>& hiddenCommands,
                             BOOL boardLayers, int makeLayerSetting)
{
    if (!boardLayers)
        return FALSE;
    const BOOL solderIn = IsCommandInEdition(lists, kCmdMakeSolderSide);
    const BOOL componentIn = IsCommandInEdition(lists, kCmdMakeComponentSide);
    if (makeLayerSetting == 0) {
        // Only a command still present is added, so repeated calls do not pile up copies.
        if (solderIn)
            lists.EditionExcluded.push_back(kCmdMakeSolderSide);
        if (componentIn)
            lists.EditionExcluded.push_back(kCmdMakeComponentSide);
        return TRUE;
    }
    // With both present nothing is done, so hiddenCommands keeps what it holds, even these two
    // commands.
    if (solderIn && componentIn)
        return FALSE;
    // One missing command is enough for both to be brought back, from the edition's exclusions and
    // from the hidden commands alike.
    for (const WORD command : {kCmdMakeSolderSide, kCmdMakeComponentSide}) {
        RemoveAll(lists.EditionExcluded, command);
        RemoveAll(hiddenCommands, command);
    }
    return FALSE;
}
