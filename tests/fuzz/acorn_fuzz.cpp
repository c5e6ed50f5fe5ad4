// Acorn Draw and board transfer files: the reader takes them or gives its message, never more.
#include <string>

#include "formats/acorn/kvacorndraw.h"
#include "kinds/registerkinds.h"
#include "platform/base/carchive.h"
#include "platform/base/cfile.h"
#include "shapes/drawing/drawing.h"
#include "tests/fuzz/fuzztarget.h"

namespace {
// Builds file content by chained calls, each appending to bytes and returning the same object.
struct Words {
    FuzzBytes bytes;
    // Appends the low 32 bits, lowest byte first; -1 becomes four bytes of 0xFF.
    Words& W(std::int64_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(u >> (8 * i)));
        return *this;
    }
    // Adds the characters alone, with no terminator or padding, so the caller must keep to the
    // record's size and alignment.
    Words& S(const std::string& s)
    {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Words& Box() { return W(0).W(0).W(1814).W(1814); }
    // 40 bytes: three words with the tag, a name padded to 12 characters and the box of 16.
    Words& Header() { return S("Draw").W(201).W(0).S("Ostrela     ").Box(); }
};
}  // namespace

void FuzzOne(const FuzzBytes& data)
{
    RegisterShapeKinds();
    // Both modes read the same input, each with its own file, archive and drawing, so nothing from
    // the first pass reaches the second.
    for (BOOL board : {FALSE, TRUE}) {
        CMemFile file(data.data(), data.size());
        CArchive ar(&file, CArchive::load);
        CDrawing drawing;
        CKVAcornDraw draw;
        draw.m_boardTransfer = board;
        draw.Import(ar, data.size(), board ? 100.0 : 250.0, &drawing, 1);
    }
}

std::vector<FuzzBytes> FuzzSeeds()
{
    std::vector<FuzzBytes> seeds;
    fuzz::AddDataFiles(seeds, "acorn", ".aff");
    // Fifteen words, or 60 bytes: a move, a line, a curve with three points, a close and the end
    // mark.
    const Words elements = Words().W(2).W(0).W(0).W(8).W(1814).W(0).W(6).W(1).W(2).W(3).W(4).W(5).W(6).W(5).W(0);
    // Draw mode: a dashed thick path with butt caps in a group, plain and transformed text.
    Words draw = Words().Header();
    // Sizes here are in bytes and include the record's own head. The group has 36 bytes before its
    // content, then the path: 40 fixed, 16 for the dash pattern and 60 for the elements.
    draw.W(6).W(36 + 40 + 16 + elements.bytes.size()).Box().S("            ");
    draw.W(2).W(40 + 16 + elements.bytes.size()).Box().W(0xFF00).W(0).W(907).W(0x2020D0);
    draw.W(10).W(2).W(5).W(5);
    draw.bytes.insert(draw.bytes.end(), elements.bytes.begin(), elements.bytes.end());
    // The last word ends the text, but one of its bytes is dropped: 52 + 3 + 4 - 1 gives the
    // stated 58.
    draw.W(1).W(58).Box().W(0xFF00).W(-1).W(0).W(1814).W(1814).W(0).W(0).S("Abc").W(0).bytes.pop_back();
    // Here 80 + 2 + 4 - 2 makes 84. The chain must run before size() is read, an order that C++17
    // guarantees.
    draw.W(12).W(84).Box().W(65536).W(0).W(0).W(65536).W(0).W(0).W(3).W(0).W(-1).W(0).W(1814).W(1814).W(0).W(0)
        .S("Tx").W(0).bytes.resize(draw.bytes.size() - 2);
    seeds.push_back(draw.bytes);
    // Board mode: every object kind once.
    Words board;
    board.W(0).W(0x40000000).W(4).W(100).W(100);
    // Board sizes count words, not bytes. The head takes 6, and the 11 are the whole next record,
    // which lies inside this one.
    board.W(4096).W(6 + 11).Box();
    board.W(1).W(11).Box().W(1).W(0).W(0).W(1814).W(0);
    board.W(2).W(12).Box().W(2).W(0).W(0).W(1814).W(0).W(45);
    board.W(4).W(13).Box().W(3).W(0).W(0).W(1814).W(907).W(300).W(90);
    board.W(6).W(9).Box().S("name        ");
    board.W(16).W(12).Box().W(1).W(0).W(0).W(907).W(1814).W(1814);
    board.W(512).W(12).Box().W(8).W(2).W(0).W(0).W(1814).W(0);
    board.W(2048).W(11).Box().W(2).W(0).W(0).W(1814).W(1814);
    board.W(0x8000).W(11).Box().W(4).W(0).W(0).W(1814).W(0);
    board.W(0x4000).W(6 + 1 + elements.bytes.size() / 4).Box().W(0x102);
    board.bytes.insert(board.bytes.end(), elements.bytes.begin(), elements.bytes.end());
    board.W(0x40000).W(6 + 1 + elements.bytes.size() / 4).Box().W(0x20);
    board.bytes.insert(board.bytes.end(), elements.bytes.begin(), elements.bytes.end());
    Words inner = Words().Header();
    inner.W(2).W(40 + elements.bytes.size()).Box().W(-1).W(0).W(0).W(0x55);
    inner.bytes.insert(inner.bytes.end(), elements.bytes.begin(), elements.bytes.end());
    // Two units meet here: the record size is in words, 10 + 35, while the last word gives the
    // embedded Draw file in bytes, 140.
    board.W(0x80000).W(10 + inner.bytes.size() / 4).Box().W(4).W(0).W(0).W(inner.bytes.size());
    board.bytes.insert(board.bytes.end(), inner.bytes.begin(), inner.bytes.end());
    board.W(12).W(21).Box().W(65536).W(0).W(0).W(65536).W(0).W(0).W(0).W(0).W(-1).W(0).W(1814).W(1814).W(0).W(0).S("abcd");
    seeds.push_back(board.bytes);
    return seeds;
}
