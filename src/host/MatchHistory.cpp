// SPDX-License-Identifier: MIT
#include "host/MatchHistory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "engine/Settings.h"
#include "host/AppSettings.h"

namespace {

constexpr const char* kLevelNames[HistoryTotals::kLevels] = {"normal", "expert"};
constexpr int kMaxPoints = 100000;
constexpr std::size_t kLineWarnings = 5;

// ---- a strict reader of one flat JSON object

struct JsonValue {
    enum class Type { String, Number, Bool, Other } type = Type::Other;
    std::string text;
    std::int64_t number = 0;
    bool flag = false;
};

class FlatObjectReader {
  public:
    explicit FlatObjectReader(const std::string& text) : s_(text) {}

    // The object's members, or nothing when the text is not one JSON object. Nested objects and arrays
    // (a newer format may have them) are read over and kept as Other.
    std::optional<std::map<std::string, JsonValue>> read() {
        std::map<std::string, JsonValue> members;
        skipSpace();
        if (!take('{')) return std::nullopt;
        skipSpace();
        if (take('}')) return finish(members);
        while (true) {
            skipSpace();
            std::string key;
            if (!readString(key)) return std::nullopt;
            skipSpace();
            if (!take(':')) return std::nullopt;
            skipSpace();
            JsonValue value;
            if (!readValue(value)) return std::nullopt;
            if (!members.emplace(std::move(key), std::move(value)).second) return std::nullopt;
            skipSpace();
            if (take('}')) return finish(members);
            if (!take(',')) return std::nullopt;
        }
    }

  private:
    std::optional<std::map<std::string, JsonValue>> finish(std::map<std::string, JsonValue>& members) {
        skipSpace();
        if (i_ != s_.size()) return std::nullopt;
        return std::move(members);
    }
    void skipSpace() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
    }
    bool take(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool readString(std::string& out) {
        if (!take('"')) return false;
        while (i_ < s_.size()) {
            const char c = s_[i_++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size()) return false;
            const char e = s_[i_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                default:
                    return false;  // no record of ours needs more
            }
        }
        return false;
    }
    bool readNumber(std::int64_t& out) {
        const std::size_t start = i_;
        if (take('-')) {
        }
        const std::size_t digits = i_;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
        const std::size_t count = i_ - digits;
        if (count == 0 || count > 15 || (count > 1 && s_[digits] == '0')) return false;
        out = std::stoll(s_.substr(start, i_ - start));
        return true;
    }
    bool readWord(const char* word) {
        const std::size_t n = std::strlen(word);
        if (s_.compare(i_, n, word) != 0) return false;
        i_ += n;
        return true;
    }
    // An object or an array of a newer format: read over, strings respected.
    bool skipNested() {
        int depth = 0;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '"') {
                std::string ignored;
                if (!readString(ignored)) return false;
                continue;
            }
            ++i_;
            if (c == '{' || c == '[') ++depth;
            if (c == '}' || c == ']') {
                if (--depth == 0) return true;
            }
        }
        return false;
    }
    bool readValue(JsonValue& value) {
        if (i_ >= s_.size()) return false;
        const char c = s_[i_];
        if (c == '"') {
            value.type = JsonValue::Type::String;
            return readString(value.text);
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            value.type = JsonValue::Type::Number;
            return readNumber(value.number);
        }
        if (c == 't' || c == 'f') {
            value.type = JsonValue::Type::Bool;
            value.flag = c == 't';
            return readWord(value.flag ? "true" : "false");
        }
        if (c == '{' || c == '[') return skipNested();
        if (c == 'n') return readWord("null");
        return false;
    }

    const std::string& s_;
    std::size_t i_ = 0;
};

using Members = std::map<std::string, JsonValue>;

bool numberOf(const Members& m, const std::string& key, std::int64_t low, std::int64_t high,
              std::int64_t& out) {
    auto it = m.find(key);
    if (it == m.end() || it->second.type != JsonValue::Type::Number) return false;
    if (it->second.number < low || it->second.number > high) return false;
    out = it->second.number;
    return true;
}

template <class T>
bool intOf(const Members& m, const std::string& key, int low, int high, T& out) {
    std::int64_t v = 0;
    if (!numberOf(m, key, low, high, v)) return false;
    out = static_cast<T>(v);
    return true;
}

const JsonValue* stringOf(const Members& m, const std::string& key) {
    auto it = m.find(key);
    return it != m.end() && it->second.type == JsonValue::Type::String ? &it->second : nullptr;
}

// The fields of a tally, by their names in the file.
struct TallyField {
    const char* name;
    std::int64_t DealTally::*field;
};
constexpr TallyField kTallyFields[] = {
    {"deals", &DealTally::deals},
    {"won", &DealTally::won},
    {"declared", &DealTally::declared},
    {"declaredWon", &DealTally::declaredWon},
    {"defended", &DealTally::defended},
    {"defendedWon", &DealTally::defendedWon},
    {"pointsDeclaring", &DealTally::pointsDeclaring},
    {"pointsDefending", &DealTally::pointsDefending},
    {"matches", &DealTally::matches},
    {"matchesWon", &DealTally::matchesWon},
    {"levelsGained", &DealTally::levelsGained},
    {"levelsLost", &DealTally::levelsLost},
    {"takeBacks", &DealTally::takeBacks},
    {"takeBacksWon", &DealTally::takeBacksWon},
};
constexpr std::int64_t kMaxCount = 999999999999999;

bool parseRecord(const Members& m, DealRecord& d) {
    const std::size_t expected = 11;
    if (m.size() != expected) return false;
    const JsonValue* time = stringOf(m, "time");
    const JsonValue* level = stringOf(m, "level");
    const JsonValue* side = stringOf(m, "ourSide");
    auto take = m.find("takeBack");
    if (time == nullptr || level == nullptr || side == nullptr || take == m.end() ||
        take->second.type != JsonValue::Type::Bool)
        return false;
    if (!history::parseTimeText(time->text, d.time)) return false;
    if (level->text == kLevelNames[0]) {
        d.computerLevel = 0;
    } else if (level->text == kLevelNames[1]) {
        d.computerLevel = 1;
    } else {
        return false;
    }
    d.takeBack = take->second.flag;
    if (!intOf(m, "declarer", 0, 3, d.declarer) || !intOf(m, "points", 0, kMaxPoints, d.points) ||
        !intOf(m, "usBefore", 2, 14, d.usBefore) || !intOf(m, "themBefore", 2, 14, d.themBefore) ||
        !intOf(m, "usAfter", d.usBefore, d.usBefore + 3, d.usAfter) ||
        !intOf(m, "themAfter", d.themBefore, d.themBefore + 3, d.themAfter))
        return false;
    // Only one side goes up, and the side named must be the declarer's.
    if (d.usAfter != d.usBefore && d.themAfter != d.themBefore) return false;
    return side->text == (d.weDeclared() ? "declarer" : "defender");
}

bool parseTotals(const Members& m, HistoryTotals& t) {
    const std::size_t expected = 4 + HistoryTotals::kLevels * std::size(kTallyFields);
    if (m.size() != expected) return false;
    auto flag = m.find("totals");
    if (flag == m.end() || flag->second.type != JsonValue::Type::Bool || !flag->second.flag) return false;
    for (int level = 0; level < HistoryTotals::kLevels; ++level) {
        for (const TallyField& f : kTallyFields) {
            const std::string key = std::string(kLevelNames[level]) + "." + f.name;
            if (!numberOf(m, key, 0, kMaxCount, t.byLevel[level].*f.field)) return false;
        }
    }
    return numberOf(m, "bestStreak", 0, kMaxCount, t.bestStreak) &&
           numberOf(m, "currentStreak", 0, t.bestStreak, t.currentStreak);
}

void syncFolder(const std::filesystem::path& file) {
    const std::string dir = file.has_parent_path() ? file.parent_path().string() : ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

// ---- tallies

void DealTally::add(const DealRecord& d) {
    const bool won = d.weWon();
    ++deals;
    if (won) ++this->won;
    if (d.weDeclared()) {
        ++declared;
        if (won) ++declaredWon;
        pointsDeclaring += d.points;
    } else {
        ++defended;
        if (won) ++defendedWon;
        pointsDefending += d.points;
    }
    if (d.matchOver()) {
        ++matches;
        if (d.usAfter >= 15) ++matchesWon;
    }
    levelsGained += d.usAfter - d.usBefore;
    levelsLost += d.themAfter - d.themBefore;
    if (d.takeBack) {
        ++takeBacks;
        if (won) ++takeBacksWon;
    }
}

DealTally& DealTally::operator+=(const DealTally& o) {
    for (const TallyField& f : kTallyFields) this->*f.field += o.*f.field;
    return *this;
}

void HistoryTotals::add(const DealRecord& d) {
    byLevel[d.computerLevel == 1 ? 1 : 0].add(d);
    currentStreak = d.weWon() ? currentStreak + 1 : 0;
    bestStreak = std::max(bestStreak, currentStreak);
}

DealTally HistoryTotals::all() const {
    DealTally sum;
    for (const DealTally& t : byLevel) sum += t;
    return sum;
}

HistoryTotals MatchHistory::totals() const {
    HistoryTotals t = folded;
    for (const DealRecord& d : deals) t.add(d);
    return t;
}

// ---- the text

namespace history {

std::string timeText(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (::gmtime_r(&t, &tm) == nullptr) return "1970-01-01T00:00:00Z";
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

bool parseTimeText(const std::string& text, std::int64_t& seconds) {
    // Exactly "YYYY-MM-DDTHH:MM:SSZ".
    const char* pattern = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != std::strlen(pattern)) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
    }
    auto num = [&text](std::size_t at, std::size_t n) { return std::stoi(text.substr(at, n)); };
    std::tm tm{};
    tm.tm_year = num(0, 4) - 1900;
    tm.tm_mon = num(5, 2) - 1;
    tm.tm_mday = num(8, 2);
    tm.tm_hour = num(11, 2);
    tm.tm_min = num(14, 2);
    tm.tm_sec = num(17, 2);
    if (tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 ||
        tm.tm_sec > 59)
        return false;
    const std::time_t t = ::timegm(&tm);
    if (t == static_cast<std::time_t>(-1)) return false;
    seconds = static_cast<std::int64_t>(t);
    // A day past the month's end comes back as another text.
    return timeText(seconds) == text;
}

std::string recordLine(const DealRecord& d) {
    auto num = [](const char* key, std::int64_t v) {
        return std::string(",\"") + key + "\":" + std::to_string(v);
    };
    std::string out = "{\"v\":" + std::to_string(kFormatVersion) + ",\"time\":\"" + timeText(d.time) +
                      "\",\"level\":\"" + kLevelNames[d.computerLevel == 1 ? 1 : 0] + "\"";
    out += num("declarer", d.declarer);
    out += std::string(",\"ourSide\":\"") + (d.weDeclared() ? "declarer" : "defender") + "\"";
    out += num("points", d.points) + num("usBefore", d.usBefore) + num("themBefore", d.themBefore) +
           num("usAfter", d.usAfter) + num("themAfter", d.themAfter);
    out += std::string(",\"takeBack\":") + (d.takeBack ? "true" : "false") + "}";
    return out;
}

std::string totalsLine(const HistoryTotals& t) {
    std::string out = "{\"v\":" + std::to_string(kFormatVersion) + ",\"totals\":true";
    for (int level = 0; level < HistoryTotals::kLevels; ++level) {
        for (const TallyField& f : kTallyFields) {
            out += std::string(",\"") + kLevelNames[level] + "." + f.name +
                   "\":" + std::to_string(t.byLevel[level].*f.field);
        }
    }
    out += ",\"bestStreak\":" + std::to_string(t.bestStreak) +
           ",\"currentStreak\":" + std::to_string(t.currentStreak) + "}";
    return out;
}

ParsedLine parseLine(const std::string& line) {
    ParsedLine out;
    std::optional<Members> members = FlatObjectReader(line).read();
    if (!members) return out;
    std::int64_t version = 0;
    if (!numberOf(*members, "v", 1, kMaxCount, version)) return out;
    if (version > kFormatVersion) {
        out.kind = LineKind::Newer;
        return out;
    }
    if (members->count("totals") != 0) {
        if (parseTotals(*members, out.totals)) out.kind = LineKind::Totals;
        return out;
    }
    if (parseRecord(*members, out.deal)) out.kind = LineKind::Record;
    return out;
}

ParsedText parseText(const std::string& text) {
    ParsedText out;
    std::size_t pos = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    int number = 0;
    std::size_t more = 0;
    bool totalsSeen = false;
    std::string where;
    std::string key;  // the line's number and its start: the same for a line cut short and then ended
    auto skip = [&](const std::string& what) {
        ++out.skipped;
        if (out.warnings.size() < kLineWarnings) {
            out.warnings.push_back({key, where + what});
        } else {
            ++more;
        }
    };
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        const bool unended = eol == std::string::npos;
        std::string line = text.substr(pos, unended ? std::string::npos : eol - pos);
        pos = unended ? text.size() : eol + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        where = "line " + std::to_string(number) + " " + engine::shownLine(line, 40);
        key = "line " + std::to_string(number) + " " + line.substr(0, 24);
        if (unended) {
            // The file ends inside this line: a write that stopped half way.
            out.endsInsideLine = true;
            skip(" is cut short; it is skipped and the other deals are kept");
            continue;
        }
        ParsedLine parsed = parseLine(line);
        switch (parsed.kind) {
            case LineKind::Record:
                out.history.deals.push_back(parsed.deal);
                break;
            case LineKind::Totals:
                if (totalsSeen || !out.history.deals.empty()) {
                    skip(" is a second totals line or comes after the deals; it is skipped");
                } else {
                    out.history.folded = parsed.totals;
                    totalsSeen = true;
                }
                break;
            case LineKind::Newer:
                skip(" was written by a newer version of the game; it is skipped");
                break;
            case LineKind::Bad:
                skip(" is not a deal record; it is skipped and the other deals are kept");
                break;
        }
    }
    if (more > 0)
        out.warnings.push_back({"more", std::to_string(more) + " more lines are skipped in the same way"});
    return out;
}

std::string fileText(const MatchHistory& h) {
    std::string out;
    if (h.folded.all().deals > 0) out += totalsLine(h.folded) + "\n";
    for (const DealRecord& d : h.deals) out += recordLine(d) + "\n";
    return out;
}

void foldOldest(MatchHistory& h, std::size_t maxRecords) {
    if (h.deals.size() <= maxRecords) return;
    const std::size_t fold = h.deals.size() - maxRecords;
    for (std::size_t i = 0; i < fold; ++i) h.folded.add(h.deals[i]);
    h.deals.erase(h.deals.begin(), h.deals.begin() + static_cast<std::ptrdiff_t>(fold));
}

}  // namespace history

// ---- the file

MatchHistoryFile::MatchHistoryFile(std::string path, std::size_t maxRecords)
    : path_(std::move(path)), maxRecords_(maxRecords) {}

std::string MatchHistoryFile::pathBeside(const std::string& settingsPath) {
    return (std::filesystem::path(settingsPath).parent_path() / kFileName).string();
}

void MatchHistoryFile::warnOnce(const std::string& text, const std::string& key) {
    const std::string& said = key.empty() ? text : key;
    if (std::find(warned_.begin(), warned_.end(), said) != warned_.end()) return;
    warned_.push_back(said);
    std::fprintf(stderr, "history: %s %s\n", path_.c_str(), text.c_str());
}

MatchHistoryFile::Loaded MatchHistoryFile::load() {
    Loaded out;
    const std::string notWritten = "; the deals of this run are not recorded in it";
    struct stat st {};
    const bool isLink = ::lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    std::string problem;
    const std::string target = engine::followFileLinks(path_, problem);
    if (!problem.empty()) {
        warnOnce(problem + notWritten);
        return out;
    }
    if (isLink && ::lstat(target.c_str(), &st) != 0) {
        warnOnce("is a link that leads to no file" + notWritten);
        return out;
    }
    if (::stat(target.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            out.usable = true;  // no file yet: nothing recorded
            return out;
        }
        warnOnce("cannot be read (" + std::string(std::strerror(errno)) + ")" + notWritten);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        warnOnce("is not a regular file" + notWritten);
        return out;
    }
    const std::string tooLarge = "is larger than " + std::to_string(kMaxFileSize >> 20) + " MB" + notWritten;
    if (static_cast<unsigned long long>(st.st_size) > kMaxFileSize) {
        warnOnce(tooLarge);
        return out;
    }
    int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        warnOnce("cannot be read (" + std::string(std::strerror(errno)) + ")" + notWritten);
        return out;
    }
    std::vector<char> buffer(64 * 1024);
    int readError = 0;
    while (out.text.size() <= kMaxFileSize) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readError = errno;
        if (n <= 0) break;
        out.text.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (readError != 0) {
        out.text.clear();
        warnOnce("cannot be read (" + std::string(std::strerror(readError)) + ")" + notWritten);
        return out;
    }
    if (out.text.size() > kMaxFileSize) {
        out.text.clear();
        warnOnce(tooLarge);
        return out;
    }
    out.parsed = history::parseText(out.text);
    for (const history::LineWarning& w : out.parsed.warnings) warnOnce(w.text, w.key);
    std::string folder;
    if (isLink && !engine::isInsideFolderOf(path_, target, folder)) {
        warnOnce("is a link that leads outside the data folder " + folder +
                 "; it is read, but the deals of this run are not recorded in it");
        return out;
    }
    out.usable = true;
    return out;
}

MatchHistory MatchHistoryFile::read() {
    std::lock_guard<std::mutex> lock(mutex_);
    return load().parsed.history;
}

bool MatchHistoryFile::rewrite(const std::string& target, const Loaded& loaded, const std::string& text) {
    std::filesystem::path file(target);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    auto failed = [this](const char* step, const std::string& name) {
        std::fprintf(stderr, "history: cannot %s %s (%s); %s is unchanged\n", step, name.c_str(),
                     std::strerror(errno), path_.c_str());
        return false;
    };
    struct stat st {};
    const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 0666) : 0644;
    if (loaded.parsed.skipped > 0) {
        // The lines skipped are not written again: the file as it was is kept first.
        std::string copy;
        for (int n = 1; n <= engine::SettingsStore::kMaxDamagedCopies && copy.empty(); ++n) {
            const std::string name = target + ".bad" + (n == 1 ? "" : "." + std::to_string(n));
            int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd < 0 && errno == EEXIST) continue;
            if (fd < 0) return failed("keep a copy in", name);
            const bool ok = engine::writeAll(fd, loaded.text) && ::fsync(fd) == 0;
            ::close(fd);
            if (!ok) {
                ::unlink(name.c_str());
                return failed("keep a copy in", name);
            }
            copy = name;
        }
        if (copy.empty()) {
            errno = EEXIST;
            return failed("keep a copy in", target + ".bad");
        }
        std::fprintf(stderr,
                     "history: %s had lines that could not be read; the file as it was is kept in %s\n",
                     path_.c_str(), copy.c_str());
    }
    std::string temp = target + ".tmp-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return failed("create", temp);
    bool ok = ::fchmod(fd, mode) == 0 && engine::writeAll(fd, text) && ::fsync(fd) == 0;
    const int error = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
        if (!ok) errno = error;
        const bool result = failed("write", temp);
        ::unlink(temp.c_str());
        return result;
    }
    syncFolder(file);
    return true;
}

bool MatchHistoryFile::append(const DealRecord& deal) {
    std::lock_guard<std::mutex> lock(mutex_);
    Loaded loaded = load();
    if (!loaded.usable) return false;
    std::string problem;
    const std::string target = engine::followFileLinks(path_, problem);
    MatchHistory& h = loaded.parsed.history;
    h.deals.push_back(deal);
    if (h.deals.size() > maxRecords_) {
        history::foldOldest(h, maxRecords_);
        return rewrite(target, loaded, history::fileText(h));
    }
    std::filesystem::path file(target);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "history: cannot open %s (%s); the deal is not recorded\n", path_.c_str(),
                     std::strerror(errno));
        return false;
    }
    // A line cut short by an earlier write stays a line of its own.
    const std::string line = (loaded.parsed.endsInsideLine ? "\n" : "") + history::recordLine(deal) + "\n";
    const bool ok = engine::writeAll(fd, line) && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!ok) {
        std::fprintf(stderr, "history: cannot write %s (%s); the deal is not recorded\n", path_.c_str(),
                     std::strerror(error));
        return false;
    }
    syncFolder(file);
    return true;
}

bool MatchHistoryFile::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    Loaded loaded = load();
    if (!loaded.usable) return false;
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0) return true;  // nothing recorded yet
    std::string problem;
    return rewrite(engine::followFileLinks(path_, problem), loaded, "");
}

MatchHistoryFile& appMatchHistory() {
    // One file object per path, kept for the process: a page may still hold one while a test swaps
    // the settings.
    static std::mutex lock;
    static auto* files = new std::map<std::string, std::unique_ptr<MatchHistoryFile>>();
    const std::string path = MatchHistoryFile::pathBeside(appSettings().getPath());
    std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<MatchHistoryFile>& file = (*files)[path];
    if (!file) file = std::make_unique<MatchHistoryFile>(path);
    return *file;
}
