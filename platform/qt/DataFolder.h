#pragma once
#include <filesystem>

namespace platform {

// The folder with the text overlays, template images and help, found in this order:
// 1. the environment variable R5520_DATA_DIR;
// 2. the install location, <executable folder>/../share/r5520, when it holds the base table;
// 3. <executable folder>/data (the copy the build puts beside the executable).
std::filesystem::path FindDataFolder();

} // namespace platform
