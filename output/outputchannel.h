#pragma once
// The connections one pass of an output job is written through: the printer driver, a serial
// or parallel port, the print spooler as raw data, a machining file, a link file for partner
// software, or the clipboard. Each pass opens its connection, renders, and closes it; the
// writer's channel fields point at the connection only while the pass runs.
#include "output/outputjob.h"

struct DCB;
class CCommPort;
class CFileException;
class CPlotterLanguage;
class CFile;
class CArchive;
class CRawPrinter;

// What the machining files of one machine language are called and where they start.
struct COutputFileKind {
    UINT extensionId = 0;
    UINT filterId = 0;
    CString COutputFolders::*folder = nullptr;
    BOOL COutputFolders::*createFlag = nullptr;   // none when the folder is never created
};

class COutputChannel {
public:
    enum class Result { Done, Failed };

    // fileNumber counts the passes of the job from 1: a job of several files proposes a name
    // of its own for each.
    COutputChannel(COutputJobSite& site, COutputPrompts& prompts, int fileNumber = 1)
        : m_site(site), m_prompts(prompts), m_nFileNumber(fileNumber)
    {
    }

    Result PrinterDriverPass();
    Result PortPass();
    Result SpoolerPass();
    Result FilePass();
    Result MachineSoftwarePass();

    static COutputFileKind FileKindFor(int language);
    // The title without ".osd" and without any folder part, with "-n" from the second file of
    // a job on and the language's extension; RoradeDIZ pads show eight characters of the name.
    static CString DefaultFileName(const CString& title, int language, int fileNumber = 1);
    // The message naming the file a file device wrote; 0 for a language whose file needs none.
    static UINT MachiningFileMessage(int language);
    // The line settings of a serial port by sub-route.
    static void ConfigureLine(DCB& dcb, int subRoute);
    // Why a port could not be opened, naming the port and its device file: the name is not a
    // port, the device is missing (an adapter unplugged), another program holds it, or the
    // system's own reason.
    static CString PortOpenFailureText(const CString& portName, const CFileException& error);
    // The spooler's name of a job: the product's output name and the title, no separator.
    static CString SpooledJobName(const CString& title);
    // What a job stopped on a port had sent of its pass: the whole commands, the last of them,
    // and the command cut off.
    static CString StoppedJobReport(const CPlotterLanguage& writer, const CString& portName);

private:
    // Renders with the channel in place and takes it away afterwards, also on an exception.
    void Render(CFile* stream, CFile* flowControl, CArchive* archive, CRawPrinter* printer, BOOL portMode);
    // A failed pass of a port, link file or the clipboard: the abort handler first, then the
    // document's report.
    void ReportPassFailure(const CException& e);
    Result WriteFile(const CString& path, BOOL throughAbortHandler);
    enum class Reopen { Opened, Ended, NotLost };
    // A port whose device went away after an earlier pass of the job: asks until it is back
    // (Opened) or the operator ends the job (Ended, told what was sent); NotLost for any
    // other failure to open.
    Reopen OpenPortAgain(CCommPort& port, const CFileException& firstError);
    Result WriteClipboard();
    BOOL ChooseFile(int language);

    COutputJobSite& m_site;
    COutputPrompts& m_prompts;
    int m_nFileNumber = 1;
};
