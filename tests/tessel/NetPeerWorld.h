// NetPeerWorld: the game side of one netpeer process - the game's application object over a
// written data set, the game object with an area, the fixture creature both machines know, and
// the message queue's two per-frame steps.
//
// The creature stands in the area on both machines and is controlled by the client's player: on
// both it carries the pair (client's player id, REMOTE_OBJECT_ID), which the game's remote object
// table maps to its local id. The host's game messages for it therefore go to the client (comm
// type 1) or run on both (comm type 4).
//
// The message queue dispatches every arrived packet itself. Its session layer is the game's own
// with one addition: the numbered data bodies ('D','n') and their answers ('D','r'), which the
// game does not know, go to a callback of the program; every other packet, chat lines included,
// goes on to the game's layer, and chat lines are logged once it has taken them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "CMessageHandler.h"
#include "NetPeerSchedule.h"
#include "PlTypes.h"

class CGameSprite;
class CGameTestTessel;
class CNetwork;
class COmnGame;
class CreatureTestBed;
class CString;
class CTavrelMessage;
class CMultiplayerSettings;

class NetPeerWorld {
public:
    static constexpr LONG REMOTE_OBJECT_ID = 4242;
    static constexpr BYTE DATA_TYPE = 'D';
    static constexpr BYTE DATA_BODY = 'n';
    static constexpr BYTE DATA_ANSWER = 'r';

    // A numbered data packet from slot nSlot: subtype and body (after the 3-byte header).
    using DataHandler = std::function<void(INT nSlot, BYTE nSubtype, const std::vector<BYTE>& aBody)>;

    // Writes the data set and builds the game; nPort goes to the ini file's [Multiplayer] "Port".
    explicit NetPeerWorld(WORD nPort);
    ~NetPeerWorld();
    NetPeerWorld(const NetPeerWorld&) = delete;
    NetPeerWorld& operator=(const NetPeerWorld&) = delete;

    CGameTestTessel& App();
    CNetwork& Net();
    COmnGame& Game();
    CTavrelMessage& Layer();
    CMultiplayerSettings& Settings();
    CMessageHandler& Handler();

    // The application's network thread (its own loop), started and stopped.
    void StartNetworkThread();
    void StopNetworkThread();

    // The fixture creature, controlled by idController.
    void MapCreature(DWORD idController);
    CGameSprite* Creature();
    LONG CreatureId() const { return m_nCreature; }
    // The creature as the schedule's model sees it, and its start state.
    NetPeerSchedule::SCreature Observe();
    const NetPeerSchedule::SCreature& StartState() const { return m_start; }

    // One frame of the game loop: the message queue's first and second steps.
    void Frame();
    // Frames until fnDone holds (TRUE) or the bound in milliseconds has passed (FALSE).
    BOOL FramesUntil(const std::function<bool()>& fnDone, DWORD nBoundMs);

    void OnData(DataHandler fn) { m_fnData = std::move(fn); }

    // The settings' fields, players named by id, as one line.
    CString DescribeSettings();

private:
    class CPeerSessionLayer;

    std::unique_ptr<CreatureTestBed> m_pBed;
    std::unique_ptr<CPeerSessionLayer> m_pLayer;
    LONG m_nCreature = -1;
    NetPeerSchedule::SCreature m_start;
    DataHandler m_fnData;
    std::unique_ptr<class NetPeerThread> m_pThread;
};
