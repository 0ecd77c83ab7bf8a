// SPDX-License-Identifier: GPL-2.0-or-later
#include "entities/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

extern "C" {
#include <hersheyfont.h>
}

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>

namespace quillview {

namespace {

// Turns code points into strokes scaled so that the capital height is 1, and keeps them for reuse.
// FindGlyph reaches the one Fonts object, which answers from its cache or asks FromHershey first
// and FromOutline second. FromOutline has FreeType walk the contours through the OutlineWalk
// callbacks, which append points to the glyph. FreeType takes its memory through the hooks here,
// and ThrowIfOutOfMemory turns its out-of-memory error into std::bad_alloc once control is back in
// C++. A font that did not load stays null and is passed over.
constexpr const char* kOutlineFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr double kHersheyCap = 21.0;  // Roman simplex: capitals from y = 0 to 21

// FreeType allocates through operator new, so that running out of memory
// inside it is seen as every other allocation failure is.
void* FtAlloc(FT_Memory, long size)
{
    // The nothrow form is needed because FreeType is C code: it expects null on failure, not an
    // exception, and then reports FT_Err_Out_Of_Memory.
    return ::operator new(static_cast<std::size_t>(size > 0 ? size : 1), std::nothrow);
}
void FtFree(FT_Memory, void* block) { ::operator delete(block); }
void* FtRealloc(FT_Memory, long cur, long size, void* block)
{
    void* p = ::operator new(static_cast<std::size_t>(size > 0 ? size : 1), std::nothrow);
    // The old block is left as it was, since FreeType still owns it when a reallocation fails.
    if (p == nullptr) return nullptr;
    if (block != nullptr) {
        std::memcpy(p, block, static_cast<std::size_t>(cur < size ? cur : size));
        ::operator delete(block);
    }
    return p;
}
FT_MemoryRec_ g_ftMemory{nullptr, FtAlloc, FtFree, FtRealloc};

void ThrowIfOutOfMemory(FT_Error error)
{
    if (error == FT_Err_Out_Of_Memory) throw std::bad_alloc();
}

// An outline's contours as closed strokes; curves by a few chords each.
struct OutlineWalk {
    Glyph* glyph;
    double scale;
    // The pen position in font units, unscaled, because the curve formulas mix it with FreeType's
    // raw control points.
    GlyphPoint last;

    void To(double x, double y)
    {
        last = GlyphPoint{x, y};
        glyph->strokes.back().push_back(GlyphPoint{x * scale, y * scale});
    }
    static OutlineWalk& Of(void* user) { return *static_cast<OutlineWalk*>(user); }
    static int Move(const FT_Vector* to, void* user)
    {
        OutlineWalk& w = Of(user);
        // Each contour opens its own stroke. To appends to the last stroke, so a Move has to come
        // before the other callbacks.
        w.glyph->strokes.emplace_back();
        w.To(static_cast<double>(to->x), static_cast<double>(to->y));
        return 0;
    }
    static int Line(const FT_Vector* to, void* user)
    {
        Of(user).To(static_cast<double>(to->x), static_cast<double>(to->y));
        return 0;
    }
    static int Conic(const FT_Vector* c, const FT_Vector* to, void* user)
    {
        OutlineWalk& w = Of(user);
        const GlyphPoint p0 = w.last;
        constexpr int kSteps = 4;
        // Starts at 1 because the stroke already holds p0. At i = 2, t is 0.5 and the weights are
        // 0.25, 0.5 and 0.25; at i = 4 the point is exactly the end.
        for (int i = 1; i <= kSteps; ++i) {
            const double t = static_cast<double>(i) / kSteps, s = 1.0 - t;
            w.To(s * s * p0.x + 2 * s * t * static_cast<double>(c->x) +
                     t * t * static_cast<double>(to->x),
                 s * s * p0.y + 2 * s * t * static_cast<double>(c->y) +
                     t * t * static_cast<double>(to->y));
        }
        return 0;
    }
    static int Cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        OutlineWalk& w = Of(user);
        const GlyphPoint p0 = w.last;
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i) {
            const double t = static_cast<double>(i) / kSteps, s = 1.0 - t;
            const double a = s * s * s, b = 3 * s * s * t, d = 3 * s * t * t, e = t * t * t;
            w.To(a * p0.x + b * static_cast<double>(c1->x) + d * static_cast<double>(c2->x) +
                     e * static_cast<double>(to->x),
                 a * p0.y + b * static_cast<double>(c1->y) + d * static_cast<double>(c2->y) +
                     e * static_cast<double>(to->y));
        }
        return 0;
    }
};

class Fonts {
public:
    Fonts()
    {
        LoadHershey();
        try {
            LoadOutline();
        } catch (...) {
            // A destructor does not run for an object whose constructor throws, so what was loaded
            // is freed here.
            Release();
            throw;
        }
    }
    ~Fonts() { Release(); }
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    const Glyph* Find(char32_t c)
    {
        const auto it = cache_.find(c);
        // Misses are cached too, so a character that no font has is searched for once.
        if (it != cache_.end()) return it->second.found ? &it->second.glyph : nullptr;
        Entry e;
        // FromHershey refuses before it writes to the glyph, so FromOutline starts from an empty
        // one. If it throws, nothing is cached and a later call tries again.
        e.found = FromHershey(c, &e.glyph) || FromOutline(c, &e.glyph);
        const auto at = cache_.emplace(c, std::move(e)).first;
        // An unordered_map does not move its elements when it rehashes, and none is erased here,
        // so the pointer holds as long as the Fonts object.
        return at->second.found ? &at->second.glyph : nullptr;
    }

private:
    struct Entry {
        bool found = false;
        Glyph glyph;
    };

    void Release()
    {
        // The face goes before the library, which would otherwise destroy it and leave face_
        // dangling.
        if (face_ != nullptr) FT_Done_Face(face_);
        if (library_ != nullptr) FT_Done_Library(library_);
        if (hershey_ != nullptr) hershey_font_free(hershey_);
        face_ = nullptr;
        library_ = nullptr;
        hershey_ = nullptr;
    }

    void LoadHershey()
    {
        // The library's own loader stops the program when malloc fails while
        // it composes the path; the file is named here instead.
        const char* dir = std::getenv("HERSHEY_FONTS_DIR");
        const std::string path =
            std::string(dir != nullptr && dir[0] != '\0' ? dir : "/usr/share/hershey-fonts") +
            "/rowmans.jhf";
        hershey_ = hershey_jhf_font_load(path.c_str());
    }

    void LoadOutline()
    {
        FT_Error error = FT_New_Library(&g_ftMemory, &library_);
        ThrowIfOutOfMemory(error);
        if (error != 0) {
            library_ = nullptr;
            return;
        }
        // FT_New_Library gives a library without modules; until the font drivers are added,
        // FT_New_Face can open nothing.
        FT_Add_Default_Modules(library_);
        error = FT_New_Face(library_, kOutlineFont, 0, &face_);
        // Cleared before the throw, so that Release does not free a face that was never opened.
        if (error != 0) face_ = nullptr;
        ThrowIfOutOfMemory(error);
        if (face_ == nullptr) return;
        // The capital height from the font's own table, else from its H.
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        if (os2 != nullptr && os2->version >= 2 && os2->sCapHeight > 0) cap_ = os2->sCapHeight;
        if (cap_ <= 0.0) {
            const FT_UInt h = FT_Get_Char_Index(face_, 'H');
            error = FT_Load_Glyph(face_, h, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP);
            ThrowIfOutOfMemory(error);
            if (error == 0 && face_->glyph->metrics.height > 0)
                cap_ = static_cast<double>(face_->glyph->metrics.horiBearingY);
        }
        // Keeps cap_ above zero, since FromOutline divides by it: 1000 units per em give 700.
        if (!(cap_ > 0.0)) cap_ = 0.7 * face_->units_per_EM;
    }

    bool FromHershey(char32_t c, Glyph* out) const
    {
        if (hershey_ == nullptr || c < 32 || c > 126) return false;
        const hershey_glyph* g = hershey_font_glyph(hershey_, static_cast<unsigned char>(c));
        if (g == nullptr || g->glyphnum == 0) return false;
        out->advance = g->width / kHersheyCap;
        for (const hershey_path* p = g->paths; p != nullptr; p = p->next) {
            out->strokes.emplace_back();
            for (unsigned i = 0; i < p->nverts; ++i)
                out->strokes.back().push_back(
                    GlyphPoint{p->verts[i].x / kHersheyCap, p->verts[i].y / kHersheyCap});
        }
        return true;
    }

    bool FromOutline(char32_t c, Glyph* out)
    {
        if (face_ == nullptr) return false;
        const FT_UInt index = FT_Get_Char_Index(face_, static_cast<FT_ULong>(c));
        if (index == 0) return false;
        const FT_Error error =
            FT_Load_Glyph(face_, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING);
        // Comes before the plain failure test, which would let Find cache the character as
        // missing.
        ThrowIfOutOfMemory(error);
        if (error != 0 || face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
        const double scale = 1.0 / cap_;
        out->advance = static_cast<double>(face_->glyph->metrics.horiAdvance) * scale;
        static const FT_Outline_Funcs funcs = {
            OutlineWalk::Move, OutlineWalk::Line, OutlineWalk::Conic, OutlineWalk::Cubic, 0, 0};
        OutlineWalk walk{out, scale, {}};
        if (FT_Outline_Decompose(&face_->glyph->outline, &funcs, &walk) != 0) {
            out->strokes.clear();
            return false;
        }
        for (auto& s : out->strokes) {
            // Closes the contour unless it already ends where it began. The exact comparison works
            // because equal font coordinates scale to equal values.
            if (s.size() > 1 && (s.front().x != s.back().x || s.front().y != s.back().y))
                s.push_back(s.front());
        }
        return true;
    }

    hershey_font* hershey_ = nullptr;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    double cap_ = 0.0;
    std::unordered_map<char32_t, Entry> cache_;
};

Fonts& TheFonts()
{
    // Built on the first call; if the constructor throws, the next call builds it again.
    static Fonts fonts;
    return fonts;
}

}  // namespace

const Glyph* FindGlyph(char32_t c) { return TheFonts().Find(c); }

const Glyph& MissingGlyph()
{
    static const Glyph box = [] {
        Glyph g;
        g.advance = 0.8;
        // The fifth point repeats the first because a stroke is an open polyline. The box is 0.6
        // wide with 0.1 free on either side, which makes the advance 0.8.
        g.strokes.push_back({{0.1, 0.0}, {0.7, 0.0}, {0.7, 1.0}, {0.1, 1.0}, {0.1, 0.0}});
        return g;
    }();
    return box;
}

}  // namespace quillview
