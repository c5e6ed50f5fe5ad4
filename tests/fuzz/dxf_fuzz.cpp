// DXF files: the reader takes them or refuses them with its message, never more.
#include <string>

#include "formats/dxf/kvdxf.h"
#include "kinds/registerkinds.h"
#include "shapes/drawing/drawing.h"
#include "tests/fuzz/fuzztarget.h"

namespace {
constexpr std::uint64_t kFuzzInsertedParts = 50'000;
}  // namespace

void FuzzOne(const FuzzBytes& data)
{
    RegisterShapeKinds();
    {
        // The look at the head that the import dialog makes before the reading.
        CMemFile file(data.data(), data.size());
        CArchive ar(&file, CArchive::load);
        CKVDXF::HeaderUnits(ar, data.size());
    }
    // One reading per input, in the unit and dimension form its length picks: the fuzzer's
    // insertions and deletions reach both, at half the time of reading every input twice.
    const int mm = static_cast<int>(data.size() & 1);
    CMemFile file(data.data(), data.size());
    CArchive ar(&file, CArchive::load);
    CDrawing drawing;
    CKVDXF dxf;
    dxf.m_mmFlag = mm;
    // Both dimension forms: the block's lines and the dimension shape.
    dxf.m_explodedDimensions = mm;
    // Sanitized code copies shapes many times slower than the program, where an array just
    // within the import's bound (the long polyline's, mutated to 24 columns) already takes over
    // a second a run. A lower bound keeps every input quick, and refusing at it is the same path.
    dxf.m_insertedPartsLimit = kFuzzInsertedParts;
    CShapePen pen;
    pen.SetDefault();
    dxf.Import(ar, data.size(), mm ? 100.0 : 37.5, &drawing, 1, pen, CShapeBrush());
}

std::vector<FuzzBytes> FuzzSeeds()
{
    std::vector<FuzzBytes> seeds;
    fuzz::AddDataFiles(seeds, "dxf", ".dxf");
    // The kinds the peer files leave out: traces, viewports with paper-space shapes, and
    // a block array with colours and line types by block and by layer.
    const std::string own =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nDASH\n73\n2\n40\n1\n49\n0.5\n49\n-0.5\n"
        "0\nENDTAB\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n0\n62\n3\n6\nDASH\n0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n0\nLINE\n8\n0\n6\nBYBLOCK\n62\n0\n"
        "10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nTRACE\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n1\n23\n1\n"
        "0\nVIEWPORT\n10\n5\n20\n5\n41\n10\n1010\n0\n1020\n0\n1040\n15\n1040\n20\n1040\n1\n1040\n1\n"
        "0\nCIRCLE\n67\n1\n10\n1\n20\n1\n40\n2\n"
        "0\nINSERT\n2\nB\n8\n0\n62\n1\n10\n0\n20\n0\n70\n2\n71\n2\n44\n3\n45\n3\n0\nENDSEC\n0\nEOF\n";
    seeds.emplace_back(own.begin(), own.end());
    // Dimensions of every type the dimension shape takes, one with a style override list.
    const std::string dims =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\n*D1\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n10\n21\n0\n"
        "0\nTEXT\n10\n0\n20\n0\n40\n2.5\n1\n%%c10\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
        "0\nDIMENSION\n2\n*D1\n70\n0\n13\n0\n23\n0\n14\n40\n24\n0\n10\n20\n20\n-10\n11\n50\n21\n-8\n"
        "1002\n{\n1070\n41\n1040\n4\n1070\n170\n1070\n1\n1002\n}\n"
        "0\nDIMENSION\n2\n*D1\n70\n1\n13\n0\n23\n0\n14\n30\n24\n40\n10\n-8\n20\n6\n11\n7\n21\n26\n"
        "0\nDIMENSION\n2\n*D1\n70\n2\n13\n0\n23\n0\n14\n10\n24\n0\n10\n0\n20\n0\n15\n0\n25\n10\n16\n5\n"
        "26\n0\n11\n3\n21\n3\n"
        "0\nDIMENSION\n2\n*D1\n70\n3\n10\n0\n20\n0\n15\n6\n25\n8\n40\n10\n"
        "0\nDIMENSION\n2\n*D1\n70\n4\n1\n<>\n10\n5\n20\n5\n15\n8\n25\n9\n"
        "0\nDIMENSION\n2\n*D1\n70\n5\n13\n0\n23\n0\n14\n10\n24\n0\n15\n0\n25\n10\n10\n5\n20\n5\n"
        "0\nENDSEC\n0\nEOF\n";
    seeds.emplace_back(dims.begin(), dims.end());
    // Blocks inserting themselves through one another, blocks doubling the one below in arrays,
    // and a head naming the unit.
    const std::string blocks =
        "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n2\nA\n0\nINSERT\n2\nB\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDBLK\n"
        "0\nBLOCK\n2\nB\n0\nINSERT\n2\nA\n10\n5\n20\n0\n0\nENDBLK\n"
        "0\nBLOCK\n2\nD0\n0\nCIRCLE\n10\n0\n20\n0\n40\n1\n0\nENDBLK\n"
        "0\nBLOCK\n2\nD1\n0\nINSERT\n2\nD0\n10\n0\n20\n0\n70\n3\n44\n2\n0\nINSERT\n2\nD0\n10\n0\n20\n9\n0\nENDBLK\n"
        "0\nBLOCK\n2\nD2\n0\nINSERT\n2\nD1\n10\n0\n20\n0\n71\n4\n45\n3\n0\nINSERT\n2\nD1\n10\n9\n20\n0\n0\nENDBLK\n"
        "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nA\n10\n0\n20\n0\n"
        "0\nINSERT\n2\nD2\n10\n0\n20\n0\n41\n2\n0\nTEXT\n10\n0\n20\n0\n11\n5\n21\n0\n72\n1\n40\n2\n1\nC\n"
        "0\nENDSEC\n0\nEOF\n";
    seeds.emplace_back(blocks.begin(), blocks.end());
    // Arrays of few copies that each make much: a polyline of many vertices and a long text.
    std::string polyline = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nP\n10\n0\n20\n0\n0\nLWPOLYLINE\n";
    for (int i = 0; i < 2000; ++i)
        polyline += "10\n" + std::to_string(i) + "\n20\n" + std::to_string(i % 2) + "\n";
    polyline += "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nP\n10\n0\n20\n0\n70\n25\n71\n20\n"
                "0\nENDSEC\n0\nEOF\n";
    seeds.emplace_back(polyline.begin(), polyline.end());
    const std::string text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nT\n10\n0\n20\n0\n0\nTEXT\n10\n0\n20\n0\n40\n1\n1\n" +
                             std::string(250, 'W') +
                             "\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nT\n10\n0\n20\n0\n"
                             "70\n1000\n71\n900\n0\nENDSEC\n0\nEOF\n";
    seeds.emplace_back(text.begin(), text.end());
    // Texts of every justification, turned, leaning, mirrored and fitted, and many dimension
    // styles that dimensions name.
    const std::string texts =
        "0\nSECTION\n2\nENTITIES\n0\nTEXT\n10\n0\n20\n0\n40\n5\n50\n90\n51\n20\n1\nEF\n"
        "0\nTEXT\n10\n0\n20\n60\n11\n80\n21\n60\n40\n5\n72\n5\n71\n2\n1\nFIT\n"
        "0\nTEXT\n10\n0\n20\n0\n11\n9\n21\n3\n40\n5\n72\n3\n71\n4\n1\nAL\n"
        "0\nTEXT\n10\n0\n20\n0\n11\n50\n21\n80\n40\n6\n72\n4\n1\nMID\n"
        "0\nTEXT\n10\n0\n20\n0\n11\n50\n21\n100\n40\n6\n72\n1\n73\n1\n51\n95\n1\nBot\n"
        "0\nENDSEC\n0\nEOF\n";
    seeds.emplace_back(texts.begin(), texts.end());
    std::string styles = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
                         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n";
    for (int i = 0; i < 2000; ++i)
        styles += "0\nDIMSTYLE\n2\nS" + std::to_string(i) + "\n41\n" + std::to_string(1 + i % 5) + "\n";
    styles += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\n*D1\n10\n0\n20\n0\n"
              "0\nLINE\n10\n0\n20\n0\n11\n10\n21\n0\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 2000; i += 7)
        styles += "0\nDIMENSION\n2\n*D1\n3\nS" + std::to_string(i) +
                  "\n70\n0\n13\n0\n23\n0\n14\n40\n24\n0\n10\n20\n20\n-10\n";
    styles += "0\nENDSEC\n0\nEOF\n";
    seeds.emplace_back(styles.begin(), styles.end());
    return seeds;
}
