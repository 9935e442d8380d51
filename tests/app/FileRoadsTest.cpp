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

struct Kept {
    mode_t perms = 0644;
    uid_t owner = 0;
    gid_t group = 0;
};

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
    const bool root = ::geteuid() == 0;
    for (const auto& w : writers) {
        const std::string& path = w.path;
        SCOPED_TRACE(path);
        for (const char* row : {"link", "private", "owner", "read-only"}) {
            SCOPED_TRACE(row);
            const std::string real = dir + "/real/" + fs::path(path).filename().string();
            fs::create_directories(dir + "/real");
            fs::create_directories(fs::path(path).parent_path());
            fs::remove(path);
            const bool link = row == std::string("link");
            const std::string file = link ? real : path;
            std::ofstream(file, std::ios::binary | std::ios::trunc) << "old";
            if (link) fs::create_symlink(real, path);
            Kept kept{link ? 0644u : 0600u, ::geteuid(), ::getegid()};
            if (row == std::string("owner")) {
                if (!root) continue;
                kept = {0664, 1600, 1700};
                ASSERT_EQ(::chown(file.c_str(), kept.owner, kept.group), 0);
            }
            if (row == std::string("read-only")) kept.perms = 0444;
            ASSERT_EQ(::chmod(file.c_str(), kept.perms), 0);

            const bool readOnly = kept.perms == 0444;
            EXPECT_EQ(w.write(path), !readOnly);
            EXPECT_EQ(fs::is_symlink(path), link);
            EXPECT_EQ(ReadFile(file) == "old", readOnly);
            struct stat st {};
            ASSERT_EQ(::stat(file.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, kept.perms);
            EXPECT_EQ(st.st_uid, kept.owner);
            EXPECT_EQ(st.st_gid, kept.group);
            fs::remove(path);
            fs::remove(real);
        }
    }
    program.ExitInstance();
}

}  // namespace
