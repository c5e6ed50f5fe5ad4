#include "platform/io/portnames.h"

#include <cctype>
#include <sys/stat.h>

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
        for (int i = 0; i < r.count; ++i) {
            const std::string name = std::string(r.prefix) + std::to_string(r.firstNumber + i);
            m_paths[name] = r.devicePrefix + std::to_string(i);
            m_order.push_back(name);
        }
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
    const std::string key = Key(portName);
    if (m_paths.find(key) == m_paths.end())
        m_order.push_back(key);
    m_paths[key] = std::move(devicePath);
}

std::vector<CPortNameTable::Choice> CPortNameTable::AvailablePorts() const
{
    std::vector<Choice> found;
    for (const std::string& name : m_order) {
        const std::string& path = m_paths.at(name);
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode))
            found.push_back({CString(name.c_str()), path});
    }
    return found;
}

CString CPortNameTable::ListLine(const Choice& choice)
{
    return choice.name + "    " + CString(choice.devicePath.c_str());
}

CString CPortNameTable::NameOfListLine(const CString& line)
{
    std::string s = line.str();
    const auto start = s.find_first_not_of(" \t");
    if (start == std::string::npos)
        return CString();
    const auto end = s.find_first_of(" \t", start);
    return CString(s.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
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
