// WalkTestAnimation (see the header).
#include "WalkTestAnimation.h"

#include <cstring>

namespace {

// Stands for every empty name; it is static storage, so a caller must not delete[] it.
char g_szNoName[1] = "";

} // namespace

WalkTestAnimation::WalkTestAnimation(BYTE nRate)
{
    m_defaultPersonalSpace = nRate;
    m_personalSpace = nRate;
    m_size = 3;
}

void WalkTestAnimation::ChangeDirection(SHORT direction)
{
    m_aDirections.push_back(direction);
}

char* WalkTestAnimation::GetWalkingSound(SHORT terrain)
{
    const auto it = m_walkingSounds.find(terrain);
    // Null means no entry for the terrain; an entry with an empty name gives the static empty
    // string instead.
    return it != m_walkingSounds.end() ? NewName(it->second) : nullptr;
}

WORD WalkTestAnimation::SetSequence(WORD sequence)
{
    // Records the sequence asked for, not the answer: with m_answers {5: 7}, a call with 5 records
    // 5 and returns 7.
    m_aSequences.push_back(sequence);
    const auto it = m_answers.find(sequence);
    return it != m_answers.end() ? it->second : sequence;
}

char* WalkTestAnimation::NewName(const std::string& sName)
{
    if (sName.empty()) {
        return g_szNoName;
    }
    char* p = new char[sName.size() + 1];
    std::memcpy(p, sName.c_str(), sName.size() + 1);
    return p;
}

void WalkTestAnimation::GetCurrentCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/)
{
    frameRect = m_rFrame;
    center = m_ptCenter;
}

void WalkTestAnimation::CalculateBoundsRect(
    RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height)
{
    out.left = pos.x - center.x;
    // zOffset shifts bottom too, through out.top: pos.y 100, center.y 40, zOffset -10 and height
    // 50 give top 50, bottom 100.
    out.top = pos.y - center.y + zOffset;
    out.right = out.left + width;
    out.bottom = out.top + height;
}
