#include "PagesFormTest.h"

TfrmMain* PagesFormTest::OpenForm(const std::string& sIni)
{
    if (!sIni.empty())
        Folder.WriteFile("tavrel.ini", sIni);
    MakeForm();
    // TEMPORARY (issue 25): until the window's construction makes its pages, the tests make the
    // tab sheets of the six pages and build them.
    if (Form->tsDifficulty == nullptr) {
        Form->pcMain = new TPageControl(Form);
        TTabSheet** aPages[6] = { &Form->tsDifficulty, &Form->tsHardware, &Form->tsGameMisc,
            &Form->tsAutomatedSpeedAdjustment, &Form->tsAudio, &Form->tsVisual };
        for (TTabSheet** pp : aPages) {
            *pp = new TTabSheet(Form);
            (*pp)->SetPageControl(Form->pcMain);
        }
        Form->BuildDifficultyPage();
        Form->BuildHardwarePage();
        Form->BuildGameMiscPage();
        Form->BuildAutomatedPage();
        Form->BuildAudioPage();
        Form->BuildVisualPage();
    }
    return Form;
}

AnsiString PagesFormTest::CaptionOf(const char* sName) const
{
    const auto* p = dynamic_cast<const TControl*>(Form->FindComponent(sName));
    return p ? p->Caption() : AnsiString();
}
