#pragma once
// The connection machine commands travel through while an output job runs: the print spooler
// as raw data, a printer's text, a serial or parallel port with its time-out, echo and Escape,
// or the file of a file pass. The writer holds one; the output job puts the connection in
// place for a pass and takes it away afterwards.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CArchive;
class CCommPort;
class CFile;
class CRawPrinter;

enum ChannelStringId : UINT {
    IDS_REMOTE_SENSING_FAILED = 20225,       // "Communication between computer and output device failed (remote sensing)! ..."
    IDS_PRINTER_SHORT_WRITE = 20245,         // "Error!  The printer driver did not receive all the bytes ..."
    // The job ended because the port's device went away and Retry was not chosen.
    IDS_PORT_LOST_JOB_ENDED = 62471,
    // The same, for a machine that may still hold the command the lost line cut in two.
    IDS_PORT_LOST_JOB_ENDED_CLEAR = 62459,
    // The lost-port question of a machine that has no instruction discarding a half command.
    IDS_PORT_LOST_RETRY_CLEAR = 62460,
    // The lost-port question between two passes, and the end of the job there.
    IDS_PORT_LOST_BETWEEN_PASSES = 62461,
    IDS_PORT_LOST_ENDED_BETWEEN_PASSES = 62462,
    // A stopped job whose ending could not reach the machine.
    IDS_MACHINE_MAY_HOLD_COMMAND = 62463,
    // Asked before a job goes to a machine that may still hold a half command.
    IDS_CLEAR_MACHINE_BEFORE_JOB = 62464,
    // What a stopped job had sent of its pass.
    IDS_JOB_STOPPED_SENT = 62465,
    IDS_JOB_STOPPED_CUT = 62466,
    IDS_JOB_STOPPED_NOTHING_SENT = 62467,
    // The lost-port question when the line went while the end of a pass was still on its way,
    // for a machine that can be told to discard a half command and for one that must be cleared.
    IDS_PORT_LOST_AT_PASS_END = 62473,
    IDS_PORT_LOST_AT_PASS_END_CLEAR = 62474,
    // The end of the job there.
    IDS_PORT_LOST_ENDED_AT_PASS_END = 62475,
    IDS_PORT_LOST_ENDED_AT_PASS_END_CLEAR = 62476,
};

// The output ended with a failure that was reported where it happened: no further message.
inline constexpr int kOutputFailureReported = -2;

// The port time-out question of an output job ("Retry" or "Abort"); the output job installs
// the dialog, tests a scripted answer. Without one a time-out aborts.
class COutputTimeOutPrompt {
public:
    virtual ~COutputTimeOutPrompt() = default;
    // TRUE to retry, FALSE to abort.
    virtual BOOL AskRetry(const CString& portName, const CString& deviceName) = 0;
    // The port's device went away (an adapter pulled out): TRUE when the user wants the current
    // pass sent again from its beginning once the port is back. messageId is the question's
    // text (0 for the one asked inside a pass), pass the number of the pass it names.
    virtual BOOL AskRetryLostPort(const CString& portName, const CString& deviceName, UINT /*messageId*/,
                                  int /*pass*/)
    {
        return AskRetry(portName, deviceName);
    }
};

// Text printed through the printer driver: the few calls of a printer device context that
// the text channel makes. The output job adapts its printer context to it.
class CTextPrinter {
public:
    virtual ~CTextPrinter() = default;
    virtual BOOL TextOut(int x, int y, const CString& text) = 0;
    // DT_NOCLIP placement inside a rectangle.
    virtual int DrawText(const CString& text, const RECT& rect, UINT format) = 0;
    virtual int SaveDC() = 0;
    virtual BOOL RestoreDC(int saved) = 0;
    virtual int EndPage() = 0;
    virtual int StartPage() = 0;
};

class CMachineChannel {
public:
    static constexpr int kDefaultTimeOutSeconds = 240;
    // Text pages of a printer device context end after this many characters.
    static constexpr int kCharsPerTextPage = 2000;
    // A reply line longer than this is cut off: a device that never ends its line cannot
    // make the reader grow without limit.
    static constexpr int kMaxReplyLength = 4096;

    CMachineChannel() = default;
    virtual ~CMachineChannel() = default;
    CMachineChannel(const CMachineChannel&) = delete;
    CMachineChannel& operator=(const CMachineChannel&) = delete;

    // TRUE when a port in direct mode answers every character with its echo.
    BOOL EchoesCommands() const { return m_pOutPort && m_bPortTimeOut && !m_pPrinter && !m_pTextDC; }

    // Sends text (8-bit, nothing added) to the spooler, the printer's text, the port, or else
    // the file archive. With withEcho a port in direct mode checks each character's echo.
    // A failure ends the output with the error code set: 0 becomes the cancelled code.
    void Send(const CString& text, BOOL withEcho, CArchive* archive, int& error);
    // One reply line from the port in direct mode, without its line end; empty without one.
    void Receive(CString& text, CArchive* archive, int& error);

    // The "GenText" choice of how text reaches a printer device context ("0", "1" or "2" in
    // section "GenText" of the program's ini file; anything else keeps the default 1).
    void ReadTextMode(const char* iniPath);

    // The pass has been written into the port: waits until the port has passed its last byte on
    // to a device that is still there, with the windows painting and Escape heard, and the port's
    // time-out question when it stays stopped. A device that goes meanwhile is a lost line, asked
    // about naming the pass (the job's pass number); Retry sends the pass again from its
    // beginning.
    void WaitUntilPassSent(int pass, int& error);
    // The job ended because the line went while the end of the pass was still on its way.
    BOOL LostAtPassEnd() const { return m_bLostAtPassEnd; }

    // A pass begins on a port: what it sends from here on is kept, so that a port whose device
    // went away and came back gets the pass again from its beginning, never the rest of a
    // command the lost line cut in two.
    void StartPassRecord();
    // Ends a job stopped on a port with stopError. The machine may hold half a command, and
    // whatever it reads next would complete it: a language that can make the machine discard it
    // does so and lifts the pen; any other gets the rest of that command from the job itself and
    // then the lift, unless the machine stopped the job itself (it is sent nothing more) or the
    // rest is not known. TRUE when an ending left the port; otherwise the machine is remembered
    // as possibly holding a half command.
    BOOL SendSafeEnding(CCommPort& port, int stopError);
    // The port's machine may hold half a command of a job that was stopped.
    // The memory belongs to the port, not to this writer: another drawing's job knows it too.
    BOOL MayHoldHalfCommand(const CString& portName) const;
    void ForgetHalfCommand();
    // TRUE when the machine's language has an instruction that discards a half-received command.
    BOOL CanDiscardHalfCommand() const { return !DiscardHalfCommand().IsEmpty(); }
    // The first bytes of a pass to a machine that may hold a half command: that instruction.
    void DiscardHeldHalfCommand(int& error);
    // What the machine was sent of the current pass, for the report of a job that stopped: the
    // whole commands, the last of them, and the command that was being sent.
    int CommandsSent() const { return m_nCommandsSent; }
    const CString& LastCommandSent() const { return m_strLastCommand; }
    const CString& CommandCutOff() const { return m_strInProgress; }

    // The seconds clock of the port time-outs; tests install their own.
    void SetClock(std::function<std::int64_t()> clock) { m_clock = std::move(clock); }

    BOOL m_bPortTimeOut = FALSE;
    CString m_strPortName;
    CFile* m_pOutPort = nullptr;
    CFile* m_pInPort = nullptr;
    CTextPrinter* m_pTextDC = nullptr;
    CRawPrinter* m_pPrinter = nullptr;
    int m_nTextMode = 1;
    int m_nCharsOnPage = 0;
    int m_nLinesOnPage = 0;
    int m_nTimeOutSeconds = kDefaultTimeOutSeconds;
    COutputTimeOutPrompt* m_pTimeOutPrompt = nullptr;

protected:
    // FALSE while the machine is sent a question rather than a command: what a stopped job
    // reports having sent names the machine's commands only.
    BOOL m_bCountCommands = TRUE;
    // The device's name for the time-out prompt.
    virtual CString DeviceNameForPrompt() const { return {}; }
    // The language's instruction that makes the machine discard a half-received command;
    // empty for a language without one.
    virtual CString DiscardHalfCommand() const { return {}; }
    // Lifts the pen or tool where it stands, as whole commands.
    virtual CString LiftWhereItStands() const { return {}; }
    // The character that ends a command of the language; 0 for a language without one.
    virtual char CommandEnd() const { return 0; }

private:
    enum class PortStep { Done, Retry, Aborted, PortLost, Reopened };
    enum class ReadStep { Got, Aborted, PortLost, Reopened };
    enum class Sent { Whole, PortReopened };
    // A piece of the current pass as it went to the port: text with or without its echo
    // check, or the reading of one reply line.
    struct PassPiece {
        CString text;
        BOOL withEcho = FALSE;
        BOOL reply = FALSE;
    };
    void WriteToPrinter(const CString& text, int& error);
    void WriteToTextDC(const CString& text, int& error);
    void WriteToPortOrFile(const CString& text, BOOL withEcho, CArchive* archive, int& error);
    // One character with the time-out rule; retryPending keeps the start time of a retry.
    PortStep WriteCharTimed(char c, CArchive* archive, std::int64_t& startTime, BOOL& retryPending);
    Sent SendTimed(const CString& text, BOOL withEcho, CArchive* archive, int& error);
    // The lead-in and the pass from its beginning, after the port came back.
    // skipLastReply leaves out the reply being waited for: its reader waits for it again.
    Sent ResendPass(int& error, BOOL skipLastReply = FALSE);
    // Asks until the port is back (TRUE) or the user ends the job (FALSE); question is the text
    // (0 for the one asked inside a pass), pass the number it names.
    BOOL ReconnectLostPort(UINT question, int pass);
    Sent ReadReplyLine(CString& text, int& error);
    // Ends the output on a step that did not get its byte.
    [[noreturn]] void EndRead(ReadStep step, int& error);
    // One byte from the input port within the time-out.
    ReadStep ReadByteTimed(BYTE& out);
    BOOL TimeOutSaysRetry();
    // A character has left for the machine.
    void NoteSent(char c);
    // The rest of the command in progress from the job's own bytes, with its end; empty when
    // no command is in progress, and FALSE when its end is not known.
    BOOL RestOfCommand(CString& rest) const;
    std::int64_t Now() const;

    std::function<std::int64_t()> m_clock;
    std::vector<PassPiece> m_passRecord;
    int m_nCommandsSent = 0;
    CString m_strLastCommand;
    CString m_strInProgress;
    // What was not sent of the text being sent when the job stopped.
    CString m_strUnsent;
    BOOL m_bLostAtPassEnd = FALSE;
};
