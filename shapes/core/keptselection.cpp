#include "shapes/core/keptselection.h"

#include "fills/makelogpen.h"
#include "platform/gdi/cdc.h"
#include "shapes/core/drawparams.h"

void CKeptSelection::Pen(const LOGPEN& log)
{
    // Only the width's x counts, so a stray y must not make two equal pens look different.
    const LOGPEN wanted{log.lopnStyle, POINT{log.lopnWidth.x, 0}, log.lopnColor};
    CPen* pen = nullptr;
    for (CPen& kept : m_pens) {
        if (kept.IsCreated() && kept.Log() == wanted) {
            pen = &kept;
            break;
        }
    }
    // Something between two shapes may have selected a pen of its own and left it there.
    if (pen && m_penSelected && m_dc->GetCurrentPen() == pen)
        return;
    if (!pen) {
        m_sources[m_nextPen] = PenSource{};
        pen = &m_pens[m_nextPen];
        m_nextPen = (m_nextPen + 1) % kKeptPens;
        pen->CreatePenIndirect(&wanted);
    }
    CPen* old = m_dc->SelectObject(pen);
    if (!m_penSelected) {
        m_oldPen = old;
        m_penSelected = true;
    }
}

LONG CKeptSelection::ShapePen(const CShapePen& pen, double widthScale, int colourMode, COLORREF colourInForce)
{
    // A pen drawn as none takes neither width nor colour from the shape.
    const bool none = pen.IsNone() != FALSE;
    const PenSource source{none ? 0 : pen.m_colour, none ? 0.0 : pen.m_width, none, true};
    const PenContext context{widthScale, colourMode, colourInForce};
    if (!(context == m_sourceContext)) {
        for (PenSource& known : m_sources)
            known = PenSource{};
        m_sourceContext = context;
    }
    for (int i = 0; i < kKeptPens; ++i) {
        if (m_sources[i] == source && m_pens[i].IsCreated()) {
            CPen* kept = &m_pens[i];
            if (!m_penSelected || m_dc->GetCurrentPen() != kept) {
                CPen* old = m_dc->SelectObject(kept);
                if (!m_penSelected) {
                    m_oldPen = old;
                    m_penSelected = true;
                }
            }
            return kept->Log().lopnWidth.x;
        }
    }
    LOGPEN log;
    MakeLogPen(pen, widthScale, colourMode, colourInForce, &log);
    Pen(log);
    for (int i = 0; i < kKeptPens; ++i) {
        if (m_dc->GetCurrentPen() == &m_pens[i])
            m_sources[i] = source;
    }
    return log.lopnWidth.x;
}

void CKeptSelection::Brush(const LOGBRUSH& log)
{
    // Most shapes of a drawing share the brush, so the same brush is recognised before the
    // probe that stands in for a brush the device cannot make.
    if (m_brushSelected && m_dc->GetCurrentBrush() == &m_brush && m_brush.Log() == log)
        return;
    LOGBRUSH wanted = log;
    CBrush probe;
    if (!probe.CreateBrushIndirect(&wanted))
        wanted = LOGBRUSH{BS_NULL, 0, 0};
    if (m_brushSelected && m_dc->GetCurrentBrush() == &m_brush && m_brush.Log() == wanted)
        return;
    m_brush.CreateBrushIndirect(&wanted);
    CBrush* old = m_dc->SelectObject(&m_brush);
    if (!m_brushSelected) {
        m_oldBrush = old;
        m_brushSelected = true;
    }
}

void CKeptSelection::Restore()
{
    if (m_brushSelected && m_oldBrush)
        m_dc->SelectObject(m_oldBrush);
    if (m_penSelected && m_oldPen)
        m_dc->SelectObject(m_oldPen);
    m_brushSelected = m_penSelected = false;
    m_oldBrush = nullptr;
    m_oldPen = nullptr;
}

CKeptSelectionScope::CKeptSelectionScope(CDrawParams* ctx) : m_ctx(ctx), m_selection(ctx ? ctx->m_pDC : nullptr)
{
    if (m_ctx && m_ctx->m_pDC && !m_ctx->m_keptSelection) {
        m_ctx->m_keptSelection = &m_selection;
        m_lent = true;
    }
}

CKeptSelectionScope::~CKeptSelectionScope()
{
    if (m_lent)
        m_ctx->m_keptSelection = nullptr;
}
