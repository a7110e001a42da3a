// The multiplayer settings: Reset's values, the permission rules, the ready set, the settings body
// and its refusals, the clear flag, the "Memory Access" exchange, orphaned character slots and the
// client requests.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CGameOptions.h"
#include "CMultiplayerSettings.h"
#include "CScreenStore.h"
#include "CScreenWorld.h"
#include "CScreenWorldMap.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "ErrLogCapture.h"
#include "SessionFixture.h"

namespace {

// The ids differ from every slot number (0 to 5), so code that mixes up a slot with a player id
// gives a visibly wrong value.
constexpr DWORD ID_HOST = 10;
constexpr DWORD ID_ANA = 20;
constexpr DWORD ID_BOB = 30;

// One character for each of the eight permissions, with permission 0 leftmost, so "11111101" lacks
// only permission 6. It reads through GetPermission, which falls back to the default set, and not
// through the stored flags.
std::string Permissions(CMultiplayerSettings& settings, INT nSlot)
{
    std::string s;
    for (INT n = 0; n < 8; n++) {
        s += settings.GetPermission(nSlot, n) ? '1' : '0';
    }
    return s;
}

// One game and one network double serve each test. Host and Client swap the role of this machine
// while the game's settings and options stay as they were, so a test that plays both sides must
// Reset or overwrite them itself.
class CMultiplayerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pGame = &m_fx.Build();
        m_net.Install();
        // Calls recorded while the game was built must not show up in a test's requests.
        CTestCallLog::Clear();
    }

    // This machine hosts in slot 0; Ana holds slot 1 and Bob slot 2.
    void Host()
    {
        // A fresh double drops the players, sends and kicks of the previous role, so a test can
        // switch sides midway. Anything needed from the old double must be copied out first.
        m_net = CSessionNetworkDouble();
        m_net.Host(ID_HOST, "Host");
        m_net.SetPlayer(1, ID_ANA, "Ana");
        m_net.SetPlayer(2, ID_BOB, "Bob");
        m_net.Install();
    }
    // This machine is Ana in slot 2; the host holds slot 0 and Bob slot 1.
    void Client()
    {
        // The slots differ from the host's view on purpose: Bob is in slot 2 there and in slot 1
        // here, so only code that goes by player id lands on the right slot.
        m_net = CSessionNetworkDouble();
        m_net.Client(2, ID_ANA, "Ana", 0, ID_HOST, "Host");
        m_net.SetPlayer(1, ID_BOB, "Bob");
        m_net.Install();
    }
    // The body that the host marshals now, as the whole packet.
    std::vector<BYTE> HostPacket(CMultiplayerSettings& settings)
    {
        // Marshalling is not a plain read: it also uses up a pending clear flag, so two packets
        // made in a row can differ.
        std::vector<BYTE> body;
        settings.Marshal(body);
        // Three header bytes come before the body, so body offset n is packet[3 + n] throughout
        // these tests.
        std::vector<BYTE> packet { 0xFF, 'M', 'S' };
        packet.insert(packet.end(), body.begin(), body.end());
        return packet;
    }
    // Every request the layer sent (not the settings body) as "<type><subtype> <to> <body bytes>"
    // and every recorded request, in order; the sends are taken.
    std::vector<std::string> Requests()
    {
        std::vector<std::string> aOut;
        for (const auto& s : m_net.m_aSends) {
            // Raw sends and settings bodies are passed over; SettingsSends picks out the bodies.
            if (s.bRaw || (s.message[1] == 'M' && s.message[2] == 'S')) {
                continue;
            }
            std::string sLine { static_cast<char>(s.message[1]), static_cast<char>(s.message[2]), ' ' };
            sLine += s.sName;
            // The body bytes are written in decimal, so a four-byte 30 reads "30 0 0 0", low byte
            // first.
            for (size_t n = 3; n < s.message.size(); n++) {
                sLine += " " + std::to_string(s.message[n]);
            }
            aOut.push_back(sLine);
        }
        // Every send is cleared, settings bodies included, but the call log is not, so a test
        // clears that log itself before each step it measures.
        m_net.m_aSends.clear();
        // Recorded requests are added after all the sends, whatever order the two kinds were made
        // in.
        for (const std::string& sLine : CTestCallLog::EntriesStartingWith("CTavrelMessage::Settings")) {
            aOut.push_back(sLine);
        }
        return aOut;
    }
    // Returns copies and leaves the sends in place, so the result outlives a later Host or Client
    // call.
    std::vector<CSessionNetworkDouble::SSend> SettingsSends() const
    {
        std::vector<CSessionNetworkDouble::SSend> sends;
        for (const auto& s : m_net.m_aSends) {
            if (!s.bRaw && s.message[1] == 'M' && s.message[2] == 'S') {
                sends.push_back(s);
            }
        }
        return sends;
    }

    SessionFixture m_fx;
    COmnGame* m_pGame = nullptr;
    CSessionNetworkDouble m_net;
};

} // namespace

TEST_F(CMultiplayerSettingsTest, ResetGivesAFreshSessionsValues)
{
    for (BOOL bHosting : { TRUE, FALSE }) {
        if (bHosting) {
            Host();
        } else {
            Client();
        }
        CMultiplayerSettings settings;
        // Set before Reset to show that Reset leaves the start area and start point alone, unlike
        // the fields checked first.
        settings.m_sStartArea = "KEEP";
        settings.m_ptStartPoint = CPoint(5, 6);
        settings.Reset();
        for (INT n = 0; n < 8; n++) {
            // Slot 0 holds all eight permissions in either role; the default set and slots 1 to 5
            // hold only permission 7.
            EXPECT_TRUE(settings.m_pPermissions[0].GetStoredPermission(n)) << n;
            EXPECT_EQ(settings.m_cDefaultPermission.GetStoredPermission(n), n == 7) << n;
            for (INT nSlot = 1; nSlot < 6; nSlot++) {
                EXPECT_EQ(settings.m_pPermissions[nSlot].GetStoredPermission(n), n == 7) << nSlot << n;
            }
        }
        for (INT n = 0; n < 6; n++) {
            EXPECT_EQ(settings.m_pnPlayerReady[n], 0u);
            // On the host every character slot starts under the host's player, while a client
            // starts with 0, meaning no controller, until a body arrives.
            EXPECT_EQ(settings.m_pnCharacterControlledByPlayer[n], bHosting ? ID_HOST : 0u);
            EXPECT_EQ(settings.m_pbCharacterReady[n], 0);
            EXPECT_EQ(settings.m_pnCharacterStatus[n], 0);
        }
        EXPECT_EQ(settings.m_nImportingBitField, 7);
        EXPECT_EQ(settings.m_bRestrictStore, 0);
        EXPECT_EQ(settings.m_bJoinRequests, 1);
        EXPECT_EQ(settings.m_bArbitrationLockStatus, 0);
        EXPECT_EQ(settings.m_bGameLoaded, 1);
        EXPECT_EQ(settings.m_bClearCharacterSlots, 0);
        EXPECT_EQ(settings.m_idDialogLockOwner, 0u);
        EXPECT_EQ(settings.m_bDialogLockTaken, 0);
        EXPECT_EQ(settings.m_bStoreActive, 0);
        EXPECT_EQ(settings.m_bJoinedLate, 0);
        EXPECT_EQ(std::string(settings.m_sStartArea), "KEEP");
        EXPECT_EQ(settings.m_ptStartPoint, CPoint(5, 6));
        // The start area's length sits at body offset 190 and its text at 191, so 191 + 8 = 199.
        // "KEEP" has only four characters and the size is still 199, because the text field has a
        // fixed width.
        EXPECT_EQ(settings.GetDataSize(), 199);
    }
}

// On the host: 6 grants all eight, 0 grants 2 as well, revoking takes only that flag; the host's
// own player never loses one; slot -1 and a slot without a player read the default set.
TEST_F(CMultiplayerSettingsTest, PermissionRulesOnTheHost)
{
    Host();
    CMultiplayerSettings& settings = m_pGame->GetMultiplayerSettings();
    settings.Reset();
    struct SStep {
        INT nSlot;
        INT nPermission;
        BOOL bValue;
        std::string sExpected;
    };
    // The steps build on each other. Slot 1 starts at "00000001", becomes all ones when 6 is
    // granted, loses 6, then loses 3. Slot 2 gains 0 and 2 together, but revoking 0 leaves 2
    // behind, giving "00100001".
    const SStep aSteps[] = {
        { 1, 6, TRUE, "11111111" }, { 1, 6, FALSE, "11111101" }, { 1, 3, FALSE, "11101101" },
        { 2, 0, TRUE, "10100001" }, { 2, 0, FALSE, "00100001" }, { 0, 3, FALSE, "11111111" },
        { 0, 6, FALSE, "11111111" }, { -1, 0, TRUE, "10100001" },
        { 4, 4, TRUE, "10101001" }, // a slot without a player: the default set
    };
    for (const SStep& step : aSteps) {
        // Cleared for each step so that the count covers one call. Even a refused revoke on the
        // host's own slot sends one body.
        m_net.m_aSends.clear();
        settings.SetPermission(step.nSlot, step.nPermission, step.bValue, TRUE);
        EXPECT_EQ(Permissions(settings, step.nSlot), step.sExpected) << step.nSlot << " " << step.nPermission;
        EXPECT_EQ(SettingsSends().size(), 1u);
    }
    // Slot 5 has no player either, so it reads the same default set that the step on slot 4
    // changed.
    EXPECT_EQ(Permissions(settings, -1), Permissions(settings, 5));
    // The revokes of permission 3 above do not reach the separate single-player set.
    EXPECT_TRUE(m_pGame->m_singlePlayerPermissions.GetPermission(3));
    // Out of range: one line, nothing else.
    ErrLogCapture log;
    // Valid slots run from -1 to 5 and permissions from 0 to 7. These two calls and the read of
    // slot -2 log one line each, which makes the three expected.
    settings.SetPermission(6, 1, TRUE, TRUE);
    settings.SetPermission(1, 8, TRUE, TRUE);
    EXPECT_FALSE(settings.GetPermission(-2, 1));
    EXPECT_EQ(log.NewLines(), 3);

    // A joining player gets the default set.
    settings.SetPermission(1, FALSE);
    // The two-argument call replaces the whole set and does not merge: slot 1 goes from "11101101"
    // to the default "10101001", losing permissions 1 and 5 as well.
    EXPECT_EQ(Permissions(settings, 1), Permissions(settings, -1));
}

TEST_F(CMultiplayerSettingsTest, TheReadySetAndItsSends)
{
    Host();
    CMultiplayerSettings& settings = m_pGame->GetMultiplayerSettings();
    settings.Reset();
    // Free entries hold 0 after Reset, so looking up id 0 finds one of them.
    EXPECT_TRUE(settings.HasPlayerID(0)); // a free entry
    struct SStep {
        DWORD id;
        BOOL bReady;
        size_t nSends;
        BOOL bHas;
    };
    // The set carries over from step to step. Only a real change is sent: adding Ana twice sends
    // once, and removing Bob, who was never added, sends nothing.
    const SStep aSteps[] = {
        { ID_ANA, TRUE, 1, TRUE },
        { ID_ANA, TRUE, 0, TRUE }, // already there
        { ID_BOB, FALSE, 0, FALSE }, // absent
        { ID_ANA, FALSE, 1, FALSE },
    };
    for (const SStep& step : aSteps) {
        m_net.m_aSends.clear();
        settings.SetPlayerReady(step.id, step.bReady, TRUE);
        EXPECT_EQ(SettingsSends().size(), step.nSends) << step.id << step.bReady;
        EXPECT_EQ(settings.HasPlayerID(step.id), step.bHas);
    }
    settings.SetPlayerReady(ID_BOB, TRUE, FALSE);
    // SetPlayerReady takes a player id but GetPlayerReady takes a slot: slot 2 is Bob, who was
    // just added, and slot 1 is Ana, who was removed in the last step.
    EXPECT_TRUE(settings.GetPlayerReady(2));
    EXPECT_FALSE(settings.GetPlayerReady(1));
}

// The host's body reaches a client equal; a 9-character start area travels as its first 8.
TEST_F(CMultiplayerSettingsTest, TheBodyTravelsFromTheHostToAClient)
{
    Host();
    CMultiplayerSettings& host = m_pGame->GetMultiplayerSettings();
    host.Reset();
    // A kicked player's id, placed in entry 3 of the network's list, to be found again in the
    // packet and in the client's kicks.
    m_net.m_aKicked[3] = 77;
    host.SetPermission(2, 6, TRUE, FALSE);
    host.SetPlayerReady(ID_BOB, TRUE, FALSE);
    // The fields are written directly and not through setters, so the body sent by SetStartArea
    // below has to carry them all.
    host.m_pnCharacterControlledByPlayer[1] = ID_BOB;
    host.m_pnCharacterStatus[1] = 2;
    host.m_pbCharacterReady[0] = 1;
    host.m_nImportingBitField = 3;
    host.m_bRestrictStore = 1;
    m_pGame->GetOptions().m_nDifficultyMultiplier = -25;
    // Drops whatever the setup sent, so that exactly one body remains, the one from SetStartArea.
    m_net.m_aSends.clear();
    host.SetStartArea("AREA12345", CPoint(300, -40));
    const std::vector<CSessionNetworkDouble::SSend> sends = SettingsSends();
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].sName, "");
    EXPECT_EQ(sends[0].dwFlags, 0xB00u);
    // This refers into the copied sends, so it stays valid when Client replaces the network double
    // below.
    const std::vector<BYTE>& packet = sends[0].message;
    // 3 header bytes and the 199-byte body.
    ASSERT_EQ(packet.size(), 202u);
    EXPECT_EQ(packet[3 + 190], 8);
    EXPECT_EQ(std::string(packet.begin() + 3 + 191, packet.end()), "AREA1234");
    // Player entries are 20 bytes apart from body offset 10, so entry 3 starts at 70 and its
    // kicked id is at 86.
    EXPECT_EQ(packet[3 + 10 + 20 * 3 + 16], 77); // the kicked list travels

    // The client: Ana in slot 2, Bob in slot 1.
    Client();
    // Both halves of the test use the same game, so the host's multiplier must be wiped, or the
    // check for -25 would pass without the body being applied.
    m_pGame->GetOptions().m_nDifficultyMultiplier = 0;
    CMultiplayerSettings& client = m_pGame->GetMultiplayerSettings();
    client.Reset();
    CTavrelMessage& layer = *g_pTavrelTessel->GetTavrelMessage();
    {
        // Each value the body changes is one line of the client's log, named by the player it
        // belongs to (the same body again, below, changes nothing and writes none).
        ErrLogCapture changes;
        EXPECT_TRUE(layer.OnSettings(0, packet.data(), static_cast<DWORD>(packet.size())));
        const std::string sLog = changes.LogText();
        // The host granted 6 to Bob in its slot 2, which gives him all eight. The log names him as
        // player 1, his slot on this machine.
        for (const char* szLine : { "TKMain: settings: player 1 Bob permission 6 granted\n",
                 "TKMain: settings: player 1 Bob permission 0 granted\n",
                 "TKMain: settings: character slot 1 status 2\n",
                 "TKMain: settings: character slot 0 ready 1\n", "TKMain: settings: importing option 3\n",
                 "TKMain: settings: restrict store 1\n" }) {
            EXPECT_NE(sLog.find(szLine), std::string::npos) << szLine << "in:\n" << sLog;
        }
        // Permission 7 is already held after Reset, so the body does not change it and no line is
        // written.
        EXPECT_EQ(sLog.find("permission 7"), std::string::npos) << sLog;
    }
    EXPECT_EQ(std::string(client.m_sStartArea), "AREA1234");
    EXPECT_EQ(client.m_ptStartPoint, CPoint(300, -40));
    EXPECT_EQ(Permissions(client, 1), "11111111"); // Bob's leader rights, in this machine's slot 1
    EXPECT_TRUE(client.HasPlayerID(ID_BOB));
    EXPECT_EQ(client.m_pnCharacterControlledByPlayer[1], ID_BOB);
    EXPECT_EQ(client.m_pnCharacterStatus[1], 2);
    EXPECT_EQ(client.m_pbCharacterReady[0], 1);
    EXPECT_EQ(client.m_nImportingBitField, 3);
    EXPECT_EQ(client.m_bRestrictStore, 1);
    EXPECT_EQ(m_pGame->GetOptions().m_nDifficultyMultiplier, -25);
    // The id from the host's kicked list is kicked on this machine too.
    EXPECT_EQ(m_net.m_aKicks, std::vector<DWORD>({ 77 }));
    {
        ErrLogCapture repeat;
        EXPECT_TRUE(layer.OnSettings(0, packet.data(), static_cast<DWORD>(packet.size())));
        EXPECT_EQ(repeat.LogText().find("TKMain: settings: "), std::string::npos) << repeat.LogText();
    }
    // Marshalled again on this side, the body is the host's but for the player ids, which are
    // this machine's slots.
    std::vector<BYTE> again = HostPacket(client);
    // The comparison starts at body offset 131, where the character ready flags begin. The player
    // entries before it are left out because their order follows each machine's slots.
    for (size_t i = 3 + 131; i < 202; i++) {
        if (i >= 3 + 186 && i < 3 + 190) {
            continue; // a client keeps no "Memory Access" of its own
        }
        EXPECT_EQ(again[i], packet[i]) << "offset " << i;
    }

    // Only from the host's slot.
    ErrLogCapture log;
    // The packet carries 1 for this option, so a value still at 0 afterwards proves that the
    // refused body was not applied.
    client.m_bRestrictStore = 0;
    // Slot 1 is Bob, and the same bytes were accepted from slot 0, so the sender's slot is the
    // only reason for the refusal.
    EXPECT_FALSE(layer.OnSettings(1, packet.data(), static_cast<DWORD>(packet.size())));
    EXPECT_EQ(client.m_bRestrictStore, 0);
    EXPECT_EQ(log.NewLines(), 1);
    // Not on the host.
    Host();
    // Slot 0 is now this machine itself: a host refuses a settings body even from the host's slot.
    EXPECT_FALSE(layer.OnSettings(0, packet.data(), static_cast<DWORD>(packet.size())));
}

// A malformed body is refused whole, with one line.
TEST_F(CMultiplayerSettingsTest, MalformedBodiesAreRefusedWhole)
{
    Host();
    CMultiplayerSettings& settings = m_pGame->GetMultiplayerSettings();
    settings.Reset();
    settings.m_sStartArea = "AR01";
    // Built in the host role, then the role changes, so the good bytes are what a client would
    // really receive.
    const std::vector<BYTE> good = HostPacket(settings);
    Client();
    settings.Reset();
    // These values differ from the packet's 0 and "AR01", so a body applied in part before its
    // fault is found would show.
    settings.m_bRestrictStore = 1;
    settings.m_sStartArea = "MINE";
    struct SCase {
        const char* szName;
        std::function<void(std::vector<BYTE>&)> fnBreak;
    };
    // Each case breaks one thing in a good packet. The length must be exactly 202, the area length
    // at most 8, a status at most 2 (here slot 5), and the ready flags (here slot 2) and the clear
    // flag 0 or 1.
    const SCase aCases[] = {
        { "201 bytes", [](std::vector<BYTE>& p) { p.pop_back(); } },
        { "203 bytes", [](std::vector<BYTE>& p) { p.push_back(0); } },
        { "start area of 9", [](std::vector<BYTE>& p) { p[3 + 190] = 9; } },
        { "start area of 255", [](std::vector<BYTE>& p) { p[3 + 190] = 255; } },
        { "status 3", [](std::vector<BYTE>& p) { p[3 + 137 + 5] = 3; } },
        { "ready 2", [](std::vector<BYTE>& p) { p[3 + 131 + 2] = 2; } },
        { "clear flag 2", [](std::vector<BYTE>& p) { p[3 + 130] = 2; } },
    };
    for (const SCase& c : aCases) {
        std::vector<BYTE> packet = good;
        c.fnBreak(packet);
        ErrLogCapture log;
        EXPECT_FALSE(settings.Unmarshal(packet.data(), static_cast<DWORD>(packet.size()))) << c.szName;
        EXPECT_EQ(log.NewLines(), 1) << c.szName;
        EXPECT_EQ(settings.m_bRestrictStore, 1) << c.szName;
        EXPECT_EQ(std::string(settings.m_sStartArea), "MINE") << c.szName;
    }
    // The right length does not help a null pointer: it is refused too.
    EXPECT_FALSE(settings.Unmarshal(nullptr, 202));
    // The unbroken packet is accepted by the same object, so the refusals above came from the
    // broken bytes alone.
    EXPECT_TRUE(settings.Unmarshal(good.data(), static_cast<DWORD>(good.size())));
    EXPECT_EQ(std::string(settings.m_sStartArea), "AR01");
}

// The clear flag empties every slot before the statuses apply, so every filled slot is fetched
// again; the flag goes out once.
TEST_F(CMultiplayerSettingsTest, TheClearFlagEmptiesSlotsBeforeStatusesApply)
{
    Host();
    CMultiplayerSettings& settings = m_pGame->GetMultiplayerSettings();
    settings.Reset();
    settings.m_pnCharacterStatus[0] = 1;
    settings.m_pnCharacterStatus[3] = 1;
    settings.m_bArbitrationLockStatus = 1;
    settings.m_bClearCharacterSlots = 1;
    // The first marshal carries the flag and resets it, so the packet made straight after has 0 at
    // body offset 130.
    const std::vector<BYTE> cleared = HostPacket(settings);
    EXPECT_EQ(cleared[3 + 130], 1);
    EXPECT_EQ(settings.m_bClearCharacterSlots, 0);
    const std::vector<BYTE> plain = HostPacket(settings);
    EXPECT_EQ(plain[3 + 130], 0);

    // The client holds characters in slots 0 and 1, the host in 0 and 3. With the flag, slot 0 is
    // emptied first and then counts as newly filled, so 0 and 3 are fetched. Without it slot 0
    // already matches and only 3 is fetched.
    for (BOOL bClear : { TRUE, FALSE }) {
        Client();
        settings.Reset();
        settings.m_pnCharacterStatus[0] = 1;
        settings.m_pnCharacterStatus[1] = 1;
        settings.m_pbCharacterReady[1] = 1;
        CTestCallLog::Clear();
        const std::vector<BYTE>& packet = bClear ? cleared : plain;
        EXPECT_TRUE(settings.Unmarshal(packet.data(), static_cast<DWORD>(packet.size())));
        const std::vector<std::string> aExpected = bClear
            ? std::vector<std::string> { "PD Host 0 0", "PD Host 3 0" }
            : std::vector<std::string> { "PD Host 3 0" };
        EXPECT_EQ(Requests(), aExpected) << bClear;
        EXPECT_EQ(settings.m_pnCharacterStatus[0], 1);
        // Slot 1 is empty in the host's body, so its status and ready flag go to 0 with or without
        // the clear flag.
        EXPECT_EQ(settings.m_pnCharacterStatus[1], 0);
        EXPECT_EQ(settings.m_pnCharacterStatus[3], 1);
        EXPECT_EQ(settings.m_pbCharacterReady[1], 0);
    }
}

// A client keeps no "Memory Access"; a host above it learns the client's lower values through
// 'M','6'.
TEST_F(CMultiplayerSettingsTest, TheMemoryAccessExchange)
{
    struct SCase {
        DWORD nHostLevel;
        DWORD nHostAccess;
        DWORD nClientLevel;
        DWORD nClientAccess;
        std::vector<std::string> aRequests;
    };
    // The request carries the client's level and access as two four-byte values. It goes out when
    // the host is higher in either one: access 1 over 0 in the first row, level 3 over 1 in the
    // second. A lower or equal host gets nothing.
    const SCase aCases[] = {
        { 2, 1, 2, 0, { "M6 Host 2 0 0 0 0 0 0 0" } },
        { 3, 0, 1, 0, { "M6 Host 1 0 0 0 0 0 0 0" } },
        { 1, 0, 2, 1, {} },
        { 2, 0, 2, 0, {} },
    };
    CMultiplayerSettings& settings = m_pGame->GetMultiplayerSettings();
    CGameOptions& options = m_pGame->GetOptions();
    for (const SCase& c : aCases) {
        Host();
        settings.Reset();
        options.m_gore = c.nHostLevel;
        options.m_bMemoryAccess = c.nHostAccess;
        // The packet is taken before the client's values are written, because both roles share one
        // options object.
        const std::vector<BYTE> packet = HostPacket(settings);
        Client();
        options.m_gore = c.nClientLevel;
        options.m_bMemoryAccess = c.nClientAccess;
        CTestCallLog::Clear();
        EXPECT_TRUE(settings.Unmarshal(packet.data(), static_cast<DWORD>(packet.size())));
        EXPECT_EQ(Requests(), c.aRequests) << c.nHostLevel;
        // The client's own access ends at 0 even in the third row, where it began at 1.
        EXPECT_EQ(options.m_bMemoryAccess, 0u);
        // The level always becomes the host's, whether that raises it (1 to 3) or lowers it (2 to
        // 1).
        EXPECT_EQ(options.m_gore, c.nHostLevel);
    }
}

// A slot whose controller left goes to the host's player: 0 on the host, the host's slot on a
// client, -1 (nothing changed) while no host slot is known.
TEST_F(CMultiplayerSettingsTest, AnOrphanedCharacterSlotGoesToTheHost)
{
    CMultiplayerSettings& settings = m_pGame->GetMultiplayerSettings();
    struct SCase {
        const char* szName;
        std::function<void()> fnSession;
        INT nExpected;
        DWORD idExpected;
        size_t nSends;
    };
    const SCase aCases[] = {
        { "host", [&] { Host(); }, 0, ID_HOST, 1 },
        { "client", [&] { Client(); }, 0, ID_HOST, 0 },
        { "client, host in slot 3",
            [&] {
                Client();
                // Slot 0 is emptied so that the host's player is found in slot 3 alone; an answer
                // of 0 would mean the slot was assumed.
                m_net.SetPlayer(0, 0, "");
                m_net.SetPlayer(3, ID_HOST, "Host");
                m_net.m_nHostSlot = 3;
            },
            3, ID_HOST, 0 },
        { "no host slot",
            [&] {
                Client();
                m_net.m_nHostSlot = -1;
            },
            -1, 99, 0 },
    };
    for (const SCase& c : aCases) {
        c.fnSession();
        settings.Reset();
        // No player has id 99, so slot 4 stands for a character whose controller has left.
        settings.m_pnCharacterControlledByPlayer[4] = 99;
        settings.m_pnCharacterControlledByPlayer[1] = ID_BOB;
        // This getter also repairs: asking about an orphaned slot writes the host's id into it,
        // and on the host it sends a settings body too. Without a host slot it returns -1 and
        // leaves 99 in place.
        EXPECT_EQ(settings.GetCharacterControlledByPlayer(4), c.nExpected) << c.szName;
        EXPECT_EQ(settings.m_pnCharacterControlledByPlayer[4], c.idExpected) << c.szName;
        EXPECT_EQ(SettingsSends().size(), c.nSends) << c.szName;
        // A controller who is still present is kept and is looked up by id, so Bob gives slot 2 on
        // the host and slot 1 on the client.
        EXPECT_EQ(settings.GetCharacterControlledByPlayer(1), m_net.FindPlayerLocationByID(ID_BOB, FALSE))
            << c.szName;
    }
}

// Client setters change nothing locally and send their request to the host; outside a session
// nothing happens.
TEST_F(CMultiplayerSettingsTest, ClientSettersSendRequests)
{
    CMultiplayerSettings& settings = m_pGame->GetMultiplayerSettings();
    Client();
    settings.Reset();
    // Every character belongs to Bob except slot 2, which is Ana's. That is why
    // SignalCharacterStatus sends for slot 2 and stays silent for slot 3.
    for (DWORD& id : settings.m_pnCharacterControlledByPlayer) {
        id = ID_BOB;
    }
    settings.m_pnCharacterControlledByPlayer[2] = ID_ANA;
    struct SCase {
        std::function<void()> fnSet;
        std::string sRequest;
    };
    // Slots that name players travel as ids, since slots differ between machines: slot 1 becomes
    // Bob's 30, and slot -1, the default set, becomes 0. Character slots travel as plain numbers.
    const SCase aCases[] = {
        { [&] { settings.SetPermission(1, 4, TRUE, TRUE); }, "Mp Host 30 0 0 0 4 0 0 0 1" },
        { [&] { settings.SetPermission(-1, 0, FALSE, TRUE); }, "Mp Host 0 0 0 0 0 0 0 0 0" },
        { [&] { settings.SetPlayerReady(ID_ANA, TRUE, TRUE); }, "My Host 20 0 0 0 1" },
        { [&] { settings.SetCharacterControlledByPlayer(3, 1, TRUE, FALSE); },
            "Mc Host 3 0 0 0 30 0 0 0 1 0" },
        { [&] { settings.SetCharacterReady(2, TRUE, TRUE); }, "Mr Host 2 0 0 0 1" },
        { [&] { settings.SignalCharacterStatus(2, 8, FALSE, TRUE); }, "Ms Host 2 0 8" },
        { [&] { settings.SignalCharacterStatus(3, 8, FALSE, TRUE); }, "" }, // not this player's slot
        { [&] { settings.SetImportingOption(3); }, "Mi Host 3" },
        { [&] { settings.SetRestrictStoreOption(TRUE); }, "M9 Host 1" },
        { [&] { settings.SetJoinRequestOption(FALSE, TRUE); }, "Mj Host 0" },
    };
    // The marshalled body serves as a snapshot, so one comparison covers every setting it carries.
    std::vector<BYTE> before;
    settings.Marshal(before);
    for (const SCase& c : aCases) {
        CTestCallLog::Clear();
        c.fnSet();
        const std::vector<std::string> aRequests = Requests();
        EXPECT_EQ(aRequests,
            c.sRequest.empty() ? std::vector<std::string>() : std::vector<std::string> { c.sRequest });
    }
    std::vector<BYTE> after;
    settings.Marshal(after);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(SettingsSends().empty());

    // With the session closed the same setters run again and must neither send a request nor
    // change the body.
    m_net.m_bSessionOpen = FALSE;
    CTestCallLog::Clear();
    for (const SCase& c : aCases) {
        c.fnSet();
    }
    EXPECT_TRUE(Requests().empty());
    settings.Marshal(after);
    EXPECT_EQ(after, before);
}

// A player who leaves hands the host what it was doing for everybody: the conversation it led
// (taken over only while this machine watches it: the host answers in the dialog input mode), a
// store visit shown on the host's store screen, a world-map journey shown on the host's map. A
// client takes over nothing.
TEST_F(CMultiplayerSettingsTest, TheHostTakesOverWhatALeavingPlayerLed)
{
    CMultiplayerSettings& settings = m_pGame->GetMultiplayerSettings();
    CTavrelTessel* pApp = g_pTavrelTessel;
    // The screens belong to this test and the application holds only raw pointers to them, which
    // are taken back at the end.
    auto pWorld = std::make_unique<CScreenWorld>();
    auto pStore = std::make_unique<CScreenStore>();
    auto pWorldMap = std::make_unique<CScreenWorldMap>();
    pApp->m_pEngineWorld = pWorld.get();
    pApp->m_pEngineStore = pStore.get();
    pApp->m_pEngineWorldMap = pWorldMap.get();
    constexpr DWORD NORMAL = CGameSave::INPUT_MODE_NORMAL;
    constexpr DWORD WATCH = CGameSave::INPUT_MODE_DIALOG_WATCH;
    constexpr DWORD DIALOG = CGameSave::INPUT_MODE_DIALOG;
    struct SCase {
        const char* szName;
        BOOL bHost;
        // The active screen decides what the host takes over in full: the store screen makes it
        // the local customer, the map screen lets it travel. The dialog lock passes to the host in
        // every host row that Ana led.
        CEngine* pActive;
        DWORD nMode;
        DWORD idLeader; // Ana, or Bob who stays
        // Afterwards:
        DWORD nMode2;
        BYTE bStoreLocalCustomer;
        BYTE bDialogOwner;
        DWORD idDialogOwner;
        DWORD idStorePlayer;
        BYTE bCanTravel;
        LONG idTraveller;
    };
    const SCase aCases[] = {
        { "a conversation watched here", TRUE, pWorld.get(), WATCH, ID_ANA, DIALOG, 0, 1, ID_HOST, ID_ANA, 0,
            static_cast<LONG>(ID_ANA) },
        { "a conversation not shown here", TRUE, pWorld.get(), NORMAL, ID_ANA, NORMAL, 0, 0, ID_HOST, ID_ANA, 0,
            static_cast<LONG>(ID_ANA) },
        { "a store visit on the host's screen", TRUE, pStore.get(), DIALOG, ID_ANA, NORMAL, 1, 0, ID_HOST,
            ID_HOST, 0, static_cast<LONG>(ID_ANA) },
        { "a journey on the host's map", TRUE, pWorldMap.get(), NORMAL, ID_ANA, NORMAL, 0, 0, ID_HOST, ID_ANA, 1,
            static_cast<LONG>(ID_HOST) },
        { "what another player leads", TRUE, pWorldMap.get(), WATCH, ID_BOB, WATCH, 0, 0, ID_BOB, ID_BOB, 0,
            static_cast<LONG>(ID_BOB) },
        { "a client", FALSE, pStore.get(), WATCH, ID_ANA, WATCH, 0, 0, ID_ANA, ID_ANA, 0,
            static_cast<LONG>(ID_ANA) },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        if (c.bHost) {
            Host();
        } else {
            Client();
        }
        settings.Reset();
        // The same player leads the conversation, the store visit and the journey, so each row
        // shows which of the three the host picks up and which keep their old owner.
        settings.m_idDialogLockOwner = c.idLeader;
        settings.m_bDialogLockTaken = 1;
        // Any value other than 0 will do: taking over the dialog lock restarts the count at 0,
        // while an untouched lock keeps 12.
        settings.m_nDialogLockIdleTicks = 12;
        settings.m_idStorePlayer = c.idLeader;
        settings.m_bStoreActive = 1;
        pWorld->m_bDialogOwner = 0;
        pWorld->m_bStoreLocalCustomer = 0;
        pWorld->m_nWorldMapPlayerId = static_cast<LONG>(c.idLeader);
        pWorldMap->m_bCanTravel = 0;
        m_pGame->GetGameSave().m_mode = c.nMode;
        pApp->m_pActiveEngine = c.pActive;

        // Ana is the one who leaves in every row, so in the row led by Bob nothing may change.
        settings.OnPlayerLeave(ID_ANA);

        EXPECT_EQ(m_pGame->GetGameSave().m_mode, c.nMode2);
        EXPECT_EQ(pWorld->m_bDialogOwner, c.bDialogOwner);
        EXPECT_EQ(pWorld->m_bStoreLocalCustomer, c.bStoreLocalCustomer);
        EXPECT_EQ(settings.m_idDialogLockOwner, c.idDialogOwner);
        EXPECT_EQ(settings.m_nDialogLockIdleTicks, c.idDialogOwner == ID_HOST ? 0u : 12u);
        EXPECT_EQ(settings.m_idStorePlayer, c.idStorePlayer);
        EXPECT_EQ(pWorldMap->m_bCanTravel.load(), c.bCanTravel);
        EXPECT_EQ(pWorld->m_nWorldMapPlayerId, c.idTraveller);
    }
    // The screens are destroyed when this body ends, so all four pointers are cleared before the
    // fixture's teardown can follow them.
    pApp->m_pActiveEngine = nullptr;
    pApp->m_pEngineWorld = nullptr;
    pApp->m_pEngineStore = nullptr;
    pApp->m_pEngineWorldMap = nullptr;
}
