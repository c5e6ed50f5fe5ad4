#pragma once
// Hand-offs to machine makers' own control programs: where each partner's link file goes and
// how the partner is started after an output job. Partners are started with a program path
// and an argument list, never through a shell.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/inifile.h"

class CPartnerHandoff {
public:
    using Launcher = std::function<pid_t(const std::string& program, const std::vector<std::string>& arguments)>;
    using PathExpander = std::function<CString(const CString&)>;

    // programIni: the program's own ini file (section "Links"); profileIni: the system
    // profile that the Denford folders fall back to. drivesFolder holds a folder drive_c,
    // drive_d ... for each drive the partners' Windows paths name: the Windows layer the
    // partners run under here. Empty: the user's ($WINEPREFIX, else ~/.wine).
    CPartnerHandoff(const CIniFile& programIni, const CIniFile& profileIni, Launcher launcher = {},
                    PathExpander expander = {}, const CString& drivesFolder = {});

    // Link file paths of the partners, as each partner is told them (the Emco software is told
    // nothing, so its link is already the path here).
    CString PrepareDenfordLink() const;
    CString PrepareEmcoLink() const;
    CString PreparePacerLink(const CString& title) const;

    // Start the partner; a failure is reported and nothing else happens. FALSE on failure.
    BOOL StartDenfordProgram(const CString& deviceName, const CString& outputPath, const CString& title) const;
    BOOL StartEmcoProgram() const;
    BOOL StartPacerProgram(const CString& outputPath) const;
    // The embroidery partner with its slave switch; a missing program is reported with the
    // lines of the wrong-path report.
    BOOL StartEmbroidery(const CString& programPath) const;

    // The machine name the Denford program is given for a device name.
    static CString MachineName(const CString& deviceName);
    // A link file's path as a path here: one on a drive letter ("C:\\WinNC32\\...") lies in that
    // drive's folder under drivesFolder, where the partner looks for it; written as it stands,
    // it would be a file of that odd name in whatever folder the program runs in. Any other
    // path is left as it is.
    static CString LocalPath(const CString& path, const CString& drivesFolder);
    // Where a link file the partner is told of as link is written here.
    CString WritePath(const CString& link) const { return LocalPath(link, m_drives); }
    // A folder with its trailing separator (the folder's own kind of separator).
    static CString WithSeparator(const CString& folder);
    // Splits a configured command line into program and arguments; double quotes group.
    static std::vector<std::string> SplitCommandLine(const CString& commandLine);
    // The start failure code a launch failure stands for: 0 out of memory, 2 file and 3 path
    // not found, else the system's error number.
    static int StartFailureCode(int err);

private:
    // Starts program with arguments; on failure shows messageId (formatted with detail) for a
    // missing program, or the general start failure. FALSE on failure.
    BOOL Start(const std::string& program, const std::vector<std::string>& arguments, UINT messageId,
               const CString& detail) const;
    CString Links(const char* key, const char* defaultValue) const;

    CIniFile m_programIni;
    CIniFile m_profileIni;
    Launcher m_launch;
    PathExpander m_expand;
    CString m_drives;
};
