#pragma once
// A mutation loop for readers of outside data: every variant of a valid input (bytes flipped,
// cut short, runs duplicated or removed, counts set to extremes) is fed to the reader, which
// must either accept it or refuse it with the program's own exceptions; anything else (a
// crash, a foreign exception, a hang) fails the test.
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Mutate(const Bytes& input, std::mt19937& rng)
{
    Bytes b = input;
    if (b.empty())
        return Bytes{static_cast<std::uint8_t>(rng())};
    std::uniform_int_distribution<std::size_t> pos(0, b.size() - 1);
    switch (rng() % 6) {
    case 0:  // flip bits
        for (int i = 0, n = 1 + static_cast<int>(rng() % 4); i < n; ++i)
            b[pos(rng)] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        break;
    case 1:  // cut short
        b.resize(pos(rng));
        break;
    case 2: {  // an extreme count or length somewhere
        const std::size_t at = pos(rng);
        static constexpr std::uint8_t kExtremes[] = {0x00, 0x7F, 0x80, 0xFE, 0xFF};
        for (std::size_t i = at; i < b.size() && i < at + 4; ++i)
            b[i] = kExtremes[rng() % 5];
        break;
    }
    case 3: {  // duplicate a run
        const std::size_t at = pos(rng);
        const std::size_t len = std::min<std::size_t>(1 + rng() % 16, b.size() - at);
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), input.begin() + static_cast<std::ptrdiff_t>(at),
                 input.begin() + static_cast<std::ptrdiff_t>(at + len));
        break;
    }
    case 4: {  // remove a run
        const std::size_t at = pos(rng);
        const std::size_t len = std::min<std::size_t>(1 + rng() % 16, b.size() - at);
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + len));
        break;
    }
    default:  // random byte
        b[pos(rng)] = static_cast<std::uint8_t>(rng());
        break;
    }
    return b;
}

// Runs the reader on `rounds` mutations of the input (deterministic for a seed).
inline void ForEachMutation(const Bytes& input, int rounds, const std::function<void(const Bytes&)>& reader,
                            std::uint32_t seed = 12345)
{
    std::mt19937 rng(seed);
    for (int i = 0; i < rounds; ++i)
        reader(Mutate(input, rng));
}

} // namespace testsupport
