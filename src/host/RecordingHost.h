// SPDX-License-Identifier: MIT
// A host for tests: it does nothing but remember every call, in order, as text such as
// "openBrowser(https://x)", "loadInterAd(1)" or "getLoginStatus()".
#pragma once

#include <string>
#include <vector>

#include "host/AppHost.h"

class RecordingHost : public AppHost {
  public:
    // Answers true, or false once setOpenFails(true) was given (an opener that cannot be started).
    bool openBrowser(const std::string& url) override;
    void loadInterAd(int kind) override;
    void showInterAd() override;
    void onUserAgreed() override;
    void onAppLogin() override;
    void onAppExit() override;
    // Answers what setLoginStatus gave, true at first.
    bool getLoginStatus() override;

    void setLoginStatus(bool signedIn) { loginStatus_ = signedIn; }
    void setOpenFails(bool fails) { openFails_ = fails; }
    std::vector<std::string> calls() const { return calls_; }
    // How many recorded calls equal `call` exactly.
    int count(const std::string& call) const;
    void clear() { calls_.clear(); }

  private:
    std::vector<std::string> calls_;
    bool loginStatus_ = true;
    bool openFails_ = false;
};
