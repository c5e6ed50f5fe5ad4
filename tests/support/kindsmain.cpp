// Test programs that link the shape kinds start as the program does: every kind registered
// before the first test runs.
#include <gtest/gtest.h>

#include "fills/fillfile.h"

#include "kinds/registerkinds.h"

int main(int argc, char** argv)
{
    RegisterShapeKinds();
    // New pattern and texture fills read the default fills that ship beside the program.
    SetDefaultFillFolder(CString(OSTRELA_DEFAULT_FILLS));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
