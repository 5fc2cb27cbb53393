// SPDX-License-Identifier: MIT
// One line of JSON per deal.
#include <string>

#include "DealRecord.h"
#include "rules/CardText.h"

namespace {

void appendInt(std::string& out, long long v) { out += std::to_string(v); }

void appendKey(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\":";
}

void appendSuit(std::string& out, CardType suit) {
    const char* text = suitText(suit);
    if (*text == '\0') {
        out += "null";
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

void appendSeat(std::string& out, PlayerName seat) {
    if (seat < PlayerNameHuman || seat > PlayerNameLeft) {
        out += "null";
    } else {
        appendInt(out, seat);
    }
}

void appendCalls(std::string& out, const std::vector<CallRecord>& calls) {
    out += '[';
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const CallRecord& c = calls[i];
        if (i > 0) out += ',';
        out += '{';
        appendKey(out, "seat");
        appendSeat(out, c.seat);
        out += ',';
        appendKey(out, "suit");
        appendSuit(out, c.suit);
        out += ',';
        appendKey(out, "point");
        appendInt(out, c.point);
        out += ',';
        appendKey(out, "count");
        appendInt(out, c.count);
        out += ',';
        appendKey(out, "kind");
        appendInt(out, c.kind);
        out += '}';
    }
    out += ']';
}

void appendTricks(std::string& out, const std::vector<TrickRecord>& tricks) {
    out += '[';
    for (std::size_t t = 0; t < tricks.size(); ++t) {
        const TrickRecord& trick = tricks[t];
        if (t > 0) out += ',';
        out += '{';
        appendKey(out, "leader");
        appendSeat(out, trick.leader);
        out += ',';
        appendKey(out, "plays");
        out += '[';
        for (std::size_t p = 0; p < trick.plays.size(); ++p) {
            const PlayRecord& play = trick.plays[p];
            if (p > 0) out += ',';
            out += '{';
            appendKey(out, "seat");
            appendSeat(out, play.seat);
            out += ',';
            appendKey(out, "cards");
            appendCardsJson(out, play.cards);
            if (!play.attempted.empty()) {
                out += ',';
                appendKey(out, "attempted");
                appendCardsJson(out, play.attempted);
            }
            if (play.fallback) {
                out += ',';
                appendKey(out, "fallback");
                out += "true";
            }
            out += '}';
        }
        out += "],";
        appendKey(out, "winner");
        appendSeat(out, trick.winner);
        out += '}';
    }
    out += ']';
}

}  // namespace

void appendDealJson(std::string& out, const DealRecord& d) {
    out += '{';
    appendKey(out, "deal");
    out += std::to_string(d.deal);
    out += ',';
    appendKey(out, "seed");
    appendInt(out, d.seed);
    out += ',';
    appendKey(out, "level");
    appendInt(out, d.level);
    out += ',';
    appendKey(out, "team02");
    appendInt(out, d.team02);
    out += ',';
    appendKey(out, "team13");
    appendInt(out, d.team13);
    out += ',';
    appendKey(out, "declarer_before");
    appendInt(out, d.declarerBefore);
    out += ',';
    appendKey(out, "dealt");
    out += '{';
    for (int s = 0; s < 4; ++s) {
        if (s > 0) out += ',';
        out += '"';
        appendInt(out, s);
        out += "\":";
        appendCardsJson(out, d.dealt[static_cast<std::size_t>(s)]);
    }
    out += "},";
    appendKey(out, "bottom");
    appendCardsJson(out, d.bottom);
    out += ',';
    appendKey(out, "calls");
    appendCalls(out, d.calls);
    out += ',';
    appendKey(out, "trump");
    appendSuit(out, d.trump);
    out += ',';
    appendKey(out, "declarer");
    appendSeat(out, d.declarer);
    out += ',';
    appendKey(out, "buried");
    appendCardsJson(out, d.buried);
    out += ',';
    appendKey(out, "tricks");
    appendTricks(out, d.tricks);

    // The result, or null for a deal that was ended before its last trick.
    auto result = [&](const char* key, long long v) {
        out += ',';
        appendKey(out, key);
        if (d.finished) {
            appendInt(out, v);
        } else {
            out += "null";
        }
    };
    result("score", d.score);
    out += ',';
    appendKey(out, "bottom_taken");
    out += !d.finished ? "null" : d.bottomTaken ? "true" : "false";
    result("bottom_times", d.bottomTimes);
    result("bottom_score", d.bottomScore);
    result("up_level", d.upLevel);
    out += ',';
    appendKey(out, "next_declarer");
    if (d.finished) {
        appendSeat(out, d.nextDeclarer);
    } else {
        out += "null";
    }
    result("next_main_point", d.nextMainPoint);

    out += ',';
    appendKey(out, "stored");
    out += '{';
    appendKey(out, "PlayerPointKey");
    appendInt(out, d.storedPlayerPoint);
    out += ',';
    appendKey(out, "AIPOINTKEY");
    appendInt(out, d.storedAiPoint);
    out += ',';
    appendKey(out, "MAINPLAYERKEY");
    appendInt(out, d.storedMainPlayer);
    out += "},";
    appendKey(out, "failed_dumps");
    appendInt(out, d.failedDumps);
    out += ',';
    appendKey(out, "rejected");
    appendInt(out, d.rejected);
    out += ',';
    appendKey(out, "computer_failed_dumps");
    appendInt(out, d.computerFailedDumps);
    out += ',';
    appendKey(out, "fallbacks");
    appendInt(out, d.fallbacks);
    out += "}\n";
}
