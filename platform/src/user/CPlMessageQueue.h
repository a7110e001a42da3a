// The message queue of one thread (internal to the user area).
//
// Each thread that uses the message functions gets one on first use (Current); it lives in a
// process-wide table by thread id until the thread ends, when calls still waiting in it are
// answered 0 and it stops accepting posts. Posting and sending may come from any thread; the
// reading functions (TakePosted, TakeSentCall) are for the owning thread only.
//
// A cross-thread SendMessage is a CPlSentCall queued here; the owner runs it and completes it,
// which wakes the sender through the sender's own queue (so that the sender can go on
// answering calls sent to it while it waits).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "win32/Messages.h"

class CPlMessageQueue;

struct CPlSentCall {
    HWND m_hWnd = NULL;
    UINT m_nMsg = 0;
    WPARAM m_wParam = 0;
    LPARAM m_lParam = 0;
    // When set, the owner runs this instead of a window procedure (the window functions use
    // it to have the main thread carry out a change asked for on another thread).
    const std::function<LRESULT()>* m_pfnCall = nullptr;
    LRESULT m_lResult = 0;
    bool m_bDone = false; // guarded by the sender queue's lock
    std::shared_ptr<CPlMessageQueue> m_pSender;
};

class CPlMessageQueue {
public:
    explicit CPlMessageQueue(DWORD nThreadId);

    // The calling thread's queue, made on first use.
    static CPlMessageQueue& Current();
    static std::shared_ptr<CPlMessageQueue> CurrentShared();
    // The queue of a thread, or null when it has none (or has ended).
    static std::shared_ptr<CPlMessageQueue> ForThread(DWORD nThreadId);
    // The calling thread's id (the kernel's thread id).
    static DWORD CurrentThreadId();

    DWORD GetThreadId() const { return m_nThreadId; }

    // Appends a message (any thread). FALSE once the owning thread has ended.
    BOOL Post(const MSG& msg);
    // Puts a message at the head, to be read next (owning thread).
    void PostFront(const MSG& msg);
    // Marks WM_QUIT as pending with this exit code (owning thread).
    void PostQuit(int nExitCode);

    // Finds the first message that matches the filter (see PeekMessage): posted messages in
    // order, then a pending WM_QUIT. bRemove takes it out (and clears WM_QUIT).
    BOOL TakePosted(MSG* pMsg, HWND hWndFilter, UINT nMin, UINT nMax, BOOL bRemove);
    BOOL HasPosted();

    // Runs every call sent to this queue from other threads (owning thread).
    void RunSentCalls();
    // Sends a call to the target's thread and waits for its result, running calls sent to the
    // calling thread meanwhile. 0 when the target has ended (or ends before running it).
    static LRESULT SendAndWait(const std::shared_ptr<CPlMessageQueue>& pTarget, CPlSentCall& call);

    // Drops the posted messages of a window that is going and answers 0 to calls sent to it.
    void ForgetWindow(HWND hWnd);

    // A counter that changes whenever something arrives; Wait returns when it differs from
    // nSeen, or after nMilliseconds (INFINITE: no limit).
    uint64_t GetGeneration();
    void Wait(uint64_t nSeen, DWORD nMilliseconds);
    // Wakes the owner's Wait (something it polls, such as an invalid window, changed).
    void Wake();

    // The owning thread ends: no more posts; waiting senders get 0.
    void Close();

private:
    CPlSentCall* TakeSentCall();
    static void Complete(CPlSentCall* pCall, LRESULT lResult);

    DWORD m_nThreadId;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::deque<MSG> m_posted;
    std::deque<CPlSentCall*> m_sent;
    bool m_bQuit = false;
    int m_nQuitCode = 0;
    bool m_bClosed = false;
    uint64_t m_nGeneration = 0;
};
