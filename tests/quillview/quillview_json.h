// SPDX-License-Identifier: MIT
// Just enough JSON to check quillview's summary.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

// Strict UTF-8, as a JSON parser checks it: no overlong forms, no
// surrogates, nothing beyond U+10FFFF, nothing cut short.
inline bool IsUtf8(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        // min is the smallest code point that needs a sequence of this length, so an overlong form
        // shows up as cp below it: the bytes C0 80 decode to 0, under the 0x80 of two-byte forms.
        unsigned cp = 0, min = 0;
        if (c < 0x80) {
            n = 1, cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            n = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            n = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            n = 4, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // Checked before the loop reads ahead; i is below the size here, so the subtraction can't
        // wrap.
        if (s.size() - i < n) return false;
        for (std::size_t k = 1; k < n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

// Objects, arrays, strings, numbers.
struct Json {
    // Null is also the state of a default Json, so a missing member looks the same as an explicit
    // null.
    enum Kind { Null, Number, String, Array, Object } kind = Null;
    double number = 0.0;
    std::string string;
    std::vector<Json> items;
    // Kept in the order of the text, duplicates included; lookups return the first match.
    std::vector<std::pair<std::string, Json>> members;

    const Json& operator[](const std::string& key) const
    {
        for (const auto& m : members)
            if (m.first == key) return m.second;
        // One shared empty value stands for a missing member, so chained lookups such as
        // j["text"]["characters"].number give 0 instead of failing.
        static const Json none;
        return none;
    }
    // A member's number; none when the member is missing.
    double Count(const std::string& key, double none = 0.0) const
    {
        // A member that is present but isn't a number gives its default 0.0, not the caller's
        // fallback.
        for (const auto& m : members)
            if (m.first == key) return m.second.number;
        return none;
    }
    std::vector<std::string> Keys() const
    {
        std::vector<std::string> k;
        for (const auto& m : members) k.push_back(m.first);
        return k;
    }
};

// Recursive descent over one string: Value calls itself for nested items and all methods advance
// the shared position i_. That position is not rewound, so each text needs its own parser.
class JsonParser {
public:
    explicit JsonParser(const std::string& s) : s_(s) {}

    // Succeeds only if the value reaches the end of the text, trailing spaces and newlines aside.
    // Pass a fresh Json: values are appended to it, and a failed parse leaves it partly filled.
    bool Parse(Json* out)
    {
        if (!Value(out)) return false;
        Space();
        return i_ == s_.size();
    }

private:
    void Space()
    {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n')) ++i_;
    }
    bool Eat(char c)
    {
        // Spaces stay skipped even when c isn't found, which lets callers try one character after
        // another.
        Space();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // Four hex digits at i_, or -1.
    long Hex4()
    {
        if (s_.size() - i_ < 4) return -1;
        long v = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = s_[i_++];
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0) return -1;
            v = v * 16 + d;
        }
        return v;
    }
    static void Utf8(long cp, std::string* out)
    {
        // The lead byte holds the top bits and each later byte six more: 0xE9 becomes C3 A9.
        if (cp < 0x80) {
            out->push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    // A string with its escapes decoded; a raw control character or an
    // unknown escape is no JSON.
    bool Str(std::string* out)
    {
        if (!Eat('"')) return false;
        while (i_ < s_.size() && s_[i_] != '"') {
            const char c = s_[i_++];
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out->push_back(c);
                continue;
            }
            if (i_ >= s_.size()) return false;
            const char e = s_[i_++];
            // Parallel tables: the index of the escape letter in from picks its character in to,
            // so n at index 5 gives a newline.
            const char* const from = "\"\\/bfnrt";
            const char* const to = "\"\\/\b\f\n\r\t";
            // strchr would match a NUL with the terminator of from, so NUL is ruled out first.
            const char* const at = e != '\0' ? std::strchr(from, e) : nullptr;
            if (at != nullptr) {
                out->push_back(to[at - from]);
                continue;
            }
            if (e != 'u') return false;
            long cp = Hex4();
            if (cp < 0) return false;
            // A high surrogate must be followed at once by an escaped low one; either alone is
            // refused.
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                if (s_.compare(i_, 2, "\\u") != 0) return false;
                i_ += 2;
                const long low = Hex4();
                // Also catches the -1 of a failed Hex4.
                if (low < 0xDC00 || low > 0xDFFF) return false;
                // For D83D DE00: 0x10000 + 0xF400 + 0x200 = 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                return false;
            }
            Utf8(cp, out);
        }
        return Eat('"');
    }
    bool Value(Json* v)
    {
        Space();
        if (i_ >= s_.size()) return false;
        const char c = s_[i_];
        if (c == '{') {
            v->kind = Json::Object;
            ++i_;
            // The empty object is handled here because the loop demands a member after each comma,
            // which also refuses a trailing comma.
            if (Eat('}')) return true;
            do {
                std::pair<std::string, Json> m;
                if (!Str(&m.first) || !Eat(':') || !Value(&m.second)) return false;
                v->members.push_back(m);
            } while (Eat(','));
            return Eat('}');
        }
        if (c == '[') {
            v->kind = Json::Array;
            ++i_;
            if (Eat(']')) return true;
            do {
                v->items.emplace_back();
                // Parsed in place; the recursion adds only to the new element's own vectors, so
                // the reference into items stays valid.
                if (!Value(&v->items.back())) return false;
            } while (Eat(','));
            return Eat(']');
        }
        if (c == '"') {
            v->kind = Json::String;
            return Str(&v->string);
        }
        // The box of a layer that holds only dots (or fills).
        if (s_.compare(i_, 4, "null") == 0) {
            v->kind = Json::Null;
            i_ += 4;
            return true;
        }
        char* end = nullptr;
        v->number = std::strtod(s_.c_str() + i_, &end);
        // Nothing converted means no number; the words true and false end here too, and are
        // refused.
        if (end == s_.c_str() + i_) return false;
        v->kind = Json::Number;
        i_ = static_cast<std::size_t>(end - s_.c_str());
        return true;
    }

    // Not a copy: the text must outlive the parser.
    const std::string& s_;
    // Never passes s_.size(), which the subtraction in Hex4 and the compare calls rely on.
    std::size_t i_ = 0;
};

}  // namespace qvtest
