// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/blocks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace quillview {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool Finite(const point& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

bool IsLayoutBlock(const std::string& name)
{
    auto starts = [&](const char* prefix) {
        std::size_t i = 0;
        for (; prefix[i] != '\0'; ++i)
            if (i >= name.size() || std::toupper(static_cast<unsigned char>(name[i])) != prefix[i])
                return false;
        return true;
    };
    return starts("*PAPER_SPACE") || starts("*MODEL_SPACE");
}

namespace {

// What a block copy hands down to its contents.
struct Context {
    Affine toWorld;
    bool inBlock = false;
    int layer = 0;                // for contents on layer "0"
    std::uint32_t color = 0;      // for contents of colour BYBLOCK
    int weight = kWeightDefault;  // for contents of weight BYBLOCK
    int depth = 0;
};

}  // namespace

class ModelExpander::Expander {
public:
    Expander(const SourceDrawing& source, const ExpandLimits& limits, Drawing* out)
        : source_(source), limits_(limits), out_(out)
    {
    }

    void Add(const SourceEntity& e)
    {
        if (!stopped_) Visit(e, Context{});
        // The entity the limit fell in and every one after it.
        if (stopped_) {
            ++out_->degenerate["entity beyond the element limit"];
            ++out_->notDrawnByType[e.type];
        }
    }

    void Finish() { out_->paperSpace = source_.paperSpace; }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    void Skip(const std::string& type, const std::string& reason)
    {
        ++out_->degenerate[reason];
        ++out_->notDrawnByType[type];
    }

    void Unsupported(const std::string& type)
    {
        ++out_->unsupported[type];
        ++out_->notDrawnByType[type];
    }

    // An arc whose image under toWorld is not a circle in the x-y plane (its
    // plane is tilted, or a block scales it unevenly): in the view it is an
    // ellipse, kept as a curve to be fitted.
    void EllipticArc(const Piece& arc, const Affine& toWorld, const SourceEntity& e, int layer,
                     std::uint32_t color)
    {
        // In the arc's plane: c + r cos t ux + r sin t uy, t counter-clockwise
        // about ux x uy; a clockwise arc runs the other way, so its second
        // axis is -uy and its parameter -t.
        CurveRecord c;
        c.type = e.type;
        c.isConic = true;
        const Vec3 s{arc.start.x - arc.center.x, arc.start.y - arc.center.y,
                     arc.start.z - arc.center.z};
        const Vec3 f{arc.end.x - arc.center.x, arc.end.y - arc.center.y, arc.end.z - arc.center.z};
        const double sign = arc.ccw ? 1.0 : -1.0;
        const double t0 = std::atan2(sign * Dot(s, arc.uy), Dot(s, arc.ux));
        const double t1 = std::atan2(sign * Dot(f, arc.uy), Dot(f, arc.ux));
        const bool full =
            arc.start.x == arc.end.x && arc.start.y == arc.end.y && arc.start.z == arc.end.z;
        double sweep = full ? 2.0 * kPi : t1 - t0;
        if (!(sweep > 0.0)) sweep += 2.0 * kPi;
        c.conic.c = quillfit::Vec3{arc.center.x, arc.center.y, arc.center.z};
        c.conic.u =
            quillfit::Vec3{arc.radius * arc.ux.x, arc.radius * arc.ux.y, arc.radius * arc.ux.z};
        c.conic.v = quillfit::Vec3{sign * arc.radius * arc.uy.x, sign * arc.radius * arc.uy.y,
                                   sign * arc.radius * arc.uy.z};
        c.conic.t0 = t0;
        c.conic.sweep = sweep;
        PlaceCurve(c, layer, color, toWorld);
    }

    // A curve carried into world coordinates and left for the fitting, at
    // its place among the layer's elements.
    void PlaceCurve(CurveRecord c, int layer, std::uint32_t color, const Affine& m)
    {
        const auto at = [&m](const quillfit::Vec3& p) {
            const point q = m.Apply(point{p.x, p.y, p.z});
            return quillfit::Vec3{q.x, q.y, q.z};
        };
        const auto along = [&m](const quillfit::Vec3& v) {
            const Vec3 w = m.ApplyLinear(Vec3{v.x, v.y, v.z});
            return quillfit::Vec3{w.x, w.y, w.z};
        };
        if (!m.identity) {
            // Affine maps keep both forms: a conic's centre moves, its
            // half-diameters turn and stretch; a spline's points move, its
            // tangents turn.
            c.conic.c = at(c.conic.c);
            c.conic.u = along(c.conic.u);
            c.conic.v = along(c.conic.v);
            for (quillfit::Vec3& p : c.spline.control) p = at(p);
            for (quillfit::Vec3& p : c.spline.fit) p = at(p);
            c.spline.startTangent = along(c.spline.startTangent);
            c.spline.endTangent = along(c.spline.endTangent);
        }
        c.layer = OutLayer(layer);
        c.position = out_->layers[c.layer].elements.size();
        c.color = ForBackground(color, Background::Dark);
        c.weight = weight_;
        out_->curves.push_back(std::move(c));
    }

    void Stop() { stopped_ = out_->limitReached = true; }

    bool Spend(std::size_t cost = 1)
    {
        visits_ += cost;
        if (visits_ <= limits_.maxVisits) return true;
        Stop();
        return false;
    }

    std::uint32_t Resolve(const DxfColor& written, const LayerStyle& style,
                          const Context& ctx) const
    {
        if (written.rgb >= 0) return TrueColor(written.rgb);
        if (written.aci == kByLayer) return ColorWordOf(style.color);
        if (written.aci == kByBlock) return ctx.inBlock ? ctx.color : AciColor(7);
        return AciColor(written.aci);
    }

    // A weight as colours are resolved: BYLAYER the layer's, BYBLOCK the
    // block reference's (the default at the top level).
    static int ResolveWeight(int written, const LayerStyle& style, const Context& ctx)
    {
        if (written == kWeightByLayer) return style.weight;
        if (written == kWeightByBlock) return ctx.inBlock ? ctx.weight : kWeightDefault;
        return written;
    }

    void Visit(const SourceEntity& e, const Context& ctx)
    {
        if (!Spend()) return;
        const int layer = ctx.inBlock && e.layer == 0 ? ctx.layer : e.layer;
        const LayerStyle& style = Style(layer);
        // A reference on a layer that is off still shows its contents on
        // other layers; on a frozen layer nothing of it shows.
        if (style.frozen || (style.off && e.kind != EntityKind::Insert)) {
            ++out_->hidden;
            return;
        }
        for (const std::string& reason : e.skipped) {
            if (!Spend()) return;
            Skip(e.type, reason);
        }
        const std::uint32_t color = Resolve(e.color, style, ctx);
        weight_ = KeptWeight(ResolveWeight(e.weight, style, ctx));
        switch (e.kind) {
        case EntityKind::Unsupported: Unsupported(e.type); break;
        case EntityKind::Geometry:
            for (const Piece& p : e.pieces) {
                if (!Spend()) return;
                Place(p, e, layer, color, ctx.toWorld);
                if (stopped_) return;
            }
            for (const CurveRecord& c : e.curves) {
                // Each copy holds all of the curve's numbers: a large spline
                // arrayed by a block costs its size, so what the copies
                // hold stays within the budget too.
                const quillfit::SplineData& sp = c.spline;
                if (!Spend(1 + sp.control.size() + sp.fit.size() + sp.knots.size() +
                           sp.weights.size()))
                    return;
                PlaceCurve(c, layer, color, ctx.toWorld);
            }
            for (const FillShape& f : e.fills) {
                std::size_t points = 0;
                for (const std::vector<point>& loop : f.loops) points += loop.size();
                if (!Spend(1 + points)) return;
                PlaceFill(f, e, layer, color, ctx.toWorld);
            }
            for (const point& p : e.dots) {
                if (!Spend()) return;
                PlaceDot(p, e, layer, color, ctx.toWorld);
            }
            for (const Ray& r : e.rays) {
                if (!Spend()) return;
                PlaceRay(r, e, layer, color, ctx.toWorld);
            }
            out_->text.Add(e.text);
            break;
        case EntityKind::Insert: Expand(e, layer, color, ctx); break;
        }
    }

    void Expand(const SourceEntity& e, int layer, std::uint32_t color, const Context& ctx)
    {
        const InsertRef& r = e.insert;
        const auto it = source_.blocks.find(r.block);
        if (it == source_.blocks.end()) return Skip(e.type, e.type + " of a missing block");
        if (ctx.depth >= limits_.maxDepth)
            return Skip(e.type, e.type + " nested deeper than " + std::to_string(limits_.maxDepth) +
                                    " blocks");
        if (open_.count(r.block) != 0) {
            // Reported once per block, never followed.
            if (cyclic_.insert(r.block).second)
                Skip(e.type, e.type + " of a block that contains itself");
            return;
        }
        const unsigned long long copies =
            static_cast<unsigned long long>(r.cols) * static_cast<unsigned long long>(r.rows);
        if (copies > limits_.maxElements)
            return Skip(e.type, e.type + " array of more than " +
                                    std::to_string(limits_.maxElements) + " copies");

        const Block& block = it->second;
        // Block coordinates to the parent's: move the base point to the
        // origin, scale, shift to the array cell, rotate, move to the
        // insertion point, then out of the reference's OCS.
        const Affine place =
            Compose(r.ocs, Compose(Translation(r.at.x, r.at.y, r.at.z), RotationZ(r.degrees)));
        const Affine inner = Compose(Scaling(r.sx, r.sy, r.sz),
                                     Translation(-block.base.x, -block.base.y, -block.base.z));
        open_.insert(r.block);
        for (int row = 0; row < r.rows && !stopped_; ++row) {
            for (int col = 0; col < r.cols && !stopped_; ++col) {
                const Affine cell = Translation(col * r.colSpacing, row * r.rowSpacing, 0.0);
                Context child;
                child.toWorld = Compose(ctx.toWorld, Compose(place, Compose(cell, inner)));
                if (!child.toWorld.Finite()) {
                    Skip(e.type, e.type + " placed beyond the range of numbers");
                    row = r.rows;
                    break;
                }
                if (!Spend()) break;
                ++out_->inserts;
                child.inBlock = true;
                child.layer = layer;
                child.color = color;
                child.weight = ResolveWeight(e.weight, Style(layer), ctx);
                child.depth = ctx.depth + 1;
                for (const SourceEntity& inner_entity : block.entities) {
                    if (stopped_) break;
                    Visit(inner_entity, child);
                }
            }
        }
        open_.erase(r.block);
    }

    void Place(const Piece& p, const SourceEntity& e, int layer, std::uint32_t color,
               const Affine& m)
    {
        Element el;
        el.color = ForBackground(color, Background::Dark);
        el.weight = weight_;
        el.start = m.Apply(p.start);
        el.end = m.Apply(p.end);
        if (p.kind == ElementKind::Line) {
            el.kind = ElementKind::Line;
            if (!Finite(el.start) || !Finite(el.end))
                return Skip(e.type, e.type + " beyond the range of numbers");
            return Add(layer, el);
        }
        const Vec3 x = m.ApplyLinear(p.ux), y = m.ApplyLinear(p.uy);
        const double lx = Length(x), ly = Length(y);
        const Vec3 n = Cross(x, y);
        const double ln = Length(n);
        constexpr double kTol = 1e-9;
        const bool circle =
            std::fabs(lx - ly) <= kTol * std::max(lx, ly) && std::fabs(Dot(x, y)) <= kTol * lx * ly;
        const bool flat = std::hypot(n.x, n.y) <= kTol * ln;
        if (!std::isfinite(lx) || !std::isfinite(ly) || !std::isfinite(ln))
            return Skip(e.type, e.type + " beyond the range of numbers");
        if (!(ln > 0.0) || !circle || !flat) return EllipticArc(p, m, e, layer, el.color);
        el.kind = ElementKind::Arc;
        el.center = m.Apply(p.center);
        el.radius = p.radius * lx;
        // Seen from +z a mirrored plane turns the other way.
        el.ccw = p.ccw == (n.z > 0.0);
        if (!Finite(el.start) || !Finite(el.end) || !Finite(el.center) ||
            !std::isfinite(el.radius) || !(el.radius > 0.0))
            return Skip(e.type, e.type + " beyond the range of numbers");
        // The bearing and sweep the host needs for its own box and hit
        // distance; the module derives its own with GetAngle.
        el.startAngle = std::atan2(el.start.y - el.center.y, el.start.x - el.center.x);
        const double b = std::atan2(el.end.y - el.center.y, el.end.x - el.center.x);
        double sweep = el.ccw ? b - el.startAngle : el.startAngle - b;
        if (!(sweep > 0.0)) sweep += 2.0 * kPi;
        el.sweep = el.ccw ? sweep : -sweep;
        Add(layer, el);
    }

    void PlaceFill(const FillShape& f, const SourceEntity& e, int layer, std::uint32_t color,
                   const Affine& m)
    {
        Fill fill;
        fill.color = ForBackground(color, Background::Dark);
        fill.nonzero = f.nonzero;
        fill.background = f.background;
        fill.loops.reserve(f.loops.size());
        for (const std::vector<point>& loop : f.loops) {
            fill.loops.emplace_back();
            std::vector<point>& out = fill.loops.back();
            out.reserve(loop.size());
            for (const point& p : loop) {
                out.push_back(m.Apply(p));
                if (!Finite(out.back()))
                    return Skip(e.type, e.type + " beyond the range of numbers");
            }
        }
        out_->layers[OutLayer(layer)].fills.push_back(std::move(fill));
    }

    void PlaceDot(const point& p, const SourceEntity& e, int layer, std::uint32_t color,
                  const Affine& m)
    {
        const DrawnPoint dot{m.Apply(p), ForBackground(color, Background::Dark)};
        if (!Finite(dot.at)) return Skip(e.type, e.type + " beyond the range of numbers");
        out_->layers[OutLayer(layer)].dots.push_back(dot);
    }

    void PlaceRay(const Ray& r, const SourceEntity& e, int layer, std::uint32_t color,
                  const Affine& m)
    {
        PlacedRay out;
        out.base = m.Apply(r.base);
        const Vec3 d = m.ApplyLinear(r.direction);
        out.direction = point{d.x, d.y, d.z};
        out.both = r.both;
        out.color = ForBackground(color, Background::Dark);
        if (!Finite(out.base) || !Finite(out.direction))
            return Skip(e.type, e.type + " beyond the range of numbers");
        out.layer = OutLayer(layer);
        out_->rays.push_back(out);
    }

    // A source layer's style from the LAYER table. Layers are named as
    // entities arrive, so the table is looked up on first use.
    const LayerStyle& Style(int layer)
    {
        const auto i = static_cast<std::size_t>(layer);
        while (styles_.size() <= i) {
            const auto it = source_.layerTable.find(source_.layerNames[styles_.size()]);
            styles_.push_back(it != source_.layerTable.end() ? it->second : LayerStyle{});
        }
        return styles_[i];
    }

    // The drawing's layer for a source layer, made when first used.
    std::size_t OutLayer(int layer)
    {
        const auto i = static_cast<std::size_t>(layer);
        if (outLayer_.size() <= i) outLayer_.resize(i + 1, kNone);
        std::size_t& index = outLayer_[i];
        if (index == kNone) {
            index = out_->layers.size();
            out_->layers.push_back(Layer{source_.layerNames[static_cast<std::size_t>(layer)],
                                         {},
                                         Style(layer).color,
                                         {},
                                         {}});
        }
        return index;
    }

    void Add(int layer, const Element& el)
    {
        if (elements_ >= limits_.maxElements) return Stop();
        out_->layers[OutLayer(layer)].elements.push_back(el);
        ++elements_;
    }

    const SourceDrawing& source_;
    const ExpandLimits& limits_;
    Drawing* out_;
    std::vector<LayerStyle> styles_;
    std::vector<std::size_t> outLayer_;
    std::set<std::string, NoCase> open_, cyclic_;
    std::size_t elements_ = 0, visits_ = 0;
    bool stopped_ = false;
    // The resolved weight of the entity whose pieces and curves are being
    // placed (set by Visit, which places them without recursing).
    std::uint8_t weight_ = kDefaultWeight;
};

ModelExpander::ModelExpander(const SourceDrawing& source, const ExpandLimits& limits, Drawing* out)
    : impl_(std::make_unique<Expander>(source, limits, out))
{
}

ModelExpander::~ModelExpander() = default;

void ModelExpander::Add(const SourceEntity& e) { impl_->Add(e); }

void ModelExpander::Finish() { impl_->Finish(); }

void InsertEntity(const InsertRef& ref, SourceEntity* e)
{
    e->kind = EntityKind::Insert;
    e->insert = ref;
    InsertRef& r = e->insert;
    // A count below 1 reads as 1, as for an INSERT without an array.
    r.cols = std::max(r.cols, 1);
    r.rows = std::max(r.rows, 1);
    const double values[] = {r.at.x, r.at.y,    r.at.z,       r.sx,        r.sy,
                             r.sz,   r.degrees, r.colSpacing, r.rowSpacing};
    for (double v : values)
        if (!std::isfinite(v)) {
            e->kind = EntityKind::Geometry;
            return e->skipped.push_back(e->type + " with a value that is not finite");
        }
    // A z scale of 0 flattens, which leaves a flat block as it is.
    if (r.sx == 0.0 || r.sy == 0.0) {
        e->kind = EntityKind::Geometry;
        e->skipped.push_back(e->type + " of scale 0");
    }
}

void ExpandDrawing(const SourceDrawing& source, const ExpandLimits& limits, Drawing* out)
{
    ModelExpander expander(source, limits, out);
    for (const SourceEntity& e : source.model) expander.Add(e);
    expander.Finish();
}

}  // namespace quillview
