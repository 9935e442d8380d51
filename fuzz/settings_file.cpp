// The settings file's reader on arbitrary text: it never crashes, hangs or reads past the text, and
// what it read is written so that it reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/detail/IniText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const IniEntries entries = ParseIniText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (ParseIniText(IniText(entries)) != entries) __builtin_trap();
    return 0;
}
