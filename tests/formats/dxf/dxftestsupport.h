#pragma once
// Reading DXF text into a drawing, writing a drawing as DXF, and naming what came out.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/dxf/kvdxf.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "shapes/drawing/drawing.h"
#include "shapes/core/shape.h"

namespace dxftest {

struct ImportOptions {
    int mm = 1;
    double scale = 100.0;
    int explodedDimensions = 1;
};

// Drawings start with the default line types, as every document's drawing does.
inline void WithDefaultLineTypes(CDrawing& drawing)
{
    if (drawing.m_lineTypes.GetCount() == 0)
        drawing.m_lineTypes.ResetToDefaults();
}

inline int Import(const std::string& text, CDrawing& drawing, ImportOptions options = {})
{
    WithDefaultLineTypes(drawing);
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    CKVDXF dxf;
    dxf.m_mmFlag = options.mm;
    dxf.m_explodedDimensions = options.explodedDimensions;
    CShapePen pen;
    pen.SetDefault();
    CShapeBrush brush;
    return dxf.Import(ar, text.size(), options.scale, &drawing, 1, pen, brush);
}

inline std::string Export(CDrawing& drawing, int arcMode = 0)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKVDXF dxf;
        dxf.m_arcMode = arcMode;
        WithDefaultLineTypes(drawing);
        drawing.RecalcExtent();
        dxf.Export(&ar, &drawing, 1.0, nullptr, nullptr, nullptr, 0);
        ar.Close();
    }
    return std::string(file.Data().begin(), file.Data().end());
}

inline std::string KindOf(const CShape* shape) { return shape->GetRuntimeClass()->m_lpszClassName; }

inline std::vector<CShape*> Shapes(const CShapeList& list)
{
    std::vector<CShape*> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (CShape* s = list.GetNextShape(pos))
            out.push_back(s);
    return out;
}

// A DXF file of an ENTITIES section only, groups given as "code\nvalue\n..." lines.
inline std::string Entities(const std::string& groups)
{
    return "0\nSECTION\n2\nENTITIES\n" + groups + "0\nENDSEC\n0\nEOF\n";
}

// Two DXF texts hold the same groups: equal codes, and values equal as text or as numbers
// within the tolerance. The first difference, or an empty text.
inline std::string FirstDifference(const std::string& a, const std::string& b, double tolerance)
{
    auto lines = [](const std::string& s) {
        std::vector<std::string> out;
        std::size_t at = 0;
        while (at < s.size()) {
            std::size_t end = s.find('\n', at);
            if (end == std::string::npos)
                end = s.size();
            std::string line = s.substr(at, end - at);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            out.push_back(line);
            at = end + 1;
        }
        return out;
    };
    const auto la = lines(a), lb = lines(b);
    if (la.size() != lb.size())
        return "line counts " + std::to_string(la.size()) + " and " + std::to_string(lb.size());
    for (std::size_t i = 0; i < la.size(); ++i) {
        if (la[i] == lb[i])
            continue;
        char* ea = nullptr;
        char* eb = nullptr;
        const double va = std::strtod(la[i].c_str(), &ea), vb = std::strtod(lb[i].c_str(), &eb);
        if (ea && *ea == '\0' && eb && *eb == '\0' && !la[i].empty() && std::fabs(va - vb) <= tolerance)
            continue;
        return "line " + std::to_string(i) + ": " + la[i] + " / " + lb[i];
    }
    return {};
}

}  // namespace dxftest
