// SPDX-License-Identifier: MIT
// What a run came to: the report, the chart, and a deal played again card by card.
#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "Arena.h"
#include "ArenaRandom.h"
#include "rules/CardText.h"

namespace {

// printf into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Holds at most 511 characters and cuts longer text off there. vsnprintf returns the length it
// wanted, not the length it wrote: for 600 the string is built from 511, where using 600 would
// read past the buffer. A negative return, an encoding error, gives an empty string.
std::string format(const char* fmt, ...) {
    char buffer[512];
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return n < 0 ? std::string()
                 : std::string(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1)));
}

// The text followed by spaces up to `width` characters (the figures hold the two-byte "±").
std::string padded(const std::string& text, std::size_t width) {
    // Counts the bytes that begin a UTF-8 character and skips continuation bytes, whose top bits
    // are 10. "1 ± 2" is six bytes but five characters, so at width 8 it gets three spaces. Text
    // that fills the width still gets one space, which keeps the columns apart.
    std::size_t chars = 0;
    for (char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return chars < width ? text + std::string(width - chars, ' ') : text + " ";
}

// A ratio whose total is zero has no figure to show and prints a dash. Value and error are both
// scaled by 100, so the error is in percentage points.
std::string percent(const PairRatio& r) {
    if (r.total() <= 0.0) return "-";
    return format("%6.2f%% ± %.2f", 100.0 * r.value(), 100.0 * r.standardError());
}

// fmt must hold exactly two floating-point conversions, the value and then its error. The compiler
// cannot check it against the arguments here as it does for a literal.
std::string number(const PairRatio& r, const char* fmt) {
    if (r.total() <= 0.0) return "-";
    return format(fmt, r.value(), r.standardError());
}

// Reads the source one character at a time and appends to a separate string, so the ampersands it
// adds are not escaped again.
std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A step of 1, 2 or 5 times a power of ten that cuts `span` into at most about `parts` pieces.
double niceStep(double span, int parts) {
    // log10 needs a positive span. For a span of 37 in 6 parts, raw is 6.17 and power 1; the
    // multiples 1, 2 and 5 fall short, so the step is 10. For 1000 in 8 parts, raw is 125, power
    // 100 and the step 200.
    if (span <= 0.0) return 1.0;
    const double raw = span / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw) return m * power;
    }
    return 10.0 * power;
}

std::string seatName(PlayerName seat) { return seat == PlayerNameNone ? "open" : std::to_string(seat); }

std::string callLine(const CallMainKind& call) {
    std::string text = "seat " + std::to_string(call.caller) + " shows ";
    if (call.callSuit == CardTypeJoker) {
        text += call.callPoint == CardPointBigJoker ? "BJ BJ" : "SJ SJ";
        return text + " (no-trump)";
    }
    Card shown{call.callSuit, call.callPoint};
    text += cardText(&shown);
    if (call.count == 2) {
        // Appended piece by piece: GCC 12 at -O2 sees a false overlap in `" " + std::string`.
        text += ' ';
        text += cardText(&shown);
    }
    return text;
}

// Prints whatever the result holds, so a game that ended early still shows its course up to the
// failure. The hands, calls and plays are there only when the setup asked for a record.
void printGame(std::FILE* out, const GameSetup& setup, const GameResult& r) {
    std::fprintf(out, "seats 0 and 2: %s, seats 1 and 3: %s; levels %d and %d; declarer %s\n",
                 setup.team02->name.c_str(), setup.team13->name.c_str(), setup.level02, setup.level13,
                 seatName(setup.declarer).c_str());
    for (int s = 0; s < 4; ++s) {
        if (r.hands[static_cast<std::size_t>(s)].empty()) continue;
        std::fprintf(out, "  seat %d dealt: %s\n", s,
                     cardsText(r.hands[static_cast<std::size_t>(s)]).c_str());
    }
    for (const CallMainKind& call : r.calls) std::fprintf(out, "  call: %s\n", callLine(call).c_str());
    if (r.declarer != PlayerNameNone) {
        std::fprintf(out, "  trump: %s; declarer %d\n",
                     r.called ? suitText(r.call.callSuit) : "none (no call)", r.declarer);
    }
    if (!r.bottomDealt.empty())
        std::fprintf(out, "  bottom taken up: %s\n", cardsText(r.bottomDealt).c_str());
    if (!r.bottom.empty()) std::fprintf(out, "  buried: %s\n", cardsText(r.bottom).c_str());
    // Runs on across the tricks without going back, so the plays must be stored in trick order.
    std::size_t next = 0;
    // Goes one past the finished tricks to show a trick the game broke off in. If four tricks
    // closed and the fifth failed, t reaches 4 and prints the fifth's plays without a winner.
    for (std::size_t t = 0; t <= r.trickWinners.size(); ++t) {
        std::string line;
        for (; next < r.plays.size() && r.plays[next].trick == static_cast<int>(t); ++next) {
            const GamePlayRecord& p = r.plays[next];
            line += format("  %d: %s", p.seat, cardsText(p.cards).c_str());
            if (p.cutDown) line += " (cut down from " + cardsText(p.attempted) + ")";
        }
        // After a complete game the extra round finds no plays and ends here.
        if (line.empty()) break;
        // scoreAfterTrick is read at the winner's index, so the two lists must grow together.
        if (t < r.trickWinners.size()) {
            line += format("  -> seat %d, defenders %d", r.trickWinners[t], r.scoreAfterTrick[t]);
        }
        std::fprintf(out, "  trick %2zu:%s\n", t + 1, line.c_str());
    }
    // A failed game has no outcome to report, so the points and the settlement are left out.
    if (!r.ok) {
        std::fprintf(out, "  FAILED: %s\n", r.failure.c_str());
        return;
    }
    std::fprintf(out, "  defenders' points %d", r.score);
    // bottomScore already includes the multiplier and is divided back for display: 40 at 4 times
    // prints as "4 x 10". The max keeps a zero multiplier from dividing by zero.
    if (r.bottomTaken)
        std::fprintf(out, " (bottom %d x %d)", r.bottomTimes, r.bottomScore / std::max(r.bottomTimes, 1));
    // The defenders win from 80 points on: 79 goes to the declarer's side, 80 to them.
    std::fprintf(out, "; %s; up %d; next: levels %d and %d, declarer %s\n",
                 r.score < 80 ? "the declarer's side wins" : "the defenders win", r.settlement.upLevel,
                 r.settlement.playerPoint, r.settlement.aiPoint, seatName(r.settlement.nextMainName).c_str());
}

}  // namespace

bool printReport(std::FILE* out, const ArenaConfig& config, const ArenaTotals& t) {
    const SideFigures& a = t.side[0];
    const SideFigures& b = t.side[1];
    const std::string nameA = "A: " + config.a->name;
    const std::string nameB = "B: " + config.b->name;
    std::fprintf(out, "pairs: %llu (%llu deals), mode %s, seed %llu\n",
                 static_cast<unsigned long long>(t.pairs), static_cast<unsigned long long>(t.deals),
                 config.mode == ArenaMode::Match ? "match" : "fixed",
                 static_cast<unsigned long long>(config.seed));
    std::fprintf(out, "A plays seats 0 and 2 in the first game of each pair, B in the second\n");
    std::fprintf(out, "figures per deal; errors are standard errors over the pairs\n\n");
    // printf's own field widths count bytes, so a cell holding "±" would shift the next column;
    // padded counts characters instead.
    auto row = [&](const char* label, const std::string& x, const std::string& y) {
        const std::string line = padded(label, 29) + padded(x, 23) + y;
        std::fprintf(out, "%s\n", line.c_str());
    };
    row("", nameA, nameB);
    row("deals won", percent(a.won), percent(b.won));
    row("  as declarer", percent(a.wonDeclaring), percent(b.wonDeclaring));
    row("  as defender", percent(a.wonDefending), percent(b.wonDefending));
    row("defenders' mean points", number(a.defencePoints, "%6.1f ± %.1f"),
        number(b.defencePoints, "%6.1f ± %.1f"));
    row("levels gained per deal", number(a.levels, "%6.3f ± %.3f"), number(b.levels, "%6.3f ± %.3f"));
    row("deals that gain a level", percent(a.gainedLevel), percent(b.gainedLevel));
    if (config.mode == ArenaMode::Match) {
        const double m = static_cast<double>(t.matches);
        // The error is that of a share of independent matches, sqrt(p(1-p)/m). With 60 won out of
        // 100, p is 0.6 and the error 0.049, printed as "60, 60.0% ± 4.9". Without a finished
        // match there is nothing to divide by, hence the dash.
        auto share = [&](std::uint64_t won) {
            if (t.matches == 0) return std::string("-");
            const double p = static_cast<double>(won) / m;
            return format("%llu, %.1f%% ± %.1f", static_cast<unsigned long long>(won), 100.0 * p,
                          100.0 * std::sqrt(p * (1.0 - p) / m));
        };
        row("matches won", share(a.matchesWon), share(b.matchesWon));
    }
    row("dumps cut down", std::to_string(a.cutDowns), std::to_string(b.cutDowns));
    // Left out when no pair contributed a difference, as there is then no mean to print.
    if (t.pairedDifference.count() > 0) {
        std::fprintf(out, "\ndefenders' points, A defending minus B defending: %.1f ± %.1f over %llu pairs\n",
                     t.pairedDifference.value(), t.pairedDifference.standardError(),
                     static_cast<unsigned long long>(t.pairedDifference.count()));
    }
    if (config.mode == ArenaMode::Match) {
        std::fprintf(out, "matches finished: %llu\n", static_cast<unsigned long long>(t.matches));
    }
    const double rate = t.elapsedSeconds > 0.0 ? static_cast<double>(t.deals) / t.elapsedSeconds : 0.0;
    std::fprintf(out, "elapsed: %.1f s, %.0f deals per second, %d job%s\n", t.elapsedSeconds, rate,
                 config.jobs, config.jobs == 1 ? "" : "s");
    // Output is buffered, so a full disk may show only at the flush. ferror then covers writes
    // that failed earlier, and either one makes the report count as failed.
    const bool flushed = std::fflush(out) == 0;
    return flushed && std::ferror(out) == 0;
}

// Builds the whole chart as one string. SVG paints in document order, so the background comes
// first, then the grid, the frame and the curves on top.
std::string plotSvg(const ArenaConfig& config, const ArenaTotals& t) {
    constexpr double kWidth = 800, kHeight = 480, kLeft = 84, kRight = 36, kTop = 50, kBottom = 60;
    const double plotW = kWidth - kLeft - kRight;
    const double plotH = kHeight - kTop - kBottom;
    const std::uint64_t n = t.pairs;
    // Starts at 1 so that the scale stays above zero when there are no points or no side has
    // gained a level; py divides by yMax.
    std::int64_t top = 1;
    for (const ArenaTotals::LevelPoint& p : t.cumulativeLevels)
        top = std::max({top, p.levels[0], p.levels[1]});
    const double yStep = niceStep(static_cast<double>(top), 6);
    // Rounds the top of the axis up to a whole step: a highest count of 37 gives a step of 10 and
    // an axis to 40.
    const double yMax = std::ceil(static_cast<double>(top) / yStep) * yStep;
    // At least 1, because px divides by it even when no pair was played.
    const double xSpan = static_cast<double>(std::max<std::uint64_t>(n, 1));
    const double xStep = niceStep(xSpan, 8);
    auto px = [&](double pair) { return kLeft + plotW * pair / xSpan; };
    // SVG's y grows downwards, so the levels are turned over: 0 lies at 420, the bottom of the
    // frame, and yMax at 50, its top.
    auto py = [&](double levels) { return kTop + plotH * (1.0 - levels / yMax); };

    std::string svg = format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
        "font-family=\"sans-serif\" font-size=\"12\">\n",
        kWidth, kHeight, kWidth, kHeight);
    svg += format("<rect width=\"%.0f\" height=\"%.0f\" fill=\"white\"/>\n", kWidth, kHeight);
    // The strategy names are joined on outside format, whose buffer would cut a long one short,
    // and are escaped because they become XML text.
    svg += "<text x=\"" + format("%.0f", kWidth / 2) +
           "\" y=\"24\" text-anchor=\"middle\" font-size=\"15\">" +
           xmlEscaped("Levels gained, cumulative: " + config.a->name + " against " + config.b->name) +
           "</text>\n";
    svg += format("<text x=\"%.0f\" y=\"40\" text-anchor=\"middle\" fill=\"#555\">", kWidth / 2) +
           xmlEscaped(format("%llu mirrored pairs, %s mode, seed %llu", static_cast<unsigned long long>(n),
                             config.mode == ArenaMode::Match ? "match" : "fixed",
                             static_cast<unsigned long long>(config.seed))) +
           "</text>\n";
    // Grid and axes.
    for (double y = 0; y <= yMax + yStep / 2; y += yStep) {
        // The half step of slack in the loop keeps the top line when repeated adding of yStep
        // lands slightly above yMax.
        svg += format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#ddd\"/>\n", kLeft,
                      py(y), kLeft + plotW, py(y));
        svg +=
            format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\">%.0f</text>\n", kLeft - 6, py(y) + 4, y);
    }
    for (double x = 0; x <= xSpan + xStep / 2; x += xStep) {
        svg += format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#bbb\"/>\n", px(x),
                      kTop + plotH, px(x), kTop + plotH + 5);
        svg += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%.0f</text>\n", px(x),
                      kTop + plotH + 18, x);
    }
    svg +=
        format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" stroke=\"#333\"/>\n",
               kLeft, kTop, plotW, plotH);
    svg += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">pairs played</text>\n",
                  kLeft + plotW / 2, kHeight - 18);
    svg += format(
        "<text x=\"14\" y=\"%.1f\" text-anchor=\"middle\" transform=\"rotate(-90 14 %.1f)\">levels "
        "gained</text>\n",
        kTop + plotH / 2, kTop + plotH / 2);
    const char* colours[2] = {"#1f6fb4", "#d9480f"};
    const std::string names[2] = {"A: " + config.a->name, "B: " + config.b->name};
    for (int s = 0; s < 2; ++s) {
        // Each curve starts at the origin, the state before the first pair. The points attribute
        // stays open while the loop adds to it and is closed after it.
        svg += format("<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"2\" points=\"%.1f,%.1f",
                      colours[s], px(0), py(0));
        // A point is placed by its own pair number rather than its index, so the points need not
        // be evenly spaced.
        for (const ArenaTotals::LevelPoint& p : t.cumulativeLevels) {
            svg += format(" %.1f,%.1f", px(static_cast<double>(p.pair)),
                          py(static_cast<double>(p.levels[static_cast<std::size_t>(s)])));
        }
        svg += "\"/>\n";
        // The legend puts A's text at height 66 and B's at 84, inside the frame's upper left
        // corner.
        const double ly = kTop + 16 + 18 * s;
        svg += format(
            "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"2\"/>\n",
            kLeft + 12, ly - 4, kLeft + 36, ly - 4, colours[s]);
        // The legend's figure is the run's total from levelsGained, not the last point drawn.
        const std::int64_t last = t.levelsGained[static_cast<std::size_t>(s)];
        svg += format("<text x=\"%.1f\" y=\"%.1f\">", kLeft + 42, ly) +
               xmlEscaped(names[s] + format(" (%lld levels)", static_cast<long long>(last))) + "</text>\n";
    }
    svg += "</svg>\n";
    return svg;
}

bool replayDeal(std::FILE* out, const ArenaConfig& config, std::uint64_t seed, const GameSetup* start) {
    // playGame needs this scope on the calling thread, so it has to outlive the loop over the
    // games.
    arena::GameRandomScope randomness;
    bool ok = true;
    // A given start describes one game; without it both games of the mirrored pair are played.
    const int games = start != nullptr ? 1 : 2;
    for (int game = 0; game < games; ++game) {
        GameSetup setup = start != nullptr ? *start : fixedSetup(config, seed, game);
        // Set for both cases, since a start from the command line carries levels and a declarer
        // but not the deal's seed.
        setup.seed = seed;
        // fixedSetup has been given the game's number, whereas a given start still lacks its
        // strategies. Game 0 is the seating with A on seats 0 and 2.
        if (start != nullptr) setTeams(config, 0, setup);
        // Without the record printGame would have no hands, calls or tricks to show.
        setup.record = true;
        const GameResult result = playGame(setup);
        std::fprintf(out, "%sgame %d of deal seed %llu: ", game > 0 ? "\n" : "", game,
                     static_cast<unsigned long long>(seed));
        printGame(out, setup, result);
        // A failure in the first game does not stop the second: both are printed, and the result
        // is true only when every game played was ok.
        ok = ok && result.ok;
    }
    std::fflush(out);
    return ok;
}
