// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CasePrinter.h"
#include "host/PlatformApi.h"
#include "host/RecordingHost.h"

namespace {

// Every test leaves the platform without a host, as the game starts.
class PlatformApiTest : public ::testing::Test {
  protected:
    ~PlatformApiTest() override { PlatformApi::setHost(nullptr); }
    RecordingHost host_;
};

TEST_F(PlatformApiTest, WithoutHostEveryCallIsHarmlessAndTheUserCountsAsSignedIn) {
    PlatformApi::setHost(nullptr);
    EXPECT_EQ(PlatformApi::getHost(), nullptr);
    EXPECT_FALSE(PlatformApi::openUrl("https://example.org")) << "nothing opened it";
    PlatformApi::loadInterAd(1);
    PlatformApi::showInterAd();
    PlatformApi::onUserAgreed();
    PlatformApi::onAppLogin();
    PlatformApi::onAppExit();
    EXPECT_TRUE(PlatformApi::getLoginStatus());
    EXPECT_TRUE(host_.calls().empty());
}

TEST_F(PlatformApiTest, ForwardsEveryCallWithItsArgumentsInOrder) {
    PlatformApi::setHost(&host_);
    EXPECT_EQ(PlatformApi::getHost(), &host_);
    PlatformApi::loadInterAd(1);
    PlatformApi::openUrl("https://example.org/privacy");
    PlatformApi::onUserAgreed();
    PlatformApi::showInterAd();
    PlatformApi::onAppLogin();
    PlatformApi::loadInterAd(3);
    PlatformApi::onAppExit();
    EXPECT_TRUE(PlatformApi::getLoginStatus());
    const std::vector<std::string> expected = {"loadInterAd(1)", "openBrowser(https://example.org/privacy)",
                                               "onUserAgreed()", "showInterAd()",
                                               "onAppLogin()",   "loadInterAd(3)",
                                               "onAppExit()",    "getLoginStatus()"};
    EXPECT_EQ(host_.calls(), expected);
    EXPECT_EQ(host_.count("loadInterAd(1)"), 1);
    EXPECT_EQ(host_.count("loadInterAd(2)"), 0);
}

TEST_F(PlatformApiTest, OnlyAHostThatAnswersCanSayTheUserIsNotSignedIn) {
    PlatformApi::setHost(&host_);
    host_.setLoginStatus(false);
    EXPECT_FALSE(PlatformApi::getLoginStatus());
    host_.setLoginStatus(true);
    EXPECT_TRUE(PlatformApi::getLoginStatus());
    EXPECT_EQ(host_.count("getLoginStatus()"), 2);
}

TEST_F(PlatformApiTest, ANullUrlReachesNoHost) {
    PlatformApi::setHost(&host_);
    EXPECT_FALSE(PlatformApi::openUrl(nullptr));
    EXPECT_TRUE(host_.calls().empty());
}

TEST_F(PlatformApiTest, OpenUrlSaysWhetherTheHostCouldOpenTheLink) {
    PlatformApi::setHost(&host_);
    EXPECT_TRUE(PlatformApi::openUrl("https://example.org/a"));
    host_.setOpenFails(true);
    EXPECT_FALSE(PlatformApi::openUrl("https://example.org/b"));
    EXPECT_EQ(host_.calls(), (std::vector<std::string>{"openBrowser(https://example.org/a)",
                                                       "openBrowser(https://example.org/b)"}));
}

struct LinkTextCase {
    const char* name;
    const char* url;
    const char* text;
};
SHENGJI_CASE_PRINTER(LinkTextCase, name)

class LinkAsTextTest : public ::testing::TestWithParam<LinkTextCase> {};

TEST_P(LinkAsTextTest, WhatAPersonCanOpenByHand) {
    EXPECT_EQ(PlatformApi::linkAsText(GetParam().url), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkAsTextTest,
    ::testing::Values(
        LinkTextCase{"FilePath", "file:///usr/share/shengji/docs/a.html", "/usr/share/shengji/docs/a.html"},
        LinkTextCase{"EscapesDecoded", "file:///home/li%20ming/%E6%96%87%E6%A1%A3/a.html",
                     "/home/li ming/文档/a.html"},
        LinkTextCase{"SchemeInCapitals", "FILE:///tmp/a", "/tmp/a"},
        LinkTextCase{"LocalHost", "file://localhost/tmp/a", "/tmp/a"},
        LinkTextCase{"OtherHostKeptAsItIs", "file://server/tmp/a", "file://server/tmp/a"},
        LinkTextCase{"BrokenEscapesKept", "file:///tmp/%zz%4", "/tmp/%zz%4"},
        LinkTextCase{"ControlCharactersHidden", "file:///tmp/a%0Ab%1B", "/tmp/a?b?"},
        LinkTextCase{"WebAddressAsItIs", "https://example.org/a%20b", "https://example.org/a%20b"},
        LinkTextCase{"WebAddressControlHidden", "https://example.org/\x1b[2J", "https://example.org/?[2J"}),
    [](const ::testing::TestParamInfo<LinkTextCase>& info) { return std::string(info.param.name); });

TEST_F(PlatformApiTest, RemovingTheHostStopsForwarding) {
    PlatformApi::setHost(&host_);
    PlatformApi::showInterAd();
    PlatformApi::setHost(nullptr);
    PlatformApi::showInterAd();
    EXPECT_EQ(host_.count("showInterAd()"), 1);
    host_.clear();
    EXPECT_TRUE(host_.calls().empty());
}

TEST_F(PlatformApiTest, NoSafeAreaOnTheDesktop) {
    PlatformApi::requestIdfa();
    PlatformApi::initSaftAreaLeft();
    EXPECT_EQ(PlatformApi::getSaftAreaLeft(), 0.0f);
}

}  // namespace
