// Runs of characters drawn as one device text call, and runs of character bodies of one colour.
#include "text/chartextrun.h"

#include "platform/gdi/cbrush.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cpen.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/keptselection.h"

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
    if (c.Style().m_angle != 0.0 || !c.CanDrawAsText(m_ctx, &height)) {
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

CCharBodyRun::CCharBodyRun(CDrawParams* ctx) : m_ctx(ctx)
{
    // The drawing mode is the character's to judge: its body draws the same in a pass of fills,
    // and nothing in a pass of outlines.
    m_enabled = ctx && ctx->m_pDC && ctx->m_outputMode == kOutputScreen && !ctx->m_rubberBand && !ctx->m_rop2
             && !ctx->m_silhouette && !ctx->m_path && !ctx->m_gdiPlus;
}

CCharBodyRun::~CCharBodyRun() { Flush(); }

int CCharBodyRun::Add(CChar& c)
{
    if (!m_enabled)
        return -1;
    const int made = c.MakeDeviceBody(m_ctx, &m_made);
    if (made < 0) {
        Flush();
        return -1;
    }
    if (made == 0)
        return 0;
    if (!m_bodies.empty() && !(m_made.pen == m_pen && m_made.brush == m_brush))
        Flush();
    if (m_bodies.empty()) {
        m_pen = m_made.pen;
        m_brush = m_made.brush;
    }
    Body body;
    body.firstPoint = m_points.size();
    body.firstCount = m_counts.size();
    body.pointCount = m_made.pointCount;
    body.polyCount = m_made.polyCount;
    body.tiny = m_made.tiny;
    m_points.insert(m_points.end(), m_made.points.begin(), m_made.points.begin() + m_made.pointCount);
    m_counts.insert(m_counts.end(), m_made.counts.begin(), m_made.counts.begin() + m_made.polyCount);
    m_bodies.push_back(body);
    return 1;
}

void CCharBodyRun::Flush()
{
    if (m_bodies.empty())
        return;
    CDC* dc = m_ctx->m_pDC;
    CKeptSelection* kept = m_ctx->m_keptSelection;
    CPen pen;
    CBrush brush;
    CPen* oldPen = nullptr;
    CBrush* oldBrush = nullptr;
    if (kept && kept->Dc() == dc) {
        kept->Pen(m_pen);
        kept->Brush(m_brush);
    } else {
        pen.CreatePenIndirect(&m_pen);
        brush.CreateBrushIndirect(&m_brush);
        oldPen = dc->SelectObject(&pen);
        oldBrush = dc->SelectObject(&brush);
    }
    m_ctx->m_thinPen = m_pen.lopnWidth.x <= 1;
    dc->SetPolyFillMode(ALTERNATE);
    bool anyTiny = false;
    for (const Body& b : m_bodies) {
        if (b.polyCount == 1)
            dc->Polygon(m_points.data() + b.firstPoint, b.pointCount);
        else
            dc->PolyPolygon(m_points.data() + b.firstPoint, m_counts.data() + b.firstCount, b.polyCount);
        anyTiny = anyTiny || b.tiny;
    }
    if (anyTiny) {
        CPen thin(PS_SOLID, 1, m_brush.lbColor);
        CPen* before = dc->SelectObject(&thin);
        for (const Body& b : m_bodies)
            if (b.tiny)
                dc->Polyline(m_points.data() + b.firstPoint, b.pointCount);
        dc->SelectObject(before);
    }
    if (oldPen)
        dc->SelectObject(oldPen);
    if (oldBrush)
        dc->SelectObject(oldBrush);
    m_points.clear();
    m_counts.clear();
    m_bodies.clear();
}
