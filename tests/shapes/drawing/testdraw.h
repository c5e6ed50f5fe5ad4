/*
 * Draws and measures one straight segment given by two world points. The outline maps both ends to
 * device units through the context's map and joins them with one MoveTo and one LineTo, while the
 * extent is the box spanned by the same two points. The fill stage goes through the shared
 * polyline routine instead.
 */
#pragma once
// A stand-in straight segment for the drawing tests: its outline is one stroke, its outline
// walk gives its two end points.
#include "foundation/dpoint.h"
#include "platform/gdi/cdc.h"
#include "shapes/core/drawparams.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapedraw.h"

class CTestSegment : public CExtentShape {
public:
    CTestSegment(CDPoint a, CDPoint b, int layer = 1) : m_a(a), m_b(b)
    {
        m_layer = layer;
        Recalc();
    }
    void ApplyTransformParams(CTransformParams*) override
    {
        m_storedExtent.SetFromPoints(m_a, m_b);
        RecalcDisplayExtent();
    }
    CShape* CreateCopy(BOOL withoutFill) const override
    {
        auto* c = new CTestSegment(m_a, m_b, m_layer);
        c->m_pen = m_pen;
        if (!withoutFill)
            c->m_brush = m_brush;
        return c;
    }
    void DrawFill(CDrawParams* ctx, CLineType* lineType) override { DrawPolylineAndPath(*this, FALSE, ctx, lineType); }
    void DrawOutline(CDrawParams* ctx, CLineType*) override
    {
        POINT p[2];
        CIV::WorldToDevicePoints(&m_a, &p[0], 1, ctx->m_map);
        CIV::WorldToDevicePoints(&m_b, &p[1], 1, ctx->m_map);
        ctx->m_pDC->MoveTo(p[0].x, p[0].y);
        ctx->m_pDC->LineTo(p[1].x, p[1].y);
    }
    // Changes the style only; nothing is recalculated.
    void SetPenStyle(int style) { m_pen.m_style = style; }
    CDPoint m_a, m_b;
};
