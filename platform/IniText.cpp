#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QStringEncoder>
#include <QStringList>
#include <algorithm>
#include <iterator>

#include "platform/detail/IniText.h"

namespace {

bool IsHexDigit(char16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Letters, digits, '_', '-' and '.' as they are; '/' as '\'; anything else as %XX or %UXXXX.
void AppendKey(std::string& out, const QString& key) {
    static const char hex[] = "0123456789ABCDEF";
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == '/') {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                   c == '-' || c == '.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(c >> shift) & 15];
        }
    }
}

// Control characters, quotes and backslashes escaped; quoted where a ',', ';', '=' or an outer
// space would otherwise change what is read. Byte arrays and variants keep their bytes as \x escapes.
void AppendString(std::string& out, const QString& text) {
    const bool bytes =
        text.startsWith(QLatin1String("@ByteArray(")) || text.startsWith(QLatin1String("@Variant("));
    const std::size_t start = out.size();
    bool quote = false;
    bool escapeHexDigit = false;  // after a \x or \0 escape a hex digit would continue it
    QStringEncoder utf8(QStringEncoder::Utf8);
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == ';' || c == ',' || c == '=') quote = true;
        if (escapeHexDigit && IsHexDigit(c)) {
            out += "\\x" + QByteArray::number(c, 16).toStdString();
            continue;
        }
        escapeHexDigit = false;
        static constexpr std::pair<char16_t, const char*> kEscapes[] = {
            {'\a', "\\a"}, {'\b', "\\b"}, {'\f', "\\f"}, {'\n', "\\n"}, {'\r', "\\r"},
            {'\t', "\\t"}, {'\v', "\\v"}, {'"', "\\\""}, {'\\', "\\\\"}};
        const auto* escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                          [c](const auto& e) { return e.first == c; });
        if (c == 0) {
            out += "\\0";
            escapeHexDigit = true;
        } else if (escape != std::end(kEscapes)) {
            out += escape->second;
        } else if (c <= 0x1F || (c >= 0x7F && bytes)) {
            out += "\\x" + QByteArray::number(c, 16).toStdString();
            escapeHexDigit = true;
        } else if (bytes) {
            out += static_cast<char>(c);
        } else {
            out += QByteArray(utf8(QStringView(&qc, 1))).toStdString();
        }
    }
    if (quote || (out.size() > start && (out[start] == ' ' || out.back() == ' '))) {
        out.insert(start, 1, '"');
        out += '"';
    }
}

QString ValueText(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::UnknownType:
            return QStringLiteral("@Invalid()");
        case QMetaType::QByteArray:
            return QLatin1String("@ByteArray(") + QLatin1String(v.toByteArray()) + QLatin1Char(')');
        case QMetaType::QString:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
        case QMetaType::Double: {
            QString text = v.toString();
            if (text.contains(QChar::Null)) return QLatin1String("@String(") + text + QLatin1Char(')');
            return text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
        }
        default: {
            QByteArray bytes;
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(QDataStream::Qt_4_0);
            stream << v;
            return QLatin1String("@Variant(") + QLatin1String(bytes) + QLatin1Char(')');
        }
    }
}

void AppendValue(std::string& out, const QVariant& v) {
    if (v.typeId() != QMetaType::QStringList) return AppendString(out, ValueText(v));
    const QStringList list = v.toStringList();
    if (list.isEmpty()) out += "@Invalid()";
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0) out += ", ";
        AppendString(out, ValueText(list[i]));
    }
}

}  // namespace

std::string IniText(const std::map<QString, QVariant>& values) {
    // Sections in the order of their keys, [General] first.
    std::map<QString, std::string> sections;
    for (const auto& [key, value] : values) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : key.left(slash);
        std::string& lines = sections[section];
        AppendKey(lines, slash < 0 ? key : key.mid(slash + 1));
        lines += '=';
        AppendValue(lines, value);
        lines += '\n';
    }
    std::string text;
    for (const auto& [section, lines] : sections) {
        if (!text.empty()) text += '\n';
        if (section.isEmpty()) {
            text += "[General]\n";
        } else {
            text += '[';
            // A section of that name would be read as the keys without one.
            if (section.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) text += '%';
            AppendKey(text, section);
            text += "]\n";
        }
        text += lines;
    }
    return text;
}
