// Test programs that link the shape kinds start as the program does: every kind registered
// before the first test runs.
#include <gtest/gtest.h>

#include "kinds/registerkinds.h"

int main(int argc, char** argv)
{
    RegisterShapeKinds();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
