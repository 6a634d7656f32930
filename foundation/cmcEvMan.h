#pragma once
#include "foundation/EventIds.h"
#include "foundation/cmcTask.h"
#include "platform/Installed.h"

#include <cstdint>
#include <list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class cmcEvMode : uint8_t { Posted = 0, Sent = 1, Query = 2 };

// One event as a listener sees it. The bus owns the data; a listener may read it only
// during its call. A text is stored with its terminating zero byte.
struct cmcEvent {
    int32_t Id = 0;
    cmcEvMode Mode = cmcEvMode::Sent;
    intptr_t P1 = 0;
    intptr_t P2 = 0;
    std::vector<uint8_t> Data;

    // The data up to its first zero byte.
    std::string Text() const;
};

// One listener's answer to a query: two values or a byte copy.
struct cmcEvAns {
    intptr_t V1 = 0;
    intptr_t V2 = 0;
    std::vector<uint8_t> Data;
};

// The program's one event bus. Every listener sees every event and picks the ids it
// handles; the most recently added listener is called first. Everything runs on the
// program thread, and listeners may send, post, query, add or remove listeners while
// they handle an event. An exception thrown by a listener passes through the bus.
class cmcEvMan {
public:
    using Listener = void (*)(void* context, const cmcEvent& event);

    // Starts the 10 ms pump that delivers posted events.
    cmcEvMan();
    // Drops the posts not yet delivered, without delivering them.
    ~cmcEvMan();
    cmcEvMan(const cmcEvMan&) = delete;
    cmcEvMan& operator=(const cmcEvMan&) = delete;

    // A listener is the pair (function, context); adding a pair again moves it to the
    // head. A null function is ignored. Removal takes effect at once, also for the
    // event being delivered.
    void AddListener(Listener function, void* context);
    void RemoveListener(Listener function, void* context);
    // The same for object->*Method(const cmcEvent&).
    template <auto Method, class T>
    void AddListener(T* object)
    {
        AddListener(&CallMember<T, Method>, object);
    }
    template <auto Method, class T>
    void RemoveListener(T* object)
    {
        RemoveListener(&CallMember<T, Method>, object);
    }

    // Delivered at once.
    void Send(int32_t id, intptr_t p1 = 0, intptr_t p2 = 0);
    void SendText(int32_t id, std::string_view text);
    void SendWithText(int32_t id, intptr_t p1, intptr_t p2, std::string_view text);
    // Delivered by the next pump tick.
    void Post(int32_t id, intptr_t p1 = 0, intptr_t p2 = 0);
    void PostWithText(int32_t id, intptr_t p1, intptr_t p2, std::string_view text);
    void PostBuffer(int32_t id, std::span<const uint8_t> bytes);

    // Delivered at once; answers what the listeners answered, in order (empty: nobody).
    std::vector<cmcEvAns> Query(int32_t id, intptr_t p1 = 0, intptr_t p2 = 0);
    // Called by a listener of a query; outside a query they do nothing.
    void Answer(intptr_t v1, intptr_t v2);
    void AnswerBuffer(std::span<const uint8_t> bytes);

    // One pump tick: delivers, in posting order, what was posted before it began, then
    // sends EV_Idle with an empty text if there was nothing to deliver.
    void Tick();

private:
    struct ListenerRecord {
        Listener function;
        void* context;
        bool removed = false;
    };

    template <class T, auto Method>
    static void CallMember(void* context, const cmcEvent& event)
    {
        (static_cast<T*>(context)->*Method)(event);
    }

    void Deliver(const cmcEvent& event);
    void MarkRemoved(Listener function, void* context);

    // A std::list, so that a listener added at the head during a walk leaves the walk
    // intact; removed records are freed only when no walk is running.
    std::list<ListenerRecord> listeners_;
    std::list<cmcEvent> queue_;
    std::vector<std::vector<cmcEvAns>*> queries_; // the running queries' answers, innermost last
    int deliveryDepth_ = 0;
    cmcTask::Ptr pump_; // declared last: stopped before anything else goes
};

// The program's event bus.
using EvManService = platform::Installed<cmcEvMan>;
