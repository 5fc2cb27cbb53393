// SPDX-License-Identifier: MIT
// Deal state: construction, the call in force, the bottom, and the stored levels.
#include "rules/GameManager.h"

#include "rules/DealSpares.h"

namespace {

// The call in force in one word: suit bits 0-7, point 8-15, caller 16-23, count 24-30, in force bit 31.
constexpr std::uint32_t kInForce = GameManager::kCallInForce;

// Each field is masked to its width so that it cannot spill into its neighbour; count gets seven
// bits because the eighth is the in-force bit. Suit 2, point 5, caller 1, count 1 gives
// 0x81010502.
std::uint32_t packCall(const CallMainKind& kind) {
    return (static_cast<std::uint32_t>(kind.callSuit) & 0xffu) |
           ((static_cast<std::uint32_t>(kind.callPoint) & 0xffu) << 8) |
           ((static_cast<std::uint32_t>(kind.caller) & 0xffu) << 16) |
           ((static_cast<std::uint32_t>(kind.count) & 0x7fu) << 24) | kInForce;
}

// The in-force bit is clear here, and that bit alone is what the readers test.
constexpr std::uint32_t kNoCall = static_cast<std::uint32_t>(CardTypeNone) |
                                  (static_cast<std::uint32_t>(CardPoint2) << 8) |
                                  (static_cast<std::uint32_t>(PlayerNameNone) << 16);

// Built on first use and shared by every GameManager without another store, so levels written
// there last until the process ends.
KeyValueStore* fallbackStore() {
    static MemoryKeyValueStore store;
    return &store;
}

std::atomic<KeyValueStore*> gDefaultStore{nullptr};

bool isStoredLevel(int v) { return v >= CardPoint2 && v <= CardPointAce; }

}  // namespace

void GameManager::setDefaultKeyValueStore(KeyValueStore* store) { gDefaultStore.store(store); }

// The fallback is chosen at each call, so setting the default to null brings the in-memory store
// back. A GameManager keeps the pointer it got, whatever default is set later.
KeyValueStore* GameManager::getDefaultKeyValueStore() {
    KeyValueStore* store = gDefaultStore.load();
    return store != nullptr ? store : fallbackStore();
}

GameManager::GameManager() : GameManager(nullptr) {}

GameManager::GameManager(KeyValueStore* store)
    : store_(store != nullptr ? store : getDefaultKeyValueStore()), callMainKind(kNoCall) {
    initcardlist();
    // The trick's lists come with their room from a rules object of an earlier deal on this thread.
    for (std::vector<Card*>& cards : trick.plays) cards = dealspares::takeCards();
}

GameManager::~GameManager() {
    for (std::vector<Card*>& cards : trick.plays) dealspares::give(cards);
}

void GameManager::setKeyValueStore(KeyValueStore* store) {
    store_ = store != nullptr ? store : getDefaultKeyValueStore();
}

KeyValueStore* GameManager::getKeyValueStore() const { return store_; }

// Resets the deck, levels, declarer and seat to play. The call, bottom, score and void marks are
// not touched; they start out empty in a new object.
void GameManager::init() {
    Card* cards = initcardlist();
    deck.clear();
    for (int i = 0; i < kCardCount; ++i) deck.push_back(&cards[i]);

    const KeyValueStore* store = getKeyValueStore();
    const int a = store->getIntegerForKey(playerPointKey, 0);
    const int b = store->getIntegerForKey(aiPointKey, 0);
    const int d = store->getIntegerForKey(mainPlayerKey, 0);

    storedLevelsRejected = false;
    // Two zero levels mean nothing is stored, which is a plain fresh match and not a rejection. A
    // single zero, such as 5 and 0, goes on to the range check and is rejected.
    if (a != 0 || b != 0) {
        // The stored values come from a file the user can edit: anything out of range starts a fresh
        // match rather than feeding the tables a level or a seat that does not exist.
        if (isStoredLevel(a) && isStoredLevel(b) && d >= PlayerNameHuman && d <= PlayerNameNone) {
            playerPoint = a;
            aiPoint = b;
            const auto declarer = static_cast<PlayerName>(d);
            mainName.store(declarer);
            curPlayName = declarer;
            const bool ourSide = declarer == PlayerNameHuman || declarer == PlayerNameOpposite;
            // The level in play is that of the declarer's side: with levels 7 and 9 and seat 1
            // declaring, it is 9.
            mainPoint.store(static_cast<CardPoint>(ourSide ? a : b));
            return;
        }
        storedLevelsRejected = true;
    }
    playerPoint = CardPoint2;
    aiPoint = CardPoint2;
    mainPoint.store(CardPoint2);
    mainName.store(PlayerNameNone);
    curPlayName = PlayerNameNone;
}

void GameManager::setMainName(PlayerName seat) {
    mainName.store(seat);
    curPlayName = seat;
}

void GameManager::setCallMainKind(const CallMainKind& kind) { callMainKind.store(packCall(kind)); }

// Rewrites only the count bits, so 0x81010502 becomes 0x82010502 and suit, point and caller stay.
// Load and store are separate steps, which relies on the game thread being the sole writer.
void GameManager::setCallMainKindDouble() {
    std::uint32_t word = callMainKind.load();
    if ((word & kInForce) == 0) return;
    word = (word & ~(0x7fu << 24)) | (2u << 24);
    callMainKind.store(word);
}

bool GameManager::getCallMainKind(CallMainKind* out) const {
    // Loaded once, so all four fields come from the same call even if another is stored meanwhile.
    const std::uint32_t word = callMainKind.load();
    if ((word & kInForce) == 0) return false;
    out->callSuit = static_cast<CardType>(word & 0xffu);
    out->callPoint = static_cast<CardPoint>((word >> 8) & 0xffu);
    out->caller = static_cast<PlayerName>((word >> 16) & 0xffu);
    out->count = static_cast<int>((word >> 24) & 0x7fu);
    return true;
}

// Appends to the bottom instead of replacing it, so a second call adds to the cards already there.
void GameManager::setPressCard(const CardList& cards) {
    pressCards.insert(pressCards.end(), cards.begin(), cards.end());
}

// Plain card points without the bottom multiplier: a five and a king give 15.
int GameManager::getScoreInBottom() const {
    int total = 0;
    for (const Card* card : pressCards) total += getCardScore(card);
    return total;
}

// Writes the keys that init reads for a later deal and leaves this object's own levels alone. The
// flush comes last so that it covers all three values.
void GameManager::setNextGameInfo(CardPoint playerLevel, CardPoint aiLevel, PlayerName declarer) {
    KeyValueStore* store = getKeyValueStore();
    store->setIntegerForKey(playerPointKey, playerLevel);
    store->setIntegerForKey(aiPointKey, aiLevel);
    store->setIntegerForKey(mainPlayerKey, declarer);
    store->flush();
}

void GameManager::setVoidFlag(PlayerName seat, CardType type, bool isVoid) {
    // The limits match the 4 by 6 table: group 5 (trumps) has a column, while seat 4 and type 6,
    // the "none" values, are ignored.
    if (seat < 0 || seat > 3 || type < 0 || type > 5) return;
    voidFlags[seat][type] = isVoid;
}

bool GameManager::getVoidFlag(PlayerName seat, CardType type) const {
    // An out-of-range question gets the same answer as a seat not marked void.
    if (seat < 0 || seat > 3 || type < 0 || type > 5) return false;
    return voidFlags[seat][type];
}
