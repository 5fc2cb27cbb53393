// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ai/expert/ExpertPlayout.h"
#include "rules/CallMainKind.h"

class GameManager;
class Player;

// A small seeded generator (splitmix64) for the expert seat's own draws.
class ExpertRng {
  public:
    explicit ExpertRng(std::uint64_t seed = 0) : state_(seed) {}
    std::uint64_t next();
    // Uniform in 0 .. n-1 (0 when n is 0).
    std::uint64_t below(std::uint64_t n);
    static std::uint64_t mix(std::uint64_t x);

  private:
    std::uint64_t state_;
};

// What one seat knows of the deal and nothing more: its own hand, every card played, the groups each
// seat has shown itself void in, the call cards shown and not yet played, and for the declarer the eight
// it buried. The other hands and (for the other seats) the bottom are only sizes and a pool of unseen
// cards. Two deals that look the same from the seat give the same view.
struct SeatView {
    PlayerName seat = PlayerNameNone;
    DealPicture base;               // the seat's hand filled in, the other hands empty
    std::vector<Card*> unseen;      // the cards the other hands (and the bottom) hold between them
    std::vector<int> unseenGroups;  // the group of each (0..3 a suit, 4 trumps)
    std::array<int, 5> sizes{};     // cards each seat holds (the seat itself: 0), and the bottom's at 4
    // Cards each seat is known to hold (the call cards shown); all of them are also in `unseen`.
    std::array<std::vector<Card*>, 4> known;
};

// The seat's view on its rules object. `calls` are the calls it has seen shown in this deal (the call
// in force is taken from the rules object as well). Reads no hand but the seat's own.
SeatView viewOf(const GameManager& gm, const Player& seat, const std::vector<CallMainKind>& calls);

// One world drawn from the view: the unseen cards dealt to the other hands and the bottom, each to a
// place with room for it, no seat given a card of a group it has shown void in, and the known cards
// where they are known to be. The same view and seed draw the same world.
DealPicture drawWorld(const SeatView& view, std::uint64_t seed);
