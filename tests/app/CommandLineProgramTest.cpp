// The built program printing every sample from the command line ends by itself, with the PDF or with a
// failing status and no file, whatever the reading asks.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/SaveTemporaries.h"
#include "platform/Strings.h"
#include "resources/ResourceIds.h"
#include "tests/app/ShellTestSupport.h"
#include "tests/interchange/DxfTestSupport.h"
#include "tests/support/FakePrintServer.h"

namespace {

namespace fs = std::filesystem;

enum class Outcome { Prints, Fails, Either };

struct Sample {
    std::string path;
    Outcome outcome;
    UINT message = 0;  // one standard error must show
};

using CommandLineProgram = ShellStart;

TEST_F(CommandLineProgram, PrintingEverySampleEndsByItselfWithAPdfOrAFailingStatus) {
    std::vector<Sample> samples = {
        {WriteCross("plan.qfd"), Outcome::Prints},
        // Any drawing exchange file asks for its paper and whether to scale it automatically.
        {dir + "/line.dxf", Outcome::Prints, IDS_DXF_AUTO_SCALE},
        {dir + "/missing.dxf", Outcome::Fails, IDS_CANNOT_OPEN_FILE},
    };
    dxftest::WriteFileBytes(samples[1].path,
                            dxftest::Dxf("0|SECTION|2|ENTITIES|0|LINE|8|0|10|0|20|0|11|20000|21|"
                                         "15000|0|ENDSEC|0|EOF"));
    std::error_code ec;
    for (const char* corpus :
         {"dxf_reader", "jwc_reader", "xdf_reader", "native_reader", "native_view_reader"})
        for (const auto& entry :
             fs::directory_iterator(std::string(TESSARAY_SOURCE_DIR) + "/fuzz/corpus/" + corpus, ec))
            if (entry.is_regular_file()) samples.push_back({entry.path().string(), Outcome::Either});
    for (const std::string& file : TestDataFiles("dxf", "dxf"))
        samples.push_back({file, Outcome::Either});

    const std::vector<std::string> env = ProgramEnvironment();
    const std::string err = dir + "/stderr.txt";
    const auto run = [&](std::vector<std::string> args) {
        // A hang is killed after two minutes; the samples after it would only hang as well.
        const int status = RunProgram(args, env, std::chrono::seconds(120), err);
        EXPECT_NE(status, -1) << "killed: the print waited for somebody";
        return status;
    };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample& sample = samples[i];
        SCOPED_TRACE(sample.path);
        const std::string pdf = dir + "/out" + std::to_string(i) + ".pdf";
        const int status = run({TESSARAY_PROGRAM, "-pt", sample.path, pdf});
        if (status == -1) return;
        const std::string messages = ReadFile(err);
        if (status == 0) {
            EXPECT_EQ(ReadFile(pdf).substr(0, 4), "%PDF");
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_FALSE(fs::exists(pdf));
            EXPECT_FALSE(messages.empty());
        }
        if (sample.outcome != Outcome::Either) {
            EXPECT_EQ(status, sample.outcome == Outcome::Prints ? 0 : 1) << messages;
        }
        if (sample.message) {
            EXPECT_NE(messages.find(AfxLoadString(sample.message)), std::string::npos) << messages;
        }
    }
    // Printing on the application's printer (a PDF beside the drawing here) fails the same way.
    EXPECT_EQ(run({TESSARAY_PROGRAM, "-p", dir + "/missing.dxf"}), 1);
    EXPECT_NE(ReadFile(err).find(AfxLoadString(IDS_CANNOT_OPEN_FILE)), std::string::npos);
    EXPECT_FALSE(fs::exists(dir + "/missing.pdf"));
}

// Before, a job the server refused ended with 0 and no word, and a queue that asks for a password
// kept the print waiting for a box nobody could see; the toolkit's options and their values named the
// drawing ("Fusion" could not be found).
TEST_F(CommandLineProgram, APrintersJobEndsWithTheServersWord) {
    const FakePrintServer server;
    const struct {
        const char* queue;
        std::vector<std::string> options;  // the toolkit's
        int status;
        std::string told;
    } rows[] = {
        {"office", {"-style", "Fusion", "-platform", "offscreen", "--reverse"}, 0, ""},
        {"quota",
         {"-stylesheet", "dark.qss"},
         1,
         AfxFormatString1(IDS_PRINTER_REFUSES_JOBS, "quota") + " Quota limit reached."},
        {"locked", {"-qwindowtitle", "t"}, 1, AfxFormatString1(IDS_PRINTER_WANTS_PASSWORD, "locked")},
        {"paused", {}, 0, AfxFormatString1(IDS_PRINTER_PAUSED, "paused")},
    };
    const std::string drawing = WriteCross("plan.qfd"), err = dir + "/stderr.txt";
    std::vector<std::string> env = ProgramEnvironment();
    env.push_back("CUPS_SERVER=" + server.Address());
    std::erase(env, "QT_QPA_PLATFORM=offscreen");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.queue);
        const std::size_t jobs = server.Jobs().size();
        std::vector<std::string> args{TESSARAY_PROGRAM};
        args.insert(args.end(), row.options.begin(), row.options.end());
        args.insert(args.end(), {"-pt", drawing, row.queue});
        // Nobody answers a password box here: a print that waits for one is killed.
        EXPECT_EQ(RunProgram(args, env, std::chrono::seconds(60), err), row.status) << ReadFile(err);
        const std::string told = ReadFile(err);
        EXPECT_EQ(told.empty(), row.told.empty()) << told;
        EXPECT_NE(told.find(row.told), std::string::npos) << told;
        const std::vector<FakePrintServer::Job> made = server.Jobs();
        EXPECT_EQ(made.size() > jobs && !made.back().document.empty(), row.status == 0);
    }
}

// Before, a PDF the disk could not hold was reported as printed and the old one was cut; every print
// waited on a print server that never answers, even one into a PDF file; without a display the
// program aborted; and a settings file that is a pipe kept the start waiting for ever.
TEST_F(CommandLineProgram, APdfNeedsNoPrintServerNorDisplayAndIsWrittenWholeOrTold) {
    const std::string drawing = WriteCross("plan.qfd"), pdf = dir + "/out.pdf", err = dir + "/stderr.txt";
    const FakePrintServer mute(FakePrintServer::kMute);
    std::vector<std::string> env = ProgramEnvironment();
    env.push_back("CUPS_SERVER=" + mute.Address());
    std::vector<std::string> headless = env;
    std::erase(headless, "QT_QPA_PLATFORM=offscreen");
    const std::vector<std::string> toPdf = {TESSARAY_PROGRAM, "-pt", drawing, pdf};
    const auto run = [&](const std::vector<std::string>& args, const std::vector<std::string>& environment) {
        return RunProgram(args, environment, std::chrono::seconds(120), err);
    };
    fs::create_directories(config + "/kel-vo");
    ASSERT_EQ(::mkfifo(SettingsFile().c_str(), 0600), 0);
    ASSERT_EQ(run(toPdf, headless), 0) << ReadFile(err);
    // The settings are told unread, and the pipe is left as it was.
    EXPECT_NE(ReadFile(err).find(AfxLoadString(IDS_SETTINGS_NOT_SAVED)), std::string::npos) << ReadFile(err);
    EXPECT_TRUE(fs::is_fifo(SettingsFile()));
    fs::remove(SettingsFile());
    const std::size_t whole = ReadFile(pdf).size();
    EXPECT_EQ(ReadFile(pdf).substr(0, 4), "%PDF");
    EXPECT_FALSE(mute.Asked());

    std::ofstream(pdf, std::ios::trunc) << "old pdf";
    {
        // The program inherits the limit with the signal at its default, which would end it midway
        // unless it ignores the signal itself: its writes past half the PDF must fail as on a full
        // disk. This process writes no file meanwhile.
        rlimit kept{};
        ::getrlimit(RLIMIT_FSIZE, &kept);
        const rlimit half{whole / 2, kept.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &half), 0);
        const int status = run(toPdf, env);
        ::setrlimit(RLIMIT_FSIZE, &kept);
        EXPECT_EQ(status, 1);
    }
    const std::string told = ReadFile(err);
    EXPECT_EQ(told.rfind("tessaray: " + AfxLoadString(IDS_FILE_TOO_LARGE), 0), 0u) << told;
    EXPECT_NE(told.find(pdf), std::string::npos) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_EQ(ReadFile(pdf), "old pdf");
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_FALSE(IsSaveTemporaryOf(pdf, entry.path().filename().string())) << entry.path();

    // The application's printer: the silence is told, and the PDF beside the drawing printed.
    EXPECT_EQ(run({TESSARAY_PROGRAM, "-p", drawing}, env), 0);
    EXPECT_NE(ReadFile(err).find(AfxFormatString1(IDS_PRINTER_NO_ANSWER, mute.Address())), std::string::npos)
        << ReadFile(err);
    EXPECT_EQ(ReadFile(dir + "/plan.pdf").substr(0, 4), "%PDF");
}

}  // namespace
