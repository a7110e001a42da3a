/*
 * Turns each call on a recording method into one line of text in g_sealCall, for tests to read.
 * The methods format their arguments and hand them with their own address to Record, which
 * overwrites the previous call and raises the count. Only ResetSealCall lowers that count, so it
 * has to run before a check that counts from zero.
 */
#include "SealTestClasses.h"

SEAL_CALL g_sealCall;

void ResetSealCall()
{
    g_sealCall.sCall.clear();
    g_sealCall.pObject = nullptr;
    g_sealCall.nCalls = 0;
}

namespace {

void Record(const void* pObject, const std::string& sCall)
{
    // Only the last call survives here; nCalls tells whether others came before it.
    g_sealCall.sCall = sCall;
    g_sealCall.pObject = pObject;
    ++g_sealCall.nCalls;
}

} // namespace

CSealCommand* CSealCommand::GetInstance()
{
    static CSealCommand instance;
    return &instance;
}

void CSealCommand::Say(char* szText)
{
    Record(this, std::string("Say ") + szText);
}

void CSealCommand::Put(char* szName, short nFirst, short nSecond, short nThird)
{
    Record(this,
        std::string("Put ") + szName + " " + std::to_string(nFirst) + " " + std::to_string(nSecond) + " "
            + std::to_string(nThird));
}

void CSealCommand::SetLong(long nValue)
{
    Record(this, "SetLong " + std::to_string(nValue));
}
void CSealCommand::SetInt(int nValue)
{
    Record(this, "SetInt " + std::to_string(nValue));
}
void CSealCommand::SetChar(char nValue)
{
    // The cast makes the text a number, not a character: 'A' is recorded as "SetChar 65".
    Record(this, "SetChar " + std::to_string(static_cast<int>(nValue)));
}
void CSealCommand::Toggle(int bOn)
{
    Record(this, "Toggle " + std::to_string(bOn));
}

void CSealCommand::Pair(char* szFirst, char* szSecond, long nValue)
{
    Record(this, std::string("Pair ") + szFirst + " " + szSecond + " " + std::to_string(nValue));
}

void CSealCommand::Nothing()
{
    Record(this, "Nothing");
}

void CSealClock::Advance(long nTime)
{
    m_nNow = nTime;
    Record(this, "Advance " + std::to_string(nTime));
}

// Points into the holder, so it is valid only while the holder lives. The getters leave g_sealCall
// untouched.
CSealRecord* CSealHolder::GetRecord()
{
    return &m_record;
}
CSealClock* CSealHolder::GetClock()
{
    return &m_clock;
}
CSealRecord* CSealHolder::GetNone()
{
    return nullptr;
}
void CSealHolder::Store(long nValue)
{
    Record(this, "Store " + std::to_string(nValue));
}

void CSealDrift::Kept()
{
    Record(this, "Kept");
}
void CSealDrift::Unlisted()
{
    Record(this, "Unlisted");
}
