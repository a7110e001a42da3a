// The configuration tool's settings record.
// TEMPORARY: filled by the work on the settings record.
#include "TOptions.h"

TOptions::TOptions()
{
    for (TStringList** pp : { &CountryCodes, &KeymapPageKeys, &KeymapActionsKeys, &KeymapMiscKeys,
             &KeymapQuickSlotsKeys, &KeymapFixedKeys, &KeymapPriestSpellsKeys,
             &KeymapWizardSpellsKeys, &KeymapPageValues, &KeymapActionsValues, &KeymapMiscValues,
             &KeymapQuickSlotsValues, &KeymapFixedValues, &KeymapPriestSpellsValues,
             &KeymapWizardSpellsValues })
        *pp = new TStringList;
}

TOptions::~TOptions()
{
    for (TStringList* p : { CountryCodes, KeymapPageKeys, KeymapActionsKeys, KeymapMiscKeys,
             KeymapQuickSlotsKeys, KeymapFixedKeys, KeymapPriestSpellsKeys, KeymapWizardSpellsKeys,
             KeymapPageValues, KeymapActionsValues, KeymapMiscValues, KeymapQuickSlotsValues,
             KeymapFixedValues, KeymapPriestSpellsValues, KeymapWizardSpellsValues })
        delete p;
}

void TOptions::LoadOptions() { }
bool TOptions::SaveOptions(TSaveFailure*) { return true; }
void TOptions::LoadKeymap() { }
bool TOptions::SaveKeymap(TSaveFailure*) { return true; }
bool TOptions::SaveVideoSettings(TSaveFailure*) { return true; }
void TOptions::TakeSnapshot() { }
bool TOptions::VideoSettingsChanged() const { return false; }
AnsiString TOptions::IniPath() const { return Folder + "tavrel.ini"; }
AnsiString TOptions::KeymapPath() const { return Folder + "keymap.ini"; }
AnsiString TOptions::LanguagePath() const { return Folder + "language.txt"; }
TStringList* TOptions::KeymapValues(const AnsiString&) const { return nullptr; }
TStringList* TOptions::KeymapKeys(const AnsiString&) const { return nullptr; }
int TOptions::WatchedValue(int) const { return 0; }
