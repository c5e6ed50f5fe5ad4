#include <gtest/gtest.h>

#include <memory>

#include "foundation/appsettings.h"
#include "foundation/dpoint.h"
#include "foundation/dpointtype.h"
#include "foundation/dpointtypelist.h"
#include "foundation/kvoblist.h"
#include "foundation/stringids.h"
#include "platform/base/coblist.h"
#include "platform/base/exceptions.h"
#include "platform/base/inputqueue.h"
#include "platform/base/messageservice.h"
#include "standins.h"
#include "tests/support/archiveroundtrip.h"

namespace {

// Installs its own settings object, so a test can change a field and the list code sees it.
// TearDown takes the pointer out before the object is destroyed. Each test gets a new fixture and
// so starts from default settings.
class ObList : public ::testing::Test {
protected:
    void SetUp() override { InstallAppSettings(&settings); CInputQueue::Instance().Clear(); }
    void TearDown() override { InstallAppSettings(nullptr); }

    Bytes StoreList(CKVObList& list)
    {
        return Store([&](CArchive& ar) { list.Serialize(ar); });
    }

    CKVAppSettings settings;
    CScriptedAnswerer answerer;
};

// The stand-ins' own data: WORD schema 1 and the value.
void PutStandIn(Bytes& b, double v)
{
    Put(b, 1);
    PutDouble(b, v);
}

std::vector<double> Values(const CKVObList& list)
{
    std::vector<double> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* m = static_cast<CStandIn*>(list.GetNext(pos));
        out.push_back(m ? m->value : -1.0);
    }
    return out;
}

} // namespace

TEST_F(ObList, EmptyListIsVersionAndZeroCount)
{
    CKVObListD list;
    const Bytes bytes = StoreList(list);
    // Version 1 in two bytes, low byte first, then a count of 0 in four.
    EXPECT_EQ(bytes, Hex("0100 00000000"));
    CKVObListD back;
    // Put in beforehand so that an empty list afterwards shows that loading replaced the contents.
    back.AddTail(new TestLine(1));
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_TRUE(back.IsEmpty());
}

TEST_F(ObList, UnsaveableMembersAreLeftOutAndNullsKept)
{
    CKVObListD list;
    list.AddTail(new TestLine(2.5));
    list.AddTailSafe(nullptr);
    list.AddTail(new CUnsaveableStandIn);
    list.AddTail(new TestCircle(-1.0));
    Bytes expected;
    Put(expected, 1);
    // The list has four members but the count is 3. The member that cannot be saved must be left
    // out of the count as well as the data, or a reader would look for a member that is not there.
    Put32(expected, 3);
    Put(expected, kTypeCodeLine);
    PutStandIn(expected, 2.5);
    // A null is its type code alone, with no data after it.
    Put(expected, kTypeCodeNull);
    Put(expected, kTypeCodeCircle);
    PutStandIn(expected, -1.0);
    const Bytes bytes = StoreList(list);
    EXPECT_EQ(bytes, expected);

    CKVObListD back;
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetCount(), 3);
    POSITION pos = back.GetHeadPosition();
    EXPECT_TRUE(back.GetNext(pos)->IsKindOf(RUNTIME_CLASS(TestLine)));
    EXPECT_EQ(back.GetNext(pos), nullptr);
    EXPECT_TRUE(back.GetNext(pos)->IsKindOf(RUNTIME_CLASS(TestCircle)));
    // The second -1 is the null and the third is the circle's real value; the checks above tell
    // the two apart.
    EXPECT_EQ(Values(back), (std::vector<double>{2.5, -1.0, -1.0}));
}

TEST_F(ObList, LoadingAppendsToAPlainListAndReplacesAnOwningOne)
{
    CKVObListD source;
    source.AddTail(new TestLine(7));
    const Bytes bytes = StoreList(source);

    // On the stack, which works because the plain list does not delete its members.
    TestLine held(1);
    CKVObList plain;
    plain.AddTail(&held);
    Load(bytes, [&](CArchive& ar) { plain.Serialize(ar); });
    EXPECT_EQ(Values(plain), (std::vector<double>{1, 7}));
    // Nobody owns what a plain list loads, so the new member must be deleted here. The one in
    // front is held, which must not be.
    delete plain.RemoveTail();

    const int before = g_liveStandIns;
    {
        CKVObListD owning;
        owning.AddTail(new TestLine(3));
        owning.AddTail(new TestLine(4));
        Load(bytes, [&](CArchive& ar) { owning.Serialize(ar); });
        EXPECT_EQ(Values(owning), (std::vector<double>{7}));
    }
    EXPECT_EQ(g_liveStandIns, before);
}

TEST_F(ObList, SaveAsVersionDecidesPadsAndBitmaps)
{
    CKVObList list;
    TestPad pad(1);
    TestBitmap bitmap(2);
    TestPath path(3);
    list.AddTail(&pad);
    list.AddTail(&bitmap);
    list.AddTail(&path);
    struct Case { WORD saveAs; WORD padCode; WORD bitmapCode; };
    // Saving as version 0 writes a pad under the code of a path and leaves a bitmap out. Version 1
    // has a code for pads, and from version 2 on bitmaps have one too.
    for (const Case c : {Case{0, kTypeCodePath, kTypeCodeNotStored}, Case{1, kTypeCodePad, kTypeCodeNotStored},
                         Case{2, kTypeCodePad, kTypeCodeOSBitmap}, Case{3, kTypeCodePad, kTypeCodeOSBitmap}}) {
        SCOPED_TRACE(c.saveAs);
        settings.m_saveAsVersion = c.saveAs;
        EXPECT_EQ(CKVObList::TypeCodeOf(&pad, TRUE), c.padCode);
        EXPECT_EQ(CKVObList::TypeCodeOf(&bitmap, TRUE), c.bitmapCode);
        EXPECT_EQ(CKVObList::TypeCodeOf(&path, TRUE), kTypeCodePath);
    }
    settings.m_saveAsVersion = 0;
    const Bytes bytes = StoreList(list);
    Bytes expected;
    Put(expected, 1);
    // Three members become two: the pad with value 1, stored as a path, and the path with value 3.
    // The bitmap is gone.
    Put32(expected, 2);
    Put(expected, kTypeCodePath);
    PutStandIn(expected, 1);
    Put(expected, kTypeCodePath);
    PutStandIn(expected, 3);
    EXPECT_EQ(bytes, expected);
}

TEST_F(ObList, TypeCodesOfValueTypesAndStrangers)
{
    CDPointType node(1, 2, 3);
    CDPoint point(1, 2);
    CUnsaveableStandIn unsaveable;
    EXPECT_EQ(CKVObList::TypeCodeOf(nullptr, TRUE), kTypeCodeNull);
    EXPECT_EQ(CKVObList::TypeCodeOf(&node, TRUE), kTypeCodeDPointType);
    EXPECT_EQ(CKVObList::TypeCodeOf(&point, TRUE), kTypeCodeNotStored);   // not kind of CKVObject
    EXPECT_EQ(CKVObList::TypeCodeOf(&unsaveable, TRUE), kTypeCodeNotStored);
    EXPECT_EQ(CKVObList::TypeCodeOf(&unsaveable, FALSE), kTypeCodeNotStored);   // no listed class

    std::unique_ptr<CKVObject> made(CKVObList::CreateByTypeCode(kTypeCodeLine));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(TestLine)));
    // The factory gives null for the null code as well as for codes it cannot make. A loader must
    // therefore recognise the null code itself, to keep a null member but refuse an unknown one.
    EXPECT_EQ(CKVObList::CreateByTypeCode(kTypeCodeNull), nullptr);
    EXPECT_EQ(CKVObList::CreateByTypeCode(kTypeCodeDim), nullptr);   // not linked in this program
    EXPECT_EQ(CKVObList::CreateByTypeCode(29), nullptr);
    EXPECT_EQ(CKVObList::CreateByTypeCode(kTypeCodeNotStored), nullptr);
}

namespace {

// A stored class that becomes known only after lists have already looked codes up, as one from
// a late static initialiser would; its record is registered by the test, not at start-up.
class TestLateFontChar : public CStandIn {
    DECLARE_SERIAL(TestLateFontChar)
};
// Has no entry of its own in the code table, so its code has to come from its base class.
class TestLateFontCharVariant : public TestLateFontChar {
    DECLARE_SERIAL(TestLateFontCharVariant)
};
CObject* TestLateFontChar::CreateObject() { return new TestLateFontChar; }
// The record bears the name CKVFontChar instead of the class's own, so that once registered it
// answers for kTypeCodeKVFontChar.
const CRuntimeClass TestLateFontChar::classTestLateFontChar = {
    "CKVFontChar", static_cast<int>(sizeof(TestLateFontChar)), 1, TestLateFontChar::CreateObject,
    RUNTIME_CLASS(CKVObject)};
const CRuntimeClass* TestLateFontChar::GetRuntimeClass() const { return RUNTIME_CLASS(TestLateFontChar); }
CObject* TestLateFontCharVariant::CreateObject() { return new TestLateFontCharVariant; }
// The last field names the record of TestLateFontChar as the base. This link leads a lookup from
// the variant to the code.
const CRuntimeClass TestLateFontCharVariant::classTestLateFontCharVariant = {
    "TestLateFontCharVariant", static_cast<int>(sizeof(TestLateFontCharVariant)), 1,
    TestLateFontCharVariant::CreateObject, RUNTIME_CLASS(TestLateFontChar)};
const CRuntimeClass* TestLateFontCharVariant::GetRuntimeClass() const
{
    return RUNTIME_CLASS(TestLateFontCharVariant);
}

}  // namespace

// Codes are remembered per class; a table class registered after the first lookups must still
// be found, for itself, for a class derived from it and by the factory.
TEST_F(ObList, ClassRegisteredAfterLookupsGetsItsCode)
{
    TestLateFontChar late;
    TestLateFontCharVariant variant;
    TestLine line(1);
    // These lookups have to come before the registration. They give the list code the chance to
    // remember both late classes as not stored, which is the stale answer the test guards against.
    EXPECT_EQ(CKVObList::TypeCodeOf(&line, TRUE), kTypeCodeLine);
    EXPECT_EQ(CKVObList::TypeCodeOf(&late, TRUE), kTypeCodeNotStored);
    EXPECT_EQ(CKVObList::TypeCodeOf(&variant, TRUE), kTypeCodeNotStored);
    EXPECT_EQ(CKVObList::CreateByTypeCode(kTypeCodeKVFontChar), nullptr);

    CRuntimeClass::Register(RUNTIME_CLASS(TestLateFontChar));
    EXPECT_EQ(CKVObList::TypeCodeOf(&late, TRUE), kTypeCodeKVFontChar);
    EXPECT_EQ(CKVObList::TypeCodeOf(&variant, FALSE), kTypeCodeKVFontChar);
    // A code that was right before the registration must still be right after it.
    EXPECT_EQ(CKVObList::TypeCodeOf(&line, TRUE), kTypeCodeLine);
    std::unique_ptr<CKVObject> made(CKVObList::CreateByTypeCode(kTypeCodeKVFontChar));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(TestLateFontChar));
}

TEST_F(ObList, NodeListHasTheDocumentedForm)
{
    CDPointTypeListD nodes;
    nodes.AddPoint(CDPoint(1.5, -2), 70000);
    nodes.AddPoint(CDPoint(0, 0), -1);
    Bytes expected;
    Put(expected, 1);
    Put32(expected, 2);
    Put(expected, kTypeCodeDPointType);
    PutDouble(expected, 1.5);
    PutDouble(expected, -2);
    Put(expected, 4464);   // the low 16 bits of 70000
    Put(expected, kTypeCodeDPointType);
    PutDouble(expected, 0);
    PutDouble(expected, 0);
    Put(expected, 0xFFFF);
    const Bytes bytes = StoreList(nodes);
    EXPECT_EQ(bytes, expected);

    CDPointTypeListD back;
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(static_cast<CDPointType*>(back.GetHead())->type, 4464);
    // The stored 0xFFFF is read as a signed 16-bit value and so comes back as -1.
    EXPECT_EQ(back.GetTailType(), -1);
}

// Archives that must be refused: what the user is told and what reaches the opener.
TEST_F(ObList, RefusedArchives)
{
    struct Case {
        const char* name;
        Bytes bytes;
        bool tooNewSwitch;
        int answer;                 // to the too-many-objects question
        std::vector<UINT> shown;
        int expect;                 // 0 user exception, else the archive exception's cause
    };
    // A huge count with no member after it. The user is asked first; cancelling ends in a user
    // exception, and going on runs into the end of the data.
    Bytes tooManyCount;
    Put(tooManyCount, 1);
    Put32(tooManyCount, 0x7FFFFFFF);
    // A count of 1000 raises no question, but just one null follows, so reading ends at the end of
    // the data.
    Bytes countBeyondData;
    Put(countBeyondData, 1);
    Put32(countBeyondData, 1000);
    Put(countBeyondData, kTypeCodeNull);
    // The code 0xFFFF is taken as one from a later release and gets the message for files that are
    // too new. Code 29 below is merely unknown and ends in a bad class without a message.
    Bytes laterCode;
    Put(laterCode, 1);
    Put32(laterCode, 1);
    Put(laterCode, 0xFFFF);
    Bytes unknownCode;
    Put(unknownCode, 1);
    Put32(unknownCode, 2);
    Put(unknownCode, 29);
    Put(unknownCode, kTypeCodeNull);
    Bytes notLinkedCode = unknownCode;
    // Byte 6 is the low byte of the first member's code, after 2 bytes of version and 4 of count.
    // The high byte is already 0.
    notLinkedCode[6] = kTypeCodeDim;
    Bytes truncatedMember;
    Put(truncatedMember, 1);
    Put32(truncatedMember, 1);
    Put(truncatedMember, kTypeCodeLine);
    // The line's schema is there but its value is missing, so the data ends after the object has
    // been created.
    Put(truncatedMember, 1);
    const std::vector<Case> cases = {
        {"newer list version", Hex("0200 00000000"), true, IDOK, {IDS_TOO_NEW_VERSION}, 0},
        {"newer list version, switch off", Hex("0200 00000000"), false, IDOK, {}, 0},
        {"member code of a later release", laterCode, true, IDOK, {IDS_TOO_NEW_VERSION}, 0},
        {"too many objects, cancelled", tooManyCount, true, IDCANCEL, {IDS_TOO_MANY_OBJECTS}, 0},
        {"too many objects, accepted", tooManyCount, true, IDOK, {IDS_TOO_MANY_OBJECTS}, CArchiveException::endOfFile},
        {"count beyond the data", countBeyondData, true, IDOK, {}, CArchiveException::endOfFile},
        {"unknown code", unknownCode, true, IDOK, {}, CArchiveException::badClass},
        {"class not in this program", notLinkedCode, true, IDOK, {}, CArchiveException::badClass},
        {"truncated member", truncatedMember, true, IDOK, {}, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerer.Clear();
        answerer.QueueAnswer(c.answer);
        settings.m_tooNewMessage = c.tooNewSwitch ? TRUE : FALSE;
        const int live = g_liveStandIns;
        // Stays at -1 if the load succeeds, which no case expects.
        int caught = -1;
        try {
            // Declared inside the try block, so that a refusal destroys the list and the members
            // read so far before the live count is compared.
            CKVObListD list;
            Load(c.bytes, [&](CArchive& ar) { list.Serialize(ar); });
        } catch (CUserException&) {
            caught = 0;
        } catch (CArchiveException& e) {
            caught = e.m_cause;
        }
        EXPECT_EQ(caught, c.expect);
        EXPECT_EQ(answerer.ShownIds(), c.shown);
        EXPECT_EQ(g_liveStandIns, live);
    }
}

TEST_F(ObList, OldFrameworkFormIsReadBelowLevelTwo)
{
    CObList framework;
    TestLine a(1);
    TestCircle b(2);
    framework.AddTail(&a);
    // AddTail also has a form that takes a list, so a bare null would be ambiguous without the
    // cast.
    framework.AddTail(static_cast<CObject*>(nullptr));
    framework.AddTail(&b);
    const Bytes bytes = Store([&](CArchive& ar) { framework.Serialize(ar); });

    // Below level 2 the list is read in the framework's own form, the one CObList has just
    // written.
    settings.m_loadFormatLevel = 1;
    CKVObListD list;
    list.AddTail(new TestLine(9));
    Load(bytes, [&](CArchive& ar) { list.Serialize(ar); });
    EXPECT_EQ(Values(list), (std::vector<double>{1, -1, 2}));
}

TEST_F(ObList, OldFormRefusesSharedAndForeignMembers)
{
    settings.m_loadFormatLevel = 1;
    CObList shared;
    TestLine a(1);
    shared.AddTail(&a);
    shared.AddTail(&a);   // stored as a back-reference: an owning list would delete it twice
    CObList foreign;
    CObList inner;
    // The cast stores the inner list itself as a member. Without it the overload for lists would
    // be chosen and would append the inner list's members, of which there are none.
    foreign.AddTail(static_cast<CObject*>(&inner));   // a framework list is no stored object
    for (CObList* source : {&shared, &foreign}) {
        SCOPED_TRACE(source == &shared ? "shared" : "foreign");
        const Bytes bytes = Store([&](CArchive& ar) { source->Serialize(ar); });
        const int live = g_liveStandIns;
        CKVObListD list;
        EXPECT_THROW(Load(bytes, [&](CArchive& ar) { list.Serialize(ar); }), CArchiveException);
        // In the shared case the first line has already been read when the back-reference turns
        // up. It must be deleted and the list left empty.
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(g_liveStandIns, live);
    }
}

TEST_F(ObList, EscapeDuringALoadKeepsTheMembersBeforeIt)
{
    CKVObListD source;
    for (double v : {1.0, 2.0, 3.0})
        source.AddTail(new TestLine(v));
    const Bytes bytes = StoreList(source);

    // Escape is waiting before the load begins, yet the first line is kept: the abort takes effect
    // after a member has been read, not in the middle of one.
    CInputQueue::Instance().PostKeyDown(VK_ESCAPE);
    CKVObListD list;
    int flag = 0;
    Load(bytes, [&](CArchive& ar) { list.SerializeEx(ar, kAbortOnEscape, &flag); });
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(Values(list), (std::vector<double>{1}));

    // A flag already set stops the next operation before it touches the archive.
    CKVObListD untouched;
    Load(bytes, [&](CArchive& ar) {
        // The flag is still 1 from the load above, and the whole archive must remain unread.
        untouched.SerializeEx(ar, kAbortOnEscape, &flag);
        EXPECT_EQ(ar.GetBytesRemaining(), bytes.size());
    });
    EXPECT_TRUE(untouched.IsEmpty());
}

TEST_F(ObList, CopyStopsAtAMemberThatCannotBeCopied)
{
    CKVObListD source;
    source.AddTail(new TestLine(1));
    source.AddTailSafe(nullptr);
    source.AddTail(new CUncopyableStandIn);
    source.AddTail(new TestLine(3));
    CKVObListD copy;
    // An earlier member, which must be gone after the copy.
    copy.AddTail(new TestLine(99));
    int fail = -1;
    copy.Copy(&source, TRUE, &fail);
    EXPECT_EQ(fail, 1);
    // Neither the null nor the line behind the uncopyable member is in the result, so a caller has
    // to look at fail to know that the copy is short.
    EXPECT_EQ(Values(copy), (std::vector<double>{1}));
    // The copied member is an object of its own; two owning lists with the same pointer would
    // delete it twice.
    EXPECT_NE(copy.GetHead(), source.GetHead());
}

TEST_F(ObList, ListEdits)
{
    TestLine a(1), b(2), c(3), d(4);
    CKVObList list;
    for (TestLine* m : {&a, &b, &c, &d})
        list.AddTailSafe(m);
    list.Reverse();
    EXPECT_EQ(Values(list), (std::vector<double>{4, 3, 2, 1}));

    CKVObList tail;
    tail.AddTail(&a);
    tail.AddTailSafe(nullptr);
    tail.AddTailSafe(nullptr);
    // Removes the two nulls at the tail and the object before them and returns how many entries
    // went, 3. On an empty list it returns 0.
    EXPECT_EQ(tail.RemoveTailObject(), 3);
    EXPECT_EQ(tail.RemoveTailObject(), 0);

    tail.AddTailSafe(nullptr);
    tail.AddTail(&a);
    tail.AddTailSafe(nullptr);
    EXPECT_EQ(tail.RemoveNulls(), 2);
    EXPECT_EQ(tail.GetCount(), 1);
    EXPECT_TRUE(tail.RemoveIfPresent(&a));
    EXPECT_FALSE(tail.RemoveIfPresent(&a));

    CKVObList self;
    self.AddTail(&a);
    EXPECT_TRUE(self.AddTailList(&self));   // appending a list to itself ends
    // Just the one member present at the start is appended, although the list grows while it is
    // being read.
    EXPECT_EQ(self.GetCount(), 2);
    EXPECT_FALSE(self.AddTailList(nullptr));

    CKVObListD owning;
    auto* x = new TestLine(5);
    auto* y = new TestLine(6);
    owning.AddTail(x);
    owning.AddTail(y);
    CKVObList remove;
    remove.AddTail(y);
    remove.AddTailSafe(nullptr);
    // Takes y out of the owning list and deletes it. The null in the list of members to remove
    // does not count as a failure.
    EXPECT_TRUE(owning.RemoveAndDeleteEach(&remove));
    EXPECT_EQ(Values(owning), (std::vector<double>{5}));
    // The second list still holds the address of the deleted y, so the call may compare that
    // pointer but must not read through it.
    EXPECT_FALSE(owning.RemoveAndDeleteEach(&remove));   // y is no longer there (and not touched)
}

TEST_F(ObList, SingleObjectFields)
{
    TestCircle circle(4);
    CUnsaveableStandIn stranger;
    const Bytes bytes = Store([&](CArchive& ar) {
        int flag = 0;
        StoreTypeCodedObject(ar, &circle, kAbortNever, &flag);
        StoreTypeCodedObject(ar, nullptr, kAbortNever, &flag);
        // A single object that cannot be saved is written as a null, where a list would leave it
        // out. The reader expects a field at this place, and omitting it would shift everything
        // after it.
        StoreTypeCodedObject(ar, &stranger, kAbortNever, &flag);
    });
    Bytes expected;
    Put(expected, kTypeCodeCircle);
    PutStandIn(expected, 4);
    Put(expected, kTypeCodeNull);
    Put(expected, kTypeCodeNull);
    EXPECT_EQ(bytes, expected);
    Load(bytes, [&](CArchive& ar) {
        int flag = 0;
        std::unique_ptr<CKVObject> back(LoadTypeCodedObject(ar, kAbortNever, &flag));
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->IsKindOf(RUNTIME_CLASS(TestCircle)));
        EXPECT_EQ(LoadTypeCodedObject(ar, kAbortNever, &flag), nullptr);
    });
}

// Damaged archives either load or are refused with a framework exception: never a crash, a
// hang or an allocation sized by the damage.
TEST_F(ObList, DamagedArchivesAreLoadedOrRefused)
{
    CKVObListD source;
    source.AddTail(new TestLine(1));
    source.AddTailSafe(nullptr);
    source.AddTail(new TestCircle(2));
    CDPointTypeListD nodes;
    nodes.AddPoint(CDPoint(1, 2), 3);
    const Bytes lines = StoreList(source);
    const Bytes nodeBytes = StoreList(nodes);

    // The fixed seed makes each run produce the same damage, so a round number in a failure
    // message is enough to repeat it.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // Drops the low 8 bits, which repeat after short periods in a generator of this kind.
        return seed >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        // Odd rounds damage the list of shapes and even rounds the list of nodes.
        Bytes bytes = round % 2 ? lines : nodeBytes;
        const int edits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits; ++e) {
            // The remainder needs a size above 0, which is why an emptied buffer gets a byte back
            // at the end of each edit.
            const std::size_t at = next() % bytes.size();
            switch (next() % 3) {
            case 0: bytes[at] = static_cast<std::uint8_t>(next()); break;
            case 1: bytes.resize(at); break;
            default: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(next())); break;
            }
            if (bytes.empty())
                bytes.push_back(0);
        }
        answerer.Clear();
        // Every third round reads the bytes as the old framework form, which they never were, so
        // that reader meets foreign data as well.
        settings.m_loadFormatLevel = round % 3 == 0 ? 1 : 2;
        const int live = g_liveStandIns;
        try {
            CKVObListD list;
            // Loading and refusing are both accepted. An exception that is not a CException is not
            // caught here and fails the test.
            Load(bytes, [&](CArchive& ar) { list.Serialize(ar); });
        } catch (CException&) {
        }
        // Whatever the damage, the members created during the load must be gone once the list is
        // destroyed.
        EXPECT_EQ(g_liveStandIns, live) << round;
    }
}
