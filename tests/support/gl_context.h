// SPDX-License-Identifier: MIT
// A real OpenGL context for tests: Mesa through EGL on the surfaceless
// platform, compatibility profile, drawing into an 800 x 600 pbuffer.
#pragma once

#include <gtest/gtest.h>

namespace qftest {

// Makes the process's one test context current, creating it on first use.
// False (with the reason in *why) when no context can be made.
bool MakeGlContextCurrent(std::string* why);

// Sets the view that the tests' expectations are worked out for: viewport
// (0, 0, 800, 600), projection glOrtho(0, 800, 0, 600, -1, 1), identity
// model-view, colour white and line width 1.
void ResetGlState();

// A test with the context current and the state reset.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
};

}  // namespace qftest
