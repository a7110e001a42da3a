// CTestEngine: the recording engine of the tests and the test application (see the header).
#include "CTestEngine.h"

#include <cstdio>

#include "CTestCallLog.h"

namespace {

std::string Call(const char* szName, LONG x, LONG y)
{
    return std::string(szName) + "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// BOOL, SHORT and LONG arguments all widen to long long here, so a flag appears as its number:
// SetCtrlKey(TRUE) gives "SetCtrlKey(1)".
std::string Call(const char* szName, long long n)
{
    return std::string(szName) + "(" + std::to_string(n) + ")";
}

} // namespace

CTestEngine::CTestEngine(const char* szName)
    : m_sName(szName)
    , m_bCheckCtrlKey(FALSE)
    , m_bCheckShiftKey(FALSE)
    , m_bCheckAltKey(FALSE)
    , m_bCheckCapsLockKey(FALSE)
    , m_bCheckMouseMove(FALSE)
    , m_bCheckMouseLButton(FALSE)
    , m_bCheckMouseMButton(FALSE)
    , m_bCheckMouseRButton(FALSE)
    , m_bCheckMouseWheel(FALSE)
    , m_bRecord(TRUE)
    , m_bRecordQueries(FALSE)
    , m_bPrintInput(FALSE)
    , m_nDestroyed(0)
{
}

CTestEngine::~CTestEngine() { }

std::vector<std::string> CTestEngine::Calls() const
{
    // The copy is made while the lock is held, so another thread may go on recording while the
    // caller walks the result.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

std::vector<std::string> CTestEngine::CallsStartingWith(const char* szPrefix) const
{
    std::vector<std::string> result;
    std::string sPrefix(szPrefix);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::string& sCall : m_calls) {
        // compare clamps to the entry's length, so an entry shorter than the prefix simply does
        // not match. An empty prefix matches every entry.
        if (sCall.compare(0, sPrefix.size(), sPrefix) == 0) {
            result.push_back(sCall);
        }
    }
    return result;
}

int CTestEngine::CountCalls(const char* szPrefix) const
{
    // Matching is by prefix, not by whole name: "OnLButtonD" counts both OnLButtonDown and
    // OnLButtonDblClk. Include the opening parenthesis to pin down one operation that takes
    // arguments.
    return static_cast<int>(CallsStartingWith(szPrefix).size());
}

void CTestEngine::ClearCalls()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

void CTestEngine::SetKeys(const std::vector<CKeyInfo>& keys)
{
    m_aKeys = keys;
    // One zeroed flag per key keeps the two buffers the same length. Replacing them can invalidate
    // pointers given out earlier by GetVirtualKeys and GetVirtualKeysFlags, and m_mutex does not
    // cover them, so set the keys while no other thread is polling.
    m_aKeyFlags.assign(keys.size(), 0);
}

void CTestEngine::CheckEverything(BOOL bCheck)
{
    m_bCheckCtrlKey = bCheck;
    m_bCheckShiftKey = bCheck;
    m_bCheckAltKey = bCheck;
    m_bCheckCapsLockKey = bCheck;
    m_bCheckMouseMove = bCheck;
    m_bCheckMouseLButton = bCheck;
    m_bCheckMouseMButton = bCheck;
    m_bCheckMouseRButton = bCheck;
    m_bCheckMouseWheel = bCheck;
}

// The common path of the recorded operations: the engine's own list, then the shared log, then the
// optional print, then the callback. Only the first two depend on m_bRecord; printing and the
// callback still happen with recording off.
void CTestEngine::Record(const std::string& sEntry, BOOL bInput)
{
    if (m_bRecord) {
        {
            // The inner block releases m_mutex before the shared log takes its own lock, so the
            // two are not held together. It is also free by the time the callback runs, which may
            // therefore call Calls or ClearCalls; with the lock still held, that would deadlock.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_calls.push_back(sEntry);
        }
        // The entry goes in as an argument rather than as the format, so a percent sign in it
        // stays plain text.
        CTestCallLog::Add("%s:%s", m_sName.c_str(), sEntry.c_str());
    }
    if (bInput && m_bPrintInput) {
        printf("%s %s\n", m_sName.c_str(), sEntry.c_str());
        // Flushed for each event so that the line shows at once even when output goes to a pipe or
        // file.
        fflush(stdout);
    }
    if (m_fnOnCall) {
        // Runs on the calling thread before the operation returns. A callback that calls a
        // recorded operation on this engine enters Record again, so it needs its own condition to
        // stop.
        m_fnOnCall(this, sEntry);
    }
}

void CTestEngine::RecordQuery(const char* szEntry)
{
    // With m_bRecordQueries off, a query reaches neither the lists nor the callback; its answer is
    // the same either way.
    if (m_bRecordQueries) {
        Record(szEntry);
    }
}

void CTestEngine::SetViewport(const RECT* pRect)
{
    if (pRect == NULL) {
        Record("SetViewport(NULL)");
    } else {
        Record("SetViewport(" + std::to_string(pRect->left) + ", " + std::to_string(pRect->top) + ", "
            + std::to_string(pRect->right) + ", " + std::to_string(pRect->bottom) + ")");
    }
}

void CTestEngine::AdjustPanelRect(LONG nPanelId, RECT* /*pRect*/)
{
    // The rectangle is not recorded or touched, so the caller's values stand.
    Record(Call("AdjustPanelRect", nPanelId));
}
void CTestEngine::EngineActivated()
{
    Record("EngineActivated");
}
void CTestEngine::EngineDeactivated()
{
    Record("EngineDeactivated");
}
void CTestEngine::EngineDestroyed()
{
    // Raised before Record so that a callback on this entry already sees the new count.
    m_nDestroyed++;
    Record("EngineDestroyed");
}
void CTestEngine::EngineInitialized()
{
    Record("EngineInitialized");
}
void CTestEngine::EngineGameInit()
{
    Record("EngineGameInit");
}
void CTestEngine::EngineGameUninit()
{
    Record("EngineGameUninit");
}

void CTestEngine::SelectEngine(CEngine* pEngine)
{
    // dynamic_cast gives NULL both for a null pointer and for an engine of another class; the
    // entry below tells them apart as "NULL" and "engine". A test engine appears under its own
    // m_sName.
    CTestEngine* pTest = dynamic_cast<CTestEngine*>(pEngine);
    Record("SelectEngine("
        + (pTest != NULL ? pTest->m_sName : std::string(pEngine != NULL ? "engine" : "NULL")) + ")");
    // Forwarded after recording, so entries made during the base's work follow this one in the
    // log.
    CEngine::SelectEngine(pEngine);
}

BOOL CTestEngine::CheckCtrlKey()
{
    RecordQuery("CheckCtrlKey");
    return m_bCheckCtrlKey;
}
void CTestEngine::SetCtrlKey(BOOL bDown)
{
    Record(Call("SetCtrlKey", bDown));
}
BOOL CTestEngine::GetCtrlKey()
{
    RecordQuery("GetCtrlKey");
    // A fixed answer: neither SetCtrlKey nor m_bCheckCtrlKey changes it. The other Get operations
    // for modifier keys behave the same way.
    return FALSE;
}
BOOL CTestEngine::CheckShiftKey()
{
    RecordQuery("CheckShiftKey");
    return m_bCheckShiftKey;
}
void CTestEngine::SetShiftKey(BOOL bDown)
{
    Record(Call("SetShiftKey", bDown));
}
BOOL CTestEngine::GetShiftKey()
{
    RecordQuery("GetShiftKey");
    return FALSE;
}
BOOL CTestEngine::CheckAltKey()
{
    RecordQuery("CheckAltKey");
    return m_bCheckAltKey;
}
void CTestEngine::SetAltKey(BOOL bDown)
{
    Record(Call("SetAltKey", bDown));
}
BOOL CTestEngine::CheckCapsLockKey()
{
    RecordQuery("CheckCapsLockKey");
    return m_bCheckCapsLockKey;
}
void CTestEngine::SetCapsLockKey(BOOL bOn)
{
    Record(Call("SetCapsLockKey", bOn));
}
BOOL CTestEngine::GetCapsLockKey()
{
    RecordQuery("GetCapsLockKey");
    return FALSE;
}
BOOL CTestEngine::QueryReserved()
{
    RecordQuery("QueryReserved");
    return FALSE;
}
BOOL CTestEngine::CheckMouseMove()
{
    RecordQuery("CheckMouseMove");
    return m_bCheckMouseMove;
}
void CTestEngine::OnMouseMove(LONG x, LONG y)
{
    // TRUE marks an input event, which makes it eligible for printing under m_bPrintInput.
    Record(Call("OnMouseMove", x, y), TRUE);
}
BOOL CTestEngine::CheckMouseLButton()
{
    RecordQuery("CheckMouseLButton");
    return m_bCheckMouseLButton;
}
void CTestEngine::OnLButtonDblClk(LONG x, LONG y)
{
    Record(Call("OnLButtonDblClk", x, y), TRUE);
}
void CTestEngine::OnLButtonDown(LONG x, LONG y)
{
    Record(Call("OnLButtonDown", x, y), TRUE);
}
void CTestEngine::OnLButtonUp(LONG x, LONG y)
{
    Record(Call("OnLButtonUp", x, y), TRUE);
}
BOOL CTestEngine::CheckMouseMButton()
{
    RecordQuery("CheckMouseMButton");
    return m_bCheckMouseMButton;
}
void CTestEngine::OnMButtonDblClk(LONG x, LONG y)
{
    Record(Call("OnMButtonDblClk", x, y), TRUE);
}
void CTestEngine::OnMButtonDown(LONG x, LONG y)
{
    Record(Call("OnMButtonDown", x, y), TRUE);
}
void CTestEngine::OnMButtonUp(LONG x, LONG y)
{
    Record(Call("OnMButtonUp", x, y), TRUE);
}
BOOL CTestEngine::CheckMouseRButton()
{
    RecordQuery("CheckMouseRButton");
    return m_bCheckMouseRButton;
}
void CTestEngine::OnRButtonDblClk(LONG x, LONG y)
{
    Record(Call("OnRButtonDblClk", x, y), TRUE);
}
void CTestEngine::OnRButtonDown(LONG x, LONG y)
{
    Record(Call("OnRButtonDown", x, y), TRUE);
}
void CTestEngine::OnRButtonUp(LONG x, LONG y)
{
    Record(Call("OnRButtonUp", x, y), TRUE);
}
BOOL CTestEngine::CheckMouseWheel()
{
    RecordQuery("CheckMouseWheel");
    return m_bCheckMouseWheel;
}

void CTestEngine::OnMouseWheel(BOOL bForward, INT nLines, INT nScrollLines, WORD wKeyFlags)
{
    Record("OnMouseWheel(" + std::to_string(bForward) + ", " + std::to_string(nLines) + ", "
            + std::to_string(nScrollLines) + ", " + std::to_string(wKeyFlags) + ")",
        TRUE);
}

SHORT CTestEngine::GetNumVirtualKeys()
{
    RecordQuery("GetNumVirtualKeys");
    return static_cast<SHORT>(m_aKeys.size());
}

CKeyInfo* CTestEngine::GetVirtualKeys()
{
    RecordQuery("GetVirtualKeys");
    // data() of an empty vector need not be null, so the empty case is spelled out. Otherwise the
    // caller gets the engine's own array, not a copy.
    return m_aKeys.empty() ? NULL : m_aKeys.data();
}

BYTE* CTestEngine::GetVirtualKeysFlags()
{
    RecordQuery("GetVirtualKeysFlags");
    // The caller receives the live buffer; whatever it writes there is what OnKeyDown later puts
    // in its entry.
    return m_aKeyFlags.empty() ? NULL : m_aKeyFlags.data();
}

void CTestEngine::OnKeyDown(SHORT nKeys)
{
    std::string sEntry = "OnKeyDown(" + std::to_string(nKeys) + ", [";
    // Bounded by the buffer as well as by nKeys. With flags {65, 66, 0} and nKeys 2 the entry is
    // "OnKeyDown(2, [65, 66])"; with nKeys 5 all three flags are listed after the 5, and with 0
    // the brackets stay empty.
    for (SHORT i = 0; i < nKeys && static_cast<size_t>(i) < m_aKeyFlags.size(); i++) {
        if (i > 0) {
            sEntry += ", ";
        }
        sEntry += std::to_string(m_aKeyFlags[static_cast<size_t>(i)]);
    }
    sEntry += "])";
    Record(sEntry, TRUE);
}

void CTestEngine::EnableEditKeys(SHORT nMode)
{
    Record(Call("EnableEditKeys", nMode));
}
void CTestEngine::DisableEditKeys()
{
    Record("DisableEditKeys");
}
void CTestEngine::InvalidateScreen()
{
    Record("InvalidateScreen");
}
void CTestEngine::ReservedHook()
{
    Record("ReservedHook");
}
void CTestEngine::TimerAsynchronousUpdate()
{
    Record("TimerAsynchronousUpdate");
}
void CTestEngine::TimerSynchronousUpdate()
{
    Record("TimerSynchronousUpdate");
}

void CTestEngine::UpdateTimers()
{
    Record("UpdateTimers");
    // Unlike the two timer operations above, which only record, this one also runs the base's
    // update, after its own entry is in the log.
    CEngine::UpdateTimers();
}
