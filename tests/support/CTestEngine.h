// CTestEngine: an engine that records every call made on it, with its arguments, in order.
//
// Each call becomes one entry such as "EngineActivated", "OnLButtonDown(100, 100)",
// "OnMouseWheel(1, 2, 3, 0)" or "OnKeyDown(2, [65, 66])" (the key codes of the flag buffer),
// kept in the engine's own list and, as "<name>:<entry>", in the shared CTestCallLog, so that
// calls on the engine can be ordered against calls on the stand-ins. The answers of the check
// operations, the polled keys and a callback run after each call are set by the test. Calls may
// come from the main and the game-loop thread at once.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "CEngine.h"

class CTestEngine : public CEngine {
public:
    explicit CTestEngine(const char* szName = "engine");
    ~CTestEngine() override;

    // The calls recorded so far, oldest first.
    std::vector<std::string> Calls() const;
    // The calls whose entry begins with szPrefix.
    std::vector<std::string> CallsStartingWith(const char* szPrefix) const;
    // Number of calls whose entry begins with szPrefix.
    int CountCalls(const char* szPrefix) const;
    void ClearCalls();

    // Polled keys: a copy of the given records, with a flag buffer of the same size.
    void SetKeys(const std::vector<CKeyInfo>& keys);

    // Every check operation answers TRUE (or FALSE).
    void CheckEverything(BOOL bCheck);

    // Virtual operations of CEngine, each recorded.
    void SetViewport(const RECT* pRect) override;
    void AdjustPanelRect(LONG nPanelId, RECT* pRect) override;
    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineDestroyed() override;
    void EngineInitialized() override;
    void EngineGameInit() override;
    void EngineGameUninit() override;
    void SelectEngine(CEngine* pEngine) override;
    BOOL CheckCtrlKey() override;
    void SetCtrlKey(BOOL bDown) override;
    BOOL GetCtrlKey() override;
    BOOL CheckShiftKey() override;
    void SetShiftKey(BOOL bDown) override;
    BOOL GetShiftKey() override;
    BOOL CheckAltKey() override;
    void SetAltKey(BOOL bDown) override;
    BOOL CheckCapsLockKey() override;
    void SetCapsLockKey(BOOL bOn) override;
    BOOL GetCapsLockKey() override;
    BOOL QueryReserved() override;
    BOOL CheckMouseMove() override;
    void OnMouseMove(LONG x, LONG y) override;
    BOOL CheckMouseLButton() override;
    void OnLButtonDblClk(LONG x, LONG y) override;
    void OnLButtonDown(LONG x, LONG y) override;
    void OnLButtonUp(LONG x, LONG y) override;
    BOOL CheckMouseMButton() override;
    void OnMButtonDblClk(LONG x, LONG y) override;
    void OnMButtonDown(LONG x, LONG y) override;
    void OnMButtonUp(LONG x, LONG y) override;
    BOOL CheckMouseRButton() override;
    void OnRButtonDblClk(LONG x, LONG y) override;
    void OnRButtonDown(LONG x, LONG y) override;
    void OnRButtonUp(LONG x, LONG y) override;
    BOOL CheckMouseWheel() override;
    void OnMouseWheel(BOOL bForward, INT nLines, INT nScrollLines, WORD wKeyFlags) override;
    SHORT GetNumVirtualKeys() override;
    CKeyInfo* GetVirtualKeys() override;
    BYTE* GetVirtualKeysFlags() override;
    void OnKeyDown(SHORT nKeys) override;
    void EnableEditKeys(SHORT nMode) override;
    void DisableEditKeys() override;
    void InvalidateScreen() override;
    void ReservedHook() override;
    void TimerAsynchronousUpdate() override;
    void TimerSynchronousUpdate() override;
    void UpdateTimers() override;

    std::string m_sName;

    // Answers of the check operations (FALSE, as the base, unless a test says otherwise).
    BOOL m_bCheckCtrlKey;
    BOOL m_bCheckShiftKey;
    BOOL m_bCheckAltKey;
    BOOL m_bCheckCapsLockKey;
    BOOL m_bCheckMouseMove;
    BOOL m_bCheckMouseLButton;
    BOOL m_bCheckMouseMButton;
    BOOL m_bCheckMouseRButton;
    BOOL m_bCheckMouseWheel;

    // The polled keys and their flag buffer.
    std::vector<CKeyInfo> m_aKeys;
    std::vector<BYTE> m_aKeyFlags;

    // Calls are recorded while this is set (on by default; the test application turns it off).
    BOOL m_bRecord;
    // The check, get and query operations (which run every update) are recorded only while this
    // is set (off by default).
    BOOL m_bRecordQueries;
    // Input events are also printed on standard output (the test application).
    BOOL m_bPrintInput;

    // EngineDestroyed calls, counted whether or not calls are recorded.
    std::atomic<int> m_nDestroyed;

    // Run after each recorded call, with its entry, on the calling thread.
    std::function<void(CTestEngine*, const std::string&)> m_fnOnCall;

private:
    void Record(const std::string& sEntry, BOOL bInput = FALSE);
    void RecordQuery(const char* szEntry);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
};
