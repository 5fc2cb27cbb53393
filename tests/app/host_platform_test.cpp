// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    PlatformApi::openUrl("https://example.org");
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
    PlatformApi::openUrl(nullptr);
    EXPECT_TRUE(host_.calls().empty());
}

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
