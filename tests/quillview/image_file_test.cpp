// SPDX-License-Identifier: MIT
// How the image, or the converted drawing, reaches its path: an unnamed
// file in the target's folder that is put in place only when complete, so
// that a run killed while it writes leaves nothing; a named temporary file
// where the file system makes no unnamed files. A preload library (write_faults.cpp) kills the
// program at its fsync, when the image is written and not yet in place, or refuses unnamed files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quillview_test_support.h"

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether the file system of dir makes unnamed files.
bool MakesUnnamedFiles(const std::string& dir)
{
    const int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    close(fd);
    return true;
}

struct FileCase {
    const char* name;
    bool unnamed;          // the file system makes unnamed files (else they are refused)
    bool kill;             // killed at the fsync
    bool previous;         // an image is at the path already
    bool linkable = true;  // an unnamed file can be linked in (else linkat fails)
    bool convert = false;  // quillview convert writing a DXF file, else render a PNG
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class ImageFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(ImageFile, InPlaceOnlyWhenCompleteAndNothingLeftWhenKilled)
{
    const FileCase& c = GetParam();
    const std::string dir = qvtest::TempDir(std::string("ImageFile_") + c.name);
    const std::string name = c.convert ? "drawing.dxf" : "image.png";
    const std::string outDir = dir + "/out", out = outDir + "/" + name;
    const std::string report = dir + "/fsync_of";
    ASSERT_EQ(mkdir(outDir.c_str(), 0755), 0);
    if (c.unnamed && !MakesUnnamedFiles(outDir))
        GTEST_SKIP() << "this file system makes no unnamed files (O_TMPFILE)";
    if (c.previous) qvtest::WriteFile(out, "the previous file");

    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanBefore = asan != nullptr ? asan : "";
    setenv("ASAN_OPTIONS", (asanBefore + ":verify_asan_link_order=0").c_str(), 1);
    setenv("LD_PRELOAD", QUILLVIEW_WRITE_FAULTS, 1);
    if (!c.unnamed) setenv("QUILLVIEW_NO_TMPFILE", "1", 1);
    if (!c.linkable) setenv("QUILLVIEW_NO_LINKAT", "1", 1);
    if (c.kill) setenv("QUILLVIEW_KILL_AT_FSYNC", report.c_str(), 1);
    const mode_t mask = umask(022);
    const qvtest::Run run = c.convert ? qvtest::Quillview({"convert", "-o", out})
                                      : qvtest::Quillview({"render", "-o", out, "--size", "64x48"});
    umask(mask);
    unsetenv("QUILLVIEW_KILL_AT_FSYNC");
    unsetenv("QUILLVIEW_NO_TMPFILE");
    unsetenv("QUILLVIEW_NO_LINKAT");
    unsetenv("LD_PRELOAD");
    setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);

    const std::vector<std::string> left = qvtest::ListDir(outDir);
    if (c.kill) {
        EXPECT_EQ(run.status, -1) << "not killed: " << run.err;
        // The file the image was written to when it was killed: unnamed, or
        // the named temporary file beside the target.
        const std::string written = ReadText(report);
        EXPECT_EQ(written.rfind(outDir + "/", 0), 0u) << written;
        if (c.unnamed) {
            EXPECT_EQ(written.substr(written.size() - 10), " (deleted)") << written;
            EXPECT_EQ(left,
                      c.previous ? std::vector<std::string>{name} : std::vector<std::string>{});
        } else {
            // What the unnamed file is for: a named one stays behind.
            ASSERT_EQ(left.size(), c.previous ? 2u : 1u);
            EXPECT_EQ(left.back().rfind(name + ".tmp.", 0), 0u) << left.back();
            EXPECT_EQ(outDir + "/" + left.back(), written);
        }
        if (c.previous) {
            EXPECT_EQ(ReadText(out), "the previous file");
        }
        return;
    }
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(left, std::vector<std::string>{name});
    if (c.convert) {
        const std::string text = ReadText(out);
        EXPECT_EQ(text.rfind("999\n", 0), 0u) << text.substr(0, 40);
        const std::string end = "  0\nEOF\n";
        EXPECT_EQ(text.substr(text.size() - std::min(text.size(), end.size())), end);
    } else {
        qvtest::Image image;
        EXPECT_TRUE(qvtest::ReadPng(out, &image));
        EXPECT_EQ(image.width, 64);
    }
    struct stat st;
    ASSERT_EQ(stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u) << std::oct << (st.st_mode & 07777);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFile,
    ::testing::Values(FileCase{"UnnamedKilled", true, true, false},
                      FileCase{"UnnamedKilledOverAPreviousImage", true, true, true},
                      FileCase{"Unnamed", true, false, false},
                      FileCase{"UnnamedOverAPreviousImage", true, false, true},
                      FileCase{"NamedKilled", false, true, false},
                      FileCase{"NamedKilledOverAPreviousImage", false, true, true},
                      FileCase{"Named", false, false, false},
                      FileCase{"NamedOverAPreviousImage", false, false, true},
                      // Written unnamed, then again through a named file.
                      FileCase{"UnnamedNotLinkable", true, false, false, false},
                      FileCase{"UnnamedNotLinkableOverAPreviousImage", true, false, true, false},
                      // The converted drawing goes the same way.
                      FileCase{"ConvertUnnamedKilled", true, true, false, true, true},
                      FileCase{"ConvertUnnamedOverAPreviousFile", true, false, true, true, true},
                      FileCase{"ConvertNamedKilledOverAPreviousFile", false, true, true, true,
                               true}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

}  // namespace
