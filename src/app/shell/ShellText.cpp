// SPDX-License-Identifier: MIT
#include "app/shell/ShellText.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/FileUtils.h"
#include "engine/RichText.h"
#include "host/Language.h"

namespace shell {

const ShellWords& chineseShellWords() {
    static const ShellWords words{kGameTitle,       kConsentTitle,  kNoticeTitle,  kAgeTitle,
                                  kAgreementAnchor, kPrivacyAnchor, kHealthAdvice, kNoticeBody,
                                  kAgeParagraphs,   "请手动打开：", "不同意",      "同意",
                                  "知道了",         "确定"};
    return words;
}

const ShellWords& englishShellWords() {
    static const ShellWords words{kGameTitleEnglish,
                                  "User Agreement and Privacy Policy",
                                  "No Gambling",
                                  "Age Rating",
                                  "User Agreement",
                                  "Privacy Policy",
                                  kHealthAdviceEnglish,
                                  kNoticeBodyEnglish,
                                  kAgeParagraphsEnglish,
                                  "Open it by hand: ",
                                  "Decline",
                                  "Agree",
                                  "Got it",
                                  "OK"};
    return words;
}

const ShellWords& shellWords() {
    return currentLanguage() == Language::English ? englishShellWords() : chineseShellWords();
}

bool hasUrlScheme(const std::string& address) {
    std::size_t colon = address.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (std::isalpha(static_cast<unsigned char>(address[0])) == 0) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        auto c = static_cast<unsigned char>(address[i]);
        if (std::isalnum(c) == 0 && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

std::string fileUrlForPath(const std::string& absolutePath) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : absolutePath) {
        if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 0xF];
        }
    }
    return url;
}

std::string resolveDocumentUrl(const std::string& address) {
    if (address.empty() || hasUrlScheme(address)) return address;
    std::string found = engine::FileUtils::getInstance().fullPathForFilename(address);
    if (found.empty()) return "";
    std::error_code ec;
    // Dot segments and symbolic links are resolved where possible. The error_code overloads report
    // failure without throwing a filesystem error, and the path as found then serves.
    std::filesystem::path absolute =
        std::filesystem::weakly_canonical(std::filesystem::absolute(found, ec), ec);
    if (ec) absolute = found;
    return fileUrlForPath(absolute.string());
}

namespace {

std::string linkMarkup(const std::string& address, const char* anchor) {
    std::string url = resolveDocumentUrl(address);
    if (url.empty()) {
        // Said once per page, not at every start screen: the link stays and does nothing.
        static std::set<std::string> reported;
        if (reported.insert(address).second) {
            std::fprintf(stderr, "shengji: the page %s is not among the assets; its link does nothing\n",
                         address.empty() ? "(none)" : address.c_str());
        }
    }
    return "<a href=\"" + engine::RichText::escape(url) + "\">" + anchor + "</a>";
}

}  // namespace

std::string agreementLinkMarkup() { return linkMarkup(userAgreementAddress(), shellWords().agreementAnchor); }

std::string privacyLinkMarkup() { return linkMarkup(privacyPolicyAddress(), shellWords().privacyAnchor); }

std::string consentBodyMarkup() {
    if (currentLanguage() == Language::English) {
        return std::string("Welcome to ") + kGameTitleEnglish +
               "! The game is for users aged 16 and over. Please read the " + agreementLinkMarkup() +
               " and the " + privacyLinkMarkup() + " carefully. Have a good game!";
    }
    return std::string("欢迎来到《") + kGameTitle + "》！本游戏适用于年满16周岁及以上的用户，请您仔细阅读" +
           agreementLinkMarkup() + "和" + privacyLinkMarkup() + "，祝您游戏愉快！";
}

std::string ageBodyMarkup() {
    const char* const* paragraphs = shellWords().ageParagraphs;
    return std::string(paragraphs[0]) + "<br/><br/>" + paragraphs[1] + "<br/><br/>" + paragraphs[2];
}

}  // namespace shell
