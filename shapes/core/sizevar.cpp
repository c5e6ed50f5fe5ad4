/*
 * Holds five integer sizing options and moves them to and from an archive in three layouts, which
 * differ in a filler byte and in how many options they carry. Writing picks schema 1 or 3 from the
 * application's save-as setting, and reading branches on the schema number it finds.
 */
#include "shapes/core/sizevar.h"

#include "foundation/appsettings.h"
#include "foundation/recordschema.h"

IMPLEMENT_SERIAL(CSizeVar, CKVObject, 1)

namespace {
constexpr WORD kSizeVarSchemaFirst = 1;
constexpr WORD kSizeVarSchemaFiveOptions = 2;
constexpr WORD kSizeVarSchemaCurrent = 3;
}  // namespace

void CSizeVar::Copy(const CSizeVar& other)
{
    for (int i = 0; i < 5; ++i)
        m_options[i] = other.m_options[i];
}

void CSizeVar::Clear()
{
    for (int& v : m_options)
        v = 0;
}

void CSizeVar::SetAll()
{
    for (int& v : m_options)
        v = 1;
}

void CSizeVar::Reset()
{
    Clear();
    m_options[0] = 1;
}

void CSizeVar::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        const WORD schema = AppSettings().m_saveAsVersion == 0 ? kSizeVarSchemaFirst : kSizeVarSchemaCurrent;
        ar << schema << static_cast<BYTE>(m_options[0]);
        // Schemas 1 and 2 have this filler byte between the first and second option. The read
        // below must skip it under the same test, or the options after it shift by one byte.
        if (schema < kSizeVarSchemaCurrent)
            ar << static_cast<BYTE>(0);
        ar << static_cast<BYTE>(m_options[1]) << static_cast<BYTE>(m_options[2]);
        if (schema >= kSizeVarSchemaFiveOptions)
            ar << static_cast<BYTE>(m_options[3]) << static_cast<BYTE>(m_options[4]);
        return;
    }
    const WORD schema = ReadSchema(ar, kSizeVarSchemaFirst, kSizeVarSchemaCurrent, this);
    // A schema 1 record carries three options, so the last two load as 0 from here instead of
    // keeping the object's earlier values.
    BYTE v[5] = {};
    BYTE skipped = 0;
    ar >> v[0];
    if (schema < kSizeVarSchemaCurrent)
        ar >> skipped;
    ar >> v[1] >> v[2];
    if (schema >= kSizeVarSchemaFiveOptions)
        ar >> v[3] >> v[4];
    for (int i = 0; i < 5; ++i)
        m_options[i] = v[i];
}
