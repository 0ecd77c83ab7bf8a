// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/colors.h"

#include <cmath>

namespace quillview {

namespace {

// Packs red into the lowest byte, so (255, 0, 0) becomes 0x0000FF. Channels are not masked: each
// must already be 0 to 255, or it spills into its neighbours.
std::uint32_t Word(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16);
}

// Computes all 256 index colours once. Entry 0 only fills the slot, as AciColor answers white for
// it before looking here.
struct Table {
    std::uint32_t word[256];

    Table()
    {
        static const int basic[10][3] = {
            {0, 0, 0},   {255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},
            {0, 0, 255}, {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
        for (int i = 0; i < 10; ++i) word[i] = Word(basic[i][0], basic[i][1], basic[i][2]);

        // 10..249: 24 hues 15 degrees apart, each in five shades, each shade
        // once saturated and once pale (halfway to white).
        static const double shade[5] = {255.0, 165.0, 127.0, 76.0, 38.0};
        for (int i = 10; i < 250; ++i) {
            const int hue = (i - 10) / 10;
            const int variant = (i - 10) % 10;
            const double degrees = hue * 15.0;
            const int sextant = static_cast<int>(degrees / 60.0);  // 0..5
            // Position within the sixth, from 0 up to but not including 1. Index 30 has hue 2, so
            // 30 degrees, sextant 0 and f = 0.5, which gives (255, 127, 0).
            const double f = (degrees - sextant * 60.0) / 60.0;
            const double up = std::floor(255.0 * f), down = std::floor(255.0 * (1.0 - f));
            // The hue's saturated colour at full brightness: in each sixth of
            // the circle one channel is full, one rises or falls, one is off.
            const double sextants[6][3] = {{255, up, 0},   {down, 255, 0}, {0, 255, up},
                                           {0, down, 255}, {up, 0, 255},   {255, 0, down}};
            const double* rgb = sextants[sextant];
            int c[3];
            for (int k = 0; k < 3; ++k) {
                double v = rgb[k];
                // Odd variants are the pale ones, and each pair shares a shade. Paling comes
                // before darkening: 31 turns (255, 127, 0) into (255, 191, 127), while 32 stays
                // saturated and darkens to (165, 82, 0).
                if (variant % 2 == 1) v = std::floor(v + (255.0 - v) / 2.0);
                c[k] = static_cast<int>(std::lround(v * shade[variant / 2] / 255.0));
            }
            word[i] = Word(c[0], c[1], c[2]);
        }
        static const int grey[6] = {51, 91, 132, 173, 214, 255};
        for (int i = 250; i < 256; ++i) word[i] = Word(grey[i - 250], grey[i - 250], grey[i - 250]);
    }
};

}  // namespace

std::uint32_t AciColor(int aci)
{
    // Built on the first call and shared by later ones; C++ makes this initialisation happen once
    // even with several threads.
    static const Table table;
    if (aci < 1 || aci > 255 || aci == 7) return Word(255, 255, 255);
    return table.word[aci];
}

// Tries the indices in ascending order by squared RGB distance. The top byte of word is ignored.
int NearestAci(std::uint32_t word)
{
    const auto channel = [](std::uint32_t w, int shift) {
        return static_cast<int>((w >> shift) & 0xFFu);
    };
    int best = 7;
    long bestDistance = -1;
    for (int aci = 1; aci < 256; ++aci) {
        const std::uint32_t c = AciColor(aci);
        long d = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const long delta = channel(word, shift) - channel(c, shift);
            d += delta * delta;
        }
        // The strict comparison keeps the lowest index on a tie: pure red is both 1 and 10, and 1
        // is returned.
        if (bestDistance < 0 || d < bestDistance) {
            best = aci;
            bestDistance = d;
        }
        if (d == 0) break;
    }
    return best;
}

// The two values are checked independently, and both are kept. An aci of 300 or -1 becomes 256,
// while 0 stays BYBLOCK.
DxfColor EntityColor(int aci, int rgb)
{
    DxfColor c;
    c.aci = aci >= 0 && aci <= kByLayer ? aci : kByLayer;
    c.rgb = rgb >= 0 ? (rgb & 0x00FFFFFF) : -1;
    return c;
}

LayerStyle LayerColor(int aci, int rgb, int flags)
{
    LayerStyle s;
    // Taken from the raw sign, so a layer numbered -300 is still off although its colour falls
    // back to 7.
    s.off = aci < 0;
    // Magnitude without std::abs: -INT_MIN does not exist.
    const int magnitude = aci < 0 ? (aci >= -255 ? -aci : 0) : aci;
    s.color.aci = magnitude >= 1 && magnitude <= 255 ? magnitude : 7;
    s.color.rgb = rgb >= 0 ? (rgb & 0x00FFFFFF) : -1;
    s.frozen = (flags & 1) != 0;
    return s;
}

// Expects BYLAYER and BYBLOCK to be resolved already; without a true colour, either would come out
// white. An rgb of 0 is a real black, not a missing value.
std::uint32_t ColorWordOf(const DxfColor& written)
{
    return written.rgb >= 0 ? TrueColor(written.rgb) : AciColor(written.aci);
}

std::uint32_t ForBackground(std::uint32_t word, Background background)
{
    const std::uint32_t r = word & 0xFFu, g = (word >> 8) & 0xFFu, b = (word >> 16) & 0xFFu;
    // All three channels must be dark: (32, 32, 32) turns white, but (33, 0, 0) is left alone.
    if (background == Background::Dark && r <= 32 && g <= 32 && b <= 32) return Word(255, 255, 255);
    if (background == Background::Light && r >= 223 && g >= 223 && b >= 223) return Word(0, 0, 0);
    return word;
}

// Swaps red and blue and leaves green in place: 0xFF8000 becomes 0x0080FF.
std::uint32_t TrueColor(int rgb)
{
    const auto v = static_cast<std::uint32_t>(rgb) & 0x00FFFFFFu;
    return ((v >> 16) & 0xFFu) | (v & 0x00FF00u) | ((v & 0xFFu) << 16);
}

}  // namespace quillview
