// Every audio test process that does not say otherwise gets OpenAL's null back-end: tests never
// sound on a developer's speakers, and machines without a sound card still open a device. The
// variable must be set before the process's first OpenAL call, hence a global environment.

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class NullAudioBackEnd : public ::testing::Environment {
public:
    void SetUp() override { ::setenv("ALSOFT_DRIVERS", "null", /*overwrite=*/0); }
};

[[maybe_unused]] ::testing::Environment* const kNullAudioBackEnd =
    ::testing::AddGlobalTestEnvironment(new NullAudioBackEnd);

}  // namespace
