// SPDX-License-Identifier: MIT
// The start screen: where its elements are, the consent gate, the two notices, the start button and
// the back key.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/shell/GameApp.h"
#include "app/shell/ShellText.h"
#include "common/CasePrinter.h"
#include "host/DesktopHost.h"
#include "shell_fixture.h"
#include "ui/table/GameScene.h"

using commontest::TempDir;
using engine::Vec2;
using shelltest::ShellTest;

namespace {

constexpr float kTolerance = 0.01f;

// The assertion leaves only this helper, not the calling test, so a caller that goes on to use the
// node needs a null check of its own. The position is the node's own within its parent: titles and
// bodies are checked in panel coordinates, not screen ones.
void expectAt(engine::Node* n, float x, float y) {
    ASSERT_NE(n, nullptr);
    EXPECT_NEAR(n->getPositionX(), x, kTolerance) << n->getName();
    EXPECT_NEAR(n->getPositionY(), y, kTolerance) << n->getName();
}

// The text as written, without the breaks the layout put in.
std::string unwrapped(const engine::RichText* text) {
    // Paragraph breaks written in the text go as well as the ones from wrapping, so the text
    // compared with this must have its newlines removed too.
    std::string plain = text->getPlainText();
    plain.erase(std::remove(plain.begin(), plain.end(), '\n'), plain.end());
    return plain;
}

// The addresses of a text's anchors, each once (an anchor broken over two lines has two rectangles).
std::vector<std::string> linkUrls(const engine::RichText* text) {
    // Keeps the order of first appearance, so the number of entries is the number of different
    // addresses however the lines were broken.
    std::vector<std::string> urls;
    for (const auto& link : text->getLinks()) {
        if (std::find(urls.begin(), urls.end(), link.url) == urls.end()) urls.push_back(link.url);
    }
    return urls;
}

// The comparisons are strict, so boxes that merely share an edge do not overlap: spans 0 to 10 and
// 10 to 20 are apart. The links may end exactly where the notice button begins, which has to pass.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

}  // namespace

// ---- layout, on screens of three shapes

class StartScreenLayout : public ShellTest, public testing::WithParamInterface<int> {};

TEST_P(StartScreenLayout, ElementsSitWhereTheScreenPutsThem) {
    const int height = GetParam();
    openApp(1280, height);
    settings_->setInteger("UserAgreed", 1);
    ASSERT_NE(openStartScreen(), nullptr);
    const float w = layer()->getContentSize().width;
    const float h = layer()->getContentSize().height;
    ASSERT_FLOAT_EQ(w, 1280);
    ASSERT_FLOAT_EQ(h, static_cast<float>(height));

    engine::Node* bg = node("readyBg");
    expectAt(bg, w / 2, h / 2);
    EXPECT_FLOAT_EQ(bg->getScaleY(), h / 720);
    EXPECT_FLOAT_EQ(bg->getScaleX(), 1);

    expectAt(node("startMenu"), w / 2, 150);
    auto* start = dynamic_cast<engine::SpriteMenuItem*>(node("startButton"));
    ASSERT_NE(start, nullptr);
    for (engine::Sprite* face : {start->getNormalImage(), start->getSelectedImage()}) {
        ASSERT_EQ(face->getChildrenCount(), 1u) << "the word 开始 on each face";
        auto* word = static_cast<engine::Sprite*>(face->getChildren().front());
        EXPECT_EQ(word->getFile(), "images/start_screen_text_start.png");
        EXPECT_NEAR(word->getPositionX(), face->getContentSize().width / 2, kTolerance);
        EXPECT_NEAR(word->getPositionY(), face->getContentSize().height / 2, kTolerance);
    }
    EXPECT_EQ(start->getNormalImage()->getFile(), "images/start_screen_blue_btn.png");
    EXPECT_EQ(start->getSelectedImage()->getFile(), "images/start_screen_blue_btn_down.png");

    auto* notice = dynamic_cast<engine::TextMenuItem*>(node("noticeButton"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getString(), "禁赌公告");
    EXPECT_EQ(notice->getColor(), (engine::Color3B{0, 60, 255}));
    expectAt(node("noticeMenu"), w - 220, notice->getContentSize().height / 2 + 120);
    EXPECT_FLOAT_EQ(notice->getLabel()->getFontSize(), 32) << "the size current when it was made";
    EXPECT_FLOAT_EQ(engine::TextMenuItem::getDefaultFontSize(), 35) << "set right after the notice";

    // The links keep their place at the right edge, moved down only as far as the notice button needs.
    auto* links = dynamic_cast<engine::RichText*>(node("documentLinks"));
    ASSERT_NE(links, nullptr);
    const engine::Size ls = links->getContentSize();
    EXPECT_FLOAT_EQ(ls.width, 400);
    EXPECT_NEAR(links->getPositionX(), w - ls.width / 2, kTolerance);
    const engine::Rect noticeBox = notice->getWorldBoundingBox();
    const engine::Rect linkBox = links->getWorldBoundingBox();
    const float laidOutY = ls.height / 2 + 100;
    EXPECT_LE(links->getPositionY(), laidOutY);
    EXPECT_NEAR(linkBox.getMaxY(), std::min(noticeBox.getMinY(), laidOutY + ls.height / 2), kTolerance);
    EXPECT_FALSE(overlaps(linkBox, noticeBox));
    ASSERT_EQ(linkUrls(links).size(), 2u);
    EXPECT_EQ(links->getPlainText().rfind(std::string(shell::kAgreementAnchor) + shell::kPrivacyAnchor, 0),
              0u);

    auto* holder = dynamic_cast<engine::Label*>(node("holderLine"));
    ASSERT_NE(holder, nullptr);
    expectAt(holder, w / 2, 15);
    EXPECT_EQ(holder->getString(), shell::holderLine());
    EXPECT_FLOAT_EQ(holder->getFontSize(), 20);
    auto* health = dynamic_cast<engine::Label*>(node("healthAdvice"));
    ASSERT_NE(health, nullptr);
    expectAt(health, w / 2, 40);
    EXPECT_EQ(
        health->getString(),
        "健康游戏忠告: 抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。适度游戏益脑，沉迷游戏伤身。"
        "合理安排时间，享受健康生活。");

    expectAt(node("ageMenu"), 0, 0);
    expectAt(node("ageBadge"), w - 100, h - 100);

    // Nothing overlaps anything else, and nothing leaves the screen.
    std::vector<engine::Node*> elements = {node("startButton"),
                                           links,
                                           notice,
                                           holder,
                                           health,
                                           node("ageBadge"),
                                           node("matchLine"),
                                           node("newMatchButton"),
                                           node("statisticsButton")};
    for (engine::Node* element : elements) ASSERT_NE(element, nullptr);
    const engine::Rect screen(0, 0, w, h);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        engine::Rect a = elements[i]->getWorldBoundingBox();
        EXPECT_GE(a.getMinX(), screen.getMinX()) << elements[i]->getName();
        EXPECT_LE(a.getMaxX(), screen.getMaxX()) << elements[i]->getName();
        EXPECT_GE(a.getMinY(), screen.getMinY()) << elements[i]->getName();
        EXPECT_LE(a.getMaxY(), screen.getMaxY()) << elements[i]->getName();
        for (std::size_t j = i + 1; j < elements.size(); ++j) {
            EXPECT_FALSE(overlaps(a, elements[j]->getWorldBoundingBox()))
                << elements[i]->getName() << " and " << elements[j]->getName();
        }
    }
}

// The height at which the background is unscaled, then a taller screen and a shorter one, where
// the elements at the bottom have the least room.
INSTANTIATE_TEST_SUITE_P(ScreenHeights, StartScreenLayout, testing::Values(720, 800, 576));

// ---- the consent gate

TEST_F(ShellTest, StoredConsentShowsNoDialogAndTellsTheHost) {
    // Stored before the screen opens, because the screen decides while opening whether to ask.
    settings_->setInteger("UserAgreed", 1);
    ASSERT_NE(openStartScreen(), nullptr);
    EXPECT_EQ(layer()->getUserAgreedLayer(), nullptr);
    EXPECT_EQ(countOf<UserAgreedLayer>(), 0u);
    // The whole list is compared, so the order counts and an extra or repeated call fails too.
    EXPECT_EQ(host_.calls(), (std::vector<std::string>{"onUserAgreed()", "onAppLogin()"}));
}

class ConsentNotGiven : public ShellTest, public testing::WithParamInterface<int> {
  protected:
    // -1: nothing stored; otherwise the value stored.
    void storeConsent() {
        // -1 is only the table's mark for an absent key and is not written. The stored 0 and 2
        // show that a key being present, or being non-zero, is not taken as consent.
        if (GetParam() >= 0) settings_->setInteger("UserAgreed", GetParam());
    }
};

TEST_P(ConsentNotGiven, TouchesAreSwallowedUntilAgreed) {
    storeConsent();
    ASSERT_NE(openStartScreen(), nullptr);
    UserAgreedLayer* dialog = layer()->getUserAgreedLayer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(countOf<UserAgreedLayer>(), 1u);
    EXPECT_TRUE(host_.calls().empty());

    // The start button, the notice, the badge, the links and the bare corners: nothing reacts.
    auto* links = dynamic_cast<engine::RichText*>(node("documentLinks"));
    // Aims at controls that would answer without the dialog and at two points five pixels in from
    // opposite corners, so a dialog that guarded only the middle of the screen would be noticed.
    for (Vec2 p : {centreOf(node("startButton")), centreOf(node("noticeButton")), centreOf(node("ageBadge")),
                   linkCentre(links, 0), linkCentre(links, 1), Vec2(5, 5), Vec2(1275, 715)}) {
        tap(p);
    }
    // Gives a reaction that is delayed by a few frames the chance to show before the checks.
    frames(5);
    // The message is evaluated only when the check fails, and then the list has an entry, so
    // `front()` is not reached on an empty list.
    EXPECT_TRUE(host_.calls().empty()) << host_.calls().front();
    EXPECT_EQ(countOf<HomeNoticeLayer>(), 0u);
    EXPECT_EQ(countOf<AgePropmtLayer>(), 0u);
    EXPECT_FALSE(app_->getDirector()->isSceneChangePending());
    // The same object as before the taps, so the dialog was not closed and opened anew.
    EXPECT_EQ(layer()->getUserAgreedLayer(), dialog);

    tapNode(dialog->getButton("同意"));
    EXPECT_EQ(host_.calls(), (std::vector<std::string>{"onUserAgreed()", "onAppLogin()"}));
    EXPECT_EQ(layer()->getUserAgreedLayer(), nullptr);
    EXPECT_EQ(countOf<UserAgreedLayer>(), 0u);
    // Without reopening, the value could come from memory alone; this reads what reached the file.
    reopenSettings();
    EXPECT_EQ(settings_->getInteger("UserAgreed", 0), 1);

    // Now the screen answers.
    tapNode(node("noticeButton"));
    // The same tap that did nothing above now opens the notice, which proves that the earlier taps
    // were aimed at live controls.
    EXPECT_EQ(countOf<HomeNoticeLayer>(), 1u);
}

TEST_P(ConsentNotGiven, RefusingAsksTheHostToExitAndStoresNothing) {
    storeConsent();
    ASSERT_NE(openStartScreen(), nullptr);
    UserAgreedLayer* dialog = layer()->getUserAgreedLayer();
    ASSERT_NE(dialog, nullptr);
    tapNode(dialog->getButton("不同意"));
    // The recording host only notes the request, so the app keeps running and the test can look at
    // what was stored.
    EXPECT_EQ(host_.calls(), (std::vector<std::string>{"onAppExit()"}));
    reopenSettings();
    // An absent key must stay absent, which reading it with a default could not tell from a stored
    // value; a key that was there must keep its old number.
    if (GetParam() < 0) {
        EXPECT_FALSE(settings_->hasKey("UserAgreed"));
    } else {
        EXPECT_EQ(settings_->getInteger("UserAgreed", -1), GetParam());
    }

    // The next launch asks again.
    app_->getDirector()->runWithScene(GameReadyScene::create(0));
    app_->step();
    EXPECT_NE(layer()->getUserAgreedLayer(), nullptr);
}

// Test names may not contain a minus sign, so -1 is named "absent"; the others become "stored0"
// and "stored2".
INSTANTIATE_TEST_SUITE_P(StoredValues, ConsentNotGiven, testing::Values(-1, 0, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param < 0 ? std::string("absent")
                                                   : "stored" + std::to_string(info.param);
                         });

TEST_F(ShellTest, ComingBackFromAGameNeverAsksForConsent) {
    // Nothing is stored here, so the argument 1 alone keeps the dialog away.
    ASSERT_NE(openStartScreen(1), nullptr);
    EXPECT_EQ(layer()->getUserAgreedLayer(), nullptr);
    EXPECT_EQ(countOf<UserAgreedLayer>(), 0u);
    EXPECT_TRUE(host_.calls().empty()) << "the consent calls are made once per process";
    tapNode(node("noticeButton"));
    EXPECT_EQ(countOf<HomeNoticeLayer>(), 1u);
}

// ---- the consent dialog's links, and the start screen's

TEST_F(ShellTest, DocumentLinksOpenTheLocalPages) {
    ASSERT_NE(openStartScreen(), nullptr);
    UserAgreedLayer* dialog = layer()->getUserAgreedLayer();
    ASSERT_NE(dialog, nullptr);
    engine::RichText* body = dialog->getBody();
    ASSERT_EQ(linkUrls(body).size(), 2u);
    tap(linkCentre(body, 0));
    tap(linkCentre(body, body->getLinks().size() - 1));
    EXPECT_EQ(dialog->getUnopenedLinkLine(), nullptr) << "the pages opened: nothing to show";
    tapNode(dialog->getButton("同意"));
    auto* links = dynamic_cast<engine::RichText*>(node("documentLinks"));
    tap(linkCentre(links, 1));
    tap(linkCentre(links, 0));

    std::vector<std::string> opened;
    for (const std::string& call : host_.calls()) {
        if (call.rfind("openBrowser(", 0) == 0) opened.push_back(call.substr(12, call.size() - 13));
    }
    ASSERT_EQ(opened.size(), 4u);
    const std::string agreement = opened[0];
    const std::string privacy = opened[1];
    EXPECT_EQ(opened[2], privacy);
    EXPECT_EQ(opened[3], agreement);
    for (const std::string& url : {agreement, privacy}) {
        ASSERT_EQ(url.rfind("file:///", 0), 0u) << url;
        EXPECT_TRUE(std::filesystem::is_regular_file(url.substr(7))) << url;
    }
    EXPECT_NE(agreement.find("/docs/user-agreement.html"), std::string::npos);
    EXPECT_NE(privacy.find("/docs/privacy-policy.html"), std::string::npos);
}

// ---- a page the host cannot open is shown, so that the person can open it by hand

namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool validUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

float unopenedLineWidth(const std::string& text) {
    return engine::Label::measure(text, "Arial", kUnopenedLinkFontSize).width;
}

// Inside `outer` with at least `margin` to spare on every side.
void expectInside(const engine::Rect& inner, const engine::Rect& outer, float margin, const char* what) {
    EXPECT_GE(inner.getMinX(), outer.getMinX() + margin) << what;
    EXPECT_LE(inner.getMaxX(), outer.getMaxX() - margin) << what;
    EXPECT_GE(inner.getMinY(), outer.getMinY() + margin) << what;
    EXPECT_LE(inner.getMaxY(), outer.getMaxY() - margin) << what;
}

}  // namespace

struct ShortenCase {
    const char* name;
    std::string path;
    bool shortened;
};
SHENGJI_CASE_PRINTER(ShortenCase, name)

class UnopenedLinkText : public ShellTest, public testing::WithParamInterface<ShortenCase> {};

TEST_P(UnopenedLinkText, OneLineThatFitsLosingItsMiddle) {
    const ShortenCase& c = GetParam();
    constexpr float kWidth = 540;
    const std::string text = unopenedLinkText(shell::fileUrlForPath(c.path), kWidth);
    EXPECT_LE(unopenedLineWidth(text), kWidth) << text;
    EXPECT_TRUE(validUtf8(text)) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.rfind("请手动打开：/", 0), 0u) << text;
    if (!c.shortened) {
        EXPECT_EQ(text, "请手动打开：" + c.path);
        return;
    }
    // The start and the end of the path stay, the file's name whole, and the line is as full as it can be.
    const std::size_t cut = text.find("…");
    ASSERT_NE(cut, std::string::npos) << text;
    EXPECT_EQ(text.find("…", cut + 1), std::string::npos) << text;
    EXPECT_TRUE(endsWith(text, c.path.substr(c.path.rfind('/')))) << text;
    const std::string head =
        text.substr(std::string("请手动打开：").size(), cut - std::string("请手动打开：").size());
    EXPECT_EQ(c.path.rfind(head, 0), 0u) << text;
    EXPECT_GT(unopenedLineWidth(text), kWidth * 0.9f) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UnopenedLinkText,
    testing::Values(
        ShortenCase{"Short", "/usr/share/games/shengji/docs/user-agreement.html", false},
        ShortenCase{"Long",
                    "/home/someone/a/very/long/folder/name/that/goes/on/and/on/and/on/and/on/and/on/"
                    "and/on/shengji/docs/user-agreement.html",
                    true},
        ShortenCase{"LongInChinese",
                    "/home/用户/这是一个非常非常非常非常非常非常非常非常非常非常非常非常非常非常长的文件"
                    "夹名字/升级/文档/隐私政策.html",
                    true}),
    [](const testing::TestParamInfo<ShortenCase>& info) { return std::string(info.param.name); });

class UnopenedLinkLine : public ShellTest, public testing::WithParamInterface<int> {};

TEST_P(UnopenedLinkLine, ShowsThePageOnTheDialogAndOnTheStartScreen) {
    const int height = GetParam();
    openApp(1280, height);
    ASSERT_NE(openStartScreen(), nullptr);
    UserAgreedLayer* dialog = layer()->getUserAgreedLayer();
    ASSERT_NE(dialog, nullptr);
    host_.setOpenFails(true);
    engine::RichText* body = dialog->getBody();
    const std::vector<std::string> urls = linkUrls(body);
    ASSERT_EQ(urls.size(), 2u);

    tap(linkCentre(body, 0));
    engine::Label* line = dialog->getUnopenedLinkLine();
    ASSERT_NE(line, nullptr) << "a failed open shows nothing";
    EXPECT_EQ(line->getParent(), dialog->getPanel());
    EXPECT_FLOAT_EQ(line->getFontSize(), kUnopenedLinkFontSize);
    const float room = dialog->getPanel()->getContentSize().width - 2 * ShellDialog::kUnopenedLinkMargin;
    EXPECT_EQ(line->getString(), unopenedLinkText(urls[0], room));
    EXPECT_TRUE(endsWith(line->getString(), "/docs/user-agreement.html")) << line->getString();
    const engine::Rect box = line->getWorldBoundingBox();
    expectInside(box, dialog->getPanel()->getWorldBoundingBox(), 15, "the line in the panel");
    EXPECT_FALSE(overlaps(box, body->getWorldBoundingBox()));
    for (engine::Node* b : dialog->getButtonMenu()->getChildren())
        EXPECT_FALSE(overlaps(box, b->getWorldBoundingBox()));
    if (height == 720) savePicture("consent-unopened-link.png");

    // The other page takes the same line's place.
    tap(linkCentre(body, body->getLinks().size() - 1));
    EXPECT_EQ(dialog->getUnopenedLinkLine(), line);
    EXPECT_TRUE(endsWith(line->getString(), "/docs/privacy-policy.html")) << line->getString();
    int lines = 0;
    for (engine::Node* child : dialog->getPanel()->getChildren()) lines += child->getName() == "unopenedLink";
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(host_.count("openBrowser(" + urls[0] + ")"), 1);
    EXPECT_EQ(host_.count("openBrowser(" + urls[1] + ")"), 1);
    if (height == 576) {
        // A path too long for the line (a deep home folder) loses its middle and stays in the panel.
        const std::string deep = shell::fileUrlForPath(
            "/home/someone/games/installed/by/hand/in/a/folder/with/a/long/name/shengji-0.1/share/shengji/"
            "docs/privacy-policy.html");
        showUnopenedLink(dialog->getPanel(), deep, line->getPosition(), room);
        EXPECT_NE(line->getString().find("…"), std::string::npos) << line->getString();
        expectInside(line->getWorldBoundingBox(), dialog->getPanel()->getWorldBoundingBox(), 15,
                     "a long path");
        savePicture("consent-unopened-link-576.png");
    }

    // The start screen's links: the line across the screen, clear of everything else.
    tapNode(dialog->getButton("同意"));
    auto* links = dynamic_cast<engine::RichText*>(node("documentLinks"));
    ASSERT_NE(links, nullptr);
    ASSERT_EQ(layer()->getChildByName("unopenedLink"), nullptr);
    tap(linkCentre(links, 0));
    auto* screenLine = dynamic_cast<engine::Label*>(layer()->getChildByName("unopenedLink"));
    ASSERT_NE(screenLine, nullptr) << "a failed open shows nothing";
    EXPECT_TRUE(endsWith(screenLine->getString(), "/docs/user-agreement.html")) << screenLine->getString();
    const engine::Rect screenBox = screenLine->getWorldBoundingBox();
    expectInside(screenBox, engine::Rect(0, 0, 1280, static_cast<float>(height)), 0,
                 "the line on the screen");
    for (const char* name : {"documentLinks", "healthAdvice", "holderLine", "startButton", "noticeButton"})
        EXPECT_FALSE(overlaps(screenBox, node(name)->getWorldBoundingBox())) << name;
    if (height == 720) savePicture("start-unopened-link.png");
}

INSTANTIATE_TEST_SUITE_P(ScreenHeights, UnopenedLinkLine, testing::Values(720, 576));

// The desktop host on a system without xdg-open: the page on the dialog, the reason on standard error.
TEST_F(ShellTest, WithoutXdgOpenTheDialogShowsThePage) {
    ASSERT_NE(openStartScreen(), nullptr);
    UserAgreedLayer* dialog = layer()->getUserAgreedLayer();
    ASSERT_NE(dialog, nullptr);
    DesktopHost desktop([] {});
    PlatformApi::setHost(&desktop);
    const char* before = std::getenv("PATH");
    const std::string saved = before != nullptr ? before : "";
    const TempDir empty;
    ASSERT_EQ(::setenv("PATH", empty.path().c_str(), 1), 0);
    testing::internal::CaptureStderr();
    tap(linkCentre(dialog->getBody(), 0));
    const std::string err = testing::internal::GetCapturedStderr();
    if (before != nullptr) {
        ::setenv("PATH", saved.c_str(), 1);
    } else {
        ::unsetenv("PATH");
    }
    PlatformApi::setHost(&host_);
    EXPECT_NE(err.find("desktop: cannot start xdg-open to open \"file://"), std::string::npos) << err;
    ASSERT_NE(dialog->getUnopenedLinkLine(), nullptr);
    EXPECT_TRUE(endsWith(dialog->getUnopenedLinkLine()->getString(), "/docs/user-agreement.html"));
}

// ---- the two notices

TEST_F(ShellTest, NoticeAndAgePromptOpenAgainAndAgain) {
    settings_->setInteger("UserAgreed", 1);
    ASSERT_NE(openStartScreen(), nullptr);
    // More than one round shows that closing a notice leaves the screen able to open it again.
    // Each one is closed before the next tap, because an open notice would swallow it.
    for (int round = 0; round < 3; ++round) {
        tapNode(node("noticeButton"));
        ASSERT_EQ(countOf<HomeNoticeLayer>(), 1u) << "round " << round;
        auto* notice = engine::findNodesOfType<HomeNoticeLayer>(layer()).front();
        tapNode(notice->getButton("知道了"));
        EXPECT_EQ(countOf<HomeNoticeLayer>(), 0u);

        tapNode(node("ageBadge"));
        ASSERT_EQ(countOf<AgePropmtLayer>(), 1u) << "round " << round;
        auto* prompt = engine::findNodesOfType<AgePropmtLayer>(layer()).front();
        tapNode(prompt->getButton("确定"));
        EXPECT_EQ(countOf<AgePropmtLayer>(), 0u);
    }
    // Each opening adds a dialog of its own.
    layer()->onHomeNoticeLayerShow(nullptr);
    // The handlers are called directly, since with the first notice open a tap could no longer
    // reach the button. Nothing stops a second notice from being stacked on the first.
    layer()->onHomeNoticeLayerShow(nullptr);
    layer()->onAgePromptLayerShow(nullptr);
    EXPECT_EQ(countOf<HomeNoticeLayer>(), 2u);
    EXPECT_EQ(countOf<AgePropmtLayer>(), 1u);
    // Only the two calls made on opening are there: showing and closing notices tells the host
    // nothing.
    EXPECT_EQ(host_.calls(), (std::vector<std::string>{"onUserAgreed()", "onAppLogin()"}));
}

TEST_F(ShellTest, AnOpenNoticeTakesEveryTouchAroundIt) {
    settings_->setInteger("UserAgreed", 1);
    ASSERT_NE(openStartScreen(), nullptr);
    // Forgets the calls made when the screen opened, so that the empty list checked below speaks
    // for the taps alone.
    host_.clear();
    tapNode(node("noticeButton"));
    ASSERT_EQ(countOf<HomeNoticeLayer>(), 1u);
    tapNode(node("ageBadge"));
    tapNode(node("startButton"));
    auto* links = dynamic_cast<engine::RichText*>(node("documentLinks"));
    tap(linkCentre(links, 0));
    EXPECT_EQ(countOf<AgePropmtLayer>(), 0u);
    EXPECT_TRUE(host_.calls().empty());
    EXPECT_FALSE(app_->getDirector()->isSceneChangePending());
}

struct DialogCase {
    const char* name;
    // A function and not a finished dialog, because the table is built while the tests are
    // registered, before there is an app to create nodes in.
    std::function<ShellDialog*()> make;
    float panelScale;
    std::string title;
    std::string body;  // the plain text
    float bodyFontSize;
    float bodyWidth;
    // Measured from the panel's lower edge in the panel's own units, as is `buttonY`.
    float bodyY;
    // From left to right, with the accepting button last; the colour check depends on this order.
    std::vector<std::string> buttons;
    float buttonY;
    // The shared text-button size that creating the dialog leaves behind, which may differ from
    // the size its own buttons were made with.
    float fontSizeAfter;
    std::size_t links;
};

class DialogLayout : public ShellTest, public testing::WithParamInterface<DialogCase> {};

TEST_P(DialogLayout, PanelTitleBodyAndButtonsAsDesigned) {
    const DialogCase& c = GetParam();
    settings_->setInteger("UserAgreed", 1);
    ASSERT_NE(openStartScreen(), nullptr);
    // Sets a known starting size just before the dialog is made, so that the size found afterwards
    // can be put down to the dialog itself.
    engine::TextMenuItem::setDefaultFontSize(35);
    ShellDialog* dialog = c.make();
    ASSERT_NE(dialog, nullptr);
    layer()->addChild(dialog, GameReadyLayer::kDialogZOrder);
    app_->step();

    EXPECT_EQ(dialog->getColor(), (engine::Color3B{0, 0, 0}));
    // 126 of 255 is a little under half opaque.
    EXPECT_EQ(dialog->getDimAlpha(), 126);
    EXPECT_EQ(dialog->getContentSize(), layer()->getContentSize());
    engine::Sprite* panel = dialog->getPanel();
    EXPECT_EQ(panel->getFile(), "images/koudi_back2.png");
    EXPECT_FLOAT_EQ(panel->getScale(), c.panelScale);
    expectAt(panel, 640, 360);
    const float pw = panel->getContentSize().width;

    auto* title = dynamic_cast<engine::Label*>(engine::findNodeByName(panel, "dialogTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), c.title);
    EXPECT_FLOAT_EQ(title->getFontSize(), 38);
    expectAt(title, pw / 2, 320);

    engine::RichText* body = dialog->getBody();
    std::string expected = c.body;
    // Both sides lose their newlines, so this comparison is about wording only; the breaks between
    // paragraphs are checked on their own below.
    expected.erase(std::remove(expected.begin(), expected.end(), '\n'), expected.end());
    EXPECT_EQ(unwrapped(body), expected);
    EXPECT_EQ(linkUrls(body).size(), c.links);
    // Paragraphs are set apart by a blank line.
    for (const char* start : {"2、", "3、"}) {
        // Only a body with numbered paragraphs is held to this; for the others the search finds
        // nothing and the check is passed over.
        if (c.body.find(start) != std::string::npos) {
            EXPECT_NE(body->getPlainText().find(std::string("。\n\n") + start), std::string::npos) << start;
        }
    }
    EXPECT_FLOAT_EQ(body->getFixedWidth(), c.bodyWidth);
    expectAt(body, pw / 2, c.bodyY);

    engine::Menu* menu = dialog->getButtonMenu();
    expectAt(menu, pw / 2, c.buttonY);
    ASSERT_EQ(menu->getChildrenCount(), c.buttons.size());
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
        auto* item = dynamic_cast<engine::TextMenuItem*>(menu->getChildren()[i]);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getString(), c.buttons[i]);
        // With two buttons this picks index 1, with one button index 0. Comparing the colour test
        // with this flag works both ways: the last button must be blue and a refusing one must not
        // be.
        const bool accept = i + 1 == c.buttons.size();
        EXPECT_EQ(item->getColor() == (engine::Color3B{0, 60, 255}), accept) << c.buttons[i];
        // The age prompt shows why this is separate from `fontSizeAfter`: its button is still 35
        // although the default is 32 once the dialog exists.
        EXPECT_FLOAT_EQ(item->getLabel()->getFontSize(), 35) << "made at the size current before";
    }
    if (c.buttons.size() == 2) {
        // Both boxes are in the menu's coordinates, so the gap of 200 is measured before any
        // scaling of the panel.
        engine::Rect left = menu->getChildren()[0]->getBoundingBox();
        engine::Rect right = menu->getChildren()[1]->getBoundingBox();
        EXPECT_NEAR(right.getMinX() - left.getMaxX(), 200, kTolerance);
    }
    EXPECT_FLOAT_EQ(engine::TextMenuItem::getDefaultFontSize(), c.fontSizeAfter);

    // Everything inside the panel stays inside it, and the body clears the title and the buttons.
    const engine::Rect panelBox = panel->getWorldBoundingBox();
    const engine::Rect bodyBox = body->getWorldBoundingBox();
    // With a single button the first and last child are the same node, which is then checked twice
    // without harm.
    for (engine::Node* n :
         std::vector<engine::Node*>{title, body, menu->getChildren().front(), menu->getChildren().back()}) {
        engine::Rect r = n->getWorldBoundingBox();
        EXPECT_GE(r.getMinX(), panelBox.getMinX()) << n->getName();
        EXPECT_LE(r.getMaxX(), panelBox.getMaxX()) << n->getName();
        EXPECT_GE(r.getMinY(), panelBox.getMinY()) << n->getName();
        EXPECT_LE(r.getMaxY(), panelBox.getMaxY()) << n->getName();
    }
    EXPECT_FALSE(overlaps(bodyBox, title->getWorldBoundingBox()));
    for (engine::Node* b : menu->getChildren()) EXPECT_FALSE(overlaps(bodyBox, b->getWorldBoundingBox()));
}

// The sentence without its link markup. The two document names inside it are the dialog's anchors,
// which is why its row expects 2 links.
std::string plainConsent() {
    return "欢迎来到《升级》！本游戏适用于年满16周岁及以上的用户，请您仔细阅读《用户协议》和《隐私政策》，祝"
           "您游戏愉快！";
}

// The consent panel is shown at full size and the two notices at 0.8. Pieces of a long text
// standing next to each other are joined by the compiler, so the line ends in this table are not
// breaks in the expected text; only the written "\n" are.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogLayout,
    testing::Values(DialogCase{"consent",
                               [] { return static_cast<ShellDialog*>(UserAgreedLayer::create(nullptr)); },
                               1.0f,
                               "用户协议与隐私政策",
                               plainConsent(),
                               30,
                               530,
                               195,
                               {"不同意", "同意"},
                               50,
                               35,
                               2},
                    DialogCase{"notice",
                               [] { return static_cast<ShellDialog*>(HomeNoticeLayer::create()); },
                               0.8f,
                               "禁赌公告",
                               "为了维护游戏的健康环境，保障您的身心健康，我们郑重提醒您，本游戏严禁赌博行为"
                               "。请您理性游戏，切勿沉迷"
                               "赌博。感谢您的理解与支持，祝您游戏愉快!",
                               30,
                               530,
                               185,
                               {"知道了"},
                               50,
                               35,
                               0},
                    DialogCase{"age",
                               [] { return static_cast<ShellDialog*>(AgePropmtLayer::create()); },
                               0.8f,
                               "适龄提示",
                               "1、本游戏是是一款单机升级卡牌游戏，适用于年满16周岁及以上用户，建议未成年人在"
                               "家长监护下使用游戏产品"
                               "。\n\n2、根据国家相关要求，游戏中有用户实名认证，未通过实名认证用户不可进入游"
                               "戏。\n\n3、游戏中有弹出"
                               "式广告，不存在任何虚拟货币与虚拟道具。",
                               22,
                               570,
                               170,
                               {"确定"},
                               35,
                               32,
                               0}),
    [](const testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

// The dim darkens the screen around the panel by about half; the panel itself is drawn as it is, not
// faded with the dim (its text would be lost over the start screen's busy background otherwise).
TEST_F(ShellTest, TheDimDarkensTheScreenButNotThePanel) {
    settings_->setInteger("UserAgreed", 1);
    ASSERT_NE(openStartScreen(), nullptr);
    const Vec2 outside(200, 360);
    // Comes to (356, 191): 16 in from the left and lower edges of a panel centred at (640, 360)
    // with half sizes 300 and 185. `outside` is at x = 200, left of the panel's edge at 340.
    const Vec2 inPanel(640 - 300 + 16, 360 - 185 + 16);  // the panel's plain lower-left corner area
    // `pixelAt` is read after a fresh render each time; this one has to come before the dialog is
    // added, as it gives the undimmed colour.
    app_->render();
    const engine::Color4B before = app_->pixelAt(outside);

    UserAgreedLayer* dialog = UserAgreedLayer::create(nullptr);
    layer()->addChild(dialog, GameReadyLayer::kDialogZOrder);
    app_->render();
    const engine::Color4B dimmed = app_->pixelAt(outside);
    const engine::Color4B panelOnScreen = app_->pixelAt(inPanel);
    for (auto [b, d] :
         {std::pair{before.r, dimmed.r}, std::pair{before.g, dimmed.g}, std::pair{before.b, dimmed.b}}) {
        // The dim lets 129 of 255 parts through, so a channel of 200 should come out near 101. The
        // allowance of 3 covers rounding in the blending.
        EXPECT_NEAR(d, b * (255 - 126) / 255, 3);
    }

    // The same panel alone on a white screen gives the same pixel.
    engine::Scene* plain = engine::Scene::create();
    plain->addChild(engine::ColorLayer::create(engine::Color4B{255, 255, 255, 255}));
    engine::Sprite* panel = engine::Sprite::create("images/koudi_back2.png");
    // The consent dialog is used above because its panel is unscaled and centred here too, so the
    // same screen point falls on the same point of the picture.
    panel->setPosition(640, 360);
    plain->addChild(panel);
    app_->getDirector()->runWithScene(plain);
    app_->step();
    app_->render();
    const engine::Color4B alone = app_->pixelAt(inPanel);
    // White lies behind the panel now and the dimmed screen lay behind it before. A panel that let
    // its background through would give different pixels.
    EXPECT_EQ(panelOnScreen.r, alone.r);
    EXPECT_EQ(panelOnScreen.g, alone.g);
    EXPECT_EQ(panelOnScreen.b, alone.b);
}

// ---- the start button and the back key

TEST_F(ShellTest, StartWaitsForTheHostToSayTheUserIsSignedIn) {
    settings_->setInteger("UserAgreed", 1);
    ASSERT_NE(openStartScreen(), nullptr);
    // Set after the screen has opened, followed by `clear`, so the list holds just what the
    // button's taps ask of the host.
    host_.setLoginStatus(false);
    host_.clear();
    auto* start = dynamic_cast<engine::MenuItem*>(node("startButton"));
    tapNode(start);
    tapNode(start);
    EXPECT_EQ(host_.calls(), (std::vector<std::string>{"getLoginStatus()", "getLoginStatus()"}));
    EXPECT_FALSE(app_->getDirector()->isSceneChangePending());
    // A refused start must leave the button usable, or the player could not try again after
    // signing in.
    EXPECT_TRUE(start->isEnabled());
    EXPECT_NE(dynamic_cast<GameReadyScene*>(app_->getDirector()->getRunningScene()), nullptr);

    host_.setLoginStatus(true);
    // Taps through the app and not through the fixture's `tap`, which would also run a frame. The
    // button must already be disabled when the tap returns, so a quick second tap cannot start
    // another table.
    app_->tap(centreOf(start));
    EXPECT_FALSE(start->isEnabled());
    auto* fade = dynamic_cast<engine::FadeTransition*>(app_->getDirector()->getRunningScene());
    // The fade may be the running scene at once or only after the next frame; both are accepted.
    if (fade == nullptr) {
        app_->step();
        fade = dynamic_cast<engine::FadeTransition*>(app_->getDirector()->getRunningScene());
    }
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f);
    EXPECT_NE(dynamic_cast<GameScene*>(fade->getInScene()), nullptr);
    // A little more than the fade's one second, so the transition is over and the table itself is
    // the running scene.
    app_->advance(1.1f);
    EXPECT_NE(dynamic_cast<GameScene*>(app_->getDirector()->getRunningScene()), nullptr);
}

// The deal begins as the table fades in: a close of the window then asks as it does at the table, in
// either half of the fade, and the fade is cut short so that the question can be answered.
TEST_F(ShellTest, ACloseWhileTheTableFadesInAsksFirst) {
    settings_->setInteger("UserAgreed", 1);
    for (float into : {0.2f, 0.7f}) {  // the start screen still on show, then the table
        SCOPED_TRACE(into);
        openApp(1280, 720);
        ASSERT_NE(openStartScreen(), nullptr);
        EXPECT_FALSE(GameApp::askBeforeClosing()) << "the start screen closes at once";
        tapNode(node("startButton"));
        app_->advance(into);
        auto* fade = dynamic_cast<engine::FadeTransition*>(app_->getDirector()->getRunningScene());
        ASSERT_NE(fade, nullptr);
        auto* scene = dynamic_cast<GameScene*>(fade->getInScene());
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(GameApp::askBeforeClosing()) << "the close was not held for the question";
        app_->step();
        EXPECT_EQ(app_->getDirector()->getRunningScene(), scene) << "the fade went on";
        GameLayer* table = scene->getGameLayer();
        ASSERT_NE(table->getLeaveDialog(), nullptr) << "no question";
        EXPECT_FALSE(app_->getDirector()->isExitRequested());
        if (into > 0.5f) savePicture("close-during-fade.png");
        app_->keyTap(engine::KeyCode::Return);
        EXPECT_TRUE(app_->getDirector()->isExitRequested()) << "the answer did not close the game";
    }
}

class BackKey : public ShellTest, public testing::WithParamInterface<std::pair<engine::KeyCode, bool>> {};

TEST_P(BackKey, EscapeAndBackspaceAskTheHostToExit) {
    // Opened as if coming back from a game, which keeps the consent dialog out of the way without
    // storing anything.
    ASSERT_NE(openStartScreen(1), nullptr);
    app_->keyTap(GetParam().first);
    app_->step();
    // Counts the calls, so a key that asked for the exit twice would fail as well as one that did
    // not ask.
    EXPECT_EQ(host_.count("onAppExit()"), GetParam().second ? 1 : 0);
}

// The flag says whether the key should ask for the exit. Delete is listed to make sure it is not
// treated like Backspace.
INSTANTIATE_TEST_SUITE_P(Keys, BackKey,
                         testing::Values(std::pair{engine::KeyCode::Escape, true},
                                         std::pair{engine::KeyCode::Backspace, true},
                                         std::pair{engine::KeyCode::Return, false},
                                         std::pair{engine::KeyCode::Space, false},
                                         std::pair{engine::KeyCode::Delete, false}));

// ---- pictures, to look at

TEST_F(ShellTest, PicturesOfTheStartScreenAndItsDialogs) {
    // No consent is stored, so the first picture shows the dialog. The order matters from here on:
    // each dialog is closed before the next control is tapped, since an open one takes the
    // touches. The pictures are not compared with anything; the test only requires that they can
    // be written.
    ASSERT_NE(openStartScreen(), nullptr);
    savePicture("start-consent.png");
    tapNode(layer()->getUserAgreedLayer()->getButton("同意"));
    savePicture("start-screen.png");
    tapNode(node("noticeButton"));
    savePicture("start-notice.png");
    tapNode(engine::findNodesOfType<HomeNoticeLayer>(layer()).front()->getButton("知道了"));
    tapNode(node("ageBadge"));
    savePicture("start-age.png");
}
