/*
 * Looks up message texts by id in a sorted string table, fills their %1 and %2, and sends every
 * message box through a handler kept in a CProgramSlot. The default handler prints the text to
 * stderr and answers with the choice that takes no action. CUnattendedScope swaps in a handler
 * that logs each message as one prefixed line and answers with the box's default button. It also
 * keeps a nesting count, so AfxIsUnattended tells whether any scope is open.
 */
#include "platform/Strings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/ProgramState.h"
#include "resources/StringTable.h"

BOOL AfxLoadString(UINT id, std::string& out) {
    const StringTableEntry* end = kStringTable + kStringTableSize;
    // lower_bound needs kStringTable sorted by ascending id. A missing id clears out and returns
    // FALSE.
    const StringTableEntry* it =
        std::lower_bound(kStringTable, end, id, [](const StringTableEntry& e, UINT v) { return e.id < v; });
    if (it == end || it->id != id) {
        out.clear();
        return FALSE;
    }
    out = it->text;
    return TRUE;
}

std::string AfxLoadString(UINT id) {
    std::string s;
    AfxLoadString(id, s);
    return s;
}

namespace {
// Only %1 and %2 are replaced, and the result is built apart from the text, so an argument holding
// "%2" stays as it is. For example, "Cannot open %1" with "a.txt" gives "Cannot open a.txt".
std::string ReplaceArgs(std::string text, std::string_view a1, std::string_view a2) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += text[i + 1] == '1' ? a1 : a2;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Answers Cancel where the box offers it, else No, else Abort, and OK for the rest.
int DefaultHandler(const std::string& text, UINT type) {
    std::fprintf(stderr, "%s\n", text.c_str());
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
        case MB_RETRYCANCEL:
        case MB_YESNOCANCEL: return IDCANCEL;
        case MB_YESNO: return IDNO;
        case MB_ABORTRETRYIGNORE: return IDABORT;
        default: return IDOK;
    }
}

MessageBoxHandler DefaultMessageBoxHandler() {
    return DefaultHandler;
}
}  // namespace

// The second argument is empty, so any %2 disappears.
std::string AfxFormatString1(UINT id, std::string_view arg1) { return ReplaceArgs(AfxLoadString(id), arg1, {}); }

std::string AfxFormatString2(UINT id, std::string_view arg1, std::string_view arg2) {
    return ReplaceArgs(AfxLoadString(id), arg1, arg2);
}

CProgramSlot<MessageBoxHandler>& AfxMessageBoxSlot() {
    // The slot is allocated once and never deleted, so it outlives static destruction.
    static auto& slot = *new CProgramSlot<MessageBoxHandler>(DefaultMessageBoxHandler);
    return slot;
}

MessageBoxHandler AfxSetMessageBoxHandler(MessageBoxHandler handler) {
    // A null handler puts back the default. The previous handler is returned so a caller can
    // restore it.
    return AfxMessageBoxSlot().Exchange(handler ? std::move(handler) : DefaultMessageBoxHandler());
}

int AfxMessageBox(const std::string& text, UINT type) {
    return AfxMessageBoxSlot().Get()(text, type);
}

// Only MB_DEFBUTTON2 is looked at; for example, MB_YESNO | MB_DEFBUTTON2 gives IDNO, and any other
// box answers with its first button.
int AfxMessageBoxDefaultAnswer(UINT type) {
    const bool second = (type & MB_DEFBUTTON2) != 0;
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return second ? IDCANCEL : IDOK;
        case MB_ABORTRETRYIGNORE:
            return second ? IDRETRY : IDABORT;
        case MB_YESNOCANCEL:
        case MB_YESNO:
            return second ? IDNO : IDYES;
        case MB_RETRYCANCEL:
            return second ? IDCANCEL : IDRETRY;
        default:
            return IDOK;
    }
}

BOOL AfxConfirmReplace(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file(path);
    // A missing file, or one whose existence cannot be checked, is replaced without asking.
    if (!std::filesystem::exists(file, error)) return TRUE;
    const std::string question = file.filename().string() + " は既に存在します。\n上書きしますか?";
    return AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) == IDYES ? TRUE : FALSE;
}

namespace {
// Counts the open CUnattendedScope objects.
CProgramSlot<int>& UnattendedSlot() {
    static auto& slot = *new CProgramSlot<int>();
    return slot;
}

// A message box's text as one line of a log: its lines (a message, the system's words on the
// error, the items of a list) follow one another after a space, without their indentation.
std::string OneLine(const std::string& text) {
    std::string line;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view piece(text.data() + start, end - start);
        const auto first = piece.find_first_not_of(" \t\r");
        if (first != std::string_view::npos) {
            piece = piece.substr(first, piece.find_last_not_of(" \t\r") - first + 1);
            if (!line.empty()) line += ' ';
            line += piece;
        }
        start = end + 1;
    }
    return line;
}

// The button a question was answered with, as the box names it.
std::string AnswerName(int answer) {
    switch (answer) {
        case IDYES:
            return "はい";
        case IDNO:
            return "いいえ";
        case IDCANCEL:
            return "ｷｬﾝｾﾙ";
        default:
            return "OK";
    }
}
}  // namespace

// Each scope keeps the handler it replaced, so nested scopes must end in reverse order to restore
// the right one.
CUnattendedScope::CUnattendedScope(std::string prefix) {
    ++UnattendedSlot().Get();
    m_previous = AfxSetMessageBoxHandler([prefix = std::move(prefix)](const std::string& text, UINT type) {
        const int answer = AfxMessageBoxDefaultAnswer(type);
        // A question shows the answer it took, as nobody was there to give one.
        const std::string taken =
            (type & MB_TYPEMASK) == MB_OK ? std::string() : " [" + AnswerName(answer) + "]";
        std::fprintf(stderr, "%s%s%s\n", prefix.c_str(), OneLine(text).c_str(), taken.c_str());
        std::fflush(stderr);
        return answer;
    });
}

CUnattendedScope::~CUnattendedScope() {
    AfxSetMessageBoxHandler(std::move(m_previous));
    // The guard keeps the count from going below zero.
    if (UnattendedSlot().Get() > 0) --UnattendedSlot().Get();
}

BOOL AfxIsUnattended() {
    return UnattendedSlot().Get() > 0;
}

int AfxMessageBox(UINT idPrompt, UINT type) {
    std::string text;
    // An id that is missing from the table still shows a box, naming the id by number.
    if (!AfxLoadString(idPrompt, text)) text = "(message " + std::to_string(idPrompt) + ")";
    return AfxMessageBox(text, type);
}
