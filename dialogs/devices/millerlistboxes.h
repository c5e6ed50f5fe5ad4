#pragma once
// The owner-drawn lists of the miller set-up: the machining steps (order, colour swatch, tool,
// final depth, clearance, start offset and coolant) and the milling tools (number, depth per
// pass, diameter, offset, feeds and spindle speed). Each line's item data is its step's order
// or its tool's number; the lists only read the records they are given.
#include <vector>

#include "platform/ui/controls.h"

class CMillerStep;
class CMillerStepListD;
class CMillerTool;
class CMillerToolListD;
class CUnits;

class CMillerStepListBox : public CListBox {
    DECLARE_DYNAMIC(CMillerStepListBox)
public:
    void Fill(const CMillerStepListD* steps);
    void SelectEntry(const CMillerStep* step);
    CMillerStep* GetSelectedEntry() const;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // The texts of a step's columns, in column order (coolant only when shown).
    std::vector<CString> ColumnTexts(const CMillerStep& step) const;

    const CMillerStepListD* m_pSteps = nullptr;
    const CUnits* m_pUnits = nullptr;
    BOOL m_bMetric = TRUE;
    BOOL m_bMinimumCoolant = FALSE;
    BOOL m_bShowCoolant = TRUE;

private:
    CMillerStep* StepOfLine(std::uintptr_t order) const;
};

class CMillerToolListBox : public CListBox {
    DECLARE_DYNAMIC(CMillerToolListBox)
public:
    void Fill(const CMillerToolListD* tools);
    void SelectEntry(const CMillerTool* tool);
    CMillerTool* GetSelectedEntry() const;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    std::vector<CString> ColumnTexts(const CMillerTool& tool) const;

    const CMillerToolListD* m_pTools = nullptr;
    const CUnits* m_pUnits = nullptr;
    BOOL m_bMetric = TRUE;
    BOOL m_bShowSpindleSpeed = TRUE;
    int m_nToolOffsetMode = 0;

private:
    CMillerTool* ToolOfLine(std::uintptr_t number) const;
};
