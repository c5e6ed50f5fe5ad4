/*
 * Keeps the running edition's profile together with what the process, the ini file and the disk
 * add to it. The constructor selects the edition's table values and records the program file and
 * system folders; SetFoldersFromProcess then supplies two of the folders that the path keywords
 * stand for. Reselect lays down the table values afresh and only then lets ReadOptions switch
 * flags on, first from [MFOPTS] and then by looking for partner programs on disk. The first view's
 * rectangle is kept separately and gives the view aspect.
 */
#include "shell/kvproginfo.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/base/inifile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kOptionsSection = "MFOPTS";
constexpr const char* kFilesSection = "Files";
constexpr const char* kOptionDefault = "FALSE";
constexpr const char* kOptionOn = "true";
// The private-profile reads fill a buffer of this many characters, terminator included.
constexpr int kIniValueBuffer = 4096;

constexpr double kInitialViewAspect = 1.66;
constexpr int kFontFirstChar = 32;
constexpr int kFontLastChar = 255;

constexpr const char* kFamilyFolderName = "Korvane Ostrela";
constexpr const char* kFamilyFolderKey = "korvane ostrela";
constexpr const char* kProgramFamilyKey = "ostrela";
// Where the milling partner was looked for when the program folder names no family folder.
// The drive root of the stored form becomes the file-system root here.
constexpr const char* kDriveRootFallback = "/";

// The partner programs, found by their [Files] keys or these default paths.
constexpr const char* kEmbroideryKey = "EmbrosaEmbroiderPathname";
constexpr const char* kEmbroideryDefault = "Ostrela directory\\EMBROSA\\embrapp.exe";
constexpr const char* kMillerKey = "BMPathname";
constexpr const char* kMillerDefaultTail = "BOXFORD\\CAD\\tornela32.exe";
constexpr const char* kVinylKey = "RSPathname";
constexpr const char* kVinylDefault = "Ostrela directory\\VINARA\\vinara32.exe";
constexpr const char* kCutterKey = "TCPathname";
constexpr const char* kCutterDefault = "Ostrela directory\\QENDIR\\qenapp32.exe";

enum class FolderKeyword {
    Program,
    ProgramData,
    StartIn,
    Documents,
    Pictures,
    FamilyFolder,
};

// The prefix is compared with a lowercased path, so it must itself be lower case.
struct KeywordEntry {
    const char* prefix;
    FolderKeyword keyword;
};

// Compared in this order; the first prefix that matches wins.
constexpr KeywordEntry kFolderKeywords[] = {
    {"program directory", FolderKeyword::Program},
    {"program data directory", FolderKeyword::ProgramData},
    {"start in directory", FolderKeyword::StartIn},
    {"my documents", FolderKeyword::Documents},
    {"my pictures", FolderKeyword::Pictures},
    {"ostrela directory", FolderKeyword::FamilyFolder},
};

struct OptionKey {
    const char* key;
    int CKVProgInfo::*field;
};

// Read in this order; a flag can switch on, never off.
constexpr OptionKey kOptionKeys[] = {
    {"MFB", &CKVProgInfo::MachineFamily02},
    {"MFC", &CKVProgInfo::MachineFamily03},
    {"MFCC", &CKVProgInfo::MachineFamily04},
    {"MFD", &CKVProgInfo::MachineFamily05},
    {"MFD2", &CKVProgInfo::MachineFamily06},
    {"MFE", &CKVProgInfo::MachineFamily07},
    {"MFF", &CKVProgInfo::MachineFamily08},
    {"MFT", &CKVProgInfo::MachineFamily24},
    {"MFGC", &CKVProgInfo::MachineFamily10},
    {"MFGCR", &CKVProgInfo::MachineFamily11},
    {"MFGCRP", &CKVProgInfo::MachineFamily12},
    {"MFPL", &CKVProgInfo::MachineFamily15},
    {"MFNODS", &CKVProgInfo::CommandSwitchNods},
    {"MFUODS", &CKVProgInfo::CatalogueSwitchUods},
    {"MFTNODS", &CKVProgInfo::DeviceArchiveSwitch},
};

bool ReadsOptions(int edition)
{
    switch (edition) {
    case kEditionSarvela:
    case kEditionPlenara:
    case kEditionMinsela:
    case kEditionTracora:
    case kEditionTracoraMake:
        return true;
    default:
        return false;
    }
}

// What a private-profile read into the program's buffer gives.
CString ReadIniValue(const CIniFile& ini, const char* section, const char* key, const char* defaultValue)
{
    CString value = ini.GetString(section, key, defaultValue);
    // The terminator takes one of the 4096 places, so 4095 characters are kept: a value of 4096
    // loses one, a value of 4095 is untouched.
    if (value.GetLength() >= kIniValueBuffer)
        value = value.Left(kIniValueBuffer - 1);
    return value;
}

void SetOptionFlag(const CIniFile& ini, const char* key, int* flag)
{
    // A missing key reads as "FALSE", which differs from "true" and leaves the flag as it was.
    if (flag && ReadIniValue(ini, kOptionsSection, key, kOptionDefault) == kOptionOn)
        *flag = 1;
}

CString ToForwardSlashes(CString path)
{
    path.Replace('\\', '/');
    return path;
}

CString Lower(CString s)
{
    s.MakeLower();
    return s;
}

} // namespace

CKVProgInfo::CKVProgInfo()
{
    Country = 0;
    Language = 0;
    NewDrawingUnits = 0;
    PaperSizes = 0;
    HideUnitsChoice = 0;
    ShowPaperChoice = 1;
    ProfileRevision = kProfileRevision;
    // Reads NewDrawingUnits and PaperSizes, so both are set above; for edition 7 it also changes
    // HideUnitsChoice from 0 to 1.
    SelectEdition(kRunningEdition);
    PartnerPathCutter.Empty();
    PartnerPathVPanel.Empty();
    PartnerPathMdx40.Empty();
    PartnerPathMdx40A.Empty();
    PartnerPathMdx540.Empty();
    ViewAspect = kInitialViewAspect;
    FontFirstChar = kFontFirstChar;
    FontLastChar = kFontLastChar;
    FirstViewKnown = 0;
    ProgramFile = RunningProgramFile();
    SystemFolders = CSystemFolders::FromEnvironment();
}

// SelectEdition writes the table values over flags set by an earlier ini read, so ReadOptions has
// to follow it. The callback comes last and finds the profile complete.
void CKVProgInfo::Reselect()
{
    SelectEdition(Edition);
    ReadOptions();
    if (LanguageChanged)
        LanguageChanged(Language);
}

void CKVProgInfo::SetInternational(int country, int language, int units, int paper)
{
    // The choices are stored before Reselect because the selection reads units and paper, and the
    // callback is given the language.
    Country = country;
    Language = language;
    NewDrawingUnits = units;
    PaperSizes = paper;
    Reselect();
}

std::string CKVProgInfo::IniFile() const
{
    return ProgramIniFile(ProgramFile);
}

void CKVProgInfo::ReadOptions()
{
    if (!ReadsOptions(Edition))
        return;
    for (const OptionKey& option : kOptionKeys)
        ReadIniFlag(option.key, &(this->*option.field));

    // A family already switched on by its table value or its ini key needs no search on disk; the
    // same test guards the three below.
    if (MachineFamily01 == 0)
        FindPartnerProgram(&MachineFamily01, kEmbroideryKey, kEmbroideryDefault);
    if (MachineFamily02 == 0) {
        // The default path starts from the text before the first "ostrela" in the program folder,
        // so /opt/Ostrela/bin gives /opt/BOXFORD/CAD/tornela32.exe.
        const int at = Lower(ProgramFolder).Find(kProgramFamilyKey);
        const CString root = at >= 0 ? ProgramFolder.Left(at) : CString(kDriveRootFallback);
        FindPartnerProgram(&MachineFamily02, kMillerKey, root + kMillerDefaultTail);
    }
    if (MachineFamily17 == 0)
        FindPartnerProgram(&MachineFamily17, kVinylKey, kVinylDefault);
    if (MachineFamily24 == 0)
        FindPartnerProgram(&MachineFamily24, kCutterKey, kCutterDefault);
}

void CKVProgInfo::ReadIniFlag(const char* key, int* flag) const
{
    const std::string iniPath = IniFile();
    SetOptionFlag(CIniFile(iniPath.c_str()), key, flag);
}

CString CKVProgInfo::UserFolder(const std::string& folder) const
{
    // A user without the folder keeps the files in the home folder, never in whatever folder
    // the program happened to be started from.
    if (!folder.empty())
        return CString(folder);
    // Only when no home folder is known either does the start-in folder serve.
    return SystemFolders.Home.empty() ? StartInFolder : CString(SystemFolders.Home);
}

// Matching uses a lowercased copy, while the remainder is cut from the original text and so keeps
// its letter case. With ProgramFolder /opt/x, "Program Directory\a.ini" becomes /opt/x/a.ini.
CString CKVProgInfo::ExpandPathKeyword(const CString& in) const
{
    const CString lower = Lower(in);
    for (const KeywordEntry& entry : kFolderKeywords) {
        const std::string_view prefix(entry.prefix);
        if (!lower.str().starts_with(prefix))
            continue;
        const CString rest = in.Mid(static_cast<int>(prefix.size()));
        CString folder;
        switch (entry.keyword) {
        case FolderKeyword::Program:
            folder = ProgramFolder;
            break;
        case FolderKeyword::ProgramData:
            if (SystemFolders.ApplicationData.empty()) {
                folder = StartInFolder;
            } else {
                const fs::path data = fs::path(SystemFolders.ApplicationData) / kFamilyFolderName / Title.str();
                std::error_code ignored;   // an existing folder is the normal case
                // Expanding this keyword creates the folder as a side effect, and the path is
                // returned even when that fails. Title is part of it, so each edition has its own
                // folder.
                fs::create_directories(data, ignored);
                folder = CString(data.string());
            }
            break;
        case FolderKeyword::StartIn:
            folder = StartInFolder;
            break;
        case FolderKeyword::Documents:
            folder = UserFolder(SystemFolders.Documents);
            break;
        case FolderKeyword::Pictures:
            folder = UserFolder(SystemFolders.Pictures);
            break;
        case FolderKeyword::FamilyFolder: {
            // With /opt/Korvane Ostrela/Tracora the match is at 5 and the key has 15 characters,
            // so the first 20 give /opt/Korvane Ostrela. Without a match the folder stays empty
            // and the result begins at the root, as in /QENDIR/qenapp32.exe.
            const int at = Lower(ProgramFolder).Find(kFamilyFolderKey);
            if (at >= 0)
                folder = ProgramFolder.Left(at + static_cast<int>(std::string_view(kFamilyFolderKey).size()));
            break;
        }
        }
        return ToForwardSlashes(folder + rest);
    }
    return ToForwardSlashes(in);
}

void CKVProgInfo::FindPartnerProgram(int* flag, const char* key, const CString& defaultPath) const
{
    if (!flag)
        return;
    // Held in a variable so that the pointer from c_str() stays valid while ini is in use.
    const std::string iniPath = IniFile();
    const CIniFile ini(iniPath.c_str());
    const CString path = ExpandPathKeyword(ReadIniValue(ini, kFilesSection, key, defaultPath));
    if (path.IsEmpty())
        return;
    // A file that exists but cannot be read (held by another process) counts as found.
    std::error_code ec;
    // The error_code overload reports failure without throwing; a missing file, an error or a
    // directory leaves the flag unchanged.
    const fs::file_status status = fs::status(path.str(), ec);
    if (!ec && fs::exists(status) && !fs::is_directory(status))
        *flag = 1;
}

// Has to run before ReadOptions can find partner programs through the program folder, because the
// constructor leaves both folders empty.
void CKVProgInfo::SetFoldersFromProcess()
{
    ProgramFolder = CString(FolderOf(ProgramFile));
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    StartInFolder = ec ? CString() : CString(current.string());
}

void CKVProgInfo::NoteFirstView(const RECT& client, int firstBarWidth, int secondBarWidth)
{
    // Only the first rectangle with a height of at least 1 is kept; later calls change nothing.
    if (FirstViewKnown != 0 || client.bottom - client.top < 1)
        return;
    FirstViewRect = client;
    FirstViewKnown = 1;
    UpdateViewAspect(firstBarWidth, secondBarWidth);
}

// Returns the width left beside the two bars, or 0 before a first view is known. A client area of
// 1000 by 600 at the origin with bars of 50 and 30 gives 920 and an aspect of about 1.53.
int CKVProgInfo::UpdateViewAspect(int firstBarWidth, int secondBarWidth)
{
    if (FirstViewKnown == 0)
        return 0;
    int width = FirstViewRect.right - firstBarWidth - secondBarWidth;
    const int height = FirstViewRect.bottom - FirstViewRect.top;
    if (height > 0) {
        width -= FirstViewRect.left;
        ViewAspect = static_cast<double>(width) / height;
    }
    return width;
}

BOOL CKVProgInfo::IsSarvelaOrBoard() const
{
    return Edition == kEditionSarvela || IsBoardEdition();
}

BOOL CKVProgInfo::IsSarvelaOrScheme3() const
{
    return Edition == kEditionSarvela || LayerScheme == kLayerSchemePrintAndCut;
}

BOOL CKVProgInfo::IsBoardEdition() const
{
    // The range test relies on editions 7 to 9 being consecutive; a profile with the board layer
    // scheme counts too, whatever its edition number.
    return (Edition >= kEditionTracora && Edition <= kEditionTracoraMake) || LayerScheme == kLayerSchemeBoard;
}

std::array<int, kMachineFamilyCount> CKVProgInfo::MachineFamilies() const
{
    // Position decides the family. The array size is kMachineFamilyCount, and leaving an entry out
    // would shift the later families and end in a silent zero.
    return {MachineFamily01, MachineFamily02, MachineFamily03, MachineFamily04, MachineFamily05, MachineFamily06,
            MachineFamily07, MachineFamily08, MachineFamily09, MachineFamily10, MachineFamily11, MachineFamily12,
            MachineFamily13, MachineFamily14, MachineFamily15, MachineFamily16, MachineFamily17, MachineFamily18,
            MachineFamily19, MachineFamily20, MachineFamily21, MachineFamily22, MachineFamily23, MachineFamily24};
}
