#include "app/testreport.h"

#include <cstdio>
#include <cstdlib>

#include "document/core/orladoc.h"
#include "shapes/lines/line.h"
#include "shapes/curves/polycurve.h"   // shape tools

void WriteTestReport(CDocument* document)
{
    const char* path = std::getenv("OSTRELA_TEST_REPORT");
    if (path == nullptr || *path == '\0')
        return;
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr)
        return;
    const auto* doc = dynamic_cast<COrlaDoc*>(document);
    if (doc == nullptr) {
        std::fputs("no drawing\n", out);
        std::fclose(out);
        return;
    }
    const CShapeList& shapes = doc->m_drawing.m_shapes;
    std::fprintf(out, "shapes %d\n", shapes.CountShapes());
    POSITION pos = shapes.GetHeadPosition();
    while (pos) {
        const CShape* shape = shapes.GetNextShape(pos);
        if (const auto* line = dynamic_cast<const CLine*>(shape))
            std::fprintf(out, "line %.4f %.4f %.4f %.4f\n", line->Start().x, line->Start().y, line->End().x,
                         line->End().y);
        // >>> shape tools: a poly-curve as its node count and nodes (x y type) >>>
        else if (const auto* poly = dynamic_cast<const CPolyCurve*>(shape)) {
            std::fprintf(out, "polycurve %d", poly->GetNodeCount());
            for (const CDPointType& node : poly->CopyNodes())
                std::fprintf(out, " %.4f %.4f %d", node.x, node.y, node.type);
            std::fputc('\n', out);
        }
        // <<< end of the shape tools <<<
        else if (shape != nullptr)
            std::fprintf(out, "other %s\n", shape->GetRuntimeClass()->m_lpszClassName);
    }
    std::fclose(out);
}
