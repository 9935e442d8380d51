// Whole-file input for the JW_CAD and XDF formats, and what every import tells of a file it could
// not read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/File.h"

class CFileException;

// The largest file the importers read into memory.
inline constexpr std::uint64_t kMaxImportFile = kMaxWholeFile;

// The file's bytes; false when it cannot be opened or read, is no regular file or is larger than
// kMaxImportFile, which ReportImportFailure has told.
bool ReadImportFile(const std::string& path, std::string& bytes);

// Tells why a file could not be read as the program's own drawings tell it: a file past the
// reader's limit is too large; anything else could not be opened.
void ReportImportFailure(const CFileException& e);
