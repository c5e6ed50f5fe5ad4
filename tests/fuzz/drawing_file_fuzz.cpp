// The drawing file as File/Open reads it: header, settings, layers, line types, shapes.
#include "dimensions/dim.h"
#include "kinds/registerkinds.h"
#include "shapes/arcs/arc.h"
#include "shapes/lines/line.h"
#include "tests/document/file/filefixture.h"
#include "tests/fuzz/fuzztarget.h"

void FuzzOne(const FuzzBytes& data)
{
    // As the program does at start-up: every kind a file may name can be created.
    RegisterShapeKinds();
    CTestDoc t;
    try {
        LoadBytes(t.doc, data);
    } catch (const CException&) {
    }
}

std::vector<FuzzBytes> FuzzSeeds()
{
    std::vector<FuzzBytes> seeds;
    fuzz::AddDataFiles(seeds, "document/file", ".osd");
    for (WORD level = 0; level <= 2; ++level)
        for (int partial : {0, 1}) {
            CTestDoc t;
            MakeSmallDrawing(t.doc);
            try {
                seeds.push_back(SaveBytes(t.doc, level, partial));
            } catch (const CException&) {
                // a full file needs every tool kind; the partial ones are enough then
                AppSettings().m_saveAsVersion = kEditionSaveLevel;
                t.doc.m_partialSave = 0;
            }
        }
    // Dimensions of every kind: their records carry a point count and points the reader bounds.
    CTestDoc t;
    MakeSmallDrawing(t.doc);
    const CShapePen pen;
    CDrawing& d = t.doc.m_drawing;
    d.AddShape(new CDim(kDimParallel, CDPoint(0, 0), CDPoint(10, 5), CDPoint(2, 9), pen, CShapeBrush(), 1));
    d.AddShape(new CDim(kDimHorizontal, CDPoint(0, 0), CDPoint(10, 3), CDPoint(5, 8), pen, CShapeBrush(), 1));
    d.AddShape(new CDim(kDimRadius1, CArc(CDPoint(0, 0), CDPoint(5, 0), CDPoint(0, 5), 0, &pen, nullptr, 0, 1),
                        CDPoint(9, 2), pen, CShapeBrush(), 1));
    const CLine a(CDPoint(-10, 0), CDPoint(10, 0), &pen, nullptr, 1), b(CDPoint(0, -10), CDPoint(0, 10), &pen, nullptr, 1);
    d.AddShape(new CDim(kDimAngular, &a, &b, CDPoint(0, 0), CDPoint(5, 5), pen, CShapeBrush(), 1));
    for (POSITION pos = d.m_shapes.GetHeadPosition(); pos;)
        if (auto* dim = dynamic_cast<CDim*>(d.m_shapes.GetNextShape(pos))) {
            dim->m_autoMeasure = 1;
            dim->Recalc();
        }
    try {
        seeds.push_back(SaveBytes(t.doc, 2, 1));
    } catch (const CException&) {
    }
    return seeds;
}
