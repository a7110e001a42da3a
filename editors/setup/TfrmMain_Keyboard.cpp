// Keyboard page.
// TEMPORARY: empty handlers, filled by the work on this aspect.
#include "TfrmMain.h"

void TfrmMain::BuildKeyboardPage()
{
}

void TfrmMain::actSetUpKeyboardExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actLoadKeymapExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actSaveKeymapExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actSetButtonsExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actDisableButtonsExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actMapButtonExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::sbDummyMouseMove(TObject* Sender, TShiftState Shift, int X, int Y)
{
    (void)Sender;
    (void)Shift;
    (void)X;
    (void)Y;
}

void TfrmMain::sbDummyMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    (void)Sender;
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
}

void TfrmMain::actDisabledButtonExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actCtrlClickExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actHotKeyGroupsExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actConfigureHotKeysExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::bImportClick(TObject* Sender)
{
    (void)Sender;
}
