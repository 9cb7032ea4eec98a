/*
 * Small text helpers for taking commands apart. Number parsing saturates instead of overflowing,
 * and the two substring functions catch exceptions, report them through writeLine and return an
 * empty string.
 */
#include "common/StringUtil.h"

#include <exception>
#include <limits>

#include "common/Output.h"

namespace StringUtil {

namespace {

// A fixed list, independent of the locale and defined for negative char values too.
bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The leading number as the C library reads it, but clamped to [low, high]
// instead of the undefined result the C library gives past its range.
int64_t leadingNumber(const std::string& text, int64_t low, int64_t high) {
    size_t position = 0;
    while (position < text.size() && isWhiteSpace(text[position])) ++position;
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    const int64_t limit = negative ? low : high;
    // Negative numbers are built downward, because the minimum has no positive counterpart.
    // Without any digits the result stays 0.
    int64_t value = 0;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
        const int64_t digit = text[position] - '0';
        if (negative) {
            // Checks before multiplying, so nothing overflows. For 32 bits and value -214748364,
            // digit 8 gives the bound -214748364 and is accepted as exactly the minimum; digit 9
            // gives -214748363 and saturates.
            if (value < (limit + digit) / 10) return limit;
            value = value * 10 - digit;
        } else {
            if (value > (limit - digit) / 10) return limit;
            value = value * 10 + digit;
        }
    }
    return value;
}

void reportException(const std::exception& error) {
    writeLine(std::string("Exception(StringUtil): ") + error.what());
}

}  // namespace

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string textAfter(const std::string& text, const std::string& marker) {
    std::string result;
    try {
        const size_t found = text.find(marker);
        // A marker at the very end gives a start equal to the text size, which substr accepts and
        // answers with an empty string.
        if (found != std::string::npos) result = text.substr(found + marker.size());
    } catch (const std::exception& error) {
        reportException(error);
        result.clear();
    }
    return result;
}

std::string textBetween(const std::string& text, const std::string& start, const std::string& end) {
    std::string result;
    try {
        const size_t startFound = text.find(start);
        if (startFound == std::string::npos) return result;
        const size_t from = startFound + start.size();
        // Searches from the beginning of the text, not from the start marker: for "b1a2b" with
        // markers "a" and "b" the result is "2b".
        const size_t endFound = text.find(end);
        if (endFound == std::string::npos || endFound < from) result = text.substr(from);
        else result = text.substr(from, endFound - from);
    } catch (const std::exception& error) {
        reportException(error);
        result.clear();
    }
    return result;
}

int32_t toInt(const std::string& text) {
    // The cast loses nothing, as the value is already clamped to 32 bits.
    return static_cast<int32_t>(
        leadingNumber(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t toLong(const std::string& text) {
    return leadingNumber(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

std::string intToString(int64_t value) { return std::to_string(value); }

void collapseSpaces(std::string& text) {
    std::string collapsed;
    collapsed.reserve(text.size());
    // Drops a space when another follows, so the last of each run stays, even at either end of the
    // text. Tabs are kept.
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ')) collapsed += text[i];
    text.swap(collapsed);
}

}  // namespace StringUtil
