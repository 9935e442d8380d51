// Whole-file input for the JW_CAD and XDF formats.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/File.h"

// The largest file the importers read into memory.
inline constexpr std::uint64_t kMaxImportFile = kMaxWholeFile;

// The file's bytes; false when it cannot be opened or read, is no regular file or is larger than
// kMaxImportFile.
bool ReadImportFile(const std::string& path, std::string& bytes);
