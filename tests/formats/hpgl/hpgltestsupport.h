/*
 * Both directions run through a CMemFile and a CArchive, so tests compare strings and shapes
 * without touching the disk. The shorter Import makes a fresh CKVHPGL for each call; the longer
 * one takes the caller's, whose pens and limits can be set beforehand and inspected afterwards.
 * Lines builds on Shapes to give whole-number segments that compare exactly.
 */
#pragma once
// Reading HP-GL text into a drawing, writing a drawing as HP-GL, and the shapes that came out.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "formats/hpgl/kvhpgl.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/shape.h"
#include "shapes/lines/line.h"

namespace hpgltest {

constexpr int kLayer = 7;

struct ImportOptions {
    // A percentage: at 50, 40 plotter units become 0.5 mm.
    double scale = 100.0;
    BOOL ignoreWidths = FALSE;
};

inline int Import(const std::string& text, CDrawing& drawing, CKVHPGL& hpgl, ImportOptions options = {})
{
    // Filled only when empty, so line types the caller has set up are kept.
    if (drawing.m_lineTypes.GetCount() == 0)
        drawing.m_lineTypes.ResetToDefaults();
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush brush;
    return hpgl.Import(ar, text.size(), options.scale, &drawing, kLayer, pen, brush, options.ignoreWidths);
}

inline int Import(const std::string& text, CDrawing& drawing, ImportOptions options = {})
{
    CKVHPGL hpgl;
    return Import(text, drawing, hpgl, options);
}

// Here scale divides: at 2.0, 10 mm is written as 200 units, not 400.
inline std::string Export(CDrawing& drawing, double scale = 1.0)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKVHPGL hpgl;
        if (drawing.m_lineTypes.GetCount() == 0)
            drawing.m_lineTypes.ResetToDefaults();
        drawing.RecalcExtent();
        hpgl.Export(&ar, &drawing, scale, nullptr, nullptr, nullptr, 0);
        // The archive must be closed before the file's bytes are taken below.
        ar.Close();
    }
    return std::string(file.Data().begin(), file.Data().end());
}

// The pointers are borrowed from the drawing, in its list order.
inline std::vector<CShape*> Shapes(const CDrawing& drawing)
{
    std::vector<CShape*> out;
    for (POSITION pos = drawing.m_shapes.GetHeadPosition(); pos;)
        if (CShape* s = drawing.m_shapes.GetNextShape(pos))
            out.push_back(s);
    return out;
}

// The lines of the drawing in plotter units (40 a millimetre), rounded.
struct Segment {
    long x1, y1, x2, y2;
    bool operator==(const Segment&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Segment& s)
{
    return out << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

inline std::vector<Segment> Lines(const CDrawing& drawing)
{
    std::vector<Segment> out;
    // Shapes other than CLine are skipped, so indexes here can differ from those of Shapes.
    for (CShape* s : Shapes(drawing))
        if (auto* line = dynamic_cast<CLine*>(s))
            out.push_back({std::lround(line->Start().x * 40), std::lround(line->Start().y * 40),
                           std::lround(line->End().x * 40), std::lround(line->End().y * 40)});
    return out;
}

}  // namespace hpgltest
