// SPDX-License-Identifier: GPL-2.0-or-later
#include "output/summary.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "read/names.h"

namespace quillview {

namespace {

std::string List(const std::map<std::string, int>& counts)
{
    std::string s;
    for (const auto& c : counts) {
        if (!s.empty()) s += ", ";
        s += c.first + " " + std::to_string(c.second);
    }
    return s;
}

// A JSON string is UTF-8: names are decoded as they are read, paths and
// anything else that is not valid UTF-8 have their bytes escaped here.
std::string JsonString(const std::string& s)
{
    std::string out = "\"";
    // The loop variable is unsigned on purpose: where plain char is signed, the bytes of a
    // multi-byte UTF-8 character would be negative, pass the test for less than 0x20 and be
    // escaped as control characters.
    for (unsigned char ch : ValidUtf8(s)) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", ch);
            out += buf;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out + "\"";
}

// Shortest text that reads back as the same double.
std::string Num(double v)
{
    // JSON has no notation for infinity or NaN, so both become null. The text report goes through
    // here too and shows the same word.
    if (!std::isfinite(v)) return "null";
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room and its error code is not looked at. No terminating zero is written, hence the
    // length taken from r.ptr.
    char buf[64];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string JsonCounts(const std::map<std::string, int>& counts)
{
    std::string j = "{";
    for (const auto& c : counts) {
        // The opening brace is already in j, so a size above 1 means that a member has been added
        // and a separator is due. An empty map gives "{}".
        if (j.size() > 1) j += ", ";
        j += JsonString(c.first) + ": " + std::to_string(c.second);
    }
    return j + "}";
}

std::string Point(const point& p)
{
    return "(" + Num(p.x) + ", " + Num(p.y) + ", " + Num(p.z) + ")";
}

// The module's box of a scene's objects in the drawing's coordinates (the
// scene's origin added back); an empty box stays empty.
EncircleBox InDrawing(const Scene& scene, EncircleBox box)
{
    if (!scene.HasOrigin()) return box;
    // Written as negated comparisons so that a NaN bound, for which every comparison is false,
    // also returns the box unshifted, as an inverted one does.
    if (!(box.xmin <= box.xmax) || !(box.ymin <= box.ymax)) return box;
    box.xmin += scene.origin.x;
    box.xmax += scene.origin.x;
    box.ymin += scene.origin.y;
    box.ymax += scene.origin.y;
    return box;
}

}  // namespace

std::string SkippedLine(const Drawing& drawing)
{
    const int u = drawing.UnsupportedCount(), d = drawing.DegenerateCount();
    // Past this return at least one of the two counts is above zero, but the other may still be
    // zero: one degenerate piece alone gives "skipped 1: 0 unsupported, 1 degenerate (...)".
    if (u + d == 0) return "skipped 0: every entity drawn";
    std::string s = "skipped " + std::to_string(u + d) + ": " + std::to_string(u) + " unsupported";
    if (u > 0) s += " (" + List(drawing.unsupported) + ")";
    s += ", " + std::to_string(d) + " degenerate";
    if (d > 0) s += " (" + List(drawing.degenerate) + ")";
    return s;
}

std::string FittedLine(const FitTally& f)
{
    const int n = f.Count();
    std::string s = "fitted " + std::to_string(n) + (n == 1 ? " curve" : " curves");
    if (n > 0) s += " (" + List(f.curves) + ")";
    s += " as " + std::to_string(f.arcs) + " arcs and " + std::to_string(f.lines) +
         " lines within " + Num(f.tolerance);
    // The tolerance is reported even when nothing was fitted; the deviation only when there is a
    // curve it could belong to.
    if (n > 0) s += ", largest deviation " + Num(f.deviation);
    return s;
}

std::string TextLine(const TextTally& t)
{
    // Only exactly 1 takes the singular, so a count of zero reads "0 strokes".
    const auto count = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return "text      " + count(t.entities, "entity", "entities") + ", " +
           count(t.characters, "character", "characters") + " as " +
           count(t.strokes, "stroke", "strokes") + ", " +
           count(t.missing, "missing glyph", "missing glyphs") + " drawn as boxes";
}

std::string PointsLine(const PointTally& p)
{
    // Symbols are not counted separately but are what remains after the dots: 5 drawn with 2 dots
    // gives 3 symbols. dots must therefore never exceed drawn.
    std::string s = "points    " + std::to_string(p.drawn) + " drawn: " + std::to_string(p.dots) +
                    " as dots, " + std::to_string(p.drawn - p.dots) + " as symbols";
    if (p.size > 0.0) s += " of PDMODE " + std::to_string(p.mode) + ", size " + Num(p.size);
    return s;
}

// Copies the drawing's tallies first, then queries the module layer by layer. The file, module and
// output names, the image size, written, the overlay count and the times are not set here and keep
// their defaults.
Summary Summarize(const Drawing& drawing, Scene& scene, const ModuleApi& api,
                  const std::vector<EncircleBox>* boxes)
{
    Summary s;
    s.points = drawing.points;
    s.fitted = drawing.fitted;
    s.text = drawing.text;
    s.unsupported = drawing.UnsupportedCount() + drawing.DegenerateCount();
    // Composed now because the summary keeps no reference to the drawing, and PrintText gets only
    // the summary.
    s.skippedLine = SkippedLine(drawing);
    s.unsupportedTypes = drawing.notDrawnByType;
    s.skipped = drawing.degenerate;
    s.inserts = drawing.inserts;
    s.hidden = drawing.hidden;
    s.paperSpace = drawing.paperSpace;
    // The reasons go in a fixed order, each at most once: the drawing's own, then cut text values,
    // then the element limit. Any entry here makes PrintJson add its "partial" key.
    if (!drawing.partial.empty()) s.partial.push_back(drawing.partial);
    if (drawing.cutValues > 0)
        s.partial.push_back(std::to_string(drawing.cutValues) +
                            (drawing.cutValues == 1 ? " text value" : " text values") +
                            " cut to the 1022 characters the DXF library reads as one line");
    if (drawing.limitReached)
        s.partial.push_back("the drawing expands beyond the element limit, the rest counted");
    for (std::size_t i = 0; i < scene.layers.size(); ++i) {
        LayerObjects& l = scene.layers[i];
        LayerSummary ls;
        ls.name = l.name;
        ls.groups = l.GroupCount();
        ls.lines = l.lines;
        ls.arcs = l.arcs;
        ls.fills = l.fills;
        s.fills += l.fills;
        // A length does not change when the origin is added back, so unlike the box and the end
        // points it is used as the module gives it.
        ls.length = api.compositeGetLength(l.composite);
        // Given boxes are matched to layers by index. A vector shorter than the layer list yields
        // empty boxes for the rest instead of a read past its end.
        ls.box = boxes != nullptr ? (i < boxes->size() ? (*boxes)[i] : quillform::EmptyBox())
                                  : *api.compositeGetBox(l.composite);
        api.compositeGetFirstPt(l.composite, &ls.first);
        api.compositeGetEndPt(l.composite, &ls.end);
        // Only the module's boxes are shifted. Given boxes are taken as they come, so they must
        // already be in the drawing's coordinates, or they will disagree with the end points
        // converted below.
        if (boxes == nullptr) ls.box = InDrawing(scene, ls.box);
        ls.first = scene.World(ls.first);
        ls.end = scene.World(ls.end);
        s.layers.push_back(ls);
    }
    return s;
}

void PrintText(const Summary& s, std::FILE* out)
{
    int groups = 0, lines = 0, arcs = 0;
    double length = 0.0;
    // The merge starts from an empty box, not a zeroed one, which would pull the point (0, 0) into
    // the total.
    EncircleBox box = quillform::EmptyBox();
    for (const LayerSummary& l : s.layers) {
        groups += l.groups;
        lines += l.lines;
        arcs += l.arcs;
        length += l.length;
        quillform::MergeBox(box, l.box);
    }
    // The summary is UTF-8 text, as the names are.
    std::fprintf(out, "drawing   %s\n", ValidUtf8(s.file).c_str());
    std::fprintf(out, "module    %s\n", ValidUtf8(s.module).c_str());
    std::fprintf(out, "contents  %zu layers, %d groups, %d lines, %d arcs\n", s.layers.size(),
                 groups, lines, arcs);
    // Passed as an argument and not as the format, since the line contains names from the drawing
    // and a percent sign in one would be read as a conversion.
    std::fprintf(out, "%s\n", s.skippedLine.c_str());
    for (const std::string& why : s.partial) std::fprintf(out, "partial   %s\n", why.c_str());
    std::fprintf(out, "blocks    %d copies drawn\n", s.inserts);
    std::fprintf(out, "hidden    %d on layers that are off or frozen, %d in paper space\n",
                 s.hidden, s.paperSpace);
    std::fprintf(out, "%s\n", FittedLine(s.fitted).c_str());
    std::fprintf(out, "%s\n", TextLine(s.text).c_str());
    std::fprintf(out, "%s\n", PointsLine(s.points).c_str());
    std::fprintf(out, "fills     %d %s beneath the lines\n", s.fills,
                 s.fills == 1 ? "area drawn" : "areas drawn");
    // Without layers the total box is still the empty one, so its bounds would mean nothing and
    // are not printed.
    if (s.layers.empty()) {
        std::fprintf(out, "the drawing is empty: nothing to draw\n");
    } else {
        std::fprintf(out, "length    %s\n", Num(length).c_str());
        std::fprintf(out, "box       x %s .. %s, y %s .. %s\n", Num(box.xmin).c_str(),
                     Num(box.xmax).c_str(), Num(box.ymin).c_str(), Num(box.ymax).c_str());
    }
    for (const LayerSummary& l : s.layers) {
        // The pointers from c_str() refer to temporary strings that live until the end of this
        // full statement, that is, until fprintf has returned. Moving one into a pointer variable
        // beforehand would leave it dangling.
        std::fprintf(
            out,
            "layer %s: %d groups, %d lines, %d arcs, length %s, box x %s .. %s, y %s .. %s, "
            "first %s, end %s%s\n",
            ValidUtf8(l.name).c_str(), l.groups, l.lines, l.arcs, Num(l.length).c_str(),
            Num(l.box.xmin).c_str(), Num(l.box.xmax).c_str(), Num(l.box.ymin).c_str(),
            Num(l.box.ymax).c_str(), Point(l.first).c_str(), Point(l.end).c_str(),
            l.fills > 0 ? (", " + std::to_string(l.fills) + " fills").c_str() : "");
    }
    // Zero is a valid count and is printed; only the default of -1 suppresses the line.
    if (s.tessellationPoints >= 0)
        std::fprintf(out, "tessellation overlay: %d points\n", s.tessellationPoints);
    // An empty format means that an image was rendered; a conversion names its format, as
    // ComposeSvg does with "SVG". PrintJson decides by the same test, so a new writer has to set
    // it.
    if (s.written.format.empty()) {
        std::fprintf(out, "image     %s (%dx%d)\n", ValidUtf8(s.image).c_str(), s.width, s.height);
        std::fprintf(out, "time      read %.1f ms, build %.1f ms, draw %.1f ms\n", s.readMs,
                     s.buildMs, s.drawMs);
        return;
    }
    const Written& w = s.written;
    // Left without a newline so that the optional clauses can extend the line; the format of the
    // time line begins with the newline that ends it.
    std::fprintf(out, "written   %s (%s): %d groups as %d lines and %d arcs",
                 ValidUtf8(s.output).c_str(), w.format.c_str(), w.groups, w.lines, w.arcs);
    if (w.split > 0) std::fprintf(out, ", %d of the drawing's arcs in two halves each", w.split);
    if (w.leftOut > 0) std::fprintf(out, ", %d points left out", w.leftOut);
    if (s.fills > 0) std::fprintf(out, ", %d fills left out", s.fills);
    std::fprintf(out, "\ntime      read %.1f ms, build %.1f ms, convert %.1f ms\n", s.readMs,
                 s.buildMs, s.drawMs);
}

// Composes the whole object in memory and writes it with one call, so running out of memory while
// composing leaves no partial object in the stream.
void PrintJson(const Summary& s, std::FILE* out)
{
    std::string j = "{\"layers\": [";
    for (std::size_t i = 0; i < s.layers.size(); ++i) {
        const LayerSummary& l = s.layers[i];
        if (i > 0) j += ", ";
        // The box array is ordered xmin, ymin, xmax, ymax, unlike the text report, which gives the
        // x range and then the y range.
        j += "{\"name\": " + JsonString(l.name) + ", \"groups\": " + std::to_string(l.groups) +
             ", \"lines\": " + std::to_string(l.lines) + ", \"arcs\": " + std::to_string(l.arcs) +
             ", \"length\": " + Num(l.length) + ", \"box\": [" + Num(l.box.xmin) + ", " +
             Num(l.box.ymin) + ", " + Num(l.box.xmax) + ", " + Num(l.box.ymax) + "], \"first\": [" +
             Num(l.first.x) + ", " + Num(l.first.y) + ", " + Num(l.first.z) + "], \"end\": [" +
             Num(l.end.x) + ", " + Num(l.end.y) + ", " + Num(l.end.z) +
             "], \"fills\": " + std::to_string(l.fills) + "}";
    }
    std::string curves;
    for (const auto& c : s.fitted.curves)
        curves +=
            (curves.empty() ? "" : ", ") + JsonString(c.first) + ": " + std::to_string(c.second);
    // The leading bracket closes the layers array opened at the top. Each later piece starts with
    // its own comma, so pieces can be added or left out without touching their neighbours.
    j += "], \"unsupported\": " + std::to_string(s.unsupported) +
         ", \"unsupported_types\": " + JsonCounts(s.unsupportedTypes) +
         ", \"skipped\": " + JsonCounts(s.skipped) + ", \"inserts\": " + std::to_string(s.inserts) +
         ", \"hidden\": " + std::to_string(s.hidden) +
         ", \"paper_space\": " + std::to_string(s.paperSpace) + ", \"fitted\": {\"curves\": {" +
         curves + "}, \"arcs\": " + std::to_string(s.fitted.arcs) +
         ", \"lines\": " + std::to_string(s.fitted.lines) +
         ", \"tolerance\": " + Num(s.fitted.tolerance) +
         ", \"deviation\": " + Num(s.fitted.deviation) +
         "}, \"text\": {\"entities\": " + std::to_string(s.text.entities) +
         ", \"characters\": " + std::to_string(s.text.characters) +
         ", \"strokes\": " + std::to_string(s.text.strokes) +
         ", \"missing\": " + std::to_string(s.text.missing) + "}";
    j += ", \"points\": {\"drawn\": " + std::to_string(s.points.drawn) +
         ", \"dots\": " + std::to_string(s.points.dots) +
         ", \"mode\": " + std::to_string(s.points.mode) + ", \"size\": " + Num(s.points.size) + "}";
    // Only a partial drawing has the key: a whole one's summary is as it
    // always was.
    if (!s.partial.empty()) {
        j += ", \"partial\": [";
        for (std::size_t i = 0; i < s.partial.size(); ++i)
            j += (i > 0 ? ", " : "") + JsonString(s.partial[i]);
        j += "]";
    }
    j += ", \"fills\": " + std::to_string(s.fills);
    if (s.written.format.empty()) {
        j += ", \"image\": " + JsonString(s.image) + ", \"width\": " + std::to_string(s.width) +
             ", \"height\": " + std::to_string(s.height);
    } else {
        const Written& w = s.written;
        j += ", \"output\": {\"file\": " + JsonString(s.output) +
             ", \"format\": " + JsonString(w.format) + ", \"groups\": " + std::to_string(w.groups) +
             ", \"lines\": " + std::to_string(w.lines) + ", \"arcs\": " + std::to_string(w.arcs) +
             ", \"split_arcs\": " + std::to_string(w.split) +
             ", \"left_out\": " + std::to_string(w.leftOut) +
             ", \"fills_left_out\": " + std::to_string(s.fills) + "}";
    }
    j += "}";
    // JsonString escapes control characters, newlines included, so the object stays on one line.
    std::fprintf(out, "%s\n", j.c_str());
}

std::string SummaryText(const Summary& s, bool json)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    // The stream allocates buffer and updates buffer and size only on a flush or close. The memory
    // belongs to this function and must be released with free.
    std::FILE* memory = open_memstream(&buffer, &size);
    if (memory == nullptr) throw std::bad_alloc();
    try {
        (json ? PrintJson : PrintText)(s, memory);
    } catch (...) {
        // The close comes before the free because the stream still uses the buffer and may move it
        // while closing.
        std::fclose(memory);
        std::free(buffer);
        throw;
    }
    // The stream is in error when its buffer could not grow.
    const bool complete = !std::ferror(memory);
    // The error flag has to be read before this, as the stream is gone afterwards; only now are
    // buffer and size final.
    const bool closed = std::fclose(memory) == 0;
    // Takes ownership before the throw below and before the string is built, which can itself
    // throw, so the buffer is freed on each path.
    const std::unique_ptr<char, decltype(&std::free)> owned(buffer, &std::free);
    if (!complete || !closed) throw std::bad_alloc();
    return std::string(buffer, size);
}

}  // namespace quillview
