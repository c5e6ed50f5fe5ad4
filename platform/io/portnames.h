#pragma once
// Device records name their ports as "COM1" or "LPT2". One fixed table maps those names to
// the device nodes of this system; USB serial adapters beyond the table's four of each kind are
// named by their device file ("/dev/ttyUSB7"). Nothing else is ever opened as a port.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/cstring.h"

class CPortNameTable {
public:
    // COM1-COM4 -> /dev/ttyS0-3, COM5-COM8 -> /dev/ttyUSB0-3, COM9-COM12 -> /dev/ttyACM0-3,
    // LPT1-LPT3 -> /dev/lp0-2, LPT4-LPT6 -> /dev/usb/lp0-2. Names compare without case and
    // may carry a trailing colon ("com2:"). deviceFolder stands for /dev (tests give their own).
    explicit CPortNameTable(std::string deviceFolder = kDeviceFolder);

    static constexpr const char* kDeviceFolder = "/dev";

    // The device node for a port name, or nothing when the name is neither in the table nor a
    // USB serial device file of the device folder.
    std::optional<std::string> DevicePath(const CString& portName) const;
    // Replaces one entry; tests point a port at a pseudo-terminal with it.
    void SetDevicePath(const CString& portName, std::string devicePath);

    // A COM name, or the device file of a USB serial adapter.
    static bool IsSerialName(const CString& portName);

    // A port as the port lists offer it: its name and the device file behind it.
    struct Choice {
        CString name;
        std::string devicePath;
    };
    // The ports whose device file exists on this system (a character device), in table order,
    // then every further USB serial adapter present by its device file, in number order: what a
    // user can really reach.
    std::vector<Choice> AvailablePorts() const;
    // A line of a port list shows the name with the device file beside it (a port named by its
    // file shows the file once); the name alone is the port ("COM5    /dev/ttyUSB0" and "COM5"
    // both give "COM5").
    static CString ListLine(const Choice& choice);
    static CString NameOfListLine(const CString& line);

    // The table that port opens use; Install replaces it for the caller's lifetime.
    static const CPortNameTable& Current();
    class Install {
    public:
        explicit Install(const CPortNameTable& table);
        ~Install();
        Install(const Install&) = delete;
        Install& operator=(const Install&) = delete;

    private:
        const CPortNameTable* m_previous;
    };

private:
    static std::string Key(const CString& portName);
    // The number of a USB serial adapter's device file of the folder ("ttyUSB7" gives 7).
    std::optional<int> AdapterNumber(const std::string& path, const char* kind) const;

    std::string m_folder;
    std::map<std::string, std::string> m_paths;
    std::vector<std::string> m_order;   // the names as the lists show them
};
