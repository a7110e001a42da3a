// Fuzzes the dialog engine: any bytes parsed as a dialog resource, then opened, shown and answered
// in a fixture area.
//
// The fixture: the game object with its script compiler, whose lists TRIGGER, ACTION and OBJECT
// declare a few named triggers and actions and every status trigger and action id under names of
// several parameter layouts (FuzzScriptDeclarations.h), so that conditions ask any status test with
// any parameters and replies compile any action; an area with three creatures in the game's object
// table: the talker and one more as the party, and the owner (the owner holds the dialog under its
// first name, so that replies leading to it stay with it); a door, a container and a region named
// "ZZDOOR", "ZZCHEST" and "ZZREGION" for the tests and actions that name them.
// For each input: CGameDialog::Parse with the bytes; when it builds states, the opening state is
// chosen, every state is shown, every reply's condition is evaluated and every reply is taken
// (its condition and action texts compile, its actions are wrapped, its link is followed); the
// queued messages are dropped.
//
// Checked on every input: nothing crashes, hangs, reads or writes out of bounds or overflows
// (AddressSanitizer, UndefinedBehaviorSanitizer); a refused file leaves no state; the starting
// order holds every state once, by ascending starting-condition index.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds written by the
// data-set writer: a conversation with conditions, actions, silent links and a journal entry, and
// a file of the header alone.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CAIScriptFile.h"
#include "CAreaFileContainer.h"
#include "CAreaFileTrigger.h"
#include "CCreWriter.h"
#include "CDlgWriter.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameDialog.h"
#include "CGameDialogLink.h"
#include "CGameDialogReply.h"
#include "CGameDialogState.h"
#include "CGameDoor.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "FuzzRuleSet.h"
#include "FuzzScriptDeclarations.h"
#include "FuzzSeeds.h"
#include "stream/CWriteStream.h"

namespace {

const char TRIGGER_IDS[]
    = "IDS V1.0\n0x4023 True()\n0x4030 False()\n0x400F Global(S:Name*,S:Area*,I:Value*)\n"
      "0x4034 GlobalGT(S:Name*,S:Area*,I:Value*)\n0x0002 Attacked(O:Object*,I:Type*)\n";
const char ACTION_IDS[]
    = "IDS V1.0\n30 SetGlobal(S:Name*,S:Area*,I:Value*)\n109 IncrementGlobal(S:Name*,S:Area*,I:Value*)\n"
      "23 MoveToPoint(P:Point*)\n1 ActionOverride(O:Actor*,A:Action*)\n83 Wait(I:Ticks*)\n";
const char OBJECT_IDS[] = "IDS V1.0\n1 Myself\n2 LastAttackerOf\n";

struct SDialogFixture {
    CGameArea* pArea = nullptr;
    CGameSprite* pTalker = nullptr;
    CGameSprite* pOwner = nullptr;
    CGameSprite* pMember = nullptr;
};

CGameSprite* NewDialogCreature(CGameArea* pArea, const CPoint& pos, BYTE nEnemyAlly = 128)
{
    CCreWriter::SCreature cre;
    cre.nAnimationId = 0x7F01;
    cre.nHitPoints = 10;
    cre.nMaxHitPoints = 10;
    cre.nEnemyAlly = nEnemyAlly;
    std::vector<BYTE> a;
    std::string sError;
    FuzzCheck(CCreWriter::WriteToBuffer(cre, a, sError));
    CGameSprite* pSprite = new CGameSprite(a.data(), static_cast<LONG>(a.size()));
    FuzzCheck(pSprite->IsValid() != FALSE);
    pSprite->m_pArea = pArea;
    pSprite->m_pos = pos;
    // In the object table, so that the tests that look objects up find it.
    FuzzCheck(
        pArea->m_pGame->m_cObjectArray.Add(&pSprite->m_id, pSprite, INFINITE) == CGameObjectArray::SUCCESS);
    return pSprite;
}

SDialogFixture& Fixture()
{
    static SDialogFixture* s_pFixture = nullptr;
    if (s_pFixture == nullptr) {
        static CFuzzRuleSet* s_pSet = new CFuzzRuleSet({}, { "TRIGGER", "ACTION", "OBJECT" });
        // The named entries, then every status trigger and action under its layout names.
        const std::string sTriggers = std::string(TRIGGER_IDS) + FuzzTriggerDeclarations();
        const std::string sActions = std::string(ACTION_IDS) + FuzzActionDeclarations();
        s_pSet->WriteList("TRIGGER", reinterpret_cast<const BYTE*>(sTriggers.data()), sTriggers.size());
        s_pSet->WriteList("ACTION", reinterpret_cast<const BYTE*>(sActions.data()), sActions.size());
        s_pSet->WriteList("OBJECT", reinterpret_cast<const BYTE*>(OBJECT_IDS), sizeof(OBJECT_IDS) - 1);
        COmnGame* pGame = new COmnGame();
        g_pTavrelTessel->m_pObjectGame = pGame;
        pGame->m_pGameScriptFile = new CAIScriptFile();
        s_pFixture = new SDialogFixture();
        s_pFixture->pArea = new CGameArea(0);
        s_pFixture->pArea->m_pGame = pGame;
        s_pFixture->pTalker = NewDialogCreature(s_pFixture->pArea, CPoint(100, 100), 2);
        s_pFixture->pOwner = NewDialogCreature(s_pFixture->pArea, CPoint(200, 100));
        // A party of two: the talker and one more member, for the party's tests.
        s_pFixture->pMember = NewDialogCreature(s_pFixture->pArea, CPoint(140, 120), 2);
        FuzzCheck(pGame->AddCharacterToParty(s_pFixture->pTalker->m_id, -1) != FALSE);
        FuzzCheck(pGame->AddCharacterToParty(s_pFixture->pMember->m_id, -1) != FALSE);
        // A door, a container and a region, named "ZZDOOR", "ZZCHEST" and "ZZREGION".
        CAreaFileDoor door {};
        std::memcpy(door.m_scriptName, "ZZDOOR", 6);
        door.m_closedLeft = 260;
        door.m_closedTop = 80;
        door.m_closedRight = 280;
        door.m_closedBottom = 120;
        FuzzCheck(CGameDoor::CreateDoor(s_pFixture->pArea, &door, nullptr, 0) != nullptr);
        CAreaFileContainer chest {};
        std::memcpy(chest.m_scriptName, "ZZCHEST", 7);
        chest.m_posX = 160;
        chest.m_posY = 160;
        FuzzCheck(CGameContainer::Create(s_pFixture->pArea, chest, nullptr, 0, nullptr, 0) != nullptr);
        CAreaFileTrigger region;
        std::memcpy(region.m_scriptName, "ZZREGION", 8);
        region.m_boundingLeft = 40;
        region.m_boundingTop = 40;
        region.m_boundingRight = 80;
        region.m_boundingBottom = 80;
        FuzzCheck(CGameTrigger::CreateTrigger(s_pFixture->pArea, region, nullptr, 0) != nullptr);
        s_pFixture->pOwner->m_dialog = CResRef("FUZZDLG");
    }
    return *s_pFixture;
}

void AddSeeds(const std::string& sCorpus)
{
    DLG_DESC desc;
    desc.aStates = { { 1, 0, 3, 1 }, { 2, 3, 2, 0 }, { 3, 5, 0, 0xFFFFFFFF } };
    DLG_REPLY_DESC reply;
    reply.nFlags = 0x1F;
    reply.nText = 4;
    reply.nJournalText = 5;
    reply.nConditionIndex = 0;
    reply.nActionIndex = 0;
    reply.sNextDialog = "FUZZDLG";
    reply.nNextState = 1;
    DLG_REPLY_DESC link;
    link.sNextDialog = "OTHER";
    link.nNextState = 0;
    DLG_REPLY_DESC ends;
    ends.nFlags = 0x29;
    ends.nText = 6;
    desc.aReplies = { reply, link, ends, link, reply };
    desc.aStateConditions = { "Global(\"FUZZ\",\"GLOBAL\",0)", "True()\nFalse()" };
    desc.aReplyConditions = { "GlobalGT(\"FUZZ\",\"LOCALS\",2)\n" };
    desc.aActions
        = { "SetGlobal(\"FUZZ\",\"GLOBAL\",1)\nActionOverride(Myself,Wait(3))\nMoveToPoint([10.20])" };
    // Status tests of creatures, perception and the party, and the item and gold actions, by
    // their layout names.
    desc.aStateConditions.push_back(
        "T400AA(Myself,0,0)\nT4013A(LastAttackerOf,3,0)\nT4042D(\"ZZITEM\",\"\")");
    desc.aReplyConditions.push_back(
        "T40D7E(0,0)\nT40B2A(Myself,39,0)\n"
        "T4076A(\"ZZDOOR\",1,0)\nT402BA(\"ZZCHEST\",0,0)\nT407DA(\"ZZREGION\",0,0)");
    desc.aActions.push_back(
        "A140C(\"ZZITEM\",Myself,1,0,0)\nA171G(\"\",50,0,0)\nA115D(\"GLOBALZZT\",\"\",[0.0],10)");
    DLG_REPLY_DESC generated = reply;
    generated.nConditionIndex = 1;
    generated.nActionIndex = 1;
    desc.aReplies.push_back(generated);
    desc.aStates.push_back({ 7, 5, 1, 2 });
    CWriteStream out;
    std::string sError;
    if (CDlgWriter::Write(desc, out, sError)) {
        WriteFuzzSeed(sCorpus, "seed-dialog", out.Buffer());
        std::vector<BYTE> aHeader(out.Buffer().begin(), out.Buffer().begin() + 52);
        WriteFuzzSeed(sCorpus, "seed-dialog-header", aHeader);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    Fixture();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput > 0x10000) {
        return 0;
    }
    SDialogFixture& f = Fixture();
    // An exactly sized copy, so that reads past the end are caught.
    std::vector<BYTE> aData(pInput, pInput + nInput);
    CGameDialog dialog;
    const BOOL bBuilt = dialog.Parse(aData.data(), static_cast<DWORD>(aData.size()), f.pTalker->GetId(),
        f.pOwner->GetId(), CResRef("FUZZDLG"), TRUE);
    if (!bBuilt) {
        FuzzCheck(dialog.GetStateCount() == 0);
        return 0;
    }
    dialog.m_resRef = CResRef("FUZZDLG");
    FuzzCheck(dialog.m_startStates.GetSize() == dialog.GetStateCount());
    for (LONG i = 1; i < dialog.m_startStates.GetSize(); i++) {
        FuzzCheck(dialog.GetStartState(i - 1)->m_nStartConditionIndex
            <= dialog.GetStartState(i)->m_nStartConditionIndex);
    }
    dialog.ChooseStartingState(f.pOwner);
    const LONG nStates = std::min<LONG>(dialog.GetStateCount(), 64);
    for (LONG n = 0; n < nStates; n++) {
        FuzzCheck(dialog.ShowState(n, f.pOwner, FALSE, FALSE) != FALSE);
        CGameDialogState* pState = dialog.GetState(n);
        const LONG nReplies = std::min<LONG>(pState->GetSize(), 16);
        for (LONG j = 0; j < nReplies; j++) {
            pState->GetReply(j)->IsValid(f.pOwner);
            CGameDialogLink* pLink = pState->ChooseReply(f.pOwner, j);
            if (pLink != nullptr) {
                dialog.TransferToDialog(pLink->m_nextDialog, f.pOwner);
                delete pLink;
            }
        }
        delete pState->ChooseReply(f.pOwner, CGameDialog::SELECTION_LEAVE);
    }
    FuzzCheck(!dialog.ShowState(dialog.GetStateCount(), f.pOwner, FALSE, FALSE));
    // The replies' actions queued on the creatures are dropped with the messages: kept, they
    // would pile up over the run.
    for (CGameSprite* pSprite : { f.pTalker, f.pOwner, f.pMember }) {
        pSprite->ClearActions(FALSE);
    }
    g_pTavrelTessel->m_cMessageHandler.ClearMessages();
    return 0;
}
