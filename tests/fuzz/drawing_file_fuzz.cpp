// The drawing file as File/Open reads it: header, settings, layers, line types, shapes.
#include "kinds/registerkinds.h"
#include "tests/document/file/filefixture.h"
#include "tests/fuzz/fuzztarget.h"
#include "tests/support/everykinddrawing.h"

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
                    testsupport::AddEveryKind(t.doc);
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
