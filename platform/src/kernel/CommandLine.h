// Splitting a command line into an argument vector by the classic runtime rules (described in
// win32/Process.h). Private to the kernel area; the tests use it directly.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> PlSplitCommandLine(const char* pszCommandLine);
