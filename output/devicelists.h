#pragma once
// Owning lists of pens, milling tools and machining steps, with their lookup and ordering
// rules.
//
// Naming: pens are looked up by number with the tool list's routine
// (CMillerToolListD::FindById), which works on any list of pens or tools.
#include "foundation/kvoblist.h"
#include "output/millertool.h"
#include "output/plotterpen.h"

class CODevice;

class CPlotterPenListD : public CKVObListD {
    DECLARE_SERIAL(CPlotterPenListD)
public:
    CPlotterPenListD() : CKVObListD(10) {}

    void BuildFromDevice(const CODevice& device);
    void BuildDefault256();
    CPlotterPen* FindById(int number) const;
    CPlotterPen* GetPen(POSITION& pos) const { return dynamic_cast<CPlotterPen*>(GetNext(pos)); }
    void CopyPensFrom(const CPlotterPenListD& other);
};

class CMillerToolListD : public CKVObListD {
    DECLARE_SERIAL(CMillerToolListD)
public:
    CMillerToolListD() : CKVObListD(10) {}

    // The first pen or tool of the list with that number, or nullptr.
    static CKVObject* FindById(const CObList& list, int number);
    CMillerTool* FindById(int number) const;
    // Keeps ascending numbers; an old tool of the same number is deleted. The list owns tool.
    void InsertById(CMillerTool* tool);
    BOOL HasTool(int number) const { return FindById(number) != nullptr; }
    int NextFreeNumber(const CODevice& device) const;
    CMillerTool* AddDefault(const CODevice* device);
    CMillerTool* GetTool(POSITION& pos) const { return dynamic_cast<CMillerTool*>(GetNext(pos)); }
    void CopyToolsFrom(const CMillerToolListD& other);
};

class CMillerStepListD : public CKVObListD {
    DECLARE_SERIAL(CMillerStepListD)
public:
    CMillerStepListD() : CKVObListD(10) {}

    void InsertInOrder(CMillerStep* step, BOOL equalFirst);
    int NextFreeOrder() const;
    int NextOrderAfter(int order) const;
    CMillerStep* FindByOrder(int order) const;
    CMillerStep* AddDefault(const CODevice* device);
    void Renumber();
    void SortByOrder();
    CMillerStep* GetStep(POSITION& pos) const { return dynamic_cast<CMillerStep*>(GetNext(pos)); }
    void CopyStepsFrom(const CMillerStepListD& other);
};
