// SPDX-License-Identifier: MIT
// Reads a fuzz input front to back as the values the targets need. An
// exhausted input reads as zeros, so every input is a complete script.
#pragma once

#include <GL/gl.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "gl_context.h"
#include "quillform/quillform.h"

namespace qffuzz {

// Stops the run with a message; libFuzzer keeps the input as a crash.
#define QF_CHECK(cond)                                                                    \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool Empty() const { return m_pos >= m_size; }

    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    template <typename T>
    T Raw()
    {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& b : bytes) b = Byte();
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    // A tag byte, then: below 0x80 a raw 64-bit pattern (NaNs, infinities,
    // denormals and huge values all reachable); 0x80 to 0xBF one of the
    // values where the library's thresholds and branches lie; 0xC0 and up a
    // small multiple of 1/4, so that geometry that meets itself is common.
    double Double()
    {
        static const double kSpecial[] = {0.0,
                                          -0.0,
                                          1.0,
                                          -1.0,
                                          2.0,
                                          0.5,
                                          std::numeric_limits<double>::quiet_NaN(),
                                          -std::numeric_limits<double>::quiet_NaN(),
                                          std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::denorm_min(),
                                          -std::numeric_limits<double>::denorm_min(),
                                          DBL_MIN,
                                          DBL_MAX,
                                          -DBL_MAX,
                                          DBL_EPSILON,
                                          1e-9,
                                          -1e-9,
                                          1e-5,
                                          -1e-5,
                                          1e-10,
                                          1e-15,
                                          1e-12,
                                          1e300,
                                          -1e300,
                                          1e-300,
                                          3.14159265359,
                                          6.28318530718,
                                          1.570796326795,
                                          3.141592653589793,
                                          -3.141592653589793,
                                          6.283185307179586,
                                          1.5707963267948966,
                                          999.0,
                                          1000.0,
                                          2147483648.0,
                                          1e6,
                                          1e-6,
                                          0.1,
                                          20.0,
                                          800.0,
                                          600.0};
        const std::uint8_t tag = Byte();
        if (tag < 0x80) return Raw<double>();
        if (tag < 0xC0) return kSpecial[(tag - 0x80u) % (sizeof kSpecial / sizeof kSpecial[0])];
        return (static_cast<int>(tag) - 0xE0) * 0.25;
    }

    point Point()
    {
        point p;
        p.x = Double();
        p.y = Double();
        p.z = Double();
        return p;
    }

    void Matrix(double* m)
    {
        for (int k = 0; k < 16; ++k) m[k] = Double();
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

inline void EnsureGlContext()
{
    std::string why;
    if (!qftest::MakeGlContextCurrent(&why)) {
        std::fprintf(stderr, "no OpenGL context: %s\n", why.c_str());
        std::abort();
    }
}

// The tests' standard view, or (mode byte odd) matrices and a viewport from
// the input: singular, NaN and non-positive sizes included.
inline void SetView(Input& in)
{
    qftest::ResetGlState();
    if ((in.Byte() & 1) == 0) return;
    double m[16];
    glMatrixMode(GL_PROJECTION);
    in.Matrix(m);
    glLoadMatrixd(m);
    glMatrixMode(GL_MODELVIEW);
    in.Matrix(m);
    glLoadMatrixd(m);
    const std::int32_t x = in.Raw<std::int16_t>();
    const std::int32_t y = in.Raw<std::int16_t>();
    const std::int32_t w = in.Raw<std::int16_t>();
    const std::int32_t h = in.Raw<std::int16_t>();
    glViewport(x, y, w, h);  // a negative size is refused and the old one stays
    while (glGetError() != GL_NO_ERROR) {
    }
}

inline bool SameBits(const void* a, const void* b, std::size_t n)
{
    return std::memcmp(a, b, n) == 0;
}

}  // namespace qffuzz
