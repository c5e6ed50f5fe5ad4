// The start-up registration in a program that names no shape kind and no stored record itself:
// without it the linker would leave out every class nothing calls, and a drawing holding such a
// kind would load without it.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "foundation/typecodes.h"
#include "kinds/registerkinds.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/kinddescriptor.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapekinds.h"

namespace {

// The codes whose classes are built: those of the classes the start-up registered.
std::set<WORD> BuiltCodes()
{
    std::set<WORD> codes;
    for (const CRuntimeClass* cls : RegisteredStoredClasses()) {
        for (WORD code = 1; code <= kTypeCodeLast; ++code) {
            if (std::strcmp(TypeCodeClassName(code), cls->m_lpszClassName) == 0)
                codes.insert(code);
        }
    }
    return codes;
}

}  // namespace

TEST(KindRegistry, EveryBuiltClassOfTheTypeCodeTableIsCreatedByItsCode)
{
    RegisterShapeKinds();   // the test program did so before main; a second call changes nothing
    const std::set<WORD> built = BuiltCodes();
    ASSERT_GE(built.size(), 2u);
    for (WORD code = 1; code <= kTypeCodeLast; ++code) {
        const CRuntimeClass* cls = TypeCodeClass(code);
        if (!built.count(code)) {
            EXPECT_EQ(cls, nullptr) << "code " << code
                                    << " names a class the program knows but the start-up did not register"
                                    << " (a kind without a descriptor, or a record missing from the list)";
            continue;
        }
        ASSERT_NE(cls, nullptr) << "code " << code << " (" << TypeCodeClassName(code) << ") is not registered";
        std::unique_ptr<CObject> object(cls->CreateObject());
        ASSERT_NE(object, nullptr) << code;
        EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, TypeCodeClassName(code));
    }
}

TEST(KindRegistry, ShapeKindsAreCreatedByNameAndAnswerThroughTheIntersectionTable)
{
    for (WORD code = 1; code <= kTypeCodeLast; ++code) {
        const CRuntimeClass* cls = TypeCodeClass(code);
        if (!cls || !cls->IsDerivedFrom(RUNTIME_CLASS(CShape)))
            continue;
        std::unique_ptr<CShape> shape(NewShapeOfClass(cls->m_lpszClassName));
        ASSERT_NE(shape, nullptr) << cls->m_lpszClassName;
        EXPECT_TRUE(IsShapeOfClass(shape.get(), cls->m_lpszClassName));
        EXPECT_TRUE(IsIntersectingKind(cls)) << cls->m_lpszClassName;
    }
    EXPECT_TRUE(HasIntersector(TypeCodeClass(kTypeCodeLine), TypeCodeClass(kTypeCodeSinglePoint)));
    EXPECT_TRUE(HasIntersector(TypeCodeClass(kTypeCodeSinglePoint), TypeCodeClass(kTypeCodeLine)));
    EXPECT_FALSE(HasIntersector(TypeCodeClass(kTypeCodeText), TypeCodeClass(kTypeCodeLine)));
}

TEST(KindRegistry, EachKindIsRegisteredOnceUnderTheCodeOfItsOwnClass)
{
    std::set<const CRuntimeClass*> seen;
    for (const CKindDescriptor& kind : RegisteredKinds()) {
        ASSERT_NE(kind.kind, nullptr);
        const char* name = kind.kind->m_lpszClassName;
        EXPECT_TRUE(seen.insert(kind.kind).second) << name << " is registered twice";
        EXPECT_TRUE(kind.kind->IsDerivedFrom(RUNTIME_CLASS(CShape))) << name;
        if (kind.typeCode == kTypeCodeNotStored) {
            // A kind that is never stored must not hide a class of the table.
            for (WORD code = 1; code <= kTypeCodeLast; ++code)
                EXPECT_STRNE(TypeCodeClassName(code), name) << name << " is stored under code " << code;
            continue;
        }
        EXPECT_STREQ(TypeCodeClassName(kind.typeCode), name) << "code " << kind.typeCode;
        EXPECT_EQ(TypeCodeClass(kind.typeCode), kind.kind) << name;
    }
}
