// Function List page.
// TEMPORARY: empty handlers, filled by the work on this aspect.
#include "TfrmMain.h"

void TfrmMain::BuildFunctionListPage()
{
}

void TfrmMain::actGetFunctionListExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actSetFunctionListExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actShowFunctionMapExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::sgFunctionMapClick(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::eKeyMapKeyDown(TObject* Sender, unsigned short& Key, TShiftState Shift)
{
    (void)Sender;
    (void)Key;
    (void)Shift;
}

void TfrmMain::actRemoveKeymappingExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::pFunctionListResize(TObject* Sender)
{
    (void)Sender;
}
