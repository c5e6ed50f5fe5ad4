#pragma once
// The pen and brush that a walk over many shapes leaves selected from one shape to the next.
// Selecting each shape's pen and putting the old one back after it made every shape of a large
// drawing pay for two changes of the painter's pen even where neighbours share one. Within a
// walk a shape selects its pen and brush only when they differ from what the device context
// holds, and the context gets its own objects back once, when the walk ends.
#include "platform/gdi/cbrush.h"
#include "platform/gdi/cpen.h"

class CDC;
class CDrawParams;
class CShapePen;

class CKeptSelection {
public:
    explicit CKeptSelection(CDC* dc) : m_dc(dc) {}
    ~CKeptSelection() { Restore(); }
    CKeptSelection(const CKeptSelection&) = delete;
    CKeptSelection& operator=(const CKeptSelection&) = delete;

    CDC* Dc() const { return m_dc; }
    void Pen(const LOGPEN& log);
    // Selects the pen that MakeLogPen describes for these values and answers its device width.
    LONG ShapePen(const CShapePen& pen, double widthScale, int colourMode, COLORREF colourInForce);
    void Brush(const LOGBRUSH& log);
    void Restore();

private:
    CDC* m_dc;
    // Drawings switch among a handful of pens shape by shape. Each is made once and selected
    // as it stands: remaking one pen for every switch wrote its description just before the
    // device context read it back whole, which stalled the processor on every shape.
    static constexpr int kKeptPens = 4;
    CPen m_pens[kKeptPens];
    // What each kept pen was last asked for by a shape's pen, so that the next shape with the
    // same plain values finds it by a few comparisons instead of describing it anew. What the
    // context adds is the same for the whole walk as a rule and is kept once for all of them.
    // The colour comes first: the pens a drawing switches among differ in it most often, and
    // the comparison stops at the first member that differs.
    struct PenSource {
        COLORREF colour = 0;
        double width = 0.0;
        bool none = false;
        bool known = false;
        bool operator==(const PenSource&) const = default;
    };
    struct PenContext {
        double widthScale = 0.0;
        int colourMode = 0;
        COLORREF colourInForce = 0;
        bool operator==(const PenContext&) const = default;
    };
    PenContext m_sourceContext;
    PenSource m_sources[kKeptPens];
    int m_nextPen = 0;
    CBrush m_brush;
    CPen* m_oldPen = nullptr;
    CBrush* m_oldBrush = nullptr;
    bool m_penSelected = false;
    bool m_brushSelected = false;
};

// Lends a walk's kept selection to the context for the walk's length; a walk nested in a
// shape's drawing keeps using the one of the walk around it.
class CKeptSelectionScope {
public:
    explicit CKeptSelectionScope(CDrawParams* ctx);
    ~CKeptSelectionScope();
    CKeptSelectionScope(const CKeptSelectionScope&) = delete;
    CKeptSelectionScope& operator=(const CKeptSelectionScope&) = delete;

private:
    CDrawParams* m_ctx;
    CKeptSelection m_selection;
    bool m_lent = false;
};
