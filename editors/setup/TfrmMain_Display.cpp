// Display and AdvancedGraphics.
// TEMPORARY: empty handlers, filled by the work on this aspect.
#include "TfrmMain.h"

void TfrmMain::BuildDisplayPage()
{
}

void TfrmMain::BuildAdvancedGraphicsPage()
{
}

void TfrmMain::actDetectVideoExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actGetGLDriversExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actGetDisplayExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actSetDisplayExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actGetAdvancedGraphicsExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actSetAdvancedGraphicsExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actColorDepthsExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::cbUnlockModesClick(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actUnsupportedResolutionExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actToggle3DAccelerationExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actTestVideoSettingsExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actGLSetupExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actAdjustResolutionExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actValidate16bitExecute(TObject* Sender)
{
    (void)Sender;
}

bool TfrmMain::CheckGraphicsSettings()
{
    return true;
}
