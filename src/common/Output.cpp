/*
 * Serialises all output under one mutex, sending normal text to standard output or a capture
 * string and errors to stderr.
 */
#include "common/Output.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex outputMutex;
// Not owned: the string must outlive its use here, until another pointer or null is set.
std::string* outputCapture = nullptr;

// The caller must already hold outputMutex.
void writeLocked(const std::string& text) {
    if (outputCapture != nullptr) {
        outputCapture->append(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

void writeLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(outputMutex);
    writeLocked(line + '\n');
}

void writeText(const std::string& text) {
    std::lock_guard<std::mutex> lock(outputMutex);
    writeLocked(text);
}

void writeErrorLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(outputMutex);
    std::fputs((line + '\n').c_str(), stderr);
    std::fflush(stderr);
}

void setOutputCapture(std::string* capture) {
    std::lock_guard<std::mutex> lock(outputMutex);
    outputCapture = capture;
}
