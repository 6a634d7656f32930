#pragma once
#include <string>
#include <vector>

// The recent-file list: full paths, most recent first, at most kCapacity of them.
// Paths compare byte for byte, as the file system does; empty paths are never kept.
class cmcRecent {
public:
    static constexpr int kCapacity = 10;

    // Moves or inserts `path` at the front; the oldest item falls off a full list.
    void AddFront(const std::string& path);
    // Moves or inserts `path` at the end; a full list keeps its items and drops it.
    void Append(const std::string& path);
    // Removes every item equal to `path`.
    void RemoveItem(const std::string& path);
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    // Item i, or an empty text when i is not a valid position.
    std::string Item(int i) const;
    // Item i as the recent-file menu shows it: only the file name when the item lies
    // directly in `folder` (a trailing "/" on `folder` is ignored), else the whole path;
    // an empty text when i is not a valid position.
    std::string GetDisplayItem(int i, const std::string& folder) const;

private:
    void TrimToCapacity();

    std::vector<std::string> items_;
};
