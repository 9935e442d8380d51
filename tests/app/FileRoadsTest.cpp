// Every file the program writes keeps what makes it the user's: a link stays a link, the mode, the
// owner, the group, the ACL and the extended attributes stay, every name of a file with several
// gets the new content, and a read-only file is left as it was.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <functional>

#include "document/parts/CadPartsList.h"
#include "platform/SafeFile.h"
#include "platform/ShellFileTypes.h"
#include "tests/app/ShellTestSupport.h"
#include "tests/support/FileAccess.h"
#include "view/TessarayView.h"

namespace {

namespace fs = std::filesystem;

using FileRoads = ShellStart;

int RefuseAttributes(CSafeFile::Step step) {
    return step == CSafeFile::kStepAttributes ? ENOTSUP : 0;
}

// Before, the JW_CAD export, the metafile, the profile and the desktop entries replaced a link with
// a file, widened 0600, took the file from its owner and group and replaced a read-only file; every
// writer dropped the ACL (the group gained the mask's rights) and the attributes, and left a second
// name on the old content.
TEST_F(FileRoads, EveryWriterFollowsLinksKeepsModeOwnerAndGroupAndLeavesAReadOnlyFile) {
    MessageBoxRecorder boxes;
    MTessarayApp& program = Start({WriteCross("plan.qfd")});
    ASSERT_TRUE(program.InitInstance());
    MTessarayDoc& doc = *program.GetDocument();
    const auto save = [&doc](const std::string& path) { return doc.OnSaveDocument(path) != FALSE; };
    const struct {
        std::string path;
        std::function<bool(const std::string&)> write;
    } writers[] = {
        {dir + "/out/x.qfd", save},
        {dir + "/out/x.dxf", save},
        {dir + "/out/x.jwc", save},
        {dir + "/out/x.emf", save},
        {dir + "/out/x.pdf",
         [&](const std::string& path) {
             AfxGetPrinterSettings() = CPrinterSettings();
             AfxGetPrinterSettings().outputFile = path;
             return program.GetView()->OnFilePrint(TRUE) != FALSE;
         }},
        {dir + "/out/x.qfp",
         [](const std::string& path) {
             MCadPartsList list;
             list.m_path = path;
             return SavePartsListFile(list) != FALSE;
         }},
        {SettingsFile(),
         [](const std::string&) {
             auto profile = CreateUserProfile();
             profile->WriteProfileInt("OPION", "SNAP", 7);
             return profile->Sync() != FALSE;
         }},
        {data + "/applications/tessaray.desktop",
         [](const std::string&) { return RegisterShellFileTypes(MTessarayApp::DrawingFileType()); }},
    };
    for (const auto& w : writers)
        for (const std::string row :
             {"link", "private", "owner", "read-only", "acl", "acl refused", "inherited", "hard link"}) {
            SCOPED_TRACE(w.path + ", " + row);
            const bool link = row == "link", owner = row == "owner", readOnly = row == "read-only";
            const bool refused = row == "acl refused", acl = row == "acl" || refused,
                       hardLink = row == "hard link";
            const std::string folder = fs::path(w.path).parent_path().string();
            if (owner && ::geteuid() != 0) continue;
            const std::string file = link ? dir + "/real-" + fs::path(w.path).filename().string() : w.path;
            fs::create_directories(fs::path(w.path).parent_path());
            fs::remove(w.path);
            std::ofstream(file, std::ios::binary | std::ios::trunc) << "old";
            if (link) fs::create_symlink(file, w.path);
            const mode_t perms = link ? 0644 : owner || acl ? 0664 : readOnly ? 0444 : 0600;
            const uid_t uid = owner ? 1600 : ::geteuid();
            const gid_t gid = owner ? 1700 : ::getegid();
            ASSERT_EQ(::chown(file.c_str(), uid, gid), 0);
            ASSERT_EQ(::chmod(file.c_str(), perms), 0);
            // The mask's rights are the mode's group rights: the group itself may only read.
            if (acl && (!SetAcl(file, "u::rw-,u:1600:---,u:1700:rw-,g::r--,m::rw-,o::r--") ||
                        ::setxattr(file.c_str(), "user.project", "alpha", 5, 0) != 0)) {
                std::printf("%s: no ACLs or user attributes on the test folder's file system\n", row.c_str());
                continue;
            }
            // A new file in the folder would get more readers than the old one has.
            if (row == "inherited") {
                ASSERT_TRUE(SetAcl(folder, "u::rwx,u:1800:rw-,g::r-x,m::rwx,o::r-x", true));
            }
            const std::string aclBefore = AclOf(file);
            if (hardLink) fs::create_hard_link(file, file + "-name");
            // The new file cannot take the list: the old one is written in place and keeps it.
            CSafeFile::SetStepHook(refused ? &RefuseAttributes : nullptr);

            EXPECT_EQ(w.write(w.path), !readOnly);
            CSafeFile::SetStepHook(nullptr);
            SetAcl(folder, "", true);
            EXPECT_EQ(fs::is_symlink(w.path), link);
            EXPECT_EQ(ReadFile(file) == "old", readOnly);
            if (hardLink) {
                EXPECT_EQ(ReadFile(file + "-name"), ReadFile(file));
            }
            EXPECT_EQ(AclOf(file), aclBefore);
            char project[8];
            const ssize_t length = ::getxattr(file.c_str(), "user.project", project, sizeof project);
            EXPECT_EQ(std::string(project, std::max<ssize_t>(length, 0)), acl ? "alpha" : "");
            struct stat st {};
            ASSERT_EQ(::stat(file.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, perms);
            EXPECT_EQ(st.st_uid, uid);
            EXPECT_EQ(st.st_gid, gid);
            fs::remove(w.path);
            fs::remove(file);
            fs::remove(file + "-name");
        }
    program.ExitInstance();
}

}  // namespace
