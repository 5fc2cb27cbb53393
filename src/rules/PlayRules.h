// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include "rules/Card.h"
#include "rules/PlayRejectReason.h"

class GameManager;
class Player;

// The two play rules every seat is held to, the person's and the computer's alike: a dump must stand
// against the other three hands, and a follow must obey the follow-suit rules. The game thread checks
// the person's plays with them before they are played and every computer play after the seat has chosen
// it; the simulator and the tests judge with the same functions.

// A play split into its parts, lowest first, and the pairs it holds: what both rules and the person's
// checks count with.
struct PlayParts {
    CardList singles;
    PairList pairs;
    TractorList tractors;
};
PlayParts analysePlay(const GameManager& gm, const CardList& cards);
int pairsInTractors(const TractorList& tractors);
// Loose pairs plus the pairs inside tractors.
int allPairs(const PairList& pairs, const TractorList& tractors);

// The four hands, indexed by seat.
using SeatHands = std::array<const Player*, 4>;

// A lead of several parts of one group (a dump) stands only when no other seat holds something that beats
// its lowest single, its lowest pair or its lowest tractor, checked in that order. A dump that fails is
// cut down to its smallest part (the lowest of its first single, first pair and first tractor), handed
// over highest first as every play is, and the answer is false; the rest of the cards stay in the hand.
// A single, a pair, a tractor, and a lead of two groups (refused before it gets here) are left alone.
// `cards` are the leader's, highest first; a null hand counts as holding nothing.
bool checkDumpCards(const GameManager& gm, const SeatHands& hands, PlayerName leader, CardList& cards);

// Whether some seat other than `leader` beats the part: the hand checks of each of the other three.
bool anyOtherBeatsSingle(const SeatHands& hands, PlayerName leader, const Card* card);
bool anyOtherBeatsPair(const SeatHands& hands, PlayerName leader, const Pair& pair);
bool anyOtherBeatsTractor(const SeatHands& hands, PlayerName leader, const Tractor& tractor);

// What the follow rule says of an answer to the trick's lead.
struct FollowVerdict {
    bool accepted = true;
    PlayRejectReason reason = PlayRejectReason::None;
    // The seat holds fewer cards of the led group than the rule asks for (none at all on a single lead):
    // it has shown out of that group, whether or not the answer itself was accepted.
    bool showsVoid = false;
};

// Judges `cards` (held by `seat`, highest first) as the answer to the lead in the trick of `gm`: the lead's
// number of cards, every card of the led group when the seat holds no more of it than was led, and
// otherwise pairs for pairs, tractors for tractors and the dump's shape as the rule lays down. The caller
// has made sure the cards are the seat's own and the trick has a lead. Changes nothing.
FollowVerdict checkFollowCards(const GameManager& gm, const Player& seat, const CardList& cards);

// Words for a refusal reason, for reports and logs.
const char* playRejectReasonText(PlayRejectReason reason);
