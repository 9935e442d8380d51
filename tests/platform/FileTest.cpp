/*
 * Tests ReadWholeFile, which returns a file's bytes as a vector of BYTE and throws CFileException
 * when it cannot. A fixture makes a directory for each process under the system temp path, writes
 * binary files into it and removes it after each test. The tests cover exact contents at several
 * sizes, kernel files that state no size, a missing path, and paths that are not regular files or
 * hold more than a byte limit.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Exceptions.h"
#include "platform/File.h"

namespace {

class ReadWholeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps parallel test processes from sharing or deleting each
        // other's directory.
        dir = std::filesystem::temp_directory_path() / ("tessaray_file_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(dir, ec);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        // Binary mode keeps "\r\n" unchanged on write, so the comparison sees exactly these bytes.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string AsString(const std::vector<BYTE>& bytes) {
        return std::string(bytes.begin(), bytes.end());
    }
    std::filesystem::path dir;
};

TEST_F(ReadWholeFileTest, GivesEveryByteOfFilesOfAnySize) {
    // 200017 bytes is no round size, so the read must also take a last partial block; i*31%251
    // starts at 0, so zero bytes are in the data.
    std::string big(200000 + 17, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 31 % 251);
    EXPECT_EQ(AsString(ReadWholeFile(Write("big.bin", big))), big);
    EXPECT_EQ(AsString(ReadWholeFile(Write("small.txt", "0\r\nEOF\r\n"))), "0\r\nEOF\r\n");
    EXPECT_TRUE(ReadWholeFile(Write("empty", "")).empty());
}

TEST_F(ReadWholeFileTest, ReadsOnPastTheSizeAFileStates) {
    // Files of the kernel state no size and still have content.
    const std::vector<BYTE> status = ReadWholeFile("/proc/self/status");
    EXPECT_NE(AsString(status).find("VmRSS"), std::string::npos);
}

TEST_F(ReadWholeFileTest, AMissingFileThrows) {
    EXPECT_THROW(ReadWholeFile((dir / "missing.dxf").string()), CFileException);
}

// A device never ends and a pipe may never answer: neither is read, nor more than the limit.
TEST_F(ReadWholeFileTest, RefusesWhatIsNoRegularFileAndWhatPassesTheLimit) {
    const std::string pipe = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<std::string, int> cases[] = {{"/dev/zero", -1}, {pipe, -1}, {"/proc/self/status", EFBIG}};
    for (const auto& [path, error] : cases) {
        try {
            ReadWholeFile(path, 100);
            ADD_FAILURE() << path;
        } catch (const CFileException& e) {
            // A path that is not a regular file must fail with cause invalidFile and is mapped to
            // -1; the kernel file over the 100-byte limit must report the OS error EFBIG.
            EXPECT_EQ(e.m_cause == CFileException::invalidFile ? -1 : e.m_lOsError, error) << path;
        }
    }
}

}  // namespace
