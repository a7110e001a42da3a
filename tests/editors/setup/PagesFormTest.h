// PagesFormTest: the fixture of the option pages' and presets' tests, over SetupFormTest. It
// makes the main window in a fresh game folder and gives the tests a way to load and store a page
// the way the window does, and to read what a control shows.
#pragma once

#include <string>

#include "SetupFormTest.h"

class PagesFormTest : public SetupFormTest {
protected:
    // Writes "tavrel.ini" (when sIni is not empty) and makes the main window.
    TfrmMain* OpenForm(const std::string& sIni = std::string());
    // The control named sName, cast to T (null when there is none or of another class).
    template <class T> T* Control(const char* sName) const
    {
        return dynamic_cast<T*>(Form->FindComponent(sName));
    }
    // The caption a control shows, "" when there is no such control.
    AnsiString CaptionOf(const char* sName) const;
};
