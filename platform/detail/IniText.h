// Internal to platform: the text of an INI file as the toolkit's settings reader reads it back, so
// that the profile is written on the program's road for files (platform/SafeFile.h).
#pragma once

#include <QString>
#include <QVariant>
#include <map>
#include <string>

// Keys are "section/entry" (further slashes stay in the entry); keys without a section go to
// [General]. Strings, numbers, byte arrays and string lists come back as they were.
std::string IniText(const std::map<QString, QVariant>& values);
