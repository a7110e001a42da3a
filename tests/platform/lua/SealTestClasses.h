// Invented classes bound by the seal's test packages (SealTest.pkg, SealDrift.pkg). Each bound
// method records its call, so the tests can see what reached the C++ side.
#pragma once

#include <cstdint>
#include <string>

// The package's numeric globals.
#define SEAL_LEVEL_LOWEST 1
#define SEAL_LEVEL_HIGHEST 6

// The last call that reached a bound method: its name and arguments as text ("Put item1 3 0 0"),
// and the object it ran on.
struct SEAL_CALL {
    std::string sCall;
    const void* pObject;
    int nCalls;
};
extern SEAL_CALL g_sealCall;
void ResetSealCall();

// A command class with an instance: its methods work on a nil or null object.
class CSealCommand {
public:
    static CSealCommand* GetInstance();
    void Say(char* szText);
    void Put(char* szName, short nFirst, short nSecond, short nThird);
    void SetLong(long nValue);
    void SetInt(int nValue);
    void SetChar(char nValue);
    void Toggle(int bOn);
    void Pair(char* szFirst, char* szSecond, long nValue);
    void Nothing();

private:
    char m_cUnused = 0;
};

// A class with constants and a method that needs a real object.
class CSealClock {
public:
    enum { SEAL_DAWN = 27000, SEAL_DUSK = 94500 };
    static constexpr long SEAL_NOON = 63000;
    void Advance(long nTime);
    long m_nNow = 0;
};

// A data class: members bound as int and short, two of them stored wider or unsigned.
class CSealRecord {
public:
    int32_t m_nCount = 0;
    int16_t m_nSmall = 0;
    uint32_t m_nWide = 0; // bound as int
    uint16_t m_nHalf = 0; // bound as short
};

// Hands out the other objects.
class CSealHolder {
public:
    CSealRecord* GetRecord();
    CSealClock* GetClock();
    CSealRecord* GetNone();
    void Store(long nValue);

    int m_nTag = 0; // keeps the record's address apart from the holder's
    CSealRecord m_record;
    CSealClock m_clock;
};

// The drift package: one method more than its signature table lists.
class CSealDrift {
public:
    void Kept();
    void Unlisted();
};
