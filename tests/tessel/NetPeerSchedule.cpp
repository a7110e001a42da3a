// NetPeerSchedule: the messages and the creature model (see the header).
#include "NetPeerSchedule.h"

#include <cstdio>

namespace NetPeerSchedule {

namespace {

    // The sizes around the window's limits, each twice at the start: one byte; a packed body; the
    // largest body that travels uncompressed (956) and the smallest compressed one (957); one frame
    // of 1,010 bytes; two fragments (2,100) and three (3,000).
    const uint32_t EDGE_SIZES[] = { 1, 100, 956, 957, 1010, 2100, 3000 };
    constexpr int EDGE_COUNT = static_cast<int>(sizeof(EDGE_SIZES) / sizeof(EDGE_SIZES[0]));
    // Then small bodies, which the window packs several to a frame with the game messages.
    const uint32_t PACKED_SIZES[] = { 1, 100, 24, 300 };
    constexpr int PACKED_COUNT = static_cast<int>(sizeof(PACKED_SIZES) / sizeof(PACKED_SIZES[0]));

    // Feeds n in as four bytes, low byte first, by shifts, so the result does not depend on the
    // machine's byte order and both processes reach the same digest.
    void Mix(uint32_t& h, uint32_t n)
    {
        for (int i = 0; i < 4; i++) {
            h = (h ^ static_cast<uint8_t>(n >> (8 * i))) * 16777619u;
        }
    }

} // namespace

bool IsGame(int n)
{
    // The first test keeps the last body out of the game messages: 299 % 3 is 2 as well.
    return n < COMPRESSIBLE && n % 3 == 2;
}

EGame GameKind(int n)
{
    // The kinds come round every 30 messages: 2 is AddAction, 5 AppendAction, 29 ClearActions, and
    // 32 AddAction again.
    return static_cast<EGame>((n / 3) % GAME_KINDS);
}

const char* GameKindName(EGame eKind)
{
    switch (eKind) {
    case EGame::AddAction:
        return "AddAction";
    case EGame::AppendAction:
        return "AppendAction";
    case EGame::SoundSetEntry:
        return "SetSoundSetEntry";
    case EGame::SetPath:
        return "SetPath";
    case EGame::StopMoving:
        return "StopMoving";
    case EGame::AddEffect:
        return "AddEffect";
    case EGame::SetFormationMove:
        return "SetFormationMove";
    case EGame::StopAndAct:
        return "StopAndAct";
    case EGame::ClearFormationMove:
        return "ClearFormationMove";
    case EGame::ClearActions:
        return "ClearActions";
    }
    return "?";
}

std::vector<uint8_t> Body(int n)
{
    uint32_t nSize = 0;
    if (n == COMPRESSIBLE) {
        nSize = 100 * 1024;
    } else if (n == INCOMPRESSIBLE) {
        nSize = 64 * 1024;
    } else {
        // The data bodies numbered in their own order.
        const int d = n - n / 3;
        // Taking out the n / 3 game messages turns n = 0, 1, 3, 4 into d = 0, 1, 2, 3. The edge
        // sizes cover d = 0 to 13; n = 21 gives d = 14, which enters the packed sizes at index 2,
        // 24 bytes.
        nSize = d < 2 * EDGE_COUNT ? EDGE_SIZES[d % EDGE_COUNT] : PACKED_SIZES[d % PACKED_COUNT];
    }
    std::vector<uint8_t> a(nSize);
    uint32_t nState = 0x9E3779B9u ^ static_cast<uint32_t>(n);
    for (size_t i = 0; i < a.size(); i++) {
        if (n == INCOMPRESSIBLE) {
            nState = nState * 1664525u + 1013904223u;
            // The top byte is used because the low bits of such a generator repeat after short
            // periods.
            a[i] = static_cast<uint8_t>(nState >> 24);
        } else if (n == COMPRESSIBLE) {
            // 35 is the length of the text without its terminating zero, so no zero gets into the
            // body.
            a[i] = static_cast<uint8_t>("the quiet river runs past the mill "[i % 35]);
        } else {
            a[i] = static_cast<uint8_t>(n * 31 + i * 7);
        }
    }
    // This runs last, over the pattern: 299 becomes 2B 01 00 00. A one-byte body holds only the
    // low byte, so 258 arrives as 2.
    for (size_t i = 0; i < 4 && i < a.size(); i++) {
        a[i] = static_cast<uint8_t>(n >> (8 * i));
    }
    return a;
}

int SoundIndex(int n)
{
    // The result is 1 to 11, so entry 0 keeps its start value. Message 8 sets entry 1, message 38
    // entry 2.
    return 1 + (n / 3 / GAME_KINDS) % (SOUND_ENTRIES - 1);
}

std::pair<int, int> PathStart(int n)
{
    const int j = n / 3 / GAME_KINDS;
    // Columns run from 4 to 33 and rows from 6 to 33, so a path of four cells to the east ends at
    // column 36 at most, inside the area. Message 41 has j = 1 and starts at (11, 11).
    return { 4 + (j * 7) % 30, 6 + (j * 5) % 28 };
}

uint32_t Node(int nColumn, int nRow)
{
    // Row 0 has the highest node numbers. Cell (7, 6), the end of the path of message 11, is 313 *
    // 320 + 7 = 100167.
    return static_cast<uint32_t>((GRID - 1 - nRow) * GRID + nColumn);
}

std::pair<int, int> JumpPoint(int n)
{
    const int j = n / 3 / GAME_KINDS;
    return { (3 + (j * 11) % 34) * CELL_X, (2 + (j * 13) % 35) * CELL_Y };
}

std::string SCreature::Describe() const
{
    std::string s = "queue";
    char sz[64];
    for (const auto& a : aQueue) {
        snprintf(sz, sizeof(sz), " %d/%d", a.first, a.second);
        s += sz;
    }
    s += " sound";
    for (uint32_t n : aSound) {
        snprintf(sz, sizeof(sz), " %u", static_cast<unsigned>(n));
        s += sz;
    }
    snprintf(sz, sizeof(sz), " path %d", nPath);
    s += sz;
    // StopMoving leaves the old last node and index in the fields, so they count only while there
    // is a path.
    if (nPath > 0) {
        snprintf(sz, sizeof(sz), " to %u index %d", static_cast<unsigned>(nLastNode), nPathIndex);
        s += sz;
    }
    snprintf(sz, sizeof(sz), " at %d,%d formation %d effects %d", nX, nY, bFormation, nEffects);
    s += sz;
    if (nEffects > 0) {
        snprintf(sz, sizeof(sz), " last %d", nLastEffectParam);
        s += sz;
    }
    return s;
}

// Covers the same fields under the same conditions as Describe; a field added to one belongs in
// the other. The queue's size goes in first to mark where the queue ends and the sound entries
// begin.
uint32_t SCreature::Digest() const
{
    uint32_t h = 2166136261u;
    Mix(h, static_cast<uint32_t>(aQueue.size()));
    for (const auto& a : aQueue) {
        Mix(h, static_cast<uint32_t>(a.first));
        Mix(h, static_cast<uint32_t>(a.second));
    }
    for (uint32_t n : aSound) {
        Mix(h, n);
    }
    Mix(h, static_cast<uint32_t>(nPath));
    Mix(h, nPath > 0 ? nLastNode : 0);
    Mix(h, nPath > 0 ? static_cast<uint32_t>(nPathIndex) : 0);
    Mix(h, static_cast<uint32_t>(nX));
    Mix(h, static_cast<uint32_t>(nY));
    Mix(h, static_cast<uint32_t>(bFormation));
    Mix(h, static_cast<uint32_t>(nEffects));
    Mix(h, nEffects > 0 ? static_cast<uint32_t>(nLastEffectParam) : 0);
    return h;
}

bool SCreature::operator==(const SCreature& o) const
{
    // Unequal digests settle it without building the texts; equal ones could still collide, so the
    // texts decide.
    return Digest() == o.Digest() && Describe() == o.Describe();
}

SCreature Start(const std::vector<uint32_t>& aSound, int nX, int nY)
{
    SCreature s;
    s.aSound = aSound;
    // Model indexes aSound without a check and relies on this length.
    s.aSound.resize(SOUND_ENTRIES, 0);
    s.nX = nX;
    s.nY = nY;
    return s;
}

SCreature Model(const SCreature& start, int n)
{
    SCreature s = start;
    // Message n itself is left out: when body 3 is taken, Model(start, 3) holds the effect of
    // message 2.
    for (int m = 0; m < n && m < MESSAGES; m++) {
        if (!IsGame(m)) {
            continue;
        }
        switch (GameKind(m)) {
        case EGame::AddAction:
            s.aQueue.insert(s.aQueue.begin(), { ACTION_FRONT, m });
            break;
        case EGame::AppendAction:
            s.aQueue.push_back({ ACTION_BACK, m });
            break;
        case EGame::SoundSetEntry:
            s.aSound[SoundIndex(m)] = SOUND_BASE + static_cast<uint32_t>(m);
            break;
        case EGame::SetPath: {
            // In a session a creature off the path's first cell jumps to that cell's corner first.
            const auto start = PathStart(m);
            // Cells are compared, not points, so a creature already in the cell keeps its exact
            // position. From 160,120, which is cell (10, 10), message 11 moves it to 64,72.
            if (s.nX / CELL_X != start.first || s.nY / CELL_Y != start.second) {
                s.nX = start.first * CELL_X;
                s.nY = start.second * CELL_Y;
            }
            s.nPath = 4;
            s.nLastNode = Node(start.first + 3, start.second);
            s.nPathIndex = 1;
            break;
        }
        case EGame::StopMoving:
            s.nPath = 0;
            break;
        case EGame::AddEffect:
            s.nEffects++;
            s.nLastEffectParam = m;
            break;
        case EGame::SetFormationMove:
            s.bFormation = 1;
            break;
        case EGame::StopAndAct: {
            const auto pt = JumpPoint(m);
            s.nPath = 0;
            s.nX = pt.first;
            s.nY = pt.second;
            break;
        }
        case EGame::ClearFormationMove:
            s.bFormation = 0;
            break;
        case EGame::ClearActions:
            s.aQueue.clear();
            break;
        }
    }
    return s;
}

uint32_t Digest(const uint8_t* p, size_t nSize)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < nSize; i++) {
        h = (h ^ p[i]) * 16777619u;
    }
    return h;
}

} // namespace NetPeerSchedule
