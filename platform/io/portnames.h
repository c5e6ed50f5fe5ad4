#pragma once
// Device records name their ports as "COM1" or "LPT2". One fixed table maps those names to
// the device nodes of this system; nothing else is ever opened as a port.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/cstring.h"

class CPortNameTable {
public:
    // COM1-COM4 -> /dev/ttyS0-3, COM5-COM8 -> /dev/ttyUSB0-3, COM9-COM12 -> /dev/ttyACM0-3,
    // LPT1-LPT3 -> /dev/lp0-2, LPT4-LPT6 -> /dev/usb/lp0-2. Names compare without case and
    // may carry a trailing colon ("com2:").
    CPortNameTable();

    // The device node for a port name, or nothing when the name is not in the table.
    std::optional<std::string> DevicePath(const CString& portName) const;
    // Replaces one entry; tests point a port at a pseudo-terminal with it.
    void SetDevicePath(const CString& portName, std::string devicePath);

    static bool IsSerialName(const CString& portName);

    // A port as the port lists offer it: its name and the device file behind it.
    struct Choice {
        CString name;
        std::string devicePath;
    };
    // The ports whose device file exists on this system (a character device), in table order:
    // what a user can really reach, USB adapters among them.
    std::vector<Choice> AvailablePorts() const;
    // A line of a port list shows the name with the device file beside it; the name alone is
    // the port ("COM5    /dev/ttyUSB0" and "COM5" both give "COM5").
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
    std::map<std::string, std::string> m_paths;
    std::vector<std::string> m_order;   // the names as the lists show them
};
