// SPDX-License-Identifier: MIT
// The engine tools as built: each run keeps its images in a folder of its own that is gone at exit,
// and a failure (a full disk, a missing temporary folder) is a message and exit code 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "common/ProgramRun.h"

namespace {

using commontest::ProgramRun;
using commontest::TempDir;

// Runs `program args` in the scratch folder with TMPDIR set to `tmpdir`.
ProgramRun runTool(const TempDir& scratch, const std::string& program, const std::vector<std::string>& args,
                   const std::string& tmpdir) {
    commontest::RunOptions options;
    options.workingDir = scratch.path();
    options.env = {{"TMPDIR", tmpdir}};
    return commontest::runCommand(program, args, options);
}

TEST(EngineDemoTest, AHeadlessRunWritesTheFrameAndLeavesNoFolderBehind) {
    TempDir scratch;
    const std::string tmp = scratch.file("tmp");
    std::filesystem::create_directory(tmp);
    const std::string png = scratch.file("frame.png");
    ProgramRun run = runTool(scratch, ENGINE_DEMO_PATH, {"--headless", png}, tmp);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("wrote " + png), std::string::npos) << run.out;
    EXPECT_EQ(engine::Image::load(png, nullptr).width, 1280);
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

struct DemoFailure {
    const char* what;
    std::string args;
    std::string tmpdir;  // relative to the scratch folder
    const char* reason;  // words of the message
};

TEST(EngineDemoTest, AFailureIsAMessageAndExitCode1) {
    const std::vector<DemoFailure> cases = {
        {"the frame on a full disk", "--headless /dev/full", "tmp", "No space left on device"},
        {"the frame into a missing folder", "--headless missing/frame.png", "tmp",
         "No such file or directory"},
        {"TMPDIR naming a missing folder", "--headless frame.png", "absent", "absent"},
    };
    for (const auto& c : cases) {
        TempDir scratch;
        std::filesystem::create_directory(scratch.file("tmp"));
        ProgramRun run =
            runTool(scratch, ENGINE_DEMO_PATH, commontest::words(c.args), scratch.file(c.tmpdir));
        EXPECT_EQ(run.code, 1) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(run.err.find("terminate"), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(run.out.find("wrote"), std::string::npos) << c.what << ": " << run.out;
        EXPECT_TRUE(std::filesystem::is_empty(scratch.file("tmp"))) << c.what;
    }
}

#ifdef ENGINE_BENCH_PATH
TEST(EngineBenchTest, ItsFolderIsGoneAtExitAndAMissingTemporaryFolderIsExitCode1) {
    TempDir scratch;
    const std::string tmp = scratch.file("tmp");
    std::filesystem::create_directory(tmp);
    ProgramRun run = runTool(scratch, ENGINE_BENCH_PATH, {"--benchmark_filter=NoSuchBenchmark"}, tmp);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(tmp));

    run = runTool(scratch, ENGINE_BENCH_PATH, {"--benchmark_filter=NoSuchBenchmark"}, scratch.file("absent"));
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_NE(run.err.find("absent"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("terminate"), std::string::npos) << run.err;
}
#endif

}  // namespace
