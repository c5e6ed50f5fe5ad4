/*
 * Turns start-up parameters into a shell command, a splash setting, a file name and printer names.
 * ParseCommandLine has FlagOf test each parameter and hands the result to the virtual ParseParam,
 * which splits it between ParseFlag and ParseFileName. The outcome gathers in the public members
 * as parameters arrive, so order counts: printer names are kept only after a pt flag and a file
 * name.
 */
#include "shell/commandlineinfo.h"

#include <array>

namespace {
// The framework's flag words; "/" before anything else starts a path on this system.
constexpr std::array<const char*, 4> kFlagWords = {"p", "pt", "dde", "nologo"};
}

BOOL CCommandLineInfo::FlagOf(const CString& param, CString& flag)
{
    // A lone dash or slash has no word behind it and is treated as a file name.
    if (param.GetLength() < 2)
        return FALSE;
    const CString word = param.Mid(1);
    if (param[0] == '-') {
        flag = word;
        return TRUE;
    }
    if (param[0] != '/')
        return FALSE;
    for (const char* known : kFlagWords) {
        if (word.CompareNoCase(known) == 0) {
            flag = word;
            return TRUE;
        }
    }
    return FALSE;
}

void CCommandLineInfo::ParseCommandLine(const std::vector<CString>& parameters)
{
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const BOOL last = i + 1 == parameters.size() ? TRUE : FALSE;
        CString flag;
        if (FlagOf(parameters[i], flag))
            ParseParam(flag, TRUE, last);
        else
            ParseParam(parameters[i], FALSE, last);
    }
}

void CCommandLineInfo::ParseParam(const CString& param, BOOL isFlag, BOOL)
{
    if (isFlag)
        ParseFlag(param);
    else
        ParseFileName(param);
}

void CCommandLineInfo::ParseFlag(const CString& flag)
{
    if (flag.CompareNoCase("pt") == 0)
        m_nShellCommand = FilePrintTo;
    else if (flag.CompareNoCase("p") == 0)
        m_nShellCommand = FilePrint;
    else if (flag.CompareNoCase("dde") == 0)
        m_nShellCommand = FileDDE;
    else if (flag.CompareNoCase("nologo") == 0)
        m_bShowSplash = FALSE;
    // Other flags are ignored, as the framework does.
}

void CCommandLineInfo::ParseFileName(const CString& param)
{
    if (m_strFileName.IsEmpty()) {
        m_strFileName = param;
        // Only the default command gives way to opening: after "/p a.osb" the command stays
        // FilePrint, and "a.osb /p" ends there too because the flag overwrites FileOpen.
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
    } else if (m_nShellCommand == FilePrintTo) {
        if (m_strPrinterName.IsEmpty())
            m_strPrinterName = param;
        else if (m_strDriverName.IsEmpty())
            m_strDriverName = param;
        else if (m_strPortName.IsEmpty())
            m_strPortName = param;
    }
}
