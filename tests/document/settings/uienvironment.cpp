// The toolkit application that the dialogs of these tests need, for the whole run.
#include <gtest/gtest.h>

#include "platform/ui/winapp.h"

namespace {
class UiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { AfxEnsureApplication(); }
    void TearDown() override { AfxReleaseApplication(); }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new UiEnvironment);
} // namespace
