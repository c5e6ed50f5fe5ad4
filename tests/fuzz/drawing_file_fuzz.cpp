// The drawing file as File/Open reads it: header, settings, layers, line types, shapes.
#include "dimensions/dim.h"
#include "fills/tilefillvar.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/arcs/circle.h"
#include "shapes/compound/group.h"
#include "shapes/compound/path.h"
#include "shapes/compound/persp.h"
#include "shapes/core/singlepoint.h"
#include "shapes/curves/curve.h"
#include "shapes/curves/polycurve.h"
#include "tests/document/file/filefixture.h"
#include "tests/fuzz/fuzztarget.h"
#include "text/text.h"

namespace {

// One shape of every kind a drawing holds, with every kind of fill, texts in both font kinds,
// groups inside groups, a mask and a 3D shape, all small: the fuzzer mutates from these.
void AddEveryKind(COrlaDoc& doc)
{
    const int layer = doc.CurrentLayer();
    const CShapePen& pen = doc.m_drawVar.m_pen;
    CShapeBrush hatch, graduated, pattern;
    hatch.SetHatch();
    graduated.SetGraduated();
    pattern.SetPattern();
    static_cast<CPatternFillVar*>(pattern.EditFill())->m_pattern.reset(
        new CLine(CDPoint(0, 0), CDPoint(2, 1), &pen, nullptr, layer));
    CDrawing& d = doc.m_drawing;
    d.AddShape(new CCircle(CDPoint(4, 3), CDPoint(9, 3), 0, &pen, &hatch, layer));
    d.AddShape(new CArc(CDPoint(-5, 5), CDPoint(-2, 5), CDPoint(-5, 8), kArcClockwise, &pen, &graduated, kArcChord,
                        layer));
    const CDPoint controls[4] = {CDPoint(1, 1), CDPoint(3, 9), CDPoint(8, -2), CDPoint(10, 4)};
    d.AddShape(CCurve::Make(kCurveCubic, controls, pen, CShapeBrush(), layer));
    auto* poly = new CPolyCurve(pen, pattern, layer);
    for (const CDPointType& n : {CDPointType(0, 0, kNodeMoveTo), CDPointType(6, 0, kNodeLineTo),
                                 CDPointType(8, 4, kNodeCubicControl), CDPointType(4, 8, kNodeCubicControl),
                                 CDPointType(0, 0, kNodeCubicEnd)})
        poly->InsertNodes(n.GetPoint(), n.type);
    poly->Recalc();
    d.AddShape(poly);
    auto* path = new CPath(&pen, &hatch, layer, kPathDrawing);
    path->SetToRectangle(CDRect(0, 5, 10, 0));
    path->Recalc();
    auto* inner = new CGroup();
    inner->AddMember(path);
    inner->AddMember(new CSinglePoint(CDPoint(3, 4), pen, CShapeBrush(), layer, kPointGeometric));
    inner->Recalc();
    auto* outer = new CGroup();
    outer->AddMember(inner);
    for (int ownFont : {0, 1}) {
        auto* text = new CText();
        text->m_string = "Ab";
        text->m_insertion = CDPoint(2, 2 + 6 * ownFont);
        text->m_style.EditStyle().m_height = 5.0;
        text->m_style.EditStyle().m_ownFont = ownFont;
        text->SetLayer(layer, nullptr);
        text->Recalc();
        outer->AddMember(text);
    }
    outer->Recalc();
    d.AddShape(outer);
    auto* masked = new CGroup();
    masked->AddMember(new CCircle(CDPoint(10, 10), CDPoint(25, 10), 0, &pen, nullptr, layer));
    auto* mask = new CPath(kLayerAny, kPathDrawing);
    mask->SetToRectangle(CDRect(0, 20, 20, 0));
    masked->SetMask(mask);
    masked->SetMaskSense(kMaskInside);
    masked->Recalc();
    d.AddShape(masked);
    CShapeListD sources;
    sources.AddShape(new CLine(CDPoint(0, 0), CDPoint(4, 0), &pen, nullptr, layer));
    const CDPoint depth[] = {CDPoint(0, 0), CDPoint(1, 2)};
    auto* solid = new CPersp(kPerspExtrude, depth, &sources, CPerspSettings{}, pen, layer);
    solid->Recalc();
    d.AddShape(solid);
    // Dimensions of every kind: their records carry a point count and points the reader bounds.
    d.AddShape(new CDim(kDimParallel, CDPoint(0, 0), CDPoint(10, 5), CDPoint(2, 9), pen, CShapeBrush(), layer));
    d.AddShape(new CDim(kDimHorizontal, CDPoint(0, 0), CDPoint(10, 3), CDPoint(5, 8), pen, CShapeBrush(), layer));
    d.AddShape(new CDim(kDimRadius1, CArc(CDPoint(0, 0), CDPoint(5, 0), CDPoint(0, 5), 0, &pen, nullptr, 0, layer),
                        CDPoint(9, 2), pen, CShapeBrush(), layer));
    const CLine a(CDPoint(-10, 0), CDPoint(10, 0), &pen, nullptr, layer);
    const CLine b(CDPoint(0, -10), CDPoint(0, 10), &pen, nullptr, layer);
    d.AddShape(new CDim(kDimAngular, &a, &b, CDPoint(0, 0), CDPoint(5, 5), pen, CShapeBrush(), layer));
    for (POSITION pos = d.m_shapes.GetHeadPosition(); pos;)
        if (auto* dim = dynamic_cast<CDim*>(d.m_shapes.GetNextShape(pos))) {
            dim->m_autoMeasure = 1;
            dim->Recalc();
        }
}

} // namespace

void FuzzOne(const FuzzBytes& data)
{
    // The program's start-up and the document's creation happen once per process; every input
    // is then read as File/Open reads a file into a document: emptied first, then read.
    static CTestDoc* const t = [] {
        RegisterShapeKinds();
        return new CTestDoc;
    }();
    t->doc.DeleteContents();
    try {
        LoadBytes(t->doc, data);
    } catch (const CException&) {
    }
}

std::vector<FuzzBytes> FuzzSeeds()
{
    RegisterShapeKinds();
    std::vector<FuzzBytes> seeds;
    fuzz::AddDataFiles(seeds, "document/file", ".osd");
    for (WORD level = 0; level <= 2; ++level)
        for (int partial : {0, 1})
            for (bool everyKind : {false, true}) {
                CTestDoc t;
                MakeSmallDrawing(t.doc);
                if (everyKind)
                    AddEveryKind(t.doc);
                try {
                    seeds.push_back(SaveBytes(t.doc, level, partial));
                } catch (const CException&) {
                    // a full file needs every tool kind; the partial ones are enough then
                    AppSettings().m_saveAsVersion = kEditionSaveLevel;
                    t.doc.FileState().partialSave = 0;
                }
            }
    return seeds;
}
