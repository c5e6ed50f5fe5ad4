// The outside board program's clipboard text: the reader takes it or gives its message.
#include <string>

#include "formats/pcbwiz/kvpcbwiz.h"
#include "kinds/registerkinds.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "shapes/drawing/drawing.h"
#include "tests/fuzz/fuzztarget.h"

// Feeds arbitrary bytes, as clipboard text, to the reader for the outside board program's format.
// The bytes pass through a memory file and a loading archive, and the reader adds what it
// understands to a drawing that lives for one call. The seed is one well-formed text, so changed
// inputs start from something the reader can follow.
void FuzzOne(const FuzzBytes& data)
{
    RegisterShapeKinds();
    CMemFile file(data.data(), data.size());
    CArchive ar(&file, CArchive::load);
    CDrawing drawing;
    CKVPCBWiz reader;
    CShapePen pen;
    pen.SetDefault();
    // The length passed is that of the whole input, so the reader is told of exactly the bytes
    // that the memory file holds.
    reader.Read(ar, data.size(), 0, 0, 100.0, &drawing, 32519, pen, CShapeBrush(), 297.0, 0);
}

std::vector<FuzzBytes> FuzzSeeds()
{
    std::vector<FuzzBytes> seeds;
    // One block of every object kind, with the attributes and the line forms the reader knows.
    const std::string text =
        "ObjectDocument\r\norigin=(10,20)\r\nlayer=2\r\nline.width=5\r\nline.style=1\r\nshape.fill=1\r\n"
        "objectpad\r\nleft=0\r\ntop=0\r\nwidth=100\r\nheight=60\r\npad.type=3\r\npad.hole=30\r\npad.edgetype=1\r\nend\r\n"
        "objecttrack\r\ntrack.width=20\r\nobjectnodes\r\ncount=2\r\nnode=(0,0)\r\nnode=(100,50)\r\nend\r\nend\r\n"
        "objectline\r\nline.style=5\r\nobjectnodes\r\nnode=(0,0)\r\nnode=(10,0)\r\nnode=(10,10)\r\nend\r\nend\r\n"
        "objectrectangle\r\ntype=1\r\nleft=5\r\ntop=5\r\nwidth=50\r\nheight=20\r\nend\r\n"
        "objectellipse\r\nleft=5\r\ntop=5\r\nwidth=50\r\nheight=20\r\nend\r\n"
        "objecttext\r\nfont.name='Liberation Sans' ; comment\r\nmirror=1\r\nfont.size=12\r\nfont.style=3\r\n"
        "text='A;B'\r\nleft=0\r\ntop=0\r\nwidth=100\r\nheight=50\r\nend\r\n"
        "objectgroup\r\nobjectsymbol\r\nname=R1\r\nid=3\r\nvalue=10k\r\nobjectpad\r\nend\r\nend\r\nobjectunknown\r\nend\r\nend\r\n"
        "// comment\r\nend\r\n";
    seeds.emplace_back(text.begin(), text.end());
    // The string's iterators leave out its closing zero, so one is added here and counts in the
    // length the reader gets.
    seeds.back().push_back(0);
    return seeds;
}
