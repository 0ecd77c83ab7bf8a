// SPDX-License-Identifier: MIT
// The sample host's curve fitting on any data: ellipses, tilted arcs, splines
// by control points (any degree, knots, weights) and by fit points, at any
// tolerance. A refusal is fine; a fit must be a path of finite pieces whose
// neighbours share their end points bitwise, within the tolerance by the
// fitter's own measure.
#include <cstdint>
#include <vector>

#include "fit/fit.h"
#include "fuzz_input.h"

namespace {

quillfit::Vec3 V(qffuzz::Input& in)
{
    const point p = in.Point();
    return quillfit::Vec3{p.x, p.y, p.z};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qffuzz::Input in(data, size);
    const std::uint8_t mode = in.Byte() % 4;
    double tolerance = in.Double();
    // Mostly a tolerance the fit can meet in its bounds; any value too.
    if ((in.Byte() & 3) != 0) tolerance = 1e-3 + std::fabs(std::fmod(tolerance, 1.0));
    quillfit::Limits limits;
    limits.maxPieces = 512;
    limits.maxEvaluations = 200000;
    limits.maxControlPoints = 64;
    quillfit::FitResult r;
    if (mode == 0) {
        quillfit::EllipseData e;
        e.center = V(in);
        e.majorAxis = V(in);
        e.normal = V(in);
        e.ratio = in.Double();
        e.startParam = in.Double();
        e.endParam = in.Double();
        r = quillfit::FitEllipse(e, tolerance, limits);
    } else if (mode == 1) {
        quillfit::ArcData a;
        a.center = V(in);
        a.normal = V(in);
        a.radius = in.Double();
        a.startAngle = in.Double();
        a.endAngle = in.Double();
        a.full = (in.Byte() & 1) != 0;
        r = quillfit::FitArc(a, tolerance, limits);
    } else {
        quillfit::SplineData s;
        s.degree = static_cast<int>(in.Byte() % 8) - 1;
        const int n = in.Byte() % 24;
        if (mode == 2) {
            for (int i = 0; i < n; ++i) s.control.push_back(V(in));
            // Knots: mostly the count the degree needs, from steps that
            // repeat, grow, or (rarely) go back.
            const int k = (in.Byte() & 7) == 0 ? in.Byte() % 32 : n + s.degree + 1;
            double u = 0.0;
            for (int i = 0; i < k; ++i) {
                const std::uint8_t step = in.Byte();
                u += step < 0xF0 ? (step % 3) * 0.5 : in.Double();
                s.knots.push_back(u);
            }
            if ((in.Byte() & 1) != 0)
                for (int i = 0; i < n; ++i)
                    s.weights.push_back((in.Byte() & 3) != 0 ? 1.0 + 0.25 * (in.Byte() % 8)
                                                             : in.Double());
        } else {
            for (int i = 0; i < n; ++i) s.fit.push_back(V(in));
            s.hasStartTangent = (in.Byte() & 1) != 0;
            s.hasEndTangent = (in.Byte() & 1) != 0;
            s.startTangent = V(in);
            s.endTangent = V(in);
        }
        r = quillfit::FitSpline(s, tolerance, limits);
    }
    if (!r.ok()) {
        QF_CHECK(r.pieces.empty());
        return 0;
    }
    QF_CHECK(!r.pieces.empty());
    QF_CHECK(r.pieces.size() <= limits.maxPieces);
    QF_CHECK(r.deviation <= tolerance);
    for (std::size_t i = 0; i < r.pieces.size(); ++i) {
        const quillfit::Piece& p = r.pieces[i];
        QF_CHECK(quillfit::Finite(p.start) && quillfit::Finite(p.end));
        if (p.arc)
            QF_CHECK(quillfit::Finite(p.center) && p.radius > 0.0 && std::isfinite(p.radius));
        if (i > 0) QF_CHECK(qffuzz::SameBits(&r.pieces[i - 1].end, &p.start, sizeof p.start));
    }
    return 0;
}
