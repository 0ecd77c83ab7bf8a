// SPDX-License-Identifier: MIT
// One seeded table of inputs through every numbered function and every
// element operation that returns numbers, each one's outputs hashed bit for
// bit (FNV-1a, 64 bits), and the hashes every build must give: the library
// promises the same bits from every build. What goes through GLU (the view
// functions 1 to 4, and so an arc's chord count and every box that holds an
// arc) follows the host's GLU and is not here (determinism_test.cpp).
//
// Header-only and free of the C++ library's containers and strings, so that
// a host of any compiler and ABI can run it against the module (the Visual
// C++ ABI test host does, beside the GoogleTest suite). It calls the
// library's classes and functions by name and the library's own sine and
// cosine (geom/crmath.h) to place points on arcs.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "geom/crmath.h"
#include "quillform/quillform.h"

namespace qfdeterminism {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// FNV-1a over values, byte order fixed, every NaN counted as one value (a
// NaN's sign and payload are not part of any result).
class Hash {
public:
    void Bytes(std::uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i) {
            m_h ^= (v >> (8 * i)) & 0xffu;
            m_h *= 0x100000001b3u;
        }
    }
    void Add(double d)
    {
        std::uint64_t b;
        std::memcpy(&b, &d, sizeof b);
        if (std::isnan(d)) b = 0x7ff8000000000000u;
        Bytes(b, 8);
    }
    void Add(long long v) { Bytes(static_cast<std::uint64_t>(v), 8); }
    void Add(int v) { Add(static_cast<long long>(v)); }
    void Add(const point& p)
    {
        Add(p.x);
        Add(p.y);
        Add(p.z);
    }
    void Add(const EncircleBox& b)
    {
        for (double d : {b.xmax, b.xmin, b.ymax, b.ymin, b.zmax, b.zmin}) Add(d);
    }
    std::uint64_t Value() const { return m_h; }

private:
    std::uint64_t m_h = 0xcbf29ce484222325u;
};

struct Pinned {
    const char* name;
    std::uint64_t hash;
};

// The hashes of a run, by operation name, in the order they were first
// named (at most kMaxOperations; names are string literals).
class Hashes {
public:
    static constexpr int kMaxOperations = 48;

    Hash& operator[](const char* name)
    {
        for (int i = 0; i < m_count; ++i)
            if (std::strcmp(m_names[i], name) == 0) return m_hashes[i];
        if (m_count == kMaxOperations) std::abort();
        m_names[m_count] = name;
        return m_hashes[m_count++];
    }
    int Count() const { return m_count; }
    const char* Name(int i) const { return m_names[i]; }
    std::uint64_t Value(int i) const { return m_hashes[i].Value(); }

    // Whether every operation's hash is the pinned one, the same operations
    // in the same order.
    bool Matches(const Pinned* pinned, int count) const
    {
        if (count != m_count) return false;
        for (int i = 0; i < m_count; ++i)
            if (std::strcmp(m_names[i], pinned[i].name) != 0 || Value(i) != pinned[i].hash)
                return false;
        return true;
    }

private:
    const char* m_names[kMaxOperations] = {};
    Hash m_hashes[kMaxOperations];
    int m_count = 0;
};

// The inputs: a seeded generator and a mix of ordinary values and edges.
class Inputs {
public:
    std::uint64_t Next()
    {
        std::uint64_t z = (m_s += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }
    double Uniform(double a, double b) { return a + (b - a) * Unit(); }
    int Int(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // Mostly drawing coordinates, sometimes any scale, sometimes an edge.
    double Coord()
    {
        static const double edges[] = {0.0,
                                       -0.0,
                                       1.0,
                                       -1.0,
                                       0x1p-1074,
                                       -0x1p-1030,
                                       0x1p-1022,
                                       std::numeric_limits<double>::max(),
                                       -std::numeric_limits<double>::max(),
                                       1e300,
                                       1e-300,
                                       kInf,
                                       -kInf,
                                       kNaN,
                                       1e154,
                                       -3e-155};
        const int k = Int(32);
        if (k == 0) return edges[Int(sizeof edges / sizeof edges[0])];
        if (k <= 3) return std::ldexp(Uniform(-1.0, 1.0), Int(121) - 60);
        if (k == 4) return static_cast<double>(Int(21) - 10);
        return Uniform(-1000.0, 1000.0);
    }
    point Point() { return point{Coord(), Coord(), Coord()}; }
    // A matrix: usually an affine transform, sometimes singular or wild.
    void Matrix(double* m)
    {
        for (int i = 0; i < 16; ++i) m[i] = Uniform(-2.0, 2.0);
        m[3] = m[7] = m[11] = 0.0;
        m[15] = 1.0;
        switch (Int(8)) {
        case 0:
            for (int i = 0; i < 16; ++i) m[i] = Coord();
            break;
        case 1:
            m[1] = m[0] * 2.0;
            m[5] = m[4] * 2.0;
            m[9] = m[8] * 2.0;
            break;  // parallel columns
        case 2: m[0] = m[4] = m[8] = 0.0; break;
        case 3: m[Int(16)] = Coord(); break;
        default: break;
        }
    }

private:
    std::uint64_t m_s = 20261224;
};

// An arc of the table: usually ordinary, sometimes degenerate or wild.
inline void MakeArc(Inputs& in, CArc& arc)
{
    arc.m_nType = quillform::kArcType;
    arc.m_cArcDir = static_cast<std::int8_t>(in.Int(8) == 0 ? in.Int(5) : 2 + in.Int(2));
    const point c{in.Uniform(-500.0, 500.0), in.Uniform(-500.0, 500.0), in.Uniform(-5.0, 5.0)};
    double r = in.Uniform(0.01, 300.0);
    const double a = in.Uniform(-7.0, 7.0);
    double b = in.Int(10) == 0 ? a : in.Uniform(-7.0, 7.0);
    switch (in.Int(12)) {
    case 0: r = in.Coord(); break;
    case 1: b = a + in.Uniform(-1e-9, 1e-9); break;
    case 2: b = a + 1.570796326795 * static_cast<double>(in.Int(5)); break;
    default: break;
    }
    arc.m_ptCenter = in.Int(20) == 0 ? in.Point() : c;
    arc.m_dRadius = r;
    arc.m_ptStart = point{c.x + r * quillform::CrCos(a), c.y + r * quillform::CrSin(a), c.z};
    arc.m_ptEnd = point{c.x + r * quillform::CrCos(b), c.y + r * quillform::CrSin(b), c.z};
}

// Hashes everything that does not go through GLU.
inline void HashArithmetic(Hashes& h)
{
    Inputs in;
    for (int i = 0; i < 4000; ++i) {
        const point a = in.Point(), b = in.Point(), c = in.Point(), p = in.Point(), q = in.Point();
        h["PtDistance"].Add(PtDistance(&a, &b));
        point v = a;
        h["Normalize"].Add(Normalize(&v));
        h["Normalize"].Add(v);
        h["VectorAngle"].Add(VectorAngle(&a, &b));
        // Unit vectors too, where the angle is an arc cosine inside [-1, 1].
        point ua = a, ub = b;
        Normalize(&ua);
        Normalize(&ub);
        h["VectorAngle"].Add(VectorAngle(&ua, &ub));
        double m[16];
        in.Matrix(m);
        point out{1.0, 2.0, 3.0};
        h["TransformPoint"].Add(TransformPoint(&a, m, &out) == &a ? 1 : 0);
        h["TransformPoint"].Add(out);
        out = point{1.0, 2.0, 3.0};
        h["UnitDirection"].Add(UnitDirection(&a, &b, &out));
        h["UnitDirection"].Add(out);
        h["PtDistance2D"].Add(PtDistance2D(&a, &b));
        out = point{1.0, 2.0, 3.0};
        // Segments through the triangle as often as not.
        const point mid{(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0, (a.z + b.z + c.z) / 3.0};
        const point beyond{2.0 * mid.x - p.x, 2.0 * mid.y - p.y, 2.0 * mid.z - p.z};
        h["LineHitTriangle"].Add(LineHitTriangle(&p, i % 2 == 0 ? &beyond : &q, &a, &b, &c, &out));
        h["LineHitTriangle"].Add(out);
        h["TriangleArea"].Add(TriangleArea(&a, &b, &c));
        out = point{1.0, 2.0, 3.0};
        h["UnitCross"].Add(UnitCross(&a, &b, &out));
        h["UnitCross"].Add(out);
        h["VectorSub"].Add(VectorSub(a, b));
        h["VectorCross"].Add(*VectorCross(&a, &b, &out));
        h["VectorCross"].Add(out);
        double x = c.x, y = c.y, z = c.z;
        h["Normalize3"].Add(Normalize3(&x, &y, &z));
        h["Normalize3"].Add(point{x, y, z});
        double lin[16], tr[16];
        h["SplitMatrix"].Add(SplitMatrix(m, lin, tr));
        for (int k = 0; k < 16; ++k) {
            h["SplitMatrix"].Add(lin[k]);
            h["SplitMatrix"].Add(tr[k]);
        }
        out = point{1.0, 2.0, 3.0};
        h["InvTransformPoint"].Add(InvTransformPoint(&p, &out, m) == &p ? 1 : 0);
        h["InvTransformPoint"].Add(out);
    }
    h["ZeroVectorAngle"].Add(ZeroVectorAngle());

    for (int i = 0; i < 3000; ++i) {
        CArc arc;
        MakeArc(in, arc);
        h["CArc::GetAngle"].Add(arc.GetAngle());
        h["CArc::GetAngle"].Add(arc.m_dStAngle);
        h["CArc::GetAngle"].Add(arc.m_dEndAngle);
        h["CArc::GetAngle"].Add(static_cast<int>(arc.m_nDir));
        h["CArc::GetLength"].Add(arc.GetLength());
        h["CArc::GetStUnitVector"].Add(arc.GetStUnitVector());
        h["CArc::GetEndUnitVector"].Add(arc.GetEndUnitVector());
        for (int k = 0; k < 8; ++k) {
            // A point at a bearing about the centre, on the circle or near it.
            const double t = in.Uniform(-7.0, 7.0);
            const double rr = arc.m_dRadius + (k < 4 ? 0.0 : in.Uniform(-2e-5, 2e-5));
            point pt{arc.m_ptCenter.x + rr * quillform::CrCos(t),
                     arc.m_ptCenter.y + rr * quillform::CrSin(t), arc.m_ptCenter.z};
            if (k == 7) pt = in.Point();
            h["CArc::PtOnArc"].Add(arc.PtOnArc(&pt));
        }
        // Tolerances: mostly ordinary, sometimes 0, negative, tiny, beyond
        // the diameter or not a number.
        static const double odd[] = {0.0, -0.5, 1e-300, 1e3, kNaN, kInf};
        const double tol = in.Int(10) == 0
                               ? odd[in.Int(6)]
                               : std::fabs(arc.m_dRadius) * std::ldexp(1.0, -2 - in.Int(16));
        int count = -1;
        point* pts = ArcToPoints(&arc, &count, tol);
        h["ArcToPoints"].Add(count);
        if (pts != nullptr) {
            for (int k = 0; k <= count; ++k) h["ArcToPoints"].Add(pts[k]);
            ::operator delete(pts);
        }
    }
    h["ArcToPoints"].Add(ArcToPoints(nullptr, nullptr, 0.1) == nullptr ? 1 : 0);

    for (int i = 0; i < 3000; ++i) {
        CLine line;
        line.m_nType = quillform::kLineType;
        line.m_ptStart = in.Point();
        line.m_ptEnd = in.Int(10) == 0 ? line.m_ptStart : in.Point();
        h["CLine::GetBox"].Add(line.GetBox());
        h["CLine::GetLength"].Add(line.GetLength());
        h["CLine::GetUnitVector"].Add(line.GetUnitVector());
        const double t = in.Uniform(-0.2, 1.2);
        const point& s = line.m_ptStart;
        const point& e = line.m_ptEnd;
        point on{s.x + t * (e.x - s.x), s.y + t * (e.y - s.y), s.z + t * (e.z - s.z)};
        h["CLine::PtOnLine"].Add(line.PtOnLine(&on));
        h["CLine::PtOnLine"].Add(line.PtOnLine(&s));
    }

    // Collections of lines and arcs: lengths and ends; the boxes of lines
    // alone.
    for (int i = 0; i < 200; ++i) {
        CCurveCmp cmp;
        const int groups = 1 + in.Int(4);
        for (int g = 0; g < groups; ++g) {
            CCurveGroop* group = new CCurveGroop;
            CCurveGroop* lines = new CCurveGroop;
            const int members = in.Int(6);
            for (int k = 0; k < members; ++k) {
                if (in.Int(2) == 0) {
                    CArc* arc = new CArc;
                    MakeArc(in, *arc);
                    arc->GetAngle();
                    group->AddTail(arc);
                } else {
                    CLine* line = new CLine;
                    line->m_nType = quillform::kLineType;
                    line->m_ptStart = in.Point();
                    line->m_ptEnd = in.Point();
                    CLine* copy = new CLine;
                    copy->m_nType = quillform::kLineType;
                    copy->m_ptStart = line->m_ptStart;
                    copy->m_ptEnd = line->m_ptEnd;
                    group->AddTail(line);
                    lines->AddTail(copy);
                }
            }
            h["CCurveGroop::GetLength"].Add(group->GetLength());
            h["CCurveGroop::GetBox (lines)"].Add(lines->GetBox());
            delete lines;
            cmp.AddTail(group);
        }
        h["CCurveCmp::GetLength"].Add(cmp.GetLength());
        point first{7.0, 7.0, 7.0}, end{7.0, 7.0, 7.0};
        cmp.GetFirstPt(&first);
        cmp.GetEndPt(&end);
        h["CCurveCmp::GetFirstPt/GetEndPt"].Add(first);
        h["CCurveCmp::GetFirstPt/GetEndPt"].Add(end);
    }
}

// Every build, every platform.
inline constexpr Pinned kArithmetic[] = {
    {"PtDistance", 0xfb8011f5a3dc07bcu},
    {"Normalize", 0xc728e5f476e160c1u},
    {"VectorAngle", 0x8afa383e5f60c185u},
    {"TransformPoint", 0x5b101c8be6081eb3u},
    {"UnitDirection", 0xb374962c815194ccu},
    {"PtDistance2D", 0x0414c44d380028b2u},
    {"LineHitTriangle", 0x7d4360bc1c20bc56u},
    {"TriangleArea", 0xfe8e8e57c97b98dbu},
    {"UnitCross", 0x2dcd1fb8a42084adu},
    {"VectorSub", 0x102422f2e404d4a2u},
    {"VectorCross", 0xb8ea97f8fd32f04bu},
    {"Normalize3", 0x242dda931f5de883u},
    {"SplitMatrix", 0xa5848dfd8a40e384u},
    {"InvTransformPoint", 0x4210516f4fdddd94u},
    {"ZeroVectorAngle", 0xa14192ba677900e2u},
    {"CArc::GetAngle", 0xe0eb85621dd9c0a7u},
    {"CArc::GetLength", 0x44bde9354661fa55u},
    {"CArc::GetStUnitVector", 0x95092a47311caee6u},
    {"CArc::GetEndUnitVector", 0x6d688d24c7282500u},
    {"CArc::PtOnArc", 0x7aeda54256aaf3c5u},
    {"ArcToPoints", 0x3602f8f99b3064e2u},
    {"CLine::GetBox", 0x87fa4d3094162b0eu},
    {"CLine::GetLength", 0x39b2ca9dac432a76u},
    {"CLine::GetUnitVector", 0x1ec7f50f8e6c519bu},
    {"CLine::PtOnLine", 0xa732d3277481e724u},
    {"CCurveGroop::GetLength", 0x3d639b5be89d3701u},
    {"CCurveGroop::GetBox (lines)", 0x6c15986a9913a62au},
    {"CCurveCmp::GetLength", 0x0f4c707ea4c37722u},
    {"CCurveCmp::GetFirstPt/GetEndPt", 0xae7766e35a1faa10u},
};

inline constexpr int kArithmeticCount = sizeof kArithmetic / sizeof kArithmetic[0];

}  // namespace qfdeterminism
