/*
 * Reads and writes the frame's part of a setup: the state of bars and boxes, and the menu
 * customisation. SerializeSettings is the entry for loading; it checks the signature and the
 * header version, then takes the records in the order in which they lie in the file. Fields carry
 * no names in the archive, so reading and writing must keep the same order, and every difference
 * between formats hangs on the record's version number. The frame state comes before the menu
 * customisation because the latter applies the program level that the former has read.
 */
#include "shell/mainframe.h"

#include <algorithm>

#include "foundation/appsettings.h"
#include "foundation/kvobject.h"
#include "foundation/recordschema.h"
#include "platform/base/carchive.h"
#include "shell/kvwinapp.h"

namespace {
// Frame-state record versions by the save-as-version setting 0..3.
constexpr WORD kFrameStateVersions[] = {5, 6, 8, 9};
constexpr WORD kFrameStateMax = 9;
constexpr WORD kNibbleVersion = 8;       // international choices in the high nibbles
constexpr WORD kChoicesVersion = 9;      // international choices as WORDs
constexpr WORD kShownFlagsVersion = 8;   // below it the tool bar and help flags are forced
constexpr WORD kLevelVersion = 4;
constexpr WORD kModeWordVersion = 2;
// Version from which tool boxes 3..7 are read.
constexpr WORD kBoxReadFrom[kToolBoxCount] = {0, 0, 3, 5, 6, 7, 9};
constexpr WORD kMenuRecordVersion = 2;
constexpr WORD kMenuRecordOldNumbering = 1;
constexpr WORD kSetupHeaderMax = 5;
constexpr WORD kWordArrayEscape = 0xFFFF;
constexpr int kNoSetupFileExtension = 20197;

// The renumbering of commands in menu customisations of the first version.
constexpr std::pair<WORD, WORD> kOldNumbering[] = {{33014, 33687}, {33015, 33695}, {33016, 33696}, {33454, 33854}, {33565, 33694}};

// The minsela edition's hidden commands at levels 1 and 2.
constexpr WORD kLevel1Hidden[] = {32805, 32807, 32804, 32803, 32818, 33147, 32823, 32841, 33148, 32837, 32839, 32866,
                                  32868, 33120, 32875, 33381, 32872, 32874, 32898, 32929, 32913, 32914, 32915, 33227,
                                  33852, 32961, 32962, 32963, 32964, 32968, 33554, 33743, 33744, 33745, 33746, 33562,
                                  33864, 33012, 33014, 33687, 33015, 33695, 33016, 33696, 33565, 33694, 33018, 33092};
constexpr WORD kLevel2Hidden[] = {32805, 32807, 32804, 32803, 33147, 32823, 32841, 33148, 32837, 32839,
                                  32872, 32874, 32913, 32914, 32915, 33227, 33852, 32968, 33018, 33092};
constexpr int kEditionWithLevels = 3;

// Where this is false, the two serialising methods below neither read nor write a byte, so both
// directions still agree.
BOOL HasSetupFiles(const CKVProgInfo* p) { return p && p->SetupExtensionId != 0 && p->SetupExtensionId != kNoSetupFileExtension; }

// Up to 65534 words the count is a single WORD. From 65535 on, the escape 0xFFFF is written first
// and the real count follows as a DWORD, because a plain 65535 would read as the escape.
void WriteWordArray(CArchive& ar, const std::vector<WORD>& words)
{
    if (words.size() < kWordArrayEscape) {
        ar << static_cast<WORD>(words.size());
    } else {
        ar << kWordArrayEscape << static_cast<DWORD>(words.size());
    }
    for (WORD w : words) ar << w;
}

std::vector<WORD> ReadWordArray(CArchive& ar)
{
    WORD count = 0;
    ar >> count;
    DWORD n = count;
    if (count == kWordArrayEscape) ar >> n;
    std::vector<WORD> words;
    // Reserves for at most 4096 words, so that a wrong count in the file cannot claim gigabytes up
    // front. Longer lists are still read; the vector grows as needed.
    words.reserve(std::min<DWORD>(n, 4096));
    for (DWORD i = 0; i < n; ++i) {
        WORD w = 0;
        ar >> w;
        words.push_back(w);
    }
    return words;
}
}

// Setting 0 gives version 5, setting 2 gives 8, and anything above 3 is treated as 3 and gives 9.
WORD CMainFrame::FrameStateVersionForSave()
{
    return kFrameStateVersions[std::min<WORD>(AppSettings().m_saveAsVersion, 3)];
}

// Stores or loads the bars, boxes, options and program level. On loading, fields are set as they
// are read, so an abort or an exception leaves those read so far changed.
void CMainFrame::SerializeFrameState(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag)) return;
    CKVWinApp* app = CKVWinApp::Current();
    CKVProgInfo* p = app ? &app->Profile : nullptr;
    if (!HasSetupFiles(p)) {
        PollAbort(abortMode, abortFlag);
        return;
    }
    const auto aborted = [&] { return abortFlag != nullptr && *abortFlag != 0; };
    if (ar.IsStoring()) {
        const WORD version = FrameStateVersionForSave();
        ar << version << static_cast<BYTE>(ToolBarShown) << static_cast<BYTE>(TopAreaShown)
           << static_cast<BYTE>(BottomAreaShown) << static_cast<BYTE>(HelpTitleShown) << static_cast<BYTE>(HelpBarShown);
        m_topArea.SerializeSettings(ar, abortMode, abortFlag);
        m_botArea.SerializeSettings(ar, abortMode, abortFlag);
        m_helpBar.SerializeSettings(ar, abortMode, abortFlag);
        if (aborted()) return;
        ar << static_cast<BYTE>(m_boxes[0]->Visible) << static_cast<BYTE>(m_boxes[1]->Visible);
        // The set of boxes written has to equal the set the reader expects for that version.
        // Version 5 holds boxes 0 to 3, version 6 adds box 4, version 8 box 5 and version 9 box 6.
        // The test for i < 4 agrees with the table, since no version below 5 is written.
        for (int i = 0; i < kToolBoxCount; ++i)
            if (i < 4 || version >= kBoxReadFrom[i]) m_boxes[i]->SerializeEx(ar, abortMode, abortFlag);
        if (aborted()) return;
        ar << static_cast<WORD>(InactiveItemMode);
        const int options[4] = {MaximiseFirstChild, TileChildren, FrameOptionA, HelpMessagesOn};
        const int choices[4] = {p->Country, p->Language, p->PaperSizes, p->NewDrawingUnits};
        // Version 8 packs two values into a byte: choice 2 with option 1 is stored as 2 * 16 + 1 =
        // 33, and the reader gets back 33 >> 4 = 2 and 33 & 15 = 1. Only values from 0 to 15 fit.
        // Version 9 writes the choices as WORDs afterwards, and versions 5 and 6 do not hold them.
        for (int i = 0; i < 4; ++i)
            ar << static_cast<BYTE>(version == kNibbleVersion ? choices[i] * 16 + options[i] : options[i]);
        if (version >= kChoicesVersion)
            for (int c : choices) ar << static_cast<WORD>(c);
        ar << static_cast<WORD>(ProgramLevel);
    } else {
        const WORD version = ReadSchema(ar, 0, kFrameStateMax, [this] { ReportTooNew(); });
        BYTE flags[5] = {};
        // All five bytes are read whatever the version, to keep the archive in step, even where an
        // older version's flag is then overridden.
        for (BYTE& b : flags) ar >> b;
        ToolBarShown = version < kShownFlagsVersion ? 1 : flags[0];
        TopAreaShown = flags[1];
        BottomAreaShown = flags[2];
        HelpTitleShown = version < kShownFlagsVersion ? 0 : flags[3];
        HelpBarShown = version < kShownFlagsVersion ? 1 : flags[4];
        m_topArea.SerializeSettings(ar, abortMode, abortFlag);
        m_botArea.SerializeSettings(ar, abortMode, abortFlag);
        m_helpBar.SerializeSettings(ar, abortMode, abortFlag);
        if (aborted()) return;
        BYTE visible[2] = {};
        ar >> visible[0] >> visible[1];
        m_boxes[0]->Visible = visible[0];
        m_boxes[1]->Visible = visible[1];
        for (int i = 0; i < kToolBoxCount; ++i) {
            // A box the version does not know has no bytes in the file. It must be skipped without
            // reading and keeps its present state.
            if (version < kBoxReadFrom[i]) continue;
            m_boxes[i]->SerializeEx(ar, abortMode, abortFlag);
            if (i < 2) m_boxes[i]->ToolCursor = 1;
        }
        if (aborted()) return;
        if (version >= kModeWordVersion) {
            WORD mode = 0;
            ar >> mode;
            InactiveItemMode = InactiveItemModeCopy = mode;
        } else {
            // Before version 2 the mode was one byte: nonzero meant removing inactive items, zero
            // blanking them.
            BYTE mode = 0;
            ar >> mode;
            InactiveItemMode = InactiveItemModeCopy = mode ? kInactiveRemove : kInactiveBlank;
        }
        BYTE options[4] = {};
        for (BYTE& b : options) ar >> b;
        // The order of both pointer arrays must match the arrays of the storing branch, as
        // position alone ties a byte to its field.
        int* optionFields[4] = {&MaximiseFirstChild, &TileChildren, &FrameOptionA, &HelpMessagesOn};
        int* choiceFields[4] = {&p->Country, &p->Language, &p->PaperSizes, &p->NewDrawingUnits};
        for (int i = 0; i < 4; ++i) {
            if (version == kNibbleVersion) {
                *choiceFields[i] = options[i] >> 4;
                *optionFields[i] = options[i] & 0x0F;
            } else {
                *optionFields[i] = options[i];
            }
        }
        if (version >= kChoicesVersion)
            for (int* c : choiceFields) {
                // Read as a signed SHORT, so that a stored -1, written as 0xFFFF, comes back as -1
                // and not as 65535.
                SHORT v = 0;
                ar >> v;
                *c = v;
            }
        if (version >= kLevelVersion) {
            WORD level = 0;
            ar >> level;
            // A setup may come from an edition with more levels: a stored 3 becomes 2 where the
            // highest level is 2. Records older than version 4 hold no level and get the highest.
            ProgramLevel = std::min<int>(level, HighestProgramLevel);
        } else {
            ProgramLevel = HighestProgramLevel;
        }
        // Only versions 8 and 9 bring international choices, so only they call for a new selection
        // in the profile.
        if (version >= kNibbleVersion) p->Reselect();
    }
    PollAbort(abortMode, abortFlag);
}

// Stores or loads the list of hidden commands. Loading replaces the frame's list and then adds
// what the edition or the level demands, so the result can differ from the list in the file.
void CMainFrame::SerializeMenuCustomisation(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag)) return;
    CKVWinApp* app = CKVWinApp::Current();
    if (!HasSetupFiles(app ? &app->Profile : nullptr)) {
        PollAbort(abortMode, abortFlag);
        return;
    }
    if (ar.IsStoring()) {
        ar << kMenuRecordVersion;
        std::vector<WORD> list = HiddenCommands;
        // Added to a copy, so that saving does not lengthen the frame's own list. After loading,
        // the command is an ordinary member of HiddenCommands.
        if (ExtraHiddenCommand != 0) list.push_back(static_cast<WORD>(ExtraHiddenCommand));
        WriteWordArray(ar, list);
    } else {
        const WORD version = ReadSchema(ar, kMenuRecordOldNumbering, kMenuRecordVersion, [this] { ReportTooNew(); });
        HiddenCommands = ReadWordArray(ar);
        if (version == kMenuRecordOldNumbering)
            for (WORD& id : HiddenCommands)
                for (const auto& [from, to] : kOldNumbering)
                    if (id == from) {
                        // A version 1 id is replaced once, for example 33014 by 33687, and the
                        // break moves on to the next id.
                        id = to;
                        break;
                    }
        // Relies on ProgramLevel as read by SerializeFrameState. Either branch ends up adding the
        // edition's exclusions, as ApplyProgramLevel does that itself when the highest level is
        // above 1.
        if (HighestProgramLevel < 2) AddEditionExcluded();
        else ApplyProgramLevel();
        ReleaseFixedCommands();
    }
    PollAbort(abortMode, abortFlag);
}

// In the edition with levels, the level decides the hidden commands and replaces any list held
// before, one just loaded included. Other editions with more than one level keep their list and
// only get the exclusions added. BottomAreaShown changes here as a flag; ShowBars makes it
// visible.
void CMainFrame::ApplyProgramLevel()
{
    if (HighestProgramLevel <= 1) return;
    CKVWinApp* app = CKVWinApp::Current();
    if (app && app->Profile.Edition == kEditionWithLevels) {
        HiddenCommands.clear();
        auto& d = m_botArea.Display;
        switch (ProgramLevel) {
        case 1:
            HiddenCommands.assign(std::begin(kLevel1Hidden), std::end(kLevel1Hidden));
            d.fill(0);
            BottomAreaShown = 0;
            break;
        case 2:
            HiddenCommands.assign(std::begin(kLevel2Hidden), std::end(kLevel2Hidden));
            // Level 2 shows only the first of the four bottom displays, level 1 none of them and
            // level 3 all.
            d = {1, 0, 0, 0};
            BottomAreaShown = 1;
            break;
        case 3:
            d.fill(1);
            BottomAreaShown = 1;
            break;
        // For any other level the list stays empty and the bottom area is left as it was.
        default:
            break;
        }
        if (ProgramLevel >= 1 && ProgramLevel <= 3) {
            m_botArea.UpdateFonts();
            if (m_botArea.IsWindow()) m_botArea.Invalidate();
        }
    }
    AddEditionExcluded();
}

// Loads only: storing, another kind of settings, or an edition without setup files returns without
// touching the archive.
void CMainFrame::SerializeSettings(int kind, CArchive& ar)
{
    CKVWinApp* app = CKVWinApp::Current();
    if (kind != kSettingsKindSetup || app == nullptr || !HasSetupFiles(&app->Profile) || ar.IsStoring()) return;
    CKVAppSettings& settings = AppSettings();
    settings.m_loadFormatLevel = 2;
    // Resets the load format level on every way out, including the exceptions thrown while
    // reading, so that an old setup's level 1 does not affect the next load.
    struct LevelBack {
        CKVAppSettings& s;
        ~LevelBack() { s.m_loadFormatLevel = 2; }
    } levelBack{settings};
    CString signature;
    ar >> signature;
    if (signature != app->Profile.SetupSignature) {
        MessageBoxId(app->Profile.DefaultSetupWrongMsgId, -1, MB_ICONEXCLAMATION, 0);
        // Reported: the reader of the file sets it aside instead of reading it again (and
        // telling the user again) for every drawing and every start.
        AfxThrowUserException();
    }
    const WORD version = ReadSchema(ar, 0, kSetupHeaderMax, [this] { ReportTooNew(); });
    // Header versions 0 and 1 are read at format level 1, later ones at level 2. This has to be
    // set before the records below are read.
    settings.m_loadFormatLevel = version <= 1 ? 1 : 2;
    CFrameRecords* records = InstalledFrameRecords();
    if (records == nullptr) return;
    // The four reads follow the order of the file. Each has to consume its record completely, or
    // the next would start in the wrong place.
    records->ReadDrawSetPast(ar);
    SerializeFrameState(ar, 0, nullptr);
    SerializeMenuCustomisation(ar, 0, nullptr);
    records->ReadDisplayPast(ar);
}
