// NetPeerSchedule: what netpeer's host sends, in order, and what the client must see.
//
// Message n (0 .. MESSAGES - 1) is either a numbered data body ('D','n') or a game message ('C')
// to the fixture creature. Both sides derive the schedule from n alone, so the client knows what
// each number must be without being told. After every game message comes a data body; when the
// client takes that body, every message before it has been dispatched, so the client compares the
// creature with the model state (the state the schedule's game messages so far give) and answers
// with both digests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace NetPeerSchedule {

constexpr int MESSAGES = 300;
// The last two bodies: 100 KB of text that packs well, then 64 KB that does not.
constexpr int COMPRESSIBLE = MESSAGES - 2;
constexpr int INCOMPRESSIBLE = MESSAGES - 1;

// The game messages, one kind per game-message number k (k = n / 3, kind k % GAME_KINDS).
enum class EGame {
    AddAction, // CMessageAddAction: action ACTION_FRONT, specific id n, leads the queue
    AppendAction, // CMessageAppendAction: action ACTION_BACK, specific id n, joins the end
    SoundSetEntry, // CMessageSetSoundSetEntry: entry SoundIndex(k) becomes 5000 + n
    SetPath, // CMessageSetPath: four nodes from PathStart(k) to the east, index 1
    StopMoving, // CMessageStopMoving: the path goes
    AddEffect, // CMessageAddEffect: effect EFFECT with parameter 1 = n
    SetFormationMove, // CMessageSetFormationMove: the signal on
    StopAndAct, // CMessageStopAndAct: a jump to JumpPoint(k), the path goes
    ClearFormationMove, // CMessageClearFormationMove: the signal off
    ClearActions, // CMessageClearActions: the queue empties
};
constexpr int GAME_KINDS = 10;

constexpr short ACTION_FRONT = 23;
constexpr short ACTION_BACK = 41;
constexpr unsigned EFFECT = 23;
constexpr unsigned SOUND_BASE = 5000;
// Search-map cells (16 x 12 pixels) of the fixture's area, 40 x 40 of them.
constexpr int CELL_X = 16;
constexpr int CELL_Y = 12;
constexpr int GRID = 320;

bool IsGame(int n);
EGame GameKind(int n);
const char* GameKindName(EGame eKind);
// Data body n: its number (4 bytes little-endian, fewer for a shorter body) then text that packs
// well or bytes that do not.
std::vector<uint8_t> Body(int n);

int SoundIndex(int n);
// The path's first cell (column, row) and its node; a node is (GRID - 1 - row) * GRID + column.
std::pair<int, int> PathStart(int n);
uint32_t Node(int nColumn, int nRow);
// The jump's point: the top-left corner of a cell.
std::pair<int, int> JumpPoint(int n);

// What the creature shows of the game messages.
struct SCreature {
    std::vector<std::pair<int, int>> aQueue; // queued actions (id, specific id), head first
    std::vector<uint32_t> aSound; // sound-set entries 0 .. SOUND_ENTRIES - 1
    int nPath = 0; // path nodes (0: no path)
    uint32_t nLastNode = 0;
    int nPathIndex = 0;
    int nX = 0; // position
    int nY = 0;
    int bFormation = 0;
    int nEffects = 0; // effects handed to the creature
    int nLastEffectParam = 0;

    std::string Describe() const;
    uint32_t Digest() const;
    bool operator==(const SCreature& o) const;
};
constexpr int SOUND_ENTRIES = 12;

// The creature's start: no actions, the sound entries as given, at (x, y).
SCreature Start(const std::vector<uint32_t>& aSound, int nX, int nY);
// The model state after every game message numbered below n.
SCreature Model(const SCreature& start, int n);

// FNV-1a over bytes.
uint32_t Digest(const uint8_t* p, size_t nSize);

} // namespace NetPeerSchedule
