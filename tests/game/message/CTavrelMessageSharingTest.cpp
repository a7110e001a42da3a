// The journal, the area notes and the biographies shared by a host and a client, and the vote by
// which the host takes an unused area out of memory: two machines of one session in one process,
// each a game of its own, joined by CSessionJoinDouble. Acts go through the real journal, notes
// and biography operations, the senders, the message handler's pass and the handlers; hostile
// packets go straight into a machine's dispatch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CGameArea.h"
#include "CGameAreaNotes.h"
#include "CGameJournal.h"
#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSessionJoinDouble.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CreBuilder.h"
#include "ErrLogCapture.h"
#include "SessionFixture.h"
#include "win32/TestHooks.h"
#include "win32/Time.h"

namespace session_sharing_test {
namespace {

    // Index 0 is the host and index 1 the client throughout. The same number also serves as player
    // slot and character slot, so slot n belongs to the player at machine n.
    constexpr int MACHINES = 2;
    // Player ids, in the same order as NAMES: 10 is Ann on the host, 20 is Bob on the client.
    const std::vector<DWORD> IDS = { 10, 20 };
    const std::vector<std::string> NAMES = { "Ann", "Bob" };
    // Script names of the two creatures. Both are built on both machines, so a change to one
    // character can be compared across the session.
    const char* const CHARACTERS[MACHINES] = { "DMHERO", "DMMAGE" };
    // The biography entry of a creature's sound set.
    constexpr INT BIOGRAPHY = 74;
    // Stands for a text that has no strref yet. The acts pass it for typed text, and the machine
    // that takes the text chooses the number.
    constexpr STRREF NO_STRREF = 0xFFFFFFFFu;
    // The area slot the vote's free areas take.
    constexpr INT FREE_SLOT = 5;

    // One machine of the session. The fixture owns the game, and the raw pointers below it are
    // borrowed, so they must not be used once pFx is reset.
    struct SMachine {
        std::unique_ptr<SessionFixture> pFx;
        CSessionNetworkDouble net;
        CTavrelTessel* pApp = nullptr;
        COmnGame* pGame = nullptr;
        CGameArea* pArea = nullptr;
        std::array<CGameSprite*, MACHINES> apCharacters {};
    };

    // Appends the lowest byte first, whatever the byte order of the machine running the test: 2001
    // (0x7D1) becomes D1 07 00 00.
    void Put32(std::vector<BYTE>& a, DWORD v)
    {
        for (int i = 0; i < 4; i++) {
            a.push_back(static_cast<BYTE>(v >> (8 * i)));
        }
    }
    void Put16(std::vector<BYTE>& a, WORD v)
    {
        a.push_back(static_cast<BYTE>(v));
        a.push_back(static_cast<BYTE>(v >> 8));
    }
    // Writes a 32-bit length and then the characters without a terminator. The length is not
    // checked against the text, so -3 goes out as FD FF FF FF in front of whatever s holds.
    void PutText(std::vector<BYTE>& a, const std::string& s, LONG nLength)
    {
        Put32(a, static_cast<DWORD>(nLength));
        a.insert(a.end(), s.begin(), s.end());
    }
    // The three bytes every packet here starts with. HostSent reads type and subtype back at
    // indexes 1 and 2.
    std::vector<BYTE> Header(BYTE nType, BYTE nSubtype) { return { 0xFF, nType, nSubtype }; }

    // Packets as a peer would write them (the text length given apart, so that it can lie).
    std::vector<BYTE> JournalAdd(BYTE nSubtype, DWORD strref, DWORD nChapter)
    {
        // Gives 17 bytes: 3 of header, three 32-bit values and one 16-bit value. The short and
        // long cases remove or add one byte from this size.
        std::vector<BYTE> a = Header('j', nSubtype);
        Put32(a, strref);
        Put32(a, nChapter);
        Put32(a, 30);
        Put16(a, 0);
        return a;
    }
    std::vector<BYTE> JournalUser(BYTE nSubtype, const std::string& sText, LONG nLength, DWORD strref)
    {
        // Gives 26 bytes plus the text. The strref comes last, which lets a case name a string of
        // the game's own as the text's number.
        std::vector<BYTE> a = Header('j', nSubtype);
        PutText(a, sText, nLength);
        a.push_back(1); // kind bits
        Put32(a, 0); // chapter
        Put32(a, 45); // time
        Put32(a, 0); // position
        Put16(a, 4); // type
        Put32(a, strref);
        return a;
    }
    std::vector<BYTE> Note(BYTE nSubtype, const std::string& sArea, WORD x, WORD y, const std::string& sText,
        DWORD nFlags, DWORD strref)
    {
        std::vector<BYTE> a = Header('A', nSubtype);
        // The area name has a one-byte length, unlike the 32-bit length of the text. It is written
        // as given, so a name of 9 characters can be sent to test the limit of 8.
        a.push_back(static_cast<BYTE>(sArea.size()));
        a.insert(a.end(), sArea.begin(), sArea.end());
        Put16(a, x);
        Put16(a, y);
        // The text length is the true one here. The lying lengths are built with JournalUser and
        // Biography.
        PutText(a, sText, static_cast<LONG>(sText.size()));
        Put32(a, nFlags);
        Put32(a, strref);
        return a;
    }
    std::vector<BYTE> Biography(BYTE nSubtype, const std::string& sText, LONG nLength, BYTE nSlot)
    {
        // Gives 8 bytes plus the text, with the character slot as the last byte.
        std::vector<BYTE> a = Header('b', nSubtype);
        PutText(a, sText, nLength);
        a.push_back(nSlot);
        return a;
    }
    std::vector<BYTE> Release(BYTE nSubtype, const std::string& sArea, int nLast = -1)
    {
        std::vector<BYTE> a = Header('k', nSubtype);
        a.push_back(static_cast<BYTE>(sArea.size()));
        a.insert(a.end(), sArea.begin(), sArea.end());
        // A negative nLast leaves the final byte out, so a packet can end right after the area
        // name. An answer passes 'y' here.
        if (nLast >= 0) {
            a.push_back(static_cast<BYTE>(nLast));
        }
        return a;
    }

    // Runs both machines in one thread. The game code finds its state through globals and the
    // working directory, so Use must select a machine before its code runs. Messages wait in the
    // join until Settle or Serve lets a machine handle them, which is what allows a test to look
    // at the state between an act and its announcement.
    class CTavrelMessageSharingTest : public ::testing::Test {
    protected:
        // Works in a fixed order: build both games, join their networks, open the session, then
        // send the host's settings and wait until the client holds them. The join needs the
        // address of each machine's net, so the machines must stay where they are afterwards.
        void SetUp() override
        {
            for (int m = 0; m < MACHINES; m++) {
                SMachine& machine = m_aMachines[m];
                machine.pFx = std::make_unique<SessionFixture>("DMAR01");
                machine.pGame = &machine.pFx->Build();
                // Taken straight after Build, while the global still points at this machine's
                // application. The next round builds another one.
                machine.pApp = g_pTavrelTessel;
                machine.pArea = machine.pFx->Area().Load();
                ASSERT_NE(machine.pArea, nullptr);
                CAreaFixture::JoinLists(*machine.pArea, *machine.pGame);
                // Both characters stand in the area on both machines, at x = 100 and x = 140,
                // whoever controls them.
                for (int c = 0; c < MACHINES; c++) {
                    const std::vector<BYTE> cre = CreBuilder().ScriptName(CHARACTERS[c]).Bytes();
                    CGameSprite* pSprite = new CGameSprite(cre.data(), static_cast<LONG>(cre.size()));
                    ASSERT_TRUE(pSprite->IsValid());
                    machine.pGame->AddCharacterToParty(pSprite->m_id, -1);
                    pSprite->AddToArea(machine.pArea, CPoint(100 + 40 * c, 100), 0, CGameObject::LIST_FRONT);
                    machine.apCharacters[c] = pSprite;
                }
                const std::string sFolder = machine.pFx->Folder();
                // Each machine writes its texts to files in its own folder. A text typed on one
                // machine can therefore show on the other only if a message carried it.
                machine.pApp->GetTlkTable()->m_cOverride.Create(
                    (sFolder + "/share.toh").c_str(), (sFolder + "/share.tot").c_str());
            }
            std::vector<CSessionNetworkDouble*> apNets;
            for (SMachine& machine : m_aMachines) {
                apNets.push_back(&machine.net);
            }
            m_pJoin = std::make_unique<CSessionJoinDouble>(apNets, IDS, NAMES, CNetworkLinkDouble::Faults());
            // While one machine waits inside a call, the other must get a turn to handle messages.
            // With a single thread, nothing else would give it one.
            m_pJoin->m_fnServe = [this](int nWaiting) { Serve(nWaiting); };
            for (int m = 0; m < MACHINES; m++) {
                Use(m);
                SMachine& machine = m_aMachines[m];
                CNetwork& network = machine.pApp->cNetwork;
                network.SetLocalPlayerForTest(IDS[m], m);
                network.SetHostSlotForTest(0);
                for (int p = 0; p < MACHINES; p++) {
                    // Both machines list the same players under the same slots, so a sender's slot
                    // means the same player wherever a packet arrives.
                    network.SetPlayerForTest(p, IDS[p], NAMES[p].c_str(), TRUE);
                }
                network.m_bSessionOpen = TRUE;
                // Only machine 0 hosts. Requests are for it to take, and announcements are
                // accepted from its slot.
                network.m_bSessionHosting = m == 0;
                machine.net.Install();
                machine.net.InstallHandler();
            }
            // Character slot n is player n's; the host's settings reach the client as the lobby
            // sends them.
            Use(0);
            // Ready state and control are set on the host alone. The client has them only after
            // SendSettings and the Settle below.
            CMultiplayerSettings& settings = m_aMachines[0].pGame->GetMultiplayerSettings();
            for (int p = 0; p < MACHINES; p++) {
                settings.SetPlayerReady(IDS[p], TRUE, FALSE);
                settings.SetCharacterControlledByPlayer(p, p, FALSE, FALSE);
            }
            m_aMachines[0].pApp->GetTavrelMessage()->SendSettings("");
            // Each sleep clears the two render flags of the machine in use, so code that sleeps
            // until they drop can go on without a frame being drawn.
            PlHookSleep(TRUE, [](DWORD) {
                if (g_pTessel != nullptr) {
                    g_pTessel->m_bFrameRequested = FALSE;
                    g_pTessel->m_bRendering = FALSE;
                }
            });
            Settle();
            // Stops here if the settings did not arrive, since the tests below depend on who
            // controls which character.
            ASSERT_TRUE(m_aMachines[1].pGame->GetMultiplayerSettings().HasPlayerID(IDS[1]));
            for (SMachine& machine : m_aMachines) {
                // Drops the sends of the setup, so the tests see and count only the messages of
                // their own acts.
                machine.net.m_aSends.clear();
            }
            Use(0);
        }

        void TearDown() override
        {
            // The join goes first, because it was given pointers to the nets that the loop below
            // replaces.
            m_pJoin.reset();
            for (int m = MACHINES - 1; m >= 0; m--) {
                Use(m);
                for (INT n = 1; n < COMNGAME_MAX_AREAS; n++) {
                    CGameArea*& pArea = m_aMachines[m].pGame->m_gameAreas[n];
                    // Areas added by a test are deleted here, except the one the fixture loaded,
                    // which is left to the fixture. Each slot is set to null so that the fixture
                    // does not find a deleted area there.
                    if (pArea != nullptr && pArea != m_aMachines[m].pArea) {
                        delete pArea;
                        pArea = nullptr;
                    }
                }
                m_aMachines[m].pApp->GetTlkTable()->m_cOverride.Close();
                m_aMachines[m].pApp->cNetwork.m_bSessionOpen = FALSE;
                m_aMachines[m].pApp->cNetwork.m_bSessionHosting = FALSE;
                m_aMachines[m].net = CSessionNetworkDouble();
                m_aMachines[m].pFx.reset();
            }
            PlResetTestHooks();
        }

        // Makes machine m the current one by switching both globals and the working directory.
        // Nothing restores the previous machine, so a helper that calls this leaves its own choice
        // behind. A failed chdir marks the test as failed but does not stop it.
        void Use(int m)
        {
            g_pTavrelTessel = m_aMachines[m].pApp;
            g_pTessel = m_aMachines[m].pApp;
            if (chdir(m_aMachines[m].pFx->Folder().c_str()) != 0) {
                ADD_FAILURE() << "cannot enter machine " << m << "'s folder";
            }
        }

        // Lets every machine but the waiting one handle its messages. The waiting machine is then
        // selected again, because its interrupted call continues when this returns.
        void Serve(int nWaiting)
        {
            for (int m = 0; m < MACHINES; m++) {
                if (m != nWaiting) {
                    Use(m);
                    m_aMachines[m].pApp->m_cMessageHandler.AsynchronousUpdate();
                }
            }
            Use(nWaiting);
        }

        // Every message delivered and handled, on every machine.
        void Settle()
        {
            // One round is not enough, since handling a message can send another. A client's
            // request is handled by the host in round 1, and the announcement it causes reaches
            // the client in round 2. The client is the current machine afterwards, so callers
            // select the one they need next.
            for (int nRound = 0; nRound < 4; nRound++) {
                ASSERT_TRUE(m_pJoin->Settle());
                for (int m = 0; m < MACHINES; m++) {
                    Use(m);
                    m_aMachines[m].pApp->m_cMessageHandler.AsynchronousUpdate();
                }
            }
        }

        COmnGame& Game(int m) { return *m_aMachines[m].pGame; }
        CGameJournal& Journal(int m) { return m_aMachines[m].pGame->m_cJournal; }
        CGameAreaNotes& Notes(int m) { return m_aMachines[m].pArea->m_notes; }
        CTavrelMessage& Layer(int m) { return m_aMachines[m].pApp->m_cTavrelMessage; }

        std::string Text(int m, STRREF strref)
        {
            // The text comes from m's own table with its override, so the same strref can read
            // differently on the two machines. Machine m stays selected.
            Use(m);
            STR_RES str;
            m_aMachines[m].pApp->GetTlkTable()->Fetch(strref, str);
            return static_cast<const char*>(str.szText);
        }

        // What one machine's journal, notes and biographies hold, as one line.
        std::string State(int m)
        {
            // Builds text such as "journal: 0/2/#2002 | notes: 300,300=Well/196608 | bios: 0=...":
            // chapter/type/text for an entry, x,y=text/flags for a note and strref=text for a
            // biography. Texts are resolved, so the comparison also catches an override string
            // that did not arrive.
            Use(m);
            std::string s = "journal:";
            for (INT c = 0; c < CGameJournal::NUM_CHAPTERS; c++) {
                CGameJournal::CEntryList* pChapter = Journal(m).m_aChapters[c];
                for (POSITION pos = pChapter->GetHeadPosition(); pos != nullptr;) {
                    const CGameJournalEntry* pEntry = pChapter->GetNext(pos);
                    s += " " + std::to_string(c) + "/" + std::to_string(pEntry->m_type) + "/"
                        + Text(m, pEntry->m_strText);
                }
            }
            s += " | notes:";
            for (const CAreaFileNote& r : Notes(m).m_lNotes) {
                s += " " + std::to_string(r.m_x) + "," + std::to_string(r.m_y) + "=" + Text(m, r.m_text) + "/"
                    + std::to_string(r.GetFlags());
            }
            s += " | bios:";
            for (CGameSprite* pSprite : m_aMachines[m].apCharacters) {
                const STRREF strBio = pSprite->m_baseStats.m_soundSet[BIOGRAPHY];
                s += " " + std::to_string(strBio) + "=" + Text(m, strBio);
            }
            return s;
        }

        int ErrLines(const ErrLogCapture& log, const char* szWhat) const
        {
            const std::string sText = log.NewText();
            int n = 0;
            // Counts how often the phrase occurs rather than counting lines. The phrases are
            // chosen so that one refusal gives one match.
            for (size_t at = sText.find(szWhat); at != std::string::npos; at = sText.find(szWhat, at + 1)) {
                n++;
            }
            return n;
        }

        // A free area (nobody in it, not on screen, never saved) in slot nSlot of machine m.
        CGameArea* AddFreeArea(int m, INT nSlot, const char* szName, BYTE nCharacters = 0)
        {
            Use(m);
            CGameArea* pArea = new CGameArea(static_cast<BYTE>(nSlot));
            pArea->m_nAreaId = static_cast<BYTE>(nSlot);
            pArea->m_resRef = CResRef(szName);
            pArea->m_bAreaLoaded = 1;
            // Zero leaves the area empty. A count of 1 makes it occupied, which is how the client
            // gets a reason to vote no.
            pArea->m_nCharacters = nCharacters;
            pArea->m_header.m_flags |= 1;
            // The slot is overwritten without a look at what it held, so a caller that reuses it
            // must first have deleted the old area. After this the vote can delete the area, and a
            // kept pointer must not be used once a release has run.
            m_aMachines[m].pGame->m_gameAreas[nSlot] = pArea;
            return pArea;
        }

        // The host's tick of the vote, with the random start at slot 0.
        void HostTick()
        {
            Use(0);
            // Seeding before each tick makes the first random number pick FREE_SLOT, so the tick
            // looks at the area under test. The search in StartSeed has already used numbers up,
            // which is why the seed it returns must be set again.
            srand(StartSeed());
            m_aMachines[0].pFx->World().CheckUnusedAreas();
        }
        static unsigned StartSeed()
        {
            // The seed is searched for because rand gives different sequences in different C
            // libraries. The loop ends at the first seed whose first number, modulo
            // COMNGAME_MAX_AREAS, is FREE_SLOT.
            for (unsigned nSeed = 1;; nSeed++) {
                srand(nSeed);
                if (rand() % COMNGAME_MAX_AREAS == FREE_SLOT) {
                    return nSeed;
                }
            }
        }
        // The host's area-release sends of one subtype; the last byte of each.
        std::vector<int> HostSent(BYTE nSubtype)
        {
            std::vector<int> a;
            for (const CSessionNetworkDouble::SSend& send : m_aMachines[0].net.m_aSends) {
                // At least four bytes means there is something after the header to read as the
                // last byte. For a decision 'd' that byte is 1 to release and 0 to keep; for the
                // query 's' the tests use only the number of sends.
                if (send.message.size() >= 4 && send.message[1] == 'k' && send.message[2] == nSubtype) {
                    a.push_back(send.message.back());
                }
            }
            return a;
        }

        // Declared before the join, so that it is destroyed after it: the join holds pointers into
        // these machines.
        std::array<SMachine, MACHINES> m_aMachines;
        std::unique_ptr<CSessionJoinDouble> m_pJoin;
    };

} // namespace

// The sequences of the journal, the notes and the biographies: each act on one machine, the state
// on that machine before the messages travel, and the state every machine ends with.
TEST_F(CTavrelMessageSharingTest, ChangesOnEitherMachineEndEqualOnBoth)
{
    // One step of the sequence. sBefore shows whether the acting machine changes at once or waits
    // for the host, and sAfter is what both machines must agree on.
    struct SAct {
        const char* szAct;
        int nMachine;
        std::function<void()> fnAct;
        std::string sBefore; // the acting machine's state before Settle ("" no check)
        std::string sAfter; // every machine's state afterwards
    };
    const std::string NO_BIOS = " | bios: 0=<> 0=<>";
    auto bios = [](const std::string& s) { return " | bios:" + s; };
    // The rows build on each other and their order matters: row 2 turns the entry added by row 1
    // from type 1 into type 2, and row 4 removes it. A new row has to start from the sAfter of the
    // row above it.
    const SAct aActs[] = {
        { "a client's entry waits for the host's announcement", 1,
            [this] { Journal(1).AddEntryToChapter(2001, 0, 30, 1); }, "journal: | notes:" + NO_BIOS,
            "journal: 0/1/#2001 | notes:" + NO_BIOS },
        { "a quest done on the client is done at once and on the host", 1,
            [this] { Journal(1).SetQuestDone(2001); }, "journal: 0/2/#2001 | notes:" + NO_BIOS,
            "journal: 0/2/#2001 | notes:" + NO_BIOS },
        { "the host's entry and quest done", 0,
            [this] {
                // The host's own entry exists at once, so the next call finds it and turns it to
                // type 2 before any message travels. The client gets both messages and must end
                // with the same type.
                Journal(0).AddEntryToChapter(2002, 0, 40, 1);
                Journal(0).SetQuestDone(2002);
            },
            "journal: 0/2/#2001 0/2/#2002 | notes:" + NO_BIOS,
            "journal: 0/2/#2001 0/2/#2002 | notes:" + NO_BIOS },
        { "a client's removal acts at once", 1, [this] { Journal(1).RemoveEntry(2001); },
            "journal: 0/2/#2002 | notes:" + NO_BIOS, "journal: 0/2/#2002 | notes:" + NO_BIOS },
        { "a client's written entry comes back under the host's strref", 1,
            [this] { Journal(1).InsertUserEntry("Meet Orla at the mill", 0, 0, 50, 1, 4, NO_STRREF); },
            "journal: 0/2/#2002 | notes:" + NO_BIOS,
            "journal: 0/2/#2002 0/4/Meet Orla at the mill | notes:" + NO_BIOS },
        { "a client's empty text deletes the written entry everywhere", 1,
            [this] { Journal(1).ChangeEntry(1, "", 0, 1); }, "journal: 0/2/#2002 0/4/Meet Orla at the mill | notes:" + NO_BIOS,
            "journal: 0/2/#2002 | notes:" + NO_BIOS },
        { "a client's typed note waits for the host", 1,
            [this] { Notes(1).SetNote("DMAR01", 300, 300, "Well", 3u << 16, NO_STRREF); },
            "journal: 0/2/#2002 | notes:" + NO_BIOS, "journal: 0/2/#2002 | notes: 300,300=Well/196608" + NO_BIOS },
        { "a client's empty note removes it everywhere", 1,
            [this] { Notes(1).SetNote("DMAR01", 300, 300, "", 0, NO_STRREF); }, "",
            "journal: 0/2/#2002 | notes:" + NO_BIOS },
        { "two script notes on the client give two records on every machine", 1,
            [this] {
                // Two identical notes must stay two. The client shows both at once, and the host's
                // announcements of them must not add a third and a fourth.
                Notes(1).AddNoteStrRef(1007, 40, 40);
                Notes(1).AddNoteStrRef(1007, 40, 40);
            },
            "journal: 0/2/#2002 | notes: 40,40=#1007/1 40,40=#1007/1" + NO_BIOS,
            "journal: 0/2/#2002 | notes: 40,40=#1007/1 40,40=#1007/1" + NO_BIOS },
        { "a client's biography shows only after the host's announcement", 1,
            [this] { Game(1).SetCharacterBiography(1, "A quiet smith"); },
            "journal: 0/2/#2002 | notes: 40,40=#1007/1 40,40=#1007/1" + NO_BIOS,
            "journal: 0/2/#2002 | notes: 40,40=#1007/1 40,40=#1007/1" + bios(" 0=<> 62017=A quiet smith") },
        { "the host's standard biography keeps its strref", 0,
            [this] { Game(0).SetCharacterBiography(0, "#33347"); }, "",
            "journal: 0/2/#2002 | notes: 40,40=#1007/1 40,40=#1007/1"
                + bios(" 33347=#33347 62017=A quiet smith") },
        { "a client's empty biography", 1, [this] { Game(1).SetCharacterBiography(1, ""); }, "",
            "journal: 0/2/#2002 | notes: 40,40=#1007/1 40,40=#1007/1" + bios(" 33347=#33347 62017=") },
    };
    // The fixture's creatures start with no biography; "<>" reads as the text of strref 0.
    const std::string sZero = Text(0, 0);
    // Replaces each "<>" behind an equals sign with the text of strref 0, so the table need not
    // know what that text is in the fixture.
    auto fix = [&sZero](std::string s) {
        for (size_t at = s.find("=<>"); at != std::string::npos; at = s.find("=<>", at)) {
            s.replace(at + 1, 2, sZero);
        }
        return s;
    };
    for (const SAct& act : aActs) {
        SCOPED_TRACE(act.szAct);
        // The act reaches game code that works through the globals, so its machine has to be
        // current. State and Settle below both change the selection.
        Use(act.nMachine);
        act.fnAct();
        if (!act.sBefore.empty()) {
            EXPECT_EQ(State(act.nMachine), fix(act.sBefore));
        }
        Settle();
        for (int m = 0; m < MACHINES; m++) {
            EXPECT_EQ(State(m), fix(act.sAfter)) << NAMES[m];
        }
    }
    // An empty biography travels as n = 0 in a packet of 8 bytes.
    const std::vector<BYTE>& last = m_aMachines[0].net.m_aSends.back().message;
    // The last act was the client's, so the host's latest send is the announcement of it: 3 bytes
    // of header, 4 of length, no text and 1 for slot 1.
    EXPECT_EQ(last, Biography('C', "", 0, 1));
    // With every message handled, the client must have no note left in its memo.
    EXPECT_TRUE(Layer(1).m_aAreaNoteMemo.empty());

    // A name: the client's own character through the host ('b','n', then 'b','N' to all); the
    // host's rename of its character reaches the client.
    const struct {
        int nMachine;
        BYTE nSlot;
        const char* szName;
    } aNames[] = { { 1, 1, "Tamsin" }, { 0, 0, "Orla" } };
    for (const auto& c : aNames) {
        SCOPED_TRACE(c.szName);
        Use(c.nMachine);
        // Read before the call, so the check below can tell a name that waits for the host from
        // one changed at once.
        const STRREF strBefore = m_aMachines[c.nMachine].apCharacters[c.nSlot]->m_baseStats.m_name;
        Game(c.nMachine).SetCharacterName(c.nSlot, c.szName);
        // Only the client's rename has to wait. Right after the call its character still has the
        // old name strref.
        if (c.nMachine == 1) {
            EXPECT_EQ(m_aMachines[1].apCharacters[c.nSlot]->m_baseStats.m_name, strBefore);
        }
        Settle();
        for (int m = 0; m < MACHINES; m++) {
            const STRREF strName = m_aMachines[m].apCharacters[c.nSlot]->m_baseStats.m_name;
            EXPECT_EQ(strName, 62016u + c.nSlot) << NAMES[m];
            EXPECT_EQ(Text(m, strName), c.szName) << NAMES[m];
        }
    }
}

// Packets no honest peer sends: refused whole (one log line) or applied from the layout's bytes,
// and never a string of the talk table overwritten or another player's character changed.
TEST_F(CTavrelMessageSharingTest, HostilePacketsAreRefusedOrTamed)
{
    // One packet handed to a machine as if it came from the player in nSlot. It skips the network,
    // so it can hold bytes the senders would not write.
    struct SCase {
        const char* szCase;
        int nMachine; // where it arrives
        INT nSlot; // the sender's slot there
        std::vector<BYTE> packet;
        BOOL bResult;
        const char* szLog; // one line holding this ("" none)
        std::function<void()> fnCheck;
    };
    Use(0);
    // Kept to show later that strref 1007 still reads the same after packets that name it as their
    // own text.
    const std::string s1007 = Text(0, 1007);
    const STRREF strFirstBio = m_aMachines[0].apCharacters[0]->m_baseStats.m_soundSet[BIOGRAPHY];
    const STRREF strSecondBio = m_aMachines[1].apCharacters[1]->m_baseStats.m_soundSet[BIOGRAPHY];
    // The cases share one pair of machines, so the expected counts add up: the host's journal goes
    // from 0 to 1 with the long add and to 2 with the written entry. No Settle runs between them,
    // and the client's journal is expected to stay at 0.
    const SCase aCases[] = {
        { "short add", 0, 1,
            [] {
                // One byte off the end leaves 16 of 17, so the final 16-bit value is incomplete
                // and nothing may be added.
                std::vector<BYTE> a = JournalAdd('E', 3001, 2);
                a.pop_back();
                return a;
            }(),
            FALSE, "do not hold its layout", [this] { EXPECT_EQ(Journal(0).GetEntryCount(), 0u); } },
        { "long add, applied", 0, 1,
            [] {
                // The 18th byte is beyond what the layout needs. The entry is still taken from the
                // first 17, and the surplus is only logged.
                std::vector<BYTE> a = JournalAdd('E', 3001, 2);
                a.push_back(9);
                return a;
            }(),
            TRUE, "past its layout", [this] { EXPECT_EQ(Journal(0).GetEntryCount(), 1u); } },
        { "text length past the end", 0, 1, JournalUser('u', "abc", 40, NO_STRREF), FALSE, "do not hold its layout",
            [this] { EXPECT_EQ(Journal(0).GetEntryCount(), 1u); } },
        { "negative text length", 0, 1, JournalUser('u', "abc", -3, NO_STRREF), FALSE, "do not hold its layout",
            [this] { EXPECT_EQ(Journal(0).GetEntryCount(), 1u); } },
        { "an announcement from another slot than the host's", 1, 1, JournalAdd('A', 3002, 0), FALSE,
            "not the host's", [this] { EXPECT_EQ(Journal(1).GetEntryCount(), 0u); } },
        { "a request on a client", 1, 0, JournalAdd('E', 3002, 0), FALSE, "a request for the host",
            [this] { EXPECT_EQ(Journal(1).GetEntryCount(), 0u); } },
        { "a written entry naming a game text", 0, 1, JournalUser('u', "mine now", 8, 1007), TRUE, "not taken",
            [this, s1007] {
                // The entry is taken, which raises the count to 2, but its text must not replace
                // the game's string 1007.
                EXPECT_EQ(Text(0, 1007), s1007);
                EXPECT_EQ(Journal(0).GetEntryCount(), 2u);
            } },
        { "a note naming a game text", 0, 1, Note('n', "DMAR01", 60, 60, "mine now", 0, 1007), TRUE,
            "is not the note's",
            [this, s1007] {
                EXPECT_EQ(Text(0, 1007), s1007);
                ASSERT_EQ(Notes(0).GetCount(), 1u);
                // The note is kept under another strref, so its text and the game's string 1007
                // stay apart.
                EXPECT_NE(Notes(0).m_lNotes.front().m_text, 1007u);
            } },
        { "a note for an area not loaded", 0, 1, Note('n', "ZZGONE", 60, 60, "x", 0, NO_STRREF), TRUE, "not loaded",
            [this] { EXPECT_EQ(Notes(0).GetCount(), 1u); } },
        { "an area name above 8 characters", 0, 1, Note('1', "DMAR01XXX", 60, 60, "", 1, 5), FALSE,
            "do not hold its layout", [this] { EXPECT_EQ(Notes(0).GetCount(), 1u); } },
        { "another player's character", 0, 1, Biography('c', "forged", 6, 0), FALSE, "does not control",
            [this, strFirstBio] {
                // The sender is player 1 and character 0 belongs to player 0, so the biography
                // strref must be the one read at the start.
                EXPECT_EQ(m_aMachines[0].apCharacters[0]->m_baseStats.m_soundSet[BIOGRAPHY], strFirstBio);
            } },
        { "a character slot above 5", 0, 1, Biography('c', "far", 3, 7), FALSE, "character slot 7",
            [] { } },
        { "a name past the end", 1, 0, Biography('C', "x", 9, 1), FALSE, "do not hold its layout",
            [this, strSecondBio] {
                // The packet claims 9 characters and carries one. The client must refuse it even
                // though it comes from the host's slot.
                EXPECT_EQ(m_aMachines[1].apCharacters[1]->m_baseStats.m_soundSet[BIOGRAPHY], strSecondBio);
            } },
        { "the sender's own character", 0, 1, Biography('c', "a smith", 7, 1), TRUE, "",
            [this] { EXPECT_EQ(m_aMachines[0].apCharacters[1]->m_baseStats.m_soundSet[BIOGRAPHY], 62017u); } },
        { "a script note's request is answered with flags 1 and no text", 0, 1,
            Note('1', "DMAR01", 70, 70, "ignored", 0x50000, 1007), TRUE, "",
            [this] {
                EXPECT_EQ(Notes(0).GetCount(), 2u);
                // The request carried the text "ignored" and flags 0x50000, and neither may come
                // back. The answer keeps the place and the strref and has flags 1 with an empty
                // text.
                EXPECT_EQ(m_aMachines[0].net.m_aSends.back().message, Note('2', "DMAR01", 70, 70, "", 1, 1007));
            } },
        { "an answer with no vote running", 0, 1, Release('r', "DMAR01", 'y'), TRUE, "", [] { } },
        { "a query cut short", 1, 0, Header('k', 's'), FALSE, "do not hold its layout", [] { } },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Use(c.nMachine);
        // Created anew for each case before the dispatch, so its new text holds the log lines of
        // this packet alone.
        ErrLogCapture log;
        EXPECT_EQ(Layer(c.nMachine).DispatchMessage(c.nSlot, c.packet.data(), static_cast<DWORD>(c.packet.size())),
            c.bResult);
        // An empty szLog skips the check. It does not demand that nothing was logged.
        if (c.szLog[0] != '\0') {
            EXPECT_EQ(ErrLines(log, c.szLog), 1) << log.NewText();
        }
        c.fnCheck();
    }
}

// The vote: decided within the host's tick when it is alone; a client without the area, or with
// a party character in it, says no; an unanswered query goes again every 5000 ms; a player who
// joins ends the vote with a keep; all yes releases the area on every machine.
TEST_F(CTavrelMessageSharingTest, TheAreaReleaseVote)
{
    Use(0);
    // 1. Only the host in the session: every answer is 'e'; query and decision in one tick.
    AddFreeArea(0, FREE_SLOT, "ZZFREE");
    // Removes the client from the host's view of the session, which leaves no answer to wait for.
    // It is put back after the checks.
    m_aMachines[0].net.SetPlayer(1, 0, "");
    HostTick();
    EXPECT_EQ(HostSent('s').size(), 1u);
    EXPECT_EQ(HostSent('d'), std::vector<int> { 1 });
    EXPECT_EQ(Game(0).m_gameAreas[FREE_SLOT], nullptr);
    // The running vote must be cleared with the decision, or the next part could not start one.
    EXPECT_EQ(Layer(0).m_bAreaReleaseQuery, 0);
    m_aMachines[0].net.SetPlayer(1, IDS[1], NAMES[1]);
    m_aMachines[0].net.m_aSends.clear();

    // 2. and 5. The client does not have the area, then has it with a character in it: 'n', the
    // area stays and its in-use flag is set again on every machine.
    struct SNo {
        const char* szCase;
        BOOL bClientHasIt;
    } const aNo[] = { { "not loaded there", FALSE }, { "occupied there", TRUE } };
    for (const SNo& c : aNo) {
        SCOPED_TRACE(c.szCase);
        CGameArea* pHost = AddFreeArea(0, FREE_SLOT, "ZZFREE");
        CGameArea* pClient = c.bClientHasIt ? AddFreeArea(1, FREE_SLOT, "ZZFREE", 1) : nullptr;
        HostTick();
        // The host clears the flag when the vote starts, so the area is already closed while the
        // client has yet to answer.
        EXPECT_EQ(pHost->m_bAreaLoaded, 0);
        EXPECT_TRUE(HostSent('d').empty());
        // The client receives the query and its answer reaches the host here. The host decides on
        // it only in the next tick.
        Settle();
        HostTick();
        EXPECT_EQ(HostSent('d'), std::vector<int> { 0 });
        EXPECT_EQ(pHost->m_bAreaLoaded, 1);
        Settle();
        // The client's copy was closed by the query as well, and the keep must open it again
        // without replacing the area.
        if (pClient != nullptr) {
            EXPECT_EQ(pClient->m_bAreaLoaded, 1);
            EXPECT_EQ(Game(1).m_gameAreas[FREE_SLOT], pClient);
            // A keep leaves the area alive, so the test deletes it. The slot must be cleared too,
            // or TearDown would delete it a second time.
            delete pClient;
            Game(1).m_gameAreas[FREE_SLOT] = nullptr;
        }
        m_aMachines[0].net.m_aSends.clear();
        delete pHost;
        Game(0).m_gameAreas[FREE_SLOT] = nullptr;
    }

    // 3. A client that never answers: the query again once 5000 ms have passed, and every 5000 ms.
    AddFreeArea(0, FREE_SLOT, "ZZFREE");
    // The query is stamped at offset 1. No Settle follows until the end of part 4, so the client
    // does not see it and cannot answer.
    PlSetTickCountOffset(1);
    HostTick();
    const struct {
        DWORD nOffset;
        // By the offsets alone, the ticks come 4999, 5001, 5000 and 5001 ms after the latest
        // query. The third shows that exactly 5000 ms is not yet enough, and that the wait is
        // counted from the last query, not the first.
        size_t nQueries;
    } aTimes[] = { { 5000, 1 }, { 5002, 2 }, { 10002, 2 }, { 10003, 3 } };
    for (const auto& t : aTimes) {
        SCOPED_TRACE(t.nOffset);
        PlSetTickCountOffset(t.nOffset);
        HostTick();
        EXPECT_EQ(HostSent('s').size(), t.nQueries);
    }
    EXPECT_TRUE(HostSent('d').empty());

    // 4. A player joins during the vote: the next tick keeps the area.
    m_aMachines[0].net.SetPlayer(2, 30, "Cara");
    HostTick();
    EXPECT_EQ(HostSent('d'), std::vector<int> { 0 });
    EXPECT_EQ(Game(0).m_gameAreas[FREE_SLOT]->m_bAreaLoaded, 1);
    m_aMachines[0].net.SetPlayer(2, 0, "");
    PlSetTickCountOffset(0);
    // Lets the client handle the old queries now, while no vote runs. It has no such area and
    // would answer no, and such a late answer must not count in the vote below.
    Settle();
    m_aMachines[0].net.m_aSends.clear();

    // All yes: released on both machines.
    CGameArea* pClient = AddFreeArea(1, FREE_SLOT, "ZZFREE");
    HostTick();
    Settle();
    // Checked before the decision travels. Once the client has handled the release, pClient points
    // to a deleted area, so the last check looks at the slot instead.
    EXPECT_EQ(pClient->m_bAreaLoaded, 0) << "the client's copy refuses entry while the vote runs";
    HostTick();
    EXPECT_EQ(HostSent('d'), std::vector<int> { 1 });
    // The host frees its copy in the tick that decides. The client's copy goes when the decision
    // is delivered by the Settle below.
    EXPECT_EQ(Game(0).m_gameAreas[FREE_SLOT], nullptr);
    Settle();
    EXPECT_EQ(Game(1).m_gameAreas[FREE_SLOT], nullptr);
}

} // namespace session_sharing_test
