// Internal to platform: the text of the settings file, read and written by the program itself in the
// INI form of the toolkit's settings class (files written by earlier versions read as they did).
// Values keep their bytes: a text that is no UTF-8 (a file name's bytes) is written with each stray
// byte as the escape "\xdcNN" (the surrogate that stands for that byte), which reads back as the byte.
#pragma once

#include <map>
#include <string>
#include <string_view>

struct IniValue {
    enum Kind {
        kText,   // a text or a number: the program's bytes
        kBytes,  // "@ByteArray(...)"
        kOther,  // a value of a kind the program never stores ("@Variant(...)"): kept to be written back
    };
    Kind kind = kText;
    std::string data;

    bool operator==(const IniValue&) const = default;
};

// Keys are "section/entry" in UTF-8 (further slashes stay in the entry); keys without a section go to
// [General].
using IniEntries = std::map<std::string, IniValue>;

std::string IniText(const IniEntries& entries);
// Lines that are no entry or section (comments, text without '=') are skipped; never fails.
IniEntries ParseIniText(std::string_view text);
