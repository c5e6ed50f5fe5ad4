// Text drawing needs the application object; this test binary has one.
#include <memory>

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // QGuiApplication keeps references to argc and argv, so they must outlive it; hence the
        // statics.
        static int argc = 1;
        static char name[] = "shapes_swatches_tests";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance())
            m_app = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QGuiApplication> m_app;
};
// Registered during static initialization, before the tests run; GoogleTest takes ownership of the
// environment and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);
}  // namespace
