#pragma once
// The framework's command line: no argument makes a new document, a file name opens it,
// "/p file" prints it and "/pt file printer driver port" prints it to a named printer.
// A parameter that begins with "-", or with "/" followed by one of the flag words, is a flag;
// any other "/..." is an absolute path of this system.
#include <vector>

#include "platform/base/cstring.h"

class CCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, FileNothing };

    // Takes the parameters after the program name in order.
    void ParseCommandLine(const std::vector<CString>& parameters);
    virtual void ParseParam(const CString& param, BOOL isFlag, BOOL isLast);
    virtual ~CCommandLineInfo() = default;

    // The flag word of a parameter ("p" for "/p" or "-p"); FALSE when it is no flag.
    static BOOL FlagOf(const CString& param, CString& flag);

    ShellCommand m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;
    BOOL m_bShowSplash = TRUE;

private:
    void ParseFlag(const CString& flag);
    void ParseFileName(const CString& param);
};
