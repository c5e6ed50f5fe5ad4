#include "shapes/core/keptselection.h"

#include "platform/gdi/cdc.h"
#include "shapes/core/drawparams.h"

void CKeptSelection::Pen(const LOGPEN& log)
{
    // Something between two shapes may have selected a pen of its own and left it there.
    if (m_penSelected && m_dc->GetCurrentPen() == &m_pen && m_pen.Log() == log)
        return;
    m_pen.CreatePen(static_cast<int>(log.lopnStyle), log.lopnWidth.x, log.lopnColor);
    CPen* old = m_dc->SelectObject(&m_pen);
    if (!m_penSelected) {
        m_oldPen = old;
        m_penSelected = true;
    }
}

void CKeptSelection::Brush(const LOGBRUSH& log)
{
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
