// Test control of the OpenGL driver loader: makes it list up to three drivers with the given
// descriptions (copied; null: the machine's own list again). A test program that links this
// control answers the loader's hook; others list the machine's drivers.
#pragma once

#include <string>
#include <vector>

void SetOpenGLDriversForTest(const std::vector<std::string>* plDescriptions);
