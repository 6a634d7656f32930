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

// Lends a store the test keeps, so its contents can be read after the settings are gone.
class StoreView final : public platform::SettingsStore {
public:
    explicit StoreView(MemorySettingsStore& store) : store_(store) {}
    std::optional<int32_t> ReadInt(const std::string& s, const std::string& n) override { return store_.ReadInt(s, n); }
    std::optional<std::string> ReadString(const std::string& s, const std::string& n) override
    {
        return store_.ReadString(s, n);
    }
    void WriteInt(const std::string& s, const std::string& n, int32_t v) override { store_.WriteInt(s, n, v); }
    void WriteString(const std::string& s, const std::string& n, const std::string& v) override
    {
        store_.WriteString(s, n, v);
    }
    void RemoveSection(const std::string& s) override { store_.RemoveSection(s); }
    bool SectionExists(const std::string& s) override { return store_.SectionExists(s); }
    bool Sync() override { return store_.Sync(); }

private:
    MemorySettingsStore& store_;
};

} // namespace testing_support
