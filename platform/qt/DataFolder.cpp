/*
 * Picks the data folder from a non-empty override variable, else the installed share folder when
 * it holds KTR5520.OVL, else a data folder beside the executable.
 */
#include "platform/qt/DataFolder.h"

#include <QCoreApplication>

#include <cstdlib>

namespace platform {

std::filesystem::path FindDataFolder()
{
    if (const char* env = std::getenv("R5520_DATA_DIR"); env && *env)
        return env;
    const std::filesystem::path exeDir = QCoreApplication::applicationDirPath().toStdString();
    const auto installed = exeDir.parent_path() / "share" / "r5520";
    if (std::filesystem::exists(installed / "KTR5520.OVL"))
        return installed;
    return exeDir / "data";
}

} // namespace platform
