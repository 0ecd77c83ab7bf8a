// SPDX-License-Identifier: MIT
// Names as the reader decodes them: the code page or UTF-8 the header
// says, \U+XXXX escapes, and \xHH for every byte that does not decode.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "quillview_json.h"
#include "read/names.h"

namespace {

using quillview::NameDecoder;
using quillview::ValidUtf8;
using qvtest::IsUtf8;

struct Header {
    const char* version;   // $ACADVER, or nullptr for none
    const char* codePage;  // $DWGCODEPAGE, or nullptr for none
};

std::string Decoded(const Header& h, const std::string& raw)
{
    NameDecoder d;
    if (h.version != nullptr) d.SetVersion(h.version);
    if (h.codePage != nullptr) d.SetCodePage(h.codePage);
    return d.Decode(raw);
}

TEST(NameDecoding, EachHeaderDecodesItsNamesToUtf8)
{
    const Header r2000_1252{"AC1015", "ANSI_1252"}, r2007{"AC1021", "ANSI_1252"};
    struct Case {
        Header header;
        std::string raw, want;
    } cases[] = {
        {r2000_1252, "Caf\xE9", "Caf\u00E9"},
        {{"AC1015", "ANSI_1251"}, "\xD1\xEB\xEE\xE9", "\u0421\u043B\u043E\u0439"},
        {{"AC1015", "ANSI_1253"}, "\xE1", "\u03B1"},
        {{"AC1009", "DOS437"}, "\x82t\x82", "\u00E9t\u00E9"},
        {{"AC1015", "DOS850"}, "\x9D", "\u00D8"},
        // Written in lower case, between blanks.
        {{" ac1015 ", " ansi_1250\r"}, "\x8A", "\u0160"},
        // Double-byte: a trail byte of 0x5C is no backslash.
        {{"AC1015", "ANSI_932"}, "\x95\x5C", "\u8868"},
        {{"AC1015", "ANSI_936"}, "\xD6\xD0", "\u4E2D"},
        {{"AC1015", "ANSI_949"}, "\xB0\xA1", "\uAC00"},
        {{"AC1015", "ANSI_950"}, "\xA4\xA4", "\u4E2D"},
        // A lead byte at the end, or before a byte that cannot follow it.
        {{"AC1015", "ANSI_932"}, "A\x95", "A\\x95"},
        {{"AC1015", "ANSI_936"}, "\xD6!Z", "\\xD6!Z"},
        // Not in the code page.
        {r2000_1252, "a\x81z", "a\\x81z"},
        // A code page that holds back a letter for the accent after it.
        {{"AC1015", "ANSI_1258"}, "Vi\xEA", "Vi\u00EA"},
        // No code page named: AutoCAD's default.
        {{"AC1018", nullptr}, "Caf\xE9", "Caf\u00E9"},
        // No header at all: UTF-8 when it is, else the default.
        {{nullptr, nullptr}, "Caf\xC3\xA9", "Caf\u00E9"},
        {{nullptr, nullptr}, "Caf\xE9", "Caf\u00E9"},
        // Code pages not known, or nothing iconv is to be asked about.
        {{"AC1015", "ANSI_99999"}, "Caf\xE9", "Caf\\xE9"},
        {{"AC1015", "../../CP1252"}, "\xC3\xA9", "\\xC3\\xA9"},
        // R2007 and later: UTF-8, whatever code page is named.
        {r2007, "Caf\xC3\xA9", "Caf\u00E9"},
        {{"AC1032", "ANSI_1251"}, "\xF0\x9F\x98\x80", "\U0001F600"},
        {r2007, "Caf\xE9", "Caf\\xE9"},
        {r2007, "\xC0\xAF", "\\xC0\\xAF"},           // overlong '/'
        {r2007, "\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
        {r2007, "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {r2007, "a\xE2\x82", "a\\xE2\\x82"},  // cut short
        {r2007, "\xE2\x82\xAC\xFF", "\u20AC\\xFF"},
        // Escapes, in either kind of file and beside decoded bytes.
        {r2000_1252, "Caf\\U+00E9", "Caf\u00E9"},
        {r2000_1252, "\\U+00c9t\xE9", "\u00C9t\u00E9"},
        {r2007, "\\U+0416", "\u0416"},
        {r2007, "\\U+D83D\\U+DE00", "\U0001F600"},
        // Escapes that name no character stay as written.
        {r2007, "\\U+D83D", "\\U+D83D"},
        {r2007, "\\U+DE00\\U+D83D", "\\U+DE00\\U+D83D"},
        {r2007, "\\U+0000", "\\U+0000"},
        {r2007, "\\U+00G9 \\U+0E9 \\path", "\\U+00G9 \\U+0E9 \\path"},
    };
    for (const Case& c : cases) {
        const std::string got = Decoded(c.header, c.raw);
        EXPECT_EQ(got, c.want) << (c.header.codePage ? c.header.codePage : "-") << " " << c.raw;
        EXPECT_TRUE(IsUtf8(got)) << got;
    }
}

TEST(NameDecoding, PlainNamesAreReturnedThemselves)
{
    NameDecoder d;
    d.SetVersion("AC1015");
    d.SetCodePage("ANSI_1251");
    const std::string plain = "WALLS-01";
    EXPECT_EQ(&d.Decode(plain), &plain);
    // A decoded name is kept: asked again, the same text is answered.
    const std::string cyrillic = "\xD1\xEB\xEE\xE9";
    const std::string* first = &d.Decode(cyrillic);
    EXPECT_EQ(&d.Decode(cyrillic), first);
    // A code page named later decodes the same bytes anew.
    d.SetCodePage("ANSI_1252");
    EXPECT_EQ(d.Decode(cyrillic), "\u00D1\u00EB\u00EE\u00E9");
}

// Every byte of a single-byte code page is one character or one escape;
// every pair of bytes of a double-byte one comes out as UTF-8.
TEST(NameDecoding, EveryByteOfEveryCodePageComesOutAsUtf8)
{
    const char* const singleByte[] = {"ANSI_874",  "ANSI_1250", "ANSI_1251", "ANSI_1252",
                                      "ANSI_1253", "ANSI_1254", "ANSI_1255", "ANSI_1256",
                                      "ANSI_1257", "ANSI_1258", "DOS437",    "DOS850",
                                      "DOS852",    "DOS866",    "MACINTOSH", "ISO8859-1"};
    for (const char* page : singleByte) {
        NameDecoder d;
        d.SetVersion("AC1015");
        d.SetCodePage(page);
        for (int b = 0x80; b <= 0xFF; ++b) {
            const std::string got = d.Decode(std::string(1, static_cast<char>(b)));
            ASSERT_TRUE(IsUtf8(got)) << page << " " << b;
            if (got[0] == '\\') {
                char want[5];
                std::snprintf(want, sizeof want, "\\x%02X", b);
                EXPECT_EQ(got, want) << page;
            } else {
                // One character of two or three bytes.
                EXPECT_TRUE(got.size() == 2 || got.size() == 3) << page << " " << b;
                EXPECT_EQ(got.size(), (static_cast<unsigned char>(got[0]) < 0xE0 ? 2u : 3u));
            }
        }
    }
    for (const char* page : {"ANSI_932", "ANSI_936", "ANSI_949", "ANSI_950", "BIG5", "JOHAB"}) {
        NameDecoder d;
        d.SetVersion("AC1015");
        d.SetCodePage(page);
        for (int lead = 0x80; lead <= 0xFF; ++lead)
            for (int trail = 1; trail <= 0xFF; ++trail) {
                const std::string raw{static_cast<char>(lead), static_cast<char>(trail)};
                ASSERT_TRUE(IsUtf8(d.Decode(raw))) << page << " " << lead << " " << trail;
            }
    }
}

TEST(NameDecoding, ValidUtf8KeepsValidTextAndEscapesEachBadByte)
{
    EXPECT_EQ(ValidUtf8("plain/path"), "plain/path");
    EXPECT_EQ(ValidUtf8("/tmp/\xC3\xA9t\xE9/a.png"), "/tmp/\u00E9t\\xE9/a.png");
    EXPECT_EQ(ValidUtf8("\xC3"), "\\xC3");
    EXPECT_EQ(ValidUtf8("\x80\xBF"), "\\x80\\xBF");
    EXPECT_EQ(ValidUtf8("\xF0\x90\x80\x80"), "\U00010000");
    EXPECT_EQ(ValidUtf8("\xF0\x80\x80\x80"), "\\xF0\\x80\\x80\\x80");
}

}  // namespace
