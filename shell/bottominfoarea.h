#pragma once
// The bottom information area: where the pointer is in the drawing (absolute coordinates),
// its displacement from the last point, and the distance and angle from the last point, each
// in the active drawing's units. The document feeds the points; the frame clears them when a
// prompt takes their place.
#include <array>
#include <functional>

#include "foundation/dpoint.h"
#include "platform/base/cstring.h"
#include "platform/gdi/cfont.h"
#include "shell/kvcontrolbar.h"

class CArchive;
class CKVMDIFrame;
class CUnits;

enum KVBotAreaPane : int {
    kPaneAbsolute = 0,
    kPaneRelative = 1,
    kPaneDistance = 2,
    kPaneAngle = 3,
    kPaneCount = 4,
};

class CBotArea : public CKVControlBar {
    DECLARE_SERIAL(CBotArea)
public:
    static constexpr WORD kSchema = 1;
    static constexpr int kMinValueChars = 5;
    static constexpr int kMaxValueChars = 13;

    CBotArea();
    ~CBotArea() override;

    BOOL CreateBar(CKVMDIFrame* frame, UINT id);
    void LoadDefaults();
    void UpdateFonts() override;
    // Clears the display flags the edition does not offer.
    void ApplyEditionRestrictions();
    void SerializeSettings(CArchive& ar, int abortMode, int* abortFlag);

    // The units the values are written in (the active document's); none draws no values.
    void SetUnits(const CUnits* units) { m_units = units; }
    // Where the units come from at each paint, so that a closed drawing's units are never used:
    // the frame answers with the active drawing's, or none.
    void SetUnitsSource(std::function<const CUnits*()> source) { m_unitsSource = std::move(source); }
    void SetPoints(const CDPoint& current, const CDPoint& last, const CDPoint& origin);
    void ClearValues();
    void SetAxialMode(BOOL axial);
    BOOL AnyDisplayFlag() const;

    void DoPaint(CDC* dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;

    // The texts of the values as they are drawn; empty when a pane is not shown.
    CString ValueText(int pane, int half) const;
    const CString& Label(int pane) const { return m_labels[static_cast<std::size_t>(pane)]; }
    BOOL ValuesShown() const { return m_shown; }
    BOOL IsPaneShown(int pane) const;
    // The pane rectangles of the last layout: label, then the value frame.
    RECT LabelRect(int pane) const { return m_labelRects[static_cast<std::size_t>(pane)]; }
    RECT ValueRect(int pane) const { return m_valueRects[static_cast<std::size_t>(pane)]; }

    std::array<int, kPaneCount> Display{};   // Absolute, Relative, Distance, Angle
    int TextHeight = 14;
    int AxialMode = 0;

private:
    void LoadLabels();
    void Layout(CDC* dc);
    void DrawValues(CDC* dc);

    CKVMDIFrame* m_kvFrame = nullptr;
    const CUnits* m_units = nullptr;
    std::function<const CUnits*()> m_unitsSource;
    BOOL m_shown = FALSE;
    CDPoint m_current, m_last, m_relative, m_origin;
    std::array<CString, kPaneCount> m_labels;
    std::array<RECT, kPaneCount> m_labelRects{};
    std::array<RECT, kPaneCount> m_valueRects{};
    CFont m_font;
};
