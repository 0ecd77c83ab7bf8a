// SPDX-License-Identifier: MIT
// A composite built, drawn and destroyed a thousand times keeps resident
// memory flat. Long for a unit test (seconds), so it runs on its own under
// the label "soak"; AddressSanitizer builds skip it.
#include <gtest/gtest.h>

#include "gl_context.h"
#include "soak_rounds.h"

namespace {

class Soak : public qftest::GlTest {};

TEST_F(Soak, ResidentMemoryStaysFlatOverAThousandComposites)
{
    if (qftest::kQuarantinedFrees) GTEST_SKIP() << "AddressSanitizer holds freed memory back";
    const qftest::SoakResult r = qftest::RunSoak();
    ASSERT_GE(r.settledKb, 0) << "resident memory could not be read from /proc/self/statm";
    ASSERT_GE(r.endKb, 0) << "resident memory could not be read from /proc/self/statm";
    EXPECT_LE(r.endKb - r.settledKb, qftest::kSoakMarginKb)
        << "resident memory grew from " << r.settledKb << " KiB (lowest of the first rounds) to "
        << r.endKb << " KiB (lowest of the last)";
    EXPECT_GT(r.length, 0.0);
}

}  // namespace
