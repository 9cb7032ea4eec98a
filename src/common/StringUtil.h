#pragma once

#include <cstdint>
#include <string>

// The text operations with which commands and FEN strings are taken apart.
namespace StringUtil {

bool contains(const std::string& text, const std::string& part);
// What follows the first occurrence of the marker; empty without one.
std::string textAfter(const std::string& text, const std::string& marker);
// What lies between the first start marker and the first end marker of the
// whole text; runs to the end when that end marker is missing or comes first.
std::string textBetween(const std::string& text, const std::string& start, const std::string& end);
// The leading decimal number as atoi/atol read it, saturated at the type's limits.
int32_t toInt(const std::string& text);
int64_t toLong(const std::string& text);
std::string intToString(int64_t value);
// Every run of two or more spaces becomes one space.
void collapseSpaces(std::string& text);

}  // namespace StringUtil
