// Language texts, labels and help.
// TEMPORARY: empty handlers, filled by the work on this aspect.
#include "TfrmMain.h"

AnsiString TfrmMain::LanguageText(const AnsiString& sName) const
{
    (void)sName;
    return "";
}

void TfrmMain::ReadLanguage()
{
}

void TfrmMain::actLoadTreeNamesExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actChangeLabelsExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::ControlShowInfo(TObject* Sender, TShiftState Shift, int X, int Y)
{
    (void)Sender;
    (void)Shift;
    (void)X;
    (void)Y;
}

void TfrmMain::actDisplayHelpExecute(TObject* Sender)
{
    (void)Sender;
}

int TfrmMain::ShowLanguageBox(const AnsiString& sText, const AnsiString& sCaption, unsigned nFlags)
{
    (void)sText;
    (void)sCaption;
    (void)nFlags;
    return 0;
}
