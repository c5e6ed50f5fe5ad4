// Test programs of the shape core and the drawing (which stand in for the kinds above them with
// test shapes) start with the kinds of what they link registered.
#include <gtest/gtest.h>

#include "fills/fillfile.h"

#include "shapes/core/corekinds.h"
#ifdef OSTRELA_TEST_DRAWING_KINDS
#include "shapes/drawing/drawingkinds.h"
#endif

int main(int argc, char** argv)
{
#ifdef OSTRELA_TEST_DRAWING_KINDS
    RegisterDrawingKinds();
#else
    RegisterCoreKinds();
#endif
    // New pattern and texture fills read the default fills that ship beside the program.
    SetDefaultFillFolder(CString(OSTRELA_DEFAULT_FILLS));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
