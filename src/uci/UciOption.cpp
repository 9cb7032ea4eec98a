/*
 * Stores one engine option and formats it as the text line from which a GUI learns its name, type,
 * default and limits.
 */
#include "uci/UciOption.h"

#include "common/StringUtil.h"

UciOption::UciOption(const std::string& name, UciOptionType type, const std::string& value,
                     const std::string& defaultValue)
    : optionName(name), type(type), currentValue(value), defaultValue(defaultValue) {}

// The type is fixed to spin here; the other constructor leaves both bounds at 0.
UciOption::UciOption(const std::string& name, const std::string& value, const std::string& defaultValue, int32_t max,
                     const std::string& variants)
    : optionName(name), type(OPTION_SPIN), currentValue(value), defaultValue(defaultValue), min(1), max(max),
      variants(variants) {}

std::string UciOption::uciLine() const {
    std::string line = "option name " + optionName + " type ";
    switch (type) {
        case OPTION_STRING: return line + "string default " + defaultValue;
        case OPTION_SPIN:
            return line + "spin default " + defaultValue + " min " + StringUtil::intToString(min) + " max " +
                   StringUtil::intToString(max);
        // The variants text goes out as stored, so it must already hold the "var" keywords that
        // the protocol puts before each choice.
        case OPTION_COMBO: return line + "combo default " + defaultValue + "  " + variants;
        case OPTION_CHECK: return line + "check default " + defaultValue;
        // No blank after "button": a GUI reads a trailing blank as a malformed option line.
        case OPTION_BUTTON: return line + "button";
    }
    // Reached only when type holds a value outside the enum, since every enumerator returns above.
    return line;
}
