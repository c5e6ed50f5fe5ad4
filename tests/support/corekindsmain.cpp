// Test programs of the shape core (which stand in for the kinds above it with test shapes)
// start with the core's own kinds registered.
#include <gtest/gtest.h>

#include "shapes/core/corekinds.h"

int main(int argc, char** argv)
{
    RegisterCoreKinds();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
