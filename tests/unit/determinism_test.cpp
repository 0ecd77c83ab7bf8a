// SPDX-License-Identifier: MIT
// The seeded workload of determinism_workload.h, whose hashes every build
// must give, and what goes through GLU under three views, pinned for Linux
// (Mesa's GLU). A failure names each operation whose outputs changed and
// prints its new hash.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "determinism_workload.h"
#include "gl_context.h"

namespace {

using qfdeterminism::Hashes;
using qfdeterminism::Inputs;
using qfdeterminism::MakeArc;
using qfdeterminism::Pinned;

// EXPECTs every pinned hash, naming those that differ and printing the
// table this build gives.
void ExpectPinned(const Hashes& h, const Pinned* pinned, int count)
{
    // Two texts grow side by side: the names that differ, and a full table of this run's hashes in
    // the form of the pinned initialisers, ready to be compared row by row.
    std::string differ, table;
    for (int i = 0; i < h.Count(); ++i) {
        char line[112];
        // The fixed text and 16 hex digits take 31 characters, which leaves 80 for the name before
        // snprintf cuts the row short.
        std::snprintf(line, sizeof line, "    {\"%s\", 0x%016llxu},\n", h.Name(i),
                      static_cast<unsigned long long>(h.Value(i)));
        table += line;
        // The bound is tested first, so pinned is not read past count. Rows are matched by
        // position as well as name: an operation added in the middle makes the rows after it
        // differ too.
        if (i >= count || std::string(h.Name(i)) != pinned[i].name || h.Value(i) != pinned[i].hash)
            differ += std::string(" ") + h.Name(i) + ";";
    }
    // The loop visits only the operations hashed in this run, so surplus rows at the end of a
    // longer table are caught here.
    if (count != h.Count()) differ += " (the table's length)";
    EXPECT_TRUE(differ.empty() && h.Matches(pinned, count))
        << "outputs differ from the pinned ones:" << differ << "\nthis build's hashes:\n"
        << table;
}

// Hashes what goes through GLU under the tests' fixed view and two others.
void HashView(Hashes& h)
{
    // One input sequence feeds all three views. Adding, removing or reordering a draw from it
    // shifts the inputs that follow, and with them later hashes.
    Inputs in;
    for (int view = 0; view < 3; ++view) {
        qftest::ResetGlState();
        if (view == 1) {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(-400.0 / 3.0, 400.0 / 3.0, -100.0, 100.0, -10.0, 10.0);
            glMatrixMode(GL_MODELVIEW);
            glRotated(30.0, 0.0, 0.0, 1.0);
        } else if (view == 2) {
            // The viewport has an offset origin, and its 640 by 480 shape matches the 4:3 aspect
            // given to gluPerspective.
            glViewport(17, 23, 640, 480);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            gluPerspective(40.0, 4.0 / 3.0, 0.5, 5000.0);
            glMatrixMode(GL_MODELVIEW);
            gluLookAt(300.0, -400.0, 900.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
        }
        for (int i = 0; i < 500; ++i) {
            // Braced initialisation evaluates left to right, so x, y and z take their draws in a
            // fixed order; as function arguments the order would be up to the compiler.
            const point p = in.Int(8) == 0
                                ? in.Point()
                                : point{in.Uniform(-900.0, 900.0), in.Uniform(-900.0, 900.0),
                                        in.Uniform(-1.0, 1.0)};
            // The preset gives the hash a known value even if a call leaves its output unwritten.
            // It is set again before the second call so that the first result cannot carry over.
            point out{7.0, 7.0, 7.0};
            h["ScreenToWorld"].Add(ScreenToWorld(&p, &out));
            h["ScreenToWorld"].Add(out);
            out = point{7.0, 7.0, 7.0};
            h["WorldToScreen"].Add(WorldToScreen(&p, &out));
            h["WorldToScreen"].Add(out);
        }
        h["GetPixelSize"].Add(GetPixelSize());
        point xd, yd, zd;
        GetAxisScreenDirs(&xd, &yd, &zd);
        h["GetAxisScreenDirs"].Add(xd);
        h["GetAxisScreenDirs"].Add(yd);
        h["GetAxisScreenDirs"].Add(zd);

        for (int i = 0; i < 500; ++i) {
            CArc arc;
            MakeArc(in, arc);
            arc.GetAngle();
            h["CArc::GetBox"].Add(arc.GetBox());
        }
        for (int i = 0; i < 50; ++i) {
            CCurveCmp cmp;
            for (int g = 0; g < 3; ++g) {
                CCurveGroop* group = new CCurveGroop;
                for (int k = 0; k < 4; ++k) {
                    CArc* arc = new CArc;
                    MakeArc(in, *arc);
                    arc->GetAngle();
                    group->AddTail(arc);
                    CLine* line = new CLine;
                    // A group goes by the kind code alone, so the line enters the box only with
                    // this code in place.
                    line->m_nType = quillform::kLineType;
                    line->m_ptStart = arc->m_ptEnd;
                    line->m_ptEnd = in.Point();
                    group->AddTail(line);
                }
                // The group's box is hashed before the composite takes the group over; cmp then
                // deletes it, with its members, at the end of each round.
                h["CCurveGroop::GetBox"].Add(group->GetBox());
                cmp.AddTail(group);
            }
            h["CCurveCmp::GetBox"].Add(*cmp.GetBox());
        }
    }
}

// Linux: Mesa's GLU.
const Pinned kViewLinux[] = {
    {"ScreenToWorld", 0xcf5331ba906b4675u},     {"WorldToScreen", 0x6d36aaff8ab6398fu},
    {"GetPixelSize", 0x6de7f9715ead809du},      {"GetAxisScreenDirs", 0xc6634fc67457e1b3u},
    {"CArc::GetBox", 0xea5fc57abd0f06c9u},      {"CCurveGroop::GetBox", 0xc53502df4c80b9fau},
    {"CCurveCmp::GetBox", 0x5702d2cfccaf7464u},
};

// A plain TEST is enough here, while the view test below needs the GL fixture for its matrices and
// viewport.
TEST(Determinism, ArithmeticGivesThePinnedBitsOnEveryBuild)
{
    Hashes h;
    qfdeterminism::HashArithmetic(h);
    ExpectPinned(h, qfdeterminism::kArithmetic, qfdeterminism::kArithmeticCount);
}

class DeterminismView : public qftest::GlTest {};

TEST_F(DeterminismView, WhatGoesThroughGluGivesThePinnedBitsOnLinux)
{
    Hashes h;
    // The workload runs on every platform, so the view functions are exercised even where the
    // comparison is skipped.
    HashView(h);
#if defined(__linux__)
    ExpectPinned(h, kViewLinux, sizeof kViewLinux / sizeof kViewLinux[0]);
#else
    GTEST_SKIP() << "the view functions follow the host's GLU; pinned for Linux only";
#endif
}

}  // namespace
