/*
 * Tests for the cmcEvMan event bus. They cover listener registration and call order, the fields
 * that each send, query and post form delivers, the Tick pump and its idle event, query answers,
 * and how the bus behaves when listeners throw or re-enter it. Most tests use the EvManTest
 * fixture: its Probe listeners log "name:id" into one shared Log, which Heard clears and returns
 * around a call. Parameterized tables list registration setups with the logs expected on two
 * sends, and emitted events with their expected fields. The EvManPump tests drive the pump through
 * a ManualScheduler instead of calling Tick.
 */
#include "foundation/cmcEvMan.h"
#include "tests/support/ManualScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A listener that writes "name:id" for every event it hears, then runs its action.
struct Probe {
    void OnEvent(const cmcEvent& event)
    {
        // The id is written in decimal, for example "a:1". Logging comes before the action, so a
        // call is recorded even when the action throws or re-enters the bus.
        log->push_back(name + ":" + std::to_string(event.Id));
        if (action)
            action(event);
    }

    std::string name;
    Log* log;
    std::function<void(const cmcEvent&)> action;
};

// No scheduler is installed here, so the pump never fires: tests call Tick() themselves.
class EvManTest : public ::testing::Test {
public:
    // Registers the member function and probe pointer as one pair. Adding the same pair again does
    // not create a second listener, as the SamePairTwice case shows.
    void Listen(Probe& probe) { bus.AddListener<&Probe::OnEvent>(&probe); }
    void Unlisten(Probe& probe) { bus.RemoveListener<&Probe::OnEvent>(&probe); }
    // What the listeners heard during `run`.
    Log Heard(const std::function<void()>& run)
    {
        // Clears first, so only what listeners hear during run is returned.
        log.clear();
        run();
        return log;
    }

    cmcEvMan bus;
    Log log;
    // Probes start without an action. Tests may assign one before or after Listen, because the bus
    // holds the probe by address.
    Probe a{"a", &log, {}};
    Probe b{"b", &log, {}};
    Probe c{"c", &log, {}};
};

// Free-function listener form: the context pointer is the Log that receives the event text.
void FreeListener(void* context, const cmcEvent& event) { static_cast<Log*>(context)->push_back(event.Text()); }

// ---- Registration -------------------------------------------------------------------

struct RegistrationCase {
    const char* name;
    std::function<void(EvManTest&)> setup; // registers the probes
    Log firstSend;  // heard on Send(1)
    Log secondSend; // heard on the Send(1) after it
};

class EvManRegistrationTest : public EvManTest, public ::testing::WithParamInterface<RegistrationCase> {};

// Sends twice because several setups change registration during the first walk. The second log
// shows the lasting result.
TEST_P(EvManRegistrationTest, CallsTheLiveListenersMostRecentFirst)
{
    GetParam().setup(*this);
    EXPECT_EQ(Heard([&] { bus.Send(1); }), GetParam().firstSend);
    EXPECT_EQ(Heard([&] { bus.Send(1); }), GetParam().secondSend);
}

INSTANTIATE_TEST_SUITE_P(
    Listeners, EvManRegistrationTest,
    ::testing::Values(
        RegistrationCase{"LastAddedFirst",
                         [](EvManTest& t) {
                             t.Listen(t.a);
                             t.Listen(t.b);
                             t.Listen(t.c);
                         },
                         {"c:1", "b:1", "a:1"},
                         {"c:1", "b:1", "a:1"}},
        RegistrationCase{"SamePairTwiceIsOneListenerAtTheHead",
                         [](EvManTest& t) {
                             t.Listen(t.a);
                             t.Listen(t.b);
                             // Adding a pair that is already registered moves it to the head, so a
                             // is heard once and first.
                             t.Listen(t.a);
                         },
                         {"a:1", "b:1"},
                         {"a:1", "b:1"}},
        RegistrationCase{"RemovedBeforeTheEvent",
                         [](EvManTest& t) {
                             t.Listen(t.a);
                             t.Listen(t.b);
                             t.Unlisten(t.a);
                         },
                         {"b:1"},
                         {"b:1"}},
        RegistrationCase{"RemovedInItsOwnHandlerNotCalledAgainInTheSameWalk",
                         [](EvManTest& t) {
                             t.Listen(t.a);
                             t.Listen(t.b);
                             // Runs only for id 1. The nested Send(2) starts after b has removed
                             // itself, so only a hears 2, and then the outer walk goes on to a
                             // with 1.
                             t.b.action = [&t](const cmcEvent& e) {
                                 if (e.Id != 1)
                                     return;
                                 t.Unlisten(t.b);
                                 t.bus.Send(2); // the nested walk no longer sees b
                             };
                         },
                         {"b:1", "a:2", "a:1"},
                         {"a:1"}},
        RegistrationCase{"RemovedByAnEarlierListenerSkippedLaterInTheWalk",
                         [](EvManTest& t) {
                             t.Listen(t.a);
                             t.Listen(t.b);
                             t.Listen(t.c);
                             // c was added last, so it runs first and removes a before the walk
                             // reaches it. a is then not called in this walk or in later ones.
                             t.c.action = [&t](const cmcEvent&) { t.Unlisten(t.a); };
                         },
                         {"c:1", "b:1"},
                         {"c:1", "b:1"}},
        RegistrationCase{"AddedInAHandlerHearsOnlyLaterEvents",
                         [](EvManTest& t) {
                             t.Listen(t.a);
                             t.Listen(t.b);
                             // c, added during the walk, is not called in that walk. On the next
                             // send it stands at the head.
                             t.b.action = [&t](const cmcEvent&) { t.Listen(t.c); };
                         },
                         {"b:1", "a:1"},
                         {"c:1", "b:1", "a:1"}},
        RegistrationCase{"ReAddedInItsOwnHandlerMovesToTheHeadWithoutASecondCall",
                         [](EvManTest& t) {
                             t.Listen(t.a);
                             t.Listen(t.b);
                             t.Listen(t.c);
                             // a comes last in the walk. Re-adding it moves it to the head for the
                             // next send, without calling it a second time in the current walk.
                             t.a.action = [&t](const cmcEvent&) { t.Listen(t.a); };
                         },
                         {"c:1", "b:1", "a:1"},
                         {"a:1", "c:1", "b:1"}},
        RegistrationCase{"NullFunctionIgnored",
                         [](EvManTest& t) {
                             t.Listen(t.a);
                             // AddListener and RemoveListener given a null function both do
                             // nothing, so a stays registered.
                             t.bus.AddListener(nullptr, &t.a);
                             t.bus.RemoveListener(nullptr, &t.a);
                         },
                         {"a:1"},
                         {"a:1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EvManTest, AListenerIsTheFunctionAndContextPair)
{
    Log first;
    Log second;
    // The same function with two different contexts makes two listeners. Removing (FreeListener,
    // &first) leaves the one for second.
    bus.AddListener(&FreeListener, &first);
    bus.AddListener(&FreeListener, &second);
    bus.RemoveListener(&FreeListener, &first);
    bus.SendText(4, "both?");
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, Log{"both?"});
}

// ---- What arrives ---------------------------------------------------------------------

struct ArrivalCase {
    const char* name;
    // Sends or posts; may spoil its source buffer afterwards, which the bus must have copied.
    std::function<void(cmcEvMan&)> emit;
    int32_t id;
    cmcEvMode mode;
    intptr_t p1;
    intptr_t p2;
    std::vector<uint8_t> data;
};

class EvManArrivalTest : public EvManTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(EvManArrivalTest, ListenersSeeTheEventAsEmitted)
{
    const ArrivalCase& expected = GetParam();
    std::vector<cmcEvent> heard;
    a.action = [&](const cmcEvent& e) {
        // Skips idle events, because the Tick below delivers one whenever it has no post to
        // deliver.
        if (e.Id != EV_Idle)
            heard.push_back(e);
    };
    Listen(a);
    expected.emit(bus);
    // Tick is needed for the posted cases and does no harm for the sent ones, which were delivered
    // during emit.
    bus.Tick();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].Id, expected.id);
    EXPECT_EQ(heard[0].Mode, expected.mode);
    EXPECT_EQ(heard[0].P1, expected.p1);
    EXPECT_EQ(heard[0].P2, expected.p2);
    EXPECT_EQ(heard[0].Data, expected.data);
}

// The constant's own address gives a pointer-sized value, used to check that P2 carries an
// intptr_t unchanged.
const intptr_t kPointerArgument = reinterpret_cast<intptr_t>(&kPointerArgument);

INSTANTIATE_TEST_SUITE_P(
    Events, EvManArrivalTest,
    ::testing::Values(
        ArrivalCase{"Send", [](auto& bus) { bus.Send(EV_ObjectClosing, -1, kPointerArgument); }, 1,
                    cmcEvMode::Sent, -1, kPointerArgument, {}},
        ArrivalCase{"SendText", [](auto& bus) { bus.SendText(EV_CloseToolWindow, "AD"); }, 49, cmcEvMode::Sent,
                    0, 0, {'A', 'D', 0}},
        ArrivalCase{"SendWithText",
                    [](auto& bus) { bus.SendWithText(EV_StatusMessage, 0xFFFF, 0x80, "Refused"); }, 4,
                    cmcEvMode::Sent, 0xFFFF, 0x80, {'R', 'e', 'f', 'u', 's', 'e', 'd', 0}},
        ArrivalCase{"Query", [](auto& bus) { bus.Query(EV_QueryCurrentBank, 5, 6); }, 35, cmcEvMode::Query, 5, 6,
                    {}},
        ArrivalCase{"Post", [](auto& bus) { bus.Post(EV_RefreshIndex, 0, 499); }, 16, cmcEvMode::Posted, 0, 499,
                    {}},
        ArrivalCase{"PostWithText",
                    [](auto& bus) {
                        std::string key = "GI_X";
                        bus.PostWithText(EV_RebuildSubmenu, 7, 8, key);
                        // Changing the string after posting checks that the bus copied the text at
                        // post time. Data holds the text followed by a zero byte.
                        key = "spoilt";
                    },
                    11, cmcEvMode::Posted, 7, 8, {'G', 'I', '_', 'X', 0}},
        ArrivalCase{"PostBuffer",
                    [](auto& bus) {
                        std::vector<uint8_t> block{1, 2, 3, 0, 5};
                        bus.PostBuffer(EV_CellSelected, block);
                        // Overwriting the block after posting checks that the bus copied it,
                        // including the zero byte inside.
                        block.assign(5, 0xEE);
                    },
                    19, cmcEvMode::Posted, 0, 0, {1, 2, 3, 0, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EvManTest, TextStopsAtTheFirstZeroByte)
{
    std::string text;
    a.action = [&](const cmcEvent& e) { text = e.Text(); };
    Listen(a);
    // Data is {'o','k',0,'x'}, and Text stops at the first zero, giving "ok".
    bus.PostBuffer(19, std::vector<uint8_t>{'o', 'k', 0, 'x'});
    bus.Tick();
    EXPECT_EQ(text, "ok");
}

// ---- The pump ---------------------------------------------------------------------------

TEST_F(EvManTest, TickDeliversPostsInPostingOrder)
{
    Listen(a);
    bus.Post(3);
    bus.Post(9);
    bus.Post(3);
    // Posting alone delivers nothing; delivery waits for Tick, which keeps posting order and
    // repeated ids.
    EXPECT_TRUE(Heard([] {}).empty());
    EXPECT_EQ(Heard([&] { bus.Tick(); }), (Log{"a:3", "a:9", "a:3"}));
}

TEST_F(EvManTest, PostedDuringATickArrivesOnTheNextTick)
{
    a.action = [&](const cmcEvent& e) {
        // A post made from a handler during a tick is not taken by that tick; it waits for the
        // next one.
        if (e.Id == 3)
            bus.Post(4);
    };
    Listen(a);
    bus.Post(3);
    EXPECT_EQ(Heard([&] { bus.Tick(); }), Log{"a:3"});
    EXPECT_EQ(Heard([&] { bus.Tick(); }), Log{"a:4"});
}

TEST_F(EvManTest, IdleEventExactlyWhenATickDeliveredNothing)
{
    std::vector<std::string> idleTexts;
    a.action = [&](const cmcEvent& e) {
        if (e.Id == EV_Idle)
            idleTexts.push_back(e.Text());
    };
    Listen(a);
    // A tick with nothing posted delivers the idle event, logged as a:51 with empty text. A tick
    // that delivered a post sends no idle event.
    EXPECT_EQ(Heard([&] { bus.Tick(); }), Log{"a:51"});
    bus.Post(9);
    EXPECT_EQ(Heard([&] { bus.Tick(); }), Log{"a:9"});
    EXPECT_EQ(Heard([&] { bus.Tick(); }), Log{"a:51"});
    EXPECT_EQ(idleTexts, (std::vector<std::string>{"", ""}));
}

TEST_F(EvManTest, PostFromTheIdleHandlerArrivesOnTheNextTick)
{
    a.action = [&](const cmcEvent& e) {
        if (e.Id == EV_Idle)
            bus.Post(23);
    };
    Listen(a);
    EXPECT_EQ(Heard([&] { bus.Tick(); }), Log{"a:51"});
    EXPECT_EQ(Heard([&] { bus.Tick(); }), Log{"a:23"});
}

TEST(EvManPump, RunsEveryTenMilliseconds)
{
    testing_support::ManualScheduler clock;
    cmcEvMan bus;
    Log log;
    Probe a{"a", &log, {}};
    bus.AddListener<&Probe::OnEvent>(&a);
    bus.Post(9);
    // The pump runs every 10 ms: nothing arrives after 9, the post arrives at 10, and the empty
    // tick at 20 brings the idle event.
    clock.AdvanceBy(9);
    EXPECT_TRUE(log.empty());
    clock.AdvanceBy(1);
    EXPECT_EQ(log, Log{"a:9"});
    clock.AdvanceBy(10);
    EXPECT_EQ(log, (Log{"a:9", "a:51"}));
}

TEST(EvManPump, DestructionDropsUndeliveredPostsAndEndsThePump)
{
    testing_support::ManualScheduler clock;
    Log log;
    Probe a{"a", &log, {}};
    auto bus = std::make_unique<cmcEvMan>();
    bus->AddListener<&Probe::OnEvent>(&a);
    bus->Post(3);
    bus->PostWithText(42, 0, 1, "Bank 1");
    // Destroys the bus while two posts are still pending. They are never delivered, and no
    // scheduler timer remains.
    bus.reset();
    clock.AdvanceBy(100);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(clock.ActiveTimers(), 0);
}

// ---- Queries ------------------------------------------------------------------------------

TEST_F(EvManTest, QueryCollectsTheAnswersInCallingOrder)
{
    // a answers with its parameters plus one, so 10 and 20 come back as 11 and 21.
    a.action = [&](const cmcEvent& e) { bus.Answer(e.P1 + 1, e.P2 + 1); };
    b.action = [&](const cmcEvent&) { bus.AnswerBuffer(std::vector<uint8_t>{7, 8}); };
    Listen(a);
    Listen(b);
    const std::vector<cmcEvAns> answers = bus.Query(35, 10, 20);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].Data, (std::vector<uint8_t>{7, 8})); // b was added last, so answers first
    EXPECT_EQ(answers[1].V1, 11);
    EXPECT_EQ(answers[1].V2, 21);
    EXPECT_TRUE(answers[1].Data.empty());
}

TEST_F(EvManTest, NestedQueryKeepsItsOwnAnswers)
{
    std::vector<cmcEvAns> inner;
    a.action = [&](const cmcEvent& e) {
        if (e.Id == 35)
            bus.Answer(1, 0);
    };
    b.action = [&](const cmcEvent& e) {
        if (e.Id == 38)
            bus.Answer(38, 0);
    };
    c.action = [&](const cmcEvent& e) {
        if (e.Id != 35)
            return;
        bus.Answer(3, 0);
        // A query nested inside the outer one. c's answers 3 and 4 surround it and go to the outer
        // list, while b's 38 goes only to the inner list. Outer order is c's 3 and 4, then a's 1.
        inner = bus.Query(38);
        bus.Answer(4, 0);
    };
    Listen(a);
    Listen(b);
    Listen(c);
    const std::vector<cmcEvAns> outer = bus.Query(35);
    ASSERT_EQ(outer.size(), 3u);
    EXPECT_EQ(outer[0].V1, 3);
    EXPECT_EQ(outer[1].V1, 4);
    EXPECT_EQ(outer[2].V1, 1);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].V1, 38);
}

TEST_F(EvManTest, QueryNobodyAnswersIsEmpty)
{
    Listen(a);
    EXPECT_TRUE(bus.Query(35).empty());
}

TEST_F(EvManTest, AnswersOutsideAQueryAreIgnored)
{
    a.action = [&](const cmcEvent& e) {
        if (e.Id == 9)
            bus.Answer(1, 2);
    };
    Listen(a);
    // Answers given outside any query, and those given during a plain Send, are dropped, so the
    // later Query sees none of them.
    bus.Answer(5, 6);
    bus.AnswerBuffer(std::vector<uint8_t>{1});
    bus.Send(9);
    EXPECT_TRUE(bus.Query(35).empty());
}

TEST_F(EvManTest, AnswersOfAFailedQueryDoNotLeakIntoTheNext)
{
    a.action = [&](const cmcEvent& e) {
        // a answers 35 and then throws. That stale answer must not appear in the later query for
        // 38.
        bus.Answer(e.Id, 0);
        if (e.Id == 35)
            throw std::runtime_error("listener failed");
    };
    Listen(a);
    EXPECT_THROW(bus.Query(35), std::runtime_error);
    bus.Answer(99, 0); // no query is running any more
    const std::vector<cmcEvAns> answers = bus.Query(38);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].V1, 38);
}

// ---- Failures and re-entry -----------------------------------------------------------------

TEST_F(EvManTest, ListenerExceptionReachesTheSender)
{
    b.action = [](const cmcEvent&) { throw std::runtime_error("listener failed"); };
    Listen(a);
    Listen(b);
    // b was added last, so it runs first; its exception leaves Send. Afterwards the listener list
    // is intact and both probes still hear events.
    EXPECT_THROW(bus.Send(1), std::runtime_error);
    b.action = nullptr;
    EXPECT_EQ(Heard([&] { bus.Send(2); }), (Log{"b:2", "a:2"}));
}

TEST_F(EvManTest, PostsAfterAFailedDeliveryStayQueued)
{
    a.action = [](const cmcEvent& e) {
        if (e.Id == 3)
            throw std::runtime_error("listener failed");
    };
    Listen(a);
    bus.Post(3);
    bus.Post(4);
    bus.Post(5);
    // The throw while delivering 3 leaves 4 and 5 queued. The next Tick delivers them in order,
    // before the newly posted 6.
    EXPECT_THROW(bus.Tick(), std::runtime_error);
    bus.Post(6);
    EXPECT_EQ(Heard([&] { bus.Tick(); }), (Log{"a:4", "a:5", "a:6"}));
}

// A listener runs a nested event loop (a modal dialog) inside an outer Send; a pump tick
// in that loop removes the listener whose record the outer walk stands on.
TEST_F(EvManTest, ListenerRemovedDuringANestedTickIsFreedOnlyAfterTheOuterWalk)
{
    a.action = [&](const cmcEvent& e) {
        if (e.Id != 1)
            return;
        bus.Post(2);
        bus.Tick();
    };
    b.action = [&](const cmcEvent& e) {
        if (e.Id != 2)
            return;
        Unlisten(a);
        Unlisten(b);
    };
    Listen(c);
    Listen(b);
    Listen(a);
    // Walk order is a, b, c. a's nested tick delivers 2 to a, then to b, which removes a and b,
    // then to c. The outer walk, standing on a, goes on and skips the removed b, reaching c with
    // 1.
    EXPECT_EQ(Heard([&] { bus.Send(1); }), (Log{"a:1", "a:2", "b:2", "c:2", "c:1"}));
    // With nothing posted, only c is left to hear the idle event.
    EXPECT_EQ(Heard([&] { bus.Tick(); }), Log{"c:51"});
    EXPECT_EQ(Heard([&] { bus.Send(1); }), Log{"c:1"});
}

TEST_F(EvManTest, NestedTickLeavesTheOuterTicksEventsToIt)
{
    a.action = [&](const cmcEvent& e) {
        if (e.Id == 3) {
            bus.Post(4);
            bus.Tick(); // a nested event loop's pump tick
        }
    };
    Listen(a);
    bus.Post(3);
    bus.Post(5);
    // The outer tick takes 3 and 5. The nested tick in a's handler delivers only 4, and 5 follows
    // once the handler returns.
    EXPECT_EQ(Heard([&] { bus.Tick(); }), (Log{"a:3", "a:4", "a:5"}));
}

} // namespace
