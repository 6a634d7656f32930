/*
 * Keeps the recent-file list in a vector with the front item first. AddFront and Append first
 * remove any equal path and then trim to capacity, so each path appears at most once.
 * GetDisplayItem shortens a path to its file name when the part before its last slash matches the
 * given folder.
 */
#include "foundation/cmcRecent.h"

#include <string_view>

namespace {

// "/" stays distinguishable from "no folder": it becomes the empty folder part of "/x".
std::string_view WithoutTrailingSlashes(std::string_view folder)
{
    // For "/" or "///" no byte other than a slash exists, so the result is empty; for "/a/b/" it
    // is "/a/b".
    const auto last = folder.find_last_not_of('/');
    return last == std::string_view::npos ? std::string_view() : folder.substr(0, last + 1);
}

} // namespace

void cmcRecent::AddFront(const std::string& path)
{
    if (path.empty())
        return;
    // Removing first keeps paths unique, so a path that is already listed moves instead of
    // appearing twice.
    RemoveItem(path);
    items_.insert(items_.begin(), path);
    TrimToCapacity();
}

void cmcRecent::Append(const std::string& path)
{
    if (path.empty())
        return;
    RemoveItem(path);
    items_.push_back(path);
    TrimToCapacity();
}

void cmcRecent::RemoveItem(const std::string& path)
{
    std::erase(items_, path);
}

std::string cmcRecent::Item(int i) const
{
    return i >= 0 && i < Count() ? items_[i] : std::string();
}

std::string cmcRecent::GetDisplayItem(int i, const std::string& folder) const
{
    std::string item = Item(i);
    // Example: item "/a/b/x.txt" with folder "/a/b/" has its last slash at 4, and the parent
    // "/a/b" matches, so the menu shows "x.txt".
    const auto slash = item.rfind('/');
    if (folder.empty() || slash == std::string::npos)
        return item;
    if (std::string_view(item).substr(0, slash) != WithoutTrailingSlashes(folder))
        return item;
    return item.substr(slash + 1);
}

void cmcRecent::TrimToCapacity()
{
    if (Count() > kCapacity)
        items_.resize(kCapacity);
}
