// The drawing as the host reads it, before any module object exists.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "quillform/point.h"

namespace quillview {

enum class ElementKind { Line, Arc };

struct Element {
    ElementKind kind = ElementKind::Line;
    point start{0.0, 0.0, 0.0};
    point end{0.0, 0.0, 0.0};
    // Arcs only.
    point center{0.0, 0.0, 0.0};
    double radius = 0.0;
    bool ccw = true;
    double startAngle = 0.0;  // bearing of start about the centre, radians
    double sweep = 0.0;       // signed: positive counter-clockwise; 2 pi for a full circle
    std::uint32_t color = 0;  // 0x00BBGGRR
};

struct Layer {
    std::string name;
    std::vector<Element> elements;  // in the order of the file
};

struct Drawing {
    std::string file;
    std::vector<Layer> layers;                // in order of first use
    std::map<std::string, int> unsupported;   // entity name -> count
    std::map<std::string, int> degenerate;    // what was skipped -> count

    int UnsupportedCount() const;
    int DegenerateCount() const;
    std::size_t ElementCount() const;
};

}  // namespace quillview
