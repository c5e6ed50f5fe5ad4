// The drawing file as File/Open reads it: header, settings, layers, line types, shapes.
#include "kinds/registerkinds.h"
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
    return seeds;
}
