// SPDX-License-Identifier: GPL-2.0-or-later
// Layer, block and entity names as UTF-8 text. A drawing of R2007 or
// later ($ACADVER AC1021 and up) holds UTF-8; an older one the code page
// its header names in $DWGCODEPAGE (ANSI_1252 when it names none). Either
// may write a character as \U+XXXX. A byte that does not decode is written
// as the four characters \xHH (upper-case hex), so every name comes out
// as valid UTF-8 and two names that differ in their bytes stay apart.
#pragma once

#include <map>
#include <string>

namespace quillview {

// bytes with every valid UTF-8 sequence kept and every byte of an invalid
// one (overlong, surrogate, beyond U+10FFFF, cut short) written as \xHH.
std::string ValidUtf8(const std::string& bytes);

class NameDecoder {
public:
    NameDecoder() = default;
    ~NameDecoder();
    NameDecoder(const NameDecoder&) = delete;
    NameDecoder& operator=(const NameDecoder&) = delete;

    // The header variables $ACADVER and $DWGCODEPAGE. Without either, a
    // name that is valid UTF-8 is kept and any other read as ANSI_1252.
    void SetVersion(const std::string& acadver);
    void SetCodePage(const std::string& dwgcodepage);

    // The name as UTF-8. A name without a byte >= 0x80 or a backslash is
    // returned itself; any other is decoded once and answered from then
    // on from what is kept, valid until the next Set call.
    const std::string& Decode(const std::string& raw);

private:
    enum class Encoding { kUnknown, kUtf8, kCodePage };

    std::string Convert(const std::string& raw, const std::string& charset);
    void Forget();

    Encoding encoding_ = Encoding::kUnknown;
    std::string codePage_;  // the iconv name; empty: none given, or none known
    bool codePageGiven_ = false;
    void* iconv_ = nullptr;  // an iconv_t from openedFor_ to UTF-8, opened on first use
    std::string openedFor_;  // empty: none opened yet
    std::map<std::string, std::string> decoded_;
};

}  // namespace quillview
