#pragma once
#include "foundation/cmcEvMan.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Every event the bus delivers while it lives, in order, with its object, its text and
// whether it was sent, posted or a query.
struct BusLog {
    struct Entry {
        int32_t id;
        std::string text;
        intptr_t p2;
        cmcEvMode mode;
    };

    explicit BusLog(cmcEvMan& bus) : bus(bus) { bus.AddListener<&BusLog::OnEvent>(this); }
    ~BusLog() { bus.RemoveListener<&BusLog::OnEvent>(this); }
    BusLog(const BusLog&) = delete;
    BusLog& operator=(const BusLog&) = delete;

    void OnEvent(const cmcEvent& event) { entries.push_back({event.Id, event.Text(), event.P2, event.Mode}); }
    int Count(int32_t id) const { return static_cast<int>(std::ranges::count(entries, id, &Entry::id)); }
    // The queries among them, whoever asked.
    int Queries() const { return static_cast<int>(std::ranges::count(entries, cmcEvMode::Query, &Entry::mode)); }
    bool Has(int32_t id, const std::string& text) const
    {
        return std::ranges::any_of(entries, [&](const Entry& e) { return e.id == id && e.text == text; });
    }
    // The ids in the order they came.
    std::vector<int32_t> Ids() const
    {
        std::vector<int32_t> ids;
        for (const Entry& e : entries)
            ids.push_back(e.id);
        return ids;
    }

    cmcEvMan& bus;
    std::vector<Entry> entries;
};

} // namespace testing_support
