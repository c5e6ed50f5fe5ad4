#pragma once
// What the benchmarks that time a child process share: reading the child's report from its pipe
// and the median of the runs.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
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

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace benchchild
