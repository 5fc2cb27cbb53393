// SPDX-License-Identifier: MIT
// The words of the start screen and its dialogs, and the addresses of the two documents.
//
// The holder line and the two addresses are chosen when the game is built (see src/app/CMakeLists.txt).
// An address with a scheme ("https://...") is used as it is; one without names a page of the asset
// tree ("docs/user-agreement.html") and is turned into a file URL of that page when the game runs, so
// the build tree and an installed tree each open their own copy.
#pragma once

#include <string>

namespace shell {

// The game's title, as the consent sentence and the window name it.
inline constexpr const char* kGameTitle = "升级";

inline constexpr const char* kConsentTitle = "用户协议与隐私政策";
inline constexpr const char* kNoticeTitle = "禁赌公告";
inline constexpr const char* kAgeTitle = "适龄提示";
inline constexpr const char* kAgreementAnchor = "《用户协议》";
inline constexpr const char* kPrivacyAnchor = "《隐私政策》";

inline constexpr const char* kHealthAdvice =
    "健康游戏忠告: "
    "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。适度游戏益脑，沉迷游戏伤身。合理安排时间"
    "，享受健康生活。";
inline constexpr const char* kNoticeBody =
    "为了维护游戏的健康环境，保障您的身心健康，我们郑重提醒您，本游戏严禁赌博行为。请您理性游戏，切勿沉迷赌博"
    "。感谢"
    "您的理解与支持，祝您游戏愉快!";
inline constexpr const char* kAgeParagraphs[3] = {
    "1、本游戏是是一款单机升级卡牌游戏，适用于年满16周岁及以上用户，建议未成年人在家长监护下使用游戏产品。",
    "2、根据国家相关要求，游戏中有用户实名认证，未通过实名认证用户不可进入游戏。",
    "3、游戏中有弹出式广告，不存在任何虚拟货币与虚拟道具。",
};

// The same words in English.
inline constexpr const char* kGameTitleEnglish = "Shengji";
inline constexpr const char* kHealthAdviceEnglish =
    "Play healthy: avoid bad and pirated games, beware of fraud; some play is good, too much "
    "harms. Plan your time.";
inline constexpr const char* kNoticeBodyEnglish =
    "To keep the game a healthy place and to protect your well-being, we remind you that gambling is "
    "strictly forbidden in this game. Please play sensibly and never get drawn into gambling. Thank you "
    "for your understanding and support, and have a good game!";
inline constexpr const char* kAgeParagraphsEnglish[3] = {
    "1. This is an offline Shengji card game for users aged 16 and over; minors should play under "
    "the guidance of a parent.",
    "2. As the law requires, the game asks for real-name verification; users who have not passed it "
    "cannot enter the game.",
    "3. The game shows pop-up advertisements; it has no virtual currency and no virtual items.",
};

// Every word the start screen and its dialogs show, in one language.
struct ShellWords {
    const char* gameTitle;
    const char* consentTitle;
    const char* noticeTitle;
    const char* ageTitle;
    const char* agreementAnchor;
    const char* privacyAnchor;
    const char* healthAdvice;
    const char* noticeBody;
    const char* const* ageParagraphs;  // three
    const char* openByHand;            // before the path of a page the browser could not open
    const char* refuse;                // the consent's two buttons
    const char* agree;
    const char* understood;  // closes the notice
    const char* ok;          // closes the age prompt
};

// The words of the language in force.
const ShellWords& shellWords();
// The words of the start screen in Chinese and in English.
const ShellWords& chineseShellWords();
const ShellWords& englishShellWords();

// The line at the bottom of the start screen: rights holder, licence and where to report a problem.
std::string holderLine();
// The two documents' addresses as built (an asset page or a full URL).
std::string userAgreementAddress();
std::string privacyPolicyAddress();

// The address the browser is given: one with a scheme as it is; an asset page as the file URL of the
// file the asset search path finds, or "" when no such page exists (the link then does nothing).
std::string resolveDocumentUrl(const std::string& address);
// "file://" and the absolute path, every byte outside the unreserved set and '/' percent-encoded.
std::string fileUrlForPath(const std::string& absolutePath);
// True when the address starts with a URL scheme ("letters, digits, + - . then ':'").
bool hasUrlScheme(const std::string& address);

// Link anchors for the two documents, in the rich text's mark-up, addresses resolved.
std::string agreementLinkMarkup();
std::string privacyLinkMarkup();
// The consent dialog's body: one sentence welcoming the player to the game, naming its age rating and
// the two documents (as links), wishing a pleasant game.
std::string consentBodyMarkup();
// The age prompt's three paragraphs with a blank line between them.
std::string ageBodyMarkup();

}  // namespace shell
