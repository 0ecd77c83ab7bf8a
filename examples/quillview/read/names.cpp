// SPDX-License-Identifier: GPL-2.0-or-later
#include "read/names.h"

#include <cerrno>
#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <new>

namespace quillview {

namespace {

bool NeedsDecoding(const std::string& s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\') return true;
    return false;
}

bool HasHighByte(const std::string& s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

void AppendEscaped(unsigned char byte, std::string* out)
{
    static const char kHex[] = "0123456789ABCDEF";
    const char e[4] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    out->append(e, 4);
}

void AppendUtf8(std::uint32_t cp, std::string* out)
{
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

// The length of the valid UTF-8 sequence at s[i], or 0.
std::size_t SequenceAt(const std::string& s, std::size_t i)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;  // overlong
        if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;  // overlong
        if (c == 0xF4) hi = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    if (s.size() - i < n) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

bool IsValidUtf8(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = SequenceAt(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The code unit of a \U+XXXX escape at s[i], or -1.
long EscapeAt(const std::string& s, std::size_t i)
{
    if (s.size() - i < 7 || s[i] != '\\' || (s[i + 1] != 'U' && s[i + 1] != 'u') || s[i + 2] != '+')
        return -1;
    long v = 0;
    for (std::size_t k = 3; k < 7; ++k) {
        const int d = HexDigit(s[i + k]);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// Text with each \U+XXXX escape (a pair of them for a surrogate pair) as
// the character it names. An escape of U+0000 or of half a pair stays as
// written.
std::string Unescaped(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const long u = EscapeAt(s, i);
        if (u > 0 && (u < 0xD800 || u > 0xDFFF)) {
            AppendUtf8(static_cast<std::uint32_t>(u), &out);
            i += 7;
            continue;
        }
        if (u >= 0xD800 && u <= 0xDBFF && i + 7 < s.size()) {
            const long low = EscapeAt(s, i + 7);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(
                    static_cast<std::uint32_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)),
                    &out);
                i += 14;
                continue;
            }
        }
        out.push_back(s[i++]);
    }
    return out;
}

// ASCII letters folded to upper case, blanks around left out.
std::string HeaderValue(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    std::string v = s.substr(b, e - b);
    for (char& c : v)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
    return v;
}

// The digits after prefix in v (one to five of them), or "".
std::string NumberAfter(const std::string& v, const char* prefix)
{
    const std::string p(prefix);
    if (v.size() <= p.size() || v.size() > p.size() + 5 || v.compare(0, p.size(), p) != 0)
        return "";
    for (std::size_t i = p.size(); i < v.size(); ++i)
        if (v[i] < '0' || v[i] > '9') return "";
    return v.substr(p.size());
}

// The iconv name of a DXF code page, or "" for one not known. Only names
// of these forms reach iconv.
std::string CharsetOf(const std::string& v)
{
    std::string n = NumberAfter(v, "ANSI_");
    if (!n.empty()) return "CP" + n;
    n = NumberAfter(v, "DOS");
    if (!n.empty()) return "CP" + n;
    n = NumberAfter(v, "ISO8859-");
    if (!n.empty()) return "ISO-8859-" + n;
    if (v == "MACINTOSH" || v == "BIG5" || v == "GB2312" || v == "JOHAB") return v;
    if (v == "KSC5601") return "CP949";
    return "";
}

}  // namespace

std::string ValidUtf8(const std::string& bytes)
{
    if (!HasHighByte(bytes)) return bytes;
    std::string out;
    out.reserve(bytes.size() + 8);
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = SequenceAt(bytes, i);
        if (n == 0) {
            AppendEscaped(static_cast<unsigned char>(bytes[i]), &out);
            ++i;
        } else {
            out.append(bytes, i, n);
            i += n;
        }
    }
    return out;
}

NameDecoder::~NameDecoder()
{
    if (iconv_ != nullptr) iconv_close(static_cast<iconv_t>(iconv_));
}

void NameDecoder::SetVersion(const std::string& acadver)
{
    const std::string n = NumberAfter(HeaderValue(acadver), "AC");
    const Encoding e = n.empty()              ? Encoding::kUnknown
                       : std::stol(n) >= 1021 ? Encoding::kUtf8
                                              : Encoding::kCodePage;
    if (e != encoding_) Forget();
    encoding_ = e;
}

void NameDecoder::SetCodePage(const std::string& dwgcodepage)
{
    const std::string charset = CharsetOf(HeaderValue(dwgcodepage));
    if (!codePageGiven_ || charset != codePage_) Forget();
    codePage_ = charset;
    codePageGiven_ = true;
}

void NameDecoder::Forget() { decoded_.clear(); }

const std::string& NameDecoder::Decode(const std::string& raw)
{
    if (!NeedsDecoding(raw)) return raw;
    const auto it = decoded_.find(raw);
    if (it != decoded_.end()) return it->second;
    std::string text;
    if (!HasHighByte(raw))
        text = raw;
    else if (encoding_ == Encoding::kUtf8)
        text = ValidUtf8(raw);
    else if (codePageGiven_)
        text = Convert(raw, codePage_);
    else if (encoding_ == Encoding::kUnknown && IsValidUtf8(raw))
        text = raw;
    else
        text = Convert(raw, "CP1252");
    return decoded_.emplace(raw, Unescaped(text)).first->second;
}

// raw decoded from charset by iconv; each byte iconv does not take (not
// in the code page, a double-byte character cut short) written as \xHH.
// With no charset, or one iconv cannot open, every byte >= 0x80 is.
std::string NameDecoder::Convert(const std::string& raw, const std::string& charset)
{
    if (openedFor_ != charset) {
        if (iconv_ != nullptr) iconv_close(static_cast<iconv_t>(iconv_));
        iconv_ = nullptr;
        openedFor_ = charset;
        if (!charset.empty()) {
            const iconv_t cd = iconv_open("UTF-8", charset.c_str());
            if (cd != reinterpret_cast<iconv_t>(-1))
                iconv_ = cd;
            else if (errno == ENOMEM)
                throw std::bad_alloc();
        }
    }
    std::string out;
    if (iconv_ == nullptr) {
        for (const char c : raw) {
            const auto u = static_cast<unsigned char>(c);
            if (u >= 0x80)
                AppendEscaped(u, &out);
            else
                out.push_back(c);
        }
        return out;
    }
    const iconv_t cd = static_cast<iconv_t>(iconv_);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // iconv takes char** but does not write through it.
    char* in = const_cast<char*>(raw.data());
    std::size_t inLeft = raw.size();
    char buf[256];
    // Writes out what a code page holds back (one that combines a letter
    // with the accent after it) and returns to the initial state.
    const auto flush = [&] {
        for (;;) {
            char* o = buf;
            std::size_t oLeft = sizeof buf;
            const std::size_t r = iconv(cd, nullptr, nullptr, &o, &oLeft);
            out.append(buf, static_cast<std::size_t>(o - buf));
            if (r != static_cast<std::size_t>(-1) || errno != E2BIG || o == buf) return;
        }
    };
    while (inLeft > 0) {
        char* o = buf;
        std::size_t oLeft = sizeof buf;
        const std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        const bool full = r == static_cast<std::size_t>(-1) && errno == E2BIG;
        out.append(buf, static_cast<std::size_t>(o - buf));
        if (r != static_cast<std::size_t>(-1) || (full && o != buf) || inLeft == 0) continue;
        // EILSEQ or EINVAL: the byte at in does not decode.
        flush();
        AppendEscaped(static_cast<unsigned char>(*in), &out);
        ++in;
        --inLeft;
    }
    flush();
    return out;
}

}  // namespace quillview
