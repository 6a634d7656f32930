#pragma once
#include "platform/SettingsStore.h"

#include <map>
#include <string>
#include <utility>
#include <variant>

namespace platform {

// Settings held for this run only: what is written reads back until the program ends,
// and Sync keeps nothing. The store of a run whose settings file may not be used.
class MemorySettingsStore : public SettingsStore {
public:
    using Value = std::variant<int32_t, std::string>;

    std::optional<int32_t> ReadInt(const std::string& section, const std::string& name) override;
    std::optional<std::string> ReadString(const std::string& section, const std::string& name) override;
    void WriteInt(const std::string& section, const std::string& name, int32_t value) override;
    void WriteString(const std::string& section, const std::string& name, const std::string& value) override;
    void RemoveSection(const std::string& section) override;
    bool SectionExists(const std::string& section) override;
    bool Sync() override { return true; }

protected:
    std::map<std::pair<std::string, std::string>, Value> values; // (section, name) -> value
};

} // namespace platform
