#include "dxf_reader.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <exception>
#include <unordered_map>

#include "colors.h"
#include "dxf_check.h"

namespace quillview {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kByLayer = 256;

double Bearing(const point& p, const point& c)
{
    return std::atan2(p.y - c.y, p.x - c.x);
}

// Builds the model from the DXF library's callbacks. The library announces
// each entity's name (a group 0 pair) before it hands over the entity that
// the name ends, so the entity being handed over is the one named before.
class Reader : public DL_CreationAdapter {
public:
    explicit Reader(Drawing* drawing) : drawing_(drawing) {}

    void processCodeValuePair(unsigned int code, const std::string& value) override
    {
        if (code == 0) {
            previous_ = current_;
            current_ = value;
            previousInEntities_ = currentInEntities_;
            currentInEntities_ = section_ == "ENTITIES" && value != "ENDSEC";
            if (currentInEntities_ && !IsHandled(value)) ++drawing_->unsupported[value];
            if (value == "SECTION") expectSection_ = true;
            if (value == "ENDSEC") section_.clear();
        } else if (code == 2 && expectSection_) {
            section_ = value;
            expectSection_ = false;
        } else {
            expectSection_ = false;
        }
    }

    void addLayer(const DL_LayerData& data) override
    {
        // A negative colour number marks the layer as off; its colour is the
        // magnitude.
        const int aci = std::abs(attributes.getColor());
        const int rgb = attributes.getColor24();
        layerColor_[data.name] = rgb >= 0 ? TrueColor(rgb) : AciColor(aci);
    }

    void addLine(const DL_LineData& d) override
    {
        if (!InModelEntities()) return;
        Element e;
        e.kind = ElementKind::Line;
        e.start = point{d.x1, d.y1, d.z1};
        e.end = point{d.x2, d.y2, d.z2};
        AddLine(e, "zero-length LINE");
    }

    void addArc(const DL_ArcData& d) override
    {
        if (!InModelEntities()) return;
        // DXF arcs run counter-clockwise from angle1 to angle2, in degrees.
        if (!(d.radius > 0.0)) return Skip("ARC of radius 0 or less");
        if (d.angle1 == d.angle2) return Skip("ARC of zero sweep");
        const double a1 = d.angle1 * (kPi / 180.0), a2 = d.angle2 * (kPi / 180.0);
        Element e;
        e.kind = ElementKind::Arc;
        e.center = point{d.cx, d.cy, d.cz};
        e.radius = d.radius;
        e.start = point{d.cx + d.radius * std::cos(a1), d.cy + d.radius * std::sin(a1), d.cz};
        e.end = point{d.cx + d.radius * std::cos(a2), d.cy + d.radius * std::sin(a2), d.cz};
        e.ccw = true;
        AddArc(e);
    }

    void addCircle(const DL_CircleData& d) override
    {
        if (!InModelEntities()) return;
        if (!(d.radius > 0.0)) return Skip("CIRCLE of radius 0 or less");
        // One full counter-clockwise turn from the point at bearing 0.
        Element e;
        e.kind = ElementKind::Arc;
        e.center = point{d.cx, d.cy, d.cz};
        e.radius = d.radius;
        e.start = e.end = point{d.cx + d.radius, d.cy, d.cz};
        e.ccw = true;
        AddArc(e);
    }

    void addPolyline(const DL_PolylineData& data) override
    {
        FinishPolyline();
        // Old-style POLYLINE entities arrive here too; they are counted as
        // unsupported by name and their vertices ignored.
        inPolyline_ = InModelEntities() && previous_ == "LWPOLYLINE";
        closed_ = (data.flags & 1) != 0;
        vertices_.clear();
    }

    void addVertex(const DL_VertexData& v) override
    {
        if (inPolyline_) vertices_.push_back(v);
    }

    void endEntity() override { FinishPolyline(); }
    void endSequence() override { FinishPolyline(); }

    void Finish()
    {
        FinishPolyline();
        // BYLAYER colours once the whole layer table is known.
        for (Layer& layer : drawing_->layers) {
            const auto it = layerColor_.find(layer.name);
            const std::uint32_t color = it != layerColor_.end() ? it->second : AciColor(7);
            for (std::size_t i = 0; i < layer.elements.size(); ++i)
                if (byLayer_[&layer - &drawing_->layers[0]][i]) layer.elements[i].color = color;
        }
    }

private:
    static bool IsHandled(const std::string& name)
    {
        return name == "LINE" || name == "ARC" || name == "CIRCLE" || name == "LWPOLYLINE" ||
               name == "ENDSEC" || name == "VERTEX" || name == "SEQEND";
    }

    // The entity being handed over was announced in the ENTITIES section (not
    // in a block definition).
    bool InModelEntities() const { return previousInEntities_; }

    void Skip(const std::string& what) { ++drawing_->degenerate[what]; }

    void AddLine(Element e, const char* degenerateName)
    {
        if (e.start.x == e.end.x && e.start.y == e.end.y && e.start.z == e.end.z)
            return Skip(degenerateName);
        Add(e);
    }

    // Derives the bearing and sweep the host needs for its own box and hit
    // distance; the module derives its own with GetAngle.
    void AddArc(Element e)
    {
        e.startAngle = Bearing(e.start, e.center);
        double a = e.startAngle, b = Bearing(e.end, e.center);
        double sweep = e.ccw ? b - a : a - b;
        if (!(sweep > 0.0)) sweep += 2.0 * kPi;
        e.sweep = e.ccw ? sweep : -sweep;
        Add(e);
    }

    void Add(Element e)
    {
        std::string layerName = attributes.getLayer();
        if (layerName.empty()) layerName = "0";
        auto it = layerIndex_.find(layerName);
        if (it == layerIndex_.end()) {
            it = layerIndex_.emplace(layerName, drawing_->layers.size()).first;
            drawing_->layers.push_back(Layer{layerName, {}});
            byLayer_.emplace_back();
        }
        const int rgb = attributes.getColor24();
        const int aci = attributes.getColor();
        bool byLayer = false;
        if (rgb >= 0) e.color = TrueColor(rgb);
        else if (aci == kByLayer) byLayer = true;
        else e.color = AciColor(aci);  // BYBLOCK (0) draws white: blocks are not drawn
        drawing_->layers[it->second].elements.push_back(e);
        byLayer_[it->second].push_back(byLayer);
    }

    // One element per segment: vertex i to vertex i+1, with the bulge of
    // vertex i (the tangent of a quarter of the segment's signed sweep).
    void FinishPolyline()
    {
        if (!inPolyline_) return;
        inPolyline_ = false;
        const std::size_t n = vertices_.size();
        if (n < 2) return Skip("LWPOLYLINE of fewer than two vertices");
        const std::size_t segments = closed_ ? n : n - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            const DL_VertexData& v0 = vertices_[i];
            const DL_VertexData& v1 = vertices_[(i + 1) % n];
            Element e;
            e.start = point{v0.x, v0.y, v0.z};
            e.end = point{v1.x, v1.y, v0.z};
            const double b = v0.bulge;
            if (b == 0.0) {
                e.kind = ElementKind::Line;
                AddLine(e, "zero-length LWPOLYLINE segment");
                continue;
            }
            // The centre lies on the chord's perpendicular bisector, at
            // c (1 - b^2) / (4 b) along the left normal: with the sweep
            // t = 4 atan(b), the distance from chord to centre is
            // (c/2) cot(t/2) and cot(2 atan b) = (1 - b^2) / (2 b).
            const double dx = v1.x - v0.x, dy = v1.y - v0.y;
            const double c = std::hypot(dx, dy);
            if (!(c > 0.0)) {
                Skip("zero-length LWPOLYLINE segment");
                continue;
            }
            const double off = (1.0 - b * b) / (4.0 * b);
            e.kind = ElementKind::Arc;
            e.center = point{(v0.x + v1.x) / 2.0 - dy * off, (v0.y + v1.y) / 2.0 + dx * off, v0.z};
            e.radius = std::hypot(v0.x - e.center.x, v0.y - e.center.y);
            e.ccw = b > 0.0;
            if (!std::isfinite(e.center.x) || !std::isfinite(e.center.y) || !(e.radius > 0.0) ||
                !std::isfinite(e.radius)) {
                Skip("LWPOLYLINE arc segment with no usable centre");
                continue;
            }
            AddArc(e);
        }
    }

    Drawing* drawing_;
    std::string previous_, current_, section_;
    bool expectSection_ = false;
    bool previousInEntities_ = false, currentInEntities_ = false;
    std::unordered_map<std::string, std::uint32_t> layerColor_;
    std::unordered_map<std::string, std::size_t> layerIndex_;
    std::vector<std::vector<bool>> byLayer_;
    bool inPolyline_ = false;
    bool closed_ = false;
    std::vector<DL_VertexData> vertices_;
};

class MemoryFile {
public:
    explicit MemoryFile(const std::string& text) : fd_(memfd_create("quillview-dxf", MFD_CLOEXEC))
    {
        std::size_t done = 0;
        while (fd_ >= 0 && done < text.size()) {
            const ssize_t n = write(fd_, text.data() + done, text.size() - done);
            if (n <= 0) {
                close(fd_);
                fd_ = -1;
            } else {
                done += static_cast<std::size_t>(n);
            }
        }
    }
    ~MemoryFile()
    {
        if (fd_ >= 0) close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

}  // namespace

bool ReadDxf(const std::string& path, Drawing* drawing, std::string* error)
{
    *drawing = Drawing{};
    drawing->file = path;
    std::string text;
    if (!ReadAndCheckDxf(path, &text, error)) return false;
    try {
        // The library reports each group to processCodeValuePair only when
        // it reads a named file, so it reads the checked text back from an
        // anonymous in-memory file: the text checked is the text read.
        MemoryFile memory(text);
        Reader reader(drawing);
        DL_Dxf dxf;
        if (!memory.ok() || !dxf.in(memory.path(), &reader)) {
            *error = path + ": the DXF library could not read it";
            return false;
        }
        reader.Finish();
    } catch (const std::exception& e) {
        *error = path + ": cannot read: " + e.what();
        return false;
    }
    return true;
}

}  // namespace quillview
