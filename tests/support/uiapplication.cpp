// Windows, dialogs and frames need the toolkit's application object; a test binary that opens
// them links this file and has one for the whole run, ended in order after the last test.
#include <gtest/gtest.h>

#include "platform/ui/winapp.h"

namespace {
class UiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { AfxEnsureApplication(); }
    void TearDown() override { AfxReleaseApplication(); }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new UiEnvironment);
}  // namespace
