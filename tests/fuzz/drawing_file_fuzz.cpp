// The drawing file as File/Open reads it: header, settings, layers, line types, shapes.
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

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
    // Emptied again before the run ends: a drawing kept to the next input made most runs end with
    // more allocated than freed, and each such run is run again with a scan of the whole heap
    // for leaks, a third of the target's time.
    t->doc.DeleteContents();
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

// The fuzzer's own changes seldom write a whole field: the value that breaks a reader is mostly a
// count or size at its type's end, or a double at the end of the range, infinite or not a
// number, which a byte or two changed at random almost never makes. One change in three writes
// such a value over a 2-, 4- or 8-byte field at any offset; the rest are the fuzzer's.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    std::minstd_rand random(seed);
    if (size < 8 || random() % 3 != 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    static const double doubles[] = {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                                     1e300, 1e-300, std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::quiet_NaN(), 0.0, -1.0};
    static const std::uint32_t counts[] = {0xFFFF, 0x7FFF, 0x8000, 0x7FFFFFFF, 0xFFFFFFFF, 0x80000000, 0x01000000};
    std::uint8_t bytes[8];
    std::size_t width = 8;
    std::size_t at = 0;
    if (random() % 2) {
        std::memcpy(bytes, &doubles[random() % std::size(doubles)], 8);
        // Doubles sit at any offset: the first after a random one that reads as a coordinate or
        // size of a drawing takes the value, so that the change lands on a field far more often.
        at = random() % (size - 7);
        for (std::size_t probe = at; probe + 8 <= size && probe < at + 256; ++probe) {
            double d;
            std::memcpy(&d, data + probe, 8);
            if (std::fabs(d) >= 1e-3 && std::fabs(d) <= 1e6) {
                at = probe;
                break;
            }
        }
    } else {
        const std::uint32_t v = counts[random() % std::size(counts)];
        std::memcpy(bytes, &v, 4);
        width = (v > 0xFFFF || random() % 2) ? 4 : 2;
        at = random() % (size - width + 1);
    }
    std::memcpy(data + at, bytes, width);
    return size;
}
