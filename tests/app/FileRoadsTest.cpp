// Every file the program writes keeps what makes it the user's: a link stays a link, the mode, the
// owner and the group stay, and a read-only file is left as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "document/parts/CadPartsList.h"
#include "platform/ShellFileTypes.h"
#include "tests/app/ShellTestSupport.h"
#include "view/TessarayView.h"

namespace {

namespace fs = std::filesystem;

using FileRoads = ShellStart;

// Before, the JW_CAD export, the metafile, the profile and the desktop entries replaced a link with
// a file, widened 0600, took the file from its owner and group and replaced a read-only file.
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
        for (const std::string row : {"link", "private", "owner", "read-only"}) {
            SCOPED_TRACE(w.path + ", " + row);
            const bool link = row == "link", owner = row == "owner", readOnly = row == "read-only";
            if (owner && ::geteuid() != 0) continue;
            const std::string file = link ? dir + "/real-" + fs::path(w.path).filename().string() : w.path;
            fs::create_directories(fs::path(w.path).parent_path());
            fs::remove(w.path);
            std::ofstream(file, std::ios::binary | std::ios::trunc) << "old";
            if (link) fs::create_symlink(file, w.path);
            const mode_t perms = link ? 0644 : owner ? 0664 : readOnly ? 0444 : 0600;
            const uid_t uid = owner ? 1600 : ::geteuid();
            const gid_t gid = owner ? 1700 : ::getegid();
            ASSERT_EQ(::chown(file.c_str(), uid, gid), 0);
            ASSERT_EQ(::chmod(file.c_str(), perms), 0);

            EXPECT_EQ(w.write(w.path), !readOnly);
            EXPECT_EQ(fs::is_symlink(w.path), link);
            EXPECT_EQ(ReadFile(file) == "old", readOnly);
            struct stat st {};
            ASSERT_EQ(::stat(file.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, perms);
            EXPECT_EQ(st.st_uid, uid);
            EXPECT_EQ(st.st_gid, gid);
            fs::remove(w.path);
            fs::remove(file);
        }
    program.ExitInstance();
}

}  // namespace
