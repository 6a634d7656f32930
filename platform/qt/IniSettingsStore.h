#pragma once
#include "platform/SettingsStore.h"

#include <QSettings>
#include <QString>

namespace platform {

// Settings in an INI file: sections are groups ("Display/<name>/colwidth" nests), the
// root section "" is the file's [General] group. Integers are written as decimal text.
// The file is replaced as a whole through a temporary file, never rewritten in place.
class IniSettingsStore final : public SettingsStore {
public:
    // ReadOnly never writes and never creates the file: writes are dropped.
    enum class Mode { ReadWrite, ReadOnly };

    explicit IniSettingsStore(const QString& path, Mode mode = Mode::ReadWrite);

    std::optional<int32_t> ReadInt(const std::string& section, const std::string& name) override;
    std::optional<std::string> ReadString(const std::string& section, const std::string& name) override;
    void WriteInt(const std::string& section, const std::string& name, int32_t value) override;
    void WriteString(const std::string& section, const std::string& name, const std::string& value) override;
    void RemoveSection(const std::string& section) override;
    bool SectionExists(const std::string& section) override;
    bool Sync() override;

private:
    bool Writable() const { return mode_ == Mode::ReadWrite; }

    QSettings settings_;
    Mode mode_;
};

// The per-user settings file: <XDG config folder>/Qarn/KT-R5520#02.ini.
QString DefaultUserSettingsPath();

} // namespace platform
