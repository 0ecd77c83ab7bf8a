// SPDX-License-Identifier: MIT
// The soak: a composite of 10,000 lines and arcs built, drawn, bounded and
// destroyed round after round in the current OpenGL context, with resident
// memory read after the first rounds, when the allocator and the driver
// have settled, and at the end. Shared by the soak test (which fails on
// growth) and the soak benchmark (which times it).
//
// Resident memory only shows leaks that outgrow the holes the freed
// composites leave (about 20 lines a round here); smaller ones are the
// business of memcheck and the leak sanitizer.
#pragma once

#include <GL/gl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "quillform/quillform.h"

namespace qftest {

constexpr int kSoakGroups = 100;
constexpr int kSoakElementsPerGroup = 100;  // 10,000 elements per composite
constexpr int kSoakRounds = 1000;
// Resident memory moves between levels about half a MiB apart as the
// allocator trims its top or keeps it, and a level can stay up for hundreds
// of rounds. So the check compares the lowest reading of rounds 20 to 119
// (after the allocator and the driver have settled) with the lowest of the
// last 100, and allows a margin above that step. A leak of 3 KiB a round
// (a fifth of one curve group with its members) exceeds it.
constexpr int kSoakSettleRounds = 20;
constexpr int kSoakWindow = 100;
constexpr long kSoakMarginKb = 2048;

// AddressSanitizer holds freed blocks back on purpose, so resident memory
// grows under it whatever the library does.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kQuarantinedFrees = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kQuarantinedFrees = true;
#else
constexpr bool kQuarantinedFrees = false;
#endif
#else
constexpr bool kQuarantinedFrees = false;
#endif

// Resident set size in KiB, from the second field of /proc/self/statm; -1
// when it cannot be read.
inline long ResidentKb()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return -1;
    long size = 0, resident = -1;
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = -1;
    std::fclose(f);
    return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// 100 groups of 50 lines and 50 arcs, alternating, spread over the view;
// every seventh group selected.
inline CCurveCmp* BuildSoakComposite()
{
    CCurveCmp* cmp = new CCurveCmp;
    for (int g = 0; g < kSoakGroups; ++g) {
        CCurveGroop* group = new CCurveGroop;
        group->m_bySelect = g % 7 == 0 ? quillform::kSelectedMark : 0;
        const double ox = 40.0 + (g % 10) * 75.0;
        const double oy = 40.0 + (g / 10) * 55.0;
        for (int e = 0; e < kSoakElementsPerGroup; ++e) {
            if (e % 2 == 0) {
                CLine* line = new CLine;
                line->m_nType = quillform::kLineType;
                line->m_bGroupColor = e % 4 == 0 ? 1 : 0;
                line->m_ptStart = point{ox + e * 0.3, oy, 0.0};
                line->m_ptEnd = point{ox + e * 0.3 + 2.0, oy + 5.0, 0.0};
                group->AddTail(line);
            } else {
                CArc* arc = new CArc;
                arc->m_nType = quillform::kArcType;
                arc->m_cArcDir = e % 3 == 0 ? 2 : 3;
                arc->m_dRadius = 3.0 + (e % 10);
                arc->m_ptCenter = point{ox, oy, 0.0};
                arc->m_ptStart = point{ox + arc->m_dRadius, oy, 0.0};
                const double a = 0.05 * e;
                arc->m_ptEnd = point{ox + arc->m_dRadius * std::cos(a),
                                     oy + arc->m_dRadius * std::sin(a), 0.0};
                arc->GetAngle();
                group->AddTail(arc);
            }
        }
        cmp->AddTail(group);
    }
    return cmp;
}

// What one soak run read.
struct SoakResult {
    long settledKb = -1;  // lowest resident memory of the first window after settling
    long endKb = -1;      // lowest resident memory of the last window
    double length = 0.0;  // the lengths summed, so nothing is optimised away
};

// kSoakRounds rounds of build, draw, box, length and delete in the current
// context, resident memory read after each round of the two windows.
inline SoakResult RunSoak()
{
    SoakResult r;
    bool unreadable = false;
    auto lower = [&unreadable](long& kept, long reading) {
        if (reading < 0) unreadable = true;
        if (kept < 0 || reading < kept) kept = reading;
    };
    for (int round = 0; round < kSoakRounds; ++round) {
        CCurveCmp* cmp = BuildSoakComposite();
        cmp->draw();
        r.length += cmp->GetBox()->xmax;
        r.length += cmp->GetLength();
        delete cmp;
        glFinish();
        if (round >= kSoakSettleRounds && round < kSoakSettleRounds + kSoakWindow)
            lower(r.settledKb, ResidentKb());
        if (round >= kSoakRounds - kSoakWindow) lower(r.endKb, ResidentKb());
    }
    if (unreadable) r.settledKb = r.endKb = -1;
    return r;
}

}  // namespace qftest
