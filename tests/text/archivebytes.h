#pragma once
// Byte records for archive tests: expected records laid out field by field in their stored
// widths, and storing and loading through a memory archive at a chosen save level.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/appsettings.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"

namespace archivebytes {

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
    // The framework's short string form: a length byte, then the 8-bit characters.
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
    operator const Bytes&() const { return m_b; }
    const Bytes& bytes() const { return m_b; }

private:
    Bytes m_b;
};

// Keeps the application's save level for one test and puts it back.
class SaveLevel {
public:
    explicit SaveLevel(int level) : m_keep(AppSettings().m_saveAsVersion)
    {
        AppSettings().m_saveAsVersion = static_cast<WORD>(level);
    }
    ~SaveLevel() { AppSettings().m_saveAsVersion = m_keep; }
    SaveLevel(const SaveLevel&) = delete;
    SaveLevel& operator=(const SaveLevel&) = delete;

private:
    WORD m_keep;
};

template <typename T>
Bytes Store(T& object, int level)
{
    SaveLevel keep(level);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        int flag = 0;
        object.SerializeEx(ar, 0, &flag);
        ar.Close();
    }
    return file.Data();
}

// Loads and answers how many bytes were left unread.
template <typename T>
unsigned long long Load(T& object, const Bytes& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    int flag = 0;
    object.SerializeEx(ar, 0, &flag);
    return ar.GetBytesRemaining();
}

} // namespace archivebytes
