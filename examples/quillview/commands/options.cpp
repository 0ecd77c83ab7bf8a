// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace quillview {

namespace {

// strtod does the reading and the checks refuse what it lets pass: trailing text ("1.5mm" stops at
// the m), overflow ("1e999"), "inf" and "nan". *out changes only on success.
bool ParseDouble(const std::string& s, double* out)
{
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod reports a range error through errno but does not clear it on success, so an ERANGE
    // left from earlier would refuse a good number.
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    if (errno == ERANGE || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// Both lo and hi are allowed values. The limits are checked on the long, before the cast, so that
// where long has 64 bits 4294967297 is refused and not cut down to 1.
bool ParseInt(const std::string& s, int lo, int hi, int* out)
{
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || end != s.c_str() + s.size() || v < lo || v > hi) return false;
    *out = static_cast<int>(v);
    return true;
}

// ASCII letters in lower case, whatever the locale.
std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

// The usage text spells the number out, so a new kMaxImageSide stops the build here until text and
// check are changed with it.
static_assert(kMaxImageSide == 4096, "the usage text names the largest image side");

const char* UsageText()
{
    return "usage: quillview render [FILE.dxf] -o OUT.png [--size WxH] [--select "
           "LAYER[:GROUP]]...\n"
           "                        [--zoom F] [--center X,Y] [--tessellate TOL] [--json]\n"
           "                        [--tolerance T] [--module PATH]\n"
           "       quillview show [FILE.dxf] [--size WxH] [--tolerance T] [--module PATH]\n"
           "                      [--screenshot PATH] [--keys KEYS] [--exit-after-frames N]\n"
           "       quillview convert [FILE.dxf] -o OUT.dxf|OUT.svg [--tolerance T] [--json]\n"
           "                         [--module PATH]\n"
           "       quillview --help | -h | --version\n"
           "With no FILE the bracket sample is used. GROUP counts from 1 in file order.\n"
           "W and H run from 1 to 4096.\n"
           "Ellipses, splines and arcs in tilted planes are drawn as tangent arcs and\n"
           "lines within T drawing units of the curve (--tolerance; by default 1e-4 of\n"
           "the diagonal of the drawing's extent).\n"
           "convert writes what render draws as lines and arcs only: DXF R12 of LINE and\n"
           "ARC entities, or SVG paths of lines and arcs, by the output's name.\n"
           "In the window: wheel zooms about the cursor, drag pans, click selects the\n"
           "nearest group, Esc clears the selection, + and - zoom, q quits.\n"
           "Exit status: 0 done, 1 the machine could not (no OpenGL, no display, the disk\n"
           "full), 2 refused input (drawing, option or output path), 3 out of memory.\n";
}

// QUILLVIEW_VERSION has to be a string literal: the three pieces are joined at compile time.
const char* VersionText() { return "quillview " QUILLVIEW_VERSION "\n"; }

// First looks for help and version anywhere, then takes the command, then the options. Each branch
// for an option that not every command takes also tests the command, so that "--zoom" after
// convert falls through to "unknown option". What depends on the whole line, such as a missing
// output, is checked after the loop. On false *o may be partly filled.
bool ParseOptions(int argc, char** argv, Options* o, std::string* error)
{
    *o = Options{};
    // --help and --version answer whatever else is given.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-h" || a == "--help")
            o->help = true;
        else if (a == "--version")
            o->version = true;
    }
    // Returns before the command is checked, so "quillview --help" works without one. The scan
    // does not tell values from options: "-o --help" prints the usage too.
    if (o->help || o->version) return true;
    if (argc < 2) {
        *error = "no command given (render, show or convert)";
        return false;
    }
    o->command = argv[1];
    if (o->command != "render" && o->command != "show" && o->command != "convert") {
        *error = "unknown command '" + o->command + "' (render, show or convert)";
        return false;
    }
    const bool render = o->command == "render", show = o->command == "show";
    const bool convert = o->command == "convert";
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves i past it, so that the loop does not read it again as
        // an option or a drawing. It is taken as it stands, even with a leading '-', which lets
        // "--center -5,3" through.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                *error = "option " + a + " needs a value";
                return false;
            }
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "-o" || a == "--output") {
            if (!value(&o->output)) return false;
        } else if (a == "--size" && !convert) {
            if (!value(&v)) return false;
            // "800x600" splits into 800 and 600. With a side missing, as in "x600", ParseInt gets
            // an empty string and refuses it.
            const std::size_t x = v.find('x');
            if (x == std::string::npos || !ParseInt(v.substr(0, x), 1, kMaxImageSide, &o->width) ||
                !ParseInt(v.substr(x + 1), 1, kMaxImageSide, &o->height)) {
                *error = "--size needs WxH with each from 1 to " + std::to_string(kMaxImageSide) +
                         ", not '" + v + "'";
                return false;
            }
        } else if (a == "--select" && render) {
            if (!value(&v)) return false;
            Selection s;
            // The last colon splits, so "A:B:2" is group 2 of layer "A:B". A layer name with a
            // colon therefore needs a group after it: "A:B" alone is refused, as B is no number.
            const std::size_t colon = v.rfind(':');
            s.layer = v;
            if (colon != std::string::npos) {
                // Starts at 1 because 0 means every group, which is asked for by leaving the group
                // out.
                if (!ParseInt(v.substr(colon + 1), 1, 1 << 30, &s.group)) {
                    *error =
                        "--select needs LAYER or LAYER:GROUP with GROUP from 1, not '" + v + "'";
                    return false;
                }
                s.layer = v.substr(0, colon);
            }
            o->select.push_back(s);
        } else if (a == "--zoom" && render) {
            if (!value(&v)) return false;
            if (!ParseDouble(v, &o->zoom) || !(o->zoom > 0.0)) {
                *error = "--zoom needs a positive number, not '" + v + "'";
                return false;
            }
        } else if (a == "--center" && render) {
            if (!value(&v)) return false;
            // The first comma splits, so in "1,2,3" the second part is "2,3", which ParseDouble
            // refuses.
            const std::size_t comma = v.find(',');
            if (comma == std::string::npos || !ParseDouble(v.substr(0, comma), &o->centerX) ||
                !ParseDouble(v.substr(comma + 1), &o->centerY)) {
                *error = "--center needs X,Y, not '" + v + "'";
                return false;
            }
            // A flag of its own, since 0,0 is a valid centre and cannot stand for "not given".
            o->hasCenter = true;
        } else if (a == "--tessellate" && render) {
            if (!value(&v)) return false;
            // Zero is refused because in Options it means that no overlay was asked for.
            if (!ParseDouble(v, &o->tessellate) || !(o->tessellate > 0.0)) {
                *error = "--tessellate needs a positive tolerance, not '" + v + "'";
                return false;
            }
        } else if (a == "--tolerance") {
            if (!value(&v)) return false;
            // Zero is refused here too: Session::Open takes it as "use the default tolerance".
            if (!ParseDouble(v, &o->tolerance) || !(o->tolerance > 0.0)) {
                *error =
                    "--tolerance needs a positive finite number of drawing units, not '" + v + "'";
                return false;
            }
        } else if (a == "--json" && !show) {
            o->json = true;
        } else if (a == "--module") {
            if (!value(&o->module)) return false;
        } else if (a == "--screenshot" && show) {
            if (!value(&o->screenshot)) return false;
        } else if (a == "--keys" && show) {
            if (!value(&o->keys)) return false;
        } else if (a == "--exit-after-frames" && show) {
            if (!value(&v)) return false;
            if (!ParseInt(v, 1, 1000000, &o->exitAfterFrames)) {
                *error = "--exit-after-frames needs a positive count, not '" + v + "'";
                return false;
            }
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            *error = "unknown option " + a + " for " + o->command;
            return false;
        } else if (o->file.empty()) {
            // A lone "-" also arrives here and is taken as a file name.
            o->file = a;
        } else {
            *error = "more than one drawing given: " + o->file + " and " + a;
            return false;
        }
    }
    if (render && o->output.empty()) {
        *error = "render needs -o OUT.png";
        return false;
    }
    if (convert) {
        // The last four characters, or the whole name if it is shorter: for "a.b" the unsigned 3 -
        // 4 would wrap to a huge start and substr would throw. Lower case makes "OUT.DXF" count as
        // DXF.
        const std::string ending =
            Lower(o->output.substr(o->output.size() < 4 ? 0 : o->output.size() - 4));
        o->format = ending == ".dxf" ? "dxf" : ending == ".svg" ? "svg" : "";
        // Tested before the format, because an empty output also leaves the format empty and would
        // get the message about the wrong ending.
        if (o->output.empty()) {
            *error = "convert needs -o OUT.dxf or -o OUT.svg";
            return false;
        }
        if (o->format.empty()) {
            *error = "convert writes DXF or SVG: -o needs a name ending in .dxf or .svg, not '" +
                     o->output + "'";
            return false;
        }
    }
    return true;
}

}  // namespace quillview
