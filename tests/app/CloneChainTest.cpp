// The clone chain without the main controller: its one start, its end on every way out,
// and its steps outliving it, against the simulated radio over TCP in virtual time.
#include "app/CloneChain.h"

#include "app/CloneCommandChains.h"

#include "clone/CloneCodes.h"
#include "clone/indCloneMan.h"
#include "foundation/cmcGTex.h"
#include "image/cmcEeprom.h"
#include "tests/support/CloneHarness.h"
#include "tests/support/ScopedEnviron.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using testing_support::CloneHarness;
using testing_support::ScopedEnviron;
using testing_support::ScriptedPrompter;
using Transport = testing_support::SimRadio::Transport;

constexpr int kModelId = 0x3500;
constexpr uint32_t kLimitMs = 30000;

class CloneChainTest : public testing::Test {
protected:
    CloneChainTest()
    {
        texts.Open(std::string(R5520_DATA_DIR) + "/KTR5520_ENG.OVL");
        harness.StartRadio({});
        settings->NetAddress = "127.0.0.1";
        settings->NetPort = harness.Radio().Port();
        settings->UseNetwork = 1;
    }

    // Until the chain is at rest and the manager idle.
    bool RunToRest()
    {
        return harness.RunUntil([&] { return (!chain || !chain->Running()) && !man.IsBusy(); }, kLimitMs);
    }

    CloneHarness harness{Transport::Tcp}; // first: the manager's tasks run on its clock
    cmcGTex texts;
    GTexService::Scoped installedTexts{texts};
    ScriptedPrompter prompter;
    ScopedEnviron settings;
    bool locked = false;
    // No identify check is installed: every identify ends refused, as a radio of another
    // model would.
    indCloneMan man;
    std::unique_ptr<CloneChain> chain = std::make_unique<CloneChain>(
        CloneChain::Context{man, *settings, [this] { return locked; }, [] { return kModelId; }});
};

// A refused radio ends the chain with its box, whatever stage of the service read it was
// in, so the next command may start.
TEST_F(CloneChainTest, AFailedStepShowsItsBoxAndBringsTheChainToRestFromEveryStage)
{
    for (const AdjustState stage : {AdjustState::None, AdjustState::Stage1}) {
        SCOPED_TRACE(static_cast<int>(stage));
        prompter.boxes.clear();
        bool stepped = false;
        ASSERT_TRUE(chain->Start(stage, [&](const dst_CDrv_Result& result) {
            stepped = true;
            EXPECT_EQ(result.error, CDERR_Identify);
            EXPECT_TRUE(chain->StopOnFailure(result));
        }));
        EXPECT_TRUE(chain->Running());
        EXPECT_EQ(chain->Adjust(), stage);
        ASSERT_TRUE(RunToRest());
        EXPECT_TRUE(stepped);
        EXPECT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(chain->Adjust(), AdjustState::None);
        EXPECT_FALSE(chain->Blocked());
    }
}

// One chain at a time, and none while a window holds the lock: a refused start sends
// nothing and leaves the running chain as it was.
TEST_F(CloneChainTest, NoSecondChainStartsWhileOneRunsOrTheWindowIsLocked)
{
    int firstSteps = 0;
    bool secondStepped = false;
    ASSERT_TRUE(chain->Start(AdjustState::Stage1, [&](const dst_CDrv_Result& result) {
        ++firstSteps;
        chain->StopOnFailure(result);
    }));
    EXPECT_FALSE(chain->Start(AdjustState::None, [&](const dst_CDrv_Result&) { secondStepped = true; }));
    EXPECT_EQ(chain->Adjust(), AdjustState::Stage1);
    ASSERT_TRUE(RunToRest());
    EXPECT_EQ(firstSteps, 1);
    EXPECT_FALSE(secondStepped);

    locked = true;
    EXPECT_TRUE(chain->Blocked());
    EXPECT_FALSE(chain->Start(AdjustState::None, [&](const dst_CDrv_Result&) { secondStepped = true; }));
    EXPECT_FALSE(chain->Running());
    EXPECT_FALSE(man.IsBusy());
    ASSERT_TRUE(RunToRest());
    EXPECT_FALSE(secondStepped);
}

// The answer of a request may come after the chain's owner has gone (the window closed):
// the step must not run on what is left of it.
TEST_F(CloneChainTest, AnAnswerAfterTheChainHasGoneRunsNoStep)
{
    bool stepped = false;
    ASSERT_TRUE(chain->Start(AdjustState::None, [&](const dst_CDrv_Result&) { stepped = true; }));
    ASSERT_TRUE(man.IsBusy());
    chain.reset();
    ASSERT_TRUE(RunToRest());
    EXPECT_FALSE(stepped);
    EXPECT_TRUE(prompter.boxes.empty());
}

// The model's say, as the chains are told it.
class StoppingModel final : public CloneModelSteps {
public:
    bool StopsAtRadio() override { return stops; }
    void Unlock(const dst_CDrv_Result& identified, std::function<void(const dst_CDrv_Result&)> next) override
    {
        next(identified);
    }
    void ConfirmWrite(const dst_CDrv_Result&, std::function<void(bool)> done) override { done(confirms); }
    bool stops = false;
    bool confirms = true;
};

// A chain comes to rest on every way out of it, the model's refusal and the person's No
// included; only the way through shows or sends anything.
TEST_F(CloneChainTest, TheInformationAndInitialiseChainsComeToRestOnEveryWayOut)
{
    man.SetOnRadioInfo([](const dst_CDrv_Result&) { return CDERR_Ok; });
    StoppingModel model;
    int shown = 0;
    InfoChain info({*chain, model, [&] { ++shown; }});
    for (const bool stops : {true, false}) {
        SCOPED_TRACE(stops);
        model.stops = stops;
        shown = 0;
        info.Start();
        ASSERT_TRUE(RunToRest());
        EXPECT_EQ(shown, stops ? 0 : 1);
    }

    int asked = 0;
    InitChain init({*chain, [&](std::function<void(bool)> done) {
                        ++asked;
                        done(false);
                    }});
    init.Start();
    ASSERT_TRUE(RunToRest());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(chain->Running());
    EXPECT_TRUE(prompter.boxes.empty());
}

// A refusal by the model, before or after the questions, ends the write and the read with
// nothing prepared, taken or sent.
TEST_F(CloneChainTest, TheModelsRefusalEndsTheReadAndTheWriteBeforeAnyData)
{
    man.SetOnRadioInfo([](const dst_CDrv_Result&) { return CDERR_Ok; });
    StoppingModel model;
    int touched = 0;
    WriteChain write({*chain, model, *settings, [&](cmcEeprom&) { ++touched; }, [] { return false; },
                      [&] { ++touched; }});
    ReadChain read({*chain, model, [] { return 0; }, [&](const cmcEeprom&, bool) { ++touched; },
                    [&] { ++touched; }});
    for (const bool stops : {true, false}) {
        SCOPED_TRACE(stops);
        model.stops = stops;
        model.confirms = false;
        write.Start();
        ASSERT_TRUE(RunToRest());
        if (stops) {
            read.Start(AdjustState::Stage1);
            ASSERT_TRUE(RunToRest());
            EXPECT_EQ(chain->Adjust(), AdjustState::None);
        }
    }
    EXPECT_EQ(touched, 0);
    EXPECT_TRUE(prompter.boxes.empty());
}

} // namespace
