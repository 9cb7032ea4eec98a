/*
 * Covers the helpers that cut up command text, read numbers from it, print integers and squeeze
 * spaces. The expected values fix what bad input yields: a missing start marker gives an empty
 * text, a text without digits gives 0, and a number too large for its type gives the nearest
 * limit.
 */
#include <gtest/gtest.h>

#include "common/StringUtil.h"

namespace {

using namespace StringUtil;

// An absent marker and a marker with nothing behind it both give an empty text, so a caller cannot
// tell them apart. A missing end marker is different: the result then runs to the end of the text.
TEST(StringUtil, TextAfterAndBetween) {
    EXPECT_EQ(textAfter("go depth 7", "depth "), "7");
    EXPECT_EQ(textAfter("go depth", "wtime "), "");
    EXPECT_EQ(textAfter("go depth ", "depth "), "");
    EXPECT_EQ(textBetween("setoption name Hash value 64", "name ", " value"), "Hash");
    EXPECT_EQ(textBetween("x end y", "start", "end"), "");
    EXPECT_EQ(textBetween("setoption name Clear Hash", "name ", " value"), "Clear Hash");
    EXPECT_EQ(textBetween("ab", "a", "b"), "");
    // Only the first end marker of the whole text counts: here it precedes the
    // start marker, so the result runs to the end.
    EXPECT_EQ(textBetween("go wtime 100 btime 200", "wtime ", " "), "100 btime 200");
    EXPECT_TRUE(contains("anything", ""));
    EXPECT_FALSE(contains("test eval", "bench"));
}

// Leading white space is skipped, one sign is accepted and reading stops at the first character
// that is not a digit. In "- 5" the sign is followed by a space, so no digits are found and the
// result is 0.
TEST(StringUtil, NumbersReadAsTheCLibraryReadsThem) {
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {{"  42abc", 42}, {"abc", 0}, {"-17 rest", -17}, {"+5", 5}, {"", 0}, {"- 5", 0}, {"\t\n9", 9}};
    for (const auto& c : cases) EXPECT_EQ(toInt(c.text), c.expected) << c.text;
    EXPECT_EQ(toLong("123456789012 x"), 123456789012LL);
}

// Narrowing a wider value with a cast would not do: 999999999999 would wrap to -727379969 in 32
// bits. The limits themselves and the values just past them are both tried.
TEST(StringUtil, NumbersBeyondTheirTypeSaturate) {
    EXPECT_EQ(toInt("999999999999"), INT32_MAX);
    EXPECT_EQ(toInt("-999999999999"), INT32_MIN);
    EXPECT_EQ(toInt("2147483647"), INT32_MAX);
    EXPECT_EQ(toInt("-2147483648"), INT32_MIN);
    EXPECT_EQ(toLong("99999999999999999999999"), INT64_MAX);
    EXPECT_EQ(toLong("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(toLong("-9223372036854775809"), INT64_MIN);
}

TEST(StringUtil, IntToString) {
    EXPECT_EQ(intToString(0), "0");
    EXPECT_EQ(intToString(-305), "-305");
    EXPECT_EQ(intToString(4096), "4096");
}

// A run of spaces shrinks to one even at the start or end, so the text is not trimmed, and tabs
// stay as they are.
TEST(StringUtil, CollapseSpaces) {
    const struct {
        const char* before;
        const char* after;
    } cases[] = {{"uci  now", "uci now"}, {"   go", " go"}, {"go ", "go "}, {"a\t\tb", "a\t\tb"},
                 {"plain text", "plain text"}, {"", ""}, {"x    ", "x "}};
    for (const auto& c : cases) {
        std::string text = c.before;
        collapseSpaces(text);
        EXPECT_EQ(text, c.after) << '"' << c.before << '"';
    }
}

}  // namespace
