// CTestCallLog: the tests' shared, ordered record of calls (see the header).
#include "CTestCallLog.h"

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <mutex>

#include "PlFormat.h"

namespace {

// Enough for every test; a long run of the test application stops recording here.
const size_t MAX_ENTRIES = 200000;

std::mutex& LogMutex()
{
    static std::mutex s_mutex;
    return s_mutex;
}

std::vector<std::string>& LogEntries()
{
    static std::vector<std::string> s_entries;
    return s_entries;
}

std::atomic<BOOL> s_bEnabled(TRUE);
// The number of entries kept, read without the lock: a call past the limit or with recording off
// returns before it formats anything or takes the lock (the game makes these calls on every tick).
std::atomic<size_t> s_nKept(0);

} // namespace

void CTestCallLog::Add(const char* szFormat, ...)
{
    if (!s_bEnabled.load(std::memory_order_relaxed)
        || s_nKept.load(std::memory_order_relaxed) >= MAX_ENTRIES) {
        return;
    }
    char szEntry[512];
    va_list args;
    va_start(args, szFormat);
    PlVsnprintf(szEntry, sizeof(szEntry), szFormat, args);
    va_end(args);

    std::lock_guard<std::mutex> lock(LogMutex());
    if (LogEntries().size() < MAX_ENTRIES) {
        LogEntries().emplace_back(szEntry);
        s_nKept.store(LogEntries().size(), std::memory_order_relaxed);
    }
}

std::vector<std::string> CTestCallLog::Entries()
{
    std::lock_guard<std::mutex> lock(LogMutex());
    return LogEntries();
}

std::vector<std::string> CTestCallLog::EntriesStartingWith(const char* szPrefix)
{
    std::vector<std::string> result;
    size_t nPrefix = strlen(szPrefix);
    std::lock_guard<std::mutex> lock(LogMutex());
    for (const std::string& sEntry : LogEntries()) {
        if (sEntry.compare(0, nPrefix, szPrefix) == 0) {
            result.push_back(sEntry);
        }
    }
    return result;
}

int CTestCallLog::Find(const char* szEntry, int nFrom)
{
    std::lock_guard<std::mutex> lock(LogMutex());
    const std::vector<std::string>& entries = LogEntries();
    for (size_t i = (nFrom > 0) ? static_cast<size_t>(nFrom) : 0; i < entries.size(); i++) {
        if (entries[i] == szEntry) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CTestCallLog::Count(const char* szEntry)
{
    int nCount = 0;
    std::lock_guard<std::mutex> lock(LogMutex());
    for (const std::string& sEntry : LogEntries()) {
        if (sEntry == szEntry) {
            nCount++;
        }
    }
    return nCount;
}

void CTestCallLog::Clear()
{
    std::lock_guard<std::mutex> lock(LogMutex());
    LogEntries().clear();
    s_nKept.store(0, std::memory_order_relaxed);
}

void CTestCallLog::Enable(BOOL bEnable)
{
    s_bEnabled = bEnable;
}
