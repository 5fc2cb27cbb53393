// SPDX-License-Identifier: MIT
// The record of one deal: what it started from and every decision of the person's, in order. A deal is
// fully fixed by its seed, the levels and declarer at its start, the computer seats' level and the
// person's decisions at the ticks the game took them, so the record rebuilds it exactly.
//
// Stored as JSON lines: the header first, then one line per decision as it is taken, then an end line
// once the deal's result is stored. A line torn by a kill mid-write (the last, without its line end)
// is passed over on reading.
//
//   {"record":"shengji-deal","format":1,"version":"shengji 1.0.0","seed":123,"playerPoint":2,
//    "aiPoint":2,"mainPlayer":4,"level":"normal"}
//   {"t":183,"m":22,"suit":2}                 a call, at the tick of its deal step or countdown
//   {"t":812,"m":26}                          the countdown's end
//   {"t":930,"m":23,"cards":[1,5,...]}        the bury
//   {"t":1010,"m":24,"cards":[33],"auto":1}   a play (auto: the auto-play or the hint chose it)
//   {"t":1100,"m":25}                         the previous-trick pause
//   {"takeBack":1}                            the deal has had a play taken back
//   {"end":1}                                 the result is stored
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ai/expert/ExpertLevel.h"
#include "flow/CmdMsg.h"

struct DealJournal {
    static constexpr int kFormat = 1;
    static constexpr const char* kRecordName = "shengji-deal";

    struct Header {
        int format = kFormat;
        std::string version;
        std::uint32_t seed = 0;
        int playerPoint = 2;
        int aiPoint = 2;
        int mainPlayer = 4;
        ComputerLevel level = ComputerLevel::Normal;
    };
    struct Decision {
        std::int64_t tick = 0;
        CmdType type = CmdType::PlayerPlay;
        std::int32_t suit = 0;      // a call's suit
        std::vector<CardId> cards;  // a bury's or a play's cards
        bool automatic = false;     // the auto-play or the hint chose it for the person
        bool operator==(const Decision&) const = default;
    };

    Header header;
    std::vector<Decision> decisions;
    bool takeBack = false;
    bool finished = false;

    // The message a decision stands for, as the table sends it.
    static CmdMsg messageOf(const Decision& decision);
    // The decision a message of the table's stands for; none for a message that is not one.
    static std::optional<Decision> decisionOf(const CmdMsg& msg, std::int64_t tick);
    // Whether the message is one a record keeps (22 to 26).
    static bool isDecision(CmdType type);

    // The lines, each with its line end.
    static std::string headerLine(const Header& header);
    static std::string decisionLine(const Decision& decision);
    static std::string takeBackLine();
    static std::string endLine();
    // The whole record as lines.
    std::string text() const;

    // Reads a record. False with `error` (one short sentence) when it does not parse, is empty, is of
    // another format, or a decision is out of order. A last line without its line end is passed over.
    static bool parse(const std::string& text, DealJournal& out, std::string& error);
    // Index of the person's last play, or -1.
    int lastPlayIndex() const;
};
