// SPDX-License-Identifier: MIT
// The window <-> world functions against GLU called directly on the same
// state, on the 800 x 600 orthographic view and on views derived from it.
#ifndef _WIN32
#include <EGL/egl.h>
#endif
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "elements/arc_segment_count.h"
#include "gl_context.h"
#include "gl_recorder.h"
#include "quillform/functions.h"
#include "same_bits.h"

namespace {

using qftest::SameBits;

using qftest::GlCall;

struct View {
    GLdouble mv[16];
    GLdouble pr[16];
    GLint vp[4];
};

View ReadViewDirectly()
{
    View v;
    glGetDoublev(GL_MODELVIEW_MATRIX, v.mv);
    glGetDoublev(GL_PROJECTION_MATRIX, v.pr);
    glGetIntegerv(GL_VIEWPORT, v.vp);
    return v;
}

point RefUnProject(const View& v, const point& w)
{
    point o{0.0, 0.0, 0.0};
    gluUnProject(w.x, w.y, w.z, v.mv, v.pr, v.vp, &o.x, &o.y, &o.z);
    return o;
}

point RefProject(const View& v, const point& p)
{
    point w{0.0, 0.0, 0.0};
    gluProject(p.x, p.y, p.z, v.mv, v.pr, v.vp, &w.x, &w.y, &w.z);
    return w;
}

// The pixel size as functions.h gives it: |(p1 - p0) * 0.05| per axis.
point RefPixelSize(const View& v)
{
    const point p0 = RefUnProject(v, point{0.0, 0.0, 0.0});
    const point p1 = RefUnProject(v, point{20.0, 20.0, 20.0});
    return point{std::fabs((p1.x - p0.x) * 0.05), std::fabs((p1.y - p0.y) * 0.05),
                 std::fabs((p1.z - p0.z) * 0.05)};
}

point RefAxis(const View& v, const point& end)
{
    const point o = RefProject(v, point{0.0, 0.0, 0.0});
    const point w = RefProject(v, end);
    const double dx = w.x - o.x, dy = w.y - o.y, dz = w.z - o.z;
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    return point{dx / len, dy / len, dz / len};
}

// Every projection reads model-view, projection and viewport, in that order,
// and nothing else.
void ExpectQueryTriples(const qftest::GlRecording& rec, int projections)
{
    const std::vector<GlCall>& calls = rec.calls();
    ASSERT_EQ(calls.size(), static_cast<size_t>(3 * projections));
    for (int i = 0; i < projections; ++i) {
        EXPECT_EQ(calls[3 * i].kind, GlCall::kGetDoublev);
        EXPECT_EQ(calls[3 * i].mode, static_cast<GLenum>(GL_MODELVIEW_MATRIX));
        EXPECT_EQ(calls[3 * i + 1].kind, GlCall::kGetDoublev);
        EXPECT_EQ(calls[3 * i + 1].mode, static_cast<GLenum>(GL_PROJECTION_MATRIX));
        EXPECT_EQ(calls[3 * i + 2].kind, GlCall::kGetIntegerv);
        EXPECT_EQ(calls[3 * i + 2].mode, static_cast<GLenum>(GL_VIEWPORT));
    }
}

class ViewProjection : public qftest::GlTest {};

// Mesa keeps its matrices in single precision, so glGetDoublev hands back
// 2 / 800 and the like rounded to float: the ideal values of the orthographic
// case hold to about 1e-7 relative, and the exact contract is the comparison
// with GLU on the same state (MatchesGluOnTheCurrentState).
constexpr double kFloatMatrixTol = 1e-6;

// The values include/quillform/functions.h gives for the default orthographic view.
TEST_F(ViewProjection, OrthographicCaseGivesTheDocumentedPoints)
{
    const point obj{100.0, 50.0, 0.0};
    point win{-1.0, -1.0, -1.0};
    EXPECT_EQ(WorldToScreen(&obj, &win), 1);
    EXPECT_NEAR(win.x, 100.0, 100.0 * kFloatMatrixTol);
    EXPECT_NEAR(win.y, 50.0, 50.0 * kFloatMatrixTol);
    EXPECT_EQ(win.z, 0.5);

    const point w{100.0, 50.0, 0.5};
    point back{-1.0, -1.0, -1.0};
    EXPECT_EQ(ScreenToWorld(&w, &back), 1);
    EXPECT_NEAR(back.x, 100.0, 100.0 * kFloatMatrixTol);
    EXPECT_NEAR(back.y, 50.0, 50.0 * kFloatMatrixTol);
    EXPECT_NEAR(back.z, 0.0, kFloatMatrixTol);

    const point px = GetPixelSize();
    EXPECT_NEAR(px.x, 1.0, kFloatMatrixTol);
    EXPECT_NEAR(px.y, 1.0, kFloatMatrixTol);
    EXPECT_NEAR(px.z, 2.0, 2.0 * kFloatMatrixTol);

    point xd, yd, zd;
    GetAxisScreenDirs(&xd, &yd, &zd);
    EXPECT_TRUE(SameBits(xd, point{1.0, 0.0, 0.0}));
    EXPECT_TRUE(SameBits(yd, point{0.0, 1.0, 0.0}));
    EXPECT_TRUE(SameBits(zd, point{0.0, 0.0, -1.0}));
}

TEST_F(ViewProjection, NarrowedViewportDoublesThePixelSize)
{
    glViewport(0, 0, 400, 300);
    const point px = GetPixelSize();
    EXPECT_NEAR(px.x, 2.0, 2.0 * kFloatMatrixTol);
    EXPECT_NEAR(px.y, 2.0, 2.0 * kFloatMatrixTol);
    EXPECT_NEAR(px.z, 2.0, 2.0 * kFloatMatrixTol);

    point xd, yd, zd;
    GetAxisScreenDirs(&xd, &yd, &zd);
    EXPECT_TRUE(SameBits(xd, point{1.0, 0.0, 0.0}));
    EXPECT_TRUE(SameBits(yd, point{0.0, 1.0, 0.0}));
    EXPECT_TRUE(SameBits(zd, point{0.0, 0.0, -1.0}));
}

// Each function equals GLU applied to the state the test reads itself, to
// the last bit, on views that move every matrix entry and the viewport.
TEST_F(ViewProjection, MatchesGluOnTheCurrentState)
{
    struct Setup {
        const char* name;
        void (*apply)();
    };
    const Setup setups[] = {
        {"ortho 800x600", [] {}},
        {"zoomed",
         [] {
             glMatrixMode(GL_PROJECTION);
             glLoadIdentity();
             glOrtho(0.0, 80.0, 0.0, 60.0, -1.0, 1.0);
             glMatrixMode(GL_MODELVIEW);
         }},
        {"panned", [] { glTranslated(-1234.5, 678.25, 0.0); }},
        {"perspective, rotated, offset viewport",
         [] {
             glViewport(17, 23, 640, 480);
             glMatrixMode(GL_PROJECTION);
             glLoadIdentity();
             gluPerspective(40.0, 4.0 / 3.0, 0.5, 500.0);
             glMatrixMode(GL_MODELVIEW);
             glLoadIdentity();
             gluLookAt(30.0, -40.0, 120.0, 1.0, 2.0, 0.0, 0.0, 1.0, 0.0);
             glRotated(17.0, 0.3, 0.5, 0.8);
         }},
    };
    const point worlds[] = {{100.0, 50.0, 0.0}, {-3.25, 7.5, 0.125}, {1e3, -2e3, 0.5}};
    const point wins[] = {
        {100.0, 50.0, 0.5}, {0.0, 0.0, 0.0}, {799.0, 1.0, 0.25}, {20.0, 20.0, 20.0}};

    for (const Setup& s : setups) {
        SCOPED_TRACE(s.name);
        qftest::ResetGlState();
        s.apply();
        const View v = ReadViewDirectly();

        for (const point& p : worlds) {
            point got{0.0, 0.0, 0.0};
            EXPECT_EQ(WorldToScreen(&p, &got), 1);
            EXPECT_TRUE(SameBits(got, RefProject(v, p)));
        }
        for (const point& w : wins) {
            point got{0.0, 0.0, 0.0};
            EXPECT_EQ(ScreenToWorld(&w, &got), 1);
            EXPECT_TRUE(SameBits(got, RefUnProject(v, w)));
        }
        EXPECT_TRUE(SameBits(GetPixelSize(), RefPixelSize(v)));

        point xd, yd, zd;
        GetAxisScreenDirs(&xd, &yd, &zd);
        EXPECT_TRUE(SameBits(xd, RefAxis(v, point{10.0, 0.0, 0.0})));
        EXPECT_TRUE(SameBits(yd, RefAxis(v, point{0.0, 10.0, 0.0})));
        EXPECT_TRUE(SameBits(zd, RefAxis(v, point{0.0, 0.0, 10.0})));
    }
}

TEST_F(ViewProjection, EveryProjectionReadsTheStateAfreshInOrder)
{
    point out;
    const point p{1.0, 2.0, 0.0};
    {
        qftest::GlRecording rec;
        ScreenToWorld(&p, &out);
        ExpectQueryTriples(rec, 1);
    }
    {
        qftest::GlRecording rec;
        WorldToScreen(&p, &out);
        ExpectQueryTriples(rec, 1);
    }
    {
        qftest::GlRecording rec;
        GetPixelSize();
        ExpectQueryTriples(rec, 2);
    }
    {
        qftest::GlRecording rec;
        point a, b, c;
        GetAxisScreenDirs(&a, &b, &c);
        ExpectQueryTriples(rec, 4);
    }
}

TEST_F(ViewProjection, SeesAChangeOfStateAndLeavesTheStateAlone)
{
    const point p{100.0, 50.0, 0.0};
    point w1, w2;
    WorldToScreen(&p, &w1);
    glTranslated(5.0, -7.0, 0.0);
    WorldToScreen(&p, &w2);
    EXPECT_NEAR(w2.x, w1.x + 5.0, 105.0 * kFloatMatrixTol);
    EXPECT_NEAR(w2.y, w1.y - 7.0, 50.0 * kFloatMatrixTol);

    const View before = ReadViewDirectly();
    point a, b, c;
    GetPixelSize();
    GetAxisScreenDirs(&a, &b, &c);
    ScreenToWorld(&p, &a);
    const View after = ReadViewDirectly();
    EXPECT_TRUE(SameBits(before, after));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A projection matrix of zeros makes projection times model-view singular.
// GLU then refuses every projection and writes nothing; the probes start at
// zero, so the pixel size is (0, 0, 0) and every axis direction is 0 / 0.
TEST_F(ViewProjection, SingularProjectionFailsDeterministically)
{
    const GLdouble zeros[16] = {};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(zeros);
    glMatrixMode(GL_MODELVIEW);

    const point w{100.0, 50.0, 0.5};
    point obj{7.0, 8.0, 9.0};
    EXPECT_EQ(ScreenToWorld(&w, &obj), 0);
    point win{7.0, 8.0, 9.0};
    EXPECT_EQ(WorldToScreen(&w, &win), 0);

    EXPECT_TRUE(SameBits(GetPixelSize(), point{0.0, 0.0, 0.0}));

    point xd{1.0, 1.0, 1.0}, yd{1.0, 1.0, 1.0}, zd{1.0, 1.0, 1.0};
    GetAxisScreenDirs(&xd, &yd, &zd);
    for (const point& d : {xd, yd, zd}) {
        EXPECT_TRUE(std::isnan(d.x));
        EXPECT_TRUE(std::isnan(d.y));
        EXPECT_TRUE(std::isnan(d.z));
    }
}

// An axis that projects onto the origin's window point and depth gives
// non-numbers for that axis only; the length is not tested.
TEST_F(ViewProjection, AxisFlattenedByTheViewGivesNonNumbers)
{
    glScaled(1.0, 1.0, 0.0);
    point xd, yd, zd;
    GetAxisScreenDirs(&xd, &yd, &zd);
    EXPECT_TRUE(SameBits(xd, point{1.0, 0.0, 0.0}));
    EXPECT_TRUE(SameBits(yd, point{0.0, 1.0, 0.0}));
    EXPECT_TRUE(std::isnan(zd.x));
    EXPECT_TRUE(std::isnan(zd.y));
    EXPECT_TRUE(std::isnan(zd.z));
}

#ifndef _WIN32

// Releases the thread's current EGL context for its lifetime and makes the
// same context and surfaces current again at the end, however the test ends.
class NoCurrentContext {
public:
    NoCurrentContext()
        : m_display(eglGetCurrentDisplay()),
          m_draw(eglGetCurrentSurface(EGL_DRAW)),
          m_read(eglGetCurrentSurface(EGL_READ)),
          m_context(eglGetCurrentContext())
    {
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    ~NoCurrentContext() { eglMakeCurrent(m_display, m_draw, m_read, m_context); }
    NoCurrentContext(const NoCurrentContext&) = delete;
    NoCurrentContext& operator=(const NoCurrentContext&) = delete;

private:
    EGLDisplay m_display;
    EGLSurface m_draw;
    EGLSurface m_read;
    EGLContext m_context;
};

// Without a current context glGet* writes nothing, and the functions start
// from a view of zeros: GLU refuses every projection and writes nothing, so
// the probes keep their zeros, the pixel size is (0, 0, 0), and origin and
// axis end both stay at (0, 0, 0), which makes every axis direction 0 / 0.
TEST_F(ViewProjection, WithoutACurrentContextFailsLikeAZeroView)
{
    const NoCurrentContext released;
    ASSERT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);

    struct Projection {
        const char* name;
        int (*fn)(const point*, point*);
    };
    const Projection projections[] = {{"ScreenToWorld", ScreenToWorld},
                                      {"WorldToScreen", WorldToScreen}};
    const point inputs[] = {{100.0, 50.0, 0.5}, {0.0, 0.0, 0.0}, {-3.25, 7.5, 1e3}};
    for (const Projection& p : projections) {
        SCOPED_TRACE(p.name);
        for (const point& in : inputs) {
            // -0.0 and the NaN show a write of zeros or of any other value.
            const point preset{-0.0, std::numeric_limits<double>::quiet_NaN(), 1e300};
            point out = preset;
            EXPECT_EQ(p.fn(&in, &out), 0);
            EXPECT_TRUE(SameBits(out, preset));
        }
    }

    EXPECT_TRUE(SameBits(GetPixelSize(), point{0.0, 0.0, 0.0}));

    point xd{1.0, 1.0, 1.0}, yd{1.0, 1.0, 1.0}, zd{1.0, 1.0, 1.0};
    GetAxisScreenDirs(&xd, &yd, &zd);
    for (const point& d : {xd, yd, zd}) {
        EXPECT_TRUE(std::isnan(d.x));
        EXPECT_TRUE(std::isnan(d.y));
        EXPECT_TRUE(std::isnan(d.z));
    }
}

// An arc's chord count reads the view through ScreenToWorld: without a
// context the 20-pixel probes stay at zero, the world width is +0.0 and
// every arc the view decides for gets the cap.
TEST_F(ViewProjection, WithoutACurrentContextArcsGetTheCap)
{
    const NoCurrentContext released;
    ASSERT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);

    EXPECT_TRUE(SameBits(quillform::TwentyPixelWorldWidth(), 0.0));
    EXPECT_EQ(quillform::ArcSegmentCount(100.0, 1.0), quillform::kMaxArcSegments);
    EXPECT_EQ(quillform::ArcSegmentCount(0.0, 1.0), quillform::kMaxArcSegments);
}

#endif  // _WIN32

}  // namespace
