/*
 * Puts the settings on disk before making the window; OpenForm must precede CaptionOf, which reads
 * through Form unchecked.
 */
#include "PagesFormTest.h"

TfrmMain* PagesFormTest::OpenForm(const std::string& sIni)
{
    if (!sIni.empty())
        Folder.WriteFile("tavrel.ini", sIni);
    MakeForm();
    return Form;
}

AnsiString PagesFormTest::CaptionOf(const char* sName) const
{
    const auto* p = dynamic_cast<const TControl*>(Form->FindComponent(sName));
    return p ? p->Caption() : AnsiString();
}
