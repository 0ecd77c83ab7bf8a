// SPDX-License-Identifier: MIT
// The window under Xvfb: it starts, draws, takes its screenshot and exits on
// the scripted key; it ends when another client destroys it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "quillview_test_support.h"
#include "x_client.h"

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

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An X server of the test's own, on a display number the server picks
// (-displayfd), so that the test can connect to it too; stopped at the end.
class OwnXvfb {
public:
    ~OwnXvfb()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    // False when the server did not start; it has said its display once it
    // accepts connections.
    bool Start()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            const int out = dup(fds[1]);  // without close-on-exec
            const std::string fd = std::to_string(out);
            execl(QUILLVIEW_XVFB, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        display_ = ":" + number;
        return true;
    }

    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Waits for pid to end, at most limit; its exit status, or -1 when it was
// killed by a signal or, still running at the limit, is killed then.
int WaitFor(pid_t pid, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct DestroyCase {
    const char* name;
    std::vector<std::string> options;
};

void PrintTo(const DestroyCase& c, std::ostream* os) { *os << c.name; }

class WindowDestroyed : public ::testing::TestWithParam<DestroyCase> {};

// XDestroyWindow from another connection ends the run with status 0, as a
// close from the window manager does; whether the window waits for events
// or draws frame after frame (which then meet the destroyed window).
TEST_P(WindowDestroyed, ByAnotherClientEndsTheRunWithStatusZero)
{
    const std::string xvfb = QUILLVIEW_XVFB;
    ASSERT_FALSE(xvfb.empty()) << "Xvfb is not installed (Debian package xvfb)";
    OwnXvfb server;
    ASSERT_TRUE(server.Start()) << "Xvfb did not start";
    const std::string dir = qvtest::TempDir(std::string("WindowDestroyed_") + GetParam().name);
    const std::string shot = dir + "/shot.png", out = dir + "/out", err = dir + "/err";

    std::vector<std::string> args = {
        QUILLVIEW_EXE, "show",    std::string(QUILLVIEW_DRAWINGS) + "/gasket.dxf",
        "--size",      "200x200", "--screenshot",
        shot};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const char* before = std::getenv("DISPLAY");
    const std::string displayBefore = before != nullptr ? before : "";
    setenv("DISPLAY", server.Display().c_str(), 1);
    const pid_t pid = fork();
    if (pid == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1);
        dup2(e, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (before != nullptr)
        setenv("DISPLAY", displayBefore.c_str(), 1);
    else
        unsetenv("DISPLAY");
    ASSERT_GT(pid, 0);
    // The screenshot is taken in the first frame, after the window is
    // watched: the window is up then.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    struct stat st;
    while (stat(shot.c_str(), &st) != 0 && waitpid(pid, nullptr, WNOHANG) == 0 &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string error;
    const bool destroyed = qvtest::DestroyWindowNamed(server.Display(), "quillview - ", &error);
    const int status = WaitFor(pid, std::chrono::seconds(60));
    EXPECT_TRUE(destroyed) << error;
    EXPECT_EQ(status, 0) << "stderr: " << ReadText(err);
    EXPECT_EQ(ReadText(err), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowDestroyed,
    ::testing::Values(DestroyCase{"Waiting", {}},
                      DestroyCase{"Drawing", {"--exit-after-frames", "1000000"}}),
    [](const ::testing::TestParamInfo<DestroyCase>& info) { return std::string(info.param.name); });

}  // namespace
