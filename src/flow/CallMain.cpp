// SPDX-License-Identifier: MIT
#include "flow/CallMain.h"

bool isCallMainAllowed(const CallMainKind* inForce, const CallMainKind& next) {
    const bool jokerPair = next.callSuit == CardTypeJoker && next.count == 2;
    const bool levelCall = next.callSuit >= CardTypeDiamond && next.callSuit <= CardTypeSpade &&
                           (next.count == 1 || next.count == 2);
    if (!jokerPair && !levelCall) return false;
    if (inForce == nullptr) return true;

    // Nothing outranks no-trump.
    if (inForce->callSuit == CardTypeJoker) return false;
    const bool ownCall = inForce->caller == next.caller;
    if (inForce->count >= 2) return jokerPair && !ownCall;
    // One card in force: only a pair outranks it; the caller may only show the pair of their own card.
    if (next.count != 2) return false;
    if (ownCall) return levelCall && next.callSuit == inForce->callSuit;
    return true;
}
