#pragma once
// A row of circles, one for each kind of fill, for the tests of metafiles of painted bodies.
#include <gtest/gtest.h>

#include <vector>

#include "fills/fillids.h"
#include "fills/shapebrush.h"
#include "fills/shapepen.h"
#include "fills/tilefillvar.h"
#include "platform/image/kvimage.h"
#include "shapes/arcs/arcconst.h"
#include "shapes/arcs/circle.h"
#include "shapes/drawing/drawing.h"
#include "shapes/lines/line.h"

namespace wmftest {

// The centres of the circles MakeFilledCircles makes, and their radius.
inline constexpr double kCircleRadius = 15.0;
inline CDPoint FilledCircleCentre(int i) { return CDPoint(20 + 40 * i, 20); }

// Five circles 30 mm across in a row: no fill, solid, graduated, texture and pattern. The
// pattern's tile is a line drawn in the given pen width (0: a hairline).
inline void MakeFilledCircles(CDrawing& d, int layer = 1, double patternPenWidth = 0.0)
{
    d.m_lineTypes.ResetToDefaults();
    CShapePen pen;
    pen.SetDefault();
    pen.m_colour = RGB(0, 0, 160);
    CShapeBrush none;
    none.SetNone();
    CShapeBrush solid;
    solid.SetSolidColour(RGB(0, 160, 0));
    CShapeBrush graduated(kFillGraduated);
    CShapeBrush texture(kFillTexture);
    {
        CKVImage tile;
        EXPECT_TRUE(tile.Create(4, 4, 24));
        for (int i = 0; i < 16; ++i)
            tile.SetPixelFast(i % 4, i / 4, (i + i / 4) % 2 ? RGB(200, 0, 0) : RGB(255, 220, 0));
        std::vector<BYTE> png;
        EXPECT_TRUE(tile.Encode(kImageFormatPng, &png));
        EXPECT_TRUE(static_cast<CTextureFillVar*>(texture.EditFill())->SetImageBytes(png.data(), png.size()));
    }
    CShapeBrush pattern(kFillPattern);
    auto* tiles = static_cast<CPatternFillVar*>(pattern.EditFill());
    CShapePen tilePen = pen;
    tilePen.m_width = patternPenWidth;
    tiles->m_pattern.reset(new CLine(CDPoint(0, 0), CDPoint(5, 5), &tilePen, &none, layer));
    tiles->m_sizeMode = kTileFixedSize;
    tiles->m_keepAspect = 0;
    tiles->m_tileWidth = tiles->m_tileHeight = 5.0;
    const CShapeBrush* brushes[] = {&none, &solid, &graduated, &texture, &pattern};
    for (int i = 0; i < 5; ++i)
        d.AddShape(new CCircle(FilledCircleCentre(i), kCircleRadius, 0.0, kArcAnticlockwise, &pen, brushes[i], layer));
}

}  // namespace wmftest
