// TKSetup: the configuration tool, started in a game folder (the game starts it as "TKSetup
// -keymap" for the key-map editor alone). The entry point makes the application, the splash
// window and the main window and runs the main window until it closes.
//
// Exit codes: 0 when the window closed (by its buttons, the window manager, SIGINT or SIGTERM);
// 1 when the main window could not be made (a missing or unreadable "language.txt"), after the
// standard error box has named the cause.
#include "TfrmMain.h"
#include "TfrmSplash.h"
#include "vcl/Forms.h"
#include "vcl/VclSignals.h"
#include "vcl/VclTestHooks.h"

#include <exception>

int WinMain()
{
    try {
        Application->Initialize();
        Application->SetTitle("TKSetup");
        VclCloseMainFormOnSignals();
        Application->CreateForm(frmSplash);
        Application->CreateForm(frmMain);
        Application->Run();
    } catch (const Exception& exception) {
        Application->ShowException(&exception);
        return 1;
    } catch (const std::exception& exception) {
        const Exception wrapped(exception.what());
        Application->ShowException(&wrapped);
        return 1;
    }
    return 0;
}

int main(int argc, char** argv)
{
    // Only the first argument is read (ParamStr); Qt sees the program's name alone.
    VclSetArguments(argc, argv);
    const int nCode = WinMain();
    VclExitProgram(nCode);
    return nCode;
}
