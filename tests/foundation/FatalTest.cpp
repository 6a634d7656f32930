/*
 * Fatal passes its text to an installed sink; with none installed, the process exits with code 1.
 */
#include "foundation/Fatal.h"
#include "tests/support/FatalCatcher.h"

#include <gtest/gtest.h>

TEST(Fatal, ReachesTheInstalledSinkWithItsText)
{
    EXPECT_FATAL(Fatal("GTEX Error !"), "GTEX Error !");
}

TEST(FatalDeathTest, DefaultSinkEndsTheProcessWithFailure)
{
    EXPECT_EXIT(Fatal("Overlapped Hash table."), testing::ExitedWithCode(1), "Overlapped Hash table.");
}
