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
// only while it is absent or a regular file the program may read; the values live in
// memory between. Its text is made in memory, as QSettings would write it, and replaces
// the file as a whole by ReplaceFile: its owner, group, rights and access list stay, and
// a file without its owner's write bit is refused. Its path is one the program chose, so
// links on the way and the folders it makes follow the rules of ProgramFiles.h.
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
    // The values in Qt's INI form.
    QByteArray IniText() const;

    QString path_;
    Mode mode_;
};

// The settings file at `path` when it is absent or a regular file the program may read
// (a link to one counts, by the rule of LinkRule::SameOwner); anything else (a named
// pipe, a device, a folder, a file it may not read, a link to another user's file) is
// neither read nor written: the run starts with the defaults, keeps its settings in
// memory, and `why` is told the reason. Opening a pipe would wait for a writer that may
// never come, a save would put a text file in the place of a device node, and a file
// that could not be read would be replaced by the defaults.
std::unique_ptr<SettingsStore> OpenSettingsFile(const QString& path, IniSettingsStore::Mode mode, std::ostream& why);

// The per-user settings file: <XDG config folder>/Qarn/KT-R5520#02.ini.
QString DefaultUserSettingsPath();

} // namespace platform
