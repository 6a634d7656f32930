#pragma once
#include "platform/MemorySettingsStore.h"

namespace testing_support {

// Settings kept in memory; `values` is open so tests can seed and inspect it, and the
// syncs are counted (or made to fail).
class MemorySettingsStore final : public platform::MemorySettingsStore {
public:
    using platform::MemorySettingsStore::values;
    int syncs = 0;
    bool failSync = false;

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
