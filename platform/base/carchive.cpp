/*
 * Moves bytes between a CFile and the program through one buffer, in the single direction fixed at
 * construction. When storing, the bytes before m_bufPos wait to be written; when loading, those
 * from m_bufPos to m_bufLen are still unread. Strings, counts and object records are built from
 * the primitive values. Objects and classes share one numbering, which storing and loading must
 * build in the same order for later references to resolve.
 */
#include "platform/base/carchive.h"

#include <bit>
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/base/exceptions.h"

namespace {

constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr DWORD kBigClassTag = 0x80000000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;
constexpr std::size_t kMaxClassNameLength = 64;

static_assert(std::endian::native == std::endian::little, "stored forms are little-endian");

} // namespace

CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_file(file), m_loading((mode & load) != 0),
      m_buffer(static_cast<std::size_t>(bufferSize < 512 ? 512 : bufferSize))
{
    m_loadMap.push_back(nullptr);  // index 0 is the null tag
    m_loadIsClass.push_back(false);
}

CArchive::~CArchive()
{
    if (!m_loading && m_file) {
        try {
            FlushBuffer();
        } catch (...) {
            // A destructor cannot report; Close() is the place that reports write failures.
        }
    }
}

void CArchive::CheckStoring() const
{
    if (m_loading)
        AfxThrowArchiveException(CArchiveException::readOnly);
}

void CArchive::CheckLoading() const
{
    if (!m_loading)
        AfxThrowArchiveException(CArchiveException::writeOnly);
}

void CArchive::FillBuffer()
{
    // The read moves the file position, so the remembered remainder no longer holds.
    m_fileLeftKnown = false;
    m_bufLen = m_file->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
    m_bufPos = 0;
}

void CArchive::FlushBuffer()
{
    if (m_bufPos) {
        const std::size_t n = m_bufPos;
        // Cleared before the write, so that if the write throws, the destructor does not send the
        // same bytes a second time.
        m_bufPos = 0;
        m_file->Write(m_buffer.data(), static_cast<UINT>(n));
    }
}

UINT CArchive::Read(void* buffer, UINT count)
{
    CheckLoading();
    auto* out = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_bufPos >= m_bufLen) {
            // The buffer is used up here, so a large remainder goes straight to the caller's
            // memory. With 96 bytes left in a 4096-byte buffer, a read of 5000 copies those 96 and
            // takes the other 4904 directly.
            if (count - done >= m_buffer.size()) {
                m_fileLeftKnown = false;
                const UINT n = m_file->Read(out + done, count - done);
                done += n;
                break;
            }
            FillBuffer();
            if (m_bufLen == 0)
                break;
        }
        const std::size_t n = std::min<std::size_t>(count - done, m_bufLen - m_bufPos);
        std::memcpy(out + done, m_buffer.data() + m_bufPos, n);
        m_bufPos += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CArchive::ReadExact(void* buffer, std::size_t count)
{
    auto* out = static_cast<char*>(buffer);
    while (count > 0) {
        const UINT chunk = static_cast<UINT>(std::min<std::size_t>(count, 0x40000000));
        if (Read(out, chunk) != chunk)
            AfxThrowArchiveException(CArchiveException::endOfFile, m_file ? m_file->GetFilePath() : CString());
        out += chunk;
        count -= chunk;
    }
}

void CArchive::Write(const void* buffer, UINT count)
{
    CheckStoring();
    const auto* in = static_cast<const char*>(buffer);
    if (count >= m_buffer.size()) {
        FlushBuffer();
        m_file->Write(in, count);
        return;
    }
    // The count is below the buffer size here, so it fits after a flush. A buffer filled exactly
    // stays pending until the next write or flush.
    if (m_bufPos + count > m_buffer.size())
        FlushBuffer();
    std::memcpy(m_buffer.data() + m_bufPos, in, count);
    m_bufPos += count;
}

void CArchive::Flush()
{
    if (!m_loading)
        FlushBuffer();
}

void CArchive::Close()
{
    Flush();
    m_file = nullptr;
}

ULONGLONG CArchive::GetBytesRemaining() const
{
    if (!m_loading || !m_file)
        return 0;
    // Example: a 10000-byte file after one 4096-byte fill has 5904 bytes left; once 100 are taken
    // from the buffer, the result is 5904 + 3996 = 9900.
    if (!m_fileLeftKnown) {
        const ULONGLONG len = m_file->GetLength();
        const ULONGLONG pos = m_file->GetPosition();
        m_fileLeft = len > pos ? len - pos : 0;
        m_fileLeftKnown = true;
    }
    return m_fileLeft + (m_bufLen - m_bufPos);
}

#define OSTRELA_ARCHIVE_POD(T)                                  \
    CArchive& CArchive::operator<<(T v)                         \
    {                                                           \
        Write(&v, sizeof v);                                    \
        return *this;                                           \
    }

OSTRELA_ARCHIVE_POD(BYTE)
OSTRELA_ARCHIVE_POD(WORD)
OSTRELA_ARCHIVE_POD(SHORT)
OSTRELA_ARCHIVE_POD(DWORD)
OSTRELA_ARCHIVE_POD(LONG)
OSTRELA_ARCHIVE_POD(std::uint64_t)
OSTRELA_ARCHIVE_POD(std::int64_t)
OSTRELA_ARCHIVE_POD(float)
OSTRELA_ARCHIVE_POD(double)
#undef OSTRELA_ARCHIVE_POD

CArchive& CArchive::operator>>(char& v)
{
    BYTE b;
    *this >> b;
    v = static_cast<char>(b);
    return *this;
}

CArchive& CArchive::operator<<(const CString& s)
{
    WriteString8(s);
    return *this;
}

CArchive& CArchive::operator>>(CString& s)
{
    s = ReadStringAny();
    return *this;
}

namespace {

// The length prefix: a byte below 0xFF; 0xFF and a WORD below 0xFFFF; 0xFF 0xFFFF and a DWORD.
void WriteLengthPrefix(CArchive& ar, DWORD len)
{
    if (len < 0xFF) {
        ar << static_cast<BYTE>(len);
    } else if (len < 0xFFFE) {
        // A length of 0xFFFE is left to the long form, since ReadStringAny takes a WORD of that
        // value for the wide marker. A length of 300 is stored as FF 2C 01, and 255 as FF FF 00.
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(len);
    } else {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << len;
    }
}

} // namespace

void CArchive::WriteString8(const CString& s)
{
    const std::string bytes = Utf8ToCp1252(s.str());
    WriteLengthPrefix(*this, static_cast<DWORD>(bytes.size()));
    Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

void CArchive::WriteWideString(const CString& s)
{
    const std::u16string units = Utf8ToUtf16(s.str());
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
    // The length counts UTF-16 units, not bytes; ReadStringAny doubles it.
    WriteLengthPrefix(*this, static_cast<DWORD>(units.size()));
    for (char16_t u : units)
        *this << static_cast<WORD>(u);
}

CString CArchive::ReadStringAny()
{
    bool wide = false;
    DWORD len = 0;
    for (;;) {
        BYTE b;
        *this >> b;
        if (b < 0xFF) { len = b; break; }
        WORD w;
        *this >> w;
        if (w == 0xFFFE) {
            // Wide-string marker; the real length prefix follows.
            if (wide)
                AfxThrowArchiveException(CArchiveException::genericException);
            wide = true;
            continue;
        }
        if (w < 0xFFFF) { len = w; break; }
        *this >> len;
        break;
    }
    // Widened before doubling: a length of 0x80000000 would wrap to 0 in 32 bits and pass the
    // check below. That check comes before the string is allocated, so a damaged length cannot
    // claim memory for data the file does not hold.
    const ULONGLONG bytes = wide ? static_cast<ULONGLONG>(len) * 2 : len;
    if (bytes > GetBytesRemaining())
        AfxThrowArchiveException(CArchiveException::endOfFile, m_file ? m_file->GetFilePath() : CString());
    if (wide) {
        std::u16string units(len, u'\0');
        ReadExact(units.data(), bytes);
        return CString(Utf16ToUtf8(units));
    }
    std::string raw(len, '\0');
    ReadExact(raw.data(), len);
    return CString(Cp1252ToUtf8(raw));
}

void CArchive::WriteCount(DWORD count)
{
    // 0xFFFF itself takes the long form because that WORD announces the DWORD; 65535 is stored as
    // FF FF FF FF 00 00.
    if (count < 0xFFFF) {
        *this << static_cast<WORD>(count);
    } else {
        *this << static_cast<WORD>(0xFFFF) << count;
    }
}

DWORD CArchive::ReadCount()
{
    WORD w;
    *this >> w;
    if (w != 0xFFFF)
        return w;
    DWORD d;
    *this >> d;
    return d;
}

// Writes the null tag, a reference to an object already stored, or a class tag followed by the
// object's data. In a fresh archive, the first object gives its class number 1 and itself 2; a
// second of that class is tagged 0x8001 and becomes 3; storing the first again writes just 0x0002.
// Objects are known by address, so each must stay alive until storing is finished.
void CArchive::WriteObject(const CObject* obj)
{
    CheckStoring();
    if (!obj) {
        *this << kNullTag;
        return;
    }
    auto writeIndex = [this](DWORD index, bool isClass) {
        // Indices from 0x7FFF up need the DWORD form: 0x7FFF is the tag that announces it, and
        // with the class bit added it would equal the new-class tag 0xFFFF.
        if (index < kBigObjectTag) {
            *this << static_cast<WORD>(isClass ? (kClassTag | index) : index);
        } else {
            *this << kBigObjectTag << (isClass ? (kBigClassTag | index) : index);
        }
    };
    if (const auto it = m_storeMap.find(obj); it != m_storeMap.end()) {
        writeIndex(it->second, false);
        return;
    }
    const CRuntimeClass* cls = obj->GetRuntimeClass();
    if (cls->m_wSchema == 0xFFFF)
        AfxThrowNotSupportedException();
    if (const auto it = m_storeMap.find(cls); it != m_storeMap.end()) {
        writeIndex(it->second, true);
    } else {
        *this << kNewClassTag << static_cast<WORD>(cls->m_wSchema);
        const auto nameLen = static_cast<WORD>(std::strlen(cls->m_lpszClassName));
        *this << nameLen;
        Write(cls->m_lpszClassName, nameLen);
        m_storeMap[cls] = m_mapCount++;
    }
    // Numbered before Serialize, so a reference back to this object from within its own data
    // becomes an index and does not recurse without end.
    m_storeMap[obj] = m_mapCount++;
    const_cast<CObject*>(obj)->Serialize(*this);
}

// Returns null for the null tag. For an object index it returns the same pointer an earlier read
// created, so a caller must not delete each result as if it were a separate object.
CObject* CArchive::ReadObject(const CRuntimeClass* required)
{
    CheckLoading();
    WORD tag;
    *this >> tag;
    DWORD index = 0;
    bool isClassRef = false;
    if (tag == kBigObjectTag) {
        DWORD big;
        *this >> big;
        isClassRef = (big & kBigClassTag) != 0;
        index = big & ~kBigClassTag;
    } else if (tag == kNewClassTag) {
        // handled below
    } else {
        isClassRef = (tag & kClassTag) != 0;
        index = static_cast<DWORD>(tag & ~kClassTag);
    }

    if (tag == kNullTag)
        return nullptr;

    const CRuntimeClass* cls = nullptr;
    if (tag == kNewClassTag) {
        WORD schema, nameLen;
        *this >> schema >> nameLen;
        if (nameLen == 0 || nameLen > kMaxClassNameLength)
            AfxThrowArchiveException(CArchiveException::badClass);
        std::string name(nameLen, '\0');
        ReadExact(name.data(), nameLen);
        cls = CRuntimeClass::FromName(name.c_str());
        if (!cls || !cls->m_pfnCreateObject)
            AfxThrowArchiveException(CArchiveException::badClass);
        if (schema != cls->m_wSchema)
            AfxThrowArchiveException(CArchiveException::badSchema);
        m_objectSchema = schema;
        if (m_loadMap.size() > kMaxMapCount)
            AfxThrowArchiveException(CArchiveException::badIndex);
        m_loadMap.push_back(cls);
        m_loadIsClass.push_back(true);
    } else {
        // Index 0 is the null slot; a tag of 0x8000 or a big index of 0 would lead to it.
        if (index == 0 || index >= m_loadMap.size())
            AfxThrowArchiveException(CArchiveException::badIndex);
        if (!isClassRef) {
            // The map holds untyped pointers, so this flag decides which cast is valid.
            if (m_loadIsClass[index])
                AfxThrowArchiveException(CArchiveException::badIndex);
            auto* obj = static_cast<CObject*>(const_cast<void*>(m_loadMap[index]));
            if (required && obj && !obj->IsKindOf(required))
                AfxThrowArchiveException(CArchiveException::badClass);
            return obj;
        }
        if (!m_loadIsClass[index])
            AfxThrowArchiveException(CArchiveException::badIndex);
        cls = static_cast<const CRuntimeClass*>(m_loadMap[index]);
    }

    // Checked before the object is created, so a record of the wrong kind is refused without
    // running its Serialize.
    if (required && !cls->IsDerivedFrom(required))
        AfxThrowArchiveException(CArchiveException::badClass);
    CObject* obj = cls->CreateObject();
    if (!obj)
        AfxThrowMemoryException();
    // Numbered before Serialize, as in WriteObject, so that nested records get the same indices
    // they had when stored.
    m_loadMap.push_back(obj);
    m_loadIsClass.push_back(false);
    try {
        obj->Serialize(*this);
    } catch (...) {
        m_loadMap.back() = nullptr;
        delete obj;
        throw;
    }
    return obj;
}

CArchiveNesting::CArchiveNesting(CArchive& ar, int limit, CArchive::Nesting kind)
    : m_depth(ar.m_nesting[static_cast<int>(kind)])
{
    // Throws before counting, because the destructor does not run for an object whose constructor
    // threw, and the archive's counter would stay one too high.
    if (m_depth >= limit)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ++m_depth;
}
