#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <QSettings>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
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

// A settings folder of the test's own ($XDG_CONFIG_HOME), put back afterwards.
class UserProfile : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv("XDG_CONFIG_HOME")) m_kept = value;
        dir = MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        file = dir + "/kel-vo/Tessaray.ini";
        std::filesystem::create_directories(dir + "/kel-vo");
    }
    void TearDown() override {
        if (m_kept)
            setenv("XDG_CONFIG_HOME", m_kept->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    static std::string Text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string dir, file;

private:
    std::optional<std::string> m_kept;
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
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    const struct Row {
        const char* section;
        const char* entry;
        std::string value;
        enum { kText, kNumber, kBytes } kind = kText;
    } rows[] = {
        {"", "Setting", "1", Row::kNumber},
        {"OPION", "UNDOCOUNT", "50", Row::kNumber},
        {"PAPERSIZE", "SIZE", "420mm×297mm"},
        {"Recent File List", "File1", "/tmp/図面, 1.qfd"},
        {"FONT", "FONTNAME", "  outer blanks  "},
        {"DXF", "FONT", "@at, first"},
        {"X", "marks", "a;b=c\"d\\e#f"},
        {"X", "controls",
         "tab\there\r\nnext \x01"
         "1f"},
        {"X", "nul", std::string("a\0b", 3)},
        {"X", "empty", ""},
        {"General", "Key", "a section named General"},
        {"Parts\\path", "0", "/p/部品.qfp"},
        {"セクション", "キー", "値"},
        {"Settings\\Bars", "State", bytes, Row::kBytes},
    };
    const auto key = [](const Row& row) {
        QString group = QString::fromUtf8(row.section).replace('\\', '/');
        return (group.isEmpty() ? QString() : group + '/') + QString::fromUtf8(row.entry);
    };
    const auto expectRows = [&](CProfile& profile) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.entry);
            std::vector<BYTE> data;
            ASSERT_TRUE(profile.GetProfileBinary(row.section, row.entry, data));
            EXPECT_EQ(std::string(data.begin(), data.end()), row.value);
        }
    };
    {
        QSettings old(QString::fromStdString(file), QSettings::IniFormat);
        for (const Row& row : rows)
            old.setValue(key(row), row.kind == Row::kNumber  ? QVariant(std::stoi(row.value))
                                   : row.kind == Row::kBytes ? QVariant(QByteArray::fromStdString(row.value))
                                                             : QVariant(QString::fromStdString(row.value)));
    }
    expectRows(*CreateUserProfile());

    std::filesystem::remove(file);
    const std::string stray = "/tmp/\xff\xfe\x80 図面.qfd";
    {
        auto p = CreateUserProfile();
        for (const Row& row : rows)
            p->WriteProfileBinary(row.section, row.entry, row.value.data(), row.value.size());
        for (const Row& row : rows)
            if (row.kind != Row::kBytes) p->WriteProfileString(row.section, row.entry, row.value);
        p->WriteProfileString("Recent File List", "File2", stray);
    }
    const QSettings toolkit(QString::fromStdString(file), QSettings::IniFormat);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        const QVariant v = toolkit.value(key(row));
        EXPECT_EQ(row.kind == Row::kBytes ? v.toByteArray().toStdString() : v.toString().toStdString(),
                  row.value);
    }
    auto p = CreateUserProfile();
    expectRows(*p);
    EXPECT_EQ(p->GetProfileString("Recent File List", "File2"), stray);
    // Readable as text: the UTF-8 stays, each stray byte is one escape.
    EXPECT_NE(Text(file).find("File2=/tmp/\\xdcff\\xdcfe\\xdc80 図面.qfd"), std::string::npos);
}

// Before, the file was read through a private copy in the temporary folder: where that copy could not
// be made (a full folder, a file size limit) the settings read as empty, and the defaults were written
// over them. A file that is no settings file (a pipe, which hung the start, or one past the size
// limit) is told and never written.
TEST_F(UserProfile, ReadsWithoutACopyAndNeverWritesOverAFileItCouldNotRead) {
    std::ofstream(file) << "[OPION]\nUNDOCOUNT=50\nSAVEBACKUPMODE=1\n\n[X]\nlong=" << std::string(4000, 'x')
                        << "\n";
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    if (limit.rlim_max < 2048) GTEST_SKIP() << "a file size limit below 2 KB";
    {
        MessageBoxRecorder boxes;
        const auto signal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit kept = limit;
        limit.rlim_cur = 2048;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto p = CreateUserProfile();
        ::setrlimit(RLIMIT_FSIZE, &kept);
        std::signal(SIGXFSZ, signal);
        EXPECT_EQ(p->GetProfileInt("OPION", "UNDOCOUNT", 8), 50);
        p->WriteProfileInt("OPION", "SNAP", 3);
        EXPECT_TRUE(p->Sync());
        EXPECT_TRUE(boxes.Messages().empty());
    }
    EXPECT_EQ(CreateUserProfile()->GetProfileInt("OPION", "SAVEBACKUPMODE", 0), 1);

    const struct {
        const char* what;
        std::function<void()> make;
        const char* told;
    } unreadable[] = {
        {"a pipe",
         [&] {
             std::filesystem::remove(file);
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         },
         "通常のﾌｧｲﾙではない"},
        {"a file of 65 MB", [&] { std::filesystem::resize_file(file, 65ull << 20); }, "大きすぎます"},
    };
    for (const auto& row : unreadable) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove(file);
        std::ofstream(file) << "[OPION]\nUNDOCOUNT=50\n";
        row.make();
        const auto before = std::filesystem::status(file);
        const auto size =
            before.type() == std::filesystem::file_type::regular ? std::filesystem::file_size(file) : 0;
        MessageBoxRecorder boxes;
        auto p = CreateUserProfile();
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_NE(boxes.Messages()[0].text.find(row.told), std::string::npos);
        EXPECT_NE(boxes.Messages()[0].text.find(AfxLoadString(IDS_SETTINGS_NOT_SAVED)), std::string::npos);
        EXPECT_EQ(p->GetProfileInt("OPION", "UNDOCOUNT", 8), 8);
        p->WriteProfileInt("OPION", "UNDOCOUNT", 8);
        EXPECT_FALSE(p->Sync());
        p.reset();
        EXPECT_EQ(std::filesystem::status(file).type(), before.type());
        if (size) EXPECT_EQ(std::filesystem::file_size(file), size);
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
