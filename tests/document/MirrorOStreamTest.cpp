/*
 * Exercises MMirrorOStream, a text stream whose Open and Close save a drawing file in one of
 * several modes. The tests check line-end and character encoding, temporary and backup files,
 * ownership and permissions, and what survives when a step fails. FailStep installs a static step
 * hook that makes one named step return an errno, and restores the previous hook when destroyed,
 * so each injected failure lasts one scope. Save runs Open, one insertion and Close and returns
 * Close's result. InChild forks so that resource limits and identity changes stay out of the test
 * process. ReadBytes and FolderNames let tests confirm contents and that no stray file remains.
 */
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "document/MirrorOStream.h"
#include "platform/FileFailure.h"
#include "platform/SafeFile.h"
#include "resources/ResourceIds.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes; a missing file yields an empty string because the unopened
// buffer supplies nothing.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Binary mode and truncation keep the bytes exactly as given, so test fixtures can hold \r\n
// directly.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Sorted so comparisons do not depend on directory order; every entry counts, including any
// leftover temporary or backup file.
std::vector<std::string> FolderNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Makes one chosen step fail with ENOSPC (or another errno) for the duration of a test.
struct FailStep {
    // Static because the hook is a plain function pointer that cannot capture; a second FailStep
    // alive at once would overwrite these.
    static inline MMirrorOStream::Step step;
    static inline int err;
    // Returns the errno to inject for the chosen step and 0 for every other step.
    static int Hook(MMirrorOStream::Step s) { return s == step ? err : 0; }
    FailStep(MMirrorOStream::Step s, int e = ENOSPC) {
        step = s;
        err = e;
        previous = MMirrorOStream::SetStepHook(&Hook);
    }
    ~FailStep() { MMirrorOStream::SetStepHook(previous); }
    MMirrorOStream::StepHook previous;
};

// Open's result is not checked here; a failed Open still shows up as Close returning FALSE, as the
// unopenable-target test confirms.
BOOL Save(const std::string& path, int mode, const std::string& text) {
    MMirrorOStream out;
    out.Open(path, mode);
    out << text;
    return out.Close();
}

// The exit status of `run` in a child process; -1 when it ended otherwise.
int InChild(const std::function<int()>& run) {
    const pid_t pid = ::fork();
    // The child leaves through _exit with run's value, skipping exit handlers it copied from the
    // parent; only the low 8 bits of that value reach the parent.
    if (pid == 0) ::_exit(run());
    int status = 0;
    // A failed fork, a failed wait, or a child that ended by a signal all give -1.
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// The text is written with \n and read back with \r\n, so the stream converts line ends. The
// target's 0640 permissions must survive the replacement, and no temporary file may remain.
TEST(MirrorOStream, SafeModeReplacesTheTargetAndLeavesNoTemporaryFile) {
    const std::string dir = MakeTempDir("mirror_safe");
    const std::string target = dir + "/plan.qfd";
    WriteBytes(target, "old\r\n");
    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(Save(target, MMirrorOStream::kSafe, "new\n"));
    EXPECT_EQ(ReadBytes(target), "new\r\n");
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"plan.qfd"});
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the saved drawing keeps its permissions";
}

// The backup's name comes from BackupPathOf, and a backup that already exists is replaced by the
// target's previous content.
TEST(MirrorOStream, BackupModeKeepsThePreviousTargetAsXbk) {
    const std::string dir = MakeTempDir("mirror_backup");
    const std::string target = dir + "/plan.qfd";
    WriteBytes(target, "second\r\n");
    WriteBytes(dir + "/plan.XBK", "first\r\n");
    ASSERT_TRUE(Save(target, MMirrorOStream::kBackup, "third\n"));
    EXPECT_EQ(ReadBytes(target), "third\r\n");
    EXPECT_EQ(ReadBytes(dir + "/plan.XBK"), "second\r\n");
    EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"plan.XBK", "plan.qfd"}));

    // Saving again replaces the backup; the backup is a file of its own, not the target.
    ASSERT_TRUE(Save(target, MMirrorOStream::kBackup, "fourth\n"));
    EXPECT_EQ(ReadBytes(dir + "/plan.XBK"), "third\r\n");
    EXPECT_EQ(ReadBytes(target), "fourth\r\n");
}

// Before, the backup, a copy, carried the moment of the save instead of the old file's times.
TEST(MirrorOStream, TheBackupKeepsTheOldTargetsTimes) {
    const std::string dir = MakeTempDir("mirror_backup_times");
    const std::string target = dir + "/plan.qfd";
    WriteBytes(target, "old\r\n");
    // Distinct seconds and nanoseconds for access and modification let the test tell the old
    // file's times from the moment of the save; access time is compared to the second only.
    const timespec times[2] = {{1000000000, 250}, {1100000000, 500}};  // access, modification
    ASSERT_EQ(::utimensat(AT_FDCWD, target.c_str(), times, 0), 0);
    ASSERT_TRUE(Save(target, MMirrorOStream::kBackup, "new\n"));
    struct stat st {};
    ASSERT_EQ(::stat((dir + "/plan.XBK").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, times[1].tv_sec);
    EXPECT_EQ(st.st_mtim.tv_nsec, times[1].tv_nsec);
    EXPECT_EQ(st.st_atim.tv_sec, times[0].tv_sec);
}

// The temporary file's name grows from the target's: a name at the system's limit must still save.
TEST(MirrorOStream, ATargetWhoseNameIsAsLongAsTheSystemAllowsSavesInEveryMode) {
    const std::string dir = MakeTempDir("mirror_long");
    std::string name;
    // With NAME_MAX 255 the loop stops at 249 bytes (83 characters, since 249 + 7 exceeds 255),
    // and adding a.qfd makes a 254-byte name.
    while (name.size() + 3 + 4 <= NAME_MAX)
        name += "図";  // three bytes: the cut must fall between characters
    name += "a.qfd";
    const std::string target = dir + "/" + name;
    WriteBytes(target, "old\r\n");
    // Both modes that go through a temporary file must derive a valid name from this one; the
    // backup name keeps the same length because .XBK replaces .qfd.
    for (int mode : {MMirrorOStream::kSafe, MMirrorOStream::kBackup}) {
        ASSERT_TRUE(Save(target, mode, "new\n")) << mode;
        EXPECT_EQ(ReadBytes(target), "new\r\n");
    }
    EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{name.substr(0, name.size() - 5) + "a.XBK", name}));
}

TEST(MirrorOStream, NewTargetIsWrittenWithoutBackupInEveryMode) {
    const std::string dir = MakeTempDir("mirror_new");
    // The target does not exist yet, so no mode makes a backup; each mode, 7 included, must still
    // save.
    for (int mode : {0, 1, 2, 7}) {
        const std::string target = dir + "/n" + std::to_string(mode) + ".qfd";
        ASSERT_TRUE(Save(target, mode, "x\n"));
        EXPECT_EQ(ReadBytes(target), "x\r\n");
    }
    EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"n0.qfd", "n1.qfd", "n2.qfd", "n7.qfd"}));
}

// Only the file name's last extension is replaced; a dot in a folder name is not taken as one, and
// a name without an extension gets .XBK appended.
TEST(MirrorOStream, BackupPathReplacesTheExtension) {
    EXPECT_EQ(MMirrorOStream::BackupPathOf("/a/b/plan.qfd"), "/a/b/plan.XBK");
    EXPECT_EQ(MMirrorOStream::BackupPathOf("/a.d/plan"), "/a.d/plan.XBK");
    EXPECT_EQ(MMirrorOStream::BackupPathOf("plan.v2.qfd"), "plan.v2.XBK");
}

TEST(MirrorOStream, TextIsEncodedAsCp932WithCrlfAcrossBufferBoundaries) {
    const std::string dir = MakeTempDir("mirror_encode");
    const std::string target = dir + "/t.qfd";
    // 65535 ASCII bytes put the first byte of the three-byte "図" at the end of the 64 KB buffer.
    const std::string pad(65535, 'a');
    ASSERT_TRUE(Save(target, MMirrorOStream::kSafe, pad + "図\n" + pad + "形\n"));
    const std::string bytes = ReadBytes(target);
    // The expected bytes have two bytes for each of the two characters and \r\n for each \n, so a
    // character split by the buffer's end is still converted whole.
    EXPECT_EQ(bytes, pad + "\x90\x7D\r\n" + pad + "\x8C\x60\r\n");
}

TEST(MirrorOStream, NumbersUseFifteenDigitsInTheCLocale) {
    MMirrorOStream out;
    // Precision is already 15 at construction, before Open. The output shows a C-locale decimal
    // point and no trailing zeros for 0.1 or 1234567.25.
    EXPECT_EQ(out.precision(), 15);
    const std::string dir = MakeTempDir("mirror_numbers");
    out.Open(dir + "/n.qfd", MMirrorOStream::kSafe);
    out << 0.1 << ' ' << 1234567.25 << '\n';
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(ReadBytes(dir + "/n.qfd"), "0.1 1234567.25\r\n");
}

// An injected ENOSPC on the write step leaves the stream bad with that errno. Neither the target
// nor the existing backup changes, and no temporary file remains.
TEST(MirrorOStream, FailedWriteLeavesTheTargetAndBackupUntouched) {
    const std::string dir = MakeTempDir("mirror_writefail");
    const std::string target = dir + "/plan.qfd";
    for (int mode : {1, 2}) {
        WriteBytes(target, "old\r\n");
        WriteBytes(dir + "/plan.XBK", "older\r\n");
        // Declared inside the loop so the hook is removed at the end of each pass.
        FailStep fail(MMirrorOStream::kStepWrite);
        MMirrorOStream out;
        ASSERT_TRUE(out.Open(target, mode));
        out << "new\n";
        EXPECT_FALSE(out.Close());
        EXPECT_TRUE(out.bad());
        EXPECT_EQ(out.GetError(), ENOSPC);
        EXPECT_EQ(ReadBytes(target), "old\r\n");
        EXPECT_EQ(ReadBytes(dir + "/plan.XBK"), "older\r\n");
        EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"plan.XBK", "plan.qfd"}));
    }
}

// EACCES is injected at each step in turn. Every case must report failure and leave the target,
// the backup and the folder listing exactly as before, including the in-place overwrite, whose old
// content must come back.
TEST(MirrorOStream, FailedRenameOrBackupOrSyncIsReportedAndKeepsTheOldTarget) {
    const std::string dir = MakeTempDir("mirror_renamefail");
    const std::string target = dir + "/plan.qfd";
    const struct {
        MMirrorOStream::Step step;
        int mode;
    } cases[] = {{MMirrorOStream::kStepRename, 2},
                 {MMirrorOStream::kStepRename, 1},
                 {MMirrorOStream::kStepBackup, 1},
                 {MMirrorOStream::kStepSyncFile, 2},
                 // The normal mode copies over the old file: what it overwrote comes back.
                 {MMirrorOStream::kStepOverwrite, 0}};
    for (const auto& c : cases) {
        WriteBytes(target, "old\r\n");
        WriteBytes(dir + "/plan.XBK", "older\r\n");
        FailStep fail(c.step, EACCES);
        EXPECT_FALSE(Save(target, c.mode, "new\n")) << c.step;
        EXPECT_EQ(ReadBytes(target), "old\r\n");
        // Before, a failed rename in the backup mode had replaced the backup already.
        EXPECT_EQ(ReadBytes(dir + "/plan.XBK"), "older\r\n") << c.step;
        EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"plan.XBK", "plan.qfd"})) << c.step;
    }
}

TEST(MirrorOStream, UnopenableTargetFailsAtOnceAndCreatesNothing) {
    const std::string dir = MakeTempDir("mirror_openfail");
    // A missing parent folder makes Open fail with ENOENT in every mode. Later insertions set
    // badbit, Close fails, and the failure text starts with the file-not-found message.
    for (int mode : {0, 1, 2}) {
        MMirrorOStream out;
        EXPECT_FALSE(out.Open(dir + "/missing/plan.qfd", mode));
        EXPECT_TRUE(out.fail());
        out << "text\n";
        EXPECT_TRUE(out.bad());
        EXPECT_FALSE(out.Close());
        EXPECT_EQ(out.GetError(), ENOENT);
        EXPECT_EQ(FileFailureText(out.GetFailure()).rfind(AfxLoadString(IDS_FILE_NOT_FOUND), 0), 0u);
    }
    EXPECT_TRUE(FolderNames(dir).empty());
    // Before, a folder of the kernel's, where no file can be made, was said not to be there.
    if (!fs::is_directory("/proc/self")) GTEST_SKIP() << "no /proc";
    MMirrorOStream out;
    // /proc exists but no file can be made in it, so the failure text must instead start with the
    // folder-cannot-create message followed by the quoted folder.
    EXPECT_FALSE(out.Open("/proc/version.qfd", MMirrorOStream::kSafe));
    EXPECT_EQ(
        FileFailureText(out.GetFailure()).rfind(AfxLoadString(IDS_FOLDER_CANNOT_CREATE) + "\n\n\"/proc\"", 0),
        0u)
        << FileFailureText(out.GetFailure());
}

TEST(MirrorOStream, ReadOnlyDrawingIsNotReplaced) {
    // Root bypasses file permissions, so the refusal cannot be observed.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
    const std::string dir = MakeTempDir("mirror_readonly");
    const std::string target = dir + "/plan.qfd";
    WriteBytes(target, "old\r\n");
    ::chmod(target.c_str(), 0444);
    // A safe save first writes to another file, yet with the target at 0444 it must still refuse,
    // leaving the target and folder unchanged.
    EXPECT_FALSE(Save(target, MMirrorOStream::kSafe, "new\n"));
    EXPECT_EQ(ReadBytes(target), "old\r\n");
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"plan.qfd"});
}

TEST(MirrorOStream, SavingThroughASymbolicLinkUpdatesTheFileItNames) {
    const std::string dir = MakeTempDir("mirror_symlink");
    fs::create_directory(dir + "/real");
    WriteBytes(dir + "/real/plan.qfd", "old\r\n");
    fs::create_symlink("real/plan.qfd", dir + "/link.qfd");
    ASSERT_TRUE(Save(dir + "/link.qfd", MMirrorOStream::kSafe, "new\n"));
    // The link must remain a link while the file it names gets the new text, so the save resolves
    // the link rather than replacing it with a regular file.
    EXPECT_TRUE(fs::is_symlink(dir + "/link.qfd"));
    EXPECT_EQ(ReadBytes(dir + "/real/plan.qfd"), "new\r\n");
}

// A real write failure: the file-size limit makes write() fail with EFBIG in a child process.
// Before, the normal mode left the drawing cut at the limit.
TEST(MirrorOStream, DiskFullDuringTheWriteKeepsTheOldDrawing) {
    const std::string dir = MakeTempDir("mirror_diskfull");
    const std::string target = dir + "/plan.qfd";
    for (int mode : {MMirrorOStream::kSafe, MMirrorOStream::kNormal}) {
        WriteBytes(target, "old\r\n");
        const int status = InChild([&] {
            // Ignoring SIGXFSZ makes writing past the 100000-byte RLIMIT_FSIZE fail with EFBIG
            // instead of killing the child; the 300000-byte text cannot fit.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{100000, 100000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // Save's result becomes the exit code, so status 0 means the failure was reported; -1
            // would mean the child died.
            return Save(target, mode, std::string(300000, 'z')) ? 1 : 0;
        });
        EXPECT_EQ(status, 0) << "the save must report the failure";
        EXPECT_EQ(ReadBytes(target), "old\r\n") << mode;
        EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"plan.qfd"});
    }
}

// Before, the saved drawing became the saver's: its owner could no longer save it.
TEST(MirrorOStream, ASaveByAnotherUserKeepsTheOwnerTheGroupAndTheMode) {
    // The parent sets the files' owners as root; the child then drops to uid and gid 1500 before
    // saving.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make the files of other users";
    const struct {
        uid_t owner;
        gid_t group;
        mode_t perms;
        bool saverInGroup;  // the saver is uid 1500 (group 1500)
        int mode;
    } cases[] = {
        {1600, 1700, 0664, true, MMirrorOStream::kSafe},     // a shared drawing of the team
        {1500, 1700, 0640, true, MMirrorOStream::kSafe},     // the saver's own, in the team's group
        {1500, 1700, 0644, false, MMirrorOStream::kBackup},  // a group the saver has left
    };
    for (const auto& c : cases) {
        const std::string dir = MakeTempDir("mirror_owner");
        ::chmod(dir.c_str(), 0777);
        const std::string target = dir + "/team.qfd";
        WriteBytes(target, "old\r\n");
        ASSERT_EQ(::chown(target.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(target.c_str(), c.perms), 0);
        const int status = InChild([&] {
            const gid_t groups[] = {1700};
            // Supplementary group 1700 is kept only when saverInGroup is set. setgroups and setgid
            // must run before setuid gives up root, and any failure exits 1 without saving.
            const bool became = ::setgroups(c.saverInGroup ? 1 : 0, groups) == 0 && ::setgid(1500) == 0 &&
                                ::setuid(1500) == 0;
            return became && Save(target, c.mode, "new\n") ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << c.owner;
        EXPECT_EQ(ReadBytes(target), "new\r\n");
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, c.group);
        // The mask 07777 also compares the setuid, setgid and sticky bits, not only the
        // permissions.
        EXPECT_EQ(st.st_mode & 07777, c.perms);
    }
}

TEST(MirrorOStream, NormalModeWritesTheTargetDirectly) {
    const std::string dir = MakeTempDir("mirror_normal");
    const std::string target = dir + "/plan.qfd";
    WriteBytes(target, "old old old\r\n");
    MMirrorOStream out;
    ASSERT_TRUE(out.Open(target, MMirrorOStream::kNormal));
    // Normal mode names no temporary file.
    EXPECT_TRUE(out.GetTempPath().empty());
    out << "new\n";
    ASSERT_TRUE(out.Close());
    // The old content was longer than the new, so this also shows no old tail is left behind.
    EXPECT_EQ(ReadBytes(target), "new\r\n");
}

// The copy of an unfinished write is the only whole old content: no write replaces it unless the
// user was told of it at open, and no save takes it for a stale temporary.
TEST(MirrorOStream, AFileInTheBackupsPlaceIsReplacedOnlyWhenTheUserWasToldOfIt) {
    // A file at target + .before-save is taken as an unfinished save. A save may replace or remove
    // it only after AfxAcknowledgeUnfinishedSave and only if it was not rewritten since. Traced:
    // not told or changed since, mode 0 fails; mode 2 saves but keeps the file; told and
    // unchanged, both modes save and remove it.
    const std::string target = MakeTempDir("mirror_kept_taken") + "/plan.qfd", kept = target + ".before-save";
    const struct {
        bool told, changedSince;
        int mode;
        bool saved;
    } cases[] = {{false, false, 0, false},
                 {false, false, 2, true},
                 {true, true, 0, false},
                 {true, false, 0, true},
                 {true, false, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.told) + std::to_string(c.changedSince) + std::to_string(c.mode));
        ResetProgramState();
        WriteBytes(target, "old\r\n");
        WriteBytes(kept, "whole old\r\n");
        // Both its times are set an hour back before AfxFindUnfinishedSave looks for it.
        const timespec hourAgo[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
        ::utimensat(AT_FDCWD, kept.c_str(), hourAgo, 0);
        CFileStatus status;
        ASSERT_TRUE(AfxFindUnfinishedSave(target, status));
        EXPECT_EQ(status.m_path, kept);
        if (c.told) AfxAcknowledgeUnfinishedSave(status);
        if (c.changedSince) WriteBytes(kept, "another\r\n");
        MMirrorOStream out;
        out.Open(target, c.mode);
        out << "new\n";
        EXPECT_EQ(out.Close(), c.saved);
        EXPECT_EQ(ReadBytes(target), c.saved ? "new\r\n" : "old\r\n");
        EXPECT_EQ(fs::exists(kept), !(c.told && c.saved));
        if (!c.saved) {
            // A refused save's failure text starts with the name-taken message.
            EXPECT_EQ(FileFailureText(out.GetFailure()).rfind(AfxLoadString(IDS_FILE_NAME_TAKEN), 0), 0u);
        }
    }
}
