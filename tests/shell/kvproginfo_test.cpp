/*
 * Checks how the profile object derives its settings. SelectEdition fills the fields from the
 * edition number together with NewDrawingUnits and PaperSizes, so tests set those two before
 * selecting. ReadOptions then lays ini flags and found partner programs over the selected values,
 * working from ProgramFile and ProgramFolder. SetInternational and Reselect repeat the derivation
 * while keeping the caller's choices. The remaining tests cover the ini file's name, folder
 * keywords and their system folders, the view aspect and the edition predicates.
 */
#include "shell/kvproginfo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/shell/scratchfolder.h"

namespace fs = std::filesystem;

namespace {

const std::string kData = OSTRELA_TEST_DATA "/shell";

// Points the profile at a folder that holds no ini file, so no option is read.
void UseNoIniFile(CKVProgInfo& info, const ScratchFolder& folder)
{
    // The file itself is never created; its path only steers the ini lookup into the empty scratch
    // folder.
    info.ProgramFile = (folder.Path() / "tracora32").string();
}

// One row of expected values. Rows are filled by position, so a new field needs its value at the
// same place in each row.
struct EditionCase {
    int edition;
    const char* title;
    const char* setupSignature;
    int docKind;
    int layerScheme;
    int protectCurrentLayer;
    int appSettingInit;
    int family01, family17, family24;
    int graduatedFillKind;
    const char* sheetName;
    double sheetWidth;
    int lengthUnit;
    double length05, length09;
    int aboutTextId;
    // kNoCommand stands in the rows of editions 2 and 5, which have no output dialog.
    int outputDlgId;
    int hideUnitsChoice;
    int allowAttach;
};

// Values from every group of fields, metric units and ISO paper.
const EditionCase kEditionCases[] = {
    {0, "Sarvela", "orlacfg", 1, 1, 0, 0, 1, 1, 0, 1, "ISO A3 (420mm x 297mm)", 420, 30032, 50, 20, 518, 20296, 0, 1},
    {1, "Plenara", "orlacfg", 1, 1, 1, 1, 1, 1, 0, 1, "ISO A3 (420mm x 297mm)", 420, 30032, 50, 20, 518, 20296, 0, 1},
    {2, "Tornela", "osboxmillbcf", 1, 0, 1, 1, 0, 0, 0, 0, "Boxford Miller (link)", 125, 30032, 10, 10, 514, kNoCommand, 0, 1},
    {3, "Minsela", "osminspds", 3, 1, 1, 1, 0, 1, 0, 3, "ISO A4 (297mm x 210mm)", 297, 30033, 50, 20, 515, 20281, 0, 1},
    {4, "Vinara", "osvinavns", 1, 0, 1, 1, 0, 1, 0, 2, "Roland Stika, STX-7", 210, 30032, 10, 20, 512, 20282, 0, 1},
    {5, "Embrosa", "osembrems", 1, 0, 1, 1, 1, 0, 0, 2, "Embrosa 500 (link)", 100, 30032, 10, 10, 516, kNoCommand, 0, 1},
    {6, "Qen", "osqencutterqcs", 1, 0, 1, 1, 0, 0, 1, 1, "Qen Cutter", 240, 30032, 10, 10, 519, 20281, 0, 1},
    {7, "Tracora", "oscfb", 2, 2, 0, 0, 0, 1, 0, 3, "ISO A3 (420mm x 297mm)", 420, 30036, 5.08, 5.08, 520, 20296, 1, 1},
    {8, "Tracora Design", "oscfb", 2, 2, 0, 0, 0, 1, 0, 3, "ISO A3 (420mm x 297mm)", 420, 30036, 5.08, 5.08, 521, 20296, 1, 1},
    {9, "Tracora Make", "oscfb", 2, 2, 0, 0, 0, 1, 0, 3, "ISO A3 (420mm x 297mm)", 420, 30036, 5.08, 5.08, 522, 20296, 1, 0},
};

TEST(EditionProfile, EachEditionFillsItsColumn)
{
    // One object goes through all rows, so a field that a selection forgot to overwrite would
    // carry the previous edition's value into the next row and show up there.
    CKVProgInfo info;
    for (const EditionCase& c : kEditionCases) {
        SCOPED_TRACE(c.edition);
        info.SelectEdition(c.edition);
        EXPECT_EQ(info.Edition, c.edition);
        EXPECT_EQ(info.Title, c.title);
        EXPECT_EQ(info.SetupSignature, c.setupSignature);
        EXPECT_EQ(info.DocKind, c.docKind);
        EXPECT_EQ(info.LayerScheme, c.layerScheme);
        EXPECT_EQ(info.ProtectCurrentLayer, c.protectCurrentLayer);
        EXPECT_EQ(info.AppSettingInit, c.appSettingInit);
        EXPECT_EQ(info.MachineFamily01, c.family01);
        EXPECT_EQ(info.MachineFamily17, c.family17);
        EXPECT_EQ(info.MachineFamily24, c.family24);
        EXPECT_EQ(info.GraduatedFillKind, c.graduatedFillKind);
        EXPECT_EQ(info.SheetName, c.sheetName);
        EXPECT_DOUBLE_EQ(info.SheetWidth, c.sheetWidth);
        EXPECT_EQ(info.DefaultLengthUnit, c.lengthUnit);
        EXPECT_DOUBLE_EQ(info.LengthDefault05, c.length05);
        EXPECT_DOUBLE_EQ(info.LengthDefault09, c.length09);
        EXPECT_EQ(info.AboutMenuTextId, c.aboutTextId);
        EXPECT_EQ(info.OutputDlgId, c.outputDlgId);
        EXPECT_EQ(info.HideUnitsChoice, c.hideUnitsChoice);
        // This value is the same for each edition, so it is checked here and has no column in the
        // table.
        EXPECT_EQ(info.ShowPaperChoice, 1);
        EXPECT_EQ(info.AllowAttach, c.allowAttach);
    }
}

TEST(EditionProfile, ConstructionSelectsTheBoardEdition)
{
    // Nothing is selected here: the constructor alone has to leave a complete profile behind.
    CKVProgInfo info;
    EXPECT_EQ(info.Edition, kEditionTracora);
    EXPECT_EQ(info.ProfileRevision, 7);
    EXPECT_EQ(info.Language, 0);
    EXPECT_EQ(info.NewDrawingUnits, 0);
    EXPECT_EQ(info.PaperSizes, 0);
    // This is the starting aspect; it holds until NoteFirstView gets a usable rectangle and
    // computes a real one.
    EXPECT_DOUBLE_EQ(info.ViewAspect, 1.66);
    EXPECT_EQ(info.FontFirstChar, 32);
    EXPECT_EQ(info.FontLastChar, 255);
    EXPECT_EQ(info.FirstViewKnown, 0);
    EXPECT_TRUE(info.PartnerPathCutter.IsEmpty());
}

TEST(EditionProfile, NumbersOutsideTheRangeSelectTheDrawingEdition)
{
    // The reference is built by selecting the edition by name, so the fallback is compared with a
    // real selection and not with copied numbers.
    CKVProgInfo drawing;
    drawing.SelectEdition(kEditionPlenara);
    // The table ends at 9, so 10 is the first number past it, 11 lies further out and -1 is below
    // the range.
    for (int edition : {11, 10, -1}) {
        SCOPED_TRACE(edition);
        // A fresh object starts as the board edition, so finding edition 1 afterwards proves that
        // the fallback itself selected it, not an earlier round.
        CKVProgInfo info;
        info.SelectEdition(edition);
        EXPECT_EQ(info.Edition, 1);
        EXPECT_EQ(info.Title, drawing.Title);
        EXPECT_EQ(info.ToolboxSetupDlgId, drawing.ToolboxSetupDlgId);
        EXPECT_EQ(info.AttachPads, drawing.AttachPads);
    }
}

TEST(EditionProfile, InchUnitsTakeTheInchFormsExceptInTheBoardSet)
{
    CKVProgInfo info;
    info.NewDrawingUnits = 1;

    info.SelectEdition(kEditionSarvela);   // set A
    // One inch is 25.4 mm, and the next value, 7.62, is 0.3 inch. The metric form of this length
    // can be round instead, such as the 30.0 expected for Minsela at the end.
    EXPECT_DOUBLE_EQ(info.LengthDefault03, 25.4);
    EXPECT_DOUBLE_EQ(info.LengthDefault18, 7.62);
    EXPECT_EQ(info.LengthDefaultUnit, 30036);
    EXPECT_EQ(info.DefaultLengthUnit, 30036);
    EXPECT_EQ(info.DefaultAreaUnit, 30085);

    info.SelectEdition(kEditionTracora);   // the board set ignores the units
    // The same 12.7 is expected with metric units in the ANSI paper test, which shows that the
    // units play no part in this set.
    EXPECT_DOUBLE_EQ(info.LengthDefault03, 12.7);
    EXPECT_DOUBLE_EQ(info.LengthDefault10, 25.4);

    // The primary edition's own metric images and precisions give way to the common ones.
    info.SelectEdition(kEditionMinsela);
    EXPECT_EQ(info.AidsBitmapA3, 2237);
    EXPECT_EQ(info.AidsBitmapB4, 2242);
    EXPECT_EQ(info.DefaultLengthPrecision, 30002);
    info.SelectEdition(kEditionEmbrosa);
    EXPECT_EQ(info.DefaultLengthPrecision, 30001);
    // With metric units the table expects 10 here for this edition; the inch form is half an inch,
    // 12.7.
    EXPECT_DOUBLE_EQ(info.LengthDefault05, 12.7);   // set B

    // Units leave the sheet alone.
    info.SelectEdition(kEditionTracora);
    EXPECT_EQ(info.SheetName, "ISO A3 (420mm x 297mm)");

    // Changing the units has no effect on the fields by itself; the selection that follows derives
    // them anew and brings the edition's own metric values back.
    info.NewDrawingUnits = 0;
    info.SelectEdition(kEditionMinsela);
    EXPECT_EQ(info.AidsBitmapA3, 2350);
    EXPECT_EQ(info.DefaultLengthUnit, 30033);
    EXPECT_DOUBLE_EQ(info.LengthDefault03, 30.0);
}

TEST(EditionProfile, AnsiPaperTakesTheAnsiSheets)
{
    CKVProgInfo info;
    info.PaperSizes = 1;

    info.SelectEdition(kEditionTracora);
    EXPECT_EQ(info.SheetName, "ANSI B (Tabloid, 17in x 11in)");
    // The sizes are the inches of the name in millimetres: 17 x 25.4 = 431.8 wide and 11 x 25.4 =
    // 279.4 high.
    EXPECT_DOUBLE_EQ(info.SheetWidth, 431.8);
    EXPECT_DOUBLE_EQ(info.MediaHeight, 279.4);
    EXPECT_EQ(info.SheetFlagC, 0);
    EXPECT_EQ(info.DefaultLengthUnit, 30036);   // paper leaves the units alone
    EXPECT_DOUBLE_EQ(info.LengthDefault03, 12.7);

    info.SelectEdition(kEditionMinsela);
    EXPECT_EQ(info.SheetName, "ANSI A (Letter, 11in x 8.5in)");
    // 8.5 x 25.4 = 215.9, the short side of the sheet lying on its long edge.
    EXPECT_DOUBLE_EQ(info.SheetHeight, 215.9);
    EXPECT_EQ(info.PresetA4, 0);
    EXPECT_EQ(info.SheetFlagC, 0);
    EXPECT_EQ(info.DefaultLengthUnit, 30033);

    // The mill keeps its bed's name but takes the inch bed and the preset list.
    info.SelectEdition(kEditionTornela);
    EXPECT_EQ(info.SheetName, "Boxford Miller (link)");
    // The inch bed is 5 x 3 inches, that is 127.0 by 76.2 mm, in place of the 125 mm width the
    // table expects with ISO paper.
    EXPECT_DOUBLE_EQ(info.SheetWidth, 127.0);
    EXPECT_DOUBLE_EQ(info.MediaHeight, 76.2);
    EXPECT_EQ(info.BuildPresetList, 1);

    // Machine beds have no ANSI form.
    info.SelectEdition(kEditionVinara);
    EXPECT_EQ(info.SheetName, "Roland Stika, STX-7");
    EXPECT_DOUBLE_EQ(info.SheetWidth, 210.0);
    // The flag stays 1 here, whereas the two editions above that changed to an ANSI sheet have it
    // at 0.
    EXPECT_EQ(info.SheetFlagC, 1);
}

TEST(EditionProfile, InternationalChoicesSurviveReselection)
{
    ScratchFolder folder;
    CKVProgInfo info;
    // SetInternational and Reselect both end in reading options, so a stray ini file could
    // otherwise change the result.
    UseNoIniFile(info, folder);
    std::vector<int> languages;
    info.LanguageChanged = [&languages](int language) { languages.push_back(language); };

    // The country comes first; the three ones are the language, the units and the paper. The call
    // selects the current edition again, which is why the sheet is already the ANSI one below.
    info.SetInternational(44, 1, 1, 1);
    EXPECT_EQ(info.Country, 44);
    EXPECT_EQ(info.Language, 1);
    EXPECT_EQ(info.NewDrawingUnits, 1);
    EXPECT_EQ(info.PaperSizes, 1);
    EXPECT_EQ(info.Edition, kEditionTracora);
    EXPECT_EQ(info.SheetName, "ANSI B (Tabloid, 17in x 11in)");

    // Set after the first selection, the folder shows that Reselect keeps what the caller stored
    // and does not fall back to the constructor's values.
    info.ProgramFolder = "/opt/tracora";
    info.Reselect();
    EXPECT_EQ(info.Country, 44);
    EXPECT_EQ(info.ProgramFolder, "/opt/tracora");
    // One call comes from SetInternational and one from Reselect: the callback runs on each
    // reselection, even when the language is the same as before.
    EXPECT_EQ(languages, (std::vector<int>{1, 1}));
}

TEST(EditionProfile, IniFileIsNamedAfterTheProgramFile)
{
    // Without an .exe ending, ".ini" is simply appended. With one, in either letter case, the
    // ending and the two characters before it are dropped first: "program.EXE" becomes "progr" and
    // then "progr.ini", and "ab.exe" leaves only ".ini". An empty name stays empty.
    struct Case {
        const char* program;
        const char* ini;
    };
    for (const Case& c : {Case{"/nonexistent/ostrela", "/nonexistent/ostrela.ini"},
                          Case{"/nonexistent/tracora32", "/nonexistent/tracora32.ini"},
                          Case{"ab", "ab.ini"},
                          // A Windows program file keeps its own rule.
                          Case{"/nonexistent/tracora32.exe", "/nonexistent/tracora.ini"},
                          Case{"/nonexistent/program.EXE", "/nonexistent/progr.ini"},
                          Case{"/nonexistent/ab.exe", "/nonexistent/.ini"},
                          Case{"", ""}})
        EXPECT_EQ(ProgramIniFile(c.program), c.ini) << c.program;
}

// The file earlier versions read ("ostre.ini" beside "ostrela") is read while it is the only
// one there; once the file named after the program is there, that one is.
TEST(EditionProfile, TheIniFileOfEarlierVersionsIsReadUntilItIsRenamed)
{
    const ScratchFolder folder;
    const std::string program = (folder.Path() / "ostrela").string();
    const fs::path own = folder.Path() / "ostrela.ini", earlier = folder.Path() / "ostre.ini";
    // With neither file present the answer is the program's own name, so a file created later gets
    // the current name.
    EXPECT_EQ(ProgramIniFile(program), own.string());
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // next lookup.
    std::ofstream(earlier) << "[Files]\n";
    EXPECT_EQ(ProgramIniFile(program), earlier.string());
    std::ofstream(own) << "[Files]\n";
    EXPECT_EQ(ProgramIniFile(program), own.string());
}

TEST(EditionProfile, OnlyTheExactTextTrueSwitchesAnOptionOn)
{
    CKVProgInfo info;
    info.ProgramFile = kData + "/options/tracora32";
    // The edition comes first because ReadOptions only adds to what the selection left in the
    // fields.
    info.SelectEdition(kEditionTracora);
    info.ReadOptions();
    EXPECT_EQ(info.MachineFamily02, 1);       // MFB=true
    EXPECT_EQ(info.MachineFamily03, 0);       // MFC=TRUE
    EXPECT_EQ(info.MachineFamily04, 0);       // MFCC=1
    EXPECT_EQ(info.MachineFamily05, 1);       // blanks around the value do not count
    EXPECT_EQ(info.MachineFamily07, 0);       // MFE=True
    EXPECT_EQ(info.MachineFamily24, 1);       // quotes are not part of the value
    EXPECT_EQ(info.MachineFamily12, 1);
    EXPECT_EQ(info.MachineFamily15, 0);       // key absent
    EXPECT_EQ(info.CommandSwitchNods, 1);
    EXPECT_EQ(info.DeviceArchiveSwitch, 0);   // MFTNODS=yes
    EXPECT_EQ(info.MachineFamily01, 0);       // partner programs not found
    // The array counts from zero while the fields count from one: index 1 is MachineFamily02 and
    // index 23 is MachineFamily24.
    const std::array<int, kMachineFamilyCount> families = info.MachineFamilies();
    EXPECT_EQ(families[1], 1);
    EXPECT_EQ(families[8], 1);                // family 9 of the board edition
    EXPECT_EQ(families[23], 1);

    // Reselection re-derives the edition's values before reading the flags again.
    info.ProgramFile = kData + "/nowhere/tracora32";
    // Reading alone could not clear these flags, since a value other than true leaves a field as
    // it is; they return to 0 because the edition's values are set again first.
    info.Reselect();
    EXPECT_EQ(info.MachineFamily02, 0);
    EXPECT_EQ(info.CommandSwitchNods, 0);

    int flag = 0;
    info.ProgramFile = kData + "/options/tracora32";
    info.ReadIniFlag("MFB", &flag);
    EXPECT_EQ(flag, 1);
    info.ReadIniFlag("MFC", &flag);   // leaves a set flag set
    EXPECT_EQ(flag, 1);
}

TEST(EditionProfile, OptionsAreReadOnlyInTheirEditions)
{
    CKVProgInfo info;
    info.ProgramFile = kData + "/options/tracora32";
    for (int edition = 0; edition < kEditionCount; ++edition) {
        SCOPED_TRACE(edition);
        info.SelectEdition(edition);
        // Taken between selecting and reading, because an edition can have this family on by
        // itself: the Qen edition, number 6, starts with 1 and has to keep it without reading.
        const int before = info.MachineFamily24;
        info.ReadOptions();
        // Being a board edition is not enough: 7 and 9 read the options, 8 does not.
        const bool reads = edition == 0 || edition == 1 || edition == 3 || edition == 7 || edition == 9;
        EXPECT_EQ(info.MachineFamily02, reads ? 1 : 0);
        EXPECT_EQ(info.MachineFamily24, reads ? 1 : before);
    }
}

TEST(EditionProfile, PartnerProgramsAreFoundByTheirIniPaths)
{
    CKVProgInfo info;
    info.ProgramFolder = (kData + "/partners").c_str();
    info.ProgramFile = kData + "/partners/tracora32";
    info.SelectEdition(kEditionTracora);
    info.ReadOptions();
    EXPECT_EQ(info.MachineFamily01, 1);   // the embroidery partner's file exists
    EXPECT_EQ(info.MachineFamily24, 0);   // a folder is not a program
    EXPECT_EQ(info.MachineFamily02, 0);   // missing

    // The ini file and folders are still the same, so the 0 below shows both that selecting
    // cleared the earlier 1 and that this edition does not look for partners.
    info.SelectEdition(kEditionTracoraDesign);   // reads nothing
    info.ReadOptions();
    EXPECT_EQ(info.MachineFamily01, 0);
}

TEST(EditionProfile, PartnerProgramsAreFoundAtTheirDefaultPaths)
{
    ScratchFolder folder;
    // Two levels are needed because the default paths start from the program folder's parent, the
    // family folder, and from the folder above that.
    const fs::path program = folder.Path() / "Korvane Ostrela" / "Tracora";
    fs::create_directories(program);
    folder.Touch("Korvane BOXFORD/CAD/tornela32.exe");
    folder.Touch("Korvane Ostrela/QENDIR/qenapp32.exe");

    CKVProgInfo info;
    info.ProgramFolder = program.string().c_str();
    // No ini file exists in the scratch folder, so no path is configured and the default places
    // are searched.
    info.ProgramFile = (program / "tracora32").string();
    info.SelectEdition(kEditionTracora);
    info.ReadOptions();
    EXPECT_EQ(info.MachineFamily02, 1);   // beside the family folder
    EXPECT_EQ(info.MachineFamily24, 1);   // inside the family folder
    EXPECT_EQ(info.MachineFamily01, 0);
}

struct KeywordCase {
    const char* in;
    const char* out;
};

TEST(EditionProfile, FolderKeywordsExpand)
{
    ScratchFolder data;
    CKVProgInfo info;
    info.ProgramFolder = "/opt/Korvane Ostrela/Tracora";
    info.StartInFolder = "/home/user/work";
    info.SystemFolders.Documents = "/home/user/Documents";
    info.SystemFolders.Pictures = "/home/user/Pictures";
    // This one is a real folder because expanding the program data keyword creates folders below
    // it; the other paths are only text.
    info.SystemFolders.ApplicationData = data.Path().string();
    const std::string appData = (data.Path() / "Korvane Ostrela" / "Tracora").string();

    // A keyword counts only at the very start, in any letter case, and whatever follows is
    // appended unchanged, even without a separator, as "program directoryX\a" shows. A leading
    // blank prevents the match. Backslashes become slashes with or without a keyword, and "Ostrela
    // directory" is the parent of the program folder.
    const KeywordCase cases[] = {
        {"Program directory\\KVFonts", "/opt/Korvane Ostrela/Tracora/KVFonts"},
        {"PROGRAM DIRECTORY", "/opt/Korvane Ostrela/Tracora"},
        {"program directoryX\\a", "/opt/Korvane Ostrela/TracoraX/a"},
        {"Start In Directory\\out", "/home/user/work/out"},
        {"My Documents", "/home/user/Documents"},
        {"my documents\\Boards\\a.osb", "/home/user/Documents/Boards/a.osb"},
        {"My Pictures\\scan.bmp", "/home/user/Pictures/scan.bmp"},
        {"Ostrela directory\\EMBROSA\\embrapp.exe", "/opt/Korvane Ostrela/EMBROSA/embrapp.exe"},
        {"C:\\PACER", "C:/PACER"},
        {"/usr/share/fonts", "/usr/share/fonts"},
        {" program directory", " program directory"},
        {"", ""},
    };
    for (const KeywordCase& c : cases)
        EXPECT_EQ(info.ExpandPathKeyword(c.in), c.out) << c.in;

    EXPECT_EQ(info.ExpandPathKeyword("Program Data Directory\\Setups"), appData + "/Setups");
    // The test never made this folder; the expansion above did, so that a caller can write there
    // at once.
    EXPECT_TRUE(fs::is_directory(appData));
}

TEST(EditionProfile, FolderKeywordsFallBackWhenTheSystemHasNoFolder)
{
    CKVProgInfo info;
    info.ProgramFolder = "/opt/tracora";
    info.StartInFolder = "/home/user/work";
    // Clears the system folders so that the results do not depend on the account running the test.
    info.SystemFolders = CSystemFolders{};
    // A user without documents or pictures folder keeps them in the home folder, not in the
    // folder the program was started from; only a system that gives no home leaves that one.
    info.SystemFolders.Home = "/home/user";
    EXPECT_EQ(info.ExpandPathKeyword("my documents\\Fanuc Files"), "/home/user/Fanuc Files");
    EXPECT_EQ(info.ExpandPathKeyword("my pictures"), "/home/user");
    info.SystemFolders.Home.clear();
    EXPECT_EQ(info.ExpandPathKeyword("my documents\\a"), "/home/user/work/a");
    EXPECT_EQ(info.ExpandPathKeyword("my pictures"), "/home/user/work");
    EXPECT_EQ(info.ExpandPathKeyword("program data directory\\b"), "/home/user/work/b");
    // A program folder outside the family folder gives no family folder at all.
    EXPECT_EQ(info.ExpandPathKeyword("ostrela directory\\QENDIR"), "/QENDIR");
}

TEST(EditionProfile, UserDirsGiveDocumentsAndPictures)
{
    std::ifstream in(kData + "/userdirs.dirs");
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const CSystemFolders folders = ParseUserDirs(text, "/home/user");
    EXPECT_EQ(folders.Documents, "/home/user/Dokumente");
    EXPECT_EQ(folders.Pictures, "/srv/pictures");

    // With no home folder a path based on $HOME gives nothing, rather than "/Documents" at the
    // root of the disk.
    EXPECT_EQ(ParseUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"", "").Documents, "");
    // A long run of quotes with no key in it has to be parsed to the end and give no folder.
    EXPECT_EQ(ParseUserDirs(std::string(100000, '"'), "/home/user").Documents, "");
}

// The folders come from the configuration folder's user-dirs.dirs, when it is a plain file: a
// named pipe in its place gives the conventional folders at once, as no file does.
TEST(EditionProfile, UserDirsAreReadFromAPlainFileOnly)
{
    ScratchFolder scratch;
    const fs::path config = scratch.Path() / "config";
    fs::create_directories(config);
    fs::create_directories(scratch.Path() / "Documents");
    const std::string home = scratch.Path().string();
    // The environment belongs to the whole process, so both variables are put back at the end. The
    // values are copied because a later setenv may invalidate what getenv returned.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfigValue = savedConfig ? savedConfig : "";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    std::ofstream(config / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    // The Papers folder is never created: a folder named in the file is taken without a check that
    // it exists.
    EXPECT_EQ(CSystemFolders::FromEnvironment().Documents, home + "/Papers");
    fs::remove(config / "user-dirs.dirs");
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so reading
    // it like a file would hang the test. The old file had to go first because mkfifo fails on an
    // existing path.
    ASSERT_EQ(::mkfifo((config / "user-dirs.dirs").c_str(), 0600), 0);
    EXPECT_EQ(CSystemFolders::FromEnvironment().Documents, home + "/Documents");
    EXPECT_EQ(CSystemFolders::FromEnvironment().Home, home);
    ::setenv("HOME", savedHome.c_str(), 1);
    // An unset variable and an empty one differ, so the null pointer decides between restoring the
    // value and removing it.
    if (savedConfig)
        ::setenv("XDG_CONFIG_HOME", savedConfigValue.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST(EditionProfile, FirstViewSetsTheAspectOnce)
{
    CKVProgInfo info;
    EXPECT_EQ(info.UpdateViewAspect(10, 10), 0);
    // A height of 0 cannot serve as a divisor, so such a rectangle is not taken and the next call
    // still counts as the first.
    info.NoteFirstView(RECT{0, 0, 900, 0}, 10, 10);   // no height yet
    EXPECT_EQ(info.FirstViewKnown, 0);

    info.NoteFirstView(RECT{20, 10, 1020, 510}, 100, 66);
    EXPECT_EQ(info.FirstViewKnown, 1);
    // The width less both margins over the height: (1000 - 100 - 66) / 500 = 1.668.
    EXPECT_DOUBLE_EQ(info.ViewAspect, (1020 - 100 - 66 - 20) / 500.0);

    info.NoteFirstView(RECT{0, 0, 100, 100}, 0, 0);
    EXPECT_EQ(info.FirstViewRect.right, 1020);
    // The first rectangle is still in use: its full width of 1000 is returned, and 1000 / 500
    // gives the aspect of 2.0.
    EXPECT_EQ(info.UpdateViewAspect(0, 0), 1000);
    EXPECT_DOUBLE_EQ(info.ViewAspect, 2.0);
}

TEST(EditionProfile, EditionPredicates)
{
    CKVProgInfo info;
    for (int edition = 0; edition < kEditionCount; ++edition) {
        SCOPED_TRACE(edition);
        info.SelectEdition(edition);
        const bool board = edition >= 7;
        EXPECT_EQ(info.IsBoardEdition(), board ? TRUE : FALSE);
        EXPECT_EQ(info.IsSarvelaOrBoard(), (board || edition == 0) ? TRUE : FALSE);
        // No edition selects layer scheme 3 by itself, so in this loop only Sarvela passes.
        EXPECT_EQ(info.IsSarvelaOrScheme3(), edition == 0 ? TRUE : FALSE);
    }
    info.SelectEdition(kEditionPlenara);
    // Changing the scheme while the edition stays Plenara shows that the predicates look at
    // LayerScheme and not only at the edition number.
    info.LayerScheme = kLayerSchemePrintAndCut;
    EXPECT_TRUE(info.IsSarvelaOrScheme3());
    info.LayerScheme = kLayerSchemeBoard;
    EXPECT_TRUE(info.IsBoardEdition());
    EXPECT_TRUE(info.IsSarvelaOrBoard());
}

} // namespace
