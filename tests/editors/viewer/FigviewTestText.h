// FigviewTestText: the text helpers the window and program tests share: a file's bytes, lines as
// the export writes them, and a command line's output (the poppler tools that read a PDF back).
#pragma once

#include <string>
#include <vector>

// The whole file as bytes; "" when it cannot be read.
std::string ReadFile(const std::string& sPath);
// Each line followed by "\r\n".
std::string Lines(const std::vector<std::string>& aLines);
// What the command line wrote on standard output; "" when it could not be started.
std::string CommandOutput(const std::string& sCommand);
