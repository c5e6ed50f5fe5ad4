/*
 * Checks the archive's byte format and what it refuses. The format tests hand Store a lambda that
 * writes to an archive, compare the bytes it returns with literal hex, then load the same bytes
 * through a CMemFile; a change made alike to reading and writing would therefore still fail. The
 * refusal tests load truncated or hostile bytes and expect a CArchiveException. Sample is the
 * small serializable class whose name and schema appear in those bytes. One test leaves archives
 * aside and checks that CSafeSaveFile replaces its target on Commit and not before.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/carchive.h"
#include "platform/base/coblist.h"
#include "platform/base/exceptions.h"
#include "platform/base/safesavefile.h"
#include "tests/support/archiveroundtrip.h"
#include "tests/support/mutation.h"

#include <algorithm>

namespace {

// The class name is part of the expected bytes: it is stored as its length and letters, 0600
// 53616D706C65, so renaming the class breaks the hex in the tag tests below.
class Sample : public CObject {
    DECLARE_SERIAL(Sample)
public:
    WORD value = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
};
// Schema 1 is stored as 0100 after the new class tag. The hostile case with 0200 relies on this
// number being different.
IMPLEMENT_SERIAL(Sample, CObject, 1)

} // namespace

TEST(Archive, PrimitivesAreLittleEndian)
{
    const Bytes b = Store([](CArchive& ar) {
        ar << BYTE(0x12) << WORD(0x3456) << DWORD(0x789ABCDE) << LONG(-2) << 1.5 << 2.5f;
    });
    // The low byte comes first: the double 1.5 is 0x3FF8000000000000 and so ends in F83F. Nothing
    // in the stream separates the values or tells their types, so the load below must ask for the
    // same types in the same order.
    EXPECT_EQ(b, Hex("12 5634 DEBC9A78 FEFFFFFF 000000000000F83F 00002040"));

    CMemFile in(b);
    CArchive ar(&in, CArchive::load);
    BYTE by; WORD w; DWORD d; LONG l; double x; float f;
    ar >> by >> w >> d >> l >> x >> f;
    EXPECT_EQ(by, 0x12);
    EXPECT_EQ(w, 0x3456);
    EXPECT_EQ(d, 0x789ABCDEu);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(f, 2.5f);
}

TEST(Archive, StringLengthForms)
{
    // The prefix is the length as stored before the characters. Up to 254 it is one byte; FF
    // announces a WORD, and FFFF in that WORD announces a DWORD. 0xFFFE takes the DWORD form
    // although it would fit a WORD, because FF FEFF marks a wide string. 70000 is 0x11170, stored
    // as 70110100.
    struct Case { std::size_t length; Bytes prefix; };
    const Case cases[] = {
        {0, Hex("00")},
        {254, Hex("FE")},
        {255, Hex("FF FF00")},
        {0xFFFD, Hex("FF FDFF")},
        {0xFFFE, Hex("FF FFFF FEFF0000")},
        {70000, Hex("FF FFFF 70110100")},
    };
    for (const Case& c : cases) {
        const CString s(std::string(c.length, 'a'));
        const Bytes b = Store([&](CArchive& ar) { ar << s; });
        // An ASSERT, since the comparison below reads as many bytes of b as the prefix has and
        // would run past the end of a shorter result.
        ASSERT_EQ(b.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), b.begin())) << c.length;
        CMemFile in(b);
        CArchive ar(&in, CArchive::load);
        CString back;
        ar >> back;
        EXPECT_EQ(back, s) << c.length;
    }
}

TEST(Archive, EightBitStringsAreWindows1252)
{
    const CString s("45\xC2\xB0 \xE2\x82\xAC");  // "45° €" in UTF-8
    // The string holds eight bytes of UTF-8 but five are stored: the degree sign becomes B0 and
    // the euro sign 80. The stored length counts the converted bytes.
    const Bytes b = Store([&](CArchive& ar) { ar << s; });
    EXPECT_EQ(b, Hex("05 3435 B0 20 80"));
    CMemFile in(b);
    CArchive ar(&in, CArchive::load);
    CString back;
    ar >> back;
    EXPECT_EQ(back, s);
}

TEST(Archive, WideStringsAreUtf16)
{
    const CString s("A\xCE\xA9");  // "AΩ"
    // FF FEFF marks the string as wide, and the length 02 counts UTF-16 units, not bytes. The
    // plain >> below recognises the mark, so a reader needs no separate call.
    const Bytes b = Store([&](CArchive& ar) { ar.WriteWideString(s); });
    EXPECT_EQ(b, Hex("FF FEFF 02 4100 A903"));
    CMemFile in(b);
    CArchive ar(&in, CArchive::load);
    CString back;
    ar >> back;
    EXPECT_EQ(back, s);
}

TEST(Archive, EndOfDataRaisesEndOfFile)
{
    // A DWORD needs four bytes. With three of them present the read must still fail, not return a
    // partly filled value.
    const Bytes truncated[] = {Hex(""), Hex("01"), Hex("010203")};
    for (const Bytes& b : truncated) {
        CMemFile in(b);
        CArchive ar(&in, CArchive::load);
        DWORD d;
        try {
            ar >> d;
            FAIL() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
    }
}

TEST(Archive, StringLongerThanTheDataIsRefusedWithoutAllocating)
{
    // Claims a 4 GB string in an eight-byte file.
    CMemFile in(Hex("FF FFFF FFFFFFFF 41"));
    // The length escapes twice, to 0xFFFFFFFF, while a single byte of text is left.
    CArchive ar(&in, CArchive::load);
    CString s;
    try {
        ar >> s;
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

TEST(Archive, WrongDirectionIsRefused)
{
    CMemFile f;
    CArchive store(&f, CArchive::store);
    WORD w;
    EXPECT_THROW(store >> w, CArchiveException);
    CArchive load(&f, CArchive::load);
    EXPECT_THROW(load << WORD(1), CArchiveException);
}

TEST(Archive, ObjectTagsRoundTrip)
{
    Sample a, b;
    a.value = 7;
    b.value = 9;
    // The class and the objects share one numbering: Sample takes 1, a takes 2 and b takes 3. The
    // class returns as 0x8001, its high bit setting it apart from an object, and the second a is
    // just 0200.
    const Bytes bytes = Store([&](CArchive& ar) {
        ar.WriteObject(&a);
        ar.WriteObject(&b);
        ar.WriteObject(&a);
        ar.WriteObject(nullptr);
    });
    // new class tag, schema 1, name; then a class reference (0x8001), an object reference, null.
    EXPECT_EQ(bytes, Hex("FFFF 0100 0600 53616D706C65 0700 0180 0900 0200 0000"));

    CMemFile in(bytes);
    CArchive ar(&in, CArchive::load);
    CObject* x = ar.ReadObject(RUNTIME_CLASS(Sample));
    CObject* y = ar.ReadObject(RUNTIME_CLASS(Sample));
    CObject* z = ar.ReadObject(RUNTIME_CLASS(Sample));
    CObject* n = ar.ReadObject(nullptr);
    EXPECT_EQ(static_cast<Sample*>(x)->value, 7);
    EXPECT_EQ(static_cast<Sample*>(y)->value, 9);
    EXPECT_EQ(x, z);
    EXPECT_EQ(n, nullptr);
    // z is the same object as x, so deleting it as well would free it twice.
    delete x;
    delete y;
}

TEST(Archive, HostileObjectTagsAreRefused)
{
    const struct { const char* hex; int cause; } cases[] = {
        {"0500", CArchiveException::badIndex},                    // object index never defined
        {"FFFF 0100 0400 4E6F6E65", CArchiveException::badClass}, // unknown class "None"
        {"FFFF 0200 0600 53616D706C65 0700", CArchiveException::badSchema},
        {"FFFF 0100 FFFF", CArchiveException::badClass},          // absurd name length
    };
    // The schema case names a known class but with schema 2; the last one claims a name of 65535
    // characters with no bytes behind it.
    for (const auto& c : cases) {
        CMemFile in(Hex(c.hex));
        CArchive ar(&in, CArchive::load);
        try {
            // Should a read succeed, delete frees the object, and ADD_FAILURE, unlike FAIL, lets
            // the remaining cases run.
            delete ar.ReadObject(nullptr);
            ADD_FAILURE() << c.hex;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.hex;
        }
    }
}

TEST(Archive, FrameworkListCountBoundedByData)
{
    // FFFF escapes to a DWORD count of 0x7FFFFFFF, over two billion elements, with two bytes of
    // data behind it.
    CMemFile in(Hex("FFFF FFFFFF7F 0000"));
    CArchive ar(&in, CArchive::load);
    CObList list;
    EXPECT_THROW(list.Serialize(ar), CArchiveException);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(SafeSaveFile, FailedSaveKeepsTheOldFile)
{
    const auto dir = std::filesystem::temp_directory_path() / "ostrela_safesave";
    std::filesystem::create_directories(dir);
    const auto target = (dir / "drawing.osd").string();
    // The unnamed stream closes at the end of this statement, so the old contents are in the file
    // before the save opens it.
    std::ofstream(target) << "old contents";
    {
        CSafeSaveFile f;
        ASSERT_TRUE(f.Open(target.c_str(), CFile::modeCreate | CFile::modeWrite));
        f.Write("new", 3);
        // Destroyed without Commit: as when a save throws half way.
    }
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "old contents");
    // One entry, the target itself: the abandoned save left no temporary beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

    {
        CSafeSaveFile f;
        ASSERT_TRUE(f.Open(target.c_str(), CFile::modeCreate | CFile::modeWrite));
        f.Write("new", 3);
        f.Commit();
    }
    std::ifstream in2(target);
    std::string text2((std::istreambuf_iterator<char>(in2)), {});
    EXPECT_EQ(text2, "new");
    std::filesystem::remove_all(dir);
}

TEST(Archive, MutatedObjectStreamsAreRefusedCleanly)
{
    Sample a, b;
    a.value = 1;
    b.value = 2;
    // The null and the repeated a put a null tag and a back reference into the valid stream, so
    // the mutations start from these forms too.
    CObList list;
    list.AddTail(&a);
    list.AddTail(static_cast<CObject*>(nullptr));
    list.AddTail(&b);
    list.AddTail(&a);
    const Bytes valid = Store([&](CArchive& ar) {
        ar << CString("header") << DWORD(7);
        list.Serialize(ar);
        ar.WriteWideString("tail");
    });
    list.RemoveAll();

    testsupport::ForEachMutation(valid, 3000, [](const Bytes& bytes) {
        CMemFile in(bytes);
        CArchive ar(&in, CArchive::load);
        // Declared outside the try so that whatever was loaded before an exception can still be
        // freed below.
        CObList loaded;
        try {
            CString s;
            DWORD d;
            ar >> s >> d;
            loaded.Serialize(ar);
            ar >> s;
        } catch (const CException&) {
            // refused: fine
        }
        // Objects may appear more than once (back references): delete each once.
        std::vector<CObject*> seen;
        for (POSITION p = loaded.GetHeadPosition(); p;) {
            CObject* o = loaded.GetNext(p);
            if (o && std::find(seen.begin(), seen.end(), o) == seen.end())
                seen.push_back(o);
        }
        for (CObject* o : seen)
            delete o;
    });
}

// Loaders check every count against what is left; the answer must stay exact while reads cross
// the buffer's end, refill it, or go past it straight into the caller's memory.
TEST(Archive, BytesRemainingFollowsEveryKindOfRead)
{
    constexpr std::size_t kSize = 5000;
    std::vector<std::uint8_t> data(kSize);
    for (std::size_t i = 0; i < kSize; ++i)
        data[i] = static_cast<std::uint8_t>(i * 7);
    CMemFile file(data);
    CArchive ar(&file, CArchive::load, 512);
    std::size_t consumed = 0;
    std::vector<char> sink(2000);
    // Against the buffer of 512, the first three reads add up to exactly 512; 600, 1500 and 1000
    // are each larger than the whole buffer; 2 and 7 are small reads straight after a large one.
    for (const std::size_t chunk : {1u, 3u, 508u, 600u, 2u, 1500u, 7u, 1000u}) {
        EXPECT_EQ(ar.GetBytesRemaining(), kSize - consumed) << "before a read of " << chunk;
        ar.ReadExact(sink.data(), chunk);
        consumed += chunk;
        EXPECT_EQ(static_cast<std::uint8_t>(sink[chunk - 1]), data[consumed - 1]);
        EXPECT_EQ(ar.GetBytesRemaining(), kSize - consumed) << "after a read of " << chunk;
    }
    // The chunks add up to 3621, so 1379 bytes are left, which fits the sink of 2000.
    ar.ReadExact(sink.data(), kSize - consumed);
    EXPECT_EQ(ar.GetBytesRemaining(), 0u);
    EXPECT_THROW(ar.ReadExact(sink.data(), 1), CArchiveException);
}
