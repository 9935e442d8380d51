#include <algorithm>
#include <iterator>
#include <string>

#include "platform/Cp932.h"
#include "platform/detail/IniText.h"

namespace {

// A byte that begins no UTF-8 sequence, among code points and code units: kStray + the byte.
constexpr char32_t kStray = 0x110000;

bool IsHexDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The code point of the UTF-8 sequence at s[i], or kStray + the byte, with the bytes it takes.
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) return {b, 1};
    const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (n == 0 || b >= 0xF8 || i + n > s.size()) return {kStray + b, 1};
    char32_t cp = b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return {kStray + b, 1};
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kStray + b, 1};
    return {cp, n};
}

// ---- Writing --------------------------------------------------------------------------------------

// A UTF-16 code unit of a key as %XX or %UXXXX.
void AppendKeyEscape(std::string& out, char32_t unit) {
    static const char hex[] = "0123456789ABCDEF";
    out += unit <= 0xFF ? "%" : "%U";
    for (int shift = unit <= 0xFF ? 4 : 12; shift >= 0; shift -= 4)
        out += hex[(unit >> shift) & 15];
}

// Letters, digits, '_', '-' and '.' as they are; '/' as '\' (but at the end, where it would escape
// the '=' that follows); anything else as its UTF-16 code units escaped, a stray byte as the low
// surrogate 0xDC00 + byte, which no UTF-8 text holds.
void AppendKey(std::string& out, std::string_view key) {
    for (std::size_t i = 0; i < key.size();) {
        const auto [c, n] = DecodeUtf8(key, i);
        i += n;
        if (c == '/' && i < key.size()) {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                   c == '-' || c == '.') {
            out += static_cast<char>(c);
        } else if (c >= kStray) {
            AppendKeyEscape(out, 0xDC00 + (c - kStray));
        } else if (c >= 0x10000) {
            AppendKeyEscape(out, 0xD800 + ((c - 0x10000) >> 10));
            AppendKeyEscape(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            AppendKeyEscape(out, c);
        }
    }
}

void AppendHexEscape(std::string& out, char32_t unit) {
    static const char hex[] = "0123456789abcdef";
    out += "\\x";
    std::string digits;
    do {
        digits.insert(digits.begin(), hex[unit & 15]);
        unit >>= 4;
    } while (unit != 0);
    out += digits;
}

// Control characters, quotes and backslashes escaped; quoted where a ',', ';', '=' or an outer space
// would otherwise change what is read. Byte arrays keep their bytes as \x escapes; a text keeps its
// UTF-8 and has each stray byte escaped as its surrogate.
void AppendString(std::string& out, std::string_view text, bool bytes) {
    const auto plain = [](char c) {
        return c >= ' ' && c < 0x7F && c != ';' && c != ',' && c != '=' && c != '"' && c != '\\';
    };
    if (std::all_of(text.begin(), text.end(), plain) && !text.starts_with(' ') && !text.ends_with(' ')) {
        out += text;
        return;
    }
    const std::size_t start = out.size();
    bool quote = false;
    bool escapeHexDigit = false;  // after a \x or \0 escape a hex digit would continue it
    for (std::size_t i = 0; i < text.size();) {
        const auto decoded = bytes ? std::pair<char32_t, std::size_t>(static_cast<unsigned char>(text[i]), 1)
                                   : DecodeUtf8(text, i);
        const char32_t c = decoded.first;
        const std::string_view encoded = text.substr(i, decoded.second);
        i += decoded.second;
        if (c == ';' || c == ',' || c == '=') quote = true;
        if (escapeHexDigit && IsHexDigit(c)) {
            AppendHexEscape(out, c);
            continue;
        }
        escapeHexDigit = false;
        static constexpr std::pair<char32_t, const char*> kEscapes[] = {
            {'\a', "\\a"}, {'\b', "\\b"}, {'\f', "\\f"}, {'\n', "\\n"}, {'\r', "\\r"},
            {'\t', "\\t"}, {'\v', "\\v"}, {'"', "\\\""}, {'\\', "\\\\"}};
        const auto* escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                          [c](const auto& e) { return e.first == c; });
        if (c == 0) {
            out += "\\0";
            escapeHexDigit = true;
        } else if (escape != std::end(kEscapes)) {
            out += escape->second;
        } else if (c <= 0x1F || (c >= 0x7F && bytes) || c >= kStray) {
            AppendHexEscape(out, c >= kStray ? 0xDC00 + (c - kStray) : c);
            escapeHexDigit = true;
        } else {
            out += encoded;
        }
    }
    if (quote || (out.size() > start && (out[start] == ' ' || out.back() == ' '))) {
        out.insert(start, 1, '"');
        out += '"';
    }
}

void AppendValue(std::string& out, const IniValue& value) {
    switch (value.kind) {
        case IniValue::kBytes:
            return AppendString(out, "@ByteArray(" + value.data + ')', true);
        case IniValue::kOther:
            return AppendString(out, value.data, true);
        case IniValue::kText:
            break;
    }
    const std::string& text = value.data;
    if (text.find('\0') != std::string::npos) return AppendString(out, "@String(" + text + ')', false);
    AppendString(out, text.starts_with('@') ? '@' + text : text, false);
}

// ---- Reading --------------------------------------------------------------------------------------

// Code units as the escapes give them and code points as the file's own text has them.
std::string UnitsToText(const std::u32string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        const bool high = u >= 0xD800 && u <= 0xDBFF;
        if (u >= kStray) {
            out += static_cast<char>(u - kStray);
        } else if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00));
        } else if (u >= 0xDC80 && u <= 0xDCFF) {
            out += static_cast<char>(u - 0xDC00);  // a stray byte the writer escaped
        } else {
            AppendUtf8(out, u);  // a lone surrogate as U+FFFD
        }
    }
    return out;
}

std::string UnitsToBytes(const std::u32string& units) {
    std::string out;
    for (const char32_t u : units)
        out += static_cast<char>(u >= kStray ? u - kStray : u <= 0xFF ? u : '?');
    return out;
}

void AppendDecoded(std::u32string& out, std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto [cp, n] = DecodeUtf8(utf8, i);
        out += cp;
        i += n;
    }
}

// A backslash escape at s[i] (after the backslash); i moves past it.
void Unescape(std::string_view s, std::size_t& i, std::u32string& out) {
    static constexpr std::pair<char, char> kEscapes[] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                                         {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                                         {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    const char ch = s[i++];
    for (const auto& [code, value] : kEscapes)
        if (ch == code) {
            out += static_cast<char32_t>(value);
            return;
        }
    if (ch == 'x' && i < s.size() && IsHexDigit(static_cast<unsigned char>(s[i]))) {
        char32_t unit = 0;
        for (; i < s.size() && IsHexDigit(static_cast<unsigned char>(s[i])); ++i)
            unit = ((unit << 4) | HexValue(s[i])) & 0xFFFF;
        out += unit;
    } else if (ch >= '0' && ch <= '7') {
        char32_t unit = ch - '0';
        for (; i < s.size() && s[i] >= '0' && s[i] <= '7'; ++i)
            unit = ((unit << 3) | (s[i] - '0')) & 0xFFFF;
        out += unit;
    } else if ((ch == '\n' || ch == '\r') && i < s.size() && (s[i] == '\n' || s[i] == '\r') && s[i] != ch) {
        ++i;  // a continued line
    }
}

// A value's text with its quotes and escapes resolved; outer blanks go unless quoted.
std::u32string UnescapedValue(std::string_view s) {
    std::u32string out;
    std::size_t chopLimit = 0;  // blanks before it came from escapes or quotes
    bool inQuotes = false;
    bool quoted = false;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '\\') {
            if (++i >= s.size()) break;
            Unescape(s, i, out);
            chopLimit = out.size();
        } else if (s[i] == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                while (i < s.size() && IsBlank(s[i]))
                    ++i;
                chopLimit = out.size();
            }
        } else {
            const std::size_t end = std::min(s.find_first_of("\\\"", i), s.size());
            AppendDecoded(out, s.substr(i, end - i));
            i = end;
        }
    }
    if (!quoted)
        while (out.size() > chopLimit && (out.back() == ' ' || out.back() == '\t'))
            out.pop_back();
    return out;
}

bool StartsWith(const std::u32string& s, std::string_view prefix) {
    return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin());
}

IniValue ParseValue(std::string_view raw) {
    while (!raw.empty() && IsBlank(raw.front()))
        raw.remove_prefix(1);
    if (raw.find_first_of("\\\"") == std::string_view::npos && !raw.starts_with('@')) {
        while (!raw.empty() && IsBlank(raw.back()))
            raw.remove_suffix(1);
        return {IniValue::kText, std::string(raw)};
    }
    const std::u32string units = UnescapedValue(raw);
    if (StartsWith(units, "@@")) return {IniValue::kText, UnitsToText(units.substr(1))};
    if (StartsWith(units, "@") && units.back() == ')') {
        if (StartsWith(units, "@ByteArray("))
            return {IniValue::kBytes, UnitsToBytes(units.substr(11, units.size() - 12))};
        if (StartsWith(units, "@String("))
            return {IniValue::kText, UnitsToText(units.substr(8, units.size() - 9))};
        for (const char* other : {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point(", "@Invalid("})
            if (StartsWith(units, other)) return {IniValue::kOther, UnitsToBytes(units)};
    }
    return {IniValue::kText, UnitsToText(units)};
}

// A section's or key's name: %XX and %UXXXX escapes, '\' for '/'.
std::string UnescapedKey(std::string_view key) {
    std::u32string units;
    for (std::size_t i = 0; i < key.size();) {
        if (key[i] == '\\') {
            units += U'/';
            ++i;
            continue;
        }
        const std::size_t digits = i + 1 < key.size() && key[i + 1] == 'U' ? 4 : 2;
        const std::size_t first = i + 1 + (digits == 4 ? 1 : 0);
        if (key[i] == '%' && first + digits <= key.size() &&
            std::all_of(key.begin() + first, key.begin() + first + digits,
                        [](char c) { return IsHexDigit(static_cast<unsigned char>(c)); })) {
            char32_t unit = 0;
            for (std::size_t k = first; k < first + digits; ++k)
                unit = (unit << 4) | HexValue(key[k]);
            units += unit;
            i = first + digits;
            continue;
        }
        const std::size_t end = std::min(key.find_first_of("%\\", i + 1), key.size());
        AppendDecoded(units, key.substr(i, end - i));
        i = end;
    }
    return UnitsToText(units);
}

struct Line {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t equals = std::string_view::npos;
};

// The next line from pos, as the settings class reads it: blank lines and ';' comments skipped; a
// line ends at a line break or a ';' outside quotes, and a backslash escapes the next character (a
// line break too). FALSE at the end.
bool NextLine(std::string_view s, std::size_t& pos, Line& line) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; };
    std::size_t start = pos;
    while (start < s.size() && isSpace(s[start]))
        ++start;
    std::size_t i = start;
    std::size_t equals = std::string_view::npos;
    bool inQuotes = false;
    while (i < s.size()) {
        const char ch = s[i++];
        if (ch == '=') {
            if (equals == std::string_view::npos) equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            if (i < s.size() && ++i < s.size() && (s[i - 1] == '\n' || s[i - 1] == '\r') &&
                (s[i] == '\n' || s[i] == '\r') && s[i] != s[i - 1])
                ++i;
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (ch == ';') {
            if (i == start + 1) {
                while (i < s.size() && s[i] != '\n' && s[i] != '\r')
                    ++i;
                while (i < s.size() && isSpace(s[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line = {start, i, equals};
    return i > start;
}

bool IsGeneral(std::string_view name) {
    return name.size() == 7 &&
           std::equal(name.begin(), name.end(), "general", [](char a, char b) { return (a | 0x20) == b; });
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::string IniText(const IniEntries& entries) {
    std::string text;
    const auto appendEntry = [&text](std::string_view key, const IniValue& value) {
        AppendKey(text, key);
        text += '=';
        AppendValue(text, value);
        text += '\n';
    };
    // [General] first (keys without a section before their first slash); the keys of one section
    // follow each other in the map, as they share a prefix.
    const auto sectionEnd = [](const std::string& key) {
        const std::size_t slash = key.find('/');
        return slash == std::string::npos ? 0 : slash;
    };
    bool general = false;
    for (const auto& [key, value] : entries)
        if (sectionEnd(key) == 0) {
            if (!general) text += "[General]\n";
            general = true;
            appendEntry(key, value);
        }
    std::string_view section;
    for (const auto& [key, value] : entries) {
        const std::size_t slash = sectionEnd(key);
        if (slash == 0) continue;
        if (text.empty() || std::string_view(key).substr(0, slash) != section) {
            section = std::string_view(key).substr(0, slash);
            if (!text.empty()) text += '\n';
            text += '[';
            // A section of that name would be read as the keys without one.
            if (IsGeneral(section)) text += '%';
            AppendKey(text, section);
            text += "]\n";
        }
        appendEntry(std::string_view(key).substr(slash + 1), value);
    }
    return text;
}

IniEntries ParseIniText(std::string_view text) {
    IniEntries entries;
    std::string section;  // "name/", or empty for [General]
    std::size_t pos = 0;
    Line line;
    while (NextLine(text, pos, line)) {
        const std::string_view body = text.substr(line.start, line.end - line.start);
        if (body.front() == '[') {
            const std::size_t close = body.find(']');
            const std::string_view name =
                Trimmed(body.substr(1, close == std::string_view::npos ? body.npos : close - 1));
            section.clear();
            if (IsGeneral(name)) continue;
            section = name.size() == 8 && name.front() == '%' && IsGeneral(name.substr(1))
                          ? std::string(name.substr(1))
                          : UnescapedKey(name);
            section += '/';
            continue;
        }
        if (line.equals == std::string_view::npos) continue;
        std::size_t keyEnd = line.equals;
        while (keyEnd > line.start && IsBlank(text[keyEnd - 1]))
            --keyEnd;
        entries.insert_or_assign(section + UnescapedKey(text.substr(line.start, keyEnd - line.start)),
                                 ParseValue(text.substr(line.equals + 1, line.end - line.equals - 1)));
    }
    return entries;
}
