// Test control of the OpenGL driver loader: makes it list up to three drivers with the given
// descriptions (null: the real search again). The list must outlive its use.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

void SetOpenGLDriversForTest(const std::vector<std::string>* plDescriptions);
