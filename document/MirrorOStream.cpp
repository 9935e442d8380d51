#include "document/MirrorOStream.h"

#include <cerrno>
#include <cstring>
#include <locale>
#include <streambuf>
#include <string_view>
#include <vector>

#include "platform/Cp932.h"
#include "platform/SaveTemporaries.h"
#include "platform/TextFile.h"

namespace {

// The longest prefix of text that ends on a whole UTF-8 character.
std::size_t WholeCharacters(const char* text, std::size_t n) {
    for (std::size_t back = 1; back <= 4 && back <= n; ++back) {
        const auto b = static_cast<unsigned char>(text[n - back]);
        if ((b & 0xC0) == 0x80) continue;  // continuation byte: look further back
        return Utf8SequenceLength(b) > back ? n - back : n;
    }
    return n;
}

}  // namespace

// Collects the UTF-8 text and writes it, encoded, whenever the buffer fills; a character split by
// the buffer's end waits for its remaining bytes.
class MMirrorOStream::Buffer : public std::streambuf {
public:
    // Without a file there is no put area, so the first write fails the stream.
    explicit Buffer(MMirrorOStream& owner) : m_owner(owner), m_data(kSize) {}

    void Attach() { setp(m_data.data(), m_data.data() + kSize); }
    void Detach() { setp(nullptr, nullptr); }

    // Writes everything still buffered.
    bool FlushAll() { return Drain(true); }

protected:
    int_type overflow(int_type c) override {
        if (!Drain(false)) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Drain(true) ? 0 : -1; }

private:
    static constexpr std::size_t kSize = 1 << 16;

    bool Drain(bool all) {
        if (!m_owner.m_file.IsOpen()) return false;
        if (!pbase()) return true;
        const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
        const std::size_t cut = all ? n : WholeCharacters(pbase(), n);
        if (cut > 0) {
            const std::string bytes = EncodeTextFile(std::string_view(pbase(), cut), &m_owner.m_replaced);
            // The file keeps what failed; the stream only learns that it did.
            if (!m_owner.m_file.Write(bytes)) {
                m_owner.setstate(std::ios::badbit);
                return false;
            }
        }
        const std::size_t rest = n - cut;
        if (rest > 0) std::memmove(m_data.data(), pbase() + cut, rest);
        setp(m_data.data(), m_data.data() + kSize);
        pbump(static_cast<int>(rest));
        return true;
    }

    MMirrorOStream& m_owner;
    std::vector<char> m_data;
};

MMirrorOStream::MMirrorOStream() : std::ostream(nullptr), m_buffer(std::make_unique<Buffer>(*this)) {
    rdbuf(m_buffer.get());
    imbue(FastNumberLocale());
    precision(15);
}

MMirrorOStream::~MMirrorOStream() {
    Close();
    rdbuf(nullptr);
}

bool MMirrorOStream::IsOpen() const {
    return m_file.IsOpen();
}

const std::string& MMirrorOStream::GetTempPath() const {
    static const std::string none;
    return m_file.IsInPlace() ? none : m_file.GetTempPath();
}

std::string MMirrorOStream::BackupPathOf(const std::string& target) {
    return SaveBackupPathOf(target);
}

BOOL MMirrorOStream::Open(const std::string& path, int mode) {
    if (IsOpen()) Close();
    clear();
    precision(15);
    m_mode = mode;
    const unsigned flags = mode == kBackup ? CSafeFile::kKeepBackup
                           : mode == kSafe ? 0u
                                           : CSafeFile::kInPlace;
    if (!m_file.Open(path, flags)) {
        setstate(std::ios::badbit);
        return FALSE;
    }
    m_buffer->Attach();
    return TRUE;
}

BOOL MMirrorOStream::Close() {
    if (!IsOpen()) return fail() ? FALSE : TRUE;
    if (!fail()) m_buffer->FlushAll();
    m_buffer->Detach();
    if (fail()) {
        m_file.Discard();
        return FALSE;
    }
    const BOOL committed = m_file.Commit();
    if (!committed) setstate(std::ios::badbit);
    return committed;
}
