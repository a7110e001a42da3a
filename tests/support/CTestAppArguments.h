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
    // "--seconds N", "--frames N", "--windowed", "--fps N", "--assert", "--scene", "--no-movie",
    // "--click X,Y" (repeatable), "--compose TEXT". FALSE for an option without its number, point
    // or text (a text of 1 to MAX_COMPOSE_BYTES bytes).
    BOOL Parse(int& argc, char** argv);

    int m_nSeconds = 0; // 0: run until closed
    int m_nFrames = 0; // 0: no limit on the frames drawn
    bool m_bWindowed = false;
    int m_nFramesPerSecond = 0; // 0: the ini's (default) rate
    bool m_bAssert = false;
    bool m_bScene = false; // run the demo scene on the data set of the current folder
    bool m_bNoMovie = false; // the demo scene without the demo movie before it
    std::vector<std::pair<int, int>> m_aClicks; // left clicks the demo scene makes once it is set up
    // UTF-8 text the system's input method composes once the demo scene is set up (empty: none)
    std::string m_sCompose;
    static constexpr size_t MAX_COMPOSE_BYTES = 200;
};
