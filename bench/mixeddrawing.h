#pragma once
// The mixed drawing of the open and text benchmarks: shapes of four kinds in turn on a square
// grid, a line, a half circle, a closed path of four lines and a short text; or, from firstKind,
// only kindCount of them; without the texts, the other shapes keep their places.
#include <string>

#include "shapes/arcs/arc.h"
#include "shapes/compound/path.h"
#include "shapes/drawing/drawing.h"
#include "shapes/lines/line.h"
#include "text/text.h"

namespace mixeddrawing {

constexpr int kKinds = 4;   // line, arc, path, text
constexpr int kKindLine = 0, kKindPath = 2, kKindText = 3;
constexpr double kSpacing = 10.0;
constexpr double kTextHeight = 2.0;
constexpr const char* kTextString = "Part 12";
constexpr int kTextCharacters = 6;   // the space is no character

inline int Columns(int count)
{
    int columns = 1;
    while (columns * columns < count)
        ++columns;
    return columns;
}

inline CDPoint GridPoint(int i, int columns) { return CDPoint((i % columns) * kSpacing, (i / columns) * kSpacing); }

inline void AddShapes(CDrawing& drawing, int count, const CShapePen* pen, const CShapeBrush* brush,
                      int firstKind = kKindLine, int kindCount = kKinds, bool withTexts = true)
{
    const int columns = Columns(count);
    for (int i = 0; i < count; ++i) {
        if (!withTexts && firstKind + i % kindCount == kKindText)
            continue;
        const CDPoint at = GridPoint(i, columns);
        const double x = at.x, y = at.y;
        CShape* shape = nullptr;
        switch (firstKind + i % kindCount) {
        case 0:
            shape = new CLine(CDPoint(x, y), CDPoint(x + 7.0, y + 3.0), pen, brush, 0);
            break;
        case 1:
            shape = new CArc(CDPoint(x + 4.0, y + 4.0), CDPoint(x + 7.0, y + 4.0), CDPoint(x + 1.0, y + 4.0), 0, pen,
                             brush, kArcOpen, 0);
            break;
        case 2: {
            auto* p = new CPath(pen, brush, 0, kPathDrawing);
            const CDPoint c[4] = {CDPoint(x, y), CDPoint(x + 6.0, y), CDPoint(x + 6.0, y + 5.0), CDPoint(x, y + 5.0)};
            for (int k = 0; k < 4; ++k)
                p->AddSegment(new CLine(c[k], c[(k + 1) % 4], pen, brush, 0));
            p->Recalc();
            shape = p;
            break;
        }
        default: {
            auto* t = new CText;
            t->m_string = kTextString;
            t->m_style.EditStyle().m_height = kTextHeight;
            t->m_insertion = CDPoint(x, y);
            t->Recalc();
            shape = t;
            break;
        }
        }
        drawing.AddShape(shape);
    }
}

}  // namespace mixeddrawing
