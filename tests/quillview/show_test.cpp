// SPDX-License-Identifier: MIT
// The window under Xvfb: it starts, draws, takes its screenshot and exits on
// the scripted key.
#include <gtest/gtest.h>

#include <string>

#include "quillview_test_support.h"

namespace {

TEST(ShowUnderXvfb, StartsDrawsTakesAScreenshotAndQuitsOnKey)
{
    const std::string xvfbRun = QUILLVIEW_XVFB_RUN;
    ASSERT_FALSE(xvfbRun.empty()) << "xvfb-run is not installed (Debian package xvfb)";
    const std::string dir = qvtest::TempDir("ShowUnderXvfb");
    const std::string shot = dir + "/shot.png";
    // In a sanitizer build the leak checker runs as for every other test: the
    // window keeps Mesa's driver mapped through exit, so what the driver
    // holds is matched by the suppressions, and any other leak fails the run.
    // 'q' after Esc: the key path, not a frame limit, ends the run; the
    // frame limit only keeps a broken key path from hanging the test.
    const qvtest::Run run = qvtest::RunProgram(
        xvfbRun, {"-a", "-s", "-screen 0 640x480x24", QUILLVIEW_EXE, "show",
                  std::string(QUILLVIEW_DRAWINGS) + "/gasket.dxf", "--size", "400x400",
                  "--screenshot", shot, "--keys", "\x1bq", "--exit-after-frames", "100000"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    qvtest::Image image;
    ASSERT_TRUE(qvtest::ReadPng(shot, &image)) << run.err;
    ASSERT_EQ(image.width, 400);
    ASSERT_EQ(image.height, 400);
    // The gasket: outer circle r = 50 green (layer colour), inner circle
    // r = 30 blue, bolt holes in orange true colour, background between.
    const qvtest::Fit fit = qvtest::FitFor(-50, -50, 50, 50, 400, 400);
    EXPECT_TRUE(qvtest::ColorNear(image, fit.Px(0), fit.Py(50), 0x00FF00));
    EXPECT_TRUE(qvtest::ColorNear(image, fit.Px(0), fit.Py(-30), 0x0000FF));
    EXPECT_TRUE(qvtest::ColorNear(image, fit.Px(44), fit.Py(0), 0xFF8000));
    EXPECT_EQ(image.At(fit.Px(0), fit.Py(0)), 0u);
    EXPECT_EQ(image.At(fit.Px(0), fit.Py(40)), 0u);
}

}  // namespace
