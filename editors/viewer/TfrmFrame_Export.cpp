// The text export of the character sheet: one line per value ("caption: value"), in blocks
// separated by empty lines, then the class texts, the inventory and the spell book. Like the
// printout it reads only what the window shows. Lines end in CR LF.
//
// The file is written beside the target under a temporary name and then renamed over it, so a
// failed write keeps the old file.
#include <cstdio>

#include "TfrmFrame.h"

namespace {

// Both parts come from the controls, so the line carries the caption in the language now shown.
AnsiString Row(TLabel* pLabel, TEdit* pEdit)
{
    return pLabel->Caption() + ": " + pEdit->Text();
}

} // namespace

// Prepares the dialog with the current file's folder and the text filter, then hands over to
// actSaveAsTextExecute, which does the writing for both actions.
void TfrmFrame::actSaveAsExecute(TObject* Sender)
{
    dlgSaveAs->InitialDir = ExtractFilePath(CurrentFile);
    dlgSaveAs->Filter = "Text Files (*.TXT)|*.txt";
    dlgSaveAs->DefaultExt = ".txt";
    actSaveAsTextExecute(Sender);
}

void TfrmFrame::actSaveAsTextExecute(TObject*)
{
    // A cancelled dialog ends here, before a line is collected or a file touched.
    if (!dlgSaveAs->Execute())
        return;
    TStringList lines;
    lines.Add(Row(lName, eName));
    lines.Add(Row(lRace, eRace));
    lines.Add(Row(lAlign, eAlign));
    lines.Add(Row(lGender, eGender));
    lines.Add("");
    lines.Add(lClassType->Caption());
    TPanel* apPanels[3] = { pClass1, pClass2, pClass3 };
    TLabel* apClass[3] = { lClass1, lClass2, lClass3 };
    // A class panel is visible once FillClassPanel has filled it, so hidden panels mark classes
    // the character lacks. ClassXP holds the capped figure, the same one the panel shows.
    for (int k = 0; k < 3; ++k)
        if (apPanels[k]->Visible())
            lines.Add(Lang("Class") + ": " + apClass[k]->Caption() + "\t" + Lang("Level") + ": "
                + ClassLevel[k] + "\t" + Lang("XP") + ": " + ClassXP[k]);
    lines.Add("");
    lines.Add(Row(lArmor, eArmor));
    lines.Add(Row(lTHACO, eTHACO));
    lines.Add(Lang("Total") + " " + lHitPoints->Caption() + ": " + eHitPointsMax->Text());
    lines.Add("");
    lines.Add(lAbilityScores->Caption());
    lines.Add(Row(lSTR, eSTR));
    lines.Add(Row(lDEX, eDEX));
    lines.Add(Row(lCON, eCON));
    lines.Add(Row(lINT, eINT));
    lines.Add(Row(lWIS, eWIS));
    lines.Add(Row(lCHR, eCHR));
    lines.Add("");
    lines.Add(lAbilityScoreBonuses->Caption());
    lines.Add(Row(lHit, eHit));
    lines.Add(Row(lDamage, eDamage));
    lines.Add(Row(lOpenDoors, eOpenDoors));
    lines.Add(Row(lWeightAllowance, eWeightAllowance));
    {
        AnsiString sMissile;
        const AnsiString& sCaption = lMissile->Caption();
        // The caption of this label can hold a line break to fit the form; it is dropped so that
        // the value stays on one line of the file.
        for (int i = 0; i < sCaption.GetLength(); ++i)
            if (sCaption[i] != '\n')
                sMissile += sCaption[i];
        lines.Add(sMissile + ": " + eMissile->Text());
    }
    lines.Add(Row(lReactionAdjust, eReactionAdjust));
    lines.Add(Row(lReaction, eReaction));
    lines.Add("");
    lines.Add(lStats->Caption());
    lines.Add(Row(lNumberAttacks, eNumberAttacks));
    lines.Add(Row(lLore, eLore));
    lines.Add(Row(lMagicResistance, eMagicResistance));
    lines.Add("");
    lines.Add(lSavingThrows->Caption());
    lines.Add(Row(lDeath, eDeath));
    lines.Add(Row(lWand, eWand));
    lines.Add(Row(lPoly, ePoly));
    lines.Add(Row(lBreath, eBreath));
    lines.Add(Row(lSpells, eSpells));
    lines.Add("");
    lines.Add(lThiefSkills->Caption());
    lines.Add(Row(lOpenLocks, eOpenLocks));
    lines.Add(Row(lFindTraps, eFindTraps));
    lines.Add(Row(lPickPockets, ePickPockets));
    lines.Add(Row(lMoveSilently, eMoveSilently));
    lines.Add(Row(lHideInShadows, eHideInShadows));
    lines.Add(Row(lDetectIllusions, eDetectIllusions));
    lines.Add(Row(lSetTraps, eSetTraps));
    lines.Add(Row(lBackstab, eBackstab));
    lines.Add("");
    // The first class text is written without a test, while the second and third depend on their
    // panels. A memo's text can itself run over several lines.
    lines.Add(mAbilities1->Text());
    lines.Add("");
    if (pClass2->Visible()) {
        lines.Add(mAbilities2->Text());
        lines.Add("");
    }
    if (pClass3->Visible()) {
        lines.Add(mAbilities3->Text());
        lines.Add("");
    }
    lines.Add(Lang("lInventory"));
    lines.Add(Lang("Quantity") + "\t" + Lang("Item"));
    for (int i = 0; i < lvInventory->ItemCount(); ++i) {
        // SubItems starts at the second column, because the first is the item itself. For the
        // inventory, entry 0 is the name and entry 1 the quantity; a short row gives an empty
        // name.
        const TStringList* pSub = lvInventory->Item(i)->SubItems();
        const AnsiString sName = pSub->Count() > 0 ? (*pSub)[0] : AnsiString();
        // The number is padded to four places, so 12 becomes two spaces and 12, and the tabs after
        // it keep the names in line.
        lines.Add(Format("%4d\t\t", StrToInt(pSub->Count() > 1 ? (*pSub)[1] : AnsiString())) + sName);
    }
    lines.Add("");
    lines.Add(Lang("lSpellBook"));
    lines.Add(Format("%s\t%s", Lang("Level"), Lang("Spell")));
    for (int i = 0; i < lvSpells->ItemCount(); ++i) {
        const TStringList* pSub = lvSpells->Item(i)->SubItems();
        // The spell list has its columns the other way round: entry 0 is the level and entry 1 the
        // name. A change of column order in CreateComponents must be followed here.
        const AnsiString sName = pSub->Count() > 1 ? (*pSub)[1] : AnsiString();
        lines.Add(Format("%3d\t", StrToInt(pSub->Count() > 0 ? (*pSub)[0] : AnsiString())) + sName);
    }
    lines.Add("");

    const AnsiString sPath = dlgSaveAs->FileName;
    const AnsiString sTemporary = sPath + ".tmp";
    // If this write throws, the rename is not reached and the target keeps its old content.
    lines.SaveToFile(sTemporary);
    // std::rename returns non-zero on failure. The temporary file is then removed before the error
    // is raised, so no stray copy stays beside the target.
    if (std::rename(sTemporary, sPath) != 0) {
        std::remove(sTemporary);
        throw EFCreateError("Cannot write " + sPath + ".");
    }
    // Puts the process back in StartDir, whatever directory the dialog left as current.
    SetCurrentDir(StartDir);
}
