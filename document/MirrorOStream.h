// The safe-save stream: an output text stream that never leaves a half-written file in place of a
// good one. It writes on the program's one road for files (platform/SafeFile.h): a temporary file
// beside the target, put in place on Close only when everything was written. The backup mode first
// keeps the old target as "<name>.XBK"; the normal mode keeps the old file's identity, copying the
// new content over it after the old content was kept beside it as "<name>.before-save" (and copied
// back should the overwrite fail). The text is UTF-8 with "\n" inside and is written to disk as code
// page 932 with CRLF, encoded as it goes.
//
// At every moment the target is either the complete old file or the complete new one or, while it
// is copied over, beside the complete old content; the backup is the previous backup or the old
// target and keeps the old target's access and modification times, as a moved file would.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "platform/SafeFile.h"
#include "platform/WinTypes.h"

class MMirrorOStream : public std::ostream {
public:
    // The option SAVEBACKUPMODE; other values behave as kNormal.
    enum Mode { kNormal = 0, kBackup = 1, kSafe = 2 };

    MMirrorOStream();
    // Close is called; its result is lost, so callers that must know call Close themselves.
    ~MMirrorOStream() override;
    MMirrorOStream(const MMirrorOStream&) = delete;
    MMirrorOStream& operator=(const MMirrorOStream&) = delete;

    // Stores the target and the mode and opens a new temporary file beside the target to write.
    // The temporaries that killed saves of this target left go first. A failed open leaves the
    // stream failed; precision is 15 in every case.
    BOOL Open(const std::string& path, int mode);
    // Commits (see the header comment). TRUE when the new file is in place; FALSE (and the stream
    // failed) when any write, sync, backup or rename failed: the temporary file is then removed and
    // the target and backup are as they were. Nothing to do when no file is open.
    BOOL Close();

    bool IsOpen() const;
    // The caller's path, symbolic links resolved.
    const std::string& GetTargetPath() const { return m_file.GetTargetPath(); }
    // The file renamed onto the target; empty when the new content is copied over the target.
    const std::string& GetTempPath() const;
    int GetMode() const { return m_mode; }
    // errno of the first failure, 0 when none.
    int GetError() const { return m_file.GetFailure().error; }
    // What failed and where.
    const CFileFailure& GetFailure() const { return m_file.GetFailure(); }
    // Characters written so far that code page 932 has not (they became '?').
    std::size_t GetReplacedCount() const { return m_replaced; }

    // "<drive, folder and name>.XBK" of a target path.
    static std::string BackupPathOf(const std::string& target);

    // Steps of a save (those of every write on the road), for tests that inject failures or end the
    // process at a precise point.
    using Step = CSafeFile::Step;
    using enum CSafeFile::Step;
    using StepHook = CSafeFile::StepHook;
    static StepHook SetStepHook(StepHook hook) { return CSafeFile::SetStepHook(hook); }
    static int RunHook(Step step) { return CSafeFile::RunHook(step); }

private:
    class Buffer;
    friend class Buffer;

    std::unique_ptr<Buffer> m_buffer;
    CSafeFile m_file;
    int m_mode = kNormal;
    std::size_t m_replaced = 0;
};
