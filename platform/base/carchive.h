#pragma once
// The framework's archive: little-endian primitives, the length-prefixed string form and
// object references with class tags, buffered over a CFile.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <cstring>
#include <vector>

#include "platform/base/cfile.h"
#include "platform/base/cobject.h"
#include "platform/base/cstring.h"

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_loading; }
    bool IsStoring() const { return !m_loading; }
    CFile* GetFile() const { return m_file; }

    // Raw bytes. Read returns how many bytes it could take (fewer at the end of the data).
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Reads exactly count bytes or throws the archive exception with cause end of file.
    void ReadExact(void* buffer, std::size_t count);
    void Flush();
    void Close();
    // Bytes that a load can still take; readers bound every count from a file by it.
    ULONGLONG GetBytesRemaining() const;

    CArchive& operator<<(BYTE v);
    CArchive& operator<<(WORD v);
    CArchive& operator<<(SHORT v);
    CArchive& operator<<(DWORD v);
    CArchive& operator<<(LONG v);   // also int: 32 bits in every stored form
    CArchive& operator<<(std::uint64_t v);
    CArchive& operator<<(std::int64_t v);
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(char v) { return *this << static_cast<BYTE>(v); }
    CArchive& operator<<(const char* s) { return *this << CString(s); }
    CArchive& operator<<(bool) = delete;
    CArchive& operator<<(const CString& s);
    CArchive& operator<<(const CObject* obj) { WriteObject(obj); return *this; }

    CArchive& operator>>(BYTE& v) { return ReadValue(&v, sizeof v); }
    CArchive& operator>>(WORD& v) { return ReadValue(&v, sizeof v); }
    CArchive& operator>>(SHORT& v) { return ReadValue(&v, sizeof v); }
    CArchive& operator>>(DWORD& v) { return ReadValue(&v, sizeof v); }
    CArchive& operator>>(LONG& v) { return ReadValue(&v, sizeof v); }
    CArchive& operator>>(std::uint64_t& v) { return ReadValue(&v, sizeof v); }
    CArchive& operator>>(std::int64_t& v) { return ReadValue(&v, sizeof v); }
    CArchive& operator>>(float& v) { return ReadValue(&v, sizeof v); }
    CArchive& operator>>(double& v) { return ReadValue(&v, sizeof v); }
    CArchive& operator>>(char& v);
    CArchive& operator>>(CString& s);
    CArchive& operator>>(CObject*& obj) { obj = ReadObject(nullptr); return *this; }

    // Strings: 8-bit text is Windows-1252 on disk; WriteWideString writes the UTF-16LE form.
    void WriteString8(const CString& s);
    void WriteWideString(const CString& s);
    CString ReadStringAny();

    // The framework's element counts: a WORD, or 0xFFFF and a DWORD.
    void WriteCount(DWORD count);
    DWORD ReadCount();

    // Objects with the framework's class tags (null tag, new class, class and object indices).
    void WriteObject(const CObject* obj);
    // Loads an object; a class that is not of the required kind (when given) is refused.
    CObject* ReadObject(const CRuntimeClass* required);
    // The schema of the class record just read by ReadObject, for versionable classes.
    UINT GetObjectSchema() { UINT s = m_objectSchema; m_objectSchema = 0xFFFFFFFF; return s; }

    // Free for the owner of the archive (the framework keeps the document here).
    void* m_pDocument = nullptr;

    // How deep the records being loaded sit inside one another. Readers of records that hold
    // records (lists of shapes, fills holding shapes) count themselves in with CArchiveNesting,
    // so one bound covers every mix of kinds. Records whose loading multiplies what their inner
    // records hold are also counted apart, under a bound of their own.
    enum class Nesting { records, multiplying };
    int NestingDepth(Nesting kind) const { return m_nesting[static_cast<int>(kind)]; }

private:
    // One stored value: straight from the buffer when it holds the whole of it, as it nearly
    // always does (a drawing's records are read a few bytes at a time), else as ReadExact reads.
    CArchive& ReadValue(void* value, std::size_t size)
    {
        if (m_loading && m_bufPos < m_bufLen && m_bufLen - m_bufPos >= size) {
            std::memcpy(value, m_buffer.data() + m_bufPos, size);
            m_bufPos += size;
        } else {
            ReadExact(value, size);
        }
        return *this;
    }
    void FillBuffer();
    void FlushBuffer();
    void CheckStoring() const;
    void CheckLoading() const;

    CFile* m_file;
    bool m_loading;
    std::vector<char> m_buffer;
    std::size_t m_bufPos = 0;   // next byte to read or write
    std::size_t m_bufLen = 0;   // valid bytes when loading
    // What the file held past the buffer when last asked: loaders ask before every count they
    // read, and the file is only read again when the buffer runs out.
    mutable ULONGLONG m_fileLeft = 0;
    mutable bool m_fileLeftKnown = false;

    // Class and object maps for the tag form.
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<const void*> m_loadMap;  // index -> CRuntimeClass* or CObject*
    std::vector<bool> m_loadIsClass;
    DWORD m_mapCount = 1;
    UINT m_objectSchema = 0xFFFFFFFF;
    int m_nesting[2] = {0, 0};

    friend class CArchiveNesting;
};

// One level of nested records for as long as it lives. Entering a level beyond the limit throws
// the archive exception for a damaged file: each level costs the reader a level of the stack, and
// a hostile file could otherwise exhaust it.
class CArchiveNesting {
public:
    CArchiveNesting(CArchive& ar, int limit, CArchive::Nesting kind = CArchive::Nesting::records);
    ~CArchiveNesting() { --m_depth; }
    CArchiveNesting(const CArchiveNesting&) = delete;
    CArchiveNesting& operator=(const CArchiveNesting&) = delete;

private:
    int& m_depth;
};
