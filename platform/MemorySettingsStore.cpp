/*
 * Keeps settings in a map keyed by (section, name), each value an int or a string; removing or
 * finding a section also covers its subsections.
 */
#include "platform/MemorySettingsStore.h"

#include <algorithm>

namespace platform {
namespace {

// With section "a", keys "a" and "a/b" match, but "ab" does not.
bool InSection(const std::string& key, const std::string& section)
{
    return key == section || key.starts_with(section + "/");
}

} // namespace

std::optional<int32_t> MemorySettingsStore::ReadInt(const std::string& section, const std::string& name)
{
    auto it = values.find({section, name});
    // A value written as a string answers no int, even when its text is numeric.
    if (it == values.end() || !std::holds_alternative<int32_t>(it->second))
        return std::nullopt;
    return std::get<int32_t>(it->second);
}

std::optional<std::string> MemorySettingsStore::ReadString(const std::string& section, const std::string& name)
{
    auto it = values.find({section, name});
    if (it == values.end())
        return std::nullopt;
    // An int reads back as its decimal text.
    if (const auto* i = std::get_if<int32_t>(&it->second))
        return std::to_string(*i);
    return std::get<std::string>(it->second);
}

void MemorySettingsStore::WriteInt(const std::string& section, const std::string& name, int32_t value)
{
    // Writing replaces both the value and its kind.
    values[{section, name}] = value;
}

void MemorySettingsStore::WriteString(const std::string& section, const std::string& name, const std::string& value)
{
    values[{section, name}] = value;
}

void MemorySettingsStore::RemoveSection(const std::string& section)
{
    std::erase_if(values, [&](const auto& kv) { return InSection(kv.first.first, section); });
}

bool MemorySettingsStore::SectionExists(const std::string& section)
{
    // False on an empty store.
    return std::any_of(values.begin(), values.end(), [&](const auto& kv) { return InSection(kv.first.first, section); });
}

} // namespace platform
