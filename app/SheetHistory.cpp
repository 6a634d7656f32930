/*
 * Positions kept newest first, one per sheet key. Remember erases any entry with the same key and
 * inserts the new one at the front, so Find's first match is the newest.
 */
#include "app/SheetHistory.h"

#include <algorithm>

void SheetHistory::Remember(std::string reference, std::string key, Position position)
{
    std::erase_if(entries_, [&](const Entry& entry) { return entry.key == key; });
    entries_.insert(entries_.begin(), Entry{std::move(reference), std::move(key), position});
}

std::optional<SheetHistory::Position> SheetHistory::Find(std::string_view key) const
{
    const auto it = std::ranges::find_if(entries_, [&](const Entry& entry) { return entry.key == key; });
    if (it == entries_.end())
        return std::nullopt;
    return it->position;
}
