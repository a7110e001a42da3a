// Test control of the OpenGL driver loader's list: a test program that links this control lists
// the test's own records instead of the machine's drivers: up to three, each with only a
// description, or none (the start, and after SetOpenGLDriversForTest(nullptr)), so that its
// tests do not depend on the OpenGL libraries installed. Programs that do not link it list the
// machine's drivers.
#pragma once

#include <string>
#include <vector>

// Lists records with these descriptions (copied; at most three are listed); null lists none.
void SetOpenGLDriversForTest(const std::vector<std::string>* plDescriptions);
