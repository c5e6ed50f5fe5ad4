#include "platform/io/portnames.h"

#include <cctype>

namespace {

struct PortRange {
    const char* prefix;
    int firstNumber;
    int count;
    const char* devicePrefix;
};

constexpr PortRange kPortRanges[] = {
    {"COM", 1, 4, "/dev/ttyS"},
    {"COM", 5, 4, "/dev/ttyUSB"},
    {"COM", 9, 4, "/dev/ttyACM"},
    {"LPT", 1, 3, "/dev/lp"},
    {"LPT", 4, 3, "/dev/usb/lp"},
};

const CPortNameTable* g_current = nullptr;

} // namespace

CPortNameTable::CPortNameTable()
{
    for (const PortRange& r : kPortRanges) {
        for (int i = 0; i < r.count; ++i)
            m_paths[std::string(r.prefix) + std::to_string(r.firstNumber + i)] = r.devicePrefix + std::to_string(i);
    }
}

std::string CPortNameTable::Key(const CString& portName)
{
    std::string k;
    for (char c : portName.str()) {
        if (c == ' ' || c == '\t')
            continue;
        k.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    if (!k.empty() && k.back() == ':')
        k.pop_back();
    return k;
}

std::optional<std::string> CPortNameTable::DevicePath(const CString& portName) const
{
    const auto it = m_paths.find(Key(portName));
    if (it == m_paths.end())
        return std::nullopt;
    return it->second;
}

void CPortNameTable::SetDevicePath(const CString& portName, std::string devicePath)
{
    m_paths[Key(portName)] = std::move(devicePath);
}

bool CPortNameTable::IsSerialName(const CString& portName)
{
    return portName.Left(3).CompareNoCase("com") == 0;
}

const CPortNameTable& CPortNameTable::Current()
{
    static const CPortNameTable defaults;
    return g_current ? *g_current : defaults;
}

CPortNameTable::Install::Install(const CPortNameTable& table) : m_previous(g_current) { g_current = &table; }

CPortNameTable::Install::~Install() { g_current = m_previous; }
