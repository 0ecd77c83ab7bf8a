// SPDX-License-Identifier: GPL-2.0-or-later
// The command line.
#pragma once

#include <string>
#include <vector>

namespace quillview {

struct Selection {
    std::string layer;
    int group = 0;  // 1-based; 0 selects every group of the layer
};

// The largest image side: the largest offscreen surface (and window) Mesa's
// software drivers make.
constexpr int kMaxImageSide = 4096;

struct Options {
    bool help = false;     // --help or -h: print the usage, nothing else
    bool version = false;  // --version: print the version, nothing else
    std::string command;   // "render", "show" or "convert"
    std::string file;      // empty: the bracket sample
    std::string output;
    std::string format;  // convert: "dxf" or "svg", by the output's name
    int width = 800, height = 600;
    std::vector<Selection> select;
    double zoom = 1.0;
    bool hasCenter = false;
    double centerX = 0.0, centerY = 0.0;
    double tessellate = 0.0;  // 0: no overlay
    double tolerance = 0.0;   // curve fitting, drawing units; 0: the default
    bool json = false;
    std::string module;
    // show only: scripted runs for tests and demos
    std::string screenshot;
    std::string keys;
    int exitAfterFrames = 0;
};

// Checks every option and its limits, so that a run refuses bad arguments
// before it reads anything. False with a one-line message in *error.
bool ParseOptions(int argc, char** argv, Options* options, std::string* error);

const char* UsageText();
const char* VersionText();

}  // namespace quillview
