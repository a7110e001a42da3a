// The main window's tests' game folder.
#include "TfrmFrameTestFolder.h"

#include <gtest/gtest.h>

#include "vcl/VclTestHooks.h"

TfrmFrameTestFolder::TfrmFrameTestFolder(DWORD nTexts, bool bWrite)
{
    // The settings file is looked for beside the program, so the program's name is moved into the
    // temporary folder before a window can be made.
    SetVclExeName((m_folder.Dir().Path() + "/Figview").c_str());
    m_game.m_nTlkEntries = nTexts;
    if (bWrite)
        Write();
}

TfrmFrameTestFolder::~TfrmFrameTestFolder()
{
    // The body runs before the members are destroyed, so the program's name leaves the folder
    // before m_folder goes.
    SetVclExeName("");
}

void TfrmFrameTestFolder::SetLanguage(const std::string& sText)
{
    m_game.m_bLanguageFile = sText.empty() ? FALSE : TRUE;
    m_game.m_sLanguageText = sText;
}

void TfrmFrameTestFolder::Write()
{
    std::string sError;
    // A failed ASSERT returns from Write alone; the constructor or test that called it goes on
    // with the failure recorded.
    ASSERT_TRUE(m_game.Write(m_folder.Dir().Path(), sError)) << sError;
}

std::vector<BYTE> TfrmFrameTestFolder::CharacterBytes(
    const std::string& sName, const CCreWriter::SCreature& cre, const char* szSignature)
{
    CChrWriter::SCharacter chr;
    // Reads exactly eight bytes, zeros included, so szSignature must have at least that many.
    chr.sSignature = std::string(szSignature, 8);
    chr.sName = sName;
    chr.creature = cre;
    std::vector<BYTE> aBytes = FigviewGameFolder::CharacterBytes(chr);
    EXPECT_FALSE(aBytes.empty());
    return aBytes;
}

std::string TfrmFrameTestFolder::WriteCharacter(const std::string& sFile, const std::string& sName,
    const CCreWriter::SCreature& cre, const char* szSignature)
{
    m_folder.WriteFile("characters/" + sFile, CharacterBytes(sName, cre, szSignature));
    return Path("characters/" + sFile);
}

std::string TfrmFrameTestFolder::Path(const std::string& sRelative) const
{
    // Joins the names without looking at the disk, so it also serves for files that are missing or
    // still to be written.
    return m_folder.Dir().Path() + "/" + sRelative;
}

TfrmFrame* TfrmFrameTestFolder::MakeForm()
{
    auto* pForm = new TfrmFrame(nullptr);
    pForm->DoCreate();
    return pForm;
}

std::vector<SListRow> ListRows(TListView* pList)
{
    std::vector<SListRow> aRows;
    for (int i = 0; i < pList->ItemCount(); ++i) {
        TListItem* pItem = pList->Item(i);
        const TStringList* pSub = pItem->SubItems();
        // A row with fewer than two sub-items gives empty strings for the missing ones instead of
        // reading past the list.
        aRows.push_back(SListRow { pSub->Count() > 0 ? std::string((*pSub)[0]) : std::string(),
            pSub->Count() > 1 ? std::string((*pSub)[1]) : std::string(), pItem->ImageIndex() });
    }
    return aRows;
}
