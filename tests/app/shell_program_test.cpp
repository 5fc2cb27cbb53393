// SPDX-License-Identifier: MIT
// The `shengji` program: its command line, where it looks for its assets, and the program itself run
// as a child process (exit codes, messages, the data-folder lock, SIGTERM).
#include <chrono>
#include <fstream>
#include <thread>

#include "app/shell/ProgramOptions.h"
#include "engine/Settings.h"
#include "shell_child.h"
#include "shell_fixture.h"

namespace fs = std::filesystem;
using shelltest::Child;
using shelltest::ChildRun;
using shelltest::TempDir;

namespace {

// ---- the command line

struct OptionsCase {
    const char* name;
    std::vector<std::string> args;
    bool ok;
    std::string errorPart;  // a piece of the message when not ok
    // Compared only when `ok` is true. A refused case returns after its message checks, so the
    // table leaves this at its defaults there.
    ProgramOptions expected;
};

// Starts from default options and lets the case change only what its command line should change.
// As the test compares the untouched fields too, an option that wrongly altered one of them would
// fail the case.
ProgramOptions with(const std::function<void(ProgramOptions&)>& set) {
    ProgramOptions o;
    set(o);
    return o;
}

class CommandLine : public testing::TestWithParam<OptionsCase> {};

TEST_P(CommandLine, IsReadOrRefusedInOneLine) {
    const OptionsCase& c = GetParam();
    ParsedOptions parsed = parseProgramOptions(c.args);
    ASSERT_EQ(parsed.ok, c.ok) << parsed.error;
    if (!c.ok) {
        EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << "one line";
        return;
    }
    const ProgramOptions& o = parsed.options;
    EXPECT_EQ(o.dataDir, c.expected.dataDir);
    EXPECT_EQ(o.windowWidth, c.expected.windowWidth);
    EXPECT_EQ(o.windowHeight, c.expected.windowHeight);
    EXPECT_EQ(o.software, c.expected.software);
    EXPECT_EQ(o.offscreen, c.expected.offscreen);
    EXPECT_EQ(o.help, c.expected.help);
    EXPECT_EQ(o.version, c.expected.version);
    EXPECT_DOUBLE_EQ(o.quitAfter, c.expected.quitAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    testing::Values(
        OptionsCase{"none", {}, true, "", {}},
        OptionsCase{"everything",
                    {"--data-dir", "/tmp/d", "--window", "1600x900", "--software", "--quit-after", "2.5"},
                    true,
                    "",
                    with([](ProgramOptions& o) {
                        o.dataDir = "/tmp/d";
                        o.windowWidth = 1600;
                        o.windowHeight = 900;
                        o.software = true;
                        o.quitAfter = 2.5;
                    })},
        OptionsCase{
            "equalsForm", {"--data-dir=/x y", "--window=800X600"}, true, "", with([](ProgramOptions& o) {
                o.dataDir = "/x y";
                o.windowWidth = 800;
                o.windowHeight = 600;
            })},
        OptionsCase{
            "offscreen", {"--offscreen"}, true, "", with([](ProgramOptions& o) { o.offscreen = true; })},
        OptionsCase{"offscreenWithValue", {"--offscreen=1"}, false, "--offscreen takes no value", {}},
        OptionsCase{"help", {"--help"}, true, "", with([](ProgramOptions& o) { o.help = true; })},
        OptionsCase{"shortHelp", {"-h"}, true, "", with([](ProgramOptions& o) { o.help = true; })},
        OptionsCase{"version", {"--version"}, true, "", with([](ProgramOptions& o) { o.version = true; })},
        OptionsCase{"unknown", {"--fullscreen"}, false, "unknown option \"--fullscreen\"", {}},
        OptionsCase{"positional", {"table"}, false, "unknown option \"table\"", {}},
        OptionsCase{"dataDirMissingValue", {"--data-dir"}, false, "--data-dir needs a value", {}},
        OptionsCase{"dataDirEmpty", {"--data-dir="}, false, "--data-dir needs a folder", {}},
        OptionsCase{"windowMissingValue", {"--software", "--window"}, false, "--window needs a value", {}},
        OptionsCase{"windowNoX", {"--window", "1280"}, false, "not \"1280\"", {}},
        OptionsCase{"windowTooSmall", {"--window", "100x100"}, false, "not \"100x100\"", {}},
        OptionsCase{"windowTooLarge", {"--window", "20000x900"}, false, "not \"20000x900\"", {}},
        OptionsCase{"windowSigned", {"--window", "+800x-600"}, false, "--window takes", {}},
        OptionsCase{"windowTrailing", {"--window", "800x600px"}, false, "--window takes", {}},
        OptionsCase{"windowOverflow", {"--window", "99999999999x600"}, false, "--window takes", {}},
        OptionsCase{"flagWithValue", {"--software=yes"}, false, "--software takes no value", {}},
        OptionsCase{"quitAfterZero", {"--quit-after", "0"}, false, "--quit-after takes", {}},
        OptionsCase{"quitAfterNotANumber", {"--quit-after", "soon"}, false, "--quit-after takes", {}},
        OptionsCase{"quitAfterInfinite", {"--quit-after", "inf"}, false, "--quit-after takes", {}}),
    [](const testing::TestParamInfo<OptionsCase>& info) { return std::string(info.param.name); });

// ---- where the assets are looked for

void makeAssetTree(const fs::path& dir) {
    // The folders are made first because opening an output stream does not create them. One byte
    // is enough: the tests look at whether the markers are there, not at what they hold.
    for (const char* file : {"images/readyBg.png", "cards/card.png", "fonts/strings.xml"}) {
        fs::create_directories((dir / file).parent_path());
        std::ofstream(dir / file) << "x";
    }
}

TEST(AssetSearch, BuildTreeThenInstalledTreeThenTheVariable) {
    std::vector<std::string> places = assetCandidates("/opt/game/bin", "/env/assets");
    // Stops the test here if the list is short, because the lines below index it and take its last
    // element.
    ASSERT_GE(places.size(), 3u);
    EXPECT_EQ(places.back(), "/env/assets");
    // `lexically_normal` folds ".." in the text without looking at the disk, so
    // "/opt/game/bin/../share/shengji" becomes "/opt/game/share/shengji" although no such folder
    // need exist.
    const std::string fromBuild =
        (fs::path("/opt/game/bin") / shell::buildAssetDirFromExecutable()).lexically_normal().string();
    const std::string fromInstall =
        (fs::path("/opt/game/bin") / "../share/shengji").lexically_normal().string();
    EXPECT_EQ(places[0], fromBuild);
    EXPECT_EQ(places[1], "/opt/game/share/shengji");
    EXPECT_NE(std::find(places.begin(), places.end(), shell::installAssetDir()), places.end());
    EXPECT_EQ(fromInstall, places[1]);

    // No variable, or an empty one: not a place.
    EXPECT_EQ(assetCandidates("/opt/game/bin", nullptr).size(), places.size() - 1);
    EXPECT_EQ(assetCandidates("/opt/game/bin", "").size(), places.size() - 1);
    // The same folder twice is tried once.
    std::vector<std::string> again = assetCandidates("/opt/game/bin", "/opt/game/share/shengji/");
    // The variable names the installed tree with a trailing slash, so this count is 1 only if the
    // spellings are brought to one form before duplicates are dropped.
    EXPECT_EQ(std::count(again.begin(), again.end(), "/opt/game/share/shengji"), 1);
}

TEST(AssetSearch, TheFirstFolderHoldingEveryMarkerWins) {
    TempDir dir;
    const fs::path partial = fs::path(dir.path()) / "partial";
    const fs::path whole = fs::path(dir.path()) / "whole";
    const fs::path second = fs::path(dir.path()) / "second";
    makeAssetTree(partial);
    // Leaves two of the three markers, so a search content with some of them would wrongly stop at
    // this folder.
    fs::remove(partial / "fonts/strings.xml");
    makeAssetTree(whole);
    makeAssetTree(second);
    EXPECT_FALSE(holdsAssets(partial.string()));
    EXPECT_TRUE(holdsAssets(whole.string()));
    // Passes over a missing folder and an incomplete one, then takes `whole` although `second` is
    // just as complete: the order of the list decides.
    EXPECT_EQ(findAssetDir({"/nowhere", partial.string(), whole.string(), second.string()}), whole.string());
    EXPECT_EQ(findAssetDir({"/nowhere", partial.string()}), "");
    EXPECT_EQ(findAssetDir({}), "");
    // A marker that is a folder does not count.
    fs::remove(whole / "cards/card.png");
    // Puts a folder under the name of the removed image. The path exists again, so a plain
    // existence check would accept it.
    fs::create_directories(whole / "cards/card.png");
    EXPECT_FALSE(holdsAssets(whole.string()));
}

// ---- the program, run

// No display for the child: it is asked to run off-screen, and its window is opened by the offscreen
// driver.
const shelltest::EnvChanges kNoDisplay = {
    {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"SHENGJI_OFFSCREEN", "1"}};

// The additions go after the three removals. `changedEnvironment` drops inherited entries of those
// names and appends only non-empty values, so a caller that passes, say, SDL_VIDEODRIVER with a
// value still gets it set.
shelltest::EnvChanges noDisplay(const shelltest::EnvChanges& more = {}) {
    shelltest::EnvChanges env = kNoDisplay;
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

// Runs to the end under the default limit of `wait`, two minutes; a child killed there reports 128
// + 9 = 137. If the program cannot be started, the expectation fails but the function goes on and
// returns status -1 with empty output.
ChildRun runProgram(const std::vector<std::string>& args, const shelltest::EnvChanges& env = {},
                    const std::string& program = SHENGJI_PROGRAM) {
    Child child(program, args, noDisplay(env));
    EXPECT_TRUE(child.started()) << program;
    return child.wait();
}

// Counts line ends, not pieces of text: "a\nb" gives 1 and a message without a final newline gives
// 0. A check for one line therefore also demands that the line is ended.
std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Program, VersionAndHelp) {
    ChildRun version = runProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, programVersion() + "\n");
    // `rfind` with position 0 can match only at the very start, which makes it a prefix test.
    EXPECT_EQ(version.out.rfind("shengji ", 0), 0u);
    ChildRun help = runProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, programUsage());
    EXPECT_TRUE(help.err.empty()) << help.err;
}

TEST(Program, ABadOptionIsOneLineAndExitCode2) {
    // The first list names its type so that the loop can deduce the element type for the bare
    // braces after it. The failure message reads `args[0]`, so no list here may be empty.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--bogus"}, {"--window", "12x12"}, {"--data-dir"}, {"extra"}}) {
        ChildRun run = runProgram(args);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_EQ(lines(run.err), 1u) << run.err;
        EXPECT_EQ(run.err.rfind("shengji: ", 0), 0u) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

TEST(Program, WithoutAssetsItNamesThePlacesTriedAndExits1) {
    // The install folder is one of the places searched whatever the program's own folder is. With
    // the game installed there, the program would find its assets and this start could not fail.
    if (holdsAssets(shell::installAssetDir()))
        GTEST_SKIP() << "the game is installed under " << shell::installAssetDir();
    // A link of the program deep in a scratch folder: its own folder leads to no asset tree.
    TempDir dir(fs::path(SHENGJI_PROGRAM).parent_path().string());
    // The scratch folder lies beside the program, normally on the same file system, which a hard
    // link needs. The extra levels keep paths relative to the executable from reaching the real
    // build tree.
    const fs::path deep = fs::path(dir.path()) / "a" / "b" / "c";
    fs::create_directories(deep);
    const fs::path program = deep / "shengji";
    std::error_code ec;
    fs::create_hard_link(SHENGJI_PROGRAM, program, ec);
    // The copy is the fallback where links are refused. It reuses `ec` and clears it on success,
    // so the assertion below judges whichever step came last.
    if (ec) fs::copy_file(SHENGJI_PROGRAM, program, ec);
    ASSERT_FALSE(ec) << ec.message();
    // The folder exists but holds no markers, so the place named by the variable is turned down
    // for its contents and not for being absent.
    const std::string empty = dir.file("empty");
    fs::create_directories(empty);

    ChildRun run =
        runProgram({"--data-dir", dir.file("data")}, {{"SHENGJI_ASSET_DIR", empty}}, program.string());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines(run.err), 1u) << run.err;
    // Builds the expected places with the search's own function, from the linked program's folder
    // and the same variable, so the list cannot drift from the one the program tried.
    for (const std::string& place : assetCandidates(deep.string(), empty.c_str())) {
        EXPECT_NE(run.err.find(place), std::string::npos) << place << " in " << run.err;
    }
    EXPECT_FALSE(fs::exists(dir.file("data/settings.txt"))) << "nothing written when the game cannot start";
}

TEST(Program, ASecondCopyOnTheSameDataFolderStops) {
    TempDir dir;
    std::string error;
    // The test process itself plays the first copy and holds the lock until the end of the scope.
    // Being declared after `dir`, the lock is released before the folder is removed.
    auto lock = engine::DataFolderLock::acquire(dir.path(), &error);
    ASSERT_NE(lock, nullptr) << error;
    // The time limit matters only if the lock fails to stop the child: the run then ends by itself
    // after five seconds and the status check reports it.
    ChildRun run = runProgram({"--data-dir", dir.path(), "--software", "--quit-after", "5"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("already running"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(dir.path()), std::string::npos) << run.err;
}

// Reads the settings file as the next launch would.
int stored(const std::string& folder, const std::string& key) {
    // Opens a store of its own for each read, so the value comes from the file. -1 stands for a
    // missing key; callers read after the child has ended, when it no longer writes.
    return engine::SettingsStore((fs::path(folder) / "settings.txt").string()).getInteger(key, -1);
}

TEST(Program, AShortRunEndsCleanlyAndRemembersTheWindow) {
    TempDir dir;
    ChildRun run =
        runProgram({"--data-dir", dir.path(), "--software", "--window", "1000x700", "--quit-after", "0.3"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(stored(dir.path(), "WindowWidth"), 1000);
    EXPECT_EQ(stored(dir.path(), "WindowHeight"), 700);
    EXPECT_EQ(stored(dir.path(), "WindowFullscreen"), 0);
    EXPECT_EQ(stored(dir.path(), "UserAgreed"), -1) << "nobody accepted anything";

    // The next launch takes the remembered size; a broken one falls back to 1280 x 720.
    ChildRun again = runProgram({"--data-dir", dir.path(), "--software", "--quit-after", "0.2"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(stored(dir.path(), "WindowWidth"), 1000);
    // Breaks only the width and leaves the height at 700. Finding 720 afterwards shows that the
    // pair is replaced as a whole, not just the bad half.
    engine::SettingsStore((fs::path(dir.path()) / "settings.txt").string()).setInteger("WindowWidth", -5);
    ChildRun broken = runProgram({"--data-dir", dir.path(), "--software", "--quit-after", "0.2"});
    EXPECT_EQ(broken.status, 0) << broken.err;
    EXPECT_EQ(stored(dir.path(), "WindowWidth"), 1280);
    EXPECT_EQ(stored(dir.path(), "WindowHeight"), 720);
}

// SIGTERM, SIGINT and SIGHUP (the terminal closed) end the game in order, with 0.
class EndSignal : public testing::TestWithParam<int> {};

TEST_P(EndSignal, EndsTheGameWithExitCode0) {
    TempDir dir;
    Child child(SHENGJI_PROGRAM, {"--data-dir", dir.path(), "--software"}, noDisplay());
    ASSERT_TRUE(child.started());
    // The lock file appears once the program is past its start, where the signal is held for the
    // window's handler.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(dir.file("instance.lock")) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the next look, not a guess
    }
    ASSERT_TRUE(fs::exists(dir.file("instance.lock")));
    child.signal(GetParam());
    ChildRun run = child.wait();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(stored(dir.path(), "WindowWidth"), 1280) << "the window was remembered on the way out";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

// Without a display the game says so in one line and does not start, unless running off-screen was
// asked for: by the option, by SHENGJI_OFFSCREEN=1, or by the window system's own variable.
TEST(Program, WithoutADisplayItSaysSoUnlessOffscreenWasAsked) {
    const shelltest::EnvChanges none = {
        {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"SHENGJI_OFFSCREEN", ""}};
    for (const shelltest::EnvChanges& env : {none, shelltest::EnvChanges{{"DISPLAY", ""},
                                                                         {"WAYLAND_DISPLAY", ""},
                                                                         {"SDL_VIDEODRIVER", ""},
                                                                         {"SHENGJI_OFFSCREEN", "0"}}}) {
        TempDir dir;
        Child child(SHENGJI_PROGRAM, {"--data-dir", dir.path(), "--software", "--quit-after", "0.3"}, env);
        ChildRun run = child.wait();
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, std::string(kNoDisplayMessage) + "\n");
        EXPECT_FALSE(fs::exists(dir.file("settings.txt"))) << "nothing written";
    }
    struct Asked {
        const char* name;
        std::vector<std::string> args;
        shelltest::EnvChanges env;
    };
    for (const Asked& asked :
         {Asked{"option", {"--offscreen"}, {}}, Asked{"variable", {}, {{"SHENGJI_OFFSCREEN", "1"}}},
          Asked{"driver", {}, {{"SDL_VIDEODRIVER", "offscreen"}}}}) {
        TempDir dir;
        std::vector<std::string> args = {"--data-dir", dir.path(), "--software", "--quit-after", "0.3"};
        args.insert(args.end(), asked.args.begin(), asked.args.end());
        shelltest::EnvChanges env = none;
        for (const auto& change : asked.env) {
            for (auto& e : env) {
                if (e.first == change.first) e.second = change.second;
            }
        }
        Child child(SHENGJI_PROGRAM, args, env);
        ChildRun run = child.wait();
        EXPECT_EQ(run.status, 0) << asked.name << ": " << run.err;
        EXPECT_EQ(stored(dir.path(), "WindowWidth"), 1280) << asked.name;
    }
}

// A standard error that nobody reads any more (its pipe's reading end closed) costs the game its
// messages, not its life: a refused command line still ends with 2, and a game that warns as it
// starts (a settings file it cannot read) still runs and ends with 0.
TEST(Program, AClosedStandardErrorDoesNotKillTheGame) {
    {
        Child child(SHENGJI_PROGRAM, {"--bogus"}, noDisplay(), shelltest::ErrorStream::Broken);
        ASSERT_TRUE(child.started());
        EXPECT_EQ(child.wait().status, 2) << "not 128 + SIGPIPE";
    }
    TempDir dir;
    std::ofstream(dir.file("settings.txt")) << "this is not a settings file\n\x01\x02\n";
    Child child(SHENGJI_PROGRAM, {"--data-dir", dir.path(), "--software", "--quit-after", "0.3"}, noDisplay(),
                shelltest::ErrorStream::Broken);
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.wait().status, 0) << "not 128 + SIGPIPE";
}

}  // namespace
