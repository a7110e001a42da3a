// What the character viewer's fuzz targets set up once for the process: one application on the
// offscreen platform whose message boxes are recorded and whose ends throw TEnd (so that an input
// that makes the program end returns to the target), and the fixture game folder in a new folder
// below /tmp that is both the current folder and the program's (Figview.ini lands there too).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FigviewGameFolder.h"
#include "vcl/VclTestHooks.h"

// Starts the application and writes the game folder for program szProgram (the folder's name
// begins with it); the folder's path. Aborts when the folder cannot be written.
template <class TEnd> std::string FuzzFigviewStart(const char* szProgram)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    VclInitTestApplication();
    SetVclRecordBoxes(true);
    SetVclExitHook([](int) { throw TEnd(); });

    std::string sTemplate = std::string("/tmp/") + szProgram + ".XXXXXX";
    if (mkdtemp(sTemplate.data()) == nullptr) {
        fprintf(stderr, "%s: cannot make the game folder\n", szProgram);
        abort();
    }
    FigviewGameFolder game;
    std::string sError;
    if (!game.Write(sTemplate, sError) || chdir(sTemplate.c_str()) != 0) {
        fprintf(stderr, "%s: cannot write the game folder: %s\n", szProgram, sError.c_str());
        abort();
    }
    SetVclExeName((sTemplate + "/Figview").c_str());
    return sTemplate;
}
