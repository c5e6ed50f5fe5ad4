#pragma once
// The owning lists of a unit set. Each list deletes its elements when it is emptied or
// destroyed; Fill empties the list first.
#include <memory>
#include <vector>

#include "foundation/genunit.h"
#include "foundation/precision.h"
#include "foundation/unitangleorient.h"

template <class T>
class CKVUnitList {
public:
    CKVUnitList() = default;
    CKVUnitList(const CKVUnitList&) = delete;
    CKVUnitList& operator=(const CKVUnitList&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    // The element at the index, nullptr outside the list.
    T* GetAt(int index) const
    {
        return (index >= 0 && index < GetSize()) ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
    }
    void Add(std::unique_ptr<T> item) { m_items.push_back(std::move(item)); }
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};

class CLengthUnitArray : public CKVUnitList<CLengthUnit> {
public:
    // By the application's length-unit set; points are added on request (always in the full list).
    void Fill(int lengthUnitSet, BOOL includePoints);
};

class CAngleUnitArray : public CKVUnitList<CAngleUnit> {
public:
    void Fill(int angleUnitSet);
};

class CAngleOrientArray : public CKVUnitList<CAngleOrient> {
public:
    void Fill();
};

class CFeedUnitArray : public CKVUnitList<CFeedUnit> {
public:
    void Fill();
};

class CAreaUnitArray : public CKVUnitList<CAreaUnit> {
public:
    void Fill();
};

class CPrecisionArray : public CKVUnitList<CPrecision> {
public:
    void Fill();
};
