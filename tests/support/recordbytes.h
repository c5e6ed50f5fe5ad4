#pragma once
// Expected stored records for archive tests, built one field at a time in its stored width
// (little-endian, as the archive keeps it).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace recordbytes {

using Bytes = std::vector<std::uint8_t>;

class Rec {
public:
    Rec& B(unsigned v) { m_b.push_back(static_cast<std::uint8_t>(v)); return *this; }
    Rec& W(unsigned v) { return B(v & 0xFF).B((v >> 8) & 0xFF); }
    Rec& DW(std::uint32_t v) { return W(v & 0xFFFF).W(v >> 16); }
    Rec& D(double v)
    {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i)
            B(static_cast<unsigned>((bits >> (8 * i)) & 0xFF));
        return *this;
    }
    // The framework's short string form: one length byte, then the 8-bit characters.
    Rec& S(const std::string& text)
    {
        B(static_cast<unsigned>(text.size()));
        for (unsigned char c : text)
            B(c);
        return *this;
    }
    Rec& Raw(const Bytes& bytes)
    {
        m_b.insert(m_b.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Rec& Zeros(std::size_t n) { m_b.insert(m_b.end(), n, 0); return *this; }
    const Bytes& bytes() const { return m_b; }
    operator const Bytes&() const { return m_b; }

private:
    Bytes m_b;
};

}  // namespace recordbytes
