#pragma once
// One description of a stored record serves storing and loading: each field is named once
// with its stored width, and the direction of the archive decides whether it is written or
// read. Ints kept in WORD fields come back sign-extended, those in BYTE fields zero-extended.
#include "document/settings/settingsenv.h"
#include "foundation/kvobject.h"
#include "platform/base/carchive.h"
#include "platform/base/cstring.h"

class CRecordIo {
public:
    CRecordIo(CArchive& ar, int abortMode, int* abortFlag)
        : m_ar(ar), m_abortMode(abortMode), m_abortFlag(abortFlag), m_loading(ar.IsLoading())
    {
    }

    bool Loading() const { return m_loading; }
    CArchive& Archive() { return m_ar; }
    bool Aborted() const { return *m_abortFlag != 0; }

    void Byte(int& v)
    {
        if (m_loading) {
            BYTE b = 0;
            m_ar >> b;
            v = b;
        } else {
            m_ar << static_cast<BYTE>(v);
        }
    }
    void Word(int& v)
    {
        if (m_loading) {
            WORD w = 0;
            m_ar >> w;
            v = SignedWord(w);
        } else {
            m_ar << static_cast<WORD>(v);
        }
    }
    void DWord(COLORREF& v)
    {
        if (m_loading)
            m_ar >> v;
        else
            m_ar << static_cast<DWORD>(v);
    }
    void DWord(int& v)
    {
        DWORD d = static_cast<DWORD>(v);
        DWord(d);
        v = static_cast<int>(d);
    }
    void Double(double& v)
    {
        if (m_loading)
            m_ar >> v;
        else
            m_ar << v;
    }
    void String(CString& s)
    {
        if (m_loading)
            m_ar >> s;
        else
            m_ar << s;
    }
    // An embedded record with its own schema word (a stored object, or a pen or brush, which
    // archive the same way without being objects); TRUE when an abort stopped it.
    template <typename Record>
    bool Object(Record& object)
    {
        object.SerializeEx(m_ar, m_abortMode, m_abortFlag);
        return Aborted();
    }
    // Fields of older versions that are read and dropped.
    void SkipBytes(int n)
    {
        for (int i = 0; i < n; ++i) {
            BYTE b = 0;
            m_ar >> b;
        }
    }
    void SkipWord() { SkipBytes(2); }
    void SkipDWord() { SkipBytes(4); }
    void SkipDouble() { SkipBytes(8); }

private:
    CArchive& m_ar;
    int m_abortMode;
    int* m_abortFlag;
    bool m_loading;
};

// A settings record is written or read as the archive goes, unless an abort is pending. A caller
// that cannot abort passes no flag; the record's parts test one all the same.
inline void ArchiveRecord(CArchive& ar, int abortMode, int* abortFlag, const auto& store, const auto& load)
{
    int noAbort = 0;
    if (!abortFlag)
        abortFlag = &noAbort;
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring())
        store(abortFlag);
    else
        load(abortFlag);
}
