// SPDX-License-Identifier: GPL-2.0-or-later
#include "output/dxf_writer.h"

#include <dl_dxf.h>
#include <dl_writer_ascii.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "cli/memory_watch.h"
#include "entities/colors.h"
#include "read/names.h"

namespace quillview {

namespace {

// Composes a drawing as an R12 DXF in a memory file, then copies the finished bytes to a stdio
// stream. Compose has to come first: it checks that the coordinates can be written, opens the
// descriptor fd_, lets dxflib write header, tables and entities into it, and sets size_, which
// Write takes as its end. So a failure while composing leaves the output stream untouched. Counts
// and boxes gather in Written on the way, and the memory file lives as long as the DxfFile.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegrees = 180.0 / kPi;
constexpr double kLibraryTurn = 6.28318530718;  // the library's 2·PI, of 12 digits

// An arc angle of the library in degrees. The library keeps a negative
// bearing as the bearing plus its 12-digit 2·PI, 4e-13 more than a turn:
// the bearing is taken back and a whole turn added, so that the angle
// written is the bearing of the arc's end points, as read back.
double Degrees(double stored)
{
    // A bearing of -90 degrees is stored as about 4.712389; less the library's turn it is -90
    // again, and 360 makes it 270. Exactly pi stays 180.
    if (stored > kPi) return (stored - kLibraryTurn) * kDegrees + 360.0;
    return stored * kDegrees;
}

// The limit itself does not pass, nor does a NaN, since the comparison is then false.
bool Writable(double v) { return std::fabs(v) < DxfFile::kLargest; }

// Code points of valid UTF-8, one at a time.
std::uint32_t NextCodePoint(const std::string& s, std::size_t* i)
{
    const auto c = static_cast<unsigned char>(s[*i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes. E2
    // 82 AC gives 2, then 0x82, then 0x20AC.
    std::uint32_t cp = n == 1 ? c : c & (0x7Fu >> n);
    for (int k = 1; k < n && *i + static_cast<std::size_t>(k) < s.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[*i + static_cast<std::size_t>(k)]) & 0x3Fu);
    *i += static_cast<std::size_t>(n);
    return cp;
}

// The written colour of a group: BYLAYER where it is the layer's colour as
// drawn, else the nearest colour index (R12 holds no true colours). The
// last answer is kept: a layer's groups tend to share a colour.
class EntityColors {
public:
    // The layer's index becomes the colour word it has on the dark background, so that Of can
    // compare it directly with a group's word.
    explicit EntityColors(int layerAci)
        : layerWord_(ForBackground(AciColor(layerAci), Background::Dark))
    {
    }

    int Of(std::uint32_t word)
    {
        if (word == layerWord_) return kByLayer;
        // Index 0 marks that nothing is kept yet; without that test a first word of 0 would match
        // the initial lastWord_ and return 0.
        if (word != lastWord_ || lastAci_ == 0) {
            lastWord_ = word;
            lastAci_ = NearestAci(word);
        }
        return lastAci_;
    }

private:
    std::uint32_t layerWord_;
    std::uint32_t lastWord_ = 0;
    int lastAci_ = 0;
};

void WriteArc(DL_Dxf& dxf, DL_WriterA& dw, const CArc& arc, const DL_Attributes& attributes,
              Written* written)
{
    const point& c = arc.m_ptCenter;
    // The two angles of a full turn would name the same bearing, so it goes out as two half arcs:
    // from 90 degrees, 90 to 270 and 270 to 450. Direction does not matter, as the halves cover
    // the whole circle.
    if (IsFullTurn(arc)) {
        const double a = Degrees(arc.m_dStAngle);
        dxf.writeArc(dw, DL_ArcData(c.x, c.y, c.z, arc.m_dRadius, a, a + 180.0), attributes);
        dxf.writeArc(dw, DL_ArcData(c.x, c.y, c.z, arc.m_dRadius, a + 180.0, a + 360.0),
                     attributes);
        // Two arcs in the file, but one split circle.
        written->arcs += 2;
        ++written->split;
        return;
    }
    // DXF arcs turn counter-clockwise from the first angle to the second.
    const bool ccw = arc.m_nDir >= 0;
    // A clockwise arc has its ends swapped: from 90 down to 0 it is written as 0 to 90, the same
    // points.
    const double from = Degrees(ccw ? arc.m_dStAngle : arc.m_dEndAngle);
    const double to = Degrees(ccw ? arc.m_dEndAngle : arc.m_dStAngle);
    dxf.writeArc(dw, DL_ArcData(c.x, c.y, c.z, arc.m_dRadius, from, to), attributes);
    ++written->arcs;
}

}  // namespace

std::string DxfName(const std::string& utf8)
{
    // NextCodePoint trusts the lead byte for the length, so the name is made valid before it is
    // decoded.
    const std::string valid = ValidUtf8(utf8);
    std::string out;
    out.reserve(valid.size());
    char escape[16];
    const auto put = [&](std::uint32_t unit) {
        std::snprintf(escape, sizeof escape, "\\U+%04X", static_cast<unsigned>(unit));
        out += escape;
    };
    for (std::size_t i = 0; i < valid.size();) {
        const std::uint32_t cp = NextCodePoint(valid, &i);
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x10000) {
            put(cp);
        } else {
            // Four hex digits hold 16 bits, so higher code points become a surrogate pair: U+1F600
            // leaves 0xF600, giving D83D and DE00.
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

DxfFile::~DxfFile()
{
    if (fd_ >= 0) close(fd_);
}

DxfFile::Composed DxfFile::Compose(const Drawing& drawing, const Scene& scene, const Extent& extent,
                                   double closeTolerance, Written* written, std::string* error)
{
    *written = Written{};
    written->format = "DXF";
    // Every point written lies within the extent; a centre within its
    // radius of its arc's ends.
    bool writable =
        extent.empty || (Writable(extent.xmin) && Writable(extent.xmax) && Writable(extent.ymin) &&
                         Writable(extent.ymax) && Writable(extent.zmin) && Writable(extent.zmax));
    // The extent does not bound centres: a flat arc with a chord of 10 and a rise of 0.001 has a
    // radius of about 12500. Hence each arc's centre and radius are tested too.
    for (const LayerObjects& layer : scene.layers)
        ForEachGroup(layer, [&](const CCurveGroop* group, std::size_t) {
            for (POSITION pos = group->m_list.GetHeadPosition(); pos != nullptr;) {
                const auto* member = static_cast<const CBaseEl*>(group->m_list.GetNext(pos));
                if (member->m_nType != quillform::kArcType) continue;
                const auto* arc = static_cast<const CArc*>(member);
                writable = writable && Writable(arc->m_dRadius) && Writable(arc->m_ptCenter.x) &&
                           Writable(arc->m_ptCenter.y) && Writable(arc->m_ptCenter.z);
            }
        });
    if (!writable) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "coordinates so large that dxflib's writer cannot write them (it writes "
                      "numbers below %g)",
                      kLargest);
        *error = text;
        return Composed::kTooLarge;
    }
    fd_ = memfd_create("quillview-dxf", MFD_CLOEXEC);
    if (fd_ < 0) {
        if (errno == ENOMEM) throw std::bad_alloc();
        *error = std::string("cannot make the memory file the DXF is composed in: ") +
                 std::strerror(errno);
        return Composed::kNoMemoryFile;
    }
    char name[32];
    // dxflib opens its output by file name; this path leads it to the same memory file that fd_
    // holds.
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", fd_);
    DL_Dxf dxf;
    const std::unique_ptr<DL_WriterA> dw(dxf.out(name, DL_Codes::AC1009));
    // Comes before the null test, so that want of memory is not reported as a missing /proc.
    ThrowIfAllocationFailed();
    if (dw == nullptr) {
        *error = std::string("cannot open the memory file the DXF is composed in as ") + name +
                 " (is /proc mounted?)";
        return Composed::kNoMemoryFile;
    }

    // writeHeader leaves the HEADER section open, so the extents can still be added before
    // sectionEnd closes it.
    dxf.writeHeader(*dw);
    if (!extent.empty) {
        dw->dxfString(9, "$EXTMIN");
        dw->coord(10, extent.xmin, extent.ymin, extent.zmin);
        dw->dxfString(9, "$EXTMAX");
        dw->coord(10, extent.xmax, extent.ymax, extent.zmax);
    }
    dw->sectionEnd();

    // Layer names as written, "0" first, as every DXF file has it.
    std::vector<std::string> names;
    // Kept in step with drawing.layers by index; the layer table and the entities both take their
    // names here, so they match.
    names.reserve(drawing.layers.size());
    for (const Layer& layer : drawing.layers) names.push_back(DxfName(layer.name));
    bool zeroDrawn = false;
    for (const Layer& layer : drawing.layers) zeroDrawn = zeroDrawn || layer.name == "0";
    dw->sectionTables();
    dw->tableLinetypes(1);
    dxf.writeLinetype(*dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    dw->tableEnd();
    // The count includes the added "0": layers A and B alone give 3.
    dw->tableLayers(static_cast<int>(drawing.layers.size() + (zeroDrawn ? 0 : 1)));
    if (!zeroDrawn)
        dxf.writeLayer(*dw, DL_LayerData("0", 0), DL_Attributes("", 7, -1, "CONTINUOUS", 1.0));
    for (std::size_t i = 0; i < drawing.layers.size(); ++i)
        dxf.writeLayer(*dw, DL_LayerData(names[i], 0),
                       DL_Attributes("", drawing.layers[i].color.aci, -1, "CONTINUOUS", 1.0));
    dw->tableEnd();
    dw->sectionEnd();

    dw->sectionEntities();
    GroupPath path;
    // Scene and drawing layers are paired by index, and the loop ends with the shorter list.
    for (std::size_t i = 0; i < scene.layers.size() && i < drawing.layers.size(); ++i) {
        EncircleBox box = quillform::EmptyBox();
        EntityColors colors(drawing.layers[i].color.aci);
        ForEachGroup(scene.layers[i], [&](const CCurveGroop* group, std::size_t) {
            BuildGroupPath(*group, closeTolerance, &path);
            // Added before the empty test, so that a group with nothing to write still reports
            // what was left out.
            written->leftOut += path.leftOut;
            if (path.steps.empty()) return;
            ++written->groups;
            const DL_Attributes attributes(names[i], colors.Of(group->m_color), -1, "BYLAYER", 1.0);
            for (const PathStep& step : path.steps) {
                IncludeStep(step, &box);
                if (step.arc != nullptr) {
                    WriteArc(dxf, *dw, *step.arc, attributes, written);
                } else {
                    dxf.writeLine(*dw,
                                  DL_LineData(step.start.x, step.start.y, step.start.z, step.end.x,
                                              step.end.y, step.end.z),
                                  attributes);
                    ++written->lines;
                }
            }
        });
        // Pushed even when nothing was drawn, so that boxes[i] belongs to layer i.
        written->boxes.push_back(box);
    }
    dw->sectionEnd();
    dw->dxfEOF();
    // Closing flushes the stream's buffer; measured earlier, the size could miss the tail of the
    // file.
    dw->close();
    // The streams answer a failed allocation with a stream error; a memory
    // file fails to grow only for want of memory.
    ThrowIfAllocationFailed();
    if (dw->openFailed()) throw std::bad_alloc();
    size_ = lseek(fd_, 0, SEEK_END);
    if (size_ < 0) throw std::bad_alloc();
    return Composed::kDone;
}

BodyResult DxfFile::Write(std::FILE* file) noexcept
{
    BodyResult r;
    char buffer[1 << 16];
    for (off_t at = 0; at < size_;) {
        // Reading at an explicit offset makes the descriptor's position, left at the end by
        // Compose, irrelevant.
        const ssize_t n = pread(fd_, buffer, sizeof buffer, at);
        if (n <= 0) {
            // A read of 0 bytes before size_ is an unexpected end and sets no errno, hence EIO.
            r.error = n < 0 && errno != 0 ? errno : EIO;
            return r;
        }
        // Bytes accepted here may still sit in the stdio buffer, so the caller learns of a late
        // write error only on flushing or closing.
        if (std::fwrite(buffer, 1, static_cast<std::size_t>(n), file) !=
            static_cast<std::size_t>(n)) {
            r.error = errno != 0 ? errno : EIO;
            return r;
        }
        // Advances by what was read, so a short read just continues: 100000 bytes may come as
        // 65536 and 34464.
        at += n;
    }
    return r;
}

}  // namespace quillview
