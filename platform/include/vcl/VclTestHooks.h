// Test hooks of the form library: what tests and fuzzers use to run a tool without a person in
// front of it.
#pragma once

#include <functional>

// Replaces the program's end (VclExitProgram): the hook receives the exit code instead, and may
// record it or throw. An empty function restores the real end.
void SetVclExitHook(std::function<void(int)> hook);
