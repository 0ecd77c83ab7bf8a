// SPDX-License-Identifier: GPL-2.0-or-later
#include "read/dxf_check.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <vector>

namespace quillview {

namespace {

// The DXF library reads a line with fgets into 1024 bytes: the line, its
// '\n' and the terminating zero. A longer line would be read as two.
constexpr std::size_t kLongestLine = 1022;
constexpr std::size_t kChunk = 32 * 1024;
// Files up to this size are checked whole before the library reads them:
// starting the checking process costs more than the check of such a file.
constexpr unsigned long long kCheckFirstSize = 1ull << 20;

// Group codes whose value is a floating-point number, and those whose value
// is an integer, by the DXF reference's code ranges.
constexpr bool IsRealCode(long c)
{
    return (c >= 10 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) ||
           (c >= 460 && c <= 469) || (c >= 1010 && c <= 1059);
}

constexpr bool IsIntCode(long c)
{
    return (c >= 60 && c <= 99) || (c >= 160 && c <= 179) || (c >= 270 && c <= 289) ||
           (c >= 370 && c <= 389) || (c >= 400 && c <= 409) || (c >= 420 && c <= 429) ||
           (c >= 440 && c <= 459) || (c >= 1060 && c <= 1071);
}

// Codes whose value is text (a name, a string, a handle, a comment): any
// code that is neither a number nor an entry's name (0).
constexpr bool IsStringCode(long c) { return c != 0 && !IsRealCode(c) && !IsIntCode(c); }

// At most this many lines cut are named one by one; the rest are counted.
constexpr int kCutsNamed = 10;

// 64-bit integers (160-169); every other integer the library reads into an
// int.
constexpr bool Is64BitCode(long c) { return c >= 160 && c <= 169; }

// What the fast path of a value line needs to know of its code.
enum class ValueKind : unsigned char {
    kText,     // a name, a handle, a string: not parsed
    kReal,     // a floating-point number
    kInt,      // an integer read into an int
    kChecked,  // code 0 (an entry's name), 2 (a section's name), 64-bit
               // integers and the counts: the full check only
};

constexpr int kLargestCode = 1071;

constexpr std::array<ValueKind, kLargestCode + 1> MakeValueKinds()
{
    std::array<ValueKind, kLargestCode + 1> kinds{};
    for (int c = 0; c <= kLargestCode; ++c) {
        if (IsRealCode(c))
            kinds[c] = ValueKind::kReal;
        else if (c == 0 || c == 2 || Is64BitCode(c) || c == 90 || c == 76 || (c >= 72 && c <= 74))
            kinds[c] = ValueKind::kChecked;
        else if (IsIntCode(c))
            kinds[c] = ValueKind::kInt;
        else
            kinds[c] = ValueKind::kText;
    }
    return kinds;
}

constexpr std::array<ValueKind, kLargestCode + 1> kValueKinds = MakeValueKinds();

struct Text {
    const char* p;
    std::size_t n;

    bool operator==(const char* s) const
    {
        return std::strlen(s) == n && std::memcmp(p, s, n) == 0;
    }
    std::string str() const { return std::string(p, n); }
};

Text Trim(Text s)
{
    while (s.n > 0 && (s.p[0] == ' ' || s.p[0] == '\t')) ++s.p, --s.n;
    while (s.n > 0 && (s.p[s.n - 1] == ' ' || s.p[s.n - 1] == '\t')) --s.n;
    return s;
}

std::string Shown(Text s)
{
    std::string out = s.n > 40 ? std::string(s.p, 40) + "..." : s.str();
    for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20) ch = '?';
    return "'" + out + "'";
}

// s is at most kLongestLine characters; buf holds it with its zero.
const char* Terminated(Text s, char* buf)
{
    std::memcpy(buf, s.p, s.n);
    buf[s.n] = '\0';
    return buf;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The common forms of a number, read without the C library: most lines of
// a DXF file are numbers, and strtol and strtod (with the copy they need)
// would be most of the check's time. What is not in these forms, or is in
// doubt, goes to the C library, which decides as before.

// A group code as writers put it: right-aligned digits, 0 to 1071, no sign
// and nothing after it.
bool QuickCode(Text s, long* out)
{
    std::size_t i = 0;
    while (i < s.n && s.p[i] == ' ') ++i;
    if (i == s.n || s.n - i > 4) return false;
    long v = 0;
    for (; i < s.n; ++i) {
        if (!IsDigit(s.p[i])) return false;
        v = 10 * v + (s.p[i] - '0');
    }
    if (v > kLargestCode) return false;
    *out = v;
    return true;
}

// An int value as writers put it: an optional minus and up to 9 digits,
// nothing around them.
bool QuickInt(Text s)
{
    std::size_t i = s.n > 0 && s.p[0] == '-' ? 1 : 0;
    if (i == s.n || s.n - i > 9) return false;
    for (; i < s.n; ++i)
        if (!IsDigit(s.p[i])) return false;
    return true;
}

// An optional sign and up to 18 digits.
bool QuickLong(Text s, long* out)
{
    std::size_t i = 0;
    const bool negative = s.n > 0 && s.p[0] == '-';
    if (s.n > 0 && (s.p[0] == '-' || s.p[0] == '+')) ++i;
    if (i == s.n || s.n - i > 18) return false;
    long v = 0;
    for (; i < s.n; ++i) {
        if (!IsDigit(s.p[i])) return false;
        v = 10 * v + (s.p[i] - '0');
    }
    *out = negative ? -v : v;
    return true;
}

// True when s is certainly a well-formed finite number: an optional sign,
// digits with an optional point (or comma) among or after them, and an
// optional exponent of up to four digits, with the value below 10^300 (its
// integer digits and its exponent say so).
bool QuickFiniteReal(Text s)
{
    std::size_t i = 0;
    if (i < s.n && (s.p[i] == '-' || s.p[i] == '+')) ++i;
    long digits = 0, intDigits = 0;
    while (i < s.n && IsDigit(s.p[i])) ++i, ++intDigits;
    digits = intDigits;
    if (i < s.n && (s.p[i] == '.' || s.p[i] == ',')) {
        ++i;
        while (i < s.n && IsDigit(s.p[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    long e = 0;
    if (i < s.n && (s.p[i] == 'e' || s.p[i] == 'E')) {
        ++i;
        const bool negative = i < s.n && s.p[i] == '-';
        if (i < s.n && (s.p[i] == '-' || s.p[i] == '+')) ++i;
        const std::size_t first = i;
        while (i < s.n && IsDigit(s.p[i]) && i - first < 4) e = 10 * e + (s.p[i++] - '0');
        if (i == first) return false;
        if (negative) e = -e;
    }
    return i == s.n && intDigits + e <= 300;
}

bool ParseLong(Text s, long* out)
{
    if (QuickLong(s, out)) return true;
    if (s.n == 0) return false;
    char buf[kLongestLine + 1];
    const char* c = Terminated(s, buf);
    errno = 0;
    char* endp = nullptr;
    const long v = std::strtol(c, &endp, 10);
    if (errno != 0 || endp != c + s.n) return false;
    *out = v;
    return true;
}

// "1.5", "-2e3"; a comma for the decimal point too, as the DXF library takes
// it. Hexadecimal forms are not numbers of a DXF file.
bool ParseReal(Text s, double* out)
{
    if (s.n == 0) return false;
    char buf[kLongestLine + 1];
    Terminated(s, buf);
    for (std::size_t i = 0; i < s.n; ++i) {
        if (buf[i] == ',') buf[i] = '.';
        if (buf[i] == 'x' || buf[i] == 'X') return false;
    }
    char* endp = nullptr;
    const double v = std::strtod(buf, &endp);
    if (endp != buf + s.n) return false;
    *out = v;
    return true;
}

// The pair structure, one line at a time.
class PairCheck {
public:
    PairCheck(const std::string& path, unsigned long long size) : path_(path), size_(size) {}

    const std::string& error() const { return error_; }
    bool done() const { return sawEof_; }
    // After End(): why a file that passed is partial (it ends without its
    // EOF marker), or empty.
    const std::string& partial() const { return partial_; }
    // The warnings of lines cut, one a line.
    const std::vector<std::string>& warnings() const { return warnings_; }

    // After a Line that passed: the line is a text value longer than the
    // library reads, and only its first *keep bytes are to be handed on.
    bool cut(std::size_t* keep) const
    {
        *keep = cutKeep_;
        return cutPending_;
    }
    // Could the line now being read be cut, if it is too long?
    bool Cuttable() const
    {
        return sawPair_ && blankCodeLine_ == 0 && expectValue_ && !expectSectionName_ &&
               IsStringCode(code_);
    }
    // The line cut has ended; it was `length` bytes long, its '\r' counted.
    void CutDone(std::size_t length)
    {
        cutPending_ = false;
        ++cuts_;
        if (cuts_ <= kCutsNamed)
            warnings_.push_back(path_ + ": line " + std::to_string(cutLineNo_) +
                                ": a text value of " + std::to_string(length) +
                                " characters (group code " + std::to_string(cutCode_) +
                                ") cut to its first " + std::to_string(cutKeep_) +
                                ", as many as the DXF library reads as one line");
    }
    int cuts() const { return cuts_; }
    // Once the file is read: how many more were cut than were named.
    void CutsCounted()
    {
        if (cuts_ > kCutsNamed)
            warnings_.push_back(path_ + ": " + std::to_string(cuts_ - kCutsNamed) +
                                " more text values cut the same way");
    }

    // The start of the file, before its lines.
    bool Start(const char* p, std::size_t n)
    {
        if (n >= 18 && std::memcmp(p, "AutoCAD Binary DXF", 18) == 0)
            return Fail(0, "binary DXF is not supported, only ASCII DXF");
        return true;
    }

    // A line without its '\n'.
    bool Line(Text line)
    {
        // The fast path first, kept small enough to be inlined into the
        // loop over the lines; the rest of the check out of its way.
        if (sawPair_ && blankCodeLine_ == 0 && line.n <= kLongestLine) {
            Text t = line;
            if (t.n > 0 && t.p[t.n - 1] == '\r') --t.n;
            if (FastLine(t)) return true;
        }
        return FullLine(line);
    }

    // A file without its EOF marker passes when nothing it holds can be
    // cut: its entities were reached and it ends outside any section, or
    // inside the ENTITIES section (or a later one that is not HEADER,
    // CLASSES, TABLES or BLOCKS) right after a group 0, the start of an
    // entry. The library hands on an entity when the next one starts, so
    // every entity before that group 0 is whole and the one it starts has
    // nothing yet. One that ends anywhere else is refused: within an
    // entity (its last groups may be missing), within the sections that
    // style and define what is drawn, or before its entities.
    bool End()
    {
        if (lineNo_ == 0) return Fail(0, "empty file, not a DXF drawing");
        if (expectValue_) return Fail(codeLineNo_, "truncated DXF: group code without a value");
        if (sawEof_) return true;
        if (!sawEntities_) {
            if (inSection_) return Fail(lineNo_, "truncated DXF: the file ends inside a section");
            return Fail(lineNo_, "truncated DXF: no EOF marker");
        }
        if (!inSection_) {
            partial_ = "the file ends without its EOF marker, after the ENDSEC of its " +
                       endedSection_ + " section (line " + std::to_string(lastCodeLineNo_ + 1) +
                       ")";
            return true;
        }
        if (section_ == "HEADER" || section_ == "CLASSES" || section_ == "TABLES" ||
            section_ == "BLOCKS")
            return Fail(lineNo_, "truncated DXF: the file ends inside the " + section_ +
                                     " section, without its EOF marker");
        const bool sectionBegun = lastCode_ == 2 && entity_ == "SECTION";
        if (lastCode_ != 0 && !sectionBegun)
            return Fail(lineNo_, "truncated DXF: the file ends inside " +
                                     Shown(Text{entity_.data(), entity_.size()}) + " of line " +
                                     std::to_string(entryLineNo_) +
                                     " (its last groups may be missing), without its EOF marker");
        partial_ = "the file ends without its EOF marker, inside its " + section_ +
                   " section after the last whole entry (line " +
                   std::to_string(lastCodeLineNo_ + 1) + ")";
        return true;
    }

    bool Fail(long line, const std::string& why)
    {
        error_ = path_ + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + why;
        return false;
    }

private:
    // Out of line: the messages it builds would otherwise make every call
    // of Line save and restore registers for them.
    [[gnu::noinline]] bool FullLine(Text line)
    {
        ++lineNo_;
        if (blankCodeLine_ > 0)  // a blank line that was not the last
            return Fail(blankCodeLine_, "expected a group code, found ''");
        // A '\r' before the '\n' takes its place in the library's buffer.
        if (line.n > kLongestLine) {
            if (!sawPair_) return Fail(lineNo_, "not a DXF file (no group code at the start)");
            // Text the library would read as two lines is handed on cut to
            // what it reads as one; a longer code or number it would
            // misread.
            if (Cuttable()) {
                std::size_t keep = kLongestLine;
                // Not within a UTF-8 sequence.
                for (int back = 0; back < 3 && keep > 0 &&
                                   (static_cast<unsigned char>(line.p[keep]) & 0xC0) == 0x80;
                     ++back)
                    --keep;
                cutPending_ = true;
                cutKeep_ = keep;
                cutLineNo_ = lineNo_;
                cutCode_ = code_;
                return Value(Text{line.p, keep});
            }
            return Fail(lineNo_, "line longer than " + std::to_string(kLongestLine) +
                                     " characters, more than the DXF library reads as one line");
        }
        if (line.n > 0 && line.p[line.n - 1] == '\r') --line.n;
        return expectValue_ ? Value(line) : Code(line);
    }

    // Most lines of a file are a plain code or a plain value of a code whose
    // value needs no more than its form checked. True when the line is one
    // of those and has passed, with the state the full check would leave;
    // false (nothing changed) leaves the line to the full check, which then
    // decides it as if there were no fast path. The line is at most
    // kLongestLine characters, without its '\r'.
    bool FastLine(Text line)
    {
        if (!expectValue_) {
            long code = 0;
            if (!QuickCode(line, &code)) return false;
            code_ = code;
            codeLineNo_ = ++lineNo_;
            expectValue_ = true;
            return true;
        }
        if (expectSectionName_ || code_ < 0) return false;
        switch (kValueKinds[static_cast<std::size_t>(code_)]) {
        case ValueKind::kText: break;
        case ValueKind::kReal:
            if (!QuickFiniteReal(line)) return false;
            break;
        case ValueKind::kInt:
            if (!QuickInt(line)) return false;
            break;
        case ValueKind::kChecked: return false;
        }
        ++lineNo_;
        expectValue_ = false;
        lastCode_ = code_;
        lastCodeLineNo_ = codeLineNo_;
        return true;
    }

    bool Code(Text line)
    {
        const Text t = Trim(line);
        if (!ParseLong(t, &code_) || code_ < -5 || code_ > 1071) {
            if (!sawPair_) return Fail(lineNo_, "not a DXF file (no group code at the start)");
            if (t.n == 0) {  // accepted if it is the last line
                blankCodeLine_ = lineNo_;
                return true;
            }
            return Fail(lineNo_, "expected a group code, found " + Shown(line));
        }
        codeLineNo_ = lineNo_;
        expectValue_ = true;
        return true;
    }

    bool Value(Text value)
    {
        expectValue_ = false;
        const Text v = Trim(value);
        const long code = code_;
        lastCode_ = code;
        lastCodeLineNo_ = codeLineNo_;
        if (!sawPair_ && code != 999 && !(code == 0 && v == "SECTION"))
            return Fail(codeLineNo_, "not a DXF file (it does not begin with a SECTION)");
        sawPair_ = true;

        if (IsRealCode(code) && !QuickFiniteReal(v)) {
            double d = 0.0;
            if (!ParseReal(v, &d)) return Fail(lineNo_, "malformed number " + Shown(value));
            if (!std::isfinite(d)) return Fail(lineNo_, "number is not finite: " + Shown(value));
        } else if (IsIntCode(code)) {
            long n = 0;
            if (!ParseLong(v, &n)) return Fail(lineNo_, "malformed integer " + Shown(value));
            // What a value means (a colour number, a flag) is the reader's
            // to judge; what the library cannot store it would misread.
            const bool inRange = Is64BitCode(code) || (n >= INT_MIN && n <= INT_MAX);
            if (!inRange)
                return Fail(lineNo_, "integer " + v.str() + " out of range for group code " +
                                         std::to_string(code));
            if (!CountFits(code, n, v)) return false;
        }

        if (code == 0) {
            entity_ = v.str();
            entryLineNo_ = codeLineNo_;
            if (v == "SECTION") {
                if (inSection_) return Fail(codeLineNo_, "SECTION inside a section without ENDSEC");
                inSection_ = true;
                expectSectionName_ = true;
                return true;
            }
            if (v == "ENDSEC") {
                // Outside a section it ends nothing, and the library reads
                // it so: older writers of the library put one after the
                // header's last variable.
                if (inSection_) endedSection_ = section_;
                inSection_ = false;
            } else if (v == "EOF") {
                if (inSection_) return Fail(codeLineNo_, "truncated DXF: EOF inside a section");
                sawEof_ = true;
            } else if (!inSection_) {
                return Fail(codeLineNo_, "entry " + Shown(v) + " outside any section");
            }
        } else if (expectSectionName_ && code != 2) {
            return Fail(codeLineNo_, "SECTION without a name");
        } else if (expectSectionName_) {
            section_ = v.str();
            if (v == "ENTITIES") sawEntities_ = true;
        }
        expectSectionName_ = false;
        return true;
    }

    // The DXF library sizes its buffers by these counts before it reads
    // what they count: a vertex takes at least 8 bytes of file, a knot 4.
    bool CountFits(long code, long n, Text v)
    {
        if (code != 90 && code != 76 && (code < 72 || code > 74)) return true;
        const char* what = nullptr;
        unsigned long long perItem = 8;
        if ((entity_ == "LWPOLYLINE" && code == 90) || (entity_ == "LEADER" && code == 76)) {
            what = "vertex count ";
        } else if (entity_ == "SPLINE" && code == 72) {
            what = "knot count ";
            perItem = 4;
        } else if (entity_ == "SPLINE" && code == 73) {
            what = "control point count ";
        } else if (entity_ == "SPLINE" && code == 74) {
            what = "fit point count ";
        }
        if (what == nullptr) return true;
        if (n < 0) return Fail(lineNo_, std::string(what) + v.str() + " is negative");
        if (static_cast<unsigned long long>(n) > size_ / perItem)
            return Fail(lineNo_, std::string(what) + v.str() + " is more than the file holds");
        return true;
    }

    std::string path_;
    unsigned long long size_;
    std::string error_;
    long lineNo_ = 0, codeLineNo_ = 0, blankCodeLine_ = 0;
    long code_ = 0;
    bool expectValue_ = false;
    bool sawPair_ = false, inSection_ = false, expectSectionName_ = false, sawEof_ = false;
    std::string entity_;
    // Where the file stands, for a file that ends without its EOF marker:
    // the section it is in (or last ended), whether its entities were
    // reached, the code of the last whole pair and where the entry began.
    std::string section_, endedSection_, partial_;
    bool sawEntities_ = false;
    long lastCode_ = -1, lastCodeLineNo_ = 0, entryLineNo_ = 0;
    // A line being cut.
    bool cutPending_ = false;
    std::size_t cutKeep_ = 0;
    long cutLineNo_ = 0, cutCode_ = 0;
    int cuts_ = 0;
    std::vector<std::string> warnings_;
};

// The index of the first '\n' in p[i, avail), or avail. Lines are short
// (most hold a code or a number of a few characters), so a call to memchr
// for each costs more than the search: this looks at eight bytes at once,
// reading up to seven past avail, which the buffer holds. A byte that is
// zero in x = word ^ "\n\n\n\n\n\n\n\n" marks a '\n'; (x - 0x01..01) & ~x
// & 0x80..80 sets the top bit of the first such byte (of later ones
// perhaps falsely, which the lowest set bit never is).
std::size_t NextNewline(const char* p, std::size_t i, std::size_t avail)
{
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    for (; i < avail; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        const std::uint64_t x = word ^ (kOnes * '\n');
        const std::uint64_t found = (x - kOnes) & ~x & (kOnes * 0x80);
        if (found != 0)
            return std::min(avail, i + static_cast<std::size_t>(__builtin_ctzll(found) / 8));
    }
    return avail;
#else
    while (i < avail && p[i] != '\n') ++i;
    return i;
#endif
}

// Writes all of p to the pipe fd, which is non-blocking. When the pipe is
// full it sleeps a millisecond instead of waiting on the pipe: a writer
// waiting on a full pipe is woken by every page the reader takes, a wakeup
// of another processor for each 4 KB that costs the reader more than its
// reading. A millisecond is far less than the reader takes to empty the
// pipe.
bool WritePaced(int fd, const char* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const timespec pause{0, 1000000};
            nanosleep(&pause, nullptr);
            continue;
        }
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool WriteAll(int fd, const char* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

std::string CannotRead(const std::string& path, int err)
{
    return path + ": cannot read: " + std::strerror(err);
}

// Reads fd to its end (or to the EOF marker) through the checks, writing
// each checked line to out (unless out is -1, or the reader has gone): a
// text value too long for the library cut to what it reads. False with the
// message in *error; what a file that passed holds in *notes.
bool CheckStream(int fd, int out, const std::string& path, unsigned long long size,
                 std::string* error, CheckNotes* notes)
{
    PairCheck check(path, size);
    // Zeroed, with a word to spare past the longest fill for NextNewline.
    std::vector<char> buf(kChunk + kLongestLine + 2 + sizeof(std::uint64_t));
    std::size_t held = 0;  // bytes at the front of buf not yet a whole line
    bool first = true, passing = out >= 0;
    unsigned long long taken = 0;  // bytes read from fd
    // The rest of a line cut: read past, its length counted.
    bool skipping = false;
    std::size_t cutLength = 0;
    const auto pass = [&](const char* p, std::size_t n) {
        if (passing && n > 0 && !WritePaced(out, p, n)) passing = false;
    };
    const auto passCut = [&](const char* p) {
        std::size_t keep = 0;
        check.cut(&keep);
        pass(p, keep);
        pass("\n", 1);
        notes->rewritten = true;
    };
    for (;;) {
        ssize_t r = read(fd, buf.data() + held, kChunk);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            *error = CannotRead(path, errno);
            return false;
        }
        if (r == 0) break;
        const char* begin = buf.data() + held;
        const std::size_t got = static_cast<std::size_t>(r);
        taken += got;
        if (first) {
            first = false;
            if (!check.Start(begin, got)) break;
        }
        if (std::memchr(begin, '\0', got) != nullptr) {
            check.Fail(0, "not a DXF file (binary data)");
            break;
        }
        const std::size_t avail = held + got;
        std::size_t lineStart = 0, passed = 0, flushed = 0;
        if (skipping) {
            const std::size_t end = NextNewline(buf.data(), 0, avail);
            cutLength += end;
            if (end == avail) {
                held = 0;
                continue;
            }
            skipping = false;
            check.CutDone(cutLength);
            lineStart = passed = flushed = end + 1;
        }
        bool failed = false;
        while (!failed && !check.done()) {
            const std::size_t end = NextNewline(buf.data(), lineStart, avail);
            if (end == avail) break;
            failed = !check.Line(Text{buf.data() + lineStart, end - lineStart});
            std::size_t keep = 0;
            if (!failed && check.cut(&keep)) {
                pass(buf.data() + flushed, lineStart - flushed);
                passCut(buf.data() + lineStart);
                check.CutDone(end - lineStart);
                flushed = end + 1;
            }
            lineStart = end + 1;
            if (!failed) passed = lineStart;
        }
        if (passed > flushed) pass(buf.data() + flushed, passed - flushed);
        // The library reads on past the EOF marker, to the end of the file:
        // a file with more after it is handed on through the check, which
        // ends the text at the marker, as it does for a large file.
        if (!failed && check.done() && (lineStart < avail || taken < size)) notes->rewritten = true;
        if (failed || check.done()) break;
        held = avail - lineStart;
        if (held > kLongestLine) {
            // Longer than any line that passes whole, whatever follows: text
            // is cut, anything else refused.
            if (!check.Cuttable() || !check.Line(Text{buf.data() + lineStart, held})) break;
            passCut(buf.data() + lineStart);
            skipping = true;
            cutLength = held;
            held = 0;
            continue;
        }
        std::memmove(buf.data(), buf.data() + lineStart, held);
    }
    if (!check.error().empty()) {
        *error = check.error();
        return false;
    }
    if (skipping) check.CutDone(cutLength);  // the last line, cut, had no '\n'
    if (!check.done() && held > 0) {         // the last line has no '\n'
        if (!check.Line(Text{buf.data(), held})) {
            *error = check.error();
            return false;
        }
        pass(buf.data(), held);
    }
    if (!check.End()) {
        *error = check.error();
        return false;
    }
    check.CutsCounted();
    notes->cuts = check.cuts();
    notes->warnings = check.warnings();
    notes->partial = check.partial();
    return true;
}

// Opens path; *st describes it (zeroed if it cannot be measured).
bool OpenFile(const std::string& path, int* fd, unsigned long long* size, struct stat* st,
              std::string* error)
{
    *fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (*fd < 0) {
        *error = CannotRead(path, errno);
        return false;
    }
    // What cannot be measured ahead (a pipe) is bounded by a gigabyte.
    *size = 1ull << 30;
    if (fstat(*fd, st) != 0) *st = {};
    if (S_ISREG(st->st_mode)) *size = static_cast<unsigned long long>(st->st_size);
    return true;
}

// The same file, unwritten since *before was taken.
bool Unchanged(int fd, const struct stat& before)
{
    struct stat now;
    return fstat(fd, &now) == 0 && now.st_size == before.st_size &&
           now.st_mtim.tv_sec == before.st_mtim.tv_sec &&
           now.st_mtim.tv_nsec == before.st_mtim.tv_nsec &&
           now.st_ctim.tv_sec == before.st_ctim.tv_sec &&
           now.st_ctim.tv_nsec == before.st_ctim.tv_nsec;
}

}  // namespace

CheckedDxfStream::~CheckedDxfStream()
{
    // Not finished (the reading failed): the check is not waited for.
    if (child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    for (int fd : {file_, read_, verdict_})
        if (fd >= 0) close(fd);
}

bool CheckedDxfStream::Open(const std::string& path, std::string* error)
{
    path_ = path;
    unsigned long long size = 0;
    if (!OpenFile(path, &file_, &size, &opened_, error)) return false;
    if (S_ISREG(opened_.st_mode) && size <= kCheckFirstSize) {
        // Checked whole first; the library then reads the same open file,
        // and Finish makes sure nobody wrote to it meanwhile. A file with
        // lines to cut is handed on through the check as a large one is.
        if (!CheckStream(file_, -1, path, size, error, &notes_)) return false;
        if (!notes_.rewritten) {
            checkedFirst_ = true;
            return true;
        }
        notes_ = CheckNotes{};
        if (lseek(file_, 0, SEEK_SET) != 0) {
            *error = CannotRead(path, errno);
            return false;
        }
    }
    int data[2], verdict[2];
    if (pipe2(data, O_CLOEXEC) != 0) {
        *error = CannotRead(path, errno);
        return false;
    }
    read_ = data[0];
    if (pipe2(verdict, O_CLOEXEC) != 0) {
        *error = CannotRead(path, errno);
        close(data[1]);
        return false;
    }
    verdict_ = verdict[0];
    // Fewer, larger hand-overs between the two processes.
    fcntl(data[1], F_SETPIPE_SZ, 1 << 20);
    fcntl(data[1], F_SETFL, fcntl(data[1], F_GETFL) | O_NONBLOCK);
    child_ = fork();
    if (child_ < 0) {
        *error = CannotRead(path, errno);
        close(data[1]);
        close(verdict[1]);
        return false;
    }
    if (child_ == 0) {
        // The check: it reads the file, writes the checked text, then its
        // verdict ('y', 'n' and the message, or 'm' for out of memory).
        // A reader that stops early makes the writes fail with EPIPE.
        signal(SIGPIPE, SIG_IGN);
        close(read_);
        close(verdict_);
        std::string message;
        char status = 'x';
        try {
            CheckNotes notes;
            status = CheckStream(file_, data[1], path, size, &message, &notes) ? 'y' : 'n';
            // What a file that passed holds, a line each: W a warning, P
            // why it is partial.
            if (status == 'y') {
                for (const std::string& w : notes.warnings) message += "W" + w + "\n";
                if (!notes.partial.empty()) message += "P" + notes.partial + "\n";
                if (notes.cuts > 0) message += "C" + std::to_string(notes.cuts) + "\n";
            }
        } catch (const std::bad_alloc&) {
            status = 'm';
        } catch (...) {
        }
        close(data[1]);
        WriteAll(verdict[1], &status, 1);
        WriteAll(verdict[1], message.data(), message.size());
        _exit(0);
    }
    close(data[1]);
    close(verdict[1]);
    return true;
}

std::string CheckedDxfStream::path() const
{
    return "/proc/self/fd/" + std::to_string(checkedFirst_ ? file_ : read_);
}

bool CheckedDxfStream::Finish(std::string* error)
{
    if (checkedFirst_) {
        if (Unchanged(file_, opened_)) return true;
        *error = path_ + ": the file changed while it was read";
        return false;
    }
    // The library has read what it wanted; the check reads on to the end.
    close(read_);
    read_ = -1;
    std::string verdict;
    char buf[512];
    for (;;) {
        const ssize_t r = read(verdict_, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        verdict.append(buf, static_cast<std::size_t>(r));
    }
    waitpid(child_, nullptr, 0);
    child_ = -1;
    if (!verdict.empty() && verdict[0] == 'y') {
        for (std::size_t at = 1; at < verdict.size();) {
            std::size_t end = verdict.find('\n', at);
            if (end == std::string::npos) end = verdict.size();
            if (verdict[at] == 'W') notes_.warnings.push_back(verdict.substr(at + 1, end - at - 1));
            if (verdict[at] == 'P') notes_.partial = verdict.substr(at + 1, end - at - 1);
            if (verdict[at] == 'C')
                notes_.cuts = std::atoi(verdict.substr(at + 1, end - at - 1).c_str());
            at = end + 1;
        }
        return true;
    }
    // Out of memory in the check is out of memory in the reading.
    if (!verdict.empty() && verdict[0] == 'm') throw std::bad_alloc();
    *error =
        verdict.size() > 1 ? verdict.substr(1) : path_ + ": the pre-check stopped unexpectedly";
    return false;
}

bool CheckDxf(const std::string& path, std::string* error)
{
    int fd = -1;
    unsigned long long size = 0;
    struct stat st;
    if (!OpenFile(path, &fd, &size, &st, error)) return false;
    CheckNotes notes;
    const bool ok = CheckStream(fd, -1, path, size, error, &notes);
    close(fd);
    return ok;
}

}  // namespace quillview
