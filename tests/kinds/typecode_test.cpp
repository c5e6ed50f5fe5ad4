// The code a list stores each object under is remembered per class; here every class of the
// type-code table, and classes derived from table classes, must get exactly the code that
// walking the whole table gives, at every save level, whether or not the class was met before.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/pad.h"
#include "foundation/appsettings.h"
#include "foundation/kvoblist.h"
#include "foundation/typecodes.h"
#include "kinds/registerkinds.h"
#include "shapes/lines/line.h"

namespace {

// Classes of the program's own kinds that the table does not name: their objects must be stored
// under the code of the nearest table class they derive from.
class TestPadVariant : public CPad {
    DECLARE_SERIAL(TestPadVariant)
};
class TestLineVariant : public CLine {
    DECLARE_SERIAL(TestLineVariant)
};
IMPLEMENT_SERIAL(TestPadVariant, CPad, 1)
IMPLEMENT_SERIAL(TestLineVariant, CLine, 1)

// The reference: every code tested in table order, a later class that derives from the one
// matched so far taking over, then the save-level remaps.
WORD WalkedCode(const CObject& object, WORD saveAs)
{
    WORD code = kTypeCodeNotStored;
    const CRuntimeClass* matched = nullptr;
    for (WORD c = 1; c <= kTypeCodeLast; ++c) {
        const CRuntimeClass* cls = TypeCodeClass(c);
        if (cls && object.IsKindOf(cls) && (!matched || cls->IsDerivedFrom(matched))) {
            code = c;
            matched = cls;
        }
    }
    if (code == kTypeCodePad && saveAs < 1)
        return kTypeCodePath;
    if (code == kTypeCodeOSBitmap && saveAs < 2)
        return kTypeCodeNotStored;
    return code;
}

}  // namespace

TEST(TypeCodes, RememberedCodesMatchTheFullWalkForEveryTableClassAndDerivedClasses)
{
    RegisterShapeKinds();
    CKVAppSettings settings;
    InstallAppSettings(&settings);
    std::vector<std::unique_ptr<CObject>> objects;
    for (WORD code = 1; code <= kTypeCodeLast; ++code) {
        if (const CRuntimeClass* cls = TypeCodeClass(code))
            objects.emplace_back(cls->CreateObject());
    }
    ASSERT_GE(objects.size(), 2u);
    objects.emplace_back(new TestPadVariant);
    objects.emplace_back(new TestLineVariant);

    for (const WORD saveAs : {WORD(0), WORD(1), WORD(2), WORD(3)}) {
        settings.m_saveAsVersion = saveAs;
        // Twice: the first lookup of a class may fill the cache, the second must answer from it.
        for (int round = 0; round < 2; ++round) {
            for (const auto& object : objects) {
                ASSERT_NE(object, nullptr);
                SCOPED_TRACE(testing::Message() << object->GetRuntimeClass()->m_lpszClassName << " save level "
                                                << saveAs << " round " << round);
                EXPECT_EQ(CKVObList::TypeCodeOf(object.get(), FALSE), WalkedCode(*object, saveAs));
            }
        }
    }

    // The derived classes and the pad's remap, spelled out.
    TestPadVariant pad;
    TestLineVariant line;
    settings.m_saveAsVersion = 0;
    EXPECT_EQ(CKVObList::TypeCodeOf(&pad, TRUE), kTypeCodePath);
    settings.m_saveAsVersion = 1;
    EXPECT_EQ(CKVObList::TypeCodeOf(&pad, TRUE), kTypeCodePad);
    EXPECT_EQ(CKVObList::TypeCodeOf(&line, TRUE), kTypeCodeLine);
    InstallAppSettings(nullptr);
}
