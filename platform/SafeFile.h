// The one road by which the program writes a file: a drawing, an export, a PDF, a parts list, the
// profile, the desktop entries. The new content goes to a temporary file beside the target
// (platform/SaveTemporaries.h), every write is checked, and the file reaches the disk before it
// takes the target's place, so that the target is at every moment the whole old file or the whole
// new one (or, while it is copied over in place, beside the whole old content). A save never
// changes who may open or write the file:
// - a symbolic link stays a link; the file it leads to gets the new content;
// - the mode, the owner, the group, the ACL and the extended attributes stay; where the saver cannot
//   give the new file the old one's owner and group, ACL or attributes, and where the file has more
//   than one name (hard links), the new content is copied over the old file instead (as vim and
//   Emacs do): platform/FileInPlace.h, whose visible backup "<name>.before-save" holds the old
//   content until the overwritten file is on the disk;
// - a file the user may not write is refused, although its folder would allow the rename.
// A target that exists is copied over in place as well when the caller asks to keep the file's
// identity (the normal save mode). With a backup the old target is kept as "<name>.XBK"; the backup
// an earlier save kept stays until the new file is in place.
#pragma once

#include <string>
#include <string_view>

#include "platform/FileFailure.h"
#include "platform/FileStatus.h"
#include "platform/WinTypes.h"

class CSafeFile {
public:
    // Steps of a write, for tests that inject failures or end the process at a precise point.
    // kStepOverwrite comes after each piece the in-place road has copied over the old file;
    // kStepAttributes before the new file is given the old one's ACL and attributes (a failure
    // there, as a file system refusing them, sends the write in place).
    enum Step {
        kStepOpen,
        kStepWrite,
        kStepSyncFile,
        kStepBackup,
        kStepRename,
        kStepSyncFolder,
        kStepOverwrite,
        kStepAttributes
    };
    // Called before each step; returning an errno value other than 0 makes that step fail with it.
    using StepHook = int (*)(Step step);
    static StepHook SetStepHook(StepHook hook);
    static int RunHook(Step step);

    enum Flags : unsigned {
        kKeepBackup = 1,  // the old target becomes "<name>.XBK"
        kInPlace = 2,     // an existing target keeps its identity: the content is copied over it
    };

    CSafeFile() = default;
    // A file not committed is discarded: the target stays as it was.
    ~CSafeFile();
    CSafeFile(const CSafeFile&) = delete;
    CSafeFile& operator=(const CSafeFile&) = delete;

    // Resolves links, checks the target and creates the temporary file; the temporaries that killed
    // writes of this target left go first. FALSE with the failure set when the target cannot be
    // written (nothing is created then).
    BOOL Open(const std::string& path, unsigned flags = 0);
    BOOL Write(std::string_view bytes);
    // Puts the new content in place. FALSE with the failure set when any step failed: the
    // temporary files are gone and the target and the backup are as they were.
    BOOL Commit();
    void Discard();

    bool IsOpen() const { return m_fd >= 0; }
    // The temporary file, for writers that write it by other means (see GetDescriptorPath).
    int GetDescriptor() const { return m_fd; }
    // A name of the temporary file that opens it whatever bytes its real name has.
    std::string GetDescriptorPath() const;
    // The file that gets the new content: the caller's path with symbolic links resolved.
    const std::string& GetTargetPath() const { return m_target; }
    const std::string& GetTempPath() const { return m_temp; }
    // Whether the new content is copied over the existing target rather than renamed onto it.
    bool IsInPlace() const { return m_inPlace; }
    const CFileFailure& GetFailure() const { return m_failure; }
    void Fail(int error, const std::string& path, bool folder = false);

private:
    bool KeepBackup();
    void RestoreBackup();

    int m_fd = -1;
    unsigned m_flags = 0;
    std::string m_target;
    std::string m_temp;
    bool m_exists = false;
    bool m_inPlace = false;
    unsigned m_mode = 0;  // the permissions the new file gets
    // The backup made and the backup it replaced, kept until the new file is in place.
    std::string m_backup;
    std::string m_oldBackup;
    bool m_hadBackup = false;
    CFileFailure m_failure;
};

// The whole of bytes as the new content of path, on the road above. FALSE with *failure set (when
// given) when it was not written; the target is then as it was.
BOOL WriteFileSafely(const std::string& path, std::string_view bytes, CFileFailure* failure = nullptr);

// A write in place that did not finish (killed, or the machine stopped) leaves the old content
// beside its file as "<name>.before-save". TRUE with that backup's state when the file path names
// (links followed) has one.
BOOL AfxFindUnfinishedSave(const std::string& path, CFileStatus& backup);
// The user was told of the backup: the next write of its file may replace it with its own, and the
// first write of the file that finishes removes it, while it is as it was when told.
void AfxAcknowledgeUnfinishedSave(const CFileStatus& backup);

// An existing file the road would refuse to replace, as the user may not write it.
BOOL AfxIsFileReadOnly(const std::string& path);
