#pragma once

#include <string>

// Every line the engine writes goes through here: one lock for both threads,
// so a line of the worker never mixes with a reply of the main thread.
void writeLine(const std::string& line);
// Several lines written as one piece.
void writeText(const std::string& text);
void writeErrorLine(const std::string& line);

// Tests only: while a capture string is set, lines are appended to it instead of standard output.
void setOutputCapture(std::string* capture);
