/*
 * Translates port names into device paths and lists the ports present on the system. The
 * constructor fills a map from normalized name to path, plus a list that keeps the display order;
 * DevicePath looks in the map first and then accepts the path of a USB adapter file.
 * AvailablePorts tests the table's paths and scans the device folder for adapters without a name.
 * Current returns the default table unless an Install object has put another in its place.
 */
#include "platform/io/portnames.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>

namespace {

// A run of consecutive names: firstNumber + i belongs to devicePrefix followed by i, for i from 0
// to count - 1.
struct PortRange {
    const char* prefix;
    int firstNumber;
    int count;
    const char* devicePrefix;
};

constexpr PortRange kPortRanges[] = {
    {"COM", 1, 4, "/ttyS"},
    {"COM", 5, 4, "/ttyUSB"},
    {"COM", 9, 4, "/ttyACM"},
    {"LPT", 1, 3, "/lp"},
    {"LPT", 4, 3, "/usb/lp"},
};

// The USB serial adapters, named by their device file when the table has no name for them.
constexpr const char* kAdapterKinds[] = {"ttyUSB", "ttyACM"};
// Longer numbers are no adapter's.
constexpr size_t kMaxAdapterDigits = 4;

// Null stands for the default table in Current. The pointer does not own the table.
const CPortNameTable* g_current = nullptr;

// stat follows links, so a link to a character device counts as one.
bool IsCharacterDevice(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// The number after kind in a file name, or nothing when the name is not kind and digits.
std::optional<int> NumberAfter(const std::string& name, const char* kind)
{
    const std::string_view k(kind);
    if (name.size() <= k.size() || name.size() > k.size() + kMaxAdapterDigits || name.compare(0, k.size(), k) != 0)
        return std::nullopt;
    int number = 0;
    for (size_t i = k.size(); i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return std::nullopt;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

} // namespace

CPortNameTable::CPortNameTable(std::string deviceFolder) : m_folder(std::move(deviceFolder))
{
    for (const PortRange& r : kPortRanges) {
        for (int i = 0; i < r.count; ++i) {
            // COM6, for example, comes from the second range with i = 1 and gets /dev/ttyUSB1.
            const std::string name = std::string(r.prefix) + std::to_string(r.firstNumber + i);
            m_paths[name] = m_folder + r.devicePrefix + std::to_string(i);
            // The map sorts its keys as text, which would put COM10 before COM2; this list keeps
            // the table's order.
            m_order.push_back(name);
        }
    }
}

// Brings the spellings of a name to one map key: blanks go, letters become capitals and one
// closing colon is removed, so "com 2:" gives "COM2".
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

// The path must begin with the device folder as the table spells it. What follows has to be kind
// and digits, so a path into a subfolder gives nothing.
std::optional<int> CPortNameTable::AdapterNumber(const std::string& path, const char* kind) const
{
    const std::string folder = m_folder + "/";
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0)
        return std::nullopt;
    return NumberAfter(path.substr(folder.size()), kind);
}

// Does not look at whether the device exists.
std::optional<std::string> CPortNameTable::DevicePath(const CString& portName) const
{
    const auto it = m_paths.find(Key(portName));
    if (it != m_paths.end())
        return it->second;
    // Uses the name as written, not its key: file names distinguish upper and lower case, and the
    // key is in capitals.
    const std::string& path = portName.str();
    for (const char* kind : kAdapterKinds)
        if (AdapterNumber(path, kind))
            return path;
    return std::nullopt;
}

void CPortNameTable::SetDevicePath(const CString& portName, std::string devicePath)
{
    const std::string key = Key(portName);
    // A known name keeps its place in the lists; a new one goes to the end.
    if (m_paths.find(key) == m_paths.end())
        m_order.push_back(key);
    m_paths[key] = std::move(devicePath);
}

std::vector<CPortNameTable::Choice> CPortNameTable::AvailablePorts() const
{
    std::vector<Choice> found;
    for (const std::string& name : m_order) {
        const std::string& path = m_paths.at(name);
        if (IsCharacterDevice(path))
            found.push_back({CString(name.c_str()), path});
    }
    // Adapters the table has no name for, each kind in number order.
    const auto named = [this](const std::string& path) {
        // Compares with the current paths: if COM5 is pointed elsewhere, /dev/ttyUSB0 no longer
        // has a name and is listed by its file.
        return std::any_of(m_paths.begin(), m_paths.end(), [&](const auto& entry) { return entry.second == path; });
    };
    for (const char* kind : kAdapterKinds) {
        std::vector<std::pair<int, std::string>> adapters;
        std::error_code error;
        // With the error code the scan does not throw when the folder cannot be read; it ends, and
        // the ports found so far are still returned.
        for (std::filesystem::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
            // Built from m_folder, so that its spelling matches the table's paths in the
            // comparison below.
            const std::string path = m_folder + "/" + it->path().filename().string();
            const std::optional<int> number = AdapterNumber(path, kind);
            if (number && !named(path) && IsCharacterDevice(path))
                adapters.emplace_back(*number, path);
        }
        // Pairs sort by number first, so ttyUSB9 comes before ttyUSB10, which text order would
        // reverse.
        std::sort(adapters.begin(), adapters.end());
        for (const auto& [number, path] : adapters)
            found.push_back({CString(path.c_str()), path});
    }
    return found;
}

CString CPortNameTable::ListLine(const Choice& choice)
{
    if (choice.name.str() == choice.devicePath)
        return choice.name;
    return choice.name + "    " + CString(choice.devicePath.c_str());
}

// Undoes ListLine by taking the first word: in "COM5    /dev/ttyUSB0" it runs from 0 to 4. A line
// of blanks gives an empty name.
CString CPortNameTable::NameOfListLine(const CString& line)
{
    std::string s = line.str();
    const auto start = s.find_first_not_of(" \t");
    if (start == std::string::npos)
        return CString();
    const auto end = s.find_first_of(" \t", start);
    return CString(s.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
}

// Judges by spelling alone; neither the table nor the device is consulted.
bool CPortNameTable::IsSerialName(const CString& portName)
{
    if (portName.Left(3).CompareNoCase("com") == 0)
        return true;
    const std::string name = std::filesystem::path(portName.str()).filename().string();
    return std::any_of(std::begin(kAdapterKinds), std::end(kAdapterKinds),
                       [&](const char* kind) { return NumberAfter(name, kind).has_value(); });
}

const CPortNameTable& CPortNameTable::Current()
{
    static const CPortNameTable defaults;
    return g_current ? *g_current : defaults;
}

// Keeps the address only, so the table must outlive this object. Nested objects must end in
// reverse order, since each one puts back the table it found.
CPortNameTable::Install::Install(const CPortNameTable& table) : m_previous(g_current) { g_current = &table; }

CPortNameTable::Install::~Install() { g_current = m_previous; }
