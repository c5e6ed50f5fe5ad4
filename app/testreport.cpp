#include "app/testreport.h"

#include <cstdio>
#include <cstdlib>

#include "document/core/orladoc.h"
#include "shapes/lines/line.h"
#include "text/text.h"
#include "shapes/arcs/arc.h"      // arc and circle tools
#include "shapes/arcs/circle.h"   // arc and circle tools
#include "shapes/curves/polycurve.h"   // shape tools
#include "shapes/compound/path.h"   // paths
#include "board/pad.h"   // user-defined pads
#include "shapes/drawing/layer.h"   // layers

void WriteTestReport(CDocument* document)
{
    const char* path = std::getenv("OSTRELA_TEST_REPORT");
    if (path == nullptr || *path == '\0')
        return;
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr)
        return;
    WriteTestReport(document, out);
    std::fclose(out);
}

void WriteTestReport(CDocument* document, std::FILE* out)
{
    const auto* doc = dynamic_cast<COrlaDoc*>(document);
    if (doc == nullptr) {
        std::fputs("no drawing\n", out);
        return;
    }
    const CShapeList& shapes = doc->m_drawing.m_shapes;
    std::fprintf(out, "shapes %d\n", shapes.CountShapes());
    // How many shapes are selected (pastes and insertions select what they bring).
    std::fprintf(out, "selected %d\n", doc->Selection().CountShapes());
    // The drawing aids the setup option commands change.
    const CDrawSet& settings = doc->m_drawSet;
    std::fprintf(out, "grid %.4f %.4f step %.4f %.4f scale %.4f %.4f attach %d %d\n", settings.m_gridX,
                 settings.m_gridY, settings.m_stepX, settings.m_stepY, settings.m_scaleNum, settings.m_scaleDen,
                 settings.m_attach.m_tangent, settings.m_attach.m_targetSize);
    // The user's coordinate origin and whether its marker shows.
    std::fprintf(out, "origin %.4f %.4f %d\n", settings.m_origin.x, settings.m_origin.y, settings.m_originVisible);
    // The sheet the layout gives the drawing.
    std::fprintf(out, "sheet %d %.4f %.4f\n", settings.m_sheet.m_kind, settings.m_sheet.m_width,
                 settings.m_sheet.m_height);
    POSITION pos = shapes.GetHeadPosition();
    while (pos) {
        const CShape* shape = shapes.GetNextShape(pos);
        if (const auto* line = dynamic_cast<const CLine*>(shape))
            std::fprintf(out, "line %.4f %.4f %.4f %.4f\n", line->Start().x, line->Start().y, line->End().x,
                         line->End().y);
        else if (const auto* text = dynamic_cast<const CText*>(shape)) {
            // Kind, guide, the style's height and shadow, each character's height, the string.
            std::fprintf(out, "text %d %s %.4f %d", text->m_kind, text->GetPath() ? "path" : "nopath",
                         text->m_style.Style().m_height, text->m_style.Style().m_shadow);
            for (POSITION c = text->Characters().GetHeadPosition(); c;)
                if (const auto* character = dynamic_cast<const CChar*>(text->Characters().GetNextShape(c)))
                    std::fprintf(out, " %.2f", character->Style().m_height);
            std::fprintf(out, " %s\n", text->m_string.c_str());
        }
        // Arc and circle tools: centre, radius, and an arc's ends and direction
        else if (const auto* circle = dynamic_cast<const CCircle*>(shape))
            std::fprintf(out, "circle %.4f %.4f %.4f\n", circle->Centre().x, circle->Centre().y, circle->Radius());
        else if (const auto* arc = dynamic_cast<const CArc*>(shape))
            std::fprintf(out, "arc %.4f %.4f %.4f %.4f %.4f %.4f %.4f %d\n", arc->Centre().x, arc->Centre().y,
                         arc->Radius(), arc->Start().x, arc->Start().y, arc->End().x, arc->End().y, arc->Direction());
        // Shape tools: a poly-curve as its node count and nodes (x y type)
        else if (const auto* poly = dynamic_cast<const CPolyCurve*>(shape)) {
            std::fprintf(out, "polycurve %d", poly->GetNodeCount());
            for (const CDPointType& node : poly->CopyNodes())
                std::fprintf(out, " %.4f %.4f %d", node.x, node.y, node.type);
            std::fputc('\n', out);
        }
        else if (shape != nullptr) {
            std::fprintf(out, "other %s\n", shape->GetRuntimeClass()->m_lpszClassName);
            // Paths: the segment count and each segment's ends
            if (const auto* path = dynamic_cast<const CPath*>(shape)) {
                std::fprintf(out, "pathsegments %d", path->Segments().CountShapes());
                for (CShape* segment : path->SegmentPointers()) {
                    CDPoint a, b;
                    segment->GetStartPoint(&a);
                    segment->GetEndPoint(&b);
                    std::fprintf(out, " %.4f %.4f %.4f %.4f", a.x, a.y, b.x, b.y);
                }
                std::fputc('\n', out);
                std::fputs("pathkinds", out);
                for (CShape* segment : path->SegmentPointers())
                    std::fprintf(out, " %s", segment->GetRuntimeClass()->m_lpszClassName);
                std::fprintf(out, "\npathclosed %d\n", path->IsClosed() ? 1 : 0);
            }
        }
        // Attribute commands: the fill kind and the pen of each shape, when asked for
        if (shape != nullptr && std::getenv("OSTRELA_TEST_REPORT_ATTRIBUTES"))
            std::fprintf(out, "attributes fill %d pen %d %.4f %06lx\n", shape->GetBrush().GetKind(),
                         shape->GetPen().m_style, shape->GetPen().m_width,
                         static_cast<unsigned long>(shape->GetPen().m_colour));
    }
    // User-defined pads: the drawing's pad sizes (kind, name, sizes, hole), when asked for
    const bool padSizes = std::getenv("OSTRELA_TEST_REPORT_PADS") != nullptr;
    for (POSITION d = padSizes ? doc->m_drawing.m_padDefinitions.GetHeadPosition() : nullptr; d;)
        if (const auto* pad = dynamic_cast<const CPad*>(doc->m_drawing.m_padDefinitions.GetNextShape(d)))
            std::fprintf(out, "paddefinition %d %s %.4f %.4f %.4f\n", pad->m_kind, pad->m_sizeName.c_str(),
                         pad->m_sizeX, pad->m_sizeY, pad->m_holeDiameter);
    // Layers: the current layer, then each layer's id, visible and active flags and name
    if (std::getenv("OSTRELA_TEST_REPORT_LAYERS")) {
        const CLayerList& layers = doc->m_drawing.m_layers;
        std::fprintf(out, "currentlayer %d\n", layers.m_currentId);
        for (POSITION l = layers.GetHeadPosition(); l;)
            if (const CLayer* layer = layers.GetNextLayer(l))
                std::fprintf(out, "layer %d %d %d %s\n", layer->m_id, layer->m_visible, layer->m_editable,
                             layer->m_name.c_str());
        for (POSITION s = shapes.GetHeadPosition(); s;)
            if (const CShape* shape = shapes.GetNextShape(s))
                std::fprintf(out, "shapelayer %d\n", shape->GetLayer());
    }
}
