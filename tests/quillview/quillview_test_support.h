// SPDX-License-Identifier: MIT
// Running quillview, writing DXF test drawings and reading PNGs back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvtest {

struct Run {
    int status = -1;  // exit status, or -1 when killed by a signal
    std::string out, err;
};

// Runs the program with args (no shell). Stdout and stderr are captured.
Run RunProgram(const std::string& program, const std::vector<std::string>& args);
Run Quillview(const std::vector<std::string>& args);

// A fresh, empty folder for one test, of this process alone; removed when
// the process ends.
std::string TempDir(const std::string& name);
void WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
std::vector<std::string> ListDir(const std::string& dir);

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // top row first

    std::uint32_t At(int x, int y) const;  // 0xRRGGBB; x from the left, y from the top
};
bool ReadPng(const std::string& path, Image* image);

// Minimal ASCII DXF text, built entity by entity.
class Dxf {
public:
    Dxf& Layer(const std::string& name, int aci);
    Dxf& Line(const std::string& layer, double x1, double y1, double x2, double y2, int aci = 256);
    Dxf& Arc(const std::string& layer, double cx, double cy, double r, double a1, double a2,
             int aci = 256);
    Dxf& Circle(const std::string& layer, double cx, double cy, double r, int aci = 256,
                int rgb = -1);
    // (x, y, bulge) triples.
    Dxf& Polyline(const std::string& layer, const std::vector<double>& xyb, bool closed,
                  int aci = 256);
    Dxf& Raw(const std::string& pairs);  // already formatted code/value lines
    std::string Text() const;

private:
    std::string layers_, entities_;
    int layerCount_ = 0;
};

std::string Num(double v);

// The world-to-pixel mapping quillview uses for a drawing of this extent
// fitted into width x height (5% margin, aspect kept).
struct Fit {
    double cx, cy, scale;
    int width, height;
    // Pixel column and row (from the top) of a world point.
    int Px(double x) const;
    int Py(double y) const;
};
Fit FitFor(double xmin, double ymin, double xmax, double ymax, int width, int height);

// True when some pixel within radius of (px, py) has colour rgb, at full
// strength or, where an anti-aliased edge covers the pixel only in part,
// blended with the black background at a coverage of at least half: each
// component k times rgb's, one k from 1/2 to 1.
bool ColorNear(const Image& image, int px, int py, std::uint32_t rgb, int radius = 2);

// True when pixel value has colour rgb as ColorNear means it.
bool CoveredBy(std::uint32_t value, std::uint32_t rgb);

}  // namespace qvtest
