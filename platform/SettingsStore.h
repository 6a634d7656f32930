#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A hierarchical key-value store with the layout of the program's settings:
// sections ("Global", "Display/<name>/colwidth", ...) hold named integer and text values.
// Section paths use "/" between levels.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // nullopt when the value is missing or is not an integer.
    virtual std::optional<int32_t> ReadInt(const std::string& section, const std::string& name) = 0;
    virtual std::optional<std::string> ReadString(const std::string& section, const std::string& name) = 0;
    virtual void WriteInt(const std::string& section, const std::string& name, int32_t value) = 0;
    virtual void WriteString(const std::string& section, const std::string& name, const std::string& value) = 0;
    // Removes a section with all its values and subsections.
    virtual void RemoveSection(const std::string& section) = 0;
    virtual bool SectionExists(const std::string& section) = 0;
    // Makes the writes durable; false when the store could not be written.
    virtual bool Sync() = 0;
};

} // namespace platform
