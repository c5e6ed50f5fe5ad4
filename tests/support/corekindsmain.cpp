// Test programs of the shape core (which stand in for the kinds above it with test shapes)
// start with the core's own kinds registered.
#include <gtest/gtest.h>

#include "fills/fillfile.h"

#include "shapes/core/corekinds.h"

int main(int argc, char** argv)
{
    RegisterCoreKinds();
    // New pattern and texture fills read the default fills that ship beside the program.
    SetDefaultFillFolder(CString(OSTRELA_DEFAULT_FILLS));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
