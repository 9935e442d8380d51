/*
 * Converts the program's text files between code page 932 bytes with CRLF line ends and UTF-8 text
 * with LF, and reads and writes numbers without depending on the process locale. FastNumPut and
 * FastNumGet replace the double output and input of a classic-locale stream; one static locale
 * holds both, and TextInput and TextOutput imbue it when they are constructed. The free functions
 * format and parse single values with std::to_chars and std::from_chars.
 */
#include "platform/TextFile.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/Cp932.h"

std::string DecodeTextFile(std::string_view bytes) {
    // No trail byte of a two-byte character is a CR or an LF, so the line ends of the converted text
    // are those of the bytes.
    std::string text = Cp932ToUtf8(bytes);
    char* const data = text.data();
    const std::size_t size = text.size();
    // With no CR anywhere the converted text is returned as it is, and the copying loop never
    // runs.
    char* cr = static_cast<char*>(std::memchr(data, '\r', size));
    if (!cr) return text;
    // Drops each CR before an LF, moving the text between them down in place.
    char* to = cr;
    const char* from = cr;
    const char* const end = data + size;
    // Each pass handles the span from one CR up to the next CR or the end. If the CR is followed
    // by an LF, the span is copied from just after the CR; otherwise the CR is kept. Example:
    // "a\r\nb\rc" keeps "\nb" and then "\rc", giving "a\nb\rc".
    while (from < end) {
        // The search starts past the current CR; end - from - 1 is never negative because from <
        // end.
        const char* next = static_cast<const char*>(std::memchr(from + 1, '\r', end - from - 1));
        if (!next) next = end;
        const bool drop = from + 1 < end && from[1] == '\n';
        const char* keep = drop ? from + 1 : from;
        // Source and destination overlap with to never ahead of keep, so memmove is needed rather
        // than memcpy.
        std::memmove(to, keep, next - keep);
        to += next - keep;
        from = next;
    }
    // The text only ever shrinks: to - data is its new length.
    text.resize(to - data);
    return text;
}

std::string EncodeTextFile(std::string_view text, std::size_t* replaced) {
    // Each LF gains one CR, so the output is sized exactly: text size plus the LF count.
    const std::size_t lines = std::count(text.begin(), text.end(), '\n');
    std::string crlf(text.size() + lines, '\0');
    char* to = crlf.data();
    // ORing every byte leaves the high bit clear only when the whole text is ASCII. The code-page
    // conversion is then skipped and replaced is left untouched.
    unsigned char seen = 0;
    for (char c : text) {
        seen |= static_cast<unsigned char>(c);
        if (c == '\n') *to++ = '\r';
        *to++ = c;
    }
    return seen < 0x80 ? crlf : Utf8ToCp932(crlf, replaced);
}

namespace {

// If any of these flags or a field width is set, output goes to the standard facet unchanged.
constexpr auto kFormatting =
    std::ios_base::floatfield | std::ios_base::showpos | std::ios_base::showpoint | std::ios_base::uppercase;

constexpr int kExactPrecision = 15;

class FastNumPut : public std::num_put<char> {
protected:
    iter_type do_put(iter_type out, std::ios_base& io, char fill, double v) const override {
        if ((io.flags() & kFormatting) || io.width() != 0)
            return std::num_put<char>::do_put(out, io, fill, v);
        char buffer[64];
        // The precision is capped at 40 so the general form fits the 64-byte buffer; if to_chars
        // still fails, the standard facet writes the number.
        const auto precision = static_cast<int>(std::min<std::streamsize>(io.precision(), 40));
        auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, precision);
        if (r.ec != std::errc()) return std::num_put<char>::do_put(out, io, fill, v);
        // Files ask for 15 digits to get their numbers back: where 15 are not enough, the shortest
        // text that reads back exactly.
        if (precision >= kExactPrecision && std::isfinite(v)) {
            double back = 0.0;
            std::from_chars(buffer, r.ptr, back);
            if (back != v) r = std::to_chars(buffer, buffer + sizeof buffer, v);
        }
        // The fill character is never needed here, because this path runs only when the width is
        // zero.
        for (const char* p = buffer; p != r.ptr; ++p)
            *out++ = *p;
        return out;
    }
};

// Only ASCII digits count, whatever the locale.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The characters of one number: on the stack unless the number is unusually long.
class NumberText {
public:
    // The first 64 characters go into m_small. The 65th copies them into m_large and appends to it
    // from then on, so Data() picks the buffer from m_size alone.
    void Add(char c) {
        if (m_size < sizeof m_small) {
            m_small[m_size++] = c;
            return;
        }
        if (m_large.empty()) m_large.assign(m_small, m_size);
        m_large += c;
        ++m_size;
    }
    const char* Data() const { return m_size <= sizeof m_small ? m_small : m_large.data(); }
    std::size_t Size() const { return m_size; }

private:
    char m_small[64];
    std::size_t m_size = 0;
    std::string m_large;
};

// Takes the characters the classic locale's reader takes for a double: a sign, digits, one decimal
// point, and an exponent after a mantissa; then converts the whole of them or fails.
class FastNumGet : public std::num_get<char> {
protected:
    iter_type do_get(iter_type in, iter_type end, std::ios_base&, std::ios_base::iostate& err,
                     double& v) const override {
        NumberText text;
        const auto take = [&] {
            text.Add(*in);
            ++in;
        };
        // Characters are consumed only while they fit the number's shape, so the stream is left at
        // the first character that does not.
        if (in != end && (*in == '+' || *in == '-')) take();
        bool mantissa = false;
        while (in != end && IsDigit(*in))
            take(), mantissa = true;
        if (in != end && *in == '.') {
            take();
            while (in != end && IsDigit(*in))
                take(), mantissa = true;
        }
        // An exponent is taken only after at least one mantissa digit. In "1e" the 'e' is consumed
        // but from_chars then stops before it, so the read fails.
        if (mantissa && in != end && (*in == 'e' || *in == 'E')) {
            take();
            if (in != end && (*in == '+' || *in == '-')) take();
            while (in != end && IsDigit(*in))
                take();
        }
        // Running out of input sets eofbit even when a number was read.
        if (in == end) err |= std::ios_base::eofbit;

        const char* first = text.Data();
        const char* last = first + text.Size();
        if (first != last && *first == '+') ++first;  // from_chars takes no plus sign
        double value = 0.0;
        const auto r = std::from_chars(first, last, value);
        // The whole taken text must convert; a partial conversion counts as failure.
        if (r.ec == std::errc() && r.ptr == last) {
            v = value;
        } else if (r.ec == std::errc::result_out_of_range && r.ptr == last) {
            // As the classic reader does: too large fails with the largest value, too small is kept.
            static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
            const std::string whole(text.Data(), text.Size());
            const double huge = strtod_l(whole.c_str(), nullptr, c);
            if (huge == std::numeric_limits<double>::infinity() ||
                huge == -std::numeric_limits<double>::infinity()) {
                v = huge > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
                err |= std::ios_base::failbit;
            } else {
                v = huge;
            }
        } else {
            // This covers an empty or sign-only text, such as "-" before a letter: v becomes 0 and
            // the read fails.
            v = 0.0;
            err |= std::ios_base::failbit;
        }
        return in;
    }
};

}  // namespace

const std::locale& FastNumberLocale() {
    // The outer locale adds FastNumGet to a copy that already carries FastNumPut. The locale owns
    // both facets, and the static is built once, on first use.
    static const std::locale locale(std::locale(std::locale::classic(), new FastNumPut), new FastNumGet);
    return locale;
}

TextInput::TextInput(std::string text) : std::istringstream(std::move(text)) {
    imbue(FastNumberLocale());
}

TextOutput::TextOutput() {
    imbue(FastNumberLocale());
}

// NaN and the infinities get fixed spellings before to_chars runs. A precision below 1 is raised
// to 1, as %g does.
std::string FormatG(double value, int precision) {
    char buf[64];
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general,
                           precision < 1 ? 1 : precision);
    return std::string(buf, r.ptr);
}

std::string FormatExact(double value) {
    char buf[64];
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// Leading space, tab, CR and LF are skipped, plus one '+', because from_chars takes neither.
// Characters after the number are ignored, so "12abc" yields 12 and true.
bool ParseDouble(std::string_view text, double& out) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    if (i < text.size() && text[i] == '+') ++i;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    auto r = std::from_chars(first, last, out);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value unchanged; strtod's answer (inf or 0) is what callers expect.
        out = std::strtod(std::string(first, r.ptr).c_str(), nullptr);
        return true;
    }
    return r.ec == std::errc();
}

double AtoF(std::string_view text) {
    double v = 0;
    return ParseDouble(text, v) ? v : 0.0;
}

// Only spaces and tabs are trimmed, from both ends. Example: " 2.5\t" gives 2.5, while "2,5" stops
// at the comma, so ptr != last and the result is false.
bool ParseReal(std::string_view text, double& value) {
    const std::size_t b = text.find_first_not_of(" \t");
    if (b == std::string_view::npos) return false;
    const char* first = text.data() + b;
    // find_last_not_of cannot miss here, because b proved that a non-blank character exists.
    const char* last = text.data() + text.find_last_not_of(" \t") + 1;
    if (*first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // Out-of-range input fails through ec, and isfinite rejects "inf" and "nan", which from_chars
    // accepts.
    return ec == std::errc() && ptr == last && std::isfinite(value);
}

// Digits accumulate in a long long and stop once past 2^31, so long digit strings cannot overflow;
// the result is then clamped to the int range. Example: "99999999999" stops at 9999999999 and
// returns 2147483647, while "-2147483648" returns exactly INT_MIN.
int AtoI(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + (text[i++] - '0');
        if (v > 0x80000000LL) break;
    }
    if (negative) v = -v;
    if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
    if (v < -0x80000000LL) v = -0x80000000LL;
    return static_cast<int>(v);
}
