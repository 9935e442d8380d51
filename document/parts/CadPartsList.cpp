/*
 * Reads and writes parts files: a signature line, a version line, then a section loop that turns
 * each [PARTS] record into an MCadParts and writes the same layout back. A save takes the file's
 * lock and rereads the file when its text digest differs from the one the list last read or wrote.
 * When another instance changed the parts or the name, it builds a merge and commits it only after
 * the write succeeds. m_inFile and m_textInFile carry what the file held between calls, and both
 * load and save refresh them. MCadPartsListList is an indexed collection of lists with lookup by
 * path.
 */
#include "document/parts/CadPartsList.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>

#include "document/MirrorOStream.h"
#include "document/TessarayDoc.h"
#include "document/parts/CadParts.h"
#include "document/parts/PartsListMerge.h"
#include "model/helpers/TextStream.h"
#include "model/shapes/ShapeFactory.h"
#include "model/shapes/TextReadLosses.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/FileLock.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "resources/ResourceIds.h"

namespace {

enum Section { kUnknown = 0, kName = 1, kSize = 2, kParts = 3, kEof = 4 };

// The keyword is the text between '[' and the first ']', matched exactly and case-sensitively;
// anything else maps to kUnknown.
int SectionOf(const std::string& keyword) {
    static const std::map<std::string, int> kSections = {
        {"NAME", kName}, {"SIZE", kSize}, {"PARTS", kParts}, {"EOF", kEof}};
    const auto it = kSections.find(keyword);
    return it == kSections.end() ? kUnknown : it->second;
}

constexpr const char* kPartsLeftOutText = "次の部品は数値が正しくないため読み込みませんでした:";
constexpr const char* kTextsCutText = "長すぎる文字列は途中までを読み込みました。";

// The parts left out whole, then what their shapes lost, in one message.
void ReportLosses(const MIncomingShapes& incoming, const MTextReadLosses& losses, const CString& path) {
    std::string text = incoming.LossText(kPartsLeftOutText, kTextsCutText);
    const std::string shapes = losses.GetText();
    // The blank line between the two parts appears only when both have text.
    if (!shapes.empty()) text += (text.empty() ? "" : "\n\n") + shapes;
    if (!text.empty()) AfxMessageBox("\"" + path + "\"\n\n" + text, MB_OK | MB_ICONINFORMATION);
}

// Never returns: after the message it throws, so callers stop reading at the refusal.
[[noreturn]] void Refuse(UINT id, const CString& path) {
    AfxMessageBox(AfxFormatString1(id, path), MB_OK);
    AfxThrowArchiveException(CArchiveException::badIndex, path);
}

// The header and version lines: the version, or -1 for a file of another kind.
int ReadPartsHeader(std::istream& is) {
    std::string header;
    std::getline(is, header);
    // An unreadable file arrives as empty text, so its empty first line lands here as a file of
    // another kind.
    if (header != AfxLoadString(IDS_PARTS_SIGNATURE)) return -1;
    int version = 0;
    is >> version;
    // A version line that is not a number reads as version 0 instead of failing the stream;
    // std::max keeps -1 reserved for a wrong header.
    if (is.fail() && !is.bad()) {
        is.clear();
        version = 0;
    }
    SkipTextLine(is);
    return std::max(version, 0);
}

// The file's text; FALSE when it is missing or cannot be read (a CFileException's cause in *error).
bool ReadPartsText(const CString& path, std::string& text, CFileException* error) {
    try {
        const std::vector<BYTE> bytes = ReadWholeFile(path);
        text = DecodeTextFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return true;
    } catch (const CFileException& e) {
        if (error) *error = e;
    }
    return false;
}

std::size_t TextDigest(std::string_view text) {
    return std::hash<std::string_view>()(text);
}

// The list in the file, read without a word, when it is not what the list last read or wrote.
bool ReadChangedFile(const MCadPartsList& list, MCadPartsList& file) {
    std::string text;
    // Without a known state (never loaded or saved) or with a file that cannot be read, there is
    // nothing to merge and the write simply replaces the file.
    if (!list.m_inFile.known || !ReadPartsText(list.m_path, text, nullptr)) return false;
    // The text this list read or wrote last: no other instance wrote since, and its parts need no reading.
    if (TextDigest(text) == list.m_textInFile) return false;
    TextInput is(std::move(text));
    const int version = ReadPartsHeader(is);
    // A file of another kind or a newer version is not merged; the write overwrites it.
    if (version < 0 || version > kPartsFileVersion) return false;
    file.m_path = list.m_path;
    // Quiet, so a save shows no loss messages for the other instance's file.
    file.ReadPartsFile(is, true);
    file.m_inFile = file.GetFileState();
    // The text can differ while the name and parts do not (other formatting, say); then no merge
    // is made.
    return file.m_inFile != list.m_inFile;
}

}  // namespace

// ---- MCadPartsList ------------------------------------------------------------------------------

MCadPartsList::MCadPartsList() = default;

MCadPartsList::MCadPartsList(const CString& name) : m_name(name) {}

MCadPartsList::~MCadPartsList() = default;

int MCadPartsList::Add(MCadParts* part) {
    m_modified = 1;
    return MObArray::Add(part);
}

void MCadPartsList::RemoveAt(int index) {
    if (index < 0 || index >= GetSize()) return;
    MObArray::RemoveAt(index);
    m_modified = 1;
}

MCadParts* MCadPartsList::GetAt(int index) const {
    if (index < 0 || index >= GetSize()) return nullptr;
    return static_cast<MCadParts*>(MObArray::GetAt(index));
}

void MCadPartsList::RemoveAll() {
    DeleteAll();
}

MCadParts* MCadPartsList::GetCurrent() const {
    return GetAt(m_current);
}

MCadShape* MCadPartsList::GetCurrent(MCadView* view) const {
    const MCadParts* part = GetCurrent();
    return part ? part->Instantiate(view) : nullptr;
}

void MCadPartsList::SetName(const CString& name) {
    m_name = name;
    m_modified = 1;
}

void MCadPartsList::WritePartsFile(std::ostream& os) const {
    os << AfxLoadString(IDS_PARTS_SIGNATURE) << '\n'
       << kPartsFileVersion << "\n[NAME]\n\t" << m_name << "\n[SIZE]\n\t" << GetSize() << '\n';
    for (int i = 0; i < GetSize(); ++i) {
        // Each record starts from a fresh nesting state, as ContentDigest's does, so a part's
        // digest matches its text in the file.
        ResetTextNesting();
        os << "[PARTS]\n";
        GetAt(i)->WritePartText(os);
    }
    os << "[EOF]\n";
}

void MCadPartsList::LoadPartsFile(std::istream& is) {
    // The list is emptied before the header is checked, so a refused file leaves it empty.
    RemoveAll();
    const int version = ReadPartsHeader(is);
    if (version < 0) Refuse(IDS_WRONG_FILE_TYPE, m_path);
    if (version > kPartsFileVersion) Refuse(IDS_UNSUPPORTED_VERSION, m_path);
    ReadPartsFile(is);
    m_modified = 0;
    m_inFile = GetFileState();
}

MPartsFileState MCadPartsList::GetFileState() const {
    MPartsFileState state{true, m_name, {}};
    state.parts.reserve(static_cast<std::size_t>(GetSize()));
    for (int i = 0; i < GetSize(); ++i) {
        const MCadParts* part = GetAt(i);
        // ContentDigest is cached per part, so a repeated GetFileState rehashes only parts whose
        // shape or icon changed.
        state.parts.push_back({part->ContentDigest(), part->m_name, part->m_keepSize});
    }
    return state;
}

void MCadPartsList::ReadPartsFile(std::istream& is, bool quiet) {
    // A part's shape is admitted whole below; the members of its groups are admitted as they are
    // read, and its pictures are counted, through the file's losses.
    MIncomingShapes incoming;
    MTextReadLosses losses;
    MTextReadLosses::Scope scope(losses);
    while (is.good()) {
        SkipTextComment(is);
        const int c = is.peek();
        if (c == std::char_traits<char>::eof()) break;
        int section = kUnknown;
        // Only a line starting with '[' names a section; any other line falls to the default case
        // and is skipped.
        if (c == '[') {
            std::string line;
            std::getline(is, line);
            if (line.size() > static_cast<std::size_t>(kMaxTextLine)) line.resize(kMaxTextLine);
            const std::size_t close = line.find(']');
            // A line with no ']' (e.g. "[NAME") counts as unknown.
            section = SectionOf(close == std::string::npos ? std::string() : line.substr(1, close - 1));
        }
        switch (section) {
            case kName:
                ReadTextString(is, m_name, TRUE);
                break;
            case kSize: {
                int count = 0;
                is >> count;
                if (!is.fail()) SkipTextLine(is);
                break;
            }
            case kParts: {
                // Each part starts at top level, whatever the previous record left behind.
                ResetTextNesting();
                auto part = std::make_unique<MCadParts>();
                // A part that fails to read is deleted by the unique_ptr; the loop goes on with
                // the next section.
                if (part->ReadPartText(is, incoming)) Add(part.release());
                break;
            }
            case kEof:
                // [EOF] does not end the loop: reading goes on until the stream ends or goes bad.
                break;
            default:
                SkipTextLine(is);
                break;
        }
        // A failed extraction short of end of stream is cleared and the rest of its line skipped,
        // so one bad value costs a line, not the rest of the file.
        if (is.fail() && !is.eof() && !is.bad()) {
            is.clear();
            errno = 0;
            SkipTextLine(is);
        }
    }
    if (!quiet) ReportLosses(incoming, losses, m_path);
}

// ---- MCadPartsListList --------------------------------------------------------------------------

MCadPartsListList::MCadPartsListList() = default;

MCadPartsListList::~MCadPartsListList() = default;

MCadPartsList* MCadPartsListList::GetAt(int index) const {
    if (index < 0 || index >= GetSize()) return nullptr;
    return static_cast<MCadPartsList*>(MObArray::GetAt(index));
}

MCadPartsList* MCadPartsListList::GetCurrent() const {
    return GetAt(m_current);
}

int MCadPartsListList::FindPath(const CString& path) const {
    // Paths are compared exactly, with no normalisation.
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i)->m_path == path) return i;
    return -1;
}

// ---- Files --------------------------------------------------------------------------------------

BOOL SavePartsListFile(MCadPartsList& list, bool* tookIn) {
    if (tookIn) *tookIn = false;
    // Another instance of the program reads and writes the file only while it holds this lock.
    CFileLock lock;
    // Only a lock held elsewhere past the wait stops the save; any other lock failure lets the
    // write go on without the lock.
    if (!lock.LockFile(list.m_path, kFileLockWaitMs) && lock.GetError() == EWOULDBLOCK) {
        AfxMessageBox(AfxFormatString1(IDS_FILE_BUSY, list.m_path), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    MCadPartsList file;
    std::optional<MPartsListMerge> merge;
    // The merge is built before writing but committed only after a successful close, so a failed
    // write leaves the list untouched.
    if (ReadChangedFile(list, file)) merge.emplace(list, file);
    TextOutput text;
    // Precision 15 matches ContentDigest, so the states compared later describe the same values.
    text.precision(15);
    list.WritePartsFile(text);
    MMirrorOStream os;
    os.Open(list.m_path, MMirrorOStream::kSafe);
    if (os) os << text.view();
    // A stream that never opened counts as a failed close.
    const BOOL closed = os.IsOpen() ? os.Close() : FALSE;
    if (!closed || os.fail()) {
        MTessarayDoc::ReportFileFailure(os.GetFailure());
        return FALSE;
    }
    if (merge) merge->Commit();
    if (tookIn) *tookIn = merge.has_value();
    // Refreshed only after success, so the next save compares against this write.
    list.m_inFile = list.GetFileState();
    // What a read of the file gives, unless characters were replaced.
    list.m_textInFile = os.GetReplacedCount() == 0 ? TextDigest(text.view()) : 0;
    // Every change writes the list again: only a loss the file did not have yet is told.
    if (os.GetReplacedCount() > list.m_replacedInFile) MTessarayDoc::ReportCharactersReplaced();
    list.m_replacedInFile = os.GetReplacedCount();
    return TRUE;
}

void LoadPartsListFile(MCadPartsList& list, const CString& path) {
    list.m_path = path;
    std::string text;
    CFileException e;
    if (!ReadPartsText(path, text, &e)) {
        // A path that is not a regular file has its own refusal; EFBIG is reported and thrown; any
        // other read error falls through as empty text.
        if (e.m_cause == CFileException::invalidFile) Refuse(IDS_FILE_NOT_REGULAR, path);
        if (e.m_lOsError == EFBIG) {
            MTessarayDoc::ReportFileError(EFBIG);
            AfxThrowArchiveException(CArchiveException::badIndex, path);
        }
        text.clear();  // refused below as a file of the wrong kind, as its first line is empty
    }
    // The digest is taken before the text is moved into the stream.
    const std::size_t digest = TextDigest(text);
    TextInput is(std::move(text));
    list.LoadPartsFile(is);
    // Set only after LoadPartsFile returns; a refusal throws first and leaves the previous digest.
    list.m_textInFile = digest;
}
