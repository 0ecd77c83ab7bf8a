// SPDX-License-Identifier: MIT
// A pass-through recorder of the OpenGL calls the library makes. The test
// executable defines the recorded entry points itself; each records its
// exact arguments while a GlRecording is alive and forwards to the real
// libGL in every case.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <vector>

namespace qftest {

struct GlCall {
    enum Kind { kColor3f, kLineWidth, kBegin, kVertex3d, kEnd, kGetDoublev, kGetIntegerv };
    Kind kind;
    GLenum mode = 0;          // glBegin's mode, or the queried parameter
    float f[3] = {0, 0, 0};   // glColor3f's arguments, glLineWidth's in f[0]
    double v[3] = {0, 0, 0};  // glVertex3d's arguments
};

// A recorded glColor3f's three arguments.
inline std::array<float, 3> ColorOf(const GlCall& call)
{
    return {call.f[0], call.f[1], call.f[2]};
}

struct Vertex {
    double x, y, z;
};

class GlRecording {
public:
    GlRecording();
    ~GlRecording();
    GlRecording(const GlRecording&) = delete;
    GlRecording& operator=(const GlRecording&) = delete;

    const std::vector<GlCall>& calls() const { return m_calls; }
    // The calls of one kind, in order.
    std::vector<GlCall> Of(GlCall::Kind kind) const;
    // Every recorded vertex, in order.
    std::vector<Vertex> Vertices() const;
    void Clear() { m_calls.clear(); }

private:
    std::vector<GlCall> m_calls;
};

}  // namespace qftest
