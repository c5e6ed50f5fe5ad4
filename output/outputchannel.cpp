#include "output/outputchannel.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "output/languagetraits.h"
#include "output/odevice.h"
#include "output/outputjobids.h"
#include "output/plotterlanguage.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "platform/base/exceptions.h"
#include "platform/base/lasterror.h"
#include "platform/base/messageservice.h"
#include "platform/base/safesavefile.h"
#include "platform/base/stringtable.h"
#include "platform/io/commport.h"
#include "platform/io/portnames.h"
#include "platform/io/rawprinter.h"

namespace fs = std::filesystem;

namespace {

constexpr UINT kExtPlt = 261, kFilterPlt = 260;
constexpr UINT kExtPrn = 263, kFilterPrn = 262;
constexpr UINT kExtGnc = 280, kFilterGnc = 281;
constexpr UINT kExtCon = 282, kFilterCon = 283;
constexpr UINT kExtPim = 284, kFilterPim = 285;
constexpr UINT kExtG00 = 767, kFilterG00 = 768;
constexpr UINT kExtFnc = 769, kFilterFnc = 770;
constexpr UINT kExtCnc = 771, kFilterCnc = 772;
constexpr UINT kExtNc = 808, kFilterNc = 809;

// The program's own document kinds (drawing, board, library, primary): the machining file is
// named for the drawing, not for its kind.
constexpr const char* kDocumentSuffixes[] = {".osd", ".osb", ".osl", ".osy"};
constexpr const char* kRawDataType = "RAW";

void ShowCannotProceed(UINT id)
{
    MessageRequest request;
    request.stringId = id;
    request.text = LoadStringOrMissing(id);
    request.caption = LoadStringOrMissing(IDS_PROMPT_CANNOT_PROCEED);
    request.type = MB_OK | MB_ICONEXCLAMATION;
    ShowMessage(request);
}

void ShowCannotProceedText(const CString& text)
{
    MessageRequest request;
    request.text = text;
    request.caption = LoadStringOrMissing(IDS_PROMPT_CANNOT_PROCEED);
    request.type = MB_OK | MB_ICONEXCLAMATION;
    ShowMessage(request);
}

BOOL IsUserAbort(const CException& e) { return dynamic_cast<const CUserException*>(&e) != nullptr; }

// Leaves the title's own name: a title is never allowed to lead a file into another folder.
CString SingleComponent(const CString& name)
{
    std::string s = name.str();
    const auto cut = s.find_last_of("/\\");
    if (cut != std::string::npos)
        s.erase(0, cut + 1);
    if (s.empty() || s == "." || s == "..")
        s = "output";
    return CString(s.c_str());
}

// Takes the channel away from the writer when a pass ends, however it ends.
class ChannelScope {
public:
    explicit ChannelScope(CPlotterLanguage& writer) : m_writer(writer) {}
    ~ChannelScope()
    {
        m_writer.m_pOutPort = nullptr;
        m_writer.m_pInPort = nullptr;
        m_writer.m_pArchive = nullptr;
        m_writer.m_pTextDC = nullptr;
        m_writer.m_pPrinter = nullptr;
    }
    ChannelScope(const ChannelScope&) = delete;
    ChannelScope& operator=(const ChannelScope&) = delete;

private:
    CPlotterLanguage& m_writer;
};

}  // namespace

CString COutputChannel::PortOpenFailureText(const CString& portName, const CFileException& error)
{
    const std::optional<std::string> path = CPortNameTable::Current().DevicePath(portName);
    UINT id = IDS_PORT_CANNOT_OPEN;
    if (!path)
        id = IDS_PORT_UNKNOWN;
    else if (error.m_cause == CFileException::fileNotFound || error.m_cause == CFileException::badPath)
        id = IDS_PORT_DEVICE_MISSING;
    else if (error.m_cause == CFileException::sharingViolation || error.m_lOsError == EBUSY)
        id = IDS_PORT_BUSY;
    CString text = LoadStringOrMissing(id);
    text.Replace("%1", portName.c_str());
    text.Replace("%2", path ? path->c_str() : "");
    text.Replace("%3", SystemErrorText(ErrorFromErrno(error.m_lOsError)).c_str());
    return text;
}

COutputFileKind COutputChannel::FileKindFor(int language)
{
    using F = COutputFolders;
    const LanguageTraits& row = TraitsOf(language);
    COutputFileKind kind;
    switch (row.file) {
    case MachiningFile::Print: kind.extensionId = kExtPrn; kind.filterId = kFilterPrn; break;
    case MachiningFile::Plotter: kind.extensionId = kExtPlt; kind.filterId = kFilterPlt; break;
    case MachiningFile::Conect: kind.extensionId = kExtCon; kind.filterId = kFilterCon; break;
    case MachiningFile::Gnc: kind.extensionId = kExtGnc; kind.filterId = kFilterGnc; break;
    case MachiningFile::Pim: kind.extensionId = kExtPim; kind.filterId = kFilterPim; break;
    case MachiningFile::G00: kind.extensionId = kExtG00; kind.filterId = kFilterG00; break;
    case MachiningFile::Fnc: kind.extensionId = kExtFnc; kind.filterId = kFilterFnc; break;
    case MachiningFile::Cnc: kind.extensionId = kExtCnc; kind.filterId = kFilterCnc; break;
    case MachiningFile::Nc: kind.extensionId = kExtNc; kind.filterId = kFilterNc; break;
    }
    switch (row.folder) {
    case FileFolder::Drawings: kind.folder = &F::drawingsSave; break;
    case FileFolder::DenfordFnc: kind.folder = &F::denfordFnc; kind.createFlag = &F::createDenfordFnc; break;
    case FileFolder::Fanuc: kind.folder = &F::fanuc; kind.createFlag = &F::createFanuc; break;
    case FileFolder::RoradeData: kind.folder = &F::roradeData; kind.createFlag = &F::createRoradeData; break;
    case FileFolder::DazedoData: kind.folder = &F::dazedoData; kind.createFlag = &F::createDazedoData; break;
    }
    return kind;
}

CString COutputChannel::DefaultFileName(const CString& title, int language, int fileNumber)
{
    CString name = SingleComponent(title);
    for (const char* suffix : kDocumentSuffixes) {
        const int length = static_cast<int>(std::strlen(suffix));
        if (name.GetLength() >= length && name.Right(length).CompareNoCase(suffix) == 0) {
            name = name.Left(name.GetLength() - length);
            break;
        }
    }
    if (name.IsEmpty())
        name = SingleComponent(CString());
    // The later files of a job that comes in several are numbered, so that taking each
    // proposal never writes over the file before.
    CString number;
    if (fileNumber > 1)
        number.Format("-%d", fileNumber);
    if (language == kLangRoradeDiz1000)
        name = name.Left(std::max(0, kRoradeNameLength - number.GetLength()));
    return name + number + "." + LoadStringOrMissing(FileKindFor(language).extensionId);
}

UINT COutputChannel::MachiningFileMessage(int language)
{
    // A file in a folder that a machine's control software reads from is announced with what
    // to do there; a file of any other language is the user's, saved where the user chose.
    switch (TraitsOf(language).folder) {
    case FileFolder::DenfordFnc: return IDS_MACHINING_FILE_DENFORD;
    case FileFolder::Fanuc: return IDS_MACHINING_FILE_OWN_CONTROL;
    case FileFolder::RoradeData: return IDS_MACHINING_FILE_RORADE;
    case FileFolder::DazedoData: return IDS_MACHINING_FILE_DAZEDO;
    case FileFolder::Drawings: break;
    }
    return 0;
}

CString COutputChannel::SpooledJobName(const CString& title)
{
    return LoadStringOrMissing(IDS_SPOOLED_JOB_NAME) + title;
}

void COutputChannel::ConfigureLine(DCB& dcb, int subRoute)
{
    dcb.BaudRate = kPortBaudRate;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.StopBits = ONESTOPBIT;
    dcb.fAbortOnError = FALSE;
    if (subRoute == kSubRouteSerialXonXoff) {
        dcb.ByteSize = kSevenDataBits;
        dcb.Parity = EVENPARITY;
        dcb.fOutX = TRUE;
        dcb.fInX = TRUE;
        dcb.XonLim = kXonLimit;
        dcb.XoffLim = kXoffLimit;
        dcb.XonChar = kXonChar;
        dcb.XoffChar = kXoffChar;
        dcb.ErrorChar = 0;
        dcb.EofChar = 0;
        dcb.EvtChar = 0;
        dcb.fOutxCtsFlow = FALSE;
        dcb.fOutxDsrFlow = FALSE;
        dcb.fDtrControl = DTR_CONTROL_DISABLE;
        dcb.fDsrSensitivity = FALSE;
        dcb.fTXContinueOnXoff = FALSE;
        dcb.fErrorChar = FALSE;
        dcb.fRtsControl = RTS_CONTROL_DISABLE;
        return;
    }
    dcb.ByteSize = kEightDataBits;
    dcb.Parity = NOPARITY;
    dcb.fOutxCtsFlow = TRUE;
    dcb.fOutxDsrFlow = TRUE;
    dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
    dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
}

void COutputChannel::Render(CFile* stream, CFile* flowControl, CArchive* archive, CRawPrinter* printer, BOOL portMode)
{
    CPlotterLanguage& writer = m_site.Writer();
    ChannelScope scope(writer);
    writer.m_bPortTimeOut = portMode;
    writer.m_pOutPort = stream;
    writer.m_pInPort = flowControl;
    writer.m_pArchive = archive;
    writer.m_pTextDC = nullptr;
    writer.m_pPrinter = printer;
    writer.StartPassRecord();
    // A machine left holding a half command by a stopped job is told to discard it first.
    if (portMode)
        writer.DiscardHeldHalfCommand(writer.m_nError);
    m_site.RenderPass();
    // Written is not yet received: a port's pass is done once the port has passed its last byte
    // on to a machine that is still there.
    if (portMode)
        writer.WaitUntilPassSent(m_nFileNumber, writer.m_nError);
}

void COutputChannel::ReportPassFailure(const CException& e)
{
    if (m_site.HandleOutputAbort(e))
        return;
    const CString& path = m_site.Options().outputFilePath;
    if (const auto* fileError = dynamic_cast<const CFileException*>(&e)) {
        CFileException named(*fileError);
        named.m_strFileName = path;
        m_site.ReportSaveFailure(path, named, AFX_IDP_FAILED_TO_SAVE_DOC);
        return;
    }
    m_site.ReportSaveFailure(path, e, AFX_IDP_FAILED_TO_SAVE_DOC);
}

COutputChannel::Result COutputChannel::PrinterDriverPass()
{
    CPlotterLanguage& writer = m_site.Writer();
    writer.m_bPortTimeOut = FALSE;
    writer.m_bViaPrinterDriver = TRUE;
    m_site.ShowPrompt(IDS_EMPTY_PROMPT);
    try {
        m_site.RunPrintCommand();
    } catch (const CException& e) {
        // The print loop has withdrawn its job; the user's abort is the handler's to report,
        // anything else must not pass for a finished job.
        if (!m_site.HandleOutputAbort(e))
            ShowCannotProceed(IDS_OUTPUT_GENERAL_ERROR);
        m_site.EndWait();
        return Result::Failed;
    }
    return Result::Done;
}

COutputChannel::Reopen COutputChannel::OpenPortAgain(CCommPort& port, const CFileException& firstError)
{
    CODevice& device = *m_site.Device();
    CPlotterLanguage& writer = m_site.Writer();
    const std::optional<std::string> path = CPortNameTable::Current().DevicePath(device.m_strPort);
    const BOOL missing = path && (firstError.m_cause == CFileException::fileNotFound ||
                                  firstError.m_cause == CFileException::badPath);
    if (!missing || m_nFileNumber <= 1)
        return Reopen::NotLost;
    // The machine was unplugged between two passes (while a change prompt was up): nothing of
    // this pass has gone, so Retry loses nothing.
    CString pass;
    pass.Format("%d", m_nFileNumber);
    for (;;) {
        if (!writer.m_pTimeOutPrompt ||
            !writer.m_pTimeOutPrompt->AskRetryLostPort(device.m_strPort, device.m_strName, IDS_PORT_LOST_BETWEEN_PASSES,
                                                       m_nFileNumber)) {
            m_site.EndWait();
            ShowCannotProceedText(FormatPlaceholders(LoadStringOrMissing(IDS_PORT_LOST_ENDED_BETWEEN_PASSES),
                                                     {device.m_strPort, CString(path->c_str()), pass}));
            return Reopen::Ended;
        }
        if (port.Open(device.m_strPort.c_str(), CFile::modeReadWrite | CFile::shareExclusive))
            return Reopen::Opened;
    }
}

CString COutputChannel::StoppedJobReport(const CPlotterLanguage& writer, const CString& portName)
{
    auto shown = [](CString command) {
        command.Remove('\r');
        command.Remove('\n');
        return command;
    };
    if (writer.CommandsSent() == 0 && writer.CommandCutOff().IsEmpty())
        return FormatPlaceholders(LoadStringOrMissing(IDS_JOB_STOPPED_NOTHING_SENT), {portName});
    CString count;
    count.Format("%d", writer.CommandsSent());
    CString report = FormatPlaceholders(LoadStringOrMissing(IDS_JOB_STOPPED_SENT),
                                        {portName, count, shown(writer.LastCommandSent())});
    if (!writer.CommandCutOff().IsEmpty())
        report += FormatPlaceholders(LoadStringOrMissing(IDS_JOB_STOPPED_CUT), {shown(writer.CommandCutOff())});
    return report;
}

COutputChannel::Result COutputChannel::PortPass()
{
    CODevice& device = *m_site.Device();
    CPlotterLanguage& writer = m_site.Writer();
    COutputOptions& options = m_site.Options();
    options.outputFilePath = device.m_strPort;
    m_site.BeginWait(IDS_PROMPT_OUTPUTTING);
    writer.m_bPortTimeOut = TRUE;

    CCommPort port;
    CFileException openError;
    if (!port.Open(device.m_strPort.c_str(), CFile::modeReadWrite | CFile::shareExclusive, &openError)) {
        const Reopen reopened = OpenPortAgain(port, openError);
        if (reopened == Reopen::Ended)
            return Result::Failed;
        if (reopened == Reopen::NotLost) {
            m_site.EndWait();
            ShowCannotProceedText(PortOpenFailureText(device.m_strPort, openError));
            return Result::Failed;
        }
    }
    COMMTIMEOUTS timeouts;
    if (port.GetCommTimeouts(timeouts)) {
        timeouts.ReadTotalTimeoutMultiplier = kPortTimeOutMs;
        timeouts.ReadTotalTimeoutConstant = kPortTimeOutMs;
        timeouts.WriteTotalTimeoutMultiplier = kPortTimeOutMs;
        timeouts.WriteTotalTimeoutConstant = kPortTimeOutMs;
        port.SetCommTimeouts(timeouts);
    }
    if (CPortNameTable::IsSerialName(device.m_strPort)) {
        DCB dcb;
        if (!port.GetCommState(dcb)) {
            const DWORD error = GetLastError();
            if (error == ERROR_INVALID_FUNCTION)
                ShowCannotProceed(IDS_GETCOMMSTATE_FAILED);
            else
                m_site.ReportSystemError("GetCommState", error);
            port.Close();
            m_site.EndWait();
            return Result::Failed;
        }
        ConfigureLine(dcb, device.m_nSubRoute);
        if (!port.SetCommState(dcb)) {
            const DWORD error = GetLastError();
            if (error == ERROR_INVALID_FUNCTION)
                ShowCannotProceed(IDS_SETCOMMSTATE_FAILED);
            else
                m_site.ReportSystemError("SetCommState", error);
            port.Close();
            m_site.EndWait();
            return Result::Failed;
        }
    }
    writer.m_strPortName = device.m_strPort;
    if (writer.MayHoldHalfCommand(device.m_strPort) && !writer.CanDiscardHalfCommand()) {
        // Whatever this job sends first would complete the command a stopped job left half
        // sent: only the operator can make the machine forget it.
        MessageRequest request;
        request.stringId = IDS_CLEAR_MACHINE_BEFORE_JOB;
        request.text = FormatPlaceholders(LoadStringOrMissing(IDS_CLEAR_MACHINE_BEFORE_JOB), {device.m_strPort});
        request.caption = LoadStringOrMissing(IDS_PROMPT_CANNOT_PROCEED);
        request.type = MB_OKCANCEL | MB_ICONEXCLAMATION;
        if (ShowMessage(request) != IDOK) {
            port.Close();
            m_site.EndWait();
            return Result::Failed;
        }
        writer.ForgetHalfCommand();
    }
    // The machine's language answers whether it takes each character: it is read from the port.
    const BOOL readsReplies =
        device.m_nSubRoute == kSubRouteSerialXonXoff || TraitsOf(device.GetLanguage()).family == LanguageFamily::Conect;
    try {
        Render(&port, readsReplies ? &port : nullptr, nullptr, nullptr, TRUE);
        port.Close();
    } catch (const CException& e) {
        const int status = writer.m_nError;
        // A job stopped mid-command must not leave the pen down or the tool in the work, nor
        // the machine a half command that whatever it reads next would complete. Closed, not
        // abandoned, once the ending is out: throwing away what the port still held must not
        // take the ending with it.
        const BOOL ended = writer.SendSafeEnding(port, status);
        if (ended)
            port.Close();
        else
            port.Abort();
        const CString report = StoppedJobReport(writer, device.m_strPort);
        ReportPassFailure(e);
        const std::optional<std::string> path = CPortNameTable::Current().DevicePath(device.m_strPort);
        if (status == IDS_PORT_LOST_JOB_ENDED && writer.LostAtPassEnd()) {
            // Every command of the pass had left the program, but not all of them the port.
            const UINT id = writer.CanDiscardHalfCommand() ? IDS_PORT_LOST_ENDED_AT_PASS_END
                                                           : IDS_PORT_LOST_ENDED_AT_PASS_END_CLEAR;
            CString pass;
            pass.Format("%d", m_nFileNumber);
            ShowCannotProceedText(FormatPlaceholders(LoadStringOrMissing(id),
                                                     {device.m_strPort, CString(path ? path->c_str() : ""), pass}));
        } else if (status == IDS_PORT_LOST_JOB_ENDED) {
            const UINT id = writer.CanDiscardHalfCommand() ? IDS_PORT_LOST_JOB_ENDED : IDS_PORT_LOST_JOB_ENDED_CLEAR;
            CString text = LoadStringOrMissing(id);
            text.Replace("%1", device.m_strPort.c_str());
            text.Replace("%2", path ? path->c_str() : "");
            ShowCannotProceedText(text + "\n\n" + report);
        } else if (status != 0 && status != kOutputCancelled && status != kOutputFailureReported) {
            // The machine stopped the job (a wrong echo, its emergency stop, a reply that makes
            // no sense): the operator is told why, and what it was sent.
            ShowCannotProceedText(LoadStringOrMissing(static_cast<UINT>(status)) + "\n\n" + report);
        } else if (!ended && !writer.CanDiscardHalfCommand()) {
            ShowCannotProceedText(FormatPlaceholders(LoadStringOrMissing(IDS_MACHINE_MAY_HOLD_COMMAND), {device.m_strPort}));
        }
        return Result::Failed;
    }
    m_site.EndWait();
    return Result::Done;
}

COutputChannel::Result COutputChannel::SpoolerPass()
{
    CODevice& device = *m_site.Device();
    CPlotterLanguage& writer = m_site.Writer();
    writer.m_bPortTimeOut = FALSE;
    CRawPrinter printer;
    if (!printer.OpenPrinter(device.m_strPrinterName)) {
        m_site.ReportSystemError("OpenPrinter", GetLastError());
        return Result::Failed;
    }
    m_site.ShowHelpMessage(ID_FILE_CNC_OUTPUT);
    if (!printer.StartDocPrinter(SpooledJobName(m_site.DocumentTitle()), kRawDataType)) {
        m_site.ReportSystemError("StartDocPrinter", GetLastError());
        printer.ClosePrinter();
        return Result::Failed;
    }
    if (!printer.StartPagePrinter()) {
        m_site.ReportSystemError("StartPagePrinter", GetLastError());
        printer.EndDocPrinter();
        printer.ClosePrinter();
        return Result::Failed;
    }
    writer.m_strPortName = device.m_strPort;
    Result result = Result::Done;
    try {
        Render(nullptr, nullptr, nullptr, &printer, FALSE);
    } catch (const CException& e) {
        // The handler clears the status, so it is read first: a spooler that lost bytes
        // must never look like a finished job.
        // The job is withdrawn before anything is said: a stopped job must not reach the machine
        // while the user reads why.
        printer.AbortPrinter();
        printer.ClosePrinter();
        const int status = writer.m_nError;
        const BOOL userAbort = m_site.HandleOutputAbort(e);
        if (status == IDS_PRINTER_SHORT_WRITE)
            ShowCannotProceed(IDS_PRINTER_SHORT_WRITE);
        else if ((status != 0 && status != kOutputCancelled && status != kOutputFailureReported) || !userAbort)
            ShowCannotProceed(IDS_OUTPUT_GENERAL_ERROR);
        m_site.EndWait();
        return Result::Failed;
    }
    printer.EndPagePrinter();
    // The spooler takes the job only now: one it refuses was not made, and the user is told.
    if (!printer.EndDocPrinter()) {
        m_site.ReportSystemError("EndDocPrinter", GetLastError());
        result = Result::Failed;
    }
    printer.ClosePrinter();
    m_site.EndWait();
    return result;
}

BOOL COutputChannel::ChooseFile(int language)
{
    const COutputFileKind kind = FileKindFor(language);
    COutputFolders& folders = m_site.Folders();
    CString& folder = folders.*kind.folder;
    if (kind.createFlag && folders.*kind.createFlag) {
        std::error_code ignored;
        if (!folder.IsEmpty())
            fs::create_directories(fs::path(folder.str()), ignored);
        folders.*kind.createFlag = FALSE;
    }
    COutputFileRequest request;
    request.titleId = IDS_OUTPUT_TO_FILE_TITLE;
    request.defaultExtension = LoadStringOrMissing(kind.extensionId);
    request.defaultName = DefaultFileName(m_site.DocumentTitle(), language, m_nFileNumber);
    request.filter = LoadStringOrMissing(kind.filterId);
    request.initialFolder = folder;
    // While the file dialog is up the prompt lines say what it asks.
    m_site.ShowPrompt(IDS_SELECT_FILE_PATH);
    m_site.ShowHelpMessage(IDS_OUTPUT_TO_FILE_TITLE);
    const BOOL chosen = m_prompts.AskOutputFile(request) && !request.path.IsEmpty();
    // The dialog has gone: its prompt must not stand beside the note of where the file went.
    m_site.ShowPrompt(IDS_EMPTY_PROMPT);
    if (!chosen)
        return FALSE;
    m_site.ShowHelpMessage(ID_FILE_CNC_OUTPUT);
    folder = CString(fs::path(request.path.str()).parent_path().string().c_str());
    m_site.Options().outputFilePath = request.path;
    return TRUE;
}

COutputChannel::Result COutputChannel::WriteFile(const CString& path, BOOL throughAbortHandler)
{
    CSafeSaveFile file;
    CFileException openError;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &openError)) {
        m_site.EndWait();
        openError.m_strFileName = path;
        m_site.ReportSaveFailure(path, openError, AFX_IDP_INVALID_FILENAME);
        return Result::Failed;
    }
    try {
        CArchive archive(&file, CArchive::store | CArchive::bNoFlushOnDelete, kFileArchiveBuffer);
        Render(nullptr, nullptr, &archive, nullptr, FALSE);
        archive.Close();
        file.Commit();
    } catch (const CException& e) {
        file.Abort();
        if (throughAbortHandler) {
            ReportPassFailure(e);
        } else {
            m_site.EndWait();
            if (!IsUserAbort(e))
                m_site.ReportSaveFailure(path, e, AFX_IDP_FAILED_TO_SAVE_DOC);
        }
        return Result::Failed;
    }
    m_site.EndWait();
    return Result::Done;
}

COutputChannel::Result COutputChannel::FilePass()
{
    m_site.Writer().m_bPortTimeOut = FALSE;
    if (!ChooseFile(m_site.Device()->GetLanguage()))
        return Result::Failed;
    return WriteFile(m_site.Options().outputFilePath, FALSE);
}

COutputChannel::Result COutputChannel::WriteClipboard()
{
    CMemFile memory;
    try {
        CArchive archive(&memory, CArchive::store, kClipboardArchiveBuffer);
        Render(nullptr, nullptr, &archive, nullptr, FALSE);
        archive.Close();
    } catch (const CException& e) {
        ReportPassFailure(e);
        return Result::Failed;
    }
    m_site.EndWait();
    const std::vector<BYTE> text(memory.Data().begin(), memory.Data().end());
    if (const UINT failure = m_site.PutTextOnClipboard(text)) {
        ShowCannotProceed(failure);
        return Result::Failed;
    }
    return Result::Done;
}

COutputChannel::Result COutputChannel::MachineSoftwarePass()
{
    m_site.Writer().m_bPortTimeOut = FALSE;
    const int language = m_site.Device()->GetLanguage();
    const BOOL hasLink = m_site.PrepareLink(language);
    if (language == kLangRoradeDiz700 && hasLink)
        return WriteClipboard();
    // A language without a partner of its own asks where its file goes: a path left behind
    // by an earlier job must never be overwritten unasked.
    if (!hasLink && !ChooseFile(language))
        return Result::Failed;
    return WriteFile(m_site.Options().outputFilePath, TRUE);
}
