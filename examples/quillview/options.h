// The command line.
#pragma once

#include <string>
#include <vector>

namespace quillview {

struct Selection {
    std::string layer;
    int group = 0;  // 1-based; 0 selects every group of the layer
};

struct Options {
    std::string command;  // "render" or "show"
    std::string file;     // empty: the bracket sample
    std::string output;
    int width = 800, height = 600;
    std::vector<Selection> select;
    double zoom = 1.0;
    bool hasCenter = false;
    double centerX = 0.0, centerY = 0.0;
    double tessellate = 0.0;  // 0: no overlay
    bool json = false;
    std::string module;
    // show only: scripted runs for tests and demos
    std::string screenshot;
    std::string keys;
    int exitAfterFrames = 0;
};

// False with a one-line message in *error.
bool ParseOptions(int argc, char** argv, Options* options, std::string* error);

const char* UsageText();

}  // namespace quillview
