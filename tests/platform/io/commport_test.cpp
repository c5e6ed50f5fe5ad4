/*
 * Checks how port names become device files and how a port opened by name behaves, with
 * pseudo-terminals in place of hardware. A port test enters the device path of its FakeMachine in
 * a CPortNameTable, installs that table and opens the port by its COM name. Bytes written to the
 * port are then read at the machine's end, and the other way round. The locals stand in the order
 * machine, table, install, port, so that the port closes first and the table outlives its
 * installation.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <pty.h>
#include <string>
#include <termios.h>
#include <vector>
#include <unistd.h>

#include "platform/base/exceptions.h"
#include "platform/base/lasterror.h"
#include "platform/io/commport.h"
#include "platform/io/portnames.h"
#include "tests/shell/scratchfolder.h"

namespace {

// A pseudo-terminal standing in for a plotter: the program opens the port end, the test
// plays the machine on the other.
class FakeMachine {
public:
    // openpty gives both ends and the path of the port end. That end is closed again at once, so
    // that the port under test opens it by its path.
    FakeMachine()
    {
        int slave = -1;
        char name[256] = {};
        if (::openpty(&m_master, &slave, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty");
        ::close(slave);
        m_portPath = name;
        // Raw mode keeps the line from echoing bytes, turning \r into \n or holding input back
        // until a line is complete. The non-blocking flag lets Received poll.
        termios tio {};
        ::tcgetattr(m_master, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(m_master, TCSANOW, &tio);
        ::fcntl(m_master, F_SETFL, O_NONBLOCK);
    }
    ~FakeMachine() { Unplug(); }
    // The machine goes away as an unplugged adapter does: its end of the line closes.
    void Unplug()
    {
        // The -1 makes a second call harmless: the destructor runs after a test has unplugged the
        // machine, when the old number may already belong to another file.
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }
    const std::string& PortPath() const { return m_portPath; }
    // Waits for the first bytes for about 100 ms, 50 tries of 2 ms, and returns an empty string if
    // none come. Once it has some, the first read that finds nothing ends it, so a job written
    // with pauses may come back in parts.
    std::string Received()
    {
        std::string out;
        char buf[4096];
        for (int tries = 0; tries < 50; ++tries) {
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0) {
                out.append(buf, static_cast<std::size_t>(n));
                tries = 0;
                continue;
            }
            ::usleep(2000);
            if (!out.empty())
                break;
        }
        return out;
    }
    // The descriptor does not block, so a full line gives a short count and fails the check
    // instead of hanging the test.
    void Send(const std::string& s) { ASSERT_EQ(::write(m_master, s.data(), s.size()), static_cast<ssize_t>(s.size())); }

private:
    // Owned by this object; -1 once unplugged.
    int m_master = -1;
    std::string m_portPath;
};

} // namespace

TEST(PortNames, FixedTableOnly)
{
    const CPortNameTable table;
    const struct { const char* name; const char* path; } cases[] = {
        {"COM1", "/dev/ttyS0"}, {"com2:", "/dev/ttyS1"}, {"Com5", "/dev/ttyUSB0"}, {"COM9", "/dev/ttyACM0"},
        {"LPT1", "/dev/lp0"},   {"lpt4", "/dev/usb/lp0"},
    };
    // A name that is not found becomes an empty path and is reported as a mismatch. The paths are
    // expected whether or not the computer has such devices.
    for (const auto& c : cases)
        EXPECT_EQ(table.DevicePath(c.name).value_or(""), c.path) << c.name;
    // COM0, COM13 and LPT7 lie just outside the table; the paths show that a name is not simply
    // used as a file.
    for (const char* bad : {"COM0", "COM13", "LPT7", "AUX", "/etc/passwd", "../COM1", ""})
        EXPECT_FALSE(table.DevicePath(bad).has_value()) << bad;
    EXPECT_TRUE(CPortNameTable::IsSerialName("Com2"));
    EXPECT_FALSE(CPortNameTable::IsSerialName("LPT1"));
}

// Every USB serial adapter of the device folder is offered: the table's four of each kind by
// their names, the others by their device files, which then name their ports.
TEST(PortNames, EveryAdapterPresentIsOfferedAndOpenedByItsFile)
{
    // Links to /dev/null count as character devices when followed, so the folder can be filled
    // without rights to make device nodes.
    ScratchFolder dev;
    for (const char* adapter : {"ttyUSB0", "ttyUSB5", "ttyUSB12", "ttyACM1", "ttyACM7", "ttyS2"})
        std::filesystem::create_symlink("/dev/null", dev.Path() / adapter);
    dev.Touch("ttyUSB9");                                                   // not a device
    std::filesystem::create_symlink("/dev/null", dev.Path() / "ttyUSBx");   // no adapter's name
    const std::string folder = dev.Path().string();
    const CPortNameTable table(folder);

    std::vector<std::string> lines;
    for (const CPortNameTable::Choice& c : table.AvailablePorts())
        lines.push_back(CPortNameTable::ListLine(c).c_str());
    // Ports with a table name come first, in table order, then the others by number: ttyUSB5
    // stands before ttyUSB12, which sorting as text would reverse.
    const std::vector<std::string> expected = {
        "COM3    " + folder + "/ttyS2",   "COM5    " + folder + "/ttyUSB0", "COM10    " + folder + "/ttyACM1",
        folder + "/ttyUSB5",              folder + "/ttyUSB12",            folder + "/ttyACM7"};
    EXPECT_EQ(lines, expected);

    // For an adapter outside the table the list line, the port name and the device path are one
    // and the same string.
    const std::string usb12 = folder + "/ttyUSB12";
    EXPECT_EQ(CPortNameTable::NameOfListLine(usb12.c_str()), usb12.c_str());
    EXPECT_EQ(table.DevicePath(usb12.c_str()).value_or(""), usb12);
    EXPECT_EQ(table.DevicePath("COM5").value_or(""), folder + "/ttyUSB0");
    EXPECT_TRUE(CPortNameTable::IsSerialName(usb12.c_str()));
    // Refused are a serial port the table does not name, a name without a number, a detour through
    // "..", another folder and a number of six digits.
    for (const std::string& bad : {folder + "/ttyS9", folder + "/ttyUSBx", folder + "/ttyUSB1/../ttyUSB0",
                                  std::string("/etc/ttyUSB1"), folder + "/ttyUSB123456"})
        EXPECT_FALSE(table.DevicePath(bad.c_str()).has_value()) << bad;
}

TEST(CommPort, WritesReachTheMachineWithTheLineSettings)
{
    FakeMachine machine;
    CPortNameTable table;
    table.SetDevicePath("COM1", machine.PortPath());
    CPortNameTable::Install use(table);

    CCommPort port;
    ASSERT_TRUE(port.Open("COM1", CFile::modeReadWrite));
    DCB dcb;
    // The settings are read first, so that the fields the test leaves alone keep the port's own
    // values.
    ASSERT_TRUE(port.GetCommState(dcb));
    dcb.BaudRate = 9600;
    dcb.ByteSize = 7;
    dcb.Parity = EVENPARITY;
    dcb.fOutX = dcb.fInX = TRUE;
    ASSERT_TRUE(port.SetCommState(dcb));
    DCB back;
    ASSERT_TRUE(port.GetCommState(back));
    EXPECT_EQ(back.BaudRate, 9600u);
    EXPECT_EQ(back.ByteSize, 7);
    EXPECT_EQ(back.Parity, EVENPARITY);
    EXPECT_TRUE(back.fOutX);

    // The closing byte 3 is the interrupt character of an ordinary terminal and must arrive as
    // data. Every byte is below 128, so seven data bits lose nothing.
    const std::string job = "IN;SP1;PU0,0;PD100,100;\x03";
    port.Write(job.data(), static_cast<UINT>(job.size()));
    EXPECT_EQ(machine.Received(), job);

    // A second program cannot take the port while we hold it.
    CCommPort other;
    // Both ports live in one process, so a lock that only keeps out other processes would not pass
    // here.
    CFileException e;
    EXPECT_FALSE(other.Open("COM1", CFile::modeReadWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
}

TEST(CommPort, ReadsObeyTheTimeOuts)
{
    FakeMachine machine;
    CPortNameTable table;
    table.SetDevicePath("COM2", machine.PortPath());
    CPortNameTable::Install use(table);
    CCommPort port;
    ASSERT_TRUE(port.Open("COM2", CFile::modeReadWrite));
    COMMTIMEOUTS t;
    t.ReadTotalTimeoutConstant = 50;
    ASSERT_TRUE(port.SetCommTimeouts(t));

    char buf[8] = {};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.Read(buf, 1), 0u);  // a silent machine: nothing, no exception
    // The limit is 50 ms; the check allows 10 ms less for the clock.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));

    machine.Send("ok\r\n");
    EXPECT_EQ(port.Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "ok\r\n");
}

TEST(CommPort, AStalledMachineTimesTheWriteOut)
{
    FakeMachine machine;  // never reads, so the line fills up
    CPortNameTable table;
    table.SetDevicePath("COM3", machine.PortPath());
    CPortNameTable::Install use(table);
    CCommPort port;
    ASSERT_TRUE(port.Open("COM3", CFile::modeReadWrite));
    COMMTIMEOUTS t;
    // Each write of 16 bytes may take 10 + 10 * 16 = 170 ms.
    t.WriteTotalTimeoutConstant = 10;
    t.WriteTotalTimeoutMultiplier = 10;
    ASSERT_TRUE(port.SetCommTimeouts(t));
    const std::string chunk(16, 'x');
    try {
        // Up to 16 MiB, far more than the line holds, so the loop is meant to end by the
        // exception, whose cause for a time-out is diskFull.
        for (int i = 0; i < 1 << 20; ++i)
            port.Write(chunk.data(), static_cast<UINT>(chunk.size()));
        FAIL() << "the write never timed out";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
    }
}

// A machine that goes away mid-job: the write and the read that meet it say so at once, as a
// device gone, not as a stall; each later use tries the port again by its name and fails at
// once while nothing is there, and once a machine is there again the port is open with the
// settings it had.
TEST(CommPort, AMachineThatGoesAwayIsToldAtOnceAndFoundAgainByThePortName)
{
    auto machine = std::make_unique<FakeMachine>();
    CPortNameTable table;
    table.SetDevicePath("COM6", machine->PortPath());
    CPortNameTable::Install use(table);
    CCommPort port;
    ASSERT_TRUE(port.Open("COM6", CFile::modeReadWrite));
    DCB dcb;
    ASSERT_TRUE(port.GetCommState(dcb));
    dcb.BaudRate = 9600;
    dcb.ByteSize = 7;
    dcb.Parity = EVENPARITY;
    ASSERT_TRUE(port.SetCommState(dcb));
    COMMTIMEOUTS t;
    // Five seconds, well above the one second that gone allows, so a failure that came only from a
    // time-out would not pass.
    t.ReadTotalTimeoutConstant = t.WriteTotalTimeoutConstant = 5000;
    ASSERT_TRUE(port.SetCommTimeouts(t));
    port.Write("IN;", 3);
    EXPECT_EQ(machine->Received(), "IN;");

    machine->Unplug();
    // Runs one use of the port and expects three things: an exception that means a lost device,
    // the port's name in it rather than the device path, and an answer within a second.
    const auto gone = [&](const char* what, auto use) {
        const auto start = std::chrono::steady_clock::now();
        try {
            use();
            ADD_FAILURE() << what << ": no failure";
        } catch (const CFileException& e) {
            EXPECT_TRUE(CCommPort::IsDeviceGone(e)) << what << ": errno " << e.m_lOsError;
            EXPECT_EQ(e.m_strFileName, "COM6") << what;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << what;
    };
    const std::string chunk(64, 'x');
    // Repeated because a single write need not be the one that meets the closed line; the first to
    // throw ends the loop.
    gone("write", [&] {
        for (int i = 0; i < 1000; ++i)
            port.Write(chunk.data(), static_cast<UINT>(chunk.size()));
    });
    gone("write while away", [&] { port.Write("PU;", 3); });
    char buf[4] = {};
    gone("read while away", [&] { port.Read(buf, 1); });

    // The new pseudo-terminal may have another path, so the table is changed while installed, and
    // the port has to look its name up again. No Open follows: the write itself brings the port
    // back.
    machine = std::make_unique<FakeMachine>();
    table.SetDevicePath("COM6", machine->PortPath());
    port.Write("PU;", 3);
    EXPECT_EQ(machine->Received(), "PU;");
    // The new line starts with eight bits and no parity from its raw mode, so seven bits and even
    // parity can only come from the port setting them again.
    DCB back;
    ASSERT_TRUE(port.GetCommState(back));
    EXPECT_EQ(back.ByteSize, 7);
    EXPECT_EQ(back.Parity, EVENPARITY);

    // A read waiting on the line when it goes.
    machine->Unplug();
    // The port is open again here, so this read meets the closed line itself; the earlier one met
    // a port already lost.
    gone("read", [&] { port.Read(buf, 1); });
}

TEST(CommPort, OnlyCharacterDevicesOpen)
{
    const auto file = std::filesystem::temp_directory_path() / "ostrela_not_a_port";
    std::ofstream(file) << "x";
    CPortNameTable table;
    table.SetDevicePath("COM4", file.string());
    table.SetDevicePath("LPT1", "/dev/null");
    CPortNameTable::Install use(table);

    CCommPort port;
    CFileException e;
    // The name is in the table but leads to a plain file, which gives accessDenied; COM77 is in no
    // table and gives badPath.
    EXPECT_FALSE(port.Open("COM4", CFile::modeReadWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    EXPECT_FALSE(port.Open("COM77", CFile::modeReadWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::badPath);

    // A printer port opens but has no line settings.
    ASSERT_TRUE(port.Open("LPT1", CFile::modeReadWrite));
    DCB dcb;
    // /dev/null is a character device, so it opens, but it is no terminal and has no settings to
    // read.
    EXPECT_FALSE(port.GetCommState(dcb));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
    std::filesystem::remove(file);
}
