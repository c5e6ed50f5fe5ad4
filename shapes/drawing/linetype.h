#pragma once
// Dash patterns. A pen names its pattern by id; the drawing owns the list, stores it with the
// drawing and hands out ids for patterns that importers bring in.
#include "foundation/kvoblist.h"
#include "shapes/core/linetypelookup.h"

// A pattern holds at most this many dash and gap elements.
inline constexpr int kLineTypeMaxElements = 10;
// Element lengths are parts of one pattern period of this length.
inline constexpr int kLineTypePeriod = 128;
// Ids below this are the default patterns; added patterns start here.
inline constexpr int kLineTypeFirstAddedId = 256;

class CLineType : public CKVObject {
    DECLARE_SERIAL(CLineType)
public:
    CLineType() = default;
    ~CLineType() override = default;

    CKVObject* Duplicate() const override;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;

    int ShortestGap() const;
    void SetReversed(const CLineType& other);
    // Same flag, count and lengths.
    BOOL SamePattern(const CLineType& other) const;

    int m_id = 1;
    int m_firstIsGap = 0;
    int m_count = 1;
    int m_lengths[kLineTypeMaxElements] = {kLineTypePeriod};
};

class CLineTypeList : public CKVObList, public CLineTypeLookup {
    DECLARE_SERIAL(CLineTypeList)
public:
    explicit CLineTypeList(int blockSize = 10);
    ~CLineTypeList() override;

    // The list copy plus the next id.
    void Copy(const CKVObList* source, BOOL deleteFirst, int* failFlag) override;
    void SerializeEx(CArchive& ar, int abortMode, int* abortFlag) override;
    void CopyFrom(const CLineTypeList& source);

    static CLineType* NewLineType();
    // Takes the line type under the next id; FALSE when the list refused it, and the caller
    // keeps it as it was.
    BOOL Add(CLineType* lineType);
    CLineType* FindEqual(const CLineType& lineType) const;
    CLineType* FindById(int id) const override;
    // The id of an equal pattern already held (the given one is deleted), or of the given one
    // added; throws std::bad_alloc when the list cannot take it.
    int AddOrFind(CLineType* lineType);
    void ResetToDefaults();
    void MergeDefaults();

    int m_nextId = kLineTypeFirstAddedId;
};
