// SPDX-License-Identifier: MIT
#include "ui/widgets/ScoreSprite.h"

#include <string>
#include <vector>

ScoreSprite* ScoreSprite::create() { return engine::createAutoreleased<ScoreSprite>(); }

bool ScoreSprite::init() {
    if (!Sprite::init()) return false;
    setScale(0.4f);
    return true;
}

void ScoreSprite::setScore(int points) {
    removeAllChildren();
    if (points < 0) points = 0;
    std::vector<int> digits;
    do {
        digits.insert(digits.begin(), points % 10);
        points /= 10;
    } while (points > 0);
    // The first digit sits half its width in, so the number starts at the widget's position. The step to
    // the next digit is a little less than a digit's width: 8 short of it before the units, 10 short
    // before every other digit (the tens of a three-digit number). Longer numbers follow the same rule.
    float x = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        engine::Sprite* digit = engine::Sprite::create("images/ck_" + std::to_string(digits[i]) + ".png");
        if (digit == nullptr) continue;
        const engine::Size& size = digit->getContentSize();
        if (i == 0) x = size.width / 2;
        digit->setPosition(x, size.height / 2);
        addChild(digit);
        x += size.width - (i + 2 == digits.size() ? 8 : 10);
    }
}
