// Difficulty, Hardware, GameMisc, Automated, Audio, Visual.
// TEMPORARY: empty handlers, filled by the work on this aspect.
#include "TfrmMain.h"

void TfrmMain::BuildDifficultyPage()
{
}

void TfrmMain::BuildHardwarePage()
{
}

void TfrmMain::BuildGameMiscPage()
{
}

void TfrmMain::BuildAutomatedPage()
{
}

void TfrmMain::BuildAudioPage()
{
}

void TfrmMain::BuildVisualPage()
{
}

void TfrmMain::actGetDifficultyExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actSetDifficultyExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actGetHardwareExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actSetHardwareExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actGetGameMiscExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actSetGameMiscExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actGetAutomatedSpeedAdjustmentExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actSetAutomatedSpeedAdjustmentExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actGetAudioExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actSetAudioExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actGetVisualExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actSetVisualExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actSelectDifficultyExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::tbDifficultyChange(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::udPathSearchNodesClick(TObject* Sender, TUDBtnType Button)
{
    (void)Sender;
    (void)Button;
}

void TfrmMain::ePathSearchNodesChange(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::ePathSearchNodesExit(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::cbGameSpyClick(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::cbAutomatedSpeedAdjustment1Click(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::cbDisableBrightenClick(TObject* Sender)
{
    (void)Sender;
}
