#pragma once
#include "platform/MemorySettingsStore.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <ostream>

namespace platform {

// Settings in an INI file: sections are groups ("Display/<name>/colwidth" nests), the
// root section "" is the file's [General] group. Integers are written as decimal text.
// The file is read once when the store is made and written only by Sync, each time
// only while it is absent or a regular file; the values live in memory between. It is
// replaced as a whole by ReplaceFile, as documents are, never rewritten in place: its
// owner, group, rights and access list stay, and a file without its owner's write bit
// is refused.
class IniSettingsStore final : public MemorySettingsStore {
public:
    // ReadOnly never writes and never creates the file: writes are dropped.
    enum class Mode { ReadWrite, ReadOnly };

    explicit IniSettingsStore(const QString& path, Mode mode = Mode::ReadWrite);

    // A value is text in the file, whichever way it was written.
    std::optional<int32_t> ReadInt(const std::string& section, const std::string& name) override;
    void WriteInt(const std::string& section, const std::string& name, int32_t value) override;
    void WriteString(const std::string& section, const std::string& name, const std::string& value) override;
    void RemoveSection(const std::string& section) override;
    bool Sync() override;

private:
    bool Writable() const { return mode_ == Mode::ReadWrite; }
    void Load();
    // The values in Qt's INI form; nothing when it cannot be made.
    std::optional<QByteArray> IniText() const;

    QString path_;
    Mode mode_;
};

// The settings file at `path` when it is absent or a regular file (a link to one
// counts); anything else (a named pipe, a device, a folder) is neither read nor
// written: the run starts with the defaults, keeps its settings in memory, and `why`
// is told the reason. Opening a pipe would wait for a writer that may never come, and
// a save would put a text file in the place of a device node.
std::unique_ptr<SettingsStore> OpenSettingsFile(const QString& path, IniSettingsStore::Mode mode, std::ostream& why);

// The per-user settings file: <XDG config folder>/Qarn/KT-R5520#02.ini.
QString DefaultUserSettingsPath();

} // namespace platform
