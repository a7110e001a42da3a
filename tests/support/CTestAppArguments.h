// CTestAppArguments: the options of the test application itself, read and removed from its
// arguments (kept apart so that tests can run it). The command line of the other words and the
// blanked password are the base library's (CTessel::BuildCommandLine, CTessel::BlankPassword).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "PlTypes.h"

class CTestAppArguments {
public:
    // Reads and removes the test application's own options from argv (argc is updated):
    // "--seconds N", "--frames N", "--windowed", "--fps N", "--assert". FALSE for an option without
    // its number.
    BOOL Parse(int& argc, char** argv);

    int m_nSeconds = 0; // 0: run until closed
    int m_nFrames = 0; // 0: no limit on the frames drawn
    bool m_bWindowed = false;
    int m_nFramesPerSecond = 0; // 0: the ini's (default) rate
    bool m_bAssert = false;
};
