#pragma once
// What the benchmarks that time a child process share: reading the child's report from its pipe
// and the median of the runs.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace benchchild {

// Everything the child writes until it closes its end, at most limit bytes; the pipe is closed.
inline std::string ReadAll(int fd, std::size_t limit = 255)
{
    std::string text(limit, '\0');
    std::size_t got = 0;
    for (ssize_t n; got < limit && (n = read(fd, text.data() + got, limit - got)) > 0;)
        got += static_cast<std::size_t>(n);
    close(fd);
    text.resize(got);
    return text;
}

// For the child, before it starts the program: its settings and its partner link inside home,
// so that two benchmarks run at once do not meet through a link of the same name.
inline void UsePrivateHome(const std::filesystem::path& home)
{
    const std::filesystem::path run = home / "run";
    std::error_code ec;
    std::filesystem::create_directories(run, ec);
    chmod(run.c_str(), 0700);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace benchchild
