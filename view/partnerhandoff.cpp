/*
 * Builds the link file paths of three machine partners from ini settings, and starts those
 * partners and an embroidery program through a replaceable launcher. Settings may hold Windows
 * paths: a link stays in that form for the partner's command line and is turned into a path under
 * the drives folder for writing here. The caller carries the link from the preparing call to the
 * starting call, as the object's methods change no state after construction. A failed start is
 * read from errno, reduced to a few codes and shown as a message.
 */
#include "view/partnerhandoff.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "output/outputchannel.h"
#include "output/outputjobids.h"
#include "platform/base/messageservice.h"
#include "platform/base/stringtable.h"
#include "platform/io/partnerlink.h"

namespace {

constexpr const char* kLinksSection = "Links";
constexpr const char* kDenfordProfileSection = "Denford Machine Tools";
constexpr const char* kDenfordDataKey = "DenfordDataDirectory";
constexpr const char* kDenfordDataProfileKey = "Director";
constexpr const char* kDenfordDataDefault = "C:\\DENFORD\\DATA";
constexpr const char* kDenfordProgramKey = "DenfordProgramDirectory";
constexpr const char* kDenfordProgramProfileKey = "Directory";
constexpr const char* kDenfordProgramDefault = "C:\\DENFORD";
constexpr const char* kDenfordLinkFile = "GENERIC.GNC";
constexpr const char* kDenfordProgram = "DenlCall.exe";
constexpr const char* kEmcoLinkKey = "EmcoLinkFile";
constexpr const char* kEmcoLinkDefault = "C:\\WinNC32\\easycycle.m\\prog\\000001.pim";
constexpr const char* kEmcoProgramKey = "EmcoProgram";
constexpr const char* kEmcoProgramDefault = "C:\\WinNC32\\BIN\\easycycleu.exe 000001 -S: \"EASYCYCLE MILL\"";
constexpr const char* kPacerDataKey = "PacerDataDirectory";
constexpr const char* kPacerDataDefault = "C:\\PACERDATA";
constexpr const char* kPacerProgramKey = "RoradeDIZProgramDirectory";
constexpr const char* kPacerProgramDefault = "C:\\PACER";
constexpr const char* kPacerProgram = "pacer.exe";
constexpr const char* kPacerExtension = ".g00";
constexpr const char* kEmbroiderySlaveSwitch = "-slave";
// The Windows layer partners run under here, and the folder of each of its drives.
constexpr const char* kWindowsLayerVariable = "WINEPREFIX";
constexpr const char* kWindowsLayerFolder = ".wine";
constexpr const char* kDriveFolderPrefix = "drive_";

constexpr const char* kDenfordPrefix = "Denford ";
constexpr const char* kLinkSuffix = " (link)";
// The test looks for the suffix without a leading space, while the appendix adds one, so
// "Mill(metric)" and "Mill (metric)" both count as already marked.
constexpr const char* kMetricSuffix = "(metric)";
constexpr const char* kMetricAppendix = " (metric)";

constexpr UINT kWrongPathUnableToFind = 18504;
constexpr UINT kWrongPathEmbroideryNote = 763;

// Zero is a failure here, not success. Success is judged from the launcher's result before a code
// is worked out.
constexpr int kStartOutOfMemory = 0;
constexpr int kStartFileNotFound = 2;
constexpr int kStartPathNotFound = 3;

void Show(UINT id, const CString& text, UINT captionId, UINT type, UINT help = 0)
{
    MessageRequest request;
    request.stringId = id;
    request.text = text;
    // A captionId of 0 leaves the request's own default caption in place.
    if (captionId)
        request.caption = LoadStringOrMissing(captionId);
    request.type = type;
    request.helpContext = help;
    ShowMessage(request);
}

// The folder of the user's Windows layer, which holds a folder for each of its drives.
CString UsersWindowsLayer()
{
    // A variable that is set but empty counts as unset.
    if (const char* prefix = std::getenv(kWindowsLayerVariable); prefix && *prefix)
        return CString(prefix);
    // Without a usable HOME the folder becomes /.wine.
    const char* home = std::getenv("HOME");
    return CString((std::filesystem::path(home && *home ? home : "/") / kWindowsLayerFolder).string());
}

// Gives text for a failure message only. Nothing is quoted, so the line must not be split or run
// again: an argument with a space would look like two.
CString JoinCommandLine(const std::string& program, const std::vector<std::string>& arguments)
{
    std::string line = program;
    for (const std::string& a : arguments)
        line += " " + a;
    return CString(line);
}

}  // namespace

// Empty arguments are replaced by working defaults here, so the other methods can call m_launch
// and m_expand without testing them. Calling an empty std::function would throw.
CPartnerHandoff::CPartnerHandoff(const CIniFile& programIni, const CIniFile& profileIni, Launcher launcher,
                                 PathExpander expander, const CString& drivesFolder)
    : m_programIni(programIni), m_profileIni(profileIni), m_launch(std::move(launcher)), m_expand(std::move(expander)),
      m_drives(drivesFolder)
{
    if (m_drives.IsEmpty())
        m_drives = UsersWindowsLayer();
    if (!m_launch)
        m_launch = [](const std::string& program, const std::vector<std::string>& arguments) {
            return LaunchProgram(program, arguments);
        };
    if (!m_expand)
        m_expand = [](const CString& path) { return path; };
}

CString CPartnerHandoff::Links(const char* key, const char* defaultValue) const
{
    return m_programIni.GetString(kLinksSection, key, defaultValue);
}

// With drives folder /home/u/.wine, C:\WinNC32\easycycle.m\prog\000001.pim becomes
// /home/u/.wine/drive_c/WinNC32/easycycle.m/prog/000001.pim. A letter and colon without a
// separator, as in C:part.pim, does not count as a drive path and comes back unchanged.
CString CPartnerHandoff::LocalPath(const CString& path, const CString& drivesFolder)
{
    const std::string& p = path.str();
    const bool onDrive = p.size() >= 3 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' &&
                         (p[2] == '\\' || p[2] == '/');
    if (!onDrive)
        return path;
    // Drops the letter, the colon and the separator. The separator has to go because joining a
    // path that begins with a slash would discard the drives folder in front of it.
    std::string rest = p.substr(3);
    std::replace(rest.begin(), rest.end(), '\\', '/');
    const std::string drive = kDriveFolderPrefix + std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(p[0]))));
    return CString((std::filesystem::path(drivesFolder.str()) / drive / rest).string());
}

CString CPartnerHandoff::WithSeparator(const CString& folder)
{
    // An empty folder stays empty; adding a slash would turn a relative file name into one at the
    // root.
    if (folder.IsEmpty())
        return folder;
    const char last = folder[folder.GetLength() - 1];
    if (last == '/' || last == '\\')
        return folder;
    // A folder written the Windows way keeps its backslashes.
    const bool windowsStyle = folder.Find('\\') >= 0 && folder.Find('/') < 0;
    return folder + (windowsStyle ? "\\" : "/");
}

CString CPartnerHandoff::PrepareDenfordLink() const
{
    // The empty default lets a missing setting be told from a present one. The order is the
    // program's ini file, then the system profile, then the built-in folder, which gives
    // C:\DENFORD\DATA\GENERIC.GNC.
    CString folder = Links(kDenfordDataKey, "");
    if (folder.IsEmpty())
        folder = m_profileIni.GetString(kDenfordProfileSection, kDenfordDataProfileKey, kDenfordDataDefault);
    return WithSeparator(folder) + kDenfordLinkFile;
}

CString CPartnerHandoff::PrepareEmcoLink() const
{
    // Keywords are expanded first, because only the expanded text shows whether the path lies on a
    // drive letter.
    return LocalPath(m_expand(Links(kEmcoLinkKey, kEmcoLinkDefault)), m_drives);
}

CString CPartnerHandoff::PreparePacerLink(const CString& title) const
{
    // The default file name rule of the RoradeDIZ 700 language gives name + ".g00".
    CString name = COutputChannel::DefaultFileName(title, kLangRoradeDiz700);
    // Cuts the last four characters without checking what they are, so it depends on the default
    // name ending in .g00. A name part.g00 becomes part, and the result is C:\PACERDATA\part.g00
    // with the default folder.
    name = name.Left(name.GetLength() - static_cast<int>(CString(kPacerExtension).GetLength()));
    return WithSeparator(Links(kPacerDataKey, kPacerDataDefault)) + name + kPacerExtension;
}

// "Denford Mill (link)" becomes "Mill (metric)". The link suffix must go before the metric test:
// "Denford Mill (metric) (link)" then ends in the metric suffix and gets no second one.
CString CPartnerHandoff::MachineName(const CString& deviceName)
{
    CString name = deviceName;
    const CString prefix(kDenfordPrefix);
    const CString link(kLinkSuffix);
    const CString metric(kMetricSuffix);
    if (name.Left(prefix.GetLength()) == prefix)
        name = name.Mid(prefix.GetLength());
    if (name.GetLength() >= link.GetLength() && name.Right(link.GetLength()) == link)
        name = name.Left(name.GetLength() - link.GetLength());
    if (name.GetLength() < metric.GetLength() || name.Right(metric.GetLength()) != metric)
        name += kMetricAppendix;
    return name;
}

// The default Emco line gives four words: C:\WinNC32\BIN\easycycleu.exe, 000001, -S: and EASYCYCLE
// MILL. Backslashes are ordinary characters, so Windows paths survive, and a quote cannot be
// escaped. An unclosed quote runs to the end of the line.
std::vector<std::string> CPartnerHandoff::SplitCommandLine(const CString& commandLine)
{
    std::vector<std::string> words;
    std::string current;
    bool quoted = false;
    bool inWord = false;
    for (const char c : commandLine.str()) {
        if (c == '"') {
            quoted = !quoted;
            // A quote starts a word even if nothing follows inside it, so "" yields an empty
            // argument. Runs of blanks outside quotes yield none.
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                words.push_back(current);
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(current);
    return words;
}

int CPartnerHandoff::StartFailureCode(int err)
{
    switch (err) {
    case ENOMEM: return kStartOutOfMemory;
    case ENOENT: return kStartFileNotFound;
    case ENOTDIR: return kStartPathNotFound;
    // Other errors keep their system number, which Start shows to the user.
    default: return err;
    }
}

// Shared by the three machine partners. A launcher passed to the constructor must return a
// negative value and set errno on failure, since the report is chosen from errno.
BOOL CPartnerHandoff::Start(const std::string& program, const std::vector<std::string>& arguments, UINT messageId,
                            const CString& detail) const
{
    if (m_launch(program, arguments) >= 0)
        return TRUE;
    // errno is read straight after the launch, before the message calls can overwrite it.
    const int code = StartFailureCode(errno);
    if (code == kStartOutOfMemory) {
        AfxMessageBox(IDS_START_FAILED_MEMORY);
    } else if (code == kStartFileNotFound || code == kStartPathNotFound) {
        MessageBeep(MB_ICONEXCLAMATION);
        // messageId serves twice, as the text to format with detail and as the help context.
        Show(messageId, FormatPlaceholders(LoadStringOrMissing(messageId), {detail}), IDS_PROMPT_CANNOT_PROCEED,
             MB_OK | MB_ICONEXCLAMATION, messageId);
    } else {
        Show(IDS_START_FAILED_CODE, FormatPlaceholders(LoadStringOrMissing(IDS_START_FAILED_CODE), {CString(std::to_string(code))}),
             IDS_PROMPT_CANNOT_PROCEED, MB_OK);
    }
    return FALSE;
}

BOOL CPartnerHandoff::StartDenfordProgram(const CString& deviceName, const CString& outputPath,
                                          const CString& title) const
{
    CString folder = Links(kDenfordProgramKey, "");
    if (folder.IsEmpty())
        folder = m_profileIni.GetString(kDenfordProfileSection, kDenfordProgramProfileKey, kDenfordProgramDefault);
    const CString program = WithSeparator(folder) + kDenfordProgram;
    // Path, title and machine name travel as separate list entries, so spaces in them need no
    // quoting.
    return Start(program.str(), {outputPath.str(), title.str(), MachineName(deviceName).str()}, IDS_DENFORD_NOT_FOUND,
                 program);
}

BOOL CPartnerHandoff::StartEmcoProgram() const
{
    const CString commandLine = Links(kEmcoProgramKey, kEmcoProgramDefault);
    std::vector<std::string> words = SplitCommandLine(commandLine);
    // A blank setting splits into no words, and front() on an empty vector is undefined, so this
    // case leaves before it.
    if (words.empty()) {
        errno = ENOENT;
        return Start({}, {}, IDS_EMCO_START_FAILED, commandLine);
    }
    const std::string program = words.front();
    words.erase(words.begin());
    return Start(program, words, IDS_EMCO_START_FAILED, commandLine);
}

BOOL CPartnerHandoff::StartPacerProgram(const CString& outputPath) const
{
    const CString program = WithSeparator(Links(kPacerProgramKey, kPacerProgramDefault)) + kPacerProgram;
    // The report shows the whole command line with the output path, whereas the Denford report
    // names only the program.
    return Start(program.str(), {outputPath.str()}, IDS_PACER_START_FAILED,
                 JoinCommandLine(program.str(), {outputPath.str()}));
}

// Does not go through Start, because its missing-program report is put together from two strings
// with the path between them instead of one formatted message. The caller supplies the program
// path; no ini setting is read.
BOOL CPartnerHandoff::StartEmbroidery(const CString& programPath) const
{
    if (m_launch(programPath.str(), {kEmbroiderySlaveSwitch}) >= 0)
        return TRUE;
    const int code = StartFailureCode(errno);
    if (code == kStartOutOfMemory) {
        Show(IDS_START_FAILED_MEMORY, LoadStringOrMissing(IDS_START_FAILED_MEMORY), IDS_PROMPT_CANNOT_PROCEED, MB_OK);
    } else if (code == kStartFileNotFound || code == kStartPathNotFound) {
        const CString text = LoadStringOrMissing(kWrongPathUnableToFind) + "\n" + programPath + "\n" +
                             LoadStringOrMissing(kWrongPathEmbroideryNote);
        Show(kWrongPathUnableToFind, text, IDS_PROMPT_CANNOT_PROCEED, MB_OK | MB_ICONEXCLAMATION);
    } else {
        Show(IDS_START_FAILED_CODE, FormatPlaceholders(LoadStringOrMissing(IDS_START_FAILED_CODE), {CString(std::to_string(code))}),
             IDS_PROMPT_CANNOT_PROCEED, MB_OK);
    }
    return FALSE;
}
