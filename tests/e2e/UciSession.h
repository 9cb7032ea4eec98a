#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/StringUtil.h"
#include "e2e/EngineProcess.h"

// A fixture with the engine started and its banner read, as a GUI finds it.
class UciSession : public ::testing::Test {
protected:
    void SetUp() override {
        std::string banner;
        ASSERT_TRUE(engine.readLine(banner));
        ASSERT_EQ(banner.rfind("Marlquin. ", 0), 0u) << banner;
        // As a GUI does before its first command: a sanitized build needs seconds to get ready.
        engine.send("isready");
        ASSERT_EQ(engine.readUntil("readyok", 60000).size(), 1u);
    }

    // What the engine answers to a line before the "readyok" of an "isready" sent behind it.
    std::vector<std::string> reply(const std::string& line, int timeoutMs = 30000) {
        engine.send(line);
        engine.send("isready");
        std::vector<std::string> lines = engine.readUntil("readyok", timeoutMs);
        EXPECT_FALSE(lines.empty()) << "no readyok after " << line;
        if (!lines.empty()) lines.pop_back();
        return lines;
    }

    // Everything up to and including the "bestmove" line; empty when it did not come in time.
    std::vector<std::string> searchOutput(const std::string& goLine, int timeoutMs = 30000) {
        engine.send(goLine);
        return engine.readUntil("bestmove", timeoutMs);
    }

    EngineProcess engine;
};

inline bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

inline bool anyStartsWith(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return startsWith(line, prefix); });
}

// The deepest "info depth" of a search, which shows the limit it ran under.
inline int32_t deepestIteration(const std::vector<std::string>& lines) {
    int32_t deepest = 0;
    for (const std::string& line : lines)
        if (startsWith(line, "info depth ")) deepest = std::max(deepest, StringUtil::toInt(line.substr(11)));
    return deepest;
}
