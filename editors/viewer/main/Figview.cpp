// Figview: the character viewer, started in a game folder (the folder of tessel.key and
// dialog.tlk). The entry point makes the application and its one window and runs it; an error
// that escapes is shown in the standard error box, and the program ends with 0 either way.
#include "TfrmFrame.h"
#include "vcl/Forms.h"

int WinMain()
{
    try {
        Application->Initialize();
        Application->SetTitle(TfrmFrame::APPLICATION_TITLE);
        Application->CreateForm(frmFrame);
        Application->Run();
    } catch (const Exception& exception) {
        Application->ShowException(&exception);
    }
    return 0;
}

int main(int, char**)
{
    const int nCode = WinMain();
    VclExitProgram(nCode);
    return nCode;
}
