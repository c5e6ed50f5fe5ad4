// Runs of characters drawn as one device text call.
#include "text/chartextrun.h"

#include "platform/gdi/cdc.h"
#include "shapes/core/drawparams.h"

CCharTextRun::CCharTextRun(CDrawParams* ctx) : m_ctx(ctx)
{
    // The screen's plain route only: outputs that record or cut text, rubber bands, silhouettes
    // and the drawing modes that take a character apart draw each character as before.
    m_enabled = ctx && ctx->m_pDC && ctx->m_outputMode == kOutputScreen && !ctx->m_rubberBand && !ctx->m_silhouette
             && ctx->m_drawMode != kDrawFillOnly && ctx->m_drawMode != kDrawOutlineOnly
             && ctx->m_drawMode != kDrawOutlineOnlyAlt;
}

CCharTextRun::~CCharTextRun() { Close(); }

BOOL CCharTextRun::Add(CChar& c)
{
    if (!m_enabled)
        return FALSE;
    if (!m_ctx->MeetsUpdateRect(c.DisplayExtent()) || !c.IsDrawnIn(m_ctx))
        return TRUE;
    int height = 0;
    if (c.m_angle != 0.0 || !c.CanDrawAsText(m_ctx, &height)) {
        Close();
        return FALSE;
    }
    m_ctx->EnsureGraphics();
    CChar::CDeviceText text;
    if (!c.MakeDeviceText(m_ctx, height, &text))
        return TRUE;
    if (m_font && (!text.SameFont(m_text) || text.colour != m_text.colour))
        Close();
    if (!m_font) {
        m_text = text;
        m_font.emplace(m_ctx->m_pDC, m_text);
    }
    const POINT at = c.DeviceTextOrigin(m_ctx, m_font->Metrics(), m_text.font.lfEscapement);
    if (!m_advances.empty() && at.y != m_origin.y)
        Flush();
    if (m_advances.empty())
        m_origin = at;
    else
        m_advances.back() = static_cast<int>(at.x - m_lastX);
    m_lastX = at.x;
    m_bytes += c.DeviceTextBytes();
    m_advances.push_back(0);
    return TRUE;
}

void CCharTextRun::Flush()
{
    if (m_advances.empty())
        return;
    CDC* dc = m_ctx->m_pDC;
    const COLORREF oldColour = dc->SetTextColor(m_text.colour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // A single character goes exactly as it would on its own.
    const int* advances = m_advances.size() > 1 ? m_advances.data() : nullptr;
    dc->ExtTextOut(m_origin.x, m_origin.y, 0, nullptr, m_bytes.c_str(), static_cast<int>(m_bytes.size()), advances);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
    m_bytes.clear();
    m_advances.clear();
}

void CCharTextRun::Close()
{
    Flush();
    m_font.reset();
}
