// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing as the host reads it, before any module object exists.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "entities/colors.h"
#include "entities/curve_records.h"
#include "entities/line_weights.h"
#include "quillform/point.h"

namespace quillview {

enum class ElementKind : std::uint8_t { Line, Arc };

// The small members first, so that they share one word: a drawing holds a
// million of these while it is read.
struct Element {
    ElementKind kind = ElementKind::Line;
    bool ccw = true;  // arcs only
    // Hundredths of a millimetre, resolved (0..211), or kDefaultWeight.
    std::uint8_t weight = kDefaultWeight;
    std::uint32_t color = 0;  // 0x00BBGGRR
    point start{0.0, 0.0, 0.0};
    point end{0.0, 0.0, 0.0};
    // Arcs only.
    point center{0.0, 0.0, 0.0};
    double radius = 0.0;
    double startAngle = 0.0;  // bearing of start about the centre, radians
    double sweep = 0.0;       // signed: positive counter-clockwise; 2 pi for a full circle
};
// The weight sits in the bytes before the colour that alignment leaves
// free: a million elements take no more room for it.
static_assert(sizeof(Element) == 4 + sizeof(std::uint32_t) + 3 * sizeof(point) + 3 * sizeof(double),
              "Element grew");

// A filled area drawn beneath the lines: closed loops of points in the
// drawing's x-y plane (curved edges already flattened), filled by the
// odd-even rule or, where the entity asks for it, the non-zero rule.
// A background fill (WIPEOUT) is painted in the background colour.
struct Fill {
    std::uint32_t color = 0;  // 0x00BBGGRR
    bool nonzero = false;
    bool background = false;
    std::vector<std::vector<point>> loops;
};

// A point drawn as a dot (POINT in its default display mode).
struct DrawnPoint {
    point at{0.0, 0.0, 0.0};
    std::uint32_t color = 0;  // 0x00BBGGRR
};

// An XLINE or RAY in world coordinates, waiting for the drawing's box.
struct PlacedRay {
    point base{0.0, 0.0, 0.0};
    point direction{1.0, 0.0, 0.0};
    bool both = false;
    std::uint32_t color = 0;  // 0x00BBGGRR
    std::size_t layer = 0;    // index into Drawing::layers
};

// The POINT entities drawn (each block copy's counted): as dots, or as the
// symbol that $PDMODE asks for, of the size given (drawing units).
struct PointTally {
    int drawn = 0, dots = 0;
    int mode = 0;
    double size = 0.0;  // 0 where only dots are drawn
};

struct Layer {
    std::string name;
    std::vector<Element> elements;  // in the order of the file
    DxfColor color{7, -1};          // as its LAYER table entry gives it
    std::vector<Fill> fills;        // in the order of the file
    std::vector<DrawnPoint> dots;   // in the order of the file
};

// What text became: the TEXT, ATTRIB, ATTDEF and MTEXT entities drawn
// (each block copy's counted), their characters (spaces not counted), the
// strokes drawn for them and the characters that no font has, drawn as
// boxes.
struct TextTally {
    int entities = 0, characters = 0, strokes = 0, missing = 0;
    void Add(const TextTally& t)
    {
        entities += t.entities;
        characters += t.characters;
        strokes += t.strokes;
        missing += t.missing;
    }
};

struct Drawing {
    std::string file;
    std::vector<Layer> layers;               // in order of first use
    std::map<std::string, int> unsupported;  // entity name -> count
    std::map<std::string, int> degenerate;   // what was skipped -> count
    // Everything counted in the two maps above, by the entity it came from.
    std::map<std::string, int> notDrawnByType;
    int inserts = 0;                  // block copies expanded (INSERT and DIMENSION)
    int hidden = 0;                   // entities on layers that are off or frozen
    int paperSpace = 0;               // entities of paper space
    bool limitReached = false;        // expansion stopped at the element limit
    std::vector<CurveRecord> curves;  // read, waiting to be fitted
    FitTally fitted;                  // what fitting made of them
    TextTally text;                   // what text was drawn as
    std::vector<PlacedRay> rays;      // read, waiting to be cut to the box
    PointTally points;                // what the POINT entities were drawn as
    LineWeights lineWeights;          // $LWDISPLAY and $LWDEFAULT
    // Model-space entities held whole until the file was read (block
    // references that came before their block, and what follows them); the
    // others were expanded as they arrived.
    std::size_t heldModel = 0;
    // Why the file holds only part of the drawing (it ends without its EOF
    // marker); empty when it is whole.
    std::string partial;
    int cutValues = 0;  // text values cut to what the DXF library reads

    int UnsupportedCount() const;
    int DegenerateCount() const;
    std::size_t ElementCount() const;
};

}  // namespace quillview
