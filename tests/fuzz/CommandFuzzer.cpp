#include <cstddef>
#include <cstdint>
#include <string>

#include "common/Output.h"
#include "fuzz/FuzzStartup.h"
#include "search/Engine.h"
#include "uci/Uci.h"

// The command loop fed arbitrary bytes as lines. Searches are bounded by the
// fuzzing build's limits; every input ends with its search stopped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = buildStartupTables() && startFrontEnd();
    (void)ready;
    static std::string output;
    setOutputCapture(&output);
    UciFrontEnd& frontEnd = UciFrontEnd::instance();
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        // "quit" would end the engine for all later inputs; its stop is what matters here.
        if (!frontEnd.handleLine(line)) frontEnd.handleStop();
        start = end + 1;
    }
    Engine::instance().stopSearchAndWait();
    output.clear();
    return 0;
}
