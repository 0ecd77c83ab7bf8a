// SPDX-License-Identifier: MIT
// What the command line answers besides drawing: the usage and the version,
// on stdout with status 0, wherever the option stands.
#include <gtest/gtest.h>

#include <algorithm>

#include "quillview_test_support.h"

namespace {

// "quillview MAJOR.MINOR.PATCH\n"
bool IsVersionLine(const std::string& s)
{
    const std::string head = "quillview ";
    if (s.rfind(head, 0) != 0 || s.size() < head.size() + 6 || s.back() != '\n') return false;
    const std::string v = s.substr(head.size(), s.size() - head.size() - 1);
    return std::count(v.begin(), v.end(), '.') == 2 && v.front() != '.' && v.back() != '.' &&
           v.find("..") == std::string::npos && std::all_of(v.begin(), v.end(), [](char c) {
               return c == '.' || (c >= '0' && c <= '9');
           });
}

TEST(CommandLine, HelpPrintsTheUsageAndSucceeds)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--help"},           {"-h"},
        {"render", "--help"}, {"show", "-h"},
        {"convert", "-h"},    {"render", "no.dxf", "--bad", "-h"}};
    for (const auto& args : cases) {
        const qvtest::Run run = qvtest::Quillview(args);
        EXPECT_EQ(run.status, 0) << args.back() << ": " << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("usage: quillview render", 0), 0u) << run.out;
        // The commands, the limits and the exit statuses are in it.
        for (const char* part :
             {"quillview show", "quillview convert", "--version", "4096", "3 out of memory"})
            EXPECT_NE(run.out.find(part), std::string::npos) << part;
    }
}

TEST(CommandLine, VersionPrintsOneLineAndSucceeds)
{
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--version"}, {"render", "--version"}}) {
        const qvtest::Run run = qvtest::Quillview(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(IsVersionLine(run.out)) << run.out;
    }
}

}  // namespace
