// SPDX-License-Identifier: MIT
#include "scale_drawing.h"

#include <dl_dxf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace quillbench {

namespace {

// Generates DXF drawings of many small closed outlines, by one of two routes: group codes printed
// straight through stdio, or dxflib's writer. The entry point turns the wanted element count into
// a slot count, and the layout picks the route. On the grid layouts both routes number the slots
// row by row and take the layer from the slot number modulo four, so neighbours in a row differ in
// layer. Either route writes any tables before the entities.
constexpr const char* kLayers[] = {"SLOT0", "SLOT1", "SLOT2", "SLOT3"};

// Colour 256 is DXF's number for "by layer", so with the BYLAYER line type an entity takes its
// look from its layer's table entry.
DL_Attributes ByLayer(const char* layer) { return DL_Attributes(layer, 256, -1, -1, "BYLAYER"); }

// Rounding the root up gives a grid with at least as many columns as rows: 10 slots make 4 columns
// and 3 rows. The count must be at least 1, since callers divide by the result.
long SlotColumns(long slots)
{
    return static_cast<long>(std::ceil(std::sqrt(static_cast<double>(slots))));
}

// The lean layouts: one group code and its value a line, integers only.
bool WriteLean(const std::string& path, long slots, bool layerTable)
{
    // Binary mode keeps each line end a bare newline on every platform.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    if (layerTable) {
        std::fprintf(f, "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n4\n");
        for (int i = 0; i < 4; ++i)
            std::fprintf(f, "0\nLAYER\n2\n%s\n70\n0\n62\n%d\n6\nCONTINUOUS\n", kLayers[i], i + 1);
        std::fprintf(f, "0\nENDTAB\n0\nENDSEC\n");
    }
    std::fprintf(f, "0\nSECTION\n2\nENTITIES\n");
    // The aligned grid: slots 6 long and 2 wide, 10 apart.
    const long columns = SlotColumns(slots);
    for (long s = 0; s < slots; ++s) {
        // With 4 columns, slot 6 is in column 2 of row 1, so x = 20 and y = 10.
        const long x = s % columns * 10, y = s / columns * 10;
        const char* layer = kLayers[s % 4];
        std::fprintf(f, "0\nLINE\n8\n%s\n10\n%ld\n20\n%ld\n11\n%ld\n21\n%ld\n", layer, x, y - 1,
                     x + 6, y - 1);
        // DXF arcs run counterclockwise, so 270 to 90 passes through 0 and bulges right, joining
        // the lower side's end to the upper side's start.
        std::fprintf(f, "0\nARC\n8\n%s\n10\n%ld\n20\n%ld\n40\n1\n50\n270\n51\n90\n", layer, x + 6,
                     y);
        std::fprintf(f, "0\nLINE\n8\n%s\n10\n%ld\n20\n%ld\n11\n%ld\n21\n%ld\n", layer, x + 6, y + 1,
                     x, y + 1);
        std::fprintf(f, "0\nARC\n8\n%s\n10\n%ld\n20\n%ld\n40\n1\n50\n90\n51\n270\n", layer, x, y);
    }
    std::fprintf(f, "0\nENDSEC\n0\nEOF\n");
    // The error flag has to be read while the stream is still open.
    const bool written = std::ferror(f) == 0;
    // fclose comes first in the condition so that the file is closed even after a failed write; it
    // also reports a failure to flush the last buffered data.
    return std::fclose(f) == 0 && written;
}

}  // namespace

bool WriteSlotDrawing(const std::string& path, long elements, SlotLayout layout)
{
    // One entity a slot piece, or a square side: about `elements` in all.
    const long slots = std::max(1L, elements / 4);
    if (layout == SlotLayout::Lean || layout == SlotLayout::LeanWithLayers)
        return WriteLean(path, slots, layout == SlotLayout::LeanWithLayers);
    DL_Dxf dxf;
    std::unique_ptr<DL_WriterA> dw(dxf.out(path.c_str(), DL_Codes::AC1015));
    if (!dw) return false;
    dxf.writeHeader(*dw);
    dw->sectionEnd();
    dw->sectionTables();
    dxf.writeVPort(*dw);
    dw->tableLinetypes(1);
    dxf.writeLinetype(*dw, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    dw->tableEnd();
    // Layer 0 and the four slot layers.
    dw->tableLayers(5);
    dxf.writeLayer(*dw, DL_LayerData("0", 0), DL_Attributes("", 7, 100, "CONTINUOUS", 1.0));
    for (int i = 0; i < 4; ++i)
        dxf.writeLayer(*dw, DL_LayerData(kLayers[i], 0),
                       DL_Attributes("", i + 1, 100, "CONTINUOUS", 1.0));
    dw->tableEnd();
    dxf.writeBlockRecord(*dw);
    dw->tableEnd();
    dw->sectionEnd();
    dw->sectionEntities();

    if (layout == SlotLayout::Coincident) {
        // The unit square, again and again, its sides in order around it.
        const DL_Attributes a = ByLayer(kLayers[0]);
        for (long s = 0; s < slots; ++s) {
            dxf.writeLine(*dw, DL_LineData(0.0, 0.0, 0.0, 1.0, 0.0, 0.0), a);
            dxf.writeLine(*dw, DL_LineData(1.0, 0.0, 0.0, 1.0, 1.0, 0.0), a);
            dxf.writeLine(*dw, DL_LineData(1.0, 1.0, 0.0, 0.0, 1.0, 0.0), a);
            dxf.writeLine(*dw, DL_LineData(0.0, 1.0, 0.0, 0.0, 0.0, 0.0), a);
        }
    } else {
        // A square grid of slots 6 long and 2 wide, 10 apart; Staggered
        // shifts row r by r / rows of the pitch, so every row has x values of
        // its own.
        const long columns = SlotColumns(slots);
        const double length = 6.0, r = 1.0, pitch = 10.0;
        for (long s = 0; s < slots; ++s) {
            const long row = s / columns, col = s % columns;
            // Row 2 of a 4-column grid moves by 10 * 2 / 4 = 5. The row number stays below the
            // column count, so the shift is always less than one pitch.
            const double shift = layout == SlotLayout::Staggered ? pitch * row / columns : 0.0;
            const double x = col * pitch + shift, y = row * pitch;
            const DL_Attributes a = ByLayer(kLayers[s % 4]);
            dxf.writeLine(*dw, DL_LineData(x, y - r, 0.0, x + length, y - r, 0.0), a);
            dxf.writeArc(*dw, DL_ArcData(x + length, y, 0.0, r, 270.0, 90.0), a);
            dxf.writeLine(*dw, DL_LineData(x + length, y + r, 0.0, x, y + r, 0.0), a);
            dxf.writeArc(*dw, DL_ArcData(x, y, 0.0, r, 90.0, 270.0), a);
        }
    }
    dw->sectionEnd();
    dxf.writeObjects(*dw);
    dxf.writeObjectsEnd(*dw);
    dw->dxfEOF();
    dw->close();
    return true;
}

}  // namespace quillbench
