// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/mtext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "entities/text_layout.h"

namespace quillview {

namespace {

// Text goes through in stages: Parser turns the coded string into a flat list of tokens, each
// carrying its own style and colour, Wrap divides them into lines, and MTextEntity sets a baseline
// for each line and has DrawToken stroke the tokens there. Layout happens in a flat plane with the
// insertion point as origin; Frame supplies the matrix that carries it into the world. Wrapping,
// alignment and the pen's advance all measure with Width, so they agree. Strokes are gathered by
// colour, because an entity has just one.
constexpr double kPi = 3.14159265358979323846;
// A stacked fraction's parts, in text heights.
constexpr double kStackScale = 0.45, kStackTop = 0.55, kStackBar = 0.5;
// Line pitch in text heights, before the spacing factor.
constexpr double kPitch = 5.0 / 3.0;

// The ordering makes this usable as a map key. The codes set aci to 0 or more, so a negative aci
// marks text that keeps the entity's own colour, and that key sorts first.
struct Color {
    int aci = -1, rgb = -1;  // -1, -1: the entity's own
    bool operator<(const Color& o) const { return std::tie(aci, rgb) < std::tie(o.aci, o.rgb); }
};

// A stack is one token, so Wrap can't split a fraction across lines; its characters sit in top and
// bottom, and ch is left at its default.
struct Token {
    enum Kind { kChar, kSpace, kBreak, kStack } kind = kChar;
    StyledChar ch;
    Color color;
    std::vector<StyledChar> top, bottom;  // a stack's parts
    bool bar = true;
};

struct State {
    TextStyle style;
    Color color;
};

// A stack is as wide as its wider part; DrawToken centres the narrower one in that width.
double Width(const Token& t)
{
    if (t.kind == Token::kStack) return std::max(RunWidth(t.top), RunWidth(t.bottom));
    if (t.kind == Token::kBreak) return 0.0;
    return Advance(t.ch);
}

// Parses MTEXT's inline codes into tokens.
class Parser {
public:
    Parser(const std::u32string& s, const TextStyle& base) : s_(s) { state_.style = base; }

    // Moves the tokens out at the end, so a parser is good for one run.
    std::vector<Token> Run()
    {
        while (i_ < s_.size()) {
            const char32_t c = s_[i_++];
            if (c == U'{') {
                // A group saves style and colour together, so its closing brace undoes every
                // change made inside. A closing brace with no open group is ignored and not drawn.
                stack_.push_back(state_);
            } else if (c == U'}') {
                if (!stack_.empty()) {
                    state_ = stack_.back();
                    stack_.pop_back();
                }
            } else if (c == U'\\' && i_ < s_.size()) {
                // The code letter is consumed here. A backslash that ends the string has no letter
                // and falls through to be drawn as a character.
                Code(s_[i_++]);
            } else if (c == U'%' && i_ + 1 < s_.size() && s_[i_] == U'%' && Special(s_[i_ + 1])) {
                // Special has already emitted the sign as part of the condition, so it must stay
                // the last test there. This steps over the second % and the letter; when Special
                // declines, the first % is drawn as an ordinary character.
                i_ += 2;
            } else if (c == U' ' || c == U'\t') {
                // A tab counts as a single space, and is a place where a line may wrap.
                Emit(Token::kSpace, U' ');
            } else if (c != U'\r' && c != U'\n') {
                // Raw line ends in the string are dropped; line breaks come from the codes alone.
                Emit(Token::kChar, c);
            }
        }
        return std::move(out_);
    }

private:
    void Emit(Token::Kind kind, char32_t c)
    {
        Token t;
        t.kind = kind;
        t.ch = StyledChar{c, state_.style};
        t.color = state_.color;
        out_.push_back(std::move(t));
    }

    bool Special(char32_t k)
    {
        const char32_t c = SpecialSign(k);
        if (c == 0) return false;
        Emit(Token::kChar, c);
        return true;
    }

    // The value of a code, up to its ';' (or the end).
    std::u32string Value()
    {
        std::u32string v;
        while (i_ < s_.size() && s_[i_] != U';') v.push_back(s_[i_++]);
        // Steps over the ';' so that it isn't drawn. Without one, the value has swallowed the rest
        // of the string.
        if (i_ < s_.size()) ++i_;
        return v;
    }

    // NaN stands for no usable number; the callers' range tests are written so that NaN fails them
    // and the setting stays as it was. For 0.7x, strtod stops at the x and gives 0.7, with
    // relative set.
    static double Number(const std::u32string& v, bool* relative)
    {
        std::string a;
        for (char32_t c : v)
            if (c < 0x80) a.push_back(static_cast<char>(c));
        *relative = !a.empty() && (a.back() == 'x' || a.back() == 'X');
        char* end = nullptr;
        const double d = std::strtod(a.c_str(), &end);
        return end == a.c_str() || !std::isfinite(d) ? std::nan("") : d;
    }

    // A value that scales (\H, \W): relative with a trailing x.
    static void Scale(const std::u32string& v, double* target)
    {
        bool relative = false;
        const double d = Number(v, &relative);
        if (!(d > 0.0) || !std::isfinite(d)) return;
        // At height 2.5, the value 0.5x gives 1.25 while a plain 0.5 gives 0.5. Relative values
        // compound: 2x twice makes four times the height.
        const double r = relative ? *target * d : d;
        if (std::isfinite(r) && r > 0.0) *target = r;
    }

    void Code(char32_t k)
    {
        // A reference into the current state, so a change lasts until the enclosing group closes
        // or another code replaces it.
        TextStyle& st = state_.style;
        bool relative = false;
        switch (k) {
        case U'P':
        case U'N':
        case U'X': Emit(Token::kBreak, U' '); break;
        // Emitted as a character and not as a space, so Wrap keeps the words on both sides of it
        // together.
        case U'~': Emit(Token::kChar, U'\u00A0'); break;
        case U'\\':
        case U'{':
        case U'}': Emit(Token::kChar, k); break;
        case U'L': st.underline = true; break;
        case U'l': st.underline = false; break;
        case U'O': st.overline = true; break;
        case U'o': st.overline = false; break;
        case U'K': st.strike = true; break;
        case U'k': st.strike = false; break;
        case U'H': Scale(Value(), &st.height); break;
        case U'W': Scale(Value(), &st.width); break;
        case U'Q': {
            const double d = Number(Value(), &relative);
            if (std::isfinite(d)) st.obliqueDegrees = d;
            break;
        }
        case U'C': {
            const double d = Number(Value(), &relative);
            // The whole Color is replaced, which clears an earlier true colour. A value outside 0
            // to 256 leaves the colour alone.
            if (d >= 0.0 && d <= 256.0) state_.color = Color{static_cast<int>(d), -1};
            break;
        }
        case U'c': {
            const double d = Number(Value(), &relative);
            // The limit is the largest 24-bit value. The non-negative aci keeps this text apart
            // from text in the entity's own colour.
            if (d >= 0.0 && d <= 16777215.0) state_.color = Color{7, static_cast<int>(d)};
            break;
        }
        case U'S': Stack(Value()); break;
        // Font, alignment, tracking and paragraph settings: read, not drawn.
        case U'f':
        case U'F':
        case U'A':
        case U'T':
        case U'p': Value(); break;
        default:
            // Not a code: the characters as written.
            Emit(Token::kChar, U'\\');
            Emit(Token::kChar, k);
            break;
        }
    }

    // \Sa^b; \Sa/b; \Sa#b;: a above b, with a bar unless split by ^.
    void Stack(const std::u32string& v)
    {
        Token t;
        t.kind = Token::kStack;
        t.color = state_.color;
        TextStyle part = state_.style;
        // Scaled from the height in force at the code, so a fraction follows an earlier \H;
        // DrawToken divides by the same factor to get that height back.
        part.height *= kStackScale;
        std::size_t split = std::u32string::npos;
        for (std::size_t j = 0; j < v.size(); ++j) {
            // An escaped character can't split the stack: the backslash and the character after it
            // are passed over together.
            if (v[j] == U'\\' && j + 1 < v.size()) {
                ++j;
                continue;
            }
            if (v[j] == U'^' || v[j] == U'/' || v[j] == U'#') {
                split = j;
                break;
            }
        }
        // Copies a range of the value, dropping each escaping backslash and keeping what it
        // escapes. The bound at to stops an escape from reaching into the other part.
        const auto chars = [&](std::size_t from, std::size_t to) {
            std::vector<StyledChar> r;
            for (std::size_t j = from; j < to && j < v.size(); ++j) {
                if (v[j] == U'\\' && j + 1 < to) ++j;
                r.push_back(StyledChar{v[j], part});
            }
            return r;
        };
        // With no separator everything goes on top, without a bar. For 1/2 the split is at index
        // 1: 1 above, 2 below, with a bar.
        if (split == std::u32string::npos) {
            t.top = chars(0, v.size());
            t.bar = false;
        } else {
            t.top = chars(0, split);
            t.bottom = chars(split + 1, v.size());
            t.bar = v[split] != U'^';
        }
        out_.push_back(std::move(t));
    }

    // Held by reference: the string must outlive the parser.
    const std::u32string& s_;
    std::size_t i_ = 0;
    State state_;
    std::vector<State> stack_;
    std::vector<Token> out_;
};

using Line = std::vector<Token>;

// Paragraphs broken into lines; with a reference width, words wrap where
// the next would pass it (a word wider than it has a line of its own).
std::vector<Line> Wrap(const std::vector<Token>& tokens, double refWidth)
{
    // Starts with one empty line, so the result is never empty; MTextEntity relies on that when it
    // takes the last baseline.
    std::vector<Line> lines(1);
    double width = 0.0;
    std::size_t i = 0;
    while (i < tokens.size()) {
        if (tokens[i].kind == Token::kBreak) {
            lines.emplace_back();
            width = 0.0;
            ++i;
            continue;
        }
        // The spaces before a word, then the word.
        std::size_t j = i;
        double spaces = 0.0, word = 0.0;
        while (j < tokens.size() && tokens[j].kind == Token::kSpace) spaces += Width(tokens[j++]);
        const std::size_t wordStart = j;
        while (j < tokens.size() && tokens[j].kind != Token::kSpace &&
               tokens[j].kind != Token::kBreak)
            word += Width(tokens[j++]);
        Line& line = lines.back();
        if (refWidth > 0.0 && !line.empty() && wordStart < j && width + spaces + word > refWidth) {
            // The new line starts at the word, so the spaces at the wrap are dropped. Growing the
            // vector may move the lines, so the reference line must not be used after this.
            lines.emplace_back(tokens.begin() + static_cast<std::ptrdiff_t>(wordStart),
                               tokens.begin() + static_cast<std::ptrdiff_t>(j));
            width = word;
        } else {
            line.insert(line.end(), tokens.begin() + static_cast<std::ptrdiff_t>(i),
                        tokens.begin() + static_cast<std::ptrdiff_t>(j));
            width += spaces + word;
        }
        // Token i was a space or part of a word, so j has moved at least one on and the loop ends.
        i = j;
    }
    return lines;
}

double LineHeight(const Line& line, double base)
{
    double h = 0.0;
    for (const Token& t : line)
        if (t.kind != Token::kSpace) h = std::max(h, t.ch.style.height);
    // An empty line, or one of spaces alone, takes the base height, so blank paragraphs still take
    // up room.
    return h > 0.0 ? h : base;
}

double LineWidth(const Line& line)
{
    // Spaces that end a wrapped line take no room.
    std::size_t n = line.size();
    while (n > 0 && line[n - 1].kind == Token::kSpace) --n;
    double w = 0.0;
    for (std::size_t k = 0; k < n; ++k) w += Width(line[k]);
    return w;
}

void DrawToken(const Token& t, double x, double baseline, TextStrokes* out)
{
    if (t.kind != Token::kStack) {
        DrawChar(t.ch, x, baseline, out);
        return;
    }
    // The parts hold the reduced height; dividing by the scale recovers the full one. A part 1.125
    // high gives 2.5, which puts the top part 1.375 and the bar 1.25 above the baseline.
    const double h = (t.top.empty() ? t.bottom : t.top).empty()
                         ? 0.0
                         : (t.top.empty() ? t.bottom : t.top)[0].style.height / kStackScale;
    const double w = Width(t);
    // A top with nothing below it is drawn raised and without a bar, whatever the separator; 2^
    // gives a superscript.
    if (t.bottom.empty()) {
        DrawRun(t.top, x + (w - RunWidth(t.top)) / 2.0, baseline + kStackTop * h, out);
        return;
    }
    DrawRun(t.top, x + (w - RunWidth(t.top)) / 2.0, baseline + kStackTop * h, out);
    DrawRun(t.bottom, x + (w - RunWidth(t.bottom)) / 2.0, baseline, out);
    if (t.bar) DrawBar(x, baseline + kStackBar * h, x + w, baseline + kStackBar * h, out);
}

// The text's frame: x along its direction, y across it in its plane.
bool Frame(const TextGroups& g, const Vec3& n, Affine* out)
{
    Affine ocs;
    // Must come before the division by the normal's length, as it turns away a normal that gives
    // no plane.
    if (!OcsToWorld(n, &ocs)) return false;
    const double ln = Length(n);
    const Vec3 z{n.x / ln, n.y / ln, n.z / ln};
    Vec3 x;
    if (g.hasSecond && Length(Vec3{g.second.x, g.second.y, g.second.z}) > 0.0) {
        x = Vec3{g.second.x, g.second.y, g.second.z};
        // Into the text's plane.
        const double d = Dot(x, z);
        // Removes the part along the normal: direction (1, 0, 1) with normal (0, 0, 1) becomes (1,
        // 0, 0).
        x = Vec3{x.x - d * z.x, x.y - d * z.y, x.z - d * z.z};
    }
    // Reached with no direction given, or one parallel to the normal, which the projection has
    // reduced to nothing. The rotation angle, in degrees within the OCS plane, then decides.
    if (!(Length(x) > 0.0) || !std::isfinite(Length(x))) {
        const double a = g.g50 * (kPi / 180.0);
        x = ocs.ApplyLinear(Vec3{std::cos(a), std::sin(a), 0.0});
    }
    const double lx = Length(x);
    x = Vec3{x.x / lx, x.y / lx, x.z / lx};
    // z and x are perpendicular unit vectors, so y is one too and the frame keeps text sizes
    // unchanged.
    const Vec3 y = Cross(z, x);
    Affine m;
    m.cx = x;
    m.cy = y;
    m.cz = z;
    m.t = Vec3{g.first.x, g.first.y, g.first.z};
    m.identity = false;
    *out = m;
    return out->Finite();
}

}  // namespace

bool MTextEntity(const TextGroups& g, const Vec3& n, const SourceEntity& base,
                 std::vector<SourceEntity>* out)
{
    SourceEntity first = base;
    // Set on the first entity alone; the coloured parts are copied from base, so text in several
    // colours still counts once.
    first.text.entities = 1;
    Affine frame;
    // Tested before the frame, so text without a height is reported as skipped and returns true
    // even if its normal is unusable.
    if (!(g.g40 > 0.0)) {
        first.skipped.push_back("MTEXT of height 0 or less");
        out->push_back(std::move(first));
        return true;
    }
    if (!Frame(g, n, &frame)) return false;
    TextStyle style;
    style.height = g.g40;
    // The string is a temporary that lives until the end of this statement, which is why the
    // parser is built and run in one expression.
    const std::vector<Token> tokens = Parser(CodePoints(g.chunks + g.value), style).Run();
    const double refWidth = g.hasG41 && g.g41 > 0.0 ? g.g41 : 0.0;
    const std::vector<Line> lines = Wrap(tokens, refWidth);
    const double spacing = g.g44 > 0.0 ? g.g44 : 1.0;

    // Baselines from the top of the first line down.
    std::vector<double> baselines;
    double y = 0.0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const double h = LineHeight(lines[k], style.height);
        // The first baseline lies one line height below the top, each later one a full pitch below
        // the last, by its own line's height. Three lines of height 3 at spacing 1 fall at -3, -8
        // and -13.
        y -= k == 0 ? h : kPitch * spacing * h;
        baselines.push_back(y);
    }
    const int attach = g.g71 >= 1 && g.g71 <= 9 ? g.g71 : 1;
    // Attachment 1 to 9 runs left to right, then top to bottom: 6 gives row 1, column 2, the
    // middle row at the right.
    const int row = (attach - 1) / 3, col = (attach - 1) % 3;
    const double total = -baselines.back();
    // The bottom row aligns on the last baseline. With a total of 13 the middle row shifts up by
    // 6.5 and the bottom row by 13, which puts the last baseline at 0.
    const double dy = row == 0 ? 0.0 : row == 1 ? total / 2.0 : total;

    std::map<Color, TextStrokes> byColor;
    byColor[Color{}];
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Each line aligned on the insertion point: left, centred or right.
        double x = -col * LineWidth(lines[k]) / 2.0;
        for (const Token& t : lines[k]) {
            DrawToken(t, x, baselines[k] + dy, &byColor[t.color]);
            x += Width(t);
        }
    }
    std::vector<SourceEntity> parts;
    for (auto& c : byColor) {
        if (c.first.aci < 0) {
            AddStrokes(c.second, frame, &first);
            continue;
        }
        SourceEntity part = base;
        part.color = EntityColor(c.first.aci, c.first.rgb);
        AddStrokes(c.second, frame, &part);
        if (!part.pieces.empty()) parts.push_back(std::move(part));
    }
    // Appended even without strokes, since it carries the count and the skip reasons; coloured
    // parts with no pieces were dropped above.
    out->push_back(std::move(first));
    for (SourceEntity& part : parts) out->push_back(std::move(part));
    return true;
}

}  // namespace quillview
