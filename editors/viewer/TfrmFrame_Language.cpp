// The language file and the talk-table captions.
//
// Language.txt (in the folder that was current when the window was made) holds, in its section
// [Character Viewer], the viewer's words and messages and lines named after components: a label's
// or menu item's caption, a tab's caption (with a blank on each side) or an action's hint.
#include "CResRetrieve.h"
#include "TfrmFrame.h"

void TfrmFrame::ApplyLanguage()
{
    {
        TIniFile language(StartDir + "/Language.txt");
        language.ReadSectionValues("Character Viewer", LanguageStrings);
    }
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* pComponent = Components(i);
        const int nLine = LanguageStrings->IndexOfName(pComponent->Name());
        if (nLine < 0)
            continue;
        const AnsiString sValue = LanguageStrings->ValueFromIndex(nLine);
        const AnsiString sClass = GetComponentClassName(pComponent);
        if (sClass == "TLabel")
            static_cast<TLabel*>(pComponent)->SetCaption(sValue);
        else if (sClass == "TTabSheet")
            static_cast<TTabSheet*>(pComponent)->SetCaption(" " + sValue + " ");
        else if (sClass == "TMenuItem")
            static_cast<TMenuItem*>(pComponent)->SetCaption(sValue);
        else if (sClass == "TAction")
            static_cast<TAction*>(pComponent)->SetHint(sValue);
    }
}

void TfrmFrame::SetTalkTableCaptions()
{
    const struct {
        TLabel* pLabel;
        int nStrRef;
    } CAPTIONS[] = { { lName, 1047 }, { lRace, 1048 }, { lAlign, 1049 }, { lGender, 12135 },
        { lAbilityScoreBonuses, 10315 }, { lHit, 10332 }, { lDamage, 10336 }, { lOpenDoors, 10337 },
        { lWeightAllowance, 10338 }, { lMissile, 10340 }, { lReactionAdjust, 10341 }, { lReaction, 10347 },
        { lTHACO, 9457 }, { lOpenLocks, 9460 }, { lFindTraps, 9462 }, { lPickPockets, 9463 },
        { lMoveSilently, 9461 }, { lHideInShadows, 34120 }, { lDetectIllusions, 34121 }, { lSetTraps, 34122 },
        { lBackstab, 12128 }, { lNumberAttacks, 9458 }, { lLore, 9459 }, { lMagicResistance, 19224 },
        { lSavingThrows, 17379 }, { lDeath, 17380 }, { lWand, 17381 }, { lPoly, 17382 }, { lBreath, 17383 },
        { lSpells, 17384 }, { lInventory, 11292 } };
    for (const auto& caption : CAPTIONS)
        caption.pLabel->SetCaption(ResRetrieve->GetString(caption.nStrRef));
}
