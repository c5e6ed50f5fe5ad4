/*
 * Implements dash patterns and the list that owns them. A pattern is a run of alternating dash and
 * gap lengths, with a flag telling which comes first. A pattern passed to AddOrFind either gives
 * way to an equal one or joins the list under the next id, while the defaults come from a table
 * with fixed ids. Loading a list reads the stored patterns and then merges in the defaults it
 * lacks.
 */
#include "shapes/drawing/linetype.h"

#include <algorithm>
#include <initializer_list>
#include <new>

#include "foundation/recordschema.h"
#include "platform/base/exceptions.h"

IMPLEMENT_SERIAL(CLineType, CKVObject, 1)
IMPLEMENT_SERIAL(CLineTypeList, CKVObList, 1)

namespace {
constexpr WORD kLineTypeSchema = 1;
constexpr WORD kLineTypeListSchemaOld = 1;
constexpr WORD kLineTypeListSchemaCurrent = 2;

struct DefaultPattern {
    int id;
    std::initializer_list<int> lengths;
};

// Lengths alternate dash and gap, starting with a dash, and each row adds up to the period of 128:
// id 5 is dash 100, gap 14, a dash of no length, gap 14.
const DefaultPattern kDefaultPatterns[] = {
    {0, {128}},
    {1, {128}},
    {2, {0, 128}},
    {3, {64, 64}},
    {4, {100, 28}},
    {5, {100, 14, 0, 14}},
    {6, {100, 10, 8, 10}},
    {7, {82, 10, 8, 10, 8, 10}},
    {8, {85, 43}},
    {9, {80, 16, 16, 16}},
    {10, {63, 13, 13, 13, 13, 13}},
    {11, {64, 32, 0, 32}},
    {12, {37, 18, 37, 18, 0, 18}},
    {13, {50, 26, 0, 26, 0, 26}},
};

// The solid and the no-pen pattern look alike but stand for different pens.
bool IsReservedId(int id) { return id == 0 || id == 1; }
}  // namespace

// ---- CLineType ------------------------------------------------------------------------------------

CKVObject* CLineType::Duplicate() const
{
    auto* copy = new (std::nothrow) CLineType;
    if (!copy)
        return nullptr;
    copy->m_id = m_id;
    copy->m_firstIsGap = m_firstIsGap;
    copy->m_count = m_count;
    std::copy(m_lengths, m_lengths + kLineTypeMaxElements, copy->m_lengths);
    return copy;
}

void CLineType::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        // Clamped to the array size, so that the loop stays inside it and the loader accepts the
        // count.
        const int count = std::clamp(m_count, 0, kLineTypeMaxElements);
        ar << kLineTypeSchema << static_cast<WORD>(m_id) << static_cast<BYTE>(m_firstIsGap)
           << static_cast<WORD>(count);
        for (int i = 0; i < count; ++i)
            ar << static_cast<WORD>(m_lengths[i]);
        return;
    }
    ReadSchema(ar, kLineTypeSchema, this);
    WORD id = 0, count = 0;
    BYTE firstIsGap = 0;
    ar >> id >> firstIsGap >> count;
    // The record has room for ten elements: more cannot come from a sound file.
    if (count > kLineTypeMaxElements)
        AfxThrowArchiveException(CArchiveException::genericException);
    // The cast through SHORT brings back the sign: an id of -1 is stored as 65535 and read as -1.
    m_id = static_cast<SHORT>(id);
    m_firstIsGap = firstIsGap;
    m_count = count;
    // Runs over all ten elements, so that those past the stored count become 0 instead of keeping
    // old lengths.
    for (int i = 0; i < kLineTypeMaxElements; ++i) {
        WORD length = 0;
        if (i < count)
            ar >> length;
        m_lengths[i] = static_cast<SHORT>(length);
    }
}

int CLineType::ShortestGap() const
{
    // Starting from the whole period means that a pattern without gaps answers 128.
    int shortest = kLineTypePeriod;
    for (int i = 0; i < m_count && i < kLineTypeMaxElements; ++i) {
        // Odd positions are gaps when the pattern starts with a dash, even ones when it starts
        // with a gap.
        const bool isGap = ((i % 2) == 1) != (m_firstIsGap != 0);
        if (isGap && m_lengths[i] < shortest)
            shortest = m_lengths[i];
    }
    return shortest;
}

// The other pattern must be a different object, since its lengths are read while this one's are
// written. Elements past the count keep their old values.
void CLineType::SetReversed(const CLineType& other)
{
    m_id = other.m_id;
    m_count = std::clamp(other.m_count, 0, kLineTypeMaxElements);
    for (int i = 0; i < m_count; ++i)
        m_lengths[i] = other.m_lengths[m_count - 1 - i];
    // The reversed pattern starts with what the original ended with.
    int gap = other.m_firstIsGap;
    // One flip for each step from first to last element: dash 100, gap 14, dash 0, gap 14 flips
    // three times, so the reversed pattern starts with a gap.
    for (int i = 0; i + 1 < m_count; ++i)
        gap = !gap;
    m_firstIsGap = gap;
}

BOOL CLineType::SamePattern(const CLineType& other) const
{
    if (m_firstIsGap != other.m_firstIsGap || m_count != other.m_count)
        return FALSE;
    for (int i = 0; i < m_count && i < kLineTypeMaxElements; ++i) {
        if (m_lengths[i] != other.m_lengths[i])
            return FALSE;
    }
    return TRUE;
}

// ---- CLineTypeList ----------------------------------------------------------------------------------

CLineTypeList::CLineTypeList(int blockSize) : CKVObList(blockSize) {}

// The list owns its patterns: they go with it.
CLineTypeList::~CLineTypeList() { DeleteAll(); }

void CLineTypeList::Copy(const CKVObList* source, BOOL deleteFirst, int* failFlag)
{
    // The base copies the members; the next id follows only when the source is a line type list
    // too.
    CKVObList::Copy(source, deleteFirst, failFlag);
    if (const auto* list = dynamic_cast<const CLineTypeList*>(source))
        m_nextId = list->m_nextId;
}

void CLineTypeList::CopyFrom(const CLineTypeList& source)
{
    int fail = 0;
    Copy(&source, TRUE, &fail);
}

CLineType* CLineTypeList::NewLineType()
{
    try {
        return new CLineType;
    } catch (...) {
        return nullptr;
    }
}

BOOL CLineTypeList::Add(CLineType* lineType)
{
    if (!lineType)
        return FALSE;
    // The id is set before the list takes the pattern and put back on refusal. The next id moves
    // on only after success, so a refused pattern uses none up.
    const int oldId = lineType->m_id;
    lineType->m_id = m_nextId;
    if (!AddTailSafe(lineType)) {
        lineType->m_id = oldId;
        return FALSE;
    }
    ++m_nextId;
    return TRUE;
}

CLineType* CLineTypeList::FindEqual(const CLineType& lineType) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* member = static_cast<CLineType*>(GetNext(pos));
        if (!member || !member->SamePattern(lineType))
            continue;
        // A reserved member matches only a pattern carrying the same id: a solid pattern with id 1
        // passes over member 0 and finds member 1, while one with id 300 finds neither.
        if (IsReservedId(member->m_id) && member->m_id != lineType.m_id)
            continue;
        return member;
    }
    return nullptr;
}

CLineType* CLineTypeList::FindById(int id) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* member = static_cast<CLineType*>(GetNext(pos));
        if (member && member->m_id == id)
            return member;
    }
    return nullptr;
}

int CLineTypeList::AddOrFind(CLineType* lineType)
{
    if (!lineType)
        return 0;
    if (const CLineType* existing = FindEqual(*lineType)) {
        // Either way the caller gives up the pattern: it is deleted on a match and also before the
        // throw.
        const int id = existing->m_id;
        delete lineType;
        return id;
    }
    if (!Add(lineType)) {
        delete lineType;
        throw std::bad_alloc();
    }
    return lineType->m_id;
}

void CLineTypeList::ResetToDefaults()
{
    DeleteAll();
    for (const DefaultPattern& pattern : kDefaultPatterns) {
        CLineType* lineType = NewLineType();
        if (!lineType)
            continue;
        // The table's ids must survive, so this appends directly instead of calling Add, which
        // would number the patterns from the next id.
        lineType->m_id = pattern.id;
        lineType->m_count = static_cast<int>(pattern.lengths.size());
        std::copy(pattern.lengths.begin(), pattern.lengths.end(), lineType->m_lengths);
        if (!AddTailSafe(lineType))
            delete lineType;
    }
    m_nextId = kLineTypeFirstAddedId;
}

void CLineTypeList::MergeDefaults()
{
    CLineTypeList defaults;
    defaults.ResetToDefaults();
    while (!defaults.IsEmpty()) {
        // RemoveHead hands the pattern over from the temporary list, so it must end up either in
        // this list or deleted.
        auto* lineType = static_cast<CLineType*>(defaults.RemoveHead());
        // The solid and no-pen types must exist under their own ids: an equal pattern under
        // another id does not stand in for them.
        const CLineType* same = nullptr;
        if (lineType && IsReservedId(lineType->m_id)) {
            const CLineType* member = FindById(lineType->m_id);
            same = member && member->SamePattern(*lineType) ? member : nullptr;
        } else if (lineType) {
            same = FindEqual(*lineType);
        }
        if (lineType && !same && AddTailSafe(lineType))
            continue;
        delete lineType;
    }
}

void CLineTypeList::SerializeEx(CArchive& ar, int abortMode, int* abortFlag)
{
    int localFlag = 0;
    // A local flag stands in for a missing one, because the end of loading reads it.
    if (!abortFlag)
        abortFlag = &localFlag;
    if (AbortPending(abortMode, abortFlag))
        return;
    if (ar.IsStoring()) {
        ar << kLineTypeListSchemaCurrent << static_cast<WORD>(m_nextId);
        CKVObList::SerializeEx(ar, abortMode, abortFlag);
        return;
    }
    const WORD schema = ReadSchema(ar, kLineTypeListSchemaOld, kLineTypeListSchemaCurrent, this);
    // Schema 1 stores no next id, so such a list goes on from the first added id.
    m_nextId = kLineTypeFirstAddedId;
    if (schema >= kLineTypeListSchemaCurrent) {
        WORD nextId = 0;
        ar >> nextId;
        m_nextId = static_cast<SHORT>(nextId);
    }
    DeleteAll();
    CKVObList::SerializeEx(ar, abortMode, abortFlag);
    // Nulls must go before the check below, which calls IsKindOf on each member without testing
    // it.
    RemoveNulls();
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (!GetNext(pos)->IsKindOf(RUNTIME_CLASS(CLineType))) {
            // The list is emptied before the throw, because its other methods cast members to
            // CLineType unchecked.
            DeleteAll();
            AfxThrowArchiveException(CArchiveException::badClass);
        }
    }
    // An aborted load gets no defaults merged in.
    if (!*abortFlag)
        MergeDefaults();
}
