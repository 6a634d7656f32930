/*
 * Tests platform::Installed, which holds one current service per type and tag. Each Scoped
 * installs a service for its lifetime and puts back the one it replaced when it ends, and Current
 * reaches the installed service. With nothing installed, Current falls back to the given function,
 * or aborts naming the type when there is none.
 */
#include "platform/Installed.h"

#include <gtest/gtest.h>

namespace {

struct Counter {
    int value = 0;
};

Counter& Spare()
{
    // Starts at -1 so the fallback can be told apart from every installed counter.
    static Counter spare{-1};
    return spare;
}

// Declared only, as a tag that gives Counter a second, separate slot.
struct WithoutFallbackTag;
using WithFallback = platform::Installed<Counter, Counter, &Spare>;
using WithoutFallback = platform::Installed<Counter, WithoutFallbackTag>;

TEST(Installed, InstallationsNestAndEachScopeRestoresWhatItReplaced)
{
    Counter outer{1};
    Counter inner{2};
    EXPECT_EQ(WithFallback::Current().value, -1);
    EXPECT_EQ(WithFallback::Find(), nullptr);
    {
        WithFallback::Scoped a(outer);
        EXPECT_EQ(&WithFallback::Current(), &outer);
        {
            WithFallback::Scoped b(inner);
            EXPECT_EQ(&WithFallback::Current(), &inner);
        }
        EXPECT_EQ(&WithFallback::Current(), &outer);
    }
    EXPECT_EQ(WithFallback::Find(), nullptr);
    EXPECT_EQ(&WithFallback::Current(), &Spare());
}

TEST(Installed, ATagKeepsTwoServicesOfOneTypeApart)
{
    Counter first{1};
    Counter second{2};
    WithFallback::Scoped a(first);
    WithoutFallback::Scoped b(second);
    EXPECT_EQ(WithFallback::Current().value, 1);
    EXPECT_EQ(WithoutFallback::Current().value, 2);
}

TEST(InstalledDeathTest, ReachingAServiceThatIsNotInstalledNamesItAndAborts)
{
    EXPECT_DEATH(WithoutFallback::Current(), "no service installed: .*Counter");
}

} // namespace
