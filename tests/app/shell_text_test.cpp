// SPDX-License-Identifier: MIT
// The start screen's words and the document addresses: how an address becomes the URL the browser
// is given, and how text is made safe for the rich text's mark-up.
#include <fstream>

#include "app/shell/ShellText.h"
#include "engine/FileUtils.h"
#include "shell_fixture.h"

namespace fs = std::filesystem;
using shelltest::TempDir;

namespace {

// A scheme is letters first, then possibly signs such as "+", up to a colon, in either case. A
// colon alone is not enough: an empty name, a leading digit or a space before it makes the address
// a plain path.
TEST(DocumentUrl, SchemesAreRecognised) {
    struct Case {
        const char* address;
        bool scheme;
    };
    for (const Case& c : {Case{"https://example.org/a", true}, Case{"file:///tmp/x.html", true},
                          Case{"svn+ssh://host/x", true}, Case{"HTTP://X", true}, Case{"docs/a.html", false},
                          Case{"/abs/a.html", false}, Case{":nothing", false}, Case{"1http://x", false},
                          Case{"do cs:x", false}, Case{"", false}}) {
        // The address is streamed so that a failure tells which row of the table broke.
        EXPECT_EQ(shell::hasUrlScheme(c.address), c.scheme) << c.address;
    }
}

TEST(DocumentUrl, PathsArePercentEncoded) {
    EXPECT_EQ(shell::fileUrlForPath("/usr/share/shengji/docs/a.html"),
              "file:///usr/share/shengji/docs/a.html");
    // Encoding goes byte by byte over the UTF-8 text, so 升 becomes the three groups %E5%8D%87,
    // while the slashes stay as separators.
    EXPECT_EQ(shell::fileUrlForPath("/home/my games/升级/a b.html"),
              "file:///home/my%20games/%E5%8D%87%E7%BA%A7/a%20b.html");
    // Nothing a shell or the mark-up could read specially survives unencoded.
    EXPECT_EQ(shell::fileUrlForPath("/x/\"'<>&;$`\n"), "file:///x/%22%27%3C%3E%26%3B%24%60%0A");
}

TEST(DocumentUrl, AnAssetPageBecomesTheFileUrlOfTheTreeInUse) {
    TempDir dir;
    fs::create_directories(fs::path(dir.path()) / "docs");
    std::ofstream(fs::path(dir.path()) / "docs" / "page one.html") << "<!DOCTYPE html>";
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // The search paths belong to the one shared FileUtils, so they are copied here and put back at
    // the end; otherwise later tests in the process would look in a deleted folder.
    const std::vector<std::string> saved = files.getSearchPaths();
    // The first root does not hold the page, so the lookup has to go on to the second.
    files.setSearchPaths({"/nowhere", dir.path()});

    const std::string url = shell::resolveDocumentUrl("docs/page one.html");
    // The expected path is canonical because the temporary folder may itself be reached through a
    // symbolic link.
    EXPECT_EQ(url,
              shell::fileUrlForPath(fs::canonical(fs::path(dir.path()) / "docs" / "page one.html").string()));
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(url.rfind("file:///", 0), 0u);
    EXPECT_NE(url.find("page%20one.html"), std::string::npos);
    EXPECT_EQ(shell::resolveDocumentUrl("docs/missing.html"), "") << "no page, no link";
    // An address with a scheme comes back untouched: its "?", "=" and "&" are not percent-encoded
    // and no file is looked up.
    EXPECT_EQ(shell::resolveDocumentUrl("https://example.org/terms?a=1&b=2"),
              "https://example.org/terms?a=1&b=2");
    EXPECT_EQ(shell::resolveDocumentUrl(""), "");
    files.setSearchPaths(saved);
}

TEST(DocumentUrl, TheBuiltAddressesNameThePagesShippedWithTheGame) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::vector<std::string> saved = files.getSearchPaths();
    files.setSearchPaths({SHENGJI_ASSET_DIR});
    for (const std::string& address : {shell::userAgreementAddress(), shell::privacyPolicyAddress()}) {
        if (shell::hasUrlScheme(address)) continue;  // a build that links elsewhere
        const std::string url = shell::resolveDocumentUrl(address);
        ASSERT_FALSE(url.empty()) << address;
        // The address is relative to the asset folder, and a directory of that name would not
        // pass.
        EXPECT_TRUE(fs::is_regular_file(fs::path(SHENGJI_ASSET_DIR) / address)) << address;
    }
    files.setSearchPaths(saved);
}

TEST(Markup, TheConsentSentenceNamesTheGameAndLinksBothDocuments) {
    const std::string body = shell::consentBodyMarkup();
    EXPECT_NE(body.find("《升级》"), std::string::npos);
    EXPECT_NE(body.find("16周岁"), std::string::npos);
    // Including the ">" before and the closing tag after proves that the anchor words are the
    // whole text of a link, not just mentioned in the sentence.
    EXPECT_NE(body.find(std::string(">") + shell::kAgreementAnchor + "</a>"), std::string::npos);
    EXPECT_NE(body.find(std::string(">") + shell::kPrivacyAnchor + "</a>"), std::string::npos);
    EXPECT_NE(body.find("祝您游戏愉快"), std::string::npos);
}

TEST(Markup, TheAgePromptKeepsItsThreeParagraphsApart) {
    const std::string body = shell::ageBodyMarkup();
    // Equality, unlike a search, also rules out a break before the first paragraph or after the
    // last.
    EXPECT_EQ(body, std::string(shell::kAgeParagraphs[0]) + "<br/><br/>" + shell::kAgeParagraphs[1] +
                        "<br/><br/>" + shell::kAgeParagraphs[2]);
}

}  // namespace
