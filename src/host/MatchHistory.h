// SPDX-License-Identifier: MIT
// The history of the match: one record per finished deal, kept in "history.jsonl" in the data folder
// beside the settings file, one JSON object a line, and what the statistics make of it.
//
// The file holds at most `kMaxRecords` deals, the newest; when a deal more comes, the oldest is
// folded into a totals line at the top, so the figures still count every deal ever played (the chart
// and the streaks read the deals kept). Each deal is written and flushed to disk as it ends.
//
// Reading is tolerant: a line cut short by a write that stopped half way, a line that is not a
// record, or a record of a newer format is skipped with one warning (five at most, then one line for
// the rest); the other deals are kept. The file is the player's record, so it is never lost:
//   - a file that cannot be read (permissions, an I/O error, not a regular file, larger than
//     `kMaxFileSize`) is never written during the run; the deals of the run are not recorded;
//   - a file with skipped lines is copied once as it was to "<file>.bad" (".bad.2" and on) before it
//     is rewritten (to fold old deals into the totals, or on a reset); appending leaves the lines;
//   - a link is followed to read it and written through only when it leads to a file inside the data
//     folder, as the settings file is; anything else is read but not written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// One finished deal. Levels are 2..14; an "after" level of 15 or more is a side past the ace (the
// match is over; the next deal starts again at 2).
struct DealRecord {
    std::int64_t time = 0;  // seconds since 1970 (UTC), written as "YYYY-MM-DDTHH:MM:SSZ"
    int computerLevel = 0;  // 0 普通, 1 高手
    int declarer = 0;       // seat 0..3; seats 0 and 2 are our side
    int points = 0;         // the defenders' points, the bottom included
    int usBefore = 2;       // the levels of our side (seats 0 and 2) and the other side
    int themBefore = 2;
    int usAfter = 2;
    int themAfter = 2;
    bool takeBack = false;  // a play was taken back during the deal

    bool weDeclared() const { return declarer == 0 || declarer == 2; }
    // The declarer's side keeps the defenders below 80 points.
    bool weWon() const { return weDeclared() == (points < 80); }
    bool matchOver() const { return usAfter >= 15 || themAfter >= 15; }
    bool operator==(const DealRecord&) const = default;
};

// Counts of deals at one computer level.
struct DealTally {
    std::int64_t deals = 0;
    std::int64_t won = 0;
    std::int64_t declared = 0;  // deals our side declared
    std::int64_t declaredWon = 0;
    std::int64_t defended = 0;
    std::int64_t defendedWon = 0;
    std::int64_t pointsDeclaring = 0;  // the defenders' points summed over the deals we declared
    std::int64_t pointsDefending = 0;  // and over those we defended
    std::int64_t matches = 0;          // matches that ended: a side went past the ace
    std::int64_t matchesWon = 0;
    std::int64_t levelsGained = 0;  // levels our side went up
    std::int64_t levelsLost = 0;    // levels the other side went up
    std::int64_t takeBacks = 0;     // deals with a take-back
    std::int64_t takeBacksWon = 0;

    void add(const DealRecord& deal);
    DealTally& operator+=(const DealTally& other);
    bool operator==(const DealTally&) const = default;
};

// Every deal counted: per computer level, and the streaks of deals our side won in a row.
struct HistoryTotals {
    static constexpr int kLevels = 2;
    std::array<DealTally, kLevels> byLevel{};
    std::int64_t bestStreak = 0;
    std::int64_t currentStreak = 0;

    void add(const DealRecord& deal);
    DealTally all() const;
    bool operator==(const HistoryTotals&) const = default;
};

// The file as read: the totals of the deals folded away, then the deals kept, oldest first.
struct MatchHistory {
    HistoryTotals folded;
    std::vector<DealRecord> deals;
    // The folded totals and every deal kept.
    HistoryTotals totals() const;
};

// The text of the file and back. A record's line is a flat JSON object, for example
//   {"v":1,"time":"2026-05-01T20:15:00Z","level":"normal","declarer":2,"ourSide":"declarer",
//    "points":65,"usBefore":5,"themBefore":7,"usAfter":6,"themAfter":7,"takeBack":false}
// and the totals line {"v":1,"totals":true,"normal.deals":...,"expert.deals":...,"bestStreak":...}.
namespace history {

inline constexpr int kFormatVersion = 1;

std::string recordLine(const DealRecord& deal);
std::string totalsLine(const HistoryTotals& totals);

// What one line holds.
enum class LineKind { Record, Totals, Newer, Bad };
struct ParsedLine {
    LineKind kind = LineKind::Bad;
    DealRecord deal;
    HistoryTotals totals;
};
ParsedLine parseLine(const std::string& line);

// A line skipped: which line (its number and how it starts) and the whole warning.
struct LineWarning {
    std::string key;
    std::string text;
};
struct ParsedText {
    MatchHistory history;
    std::vector<LineWarning> warnings;  // one line each, without the file's name
    int skipped = 0;                    // lines skipped
    bool endsInsideLine = false;        // the text does not end with a line end
};
ParsedText parseText(const std::string& text);

// The whole file for a history: the totals line when anything was folded, then the deals.
std::string fileText(const MatchHistory& history);
// Folds the oldest deals into the totals until at most `maxRecords` are kept.
void foldOldest(MatchHistory& history, std::size_t maxRecords);

// "2026-05-01T20:15:00Z" for seconds since 1970, and back; false for anything else.
std::string timeText(std::int64_t seconds);
bool parseTimeText(const std::string& text, std::int64_t& seconds);

}  // namespace history

// The history file of a data folder. Safe to use from several threads (the game thread appends, the
// statistics page reads).
class MatchHistoryFile {
  public:
    static constexpr const char* kFileName = "history.jsonl";
    static constexpr std::size_t kMaxRecords = 10000;
    static constexpr std::size_t kMaxFileSize = std::size_t{32} << 20;

    // `path` is the file itself; `dataFolderFile` any file of the data folder (the settings file).
    explicit MatchHistoryFile(std::string path, std::size_t maxRecords = kMaxRecords);
    // The history file beside the settings file `settingsPath`.
    static std::string pathBeside(const std::string& settingsPath);

    // The history as the file holds it now; an empty one when there is no file or it cannot be read
    // (with a warning on standard error, once per cause and run).
    MatchHistory read();
    // Appends the deal and flushes it to disk; when the file then holds more than the bound, the
    // oldest deals are folded into the totals (the file is rewritten). False when the file is left
    // alone (see above) or could not be written; the reason is on standard error.
    bool append(const DealRecord& deal);
    // Empties the history (the statistics start from nothing), keeping a damaged file's copy first.
    bool reset();

    const std::string& getPath() const { return path_; }

  private:
    struct Loaded {
        bool usable = false;  // the file may be written
        std::string text;
        history::ParsedText parsed;
    };
    Loaded load();  // with mutex_ held
    bool rewrite(const std::string& target, const Loaded& loaded, const std::string& text);
    // Says `text` unless something was said of `key` already in this run: a line cut short is then
    // not named again when the next deal has ended it.
    void warnOnce(const std::string& text, const std::string& key = "");

    std::string path_;
    std::size_t maxRecords_;
    std::mutex mutex_;
    std::vector<std::string> warned_;
};

// The history beside the app's settings file (appSettings()); it follows a settings store a test or a
// tool installs.
MatchHistoryFile& appMatchHistory();
