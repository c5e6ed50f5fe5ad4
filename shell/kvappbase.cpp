/*
 * Ties the edition profile to program-wide services. Constructing the object installs its
 * settings, spelling and message caption for the code below the shell, and the destructor
 * withdraws the settings and caption. Message boxes pass their caption through the
 * MessageBoxCaption member and all end in ShowBox, while resource texts go through
 * LoadLocalisedString for their spelling. The font functions work on file names in a user and a
 * shared folder, and rely on one localised ending to tell a shared copy from the user's own.
 */
#include "shell/kvappbase.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "shell/shellstringids.h"

namespace fs = std::filesystem;

namespace {

// Taken by a constructor that finds it null and cleared by that same object's destructor. A second
// object alive at the time does not take over when the first one goes.
CKVAppBase* g_current = nullptr;

// Colours given when there is no frame record to ask.
constexpr COLORREF kDefaultColourRed = RGB(255, 0, 0);
constexpr COLORREF kDefaultColourGreen = RGB(0, 255, 0);
constexpr COLORREF kDefaultColourBlue = RGB(0, 0, 255);

constexpr int kClipboardKindFamily = 0;
constexpr int kClipboardKindBoard = 1;
constexpr int kClipboardKindSecondGeneration = 2;
constexpr int kClipboardKindSecondGenerationToo = 3;

constexpr const char* kFontExtension = ".osf";
// Printer-name prefixes that mark a laser engraver's driver.
constexpr const char* kLaserDriverPrefixes[] = {"ils", "videviza", "vordexin"};
// The system text of a failed call is cut to what the system's message buffer holds.
constexpr int kSystemTextLimit = 1024;
// The keyboard messages dropped in one flush at most.
constexpr int kMaxFlushedMessages = 1024;

constexpr int kStarMinPoints = 3;
constexpr int kStarMaxPoints = 250;
constexpr double kStarMinRatio = 0.5;
constexpr double kStarRatioRange = 0.25;

bool EqualNoCase(const CString& a, const CString& b)
{
    return a.CompareNoCase(b) == 0;
}

bool FileExists(const CString& path)
{
    // The error code overload makes an unreadable path count as no file instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(path.str(), ec);
}

// The font names of one folder, sorted without regard to case as the folder listing of the
// original file system gives them.
std::vector<CString> FontNamesIn(const CString& folder)
{
    std::vector<CString> names;
    std::error_code ec;
    fs::directory_iterator it(folder.str(), ec);
    if (ec)
        return names;
    const std::string_view extension(kFontExtension);
    for (const fs::directory_entry& entry : it) {
        std::error_code entryError;
        if (entry.is_directory(entryError))
            continue;
        const CString file(entry.path().filename().string());
        // A file named just ".osf" would give an empty font name, so at least one character must
        // come before the extension.
        if (file.GetLength() <= static_cast<int>(extension.size()))
            continue;
        // For "Roman.OSF" the length is 9 and the stem 5: the tail ".OSF" matches in any case, and
        // "Roman" is kept.
        const int stem = file.GetLength() - static_cast<int>(extension.size());
        if (!EqualNoCase(file.Mid(stem), kFontExtension))
            continue;
        names.push_back(file.Left(stem));
    }
    std::sort(names.begin(), names.end(),
              [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    return names;
}

} // namespace

// Copies an id as it stands at the time of the call, so the formats must be registered first or
// ActiveOwn becomes 0. An unknown kind leaves the previous choice in place.
void CKVClipboardFormats::ChooseActiveOwn(int clipboardKind)
{
    switch (clipboardKind) {
    case kClipboardKindFamily:
        ActiveOwn = Family;
        break;
    case kClipboardKindBoard:
        ActiveOwn = Board;
        break;
    case kClipboardKindSecondGeneration:
    case kClipboardKindSecondGenerationToo:
        ActiveOwn = SecondGeneration;
        break;
    default:
        break;
    }
}

CKVAppBase::CKVAppBase()
{
    MakeLayer = Profile.AppSettingInit;
    NtPlatform = IsWindowsNT();
    // Only the address of the member is handed over, which is why the destructor has to take it
    // back.
    InstallAppSettings(&Settings);
    if (!g_current)
        g_current = this;
    // Resource texts follow the profile's language from now on.
    Profile.LanguageChanged = [](int language) { SetUSEnglishTexts(language == 1); };
    // The callback serves later changes; this call applies the language the profile already has.
    SetUSEnglishTexts(Profile.Language == 1);
    m_previousMessageCaption = MessageCaption();
    SetMessageCaption(Profile.Title);
}

CKVAppBase::~CKVAppBase()
{
    // Settings that another object has installed since then are left alone.
    if (&AppSettings() == &Settings)
        InstallAppSettings(nullptr);
    if (g_current == this) {
        g_current = nullptr;
        SetMessageCaption(m_previousMessageCaption);
    }
}

CKVAppBase* CKVAppBase::Current()
{
    return g_current;
}

BOOL CKVAppBase::GetDefaultColours(COLORREF& first, COLORREF& second, COLORREF& third)
{
    first = kDefaultColourRed;
    second = kDefaultColourGreen;
    third = kDefaultColourBlue;
    return FALSE;
}

int CKVAppBase::MessageBoxId(int messageId, int promptId, UINT type, UINT helpContext)
{
    CString text;
    if (!LoadLocalisedString(static_cast<UINT>(messageId), text))
        text = kMissingStringText;
    // The caption travels in a member, so the old value is put back after the box and an outer
    // caller finds its own again.
    const CString previous = MessageBoxCaption;
    if (promptId > 0)
        MessageBoxCaption = LoadStringOrMissing(static_cast<UINT>(promptId));
    else
        MessageBoxCaption.Empty();
    // Goes straight to ShowBox to keep the string id with the request. MessageBoxText takes the
    // virtual DoMessageBox instead, so an override of that one sees only composed texts.
    const int answer = ShowBox(static_cast<UINT>(messageId), text, type, helpContext);
    MessageBoxCaption = previous;
    return answer;
}

int CKVAppBase::MessageBoxText(const CString& text, int promptId, UINT type, UINT helpContext)
{
    const CString previous = MessageBoxCaption;
    if (promptId > 0)
        MessageBoxCaption = LoadStringOrMissing(static_cast<UINT>(promptId));
    else
        MessageBoxCaption.Empty();
    const int answer = DoMessageBox(text, type, promptId > 0 ? static_cast<UINT>(promptId) : 0, helpContext);
    MessageBoxCaption = previous;
    return answer;
}

int CKVAppBase::DoMessageBox(const CString& text, UINT type, UINT promptId, UINT helpContext)
{
    return ShowBox(0, text, type, helpContext);
}

int CKVAppBase::ShowBox(UINT stringId, const CString& text, UINT type, UINT helpContext)
{
    MessageRequest request;
    request.stringId = stringId;
    request.text = text;
    request.caption = MessageBoxCaption.IsEmpty() ? Profile.Title : MessageBoxCaption;
    request.helpContext = helpContext;
    request.type = type;
    // An icon chosen by the caller wins. Without one, MB_YESNO gains the question mark and MB_OK
    // the exclamation mark; button sets not listed here stay without an icon.
    if ((type & MB_ICONMASK) == 0) {
        switch (type & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            request.type |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            request.type |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    return ShowMessage(request);
}

void CKVAppBase::ReportSystemError(const char* callName, BOOL useLastError, DWORD errorCode)
{
    // errno is read before anything else, as later library calls may overwrite it. When
    // useLastError is set, errorCode is ignored.
    const int code = useLastError ? errno : static_cast<int>(errorCode);
    CString systemText(std::strerror(code));
    if (systemText.GetLength() > kSystemTextLimit)
        systemText = systemText.Left(kSystemTextLimit);
    CString before;
    CString after;
    LoadLocalisedString(IDS_WINDOWS_CALL, before);
    LoadLocalisedString(IDS_CALL_HAS_FAILED, after);
    MessageBoxText(before + (callName ? callName : "") + after + systemText, IDS_PROMPT_PROBLEM, MB_OK,
                   IDS_WINDOWS_CALL);
}

BOOL CKVAppBase::LocaliseSpelling(CString& text) const
{
    if (Profile.Language != 1)
        return FALSE;
    // The text is replaced only when the conversion changes it, so FALSE means it is untouched.
    const CString us = ToUSEnglish(text);
    if (us == text)
        return FALSE;
    text = us;
    return TRUE;
}

BOOL CKVAppBase::LoadLocalisedString(UINT id, CString& text) const
{
    const std::string* stored = FindStringResource(id);
    if (!stored) {
        text.Empty();
        return FALSE;
    }
    text = CString(*stored);
    // The result is dropped on purpose: TRUE from this method means that the id has a text, not
    // that its spelling changed.
    LocaliseSpelling(text);
    return TRUE;
}

CString CKVAppBase::FontFile(const CString& folder, const CString& base) const
{
    return folder + "/" + base + kFontExtension;
}

CString CKVAppBase::SharedEnding() const
{
    CString shared;
    LoadLocalisedString(IDS_SHARED_FONT, shared);
    // Built anew from the localised text on each call. A listed name is recognised later only if
    // the language still gives the same ending.
    return " (" + shared + ")";
}

std::vector<CString> CKVAppBase::OwnFontNames(BOOL markShared, const std::vector<CString>& missingFonts) const
{
    std::vector<CString> names = FontNamesIn(Profile.FontsUserFolder);
    if (!FontFoldersSame()) {
        // Only the user's names count as duplicates, so their number is fixed before shared ones
        // are appended. With A and B in the user folder and B and C in the shared one, the list is
        // A, B, C, or A, B, B with the ending, C when markShared is set.
        const std::size_t userCount = names.size();
        const CString ending = SharedEnding();
        for (const CString& name : FontNamesIn(Profile.FontsCommonFolder)) {
            // Worked out again on each pass, because push_back may move the vector's storage and
            // invalidate iterators.
            const auto userEnd = names.begin() + static_cast<std::ptrdiff_t>(userCount);
            const bool inUserFolder = std::any_of(names.begin(), userEnd,
                                                  [&](const CString& n) { return EqualNoCase(n, name); });
            if (!inUserFolder)
                names.push_back(name);
            else if (markShared)
                names.push_back(name + ending);
        }
    }
    CString missing;
    LoadLocalisedString(IDS_FONT_MISSING, missing);
    for (const CString& name : missingFonts)
        names.push_back(name + " (" + missing + ")");
    return names;
}

BOOL CKVAppBase::FontFoldersSame() const
{
    return EqualNoCase(Profile.FontsUserFolder, Profile.FontsCommonFolder) ? TRUE : FALSE;
}

BOOL CKVAppBase::ResolveSharedFontName(CString& name) const
{
    const CString ending = SharedEnding();
    // The ending must match exactly, case included; the length test keeps Left below from getting
    // a negative count.
    if (name.GetLength() < ending.GetLength() || name.Right(ending.GetLength()) != ending)
        return FALSE;
    const CString base = name.Left(name.GetLength() - ending.GetLength());
    // With the font in both folders the ending is what tells the two copies apart, so the name
    // stays whole.
    if (FileExists(FontFile(Profile.FontsCommonFolder, base)) && FileExists(FontFile(Profile.FontsUserFolder, base)))
        return FALSE;
    name = base;
    return TRUE;
}

BOOL CKVAppBase::IsOwnFontMissing(const CString& name) const
{
    // Works on a copy without the ending, since the files are stored under the bare name. A font
    // is missing only when neither folder has it.
    CString base = name;
    const CString ending = SharedEnding();
    if (base.GetLength() >= ending.GetLength() && base.Right(ending.GetLength()) == ending)
        base = base.Left(base.GetLength() - ending.GetLength());
    return !FileExists(FontFile(Profile.FontsCommonFolder, base)) && !FileExists(FontFile(Profile.FontsUserFolder, base));
}

BOOL CKVAppBase::NamesLaserDriver(const CString& deviceName)
{
    CString lower = deviceName;
    lower.MakeLower();
    for (const char* prefix : kLaserDriverPrefixes) {
        // Only the start of the name counts: "ILS Engraver" matches once lowered, "My ILS" does
        // not.
        if (lower.str().starts_with(prefix))
            return TRUE;
    }
    return FALSE;
}

BOOL CKVAppBase::IsLaserDriver(const CString& deviceName)
{
    // Keeps the answer in LaserDriver for later readers; NamesLaserDriver is the form without this
    // side effect.
    LaserDriver = NamesLaserDriver(deviceName);
    return LaserDriver;
}

BOOL CKVAppBase::IsWindowsNT()
{
    return TRUE;
}

void CKVAppBase::DetectPlatform()
{
    // TransparentBlit starts as FALSE and stays so until this method runs.
    TransparentBlit = IsWindowsNT();
    SecondPlatformFlag = IsWindowsNT();
}

void CKVAppBase::FlushKeyboardMessages()
{
    MSG msg;
    // PeekMessage removes the message itself, so the body is empty. The cap ends the loop even if
    // a held key keeps adding messages.
    for (int i = 0; i < kMaxFlushedMessages && PeekMessage(&msg, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE); ++i) {
    }
}

BOOL CKVAppBase::GetExtension(const CString& path, CString& extension)
{
    // Accepts extensions of three or four characters with at least one character before the dot:
    // "a.txt" has length 5 and gives "txt", "a.jpeg" has length 6 and gives "jpeg". For anything
    // else extension is left unchanged.
    const int n = path.GetLength();
    if (n >= 5 && path[n - 4] == '.') {
        extension = path.Right(3);
        return TRUE;
    }
    if (n >= 6 && path[n - 5] == '.') {
        extension = path.Right(4);
        return TRUE;
    }
    return FALSE;
}

// Finds the 1-based entry of a filter made of description and pattern pairs, or 0 for none. In
// "Text|*.txt|Data|*.dat|" the extension "dat" is found at the third bar, and (3 + 1) / 2 gives
// entry 2.
int CKVAppBase::FilterIndexOfExtension(const CString& filter, const CString& extension)
{
    if (extension.GetLength() < 3)
        return 0;
    const CString pattern = "|*." + extension;
    for (int at = filter.Find(pattern.c_str()); at >= 0; at = filter.Find(pattern.c_str(), at + 1)) {
        int bars = 0;
        for (int i = 0; i <= at; ++i) {
            if (filter[i] == '|')
                ++bars;
        }
        // An odd bar opens a pattern list; an even one opens a description, which is no entry.
        if (bars % 2 == 1)
            return (bars + 1) / 2;
    }
    return 0;
}

double StarInnerRatio(int points)
{
    // The cast comes before the division; in whole numbers any count from 3 to 249 would give 0.5.
    // For 50 points it is 0.5 + 47 / 247 * 0.25, about 0.548. Counts outside 3 to 250 are not
    // clamped.
    return kStarMinRatio + static_cast<double>(points - kStarMinPoints) / (kStarMaxPoints - kStarMinPoints) * kStarRatioRange;
}

const CKVProgInfo& EditionProfile()
{
    // The reference points into the application object, so it must not be kept beyond that
    // object's life.
    if (const CKVAppBase* app = CKVAppBase::Current())
        return app->Profile;
    // Built once, on the first call made without an application, and shared by later ones.
    static const CKVProgInfo fallback;
    return fallback;
}
