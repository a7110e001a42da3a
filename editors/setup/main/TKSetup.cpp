// TKSetup: the configuration tool, started in a game folder.
// TEMPORARY: the entry point is filled by the work on the main window.
#include "TfrmMain.h"

int main(int, char**)
{
    return 0;
}
