// SPDX-License-Identifier: MIT
#include "app/shell/StatsCommand.h"

#include <cstdio>
#include <filesystem>

#include "engine/Settings.h"
#include "host/MatchStats.h"

int runStatsCommand(const std::string& dataDir, bool json) {
    const std::string settings =
        dataDir.empty() ? engine::SettingsStore::getDefaultPath()
                        : (std::filesystem::path(dataDir) / engine::SettingsStore::kFileName).string();
    MatchHistoryFile file(MatchHistoryFile::pathBeside(settings));
    const MatchFigures figures = computeFigures(file.read());
    const std::string out = json ? figuresJson(figures) : figuresText(figures);
    std::fputs(out.c_str(), stdout);
    return 0;
}
