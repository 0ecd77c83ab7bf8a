/*
 * Loads the whole file into memory and walks it once as pairs of a group code line and a value
 * line. The code's range decides whether the value must parse as a real or an integer, while a few
 * flags follow the nesting of SECTION, ENDSEC and EOF. The first fault ends the walk with a
 * message. The caller's text is filled before the checks, so it holds content even when they fail.
 */
#include "dxf_check.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace quillview {

namespace {

// Group codes whose value is a floating-point number, and those whose value
// is an integer, by the DXF reference's code ranges.
bool IsRealCode(long c)
{
    // These ranges and the integer ones do not overlap. A code in neither, such as 2 for a name,
    // has its value accepted as text.
    return (c >= 10 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) ||
           (c >= 460 && c <= 469) || (c >= 1010 && c <= 1059);
}

bool IsIntCode(long c)
{
    return (c >= 60 && c <= 99) || (c >= 160 && c <= 179) || (c >= 270 && c <= 289) ||
           (c >= 370 && c <= 389) || (c >= 400 && c <= 409) || (c >= 420 && c <= 429) ||
           (c >= 440 && c <= 459) || (c >= 1060 && c <= 1071);
}

std::string Trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

std::string Shown(const std::string& s)
{
    // Long values are cut to 40 characters so that the message stays short.
    std::string out = s.size() > 40 ? s.substr(0, 40) + "..." : s;
    // Control characters would break the one-line message. The cast keeps bytes above 0x7F,
    // negative where char is signed, from counting as control characters.
    for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20) ch = '?';
    return "'" + out + "'";
}

bool ParseLong(const std::string& s, long* out)
{
    if (s.empty()) return false;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    char* endp = nullptr;
    const long v = std::strtol(s.c_str(), &endp, 10);
    // The end pointer must reach the end of the string, which refuses trailing text as in "12a".
    if (errno != 0 || endp != s.c_str() + s.size()) return false;
    *out = v;
    return true;
}

// "1.5", "-2e3"; a comma for the decimal point too, as the DXF library takes
// it. Hexadecimal forms are not numbers of a DXF file.
bool ParseReal(std::string s, double* out)
{
    if (s.empty()) return false;
    for (char& ch : s) {
        // Works on the by-value copy, so the caller's text keeps its comma; "1,5" is read as 1.5.
        if (ch == ',') ch = '.';
        if (ch == 'x' || ch == 'X') return false;
    }
    char* endp = nullptr;
    const double v = std::strtod(s.c_str(), &endp);
    if (endp != s.c_str() + s.size()) return false;
    *out = v;
    return true;
}

}  // namespace

bool ReadAndCheckDxf(const std::string& path, std::string* text, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot read: " + std::strerror(errno);
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        *error = path + ": cannot read: " + std::strerror(errno);
        return false;
    }
    *text = buffer.str();
    const std::string& t = *text;
    auto fail = [&](long line, const std::string& why) {
        *error = path + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + why;
        return false;
    };

    if (t.empty()) return fail(0, "empty file, not a DXF drawing");
    // Tested before the search for zero bytes, so that a binary DXF gets its own message.
    if (t.compare(0, 18, "AutoCAD Binary DXF") == 0)
        return fail(0, "binary DXF is not supported, only ASCII DXF");
    if (t.find('\0') != std::string::npos) return fail(0, "not a DXF file (binary data)");

    // Walk the code/value line pairs.
    std::size_t pos = 0;
    long lineNo = 0;
    // Hands out the next line without its LF or CRLF ending and counts it. A last line without a
    // newline is still returned; pos then lies one past the size, which is why the end test uses
    // >=.
    auto nextLine = [&](std::string* line) {
        if (pos >= t.size()) return false;
        std::size_t nl = t.find('\n', pos);
        if (nl == std::string::npos) nl = t.size();
        std::size_t e = nl;
        if (e > pos && t[e - 1] == '\r') --e;
        *line = t.substr(pos, e - pos);
        pos = nl + 1;
        ++lineNo;
        return true;
    };

    bool sawPair = false, inSection = false, expectSectionName = false, sawEof = false;
    std::string codeLine, value, entity;
    while (nextLine(&codeLine)) {
        long code = 0;
        if (!ParseLong(Trim(codeLine), &code) || code < -5 || code > 1071) {
            // Until a pair has been accepted, a bad code means that the file is not DXF at all,
            // rather than a damaged one.
            if (!sawPair) return fail(lineNo, "not a DXF file (no group code at the start)");
            if (Trim(codeLine).empty() && pos >= t.size()) break;  // a blank last line
            return fail(lineNo, "expected a group code, found " + Shown(codeLine));
        }
        // Kept because reading the value moves lineNo on; structural errors point at the code
        // line, number errors at the value line.
        const long codeLineNo = lineNo;
        if (!nextLine(&value)) return fail(codeLineNo, "truncated DXF: group code without a value");
        const std::string v = Trim(value);
        // A comment pair, code 999, may come first as well.
        if (!sawPair && code != 999 && !(code == 0 && v == "SECTION"))
            return fail(codeLineNo, "not a DXF file (it does not begin with a SECTION)");
        sawPair = true;

        if (IsRealCode(code)) {
            double d = 0.0;
            if (!ParseReal(v, &d)) return fail(lineNo, "malformed number " + Shown(value));
            // strtod accepts "inf" and "nan" and turns an overflow such as 1e999 into infinity;
            // all of these stop here.
            if (!std::isfinite(d)) return fail(lineNo, "number is not finite: " + Shown(value));
        } else if (IsIntCode(code)) {
            long n = 0;
            if (!ParseLong(v, &n)) return fail(lineNo, "malformed integer " + Shown(value));
            // The DXF library sizes its vertex buffers by these counts before
            // reading a vertex; every vertex takes at least 8 bytes of file.
            const bool vertexCount =
                (entity == "LWPOLYLINE" && code == 90) || (entity == "LEADER" && code == 76);
            // A file of 800 bytes may announce up to 100 vertices. A negative count becomes huge
            // in the unsigned comparison and is refused too.
            if (vertexCount && static_cast<unsigned long>(n) > t.size() / 8)
                return fail(lineNo, "vertex count " + v + " is more than the file holds");
        }

        if (code == 0) {
            // Remembered for the pairs that follow, since codes 90 and 76 are vertex counts just
            // for the entities named above.
            entity = v;
            if (v == "SECTION") {
                if (inSection) return fail(codeLineNo, "SECTION inside a section without ENDSEC");
                inSection = true;
                expectSectionName = true;
                // Skips the reset at the loop's end, so the flag is still set when the next pair,
                // which should carry the name, is read.
                continue;
            }
            if (v == "ENDSEC") {
                if (!inSection) return fail(codeLineNo, "ENDSEC outside a section");
                inSection = false;
            } else if (v == "EOF") {
                if (inSection) return fail(codeLineNo, "truncated DXF: EOF inside a section");
                sawEof = true;
                // Anything after the EOF marker is left unchecked.
                break;
            } else if (!inSection) {
                return fail(codeLineNo, "entry " + Shown(v) + " outside any section");
            }
        } else if (expectSectionName && code != 2) {
            return fail(codeLineNo, "SECTION without a name");
        }
        expectSectionName = false;
    }
    if (!sawEof) {
        if (inSection) return fail(lineNo, "truncated DXF: the file ends inside a section");
        return fail(lineNo, "truncated DXF: no EOF marker");
    }
    return true;
}

}  // namespace quillview
