// SPDX-License-Identifier: MIT
#include "app/shell/ProgramOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Accepts plain digits alone. The whole text must be used up, so "12a" fails, as does a number too
// large for an int. The value may already be written when this returns false, so callers must
// check the result first.
bool parseInt(const std::string& text, int& value) {
    if (text.empty() || text[0] == '+' || text[0] == '-') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseSeconds(const std::string& text, double& value) {
    if (text.empty() || text[0] == '+' || text[0] == '-') return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan", which the finite test turns away. Zero is refused because
    // runShengji takes a quitAfter of 0 as no time limit. The upper bound is one day.
    return end == text.c_str() + text.size() && std::isfinite(value) && value > 0 && value <= 86400;
}

// Starts from fresh options, so whatever was parsed before the error is dropped along with it.
ParsedOptions failure(std::string message) {
    ParsedOptions parsed;
    parsed.error = std::move(message) + " (shengji --help lists the options)";
    return parsed;
}

}  // namespace

// Serves both the command line and the remembered size; a remembered 0x0 fails the range test and
// the caller falls back to its default. "1280x720" splits into "1280" and "720", while a second x
// stays in the height and fails there.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0;
    int h = 0;
    if (!parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h)) return false;
    if (w < kMinWindowWidth || h < kMinWindowHeight || w > kMaxWindowSide || h > kMaxWindowSide) return false;
    // Written after every check has passed, so a refused text leaves the caller's values alone.
    width = w;
    height = h;
    return true;
}

ParsedOptions parseProgramOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    ProgramOptions& o = parsed.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        if (name.rfind("--", 0) == 0) {
            std::size_t eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                inlineValue = true;
            }
        }
        const bool takesValue = name == "--data-dir" || name == "--window" || name == "--quit-after" ||
                                name == "--lang" || name == "--replay";
        if (takesValue && !inlineValue) {
            if (i + 1 >= args.size()) return failure("shengji: " + name + " needs a value");
            value = args[++i];
        } else if (!takesValue && inlineValue) {
            return failure("shengji: " + name + " takes no value");
        }

        if (name == "--data-dir") {
            if (value.empty()) return failure("shengji: --data-dir needs a folder");
            o.dataDir = value;
        } else if (name == "--window") {
            if (!parseWindowSize(value, o.windowWidth, o.windowHeight)) {
                return failure("shengji: --window takes WIDTHxHEIGHT, from " +
                               std::to_string(kMinWindowWidth) + "x" + std::to_string(kMinWindowHeight) +
                               " to " + std::to_string(kMaxWindowSide) + "x" +
                               std::to_string(kMaxWindowSide) + ", not \"" + value + "\"");
            }
        } else if (name == "--quit-after") {
            if (!parseSeconds(value, o.quitAfter)) {
                return failure("shengji: --quit-after takes seconds above 0, up to 86400, not \"" + value +
                               "\"");
            }
        } else if (name == "--lang") {
            o.language = parseLanguageName(value);
            if (!o.language) return failure("shengji: --lang takes zh or en, not \"" + value + "\"");
        } else if (name == "--replay") {
            if (value.empty()) return failure("shengji: --replay needs a file");
            o.replayFile = value;
        } else if (name == "--software") {
            o.software = true;
        } else if (name == "--offscreen") {
            o.offscreen = true;
        } else if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--version") {
            o.version = true;
        } else if (name == "--stats") {
            o.stats = true;
        } else if (name == "--json") {
            o.json = true;
        } else {
            return failure("shengji: unknown option \"" + args[i] + "\"");
        }
    }
    if (o.json && !o.stats) return failure("shengji: --json goes with --stats");
    parsed.ok = true;
    return parsed;
}

std::string programUsage() {
    return programUsage(languageFromLocale([](const char* name) { return std::getenv(name); }));
}

std::string programUsage(Language language) {
    if (language == Language::Chinese) {
        return "用法: shengji [--data-dir 目录] [--window 宽x高] [--software] [--offscreen]\n"
               "              [--quit-after 秒] [--lang zh|en] [--help] [--version]\n"
               "      shengji [--data-dir 目录] --stats [--json]\n"
               "      shengji [--data-dir 目录] --replay 文件\n"
               "\n"
               "升级（八十分）：一人对三个电脑座位的纸牌游戏。\n"
               "\n"
               "  --data-dir 目录   设置（级别、声音、同意）存在 目录/settings.txt\n"
               "  --window 宽x高    窗口按此像素大小打开（否则用上次的大小）\n"
               "  --software        不用显卡绘制\n"
               "  --offscreen       不用显示器，在看不见的窗口里运行（也可用\n"
               "                    SHENGJI_OFFSCREEN=1 或 SDL_VIDEODRIVER=offscreen）；没有它\n"
               "                    又没有 DISPLAY 或 WAYLAND_DISPLAY 时游戏不会启动\n"
               "  --quit-after 秒   若干秒后自行关闭，如同按窗口的关闭按钮，不询问\n"
               "                    （测试和计时用）\n"
               "  --lang zh|en      本次运行的语言：中文或英文（否则按设置，再按\n"
               "                    LC_ALL、LC_MESSAGES、LANG）\n"
               "  --stats           打印已打牌局的统计（目录/history.jsonl）后结束，\n"
               "                    不开窗口；加 --json 打印为一个 JSON 对象\n"
               "  --replay 文件     只读地逐墩查看一局的记录（未打完或最近一局在\n"
               "                    目录/deal.jsonl），左右方向键前后翻\n"
               "  --help            显示本说明\n"
               "  --version         显示版本\n"
               "\n"
               "按键：F11 切换全屏，Esc 离开牌桌或游戏。\n"
               "SIGTERM、SIGINT 和 SIGHUP 如同关闭窗口一样结束游戏，不询问；窗口被外部\n"
               "拿走（被销毁或 X 服务器消失）时也一样；设置都会保留，退出码为 0。\n"
               "退出码：0 正常结束，1 游戏无法启动，2 命令行有误。\n"
               "资源依次在构建目录中程序旁、安装的 share/shengji、$SHENGJI_ASSET_DIR 中查找。\n";
    }
    return "usage: shengji [--data-dir DIR] [--window WxH] [--software] [--offscreen]\n"
           "               [--quit-after S] [--lang zh|en] [--help] [--version]\n"
           "       shengji [--data-dir DIR] --stats [--json]\n"
           "       shengji [--data-dir DIR] --replay FILE\n"
           "\n"
           "Shengji (升级), the card game, for one player and three computer seats.\n"
           "\n"
           "  --data-dir DIR   keep the settings (levels, sound, consent) in DIR/settings.txt\n"
           "  --window WxH     open the window at this size in pixels (else the size it had last)\n"
           "  --software       draw without the graphics card\n"
           "  --offscreen      run without a display, in a window nobody sees (also\n"
           "                   SHENGJI_OFFSCREEN=1 or SDL_VIDEODRIVER=offscreen); without\n"
           "                   it and without DISPLAY or WAYLAND_DISPLAY the game does not start\n"
           "  --quit-after S   close the game by itself after S seconds, as the window's close\n"
           "                   button would, without asking (tests and timings)\n"
           "  --lang zh|en     the language of this run: Chinese or English (else the\n"
           "                   setting, then LC_ALL, LC_MESSAGES, LANG)\n"
           "  --stats          print the statistics of the deals played (DIR/history.jsonl)\n"
           "                   and end, without a window; --json prints them as one JSON object\n"
           "  --replay FILE    show a deal's record (the unfinished or last deal is DIR/deal.jsonl)\n"
           "                   read-only, trick by trick: Right and Left step\n"
           "  --help           show this text\n"
           "  --version        show the version\n"
           "\n"
           "Keys: F11 switches full screen, Escape leaves the table or the game.\n"
           "SIGTERM, SIGINT and SIGHUP end the game as a close of the window does, without\n"
           "asking, and so does the window taken away from outside (destroyed, or the X server\n"
           "gone); the settings are kept and the exit code is 0.\n"
           "Exit codes: 0 a normal end, 1 the game could not start, 2 a bad command line.\n"
           "Assets are looked for next to the program in its build tree, in the installed\n"
           "share/shengji, then in $SHENGJI_ASSET_DIR.\n";
}

bool offscreenAsked(const ProgramOptions& options, const std::function<const char*(const char*)>& getenv) {
    if (options.offscreen) return true;
    const char* own = getenv("SHENGJI_OFFSCREEN");
    if (own != nullptr && std::string(own) == "1") return true;
    const char* driver = getenv("SDL_VIDEODRIVER");
    return driver != nullptr && std::string(driver) == "offscreen";
}

bool displayPresent(const std::function<const char*(const char*)>& getenv) {
    auto set = [&getenv](const char* name) {
        const char* value = getenv(name);
        return value != nullptr && value[0] != '\0';
    };
    if (set("DISPLAY") || set("WAYLAND_DISPLAY")) return true;
    // A driver the user named that needs no display server (the console's, say): their choice.
    const char* driver = getenv("SDL_VIDEODRIVER");
    if (driver == nullptr) return false;
    const std::string named = driver;
    return !named.empty() && named != "x11" && named != "wayland";
}

// The order is the search order, as findAssetDir takes the first match: build tree, installed copy
// relative to the program, fixed install folder, then the environment variable. The variable
// therefore counts when none of the earlier places holds the assets.
std::vector<std::string> assetCandidates(const std::string& executableDir, const char* assetDirVariable) {
    std::vector<std::string> out;
    auto add = [&out](const fs::path& p) {
        if (p.empty()) return;
        // Tidies the text without touching the disk, so different spellings of a folder compare
        // equal: "/opt/bin/../share/shengji/" becomes "/opt/share/shengji". The length test keeps
        // the root folder "/" whole.
        std::string s = p.lexically_normal().string();
        if (s.size() > 1 && s.back() == '/') s.pop_back();
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    };
    const fs::path exe(executableDir);
    const std::string fromBuild = shell::buildAssetDirFromExecutable();
    const std::string fromInstall = shell::installAssetDirFromExecutable();
    if (!executableDir.empty() && !fromBuild.empty()) add(exe / fromBuild);
    if (!executableDir.empty() && !fromInstall.empty()) add(exe / fromInstall);
    add(shell::installAssetDir());
    if (assetDirVariable != nullptr && assetDirVariable[0] != '\0') add(assetDirVariable);
    return out;
}

bool holdsAssets(const std::string& dir) {
    std::error_code ec;
    // One sample file from each of three folders stands for the full set. The error code keeps a
    // missing or unreadable folder from throwing; it just counts as no match.
    for (const char* file : {"images/readyBg.png", "cards/card.png", "fonts/strings.xml"}) {
        if (!fs::is_regular_file(fs::path(dir) / file, ec)) return false;
    }
    return true;
}

std::string findAssetDir(const std::vector<std::string>& candidates) {
    for (const std::string& dir : candidates) {
        if (holdsAssets(dir)) return dir;
    }
    return "";
}

std::string executableDir(const char* argv0) {
    std::error_code ec;
    // Linux's link to the running program works however it was started. The fallback resolves
    // argv[0] against the working directory, so it depends on where the program was launched.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0 != nullptr && argv0[0] != '\0') {
        ec.clear();
        self = fs::absolute(argv0, ec);
    }
    // Reached with an error when the link cannot be read and argv[0] is absent or cannot be
    // resolved; the search then starts from the working directory.
    if (ec || self.empty()) return ".";
    return self.parent_path().string();
}
