// CTestAppArguments: what the test application's entry point does with its arguments, kept apart
// so that tests can run it: the options of the test application itself, the command line built
// from the other words as a shortcut would pass it, and the password blanked in argv.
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
    // argv[1 ...] joined with spaces; an argument that contains a space is put in double quotes.
    static std::string BuildCommandLine(int argc, char** argv);
    // Overwrites with zero bytes every argument that follows a "+password" word, so that other
    // users of the machine cannot read it from the process's arguments.
    static void BlankPassword(int argc, char** argv);

    int m_nSeconds = 0; // 0: run until closed
    int m_nFrames = 0; // 0: no limit on the frames drawn
    bool m_bWindowed = false;
    int m_nFramesPerSecond = 0; // 0: the ini's (default) rate
    bool m_bAssert = false;
};
