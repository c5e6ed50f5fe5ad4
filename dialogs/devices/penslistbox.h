#pragma once
// The owner-drawn list of a plotter's pens: number, colour swatch, diameter, speed and, where
// the device takes a programmable force, the force. Each line's item data is its pen's number.
#include "platform/ui/controls.h"

class CPlotterPen;
class CPlotterPenListD;
class CUnits;

// Directions in which Fill walks the pen list.
enum PensListDirection : int {
    kPensFirstToLast = 0,
    kPensLastToFirst = 1,
};

// The pressure mode whose force the list shows in its own column.
inline constexpr int kPensListForcePressureMode = 2;

class CPensListBox : public CListBox {
    DECLARE_DYNAMIC(CPensListBox)
public:
    // Empties the list and adds a line for every pen but those numbered excludedA or excludedB
    // (-1 leaves nothing out).
    void Fill(const CPlotterPenListD* pens, int excludedA, int excludedB, int direction);
    // The pen of the selected line; nullptr when nothing is selected or the pen is gone.
    CPlotterPen* GetSelectedEntry() const;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // The column unit: the line width over 32 with the force column, over 26 without.
    static int ColumnUnit(int lineWidth, int pressureMode);

    const CPlotterPenListD* m_pPens = nullptr;
    const CUnits* m_pUnits = nullptr;
    BOOL m_bGlobalSpeed = FALSE;
    BOOL m_bGlobalForce = FALSE;
    BOOL m_bMetric = TRUE;
    BOOL m_bShowSpeed = TRUE;
    int m_nPressureMode = 0;

private:
    CPlotterPen* PenNumbered(std::uintptr_t number) const;
};
