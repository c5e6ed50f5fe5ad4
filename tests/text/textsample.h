#pragma once
// Running text for the speed measures: a pangram repeated to the wanted number of characters,
// broken into lines of a fixed length by CR LF.
#include <string>

inline std::string RunningTextSample(int characters, int lineLength)
{
    const std::string words = "The quick brown fox jumps over the lazy dog. ";
    std::string out;
    int onLine = 0;
    while (static_cast<int>(out.size()) < characters) {
        for (char c : words) {
            out += c;
            if (++onLine == lineLength) {
                out += "\r\n";
                onLine = 0;
            }
        }
    }
    out.resize(static_cast<std::size_t>(characters));
    return out;
}
