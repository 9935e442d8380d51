/*
 * Starts recording on an enhanced-metafile back end measured against the reference context (or the
 * screen), keeping an open file when a path is given; CloseEnhanced then takes the finished bytes
 * from that back end and either commits them to the file or hands them to the caller.
 */
#include "platform/gdi/MetaFileDC.h"

#include "platform/SafeFile.h"
#include "platform/gdi/EmfBackend.h"

CMetaFileDC::CMetaFileDC() = default;

// An unfinished file is dropped: the target keeps what it had.
CMetaFileDC::~CMetaFileDC() = default;

BOOL CMetaFileDC::CreateEnhanced(CDC* reference, const std::string& path, const RECT* frame,
                                 const std::string& description) {
    if (m_recording) return FALSE;
    const EmfReference ref = reference ? EmfReferenceOf(reference) : ScreenEmfReference();
    RECT f;
    if (frame) {
        f = *frame;
    } else {
        // Whole reference device in 0.01 mm: a 300 mm wide device gives right = 30000.
        f = RECT{0, 0, ref.millimeters.cx * 100, ref.millimeters.cy * 100};
    }
    // Cleared first, so GetFailure reports only this attempt.
    m_failure = {};
    std::unique_ptr<CSafeFile> file;
    if (!path.empty()) {
        file = std::make_unique<CSafeFile>();
        if (!file->Open(path)) {
            m_failure = file->GetFailure();
            return FALSE;
        }
    }
    // Null for an empty path, which later marks a memory metafile.
    m_file = std::move(file);
    AttachBackend(std::make_unique<EmfBackend>(ref, f, description));
    m_recording = true;
    return TRUE;
}

BOOL CMetaFileDC::IsRecording() const {
    return m_recording ? TRUE : FALSE;
}

BOOL CMetaFileDC::CloseEnhanced(std::vector<BYTE>* bytes) {
    if (!m_recording) return FALSE;
    m_recording = false;
    auto* recorder = dynamic_cast<EmfBackend*>(GetBackend());
    std::vector<BYTE> data = recorder ? recorder->Finish() : std::vector<BYTE>();
    DeleteDC();
    // No bytes: the file is released without Commit.
    if (data.empty()) {
        m_file.reset();
        return FALSE;
    }
    if (!m_file) {
        if (bytes) *bytes = std::move(data);
        return TRUE;
    }
    // Moved out, so the file is released on every return below.
    std::unique_ptr<CSafeFile> file = std::move(m_file);
    if (!file->Write(std::string_view(reinterpret_cast<const char*>(data.data()), data.size())) ||
        !file->Commit()) {
        m_failure = file->GetFailure();
        return FALSE;
    }
    if (bytes) *bytes = std::move(data);
    return TRUE;
}
