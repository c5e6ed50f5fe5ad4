#pragma once
// What a machine runs of the bytes it reads, as plotters and controls do: a command runs when its
// end arrives, whatever came before it since the last one, so a half command kept across a lost
// line runs with the next bytes. An HP-GL machine throws away the command it is reading on the
// device-control abort; any machine forgets it when the operator resets it.
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace outputtest {

class MachineModel {
public:
    // end: the character that ends a command (';' for the HP-GL languages, '\n' for G-code);
    // CR is no part of a command.
    explicit MachineModel(char end) : m_end(end) {}

    void Feed(const std::string& bytes)
    {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (c == '\x1b' && i + 2 < bytes.size() && bytes[i + 1] == '.' && bytes[i + 2] == 'K') {
                m_fragment.clear();
                i += 2;
            } else if (c == m_end) {
                m_run.push_back(m_fragment);
                m_fragment.clear();
            } else if (c != '\r') {
                m_fragment += c;
            }
        }
    }
    void Reset() { m_fragment.clear(); }
    const std::vector<std::string>& Run() const { return m_run; }
    const std::string& Fragment() const { return m_fragment; }

    // The commands of a stream, as a machine that starts clear runs them.
    static std::set<std::string> CommandsOf(const std::string& job, char end)
    {
        MachineModel model(end);
        model.Feed(job);
        return {model.Run().begin(), model.Run().end()};
    }
    // The commands the machine ran that are neither in the job nor among the allowed ones;
    // empty when it ran nothing of its own making.
    std::string Foreign(const std::set<std::string>& job, const std::set<std::string>& allowed = {}) const
    {
        std::ostringstream out;
        for (const std::string& command : m_run)
            if (!job.count(command) && !allowed.count(command))
                out << '"' << command << "\" ";
        return out.str();
    }

private:
    char m_end;
    std::string m_fragment;
    std::vector<std::string> m_run;
};

}  // namespace outputtest
