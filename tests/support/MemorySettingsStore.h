#pragma once
#include "platform/SettingsStore.h"

#include <map>
#include <string>
#include <variant>

namespace testing_support {

// Settings kept in memory; `values` is open so tests can seed and inspect it.
class MemorySettingsStore final : public platform::SettingsStore {
public:
    using Value = std::variant<int32_t, std::string>;
    std::map<std::pair<std::string, std::string>, Value> values; // (section, name) -> value
    int syncs = 0;
    bool failSync = false;

    std::optional<int32_t> ReadInt(const std::string& section, const std::string& name) override;
    std::optional<std::string> ReadString(const std::string& section, const std::string& name) override;
    void WriteInt(const std::string& section, const std::string& name, int32_t value) override;
    void WriteString(const std::string& section, const std::string& name, const std::string& value) override;
    void RemoveSection(const std::string& section) override;
    bool SectionExists(const std::string& section) override;
    bool Sync() override;
};

} // namespace testing_support
