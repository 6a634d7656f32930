#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the user left each sheet: newest first, one entry per sheet key, no size limit.
// An entry keeps the whole sheet reference, so a sheet with a parameter can be reopened
// as it was.
class SheetHistory {
public:
    struct Position {
        int col = 0;
        int row = 0;
        int leftCol = 0;
        int topRow = 0;
        bool operator==(const Position&) const = default;
    };
    struct Entry {
        std::string reference;
        std::string key;
        Position position;
    };

    // Puts the entry at the front and drops the older entry of the same key.
    void Remember(std::string reference, std::string key, Position position);
    // The position of the sheet whose key equals `key` exactly.
    std::optional<Position> Find(std::string_view key) const;
    // The newest entry; null when empty.
    const Entry* Newest() const { return entries_.empty() ? nullptr : &entries_.front(); }
    const std::vector<Entry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};
