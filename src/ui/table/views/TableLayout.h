// SPDX-License-Identifier: MIT
// Where things lie on the table, shared by every view of it: the seats' portraits, their played cards
// and their calls.
#pragma once

#include "engine/Geometry.h"
#include "rules/Card.h"

struct TableLayout {
    engine::Size win;
    // The screen's safe area on the left (a notch); the left seat and the human's portrait keep clear.
    float safeLeft = 0;

    // Centre of a seat's portrait.
    engine::Vec2 seatHead(int seat) const {
        switch (seat) {
            case PlayerNameHuman:
                return {55 + safeLeft, 221};
            case PlayerNameRight:
                return {win.width - 55, win.height / 2 + 50};
            case PlayerNameOpposite:
                return {win.width / 2 + safeLeft - 250, win.height - 125};
            default:
                return {55 + safeLeft, win.height / 2 + 50};
        }
    }

    // Centre of a seat's played cards, cw being the group's unscaled width.
    engine::Vec2 playedCards(int seat, float cw) const {
        switch (seat) {
            case PlayerNameHuman:
                return {win.width / 2, 261};
            case PlayerNameRight:
                return {win.width - 200 - cw / 4, win.height / 2 + 50};
            case PlayerNameOpposite:
                return {win.width / 2, win.height - 125};
            default:
                return {200 + safeLeft + cw / 4, win.height / 2 + 50};
        }
    }

    // Centre of the cards of a seat's trump call.
    engine::Vec2 calledCards(int seat, float cw) const {
        if (seat == PlayerNameHuman) return {200 + cw / 4, 251};
        return playedCards(seat, cw);
    }
};
