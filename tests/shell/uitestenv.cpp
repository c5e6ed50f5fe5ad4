// The application tests run inside one toolkit application.
#include <gtest/gtest.h>

#include "platform/ui/winapp.h"

namespace {
class UiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { AfxEnsureApplication(); }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new UiEnvironment);
}
