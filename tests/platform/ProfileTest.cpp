#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <QSettings>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/FileLock.h"
#include "platform/Profile.h"
#include "platform/Strings.h"
#include "resources/ResourceIds.h"
#include "tests/support/TestSupport.h"

namespace {
void ExerciseProfile(CProfile& p) {
    EXPECT_EQ(p.GetProfileInt("OPION", "SNAP", 31), 31);
    p.WriteProfileInt("OPION", "SNAP", 7);
    EXPECT_EQ(p.GetProfileInt("OPION", "SNAP", 31), 7);
    p.WriteProfileString("PAPERSIZE", "SIZE", "297mm×210mm");
    EXPECT_EQ(p.GetProfileString("PAPERSIZE", "SIZE", "x"), "297mm×210mm");
    const BYTE blob[] = {0, 1, 2, 255};
    p.WriteProfileBinary("Settings\\Bars", "State", blob, sizeof blob);
    std::vector<BYTE> back;
    ASSERT_TRUE(p.GetProfileBinary("Settings\\Bars", "State", back));
    EXPECT_EQ(back, std::vector<BYTE>(blob, blob + 4));
    EXPECT_TRUE(p.DeleteSection("Settings"));
    EXPECT_FALSE(p.HasEntry("Settings\\Bars", "State"));
    EXPECT_TRUE(p.HasEntry("OPION", "SNAP"));
    p.DeleteAll();
    EXPECT_FALSE(p.HasEntry("OPION", "SNAP"));
}
}  // namespace

TEST(Profile, MemoryProfileKeepsValuesBySectionAndEntry) {
    auto p = CreateMemoryProfile();
    ExerciseProfile(*p);
}

// A settings folder of the test's own ($XDG_CONFIG_HOME, where empty is unset), put back afterwards.
class UserProfile : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir + "/kel-vo");
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    void TearDown() override { setenv("XDG_CONFIG_HOME", kept.c_str(), 1); }

    const std::string kept = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    const std::string dir = MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    const std::string file = dir + "/kel-vo/Tessaray.ini";
};

TEST_F(UserProfile, StoresAnIniFileUnderTheConfigHome) {
    auto p = CreateUserProfile();
    ExerciseProfile(*p);
    p->WriteProfileString("PAPERSCALE", "NAME", "1 : 100");
    ASSERT_TRUE(p->Sync());
    EXPECT_TRUE(std::ifstream(file).good());
}

TEST_F(UserProfile, RewritesItsFileOnlyForAChange) {
    // Saving replaces the file by a new one.
    const auto fileId = [this] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const BYTE blob[] = {0, 1, 2};
    const auto writeAll = [&](int setting) {
        auto p = CreateUserProfile();
        p->WriteProfileInt("INIT", "SETTING", setting);
        p->WriteProfileString("Recent File List", "File1", "/tmp/図面, 1.qfd");
        p->WriteProfileBinary("Settings\\Bars", "State", blob, sizeof blob);
        p->Update("Parts",
                  [](CProfile& s) { s.DeleteSection("Parts"), s.WriteProfileString("Parts", "0", "a"); });
        EXPECT_TRUE(p->Sync());
    };
    writeAll(1);
    const auto first = fileId();
    ASSERT_NE(first, 0u);
    writeAll(1);
    EXPECT_EQ(fileId(), first);
    writeAll(0);
    EXPECT_NE(fileId(), first);
    EXPECT_EQ(CreateUserProfile()->GetProfileInt("INIT", "SETTING", -1), 0);
    EXPECT_EQ(CreateUserProfile()->GetProfileString("Recent File List", "File1", ""), "/tmp/図面, 1.qfd");
}

// The file is read and written by the program alone; what the toolkit's settings class wrote (every
// earlier version) reads as it did, and what the program writes reads there as well. A file name that
// is no UTF-8 keeps its bytes (before, they became U+FFFD and named a file that is not there).
TEST_F(UserProfile, ReadsAndWritesTheFileAsTheToolkitsSettingsDoAndKeepsEveryByte) {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    const struct {
        const char *section, *entry;
        QVariant value;  // as the toolkit writes it
    } rows[] = {{"", "Setting", 1},
                {"OPION", "UNDOCOUNT", 50},
                {"PAPERSIZE", "SIZE", "420mm×297mm"},
                {"Recent File List", "File1", "/tmp/図面, 1.qfd"},
                {"FONT", "FONTNAME", "  outer blanks  "},
                {"DXF", "FONT", "@at, first"},
                {"X", "marks", "a;b=c\"d\\e#f"},
                {"X", "controls",
                 "tab\there\r\nnext \x01"
                 "1f"},
                {"X", "nul", QString::fromUtf8("a\0b", 3)},
                {"X", "empty", ""},
                {"General", "Key", "a section named General"},
                {"Parts\\path", "0", "/p/部品.qfp"},
                {"セクション", "キー", "値"},
                {"Settings\\Bars", "State", bytes}};
    const auto text = [](const QVariant& v) {
        return v.typeId() == QMetaType::QByteArray ? v.toByteArray().toStdString()
                                                   : v.toString().toStdString();
    };
    // The toolkit's key: a leading slash is dropped.
    const auto key = [](const auto& row) {
        return QString::fromUtf8(std::string(row.section) + '/' + row.entry).replace('\\', '/');
    };
    const auto expectRows = [&](CProfile& profile) {
        for (const auto& row : rows) {
            std::vector<BYTE> data;
            ASSERT_TRUE(profile.GetProfileBinary(row.section, row.entry, data)) << row.entry;
            EXPECT_EQ(std::string(data.begin(), data.end()), text(row.value)) << row.entry;
        }
    };
    {
        QSettings old(QString::fromStdString(file), QSettings::IniFormat);
        for (const auto& row : rows)
            old.setValue(key(row), row.value);
    }
    expectRows(*CreateUserProfile());

    std::filesystem::remove(file);
    const std::string stray = "/tmp/\xff\xfe\x80 図面.qfd";
    {
        auto p = CreateUserProfile();
        for (const auto& row : rows) {
            const std::string value = text(row.value);
            p->WriteProfileBinary(row.section, row.entry, value.data(), value.size());
            if (row.value.typeId() != QMetaType::QByteArray)
                p->WriteProfileString(row.section, row.entry, value);
        }
        p->WriteProfileString("Recent File List", "File2", stray);
    }
    const QSettings toolkit(QString::fromStdString(file), QSettings::IniFormat);
    for (const auto& row : rows)
        EXPECT_EQ(text(toolkit.value(key(row))), text(row.value)) << row.entry;
    auto p = CreateUserProfile();
    expectRows(*p);
    EXPECT_EQ(p->GetProfileString("Recent File List", "File2"), stray);
    // Readable as text: the UTF-8 stays, each stray byte is one escape.
    std::ifstream in(file, std::ios::binary);
    EXPECT_NE(
        std::string(std::istreambuf_iterator<char>(in), {}).find("File2=/tmp/\\xdcff\\xdcfe\\xdc80 図面.qfd"),
        std::string::npos);
}

// Before, the file was read through a private copy in the temporary folder: where that copy could not
// be made (a full folder, a file size limit) the settings read as empty, and the defaults were written
// over them. A file that is no settings file (a pipe, which hung the start, or one past the size
// limit) is told and never written.
TEST_F(UserProfile, ReadsWithoutACopyAndNeverWritesOverAFileItCouldNotRead) {
    std::ofstream(file) << "[OPION]\nUNDOCOUNT=50\nSAVEBACKUPMODE=1\n\n[X]\nlong=" << std::string(4000, 'x')
                        << "\n";
    rlimit kept{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &kept), 0);
    if (kept.rlim_max < 2048) GTEST_SKIP() << "a file size limit below 2 KB";
    {
        MessageBoxRecorder boxes;
        const auto signal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{2048, kept.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &small);
        auto p = CreateUserProfile();
        ::setrlimit(RLIMIT_FSIZE, &kept);
        std::signal(SIGXFSZ, signal);
        EXPECT_EQ(p->GetProfileInt("OPION", "UNDOCOUNT", 8), 50);
        p->WriteProfileInt("OPION", "SNAP", 3);
        EXPECT_TRUE(p->Sync());
        EXPECT_TRUE(boxes.Messages().empty());
    }
    EXPECT_EQ(CreateUserProfile()->GetProfileInt("OPION", "SAVEBACKUPMODE", 0), 1);

    // A pipe, and a sparse file past the size limit.
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a file of 65 MB");
        std::filesystem::remove(file);
        if (pipe) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        } else {
            std::ofstream(file) << "[OPION]\nUNDOCOUNT=50\n";
            std::filesystem::resize_file(file, 65ull << 20);
        }
        MessageBoxRecorder boxes;
        auto p = CreateUserProfile();
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_NE(boxes.Messages()[0].text.find(pipe ? "通常のﾌｧｲﾙではない" : "大きすぎます"),
                  std::string::npos);
        EXPECT_NE(boxes.Messages()[0].text.find(AfxLoadString(IDS_SETTINGS_NOT_SAVED)), std::string::npos);
        EXPECT_EQ(p->GetProfileInt("OPION", "UNDOCOUNT", 8), 8);
        p->WriteProfileInt("OPION", "UNDOCOUNT", 8);
        EXPECT_FALSE(p->Sync());
        p.reset();
        EXPECT_EQ(std::filesystem::is_fifo(file), pipe);
        EXPECT_TRUE(pipe || std::filesystem::file_size(file) == 65ull << 20);
    }
}

// Two instances over one file: before, each wrote its whole view, so the last to write undid the
// other's changes. Now each writes what it changed over the file as it is then; a value written back
// as it was read is no change, and a list section merges through Update.
TEST_F(UserProfile, TwoInstancesEachWriteOnlyWhatTheyChanged) {
    std::ofstream(file) << "[OPION]\nUNDOCOUNT=8\nSNAP=1\n\n[X]\ngone=1\n";
    auto a = CreateUserProfile();
    auto b = CreateUserProfile();
    a->WriteProfileInt("OPION", "UNDOCOUNT", 50);
    a->DeleteEntry("X", "gone");
    const auto append = [](std::string item) {
        return [item](CProfile& p) {
            p.WriteProfileString("List", "items", p.GetProfileString("List", "items") + item);
        };
    };
    a->WriteProfileString("FONT", "FONTSIZE", "12");
    a->Update("List", append("a"));
    ASSERT_TRUE(a->Sync());
    // B writes back what it read, at its end, as the frame does: a missing entry as its default.
    b->WriteProfileInt("OPION", "UNDOCOUNT", b->GetProfileInt("OPION", "UNDOCOUNT", 0));
    b->WriteProfileString("FONT", "FONTSIZE", b->GetProfileString("FONT", "FONTSIZE", "4"));
    b->WriteProfileInt("OPION", "SNAP", 7);
    b->Update("List", append("b"));
    ASSERT_TRUE(b->Sync());
    EXPECT_EQ(b->GetProfileString("List", "items"), "ab");
    a->Update("List", append("c"));
    ASSERT_TRUE(a->Sync());

    auto c = CreateUserProfile();
    EXPECT_EQ(c->GetProfileInt("OPION", "UNDOCOUNT", 0), 50);
    EXPECT_EQ(c->GetProfileInt("OPION", "SNAP", 0), 7);
    EXPECT_EQ(c->GetProfileString("FONT", "FONTSIZE"), "12");
    EXPECT_FALSE(c->HasEntry("X", "gone"));
    EXPECT_EQ(c->GetProfileString("List", "items"), "abc");
}

// The lock beside the file is held by an instance only while it reads and writes; a write waits for
// it, and when it stays taken says so and writes nothing (the changes are tried again later).
TEST_F(UserProfile, AWriteWaitsForTheOtherInstancesLockAndTellsWhenItStaysTaken) {
    auto p = CreateUserProfile();
    CFileLock other;
    ASSERT_TRUE(other.LockBeside(file + ".lock", 0));
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::filesystem::remove(file + ".lock");  // the lock removed meanwhile is made again
        other.Unlock();
    });
    p->WriteProfileInt("OPION", "SNAP", 1);
    EXPECT_TRUE(p->Sync());
    release.join();
    EXPECT_TRUE(std::filesystem::exists(file + ".lock"));

    ASSERT_TRUE(other.LockBeside(file + ".lock", 0));
    MessageBoxRecorder boxes;
    p->WriteProfileInt("OPION", "SNAP", 2);
    EXPECT_FALSE(p->Sync());
    EXPECT_EQ(boxes.Messages().size(), 1u);
    EXPECT_NE(boxes.Messages()[0].text.find(file), std::string::npos);
    other.Unlock();
    EXPECT_TRUE(p->Sync());
    EXPECT_EQ(CreateUserProfile()->GetProfileInt("OPION", "SNAP", 0), 2);
}

TEST(Strings, LoadsTableTextsAndRecordsMessageBoxes) {
    EXPECT_EQ(AfxLoadString(62700), "指定されたﾌｧｲﾙを開く事ができませんでした。");
    EXPECT_EQ(AfxLoadString(1), "");
    MessageBoxRecorder recorder(IDYES);
    EXPECT_EQ(AfxMessageBox(62700, MB_YESNO), IDYES);
    EXPECT_TRUE(recorder.Saw(62700));
}
