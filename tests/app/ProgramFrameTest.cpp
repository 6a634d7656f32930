// The composition root built as main() builds it, over in-memory settings and the shipped data.
#include "app/ProgramFrame.h"

#include "cells/CellHost.h"
#include "cells/SelectionLists.h"
#include "tests/support/FixedInstanceLock.h"
#include "tests/support/FixedTextMeasurer.h"
#include "tests/support/MemorySettingsStore.h"

#include <gtest/gtest.h>

namespace {

using testing_support::FixedInstanceLock;
using testing_support::MemorySettingsStore;
using State = platform::InstanceLock::State;

// The frame's sources; `user` stays readable after the frame is gone.
struct Sandbox {
    ProgramFrame::Sources Sources(State lock)
    {
        ProgramFrame::Sources sources;
        sources.dataDir = R5520_DATA_DIR;
        sources.lock = std::make_unique<FixedInstanceLock>(lock);
        sources.userSettings = std::make_unique<testing_support::StoreView>(user);
        sources.screen = {1920, 1080};
        sources.measurer = std::make_unique<testing_support::FixedTextMeasurer>();
        return sources;
    }

    MemorySettingsStore user;
};

bool NoServiceInstalled()
{
    return !EnvironService::Find() && !GTexService::Find() && !BaseGTexService::Find() && !HelpGTexService::Find() &&
           !EvManService::Find() && !PortResolverService::Find() && !platform::DeviceService::Find() &&
           !CellHostService::Find() && !ListCacheService::Find();
}

TEST(ProgramFrame, TheFirstInstanceInstallsEveryServiceAndRemovesThemAtTheEnd)
{
    ASSERT_TRUE(NoServiceInstalled());
    Sandbox sandbox;
    {
        ProgramFrame frame(sandbox.Sources(State::First));
        ASSERT_TRUE(frame.IsFirstInstance());
        EXPECT_EQ(EnvironService::Find(), &frame.Environ());
        // The text tables are open in the language the settings name.
        EXPECT_FALSE(GTexService::Current().GetLine("GI_Sys_AppTitle", 0).empty());
        EXPECT_NE(BaseGTexService::Find(), nullptr);
        EXPECT_NE(HelpGTexService::Find(), nullptr);
        EXPECT_NE(EvManService::Find(), nullptr);
        // The clone lines reach the operating system's devices through the settings' port map.
        EXPECT_NE(PortResolverService::Find(), nullptr);
        EXPECT_NE(platform::DeviceService::Find(), nullptr);
        // The main controller is every cell's host and keeps the selection lists.
        EXPECT_EQ(CellHostService::Find(), &frame.Controller());
        EXPECT_EQ(ListCacheService::Find(), &frame.Controller().ListCache());
        EXPECT_EQ(sandbox.user.syncs, 0);
    }
    EXPECT_TRUE(NoServiceInstalled());
    // The settings were saved last, once.
    EXPECT_EQ(sandbox.user.syncs, 1);
    EXPECT_EQ(std::get<int32_t>(sandbox.user.values.at({"Global", "BBT"})), 753951);
}

TEST(ProgramFrame, ASecondInstanceReadsNoTextTableAndWritesNothing)
{
    Sandbox sandbox;
    {
        ProgramFrame frame(sandbox.Sources(State::Second));
        EXPECT_FALSE(frame.IsFirstInstance());
        EXPECT_EQ(EnvironService::Find(), &frame.Environ());
        EXPECT_EQ(GTexService::Find(), nullptr);
        EXPECT_EQ(EvManService::Find(), nullptr);
        EXPECT_EQ(CellHostService::Find(), nullptr);
    }
    EXPECT_TRUE(NoServiceInstalled());
    EXPECT_EQ(sandbox.user.syncs, 0);
    EXPECT_TRUE(sandbox.user.values.empty());
}

} // namespace
