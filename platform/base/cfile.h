/*
 * Gives disk files and memory buffers one set of virtual operations, so code holding a CFile
 * reference can read, write and seek on either. CMemFile overrides each virtual operation that
 * would touch the descriptor, so its m_fd stays -1 and IsOpen() answers false for it although it
 * can be used at once.
 */
#pragma once
// Files for archives: CFile over a POSIX descriptor and CMemFile over a growable buffer.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/cobject.h"
#include "platform/base/cstring.h"

using ULONGLONG = std::uint64_t;
using LONGLONG = std::int64_t;

class CFileException;

class CFile : public CObject {
public:
    // The access mode is the number in the low two bits: modeRead is 0, so it must be compared
    // after masking with 3, not tested as a flag.
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoTruncate = 0x10000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        modeCreate = 0x1000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens or throws CFileException.
    CFile(const char* path, UINT flags);
    ~CFile() override;
    // Copying is ruled out because two objects would close the same descriptor.
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // FALSE on failure, with the cause in *error when given.
    virtual BOOL Open(const char* path, UINT flags, CFileException* error = nullptr);
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG length);
    virtual void Flush();
    virtual void Close();
    virtual void Abort();

    const CString& GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    bool IsOpen() const { return m_fd >= 0; }

    static bool Exists(const char* path);
    // Removes a file; throws CFileException on failure.
    static void Remove(const char* path);
    static void Rename(const char* from, const char* to);

protected:
    int m_fd = -1;
    // Kept after Close and after a failed Open, for error reports.
    CString m_strFileName;
};

class CMemFile : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::vector<std::uint8_t> data) : m_data(std::move(data)) {}
    CMemFile(const void* data, std::size_t size);

    BOOL Open(const char*, UINT, CFileException* = nullptr) override { return FALSE; }
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_pos; }
    ULONGLONG GetLength() const override { return m_data.size(); }
    void SetLength(ULONGLONG length) override;
    void Flush() override {}
    // The bytes stay, so Data and Detach still work after closing.
    void Close() override {}
    void Abort() override {}

    const std::vector<std::uint8_t>& Data() const { return m_data; }
    std::vector<std::uint8_t> Detach();

private:
    std::vector<std::uint8_t> m_data;
    // May exceed m_data.size() after a Seek; Read then returns 0 and Write fills the gap.
    std::size_t m_pos = 0;
};
