// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing as quillview holds it after chaining, written as DXF R12 of
// LINE and ARC entities only, through dxflib's writer: every layer in the
// LAYER table with its colour, then every layer's groups in chained order,
// each group's elements in path order. Coordinates are the library's own
// members: a line's ends, an arc's centre, radius and angles. An arc runs
// counter-clockwise in DXF, so a clockwise one is written from its end to
// its start; a full turn, which an ARC's two angles cannot tell from no
// turn, is written as two half turns.
#pragma once

#include <string>
#include <sys/types.h>

#include "entities/drawing.h"
#include "output/group_path.h"
#include "output/safe_file.h"
#include "output/view_fit.h"
#include "scene/scene.h"

namespace quillview {

class DxfFile : public FileBody {
public:
    DxfFile() = default;
    ~DxfFile() override;
    DxfFile(const DxfFile&) = delete;
    DxfFile& operator=(const DxfFile&) = delete;

    enum class Composed {
        kDone,
        kTooLarge,      // a number beyond what dxflib's writer can write
        kNoMemoryFile,  // the machine gives no memory file to compose in
    };

    // Composes the file in memory, ready to be written: dxflib's writer
    // writes to a file it opens by name, here a memory file's name under
    // /proc/self/fd. extent: the drawing's box; closeTolerance: the chaining
    // tolerance. Anything but kDone comes with the reason in *error. Throws
    // std::bad_alloc when memory runs out.
    Composed Compose(const Drawing& drawing, const Scene& scene, const Extent& extent,
                     double closeTolerance, Written* written, std::string* error);

    // dxflib's writer prints each number with 16 decimals into 256 bytes:
    // a magnitude from 1e237 up would overrun them.
    static constexpr double kLargest = 1e236;

    BodyResult Write(std::FILE* file) noexcept override;

private:
    int fd_ = -1;
    off_t size_ = 0;
};

// A layer name for a DXF file that names no code page: ASCII as it is,
// every other character as \U+XXXX (a pair of them beyond U+FFFF), as
// quillview and other readers decode it.
std::string DxfName(const std::string& utf8);

}  // namespace quillview
