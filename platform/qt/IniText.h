#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace platform {

// The text of an INI file holding `values` (keys with "/" between groups; texts, byte
// arrays and integers), byte for byte as QSettings writes it, so files written before
// and after read the same and look the same. Made in memory: QSettings itself writes only
// to a file, through scratch files beside it. A key given twice keeps the last value.
QByteArray IniText(const std::vector<std::pair<QString, QVariant>>& values);

} // namespace platform
