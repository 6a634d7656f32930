#include "platform/qt/IniSettingsStore.h"

#include "platform/ProgramFiles.h"
#include "platform/RegularFile.h"
#include "platform/ReplaceFile.h"
#include "platform/qt/IniText.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>

namespace platform {
namespace {

QString Key(const std::string& section, const std::string& name)
{
    return QString::fromStdString(section.empty() ? name : section + "/" + name);
}

// The whole text must be a decimal int32; QString::toInt would accept blanks around it.
std::optional<int32_t> ParseInt(const std::string& text)
{
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// An unquoted text with commas in a hand-edited file reads back as a list; a text that
// is not UTF-8 (a Linux path may be any bytes) was stored as a byte array.
std::string AsText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(',')).toStdString();
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().toStdString();
    return value.toString().toStdString();
}

bool IsUtf8(const std::string& text)
{
    const QByteArray bytes = QByteArray::fromStdString(text);
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

QVariant AsVariant(const MemorySettingsStore::Value& value)
{
    if (const auto* number = std::get_if<int32_t>(&value))
        return *number;
    const std::string& text = std::get<std::string>(value);
    return IsUtf8(text) ? QVariant(QString::fromStdString(text)) : QVariant(QByteArray::fromStdString(text));
}

// Why the settings file may not be used; empty for a readable regular file and for none
// at all. A file the program cannot read would be replaced by the defaults, and one that
// a link of another user's leads to is not the user's to write.
std::error_code Unusable(const QString& path)
{
    std::error_code reason;
    const std::filesystem::path target =
        FollowLinks(QFile::encodeName(path).toStdString(), LinkRule::SameOwner, reason);
    if (reason)
        return reason;
    reason = CheckRegularFile(target);
    if (reason)
        return reason == std::errc::no_such_file_or_directory ? std::error_code() : reason;
    const int file = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return {errno, std::generic_category()};
    ::close(file);
    return {};
}

} // namespace

IniSettingsStore::IniSettingsStore(const QString& path, Mode mode) : path_(path), mode_(mode)
{
    if (!Unusable(path_))
        Load();
}

void IniSettingsStore::Load()
{
    const QSettings file(path_, QSettings::IniFormat);
    for (const QString& key : file.allKeys()) {
        const std::string full = key.toStdString();
        const size_t slash = full.rfind('/');
        const std::string section = slash == std::string::npos ? std::string() : full.substr(0, slash);
        values[{section, full.substr(slash + 1)}] = AsText(file.value(key));
    }
}

std::optional<int32_t> IniSettingsStore::ReadInt(const std::string& section, const std::string& name)
{
    const auto text = ReadString(section, name);
    return text ? ParseInt(*text) : std::nullopt;
}

void IniSettingsStore::WriteInt(const std::string& section, const std::string& name, int32_t value)
{
    if (Writable())
        MemorySettingsStore::WriteInt(section, name, value);
}

void IniSettingsStore::WriteString(const std::string& section, const std::string& name, const std::string& value)
{
    if (Writable())
        MemorySettingsStore::WriteString(section, name, value);
}

void IniSettingsStore::RemoveSection(const std::string& section)
{
    if (Writable())
        MemorySettingsStore::RemoveSection(section);
}

bool IniSettingsStore::Sync()
{
    if (!Writable())
        return true;
    // The file may have been swapped for a pipe or a device while the program ran:
    // opening it could wait for good, and replacing it would put a text file in its place.
    if (Unusable(path_))
        return false;
    const QByteArray text = IniText();
    // Replaced as a document is: whole, with its owner, group, rights and access list
    // kept, so root started over a user's settings leaves the file the user's; and
    // refused where a document would be.
    const std::filesystem::path path = QFile::encodeName(path_).toStdString();
    std::error_code folderMade; // a folder that cannot be made fails the replace below
    MakeOwnFolders(path.parent_path(), folderMade);
    return static_cast<bool>(ReplaceFile(path, text.toStdString(), PathFrom::Program));
}

QByteArray IniSettingsStore::IniText() const
{
    std::vector<std::pair<QString, QVariant>> entries;
    for (const auto& [key, value] : values)
        entries.emplace_back(Key(key.first, key.second), AsVariant(value));
    return platform::IniText(entries);
}

std::unique_ptr<SettingsStore> OpenSettingsFile(const QString& path, IniSettingsStore::Mode mode, std::ostream& why)
{
    if (const std::error_code reason = Unusable(path)) {
        why << "r5520: the settings file " << path.toStdString() << " is not used (" << reason.message()
            << "): the defaults apply and nothing is written there.\n";
        return std::make_unique<MemorySettingsStore>();
    }
    return std::make_unique<IniSettingsStore>(path, mode);
}

QString DefaultUserSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Qarn/KT-R5520#02.ini";
}

} // namespace platform
