// SPDX-License-Identifier: MIT
#include "flow/record/DealJournal.h"

#include <cctype>
#include <charconv>
#include <map>
#include <variant>

namespace {

// The values a record's line holds: numbers, strings and lists of numbers. Nothing nested.
using JsonValue = std::variant<std::int64_t, std::string, std::vector<std::int64_t>>;
using JsonObject = std::map<std::string, JsonValue>;

class LineReader {
  public:
    explicit LineReader(const std::string& s) : s_(s) {}

    bool object(JsonObject& out) {
        skip();
        if (!eat('{')) return false;
        skip();
        if (eat('}')) return end();
        for (;;) {
            std::string key;
            skip();
            if (!string(key)) return false;
            skip();
            if (!eat(':')) return false;
            skip();
            JsonValue value;
            if (!this->value(value)) return false;
            if (out.count(key) != 0) return false;
            out.emplace(std::move(key), std::move(value));
            skip();
            if (eat('}')) return end();
            if (!eat(',')) return false;
        }
    }

  private:
    bool end() {
        skip();
        return i_ == s_.size();
    }
    void skip() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
    }
    bool eat(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool string(std::string& out) {
        if (!eat('"')) return false;
        while (i_ < s_.size() && s_[i_] != '"') {
            const char c = s_[i_++];
            if (c == '\\') {
                if (i_ >= s_.size()) return false;
                const char e = s_[i_++];
                if (e != '"' && e != '\\' && e != '/') return false;
                out.push_back(e);
            } else if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            } else {
                out.push_back(c);
            }
        }
        return eat('"');
    }
    bool number(std::int64_t& out) {
        const char* first = s_.data() + i_;
        const char* last = s_.data() + s_.size();
        const auto [ptr, ec] = std::from_chars(first, last, out);
        if (ec != std::errc() || ptr == first) return false;
        i_ += static_cast<std::size_t>(ptr - first);
        return true;
    }
    bool value(JsonValue& out) {
        if (i_ < s_.size() && s_[i_] == '"') {
            std::string text;
            if (!string(text)) return false;
            out = std::move(text);
            return true;
        }
        if (eat('[')) {
            std::vector<std::int64_t> list;
            skip();
            if (eat(']')) {
                out = std::move(list);
                return true;
            }
            for (;;) {
                skip();
                std::int64_t n = 0;
                if (!number(n)) return false;
                list.push_back(n);
                skip();
                if (eat(']')) break;
                if (!eat(',')) return false;
                if (list.size() > 64) return false;
            }
            out = std::move(list);
            return true;
        }
        std::int64_t n = 0;
        if (!number(n)) return false;
        out = n;
        return true;
    }

    const std::string& s_;
    std::size_t i_ = 0;
};

bool getInt(const JsonObject& o, const char* key, std::int64_t& out) {
    const auto it = o.find(key);
    if (it == o.end()) return false;
    const auto* n = std::get_if<std::int64_t>(&it->second);
    if (n == nullptr) return false;
    out = *n;
    return true;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') out.push_back('\\');
        // Control bytes have no place in a version; they are left out rather than escaped.
        if (static_cast<unsigned char>(c) >= 0x20) out.push_back(c);
    }
    return out + "\"";
}

bool readHeader(const JsonObject& o, DealJournal::Header& h, std::string& error) {
    const auto name = o.find("record");
    if (name == o.end() || std::get_if<std::string>(&name->second) == nullptr ||
        std::get<std::string>(name->second) != DealJournal::kRecordName) {
        error = "it is not a record of a deal";
        return false;
    }
    std::int64_t format = 0, seed = 0, us = 0, them = 0, declarer = 0;
    if (!getInt(o, "format", format) || format != DealJournal::kFormat) {
        error = "it is of another format";
        return false;
    }
    const auto version = o.find("version");
    const auto level = o.find("level");
    if (!getInt(o, "seed", seed) || seed < 0 || seed > 0xFFFFFFFFll || !getInt(o, "playerPoint", us) ||
        !getInt(o, "aiPoint", them) || !getInt(o, "mainPlayer", declarer) || version == o.end() ||
        std::get_if<std::string>(&version->second) == nullptr || level == o.end() ||
        std::get_if<std::string>(&level->second) == nullptr) {
        error = "its first line lacks a value";
        return false;
    }
    // Levels 2 to 14 (the ace); a declarer 0..3, or 4 while open.
    if (us < 2 || us > 14 || them < 2 || them > 14 || declarer < 0 || declarer > 4) {
        error = "its levels are out of range";
        return false;
    }
    const std::string& levelName = std::get<std::string>(level->second);
    if (levelName != "normal" && levelName != "expert") {
        error = "its computer level is unknown";
        return false;
    }
    h.format = static_cast<int>(format);
    h.version = std::get<std::string>(version->second);
    h.seed = static_cast<std::uint32_t>(seed);
    h.playerPoint = static_cast<int>(us);
    h.aiPoint = static_cast<int>(them);
    h.mainPlayer = static_cast<int>(declarer);
    h.level = levelName == "expert" ? ComputerLevel::Expert : ComputerLevel::Normal;
    return true;
}

bool readDecision(const JsonObject& o, DealJournal::Decision& d) {
    std::int64_t tick = 0, type = 0;
    if (!getInt(o, "t", tick) || !getInt(o, "m", type) || tick < 0) return false;
    if (!DealJournal::isDecision(static_cast<CmdType>(type)) || type < 22 || type > 26) return false;
    d.tick = tick;
    d.type = static_cast<CmdType>(type);
    std::int64_t flag = 0;
    if (getInt(o, "auto", flag)) d.automatic = flag != 0;
    if (d.type == CmdType::PlayerCallMain) {
        std::int64_t suit = 0;
        if (!getInt(o, "suit", suit) || suit < 0 || suit > 4) return false;
        d.suit = static_cast<std::int32_t>(suit);
    }
    if (d.type == CmdType::PlayerPressCards || d.type == CmdType::PlayerPlay) {
        const auto it = o.find("cards");
        if (it == o.end()) return false;
        const auto* list = std::get_if<std::vector<std::int64_t>>(&it->second);
        if (list == nullptr || list->empty()) return false;
        for (const std::int64_t id : *list) {
            if (id < 0 || id >= 108) return false;
            d.cards.push_back(static_cast<CardId>(id));
        }
    }
    return true;
}

}  // namespace

bool DealJournal::isDecision(CmdType type) {
    switch (type) {
        case CmdType::PlayerCallMain:
        case CmdType::PlayerPressCards:
        case CmdType::PlayerPlay:
        case CmdType::PreCardsRequest:
        case CmdType::CallMainTimeOver:
            return true;
        default:
            return false;
    }
}

CmdMsg DealJournal::messageOf(const Decision& decision) {
    switch (decision.type) {
        case CmdType::PlayerCallMain:
            return CmdMsg::number(decision.type, decision.suit);
        case CmdType::PlayerPressCards:
        case CmdType::PlayerPlay: {
            CardIds ids;
            for (const CardId id : decision.cards) ids.push_back(id);
            return CmdMsg::cards(decision.type, ids);
        }
        default:
            return CmdMsg::none(decision.type);
    }
}

std::optional<DealJournal::Decision> DealJournal::decisionOf(const CmdMsg& msg, std::int64_t tick) {
    if (!isDecision(msg.type)) return std::nullopt;
    Decision d;
    d.tick = tick;
    d.type = msg.type;
    if (msg.type == CmdType::PlayerCallMain) d.suit = msg.getNumber(0);
    if (const CardIds* ids = msg.get<CardIds>()) d.cards.assign(ids->begin(), ids->end());
    return d;
}

std::string DealJournal::headerLine(const Header& h) {
    return std::string("{\"record\":\"") + kRecordName + "\",\"format\":" + std::to_string(h.format) +
           ",\"version\":" + quoted(h.version) + ",\"seed\":" + std::to_string(h.seed) +
           ",\"playerPoint\":" + std::to_string(h.playerPoint) + ",\"aiPoint\":" + std::to_string(h.aiPoint) +
           ",\"mainPlayer\":" + std::to_string(h.mainPlayer) + ",\"level\":\"" +
           (h.level == ComputerLevel::Expert ? "expert" : "normal") + "\"}\n";
}

std::string DealJournal::decisionLine(const Decision& d) {
    std::string line =
        "{\"t\":" + std::to_string(d.tick) + ",\"m\":" + std::to_string(static_cast<int>(d.type));
    if (d.type == CmdType::PlayerCallMain) line += ",\"suit\":" + std::to_string(d.suit);
    if (d.type == CmdType::PlayerPressCards || d.type == CmdType::PlayerPlay) {
        line += ",\"cards\":[";
        for (std::size_t i = 0; i < d.cards.size(); ++i) {
            if (i > 0) line += ",";
            line += std::to_string(static_cast<int>(d.cards[i]));
        }
        line += "]";
    }
    if (d.automatic) line += ",\"auto\":1";
    return line + "}\n";
}

std::string DealJournal::takeBackLine() { return "{\"takeBack\":1}\n"; }

std::string DealJournal::endLine() { return "{\"end\":1}\n"; }

std::string DealJournal::text() const {
    std::string out = headerLine(header);
    if (takeBack) out += takeBackLine();
    for (const Decision& d : decisions) out += decisionLine(d);
    if (finished) out += endLine();
    return out;
}

bool DealJournal::parse(const std::string& text, DealJournal& out, std::string& error) {
    out = DealJournal();
    std::size_t pos = 0;
    int lineNo = 0;
    bool haveHeader = false;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        // A last line without its end was torn by a kill mid-write: passed over.
        if (nl == std::string::npos) break;
        const std::string line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        JsonObject o;
        if (!LineReader(line).object(o)) {
            error = "line " + std::to_string(lineNo) + " does not parse";
            return false;
        }
        if (!haveHeader) {
            if (!readHeader(o, out.header, error)) return false;
            haveHeader = true;
            continue;
        }
        if (out.finished) {
            error = "line " + std::to_string(lineNo) + " follows the end";
            return false;
        }
        std::int64_t flag = 0;
        if (o.size() == 1 && getInt(o, "takeBack", flag)) {
            out.takeBack = out.takeBack || flag != 0;
            continue;
        }
        if (o.size() == 1 && getInt(o, "end", flag)) {
            out.finished = true;
            continue;
        }
        Decision d;
        if (!readDecision(o, d)) {
            error = "line " + std::to_string(lineNo) + " is not a decision";
            return false;
        }
        if (!out.decisions.empty() && d.tick <= out.decisions.back().tick) {
            error = "line " + std::to_string(lineNo) + " is out of order";
            return false;
        }
        out.decisions.push_back(std::move(d));
    }
    if (!haveHeader) {
        error = "it is empty";
        return false;
    }
    return true;
}

int DealJournal::lastPlayIndex() const {
    for (int i = static_cast<int>(decisions.size()) - 1; i >= 0; --i) {
        if (decisions[static_cast<std::size_t>(i)].type == CmdType::PlayerPlay) return i;
    }
    return -1;
}
