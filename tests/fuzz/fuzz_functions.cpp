// SPDX-License-Identifier: MIT
// The twenty numbered functions, reached through the ordinal table, and the
// internal matrix and angle helpers behind them. An input is a script: each
// step picks a function and reads its arguments, as raw bit patterns or
// threshold values, including the aliasing the interface allows.
#include "fuzz_input.h"
#include "geom/matrix.h"
#include "geom/vector.h"

namespace {

using qffuzz::Input;

// Runs a fuzz input as a script of at most 64 steps, each chosen by one byte and fed from the
// bytes after it. Ordinal turns a number into a typed pointer, so the calls go through the table's
// address and not the linked name. NumberedStep then checks what must hold for arbitrary
// arguments: return codes, ranges, outputs after a failure and memory that must stay untouched.
// The steps share OpenGL's matrices and viewport, so a view set by one step is still there for
// later ones, until LLVMFuzzerTestOneInput resets the state for the next input.
template <typename Fn>
Fn* Ordinal(unsigned n, Fn*)
{
    void* address = QuillformOrdinal(n);
    QF_CHECK(address != nullptr);
    return reinterpret_cast<Fn*>(address);
}

// The function is passed only so that its type can be deduced; its own address is dropped. Nothing
// ties the number to the name at compile time, so a wrong pair would call through the wrong
// signature.
#define ORD(n, fn) Ordinal(n, &fn)

// Fills outputs before a call, so that one left unwritten can be told from one set to zero.
const point kSentinel{12345.0, -6789.0, 0.125};

// Compares bits, so -0.0 does not count as zero: a failed call has to store +0.0 in all three
// members.
bool IsZero(const point& p)
{
    const point zero{0.0, 0.0, 0.0};
    return qffuzz::SameBits(&p, &zero, sizeof p);
}

void NumberedStep(Input& in)
{
    // 0 sets a view, 1 to 20 match the ordinals, and 21 to 23 reach the internal helpers, with 23
    // falling to the default. A byte of 45 gives 45 % 24 = 21, the matrix inversion.
    switch (in.Byte() % 24) {
    case 0: qffuzz::SetView(in); break;
    case 1: {
        const point win = in.Point();
        point obj = kSentinel;
        const int r = ORD(1, ScreenToWorld)(&win, &obj);
        QF_CHECK(r == 0 || r == 1);
        break;
    }
    case 2: {
        const point obj = in.Point();
        point win = kSentinel;
        const int r = ORD(2, WorldToScreen)(&obj, &win);
        QF_CHECK(r == 0 || r == 1);
        break;
    }
    case 3: {
        const point px = ORD(3, GetPixelSize)();
        // Written as "not negative" rather than ">= 0" so that a NaN passes; a singular or NaN
        // view can be in force here.
        QF_CHECK(!(px.x < 0.0) && !(px.y < 0.0) && !(px.z < 0.0));
        break;
    }
    case 4: {
        // The three outputs may be one record: each is complete before the
        // next axis is projected.
        point dirs[3];
        const bool same = in.Byte() & 1;
        ORD(4, GetAxisScreenDirs)(&dirs[0], same ? &dirs[0] : &dirs[1], same ? &dirs[0] : &dirs[2]);
        break;
    }
    case 5: {
        const point a = in.Point(), b = in.Point();
        QF_CHECK(!(ORD(5, PtDistance)(&a, &b) < 0.0));
        break;
    }
    case 6: {
        point v = in.Point();
        const int r = ORD(6, Normalize)(&v);
        QF_CHECK(r == 1 || (r == 0 && IsZero(v)));
        break;
    }
    case 7: {
        const point a = in.Point(), b = in.Point();
        const double angle = ORD(7, VectorAngle)(&a, &b);
        // Here a NaN fails both comparisons, so the angle must be a real number from 0 to PI even
        // for zero, infinite or NaN vectors.
        QF_CHECK(angle >= 0.0 && angle <= quillform::PI);
        break;
    }
    case 8: QF_CHECK(ORD(8, ZeroVectorAngle)() == 1.5707963267948966); break;
    case 9: {
        const point p = in.Point();
        double m[16];
        in.Matrix(m);
        point out = kSentinel;
        QF_CHECK(ORD(9, TransformPoint)(&p, m, &out) == &p);
        break;
    }
    case 10: {
        CArc arc;
        arc.m_dStAngle = in.Double();
        arc.m_dSweep = in.Double();
        arc.m_dRadius = in.Double();
        arc.m_ptCenter = in.Point();
        arc.m_ptStart = in.Point();
        arc.m_ptEnd = in.Point();
        // A marker to tell the two null results apart: a null arc must leave count at -7, while a
        // refused arc must set it to 0.
        int count = -7;
        const bool nullArc = (in.Byte() & 7) == 0;
        point* pts = ORD(10, ArcToPoints)(nullArc ? nullptr : &arc, &count, in.Double());
        if (nullArc) {
            QF_CHECK(pts == nullptr && count == -7);
        } else if (pts == nullptr) {
            QF_CHECK(count == 0);
        } else {
            // count is the index of the last point, not the number of points: the block holds
            // count + 1 of them, so pts[count] is valid. Both ends must be the arc's own points
            // bit for bit, whatever its angles and radius say.
            QF_CHECK(count >= 1 && count <= 1000001);
            QF_CHECK(qffuzz::SameBits(&pts[0], &arc.m_ptStart, sizeof(point)));
            QF_CHECK(qffuzz::SameBits(&pts[count], &arc.m_ptEnd, sizeof(point)));
            ::operator delete(pts);
        }
        break;
    }
    case 11: {
        // out may be from or to: each component is read before it is written.
        point from = in.Point(), to = in.Point(), own = kSentinel;
        const int alias = in.Byte() % 3;
        point* out = alias == 0 ? &own : alias == 1 ? &from : &to;
        const int r = ORD(11, UnitDirection)(&from, &to, out);
        // On failure the output must be cleared even when it is one of the inputs.
        QF_CHECK(r == 1 || (r == 0 && IsZero(*out)));
        break;
    }
    case 12: {
        const point a = in.Point(), b = in.Point();
        // Bit 0 makes the first point null and bit 1 the second, so 3 passes two nulls. With a
        // null the distance must be exactly 0; otherwise it may be NaN but not negative.
        const int nulls = in.Byte() % 4;
        const double d = ORD(12, PtDistance2D)(nulls & 1 ? nullptr : &a, nulls & 2 ? nullptr : &b);
        QF_CHECK(nulls == 0 ? !(d < 0.0) : d == 0.0);
        break;
    }
    case 13: {
        // out may be p or q, not a corner.
        point p = in.Point(), q = in.Point();
        const point a = in.Point(), b = in.Point(), c = in.Point();
        point own = kSentinel;
        const int alias = in.Byte() % 3;
        point* out = alias == 0 ? &own : alias == 1 ? &p : &q;
        const int r = ORD(13, LineHitTriangle)(&p, &q, &a, &b, &c, out);
        QF_CHECK(r == 0 || r == 1);
        break;
    }
    case 14: {
        const point a = in.Point(), b = in.Point(), c = in.Point();
        QF_CHECK(!(ORD(14, TriangleArea)(&a, &b, &c) < 0.0));
        break;
    }
    case 15: {
        const point a = in.Point(), b = in.Point();
        point out = kSentinel;
        const int r = ORD(15, UnitCross)(&a, &b, &out);
        QF_CHECK(r == 1 || (r == 0 && IsZero(out)));
        break;
    }
    case 16: {
        const point a = in.Point(), b = in.Point();
        const point d = ORD(16, VectorSub)(a, b);
        const double x = a.x - b.x;
        // Bits are compared because == would reject a NaN that matches itself.
        QF_CHECK(qffuzz::SameBits(&d.x, &x, sizeof x));
        break;
    }
    case 17: {
        const point a = in.Point(), b = in.Point();
        point out = kSentinel;
        QF_CHECK(ORD(17, VectorCross)(&a, &b, &out) == &a);
        break;
    }
    case 18: {
        // Three doubles that are not neighbours in memory.
        double spread[7];
        for (double& d : spread) d = in.Double();
        const double before[7] = {spread[0], spread[1], spread[2], spread[3],
                                  spread[4], spread[5], spread[6]};
        // The members sit at 5, 1 and 3, out of order and with gaps, so code that treated the
        // first pointer as an array of three would write to 6 or beyond. The even places are
        // compared with their copies to catch that.
        const int r = ORD(18, Normalize3)(&spread[5], &spread[1], &spread[3]);
        QF_CHECK(r == 0 || r == 1);
        if (r == 0) QF_CHECK(spread[5] == 0.0 && spread[1] == 0.0 && spread[3] == 0.0);
        for (int k : {0, 2, 4, 6})
            QF_CHECK(qffuzz::SameBits(&spread[k], &before[k], sizeof(double)));
        break;
    }
    case 19: {
        // tr may be m itself; lin may be m only when tr is null.
        double m[16], lin[16], tr[16];
        in.Matrix(m);
        const int mode = in.Byte() % 7;
        int r = 0;
        switch (mode) {
        case 0: r = ORD(19, SplitMatrix)(m, lin, tr); break;
        case 1: r = ORD(19, SplitMatrix)(m, nullptr, tr); break;
        case 2: r = ORD(19, SplitMatrix)(m, lin, nullptr); break;
        case 3: r = ORD(19, SplitMatrix)(m, nullptr, nullptr); break;
        case 4: r = ORD(19, SplitMatrix)(m, lin, m); break;
        case 5: r = ORD(19, SplitMatrix)(m, m, nullptr); break;
        default: r = ORD(19, SplitMatrix)(nullptr, lin, tr); break;
        }
        // Only the null source matrix, mode 6, is refused; leaving out one or both outputs still
        // counts as success.
        QF_CHECK(r == (mode == 6 ? 0 : 1));
        break;
    }
    case 20: {
        const point p = in.Point();
        double m[16];
        in.Matrix(m);
        double copy[16];
        std::memcpy(copy, m, sizeof copy);
        point out = kSentinel;
        QF_CHECK(ORD(20, InvTransformPoint)(&p, &out, m) == &p);
        QF_CHECK(qffuzz::SameBits(copy, m, sizeof copy));  // the matrix is only read
        double inverse[16];
        // Without an inverse there is no answer to give, so out must still hold the sentinel. The
        // same inversion is run here to learn which case applies.
        if (quillform::InvertMatrix(m, inverse) == 0)
            QF_CHECK(qffuzz::SameBits(&out, &kSentinel, sizeof out));
        break;
    }
    case 21: {
        double m[16], dst[16];
        in.Matrix(m);
        // 42 marks the destination, to show that a failed inversion writes none of its 16
        // elements.
        for (double& d : dst) d = 42.0;
        const double det = quillform::Det4(m);
        if (quillform::InvertMatrix(m, dst) == 0) {
            // Failure is allowed only for a determinant below 1e-9 in size or a NaN, which the
            // negated comparison lets through. A determinant of 1e-10 may fail; one of 0.5 may
            // not.
            QF_CHECK(!(std::fabs(det) >= 1e-9));
            for (double d : dst) QF_CHECK(d == 42.0);
        }
        break;
    }
    case 22: {
        const double c = in.Double();
        const double a = quillform::ClampedAcos(c);
        // Values outside -1 to 1, and NaN too, must still give an angle in range.
        QF_CHECK(a >= 0.0 && a <= quillform::PI);
        break;
    }
    default: {
        double v[9];
        for (double& d : v) d = in.Double();
        (void)quillform::Det3(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
        break;
    }
    }
}

}  // namespace

// libFuzzer calls this once before the first input, so the context exists before any step needs
// it.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qffuzz::EnsureGlContext();
    // The table covers 1 to 20; the numbers on either side must give null.
    QF_CHECK(QuillformOrdinal(0) == nullptr && QuillformOrdinal(21) == nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    // Clears the view left by the previous input, so that a crash can be repeated from its own
    // input alone.
    qftest::ResetGlState();
    // The step limit bounds the work for a long input. A step that runs out of bytes midway still
    // completes, reading zeros.
    for (int steps = 0; !in.Empty() && steps < 64; ++steps) NumberedStep(in);
    return 0;
}
