#include <SDL.h>
#include <gtest/gtest.h>

namespace app::testing {
namespace {

/// Keeps SDL's video, and so the X connection and the GL driver, from the first test to the
/// end of the program. Each test still opens and closes its own window; without this the
/// driver would be unloaded between tests, and what it never frees would show up in the leak
/// check as allocations of an unknown module that no suppression can name.
class DisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override { started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
    void TearDown() override {}

private:
    bool started_ = false;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

} // namespace
} // namespace app::testing
