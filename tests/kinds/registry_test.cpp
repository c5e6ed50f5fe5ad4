// The start-up registration in a program that names no shape kind and no stored record itself:
// without it the linker would leave out every class nothing calls, and a drawing holding such a
// kind would load without it.
#include <gtest/gtest.h>

#include <set>

#include "foundation/typecodes.h"
#include "kinds/registerkinds.h"
#include "shapes/core/intersecttable.h"
#include "shapes/core/shape.h"
#include "shapes/core/shapekinds.h"

namespace {

// The codes whose classes are built; a new kind moves its code here.
const std::set<WORD> kBuiltCodes = {
    kTypeCodeLayer,         kTypeCodeLineType,          kTypeCodeDPointType,       kTypeCodeSinglePoint,
    kTypeCodeLine,          kTypeCodeChar,              kTypeCodeText,             kTypeCodeODevice,
    kTypeCodePlotterPen,    kTypeCodeMillerStep,        kTypeCodeMillerTool,       kTypeCodePlotterSetup,
    kTypeCodeMillerSingleSetup, kTypeCodeMillerMultiSetup, kTypeCodePad,           kTypeCodePCBEngraveSetup,
    kTypeCodePCBPlotSetup,  kTypeCodeKVFontChar,
    kTypeCodeCircle,
    kTypeCodeArc,
    kTypeCodePath,
    kTypeCodeCurve,
    kTypeCodePolyCurve,
    kTypeCodeGroup,
    kTypeCodeDblLine,
    kTypeCodePersp,
    kTypeCodeOSBitmap,
};

}  // namespace

TEST(KindRegistry, EveryBuiltClassOfTheTypeCodeTableIsCreatedByItsCode)
{
    RegisterShapeKinds();   // the test program did so before main; a second call changes nothing
    for (WORD code = 1; code <= kTypeCodeLast; ++code) {
        const CRuntimeClass* cls = TypeCodeClass(code);
        if (!kBuiltCodes.count(code)) {
            EXPECT_EQ(cls, nullptr) << "code " << code << " names a class that is built: add it to the list";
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
