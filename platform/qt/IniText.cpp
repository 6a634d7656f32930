#include "platform/qt/IniText.h"

#include <QStringEncoder>

#include <map>

namespace platform {
namespace {

// "/a//b/" is the key "a/b", as QSettings reads every key.
QString NormalKey(const QString& key)
{
    QString result;
    for (const QString& part : key.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        result += (result.isEmpty() ? QString() : QStringLiteral("/")) + part;
    return result;
}

char HexDigit(unsigned value) { return "0123456789ABCDEF"[value & 0xF]; }

bool IsAsciiLetterOrDigit(char16_t ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

bool IsHexDigit(char16_t ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// A key or section name: "/" as "\", letters, digits and "_-." as they are, every other
// character as %XX or %UXXXX.
QByteArray EscapedKey(const QString& key)
{
    QByteArray result;
    for (const QChar qch : key) {
        const char16_t ch = qch.unicode();
        if (ch == '/') {
            result += '\\';
        } else if (IsAsciiLetterOrDigit(ch) || ch == '_' || ch == '-' || ch == '.') {
            result += static_cast<char>(ch);
        } else if (ch <= 0xFF) {
            result += '%';
            result += HexDigit(ch >> 4);
            result += HexDigit(ch);
        } else {
            result += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                result += HexDigit(static_cast<unsigned>(ch) >> shift);
        }
    }
    return result;
}

// A value as text before escaping: a byte array marked as one, a text that would read
// as a mark (or holds a NUL) marked as a text.
QString ValueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        return QStringLiteral("@ByteArray(") + QLatin1StringView(bytes) + QLatin1Char(')');
    }
    QString text = value.toString();
    if (text.contains(QChar::Null))
        return QStringLiteral("@String(") + text + QLatin1Char(')');
    if (text.startsWith(QLatin1Char('@')))
        text.prepend(QLatin1Char('@'));
    return text;
}

QByteArray Escape(char16_t ch)
{
    switch (ch) {
    case '\0': return "\\0";
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\v': return "\\v";
    case '"': return "\\\"";
    case '\\': return "\\\\";
    default: return {};
    }
}

// A value: control characters escaped, a byte array's high bytes as \x escapes, a hex
// digit after such an escape escaped too (it would run on into the number), the rest as
// UTF-8; quoted when it holds ";,=" or starts or ends with a blank.
QByteArray EscapedValue(const QString& text)
{
    const bool bytes = text.startsWith(QLatin1String("@ByteArray("));
    QStringEncoder utf8(QStringEncoder::Utf8);
    QByteArray result;
    bool needsQuotes = false;
    bool escapeHexDigit = false;
    for (const QChar qch : text) {
        const char16_t ch = qch.unicode();
        needsQuotes = needsQuotes || ch == ';' || ch == ',' || ch == '=';
        if (escapeHexDigit && IsHexDigit(ch)) {
            result += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeHexDigit = false;
        if (const QByteArray escaped = Escape(ch); !escaped.isEmpty()) {
            result += escaped;
            escapeHexDigit = ch == '\0';
        } else if (ch <= 0x1F || (ch >= 0x7F && bytes)) {
            result += "\\x" + QByteArray::number(ch, 16);
            escapeHexDigit = true;
        } else if (bytes) {
            result += static_cast<char>(ch);
        } else {
            result += utf8(QStringView(&qch, 1)); // keeps a surrogate pair's first half for the second
        }
    }
    if (needsQuotes || result.startsWith(' ') || result.endsWith(' '))
        return '"' + result + '"';
    return result;
}

QByteArray SectionLine(const QString& section)
{
    const QByteArray name = EscapedKey(section);
    if (name.isEmpty())
        return "[General]";
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return "[%General]";
    return '[' + name + ']';
}

} // namespace

QByteArray IniText(const std::vector<std::pair<QString, QVariant>>& values)
{
    // Groups in order of their names, keys in order within each: the first part of a
    // key names its group.
    std::map<QString, std::map<QString, QVariant>> sections;
    for (const auto& [key, value] : values) {
        const QString normal = NormalKey(key);
        const qsizetype slash = normal.indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : normal.left(slash);
        sections[section][slash < 0 ? normal : normal.mid(slash + 1)] = value;
    }
    QByteArray text;
    for (const auto& [section, keys] : sections) {
        if (!text.isEmpty())
            text += '\n';
        text += SectionLine(section) + '\n';
        for (const auto& [key, value] : keys)
            text += EscapedKey(key) + '=' + EscapedValue(ValueText(value)) + '\n';
    }
    return text;
}

} // namespace platform
