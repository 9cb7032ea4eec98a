#pragma once

#include <cstdint>
#include <string>

enum UciOptionType : int32_t { OPTION_STRING = 0, OPTION_SPIN = 1, OPTION_COMBO = 2, OPTION_CHECK = 3, OPTION_BUTTON = 4 };

// One engine option as the protocol announces it. It only holds text and
// numbers; what an option does lives in the "setoption" handler.
class UciOption {
public:
    UciOption(const std::string& name, UciOptionType type, const std::string& value, const std::string& defaultValue);
    // A spin option, whose minimum is always 1.
    UciOption(const std::string& name, const std::string& value, const std::string& defaultValue, int32_t max,
              const std::string& variants);
    UciOption(const UciOption&) = default;
    virtual ~UciOption() = default;

    std::string name() const { return optionName; }
    std::string value() const { return currentValue; }
    void setValue(const std::string& text) { currentValue = text; }
    // The option's line for the "uci" reply; it shows the default, never the current value.
    std::string uciLine() const;

private:
    std::string optionName;
    UciOptionType type;
    std::string currentValue;
    std::string defaultValue;
    int32_t min = 0;
    int32_t max = 0;
    std::string variants;
};
