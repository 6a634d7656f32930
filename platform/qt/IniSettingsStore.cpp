#include "platform/qt/IniSettingsStore.h"

#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <charconv>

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

// True when the file holds exactly the values of `settings`.
bool FileHolds(const QSettings& settings)
{
    const QSettings file(settings.fileName(), QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return false;
    QStringList keys = settings.allKeys();
    QStringList stored = file.allKeys();
    keys.sort();
    stored.sort();
    return keys == stored &&
           std::ranges::all_of(keys, [&](const QString& key) { return file.value(key) == settings.value(key); });
}

} // namespace

IniSettingsStore::IniSettingsStore(const QString& path, Mode mode)
    : settings_(path, QSettings::IniFormat), mode_(mode)
{
    // A failed or interrupted save must leave the old file whole.
    settings_.setAtomicSyncRequired(true);
}

std::optional<int32_t> IniSettingsStore::ReadInt(const std::string& section, const std::string& name)
{
    const auto text = ReadString(section, name);
    return text ? ParseInt(*text) : std::nullopt;
}

std::optional<std::string> IniSettingsStore::ReadString(const std::string& section, const std::string& name)
{
    const QVariant value = settings_.value(Key(section, name));
    if (!value.isValid())
        return std::nullopt;
    return AsText(value);
}

void IniSettingsStore::WriteInt(const std::string& section, const std::string& name, int32_t value)
{
    if (Writable())
        settings_.setValue(Key(section, name), value);
}

void IniSettingsStore::WriteString(const std::string& section, const std::string& name, const std::string& value)
{
    if (Writable())
        settings_.setValue(Key(section, name), IsUtf8(value) ? QVariant(QString::fromStdString(value))
                                                             : QVariant(QByteArray::fromStdString(value)));
}

void IniSettingsStore::RemoveSection(const std::string& section)
{
    if (Writable())
        settings_.remove(QString::fromStdString(section));
}

bool IniSettingsStore::SectionExists(const std::string& section)
{
    settings_.beginGroup(QString::fromStdString(section));
    const bool exists = !settings_.allKeys().isEmpty();
    settings_.endGroup();
    return exists;
}

bool IniSettingsStore::Sync()
{
    if (!Writable())
        return true;
    settings_.sync();
    switch (settings_.status()) {
    case QSettings::NoError: return true;
    case QSettings::AccessError: return false;
    case QSettings::FormatError:
        // The status keeps the first error met: after a malformed read it says nothing
        // about the write, so read the file back.
        return FileHolds(settings_);
    }
    return false;
}

QString DefaultUserSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Qarn/KT-R5520#02.ini";
}

} // namespace platform
