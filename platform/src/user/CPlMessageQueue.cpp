/*
 * Gives a thread its own message queue and lets other threads post to it or run calls on it and
 * wait for the answer. Queues sit in a table by thread id and are shared pointers, so a sender may
 * still hold one while its owner ends. In a queue, m_mutex guards the posted messages, the sent
 * calls, the quit mark and the generation counter, and m_cond announces changes to them. A sent
 * call travels from SendAndWait into the target's m_sent, through RunSentCalls on the target's
 * thread, and back through Complete, which signals the sender's queue. Code here lets go of one
 * queue's lock before it takes another's.
 */
#include "CPlMessageQueue.h"

#include <chrono>
#include <unordered_map>

#include "CPlWindowManager.h"
#include "win32/Thread.h"

namespace {

// The table of queues by thread id. Never destroyed: threads may still end (and close their
// queues) while the program exits.
struct QueueTable {
    std::mutex mutex;
    std::unordered_map<DWORD, std::shared_ptr<CPlMessageQueue>> queues;
};

QueueTable& Table()
{
    static QueueTable* s_pTable = new QueueTable;
    return *s_pTable;
}

// Owns the calling thread's queue; at thread exit the queue is closed and leaves the table.
struct ThreadQueueHolder {
    std::shared_ptr<CPlMessageQueue> pQueue;
    ~ThreadQueueHolder()
    {
        if (!pQueue) {
            return;
        }
        {
            // The table entry goes first, so that ForThread stops handing the queue out. A thread
            // that fetched it earlier still holds a valid object, and its Post returns FALSE once
            // Close has run. The table's lock is released before Close, which takes the locks of
            // the queue and of the waiting senders.
            QueueTable& table = Table();
            std::lock_guard<std::mutex> lock(table.mutex);
            table.queues.erase(pQueue->GetThreadId());
        }
        pQueue->Close();
    }
};

thread_local ThreadQueueHolder t_holder;

bool Matches(const MSG& msg, HWND hWndFilter, UINT nMin, UINT nMax)
{
    // A filter of -1 accepts messages that belong to no window, NULL accepts messages of any
    // window, and another handle accepts that window's alone.
    if (hWndFilter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) {
        if (msg.hwnd != NULL) {
            return false;
        }
    } else if (hWndFilter != NULL && msg.hwnd != hWndFilter) {
        return false;
    }
    // Two zeros mean no range at all. Otherwise both ends are included: 0x100 to 0x108 accepts
    // 0x100 and 0x108 but not 0x109.
    if (nMin == 0 && nMax == 0) {
        return true;
    }
    return msg.message >= nMin && msg.message <= nMax;
}

} // namespace

CPlMessageQueue::CPlMessageQueue(DWORD nThreadId)
    : m_nThreadId(nThreadId)
{
}

DWORD CPlMessageQueue::CurrentThreadId()
{
    return GetCurrentThreadId();
}

std::shared_ptr<CPlMessageQueue> CPlMessageQueue::CurrentShared()
{
    // The holder is thread_local, so this test needs no lock; the table's lock is for the
    // insertion, which other threads can see.
    if (!t_holder.pQueue) {
        auto pQueue = std::make_shared<CPlMessageQueue>(CurrentThreadId());
        QueueTable& table = Table();
        std::lock_guard<std::mutex> lock(table.mutex);
        table.queues[pQueue->GetThreadId()] = pQueue;
        t_holder.pQueue = pQueue;
    }
    return t_holder.pQueue;
}

CPlMessageQueue& CPlMessageQueue::Current()
{
    if (!t_holder.pQueue) {
        CurrentShared();
    }
    return *t_holder.pQueue;
}

std::shared_ptr<CPlMessageQueue> CPlMessageQueue::ForThread(DWORD nThreadId)
{
    QueueTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.queues.find(nThreadId);
    return it == table.queues.end() ? nullptr : it->second;
}

BOOL CPlMessageQueue::Post(const MSG& msg)
{
    {
        // The closed mark is tested under the same lock that Close takes to set it, so a message
        // is either queued before Close clears the queue or refused.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bClosed) {
            return FALSE;
        }
        m_posted.push_back(msg);
        ++m_nGeneration;
    }
    m_cond.notify_all();
    return TRUE;
}

void CPlMessageQueue::PostFront(const MSG& msg)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_posted.push_front(msg);
        ++m_nGeneration;
    }
    m_cond.notify_all();
}

void CPlMessageQueue::PostQuit(int nExitCode)
{
    {
        // Quit is a flag and not an entry in m_posted, so it keeps no place among the messages,
        // and a second call before it is taken just replaces the exit code.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bQuit = true;
        m_nQuitCode = nExitCode;
        ++m_nGeneration;
    }
    m_cond.notify_all();
}

BOOL CPlMessageQueue::TakePosted(MSG* pMsg, HWND hWndFilter, UINT nMin, UINT nMax, BOOL bRemove)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_posted.begin(); it != m_posted.end(); ++it) {
        if (Matches(*it, hWndFilter, nMin, nMax)) {
            *pMsg = *it;
            // With bRemove off the message stays, and the same filter finds it again on the next
            // call. The erase invalidates the iterator, which is harmless because the loop is left
            // at once.
            if (bRemove) {
                m_posted.erase(it);
            }
            return TRUE;
        }
    }
    // WM_QUIT is found whatever the filter says, once nothing else that matches is queued.
    if (m_bQuit) {
        *pMsg = MSG {};
        pMsg->message = WM_QUIT;
        // Going through intptr_t keeps the sign: an exit code of -1 fills the whole WPARAM with
        // one bits and reads back as -1.
        pMsg->wParam = static_cast<WPARAM>(static_cast<intptr_t>(m_nQuitCode));
        if (bRemove) {
            m_bQuit = false;
        }
        return TRUE;
    }
    return FALSE;
}

BOOL CPlMessageQueue::HasPosted()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Calls waiting in m_sent do not count here.
    return !m_posted.empty() || m_bQuit;
}

CPlSentCall* CPlMessageQueue::TakeSentCall()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_sent.empty()) {
        return nullptr;
    }
    CPlSentCall* pCall = m_sent.front();
    // The call leaves the queue before it runs, so a procedure that sends a message itself, and
    // thereby enters RunSentCalls again, cannot run the same call twice.
    m_sent.pop_front();
    return pCall;
}

void CPlMessageQueue::Complete(CPlSentCall* pCall, LRESULT lResult)
{
    // Keep the sender's queue alive across the notification: once m_bDone is seen, the
    // sender may return and the call (which holds the only other reference) may go.
    std::shared_ptr<CPlMessageQueue> pSender = pCall->m_pSender;
    {
        // m_bDone is written under the lock the sender's wait uses, so the sender cannot miss it
        // between testing and sleeping. The result must be stored before that lock is released,
        // because the sender may return as soon as it sees the mark; pCall must not be touched
        // afterwards.
        std::lock_guard<std::mutex> lock(pSender->m_mutex);
        pCall->m_lResult = lResult;
        pCall->m_bDone = true;
        ++pSender->m_nGeneration;
    }
    pSender->m_cond.notify_all();
}

void CPlMessageQueue::RunSentCalls()
{
    // Runs until the queue is empty, including calls that arrive meanwhile. No queue lock is held
    // while a call runs, so it may post, send or wait itself.
    while (CPlSentCall* pCall = TakeSentCall()) {
        LRESULT lResult;
        if (pCall->m_pfnCall != nullptr) {
            lResult = (*pCall->m_pfnCall)();
        } else {
            lResult = CPlWindowManager::Get().CallProcedure(
                pCall->m_hWnd, pCall->m_nMsg, pCall->m_wParam, pCall->m_lParam, TRUE);
        }
        Complete(pCall, lResult);
    }
}

LRESULT CPlMessageQueue::SendAndWait(const std::shared_ptr<CPlMessageQueue>& pTarget, CPlSentCall& call)
{
    // m_pSender and m_bDone must be set before the call is queued, since the target may take and
    // complete it immediately. The target stores a bare pointer, so call has to stay alive until
    // it is marked done, which is why the loop below has no other exit.
    std::shared_ptr<CPlMessageQueue> pSelf = CurrentShared();
    call.m_pSender = pSelf;
    call.m_bDone = false;
    {
        std::lock_guard<std::mutex> lock(pTarget->m_mutex);
        if (pTarget->m_bClosed) {
            return 0;
        }
        pTarget->m_sent.push_back(&call);
        ++pTarget->m_nGeneration;
    }
    pTarget->m_cond.notify_all();

    for (;;) {
        // Answering incoming calls while waiting prevents a deadlock: if A sends to B and B, while
        // handling that, sends to A, A wakes with its m_sent filled, runs B's call, and B can then
        // finish A's.
        pSelf->RunSentCalls();
        std::unique_lock<std::mutex> lock(pSelf->m_mutex);
        pSelf->m_cond.wait(lock, [&] { return call.m_bDone || !pSelf->m_sent.empty(); });
        if (call.m_bDone) {
            return call.m_lResult;
        }
    }
}

void CPlMessageQueue::ForgetWindow(HWND hWnd)
{
    // Sent calls are collected under the lock and answered after it, because Complete locks the
    // sender's queue, which may be this very one. Calls with m_pfnCall stay queued even when their
    // m_hWnd matches, as they do not go to a window procedure. A NULL hWnd would match the
    // messages posted to no window.
    std::deque<CPlSentCall*> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_posted.begin(); it != m_posted.end();) {
            it = it->hwnd == hWnd ? m_posted.erase(it) : it + 1;
        }
        for (auto it = m_sent.begin(); it != m_sent.end();) {
            if ((*it)->m_hWnd == hWnd && (*it)->m_pfnCall == nullptr) {
                dropped.push_back(*it);
                it = m_sent.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (CPlSentCall* pCall : dropped) {
        Complete(pCall, 0);
    }
}

uint64_t CPlMessageQueue::GetGeneration()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nGeneration;
}

void CPlMessageQueue::Wait(uint64_t nSeen, DWORD nMilliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The owner reads GetGeneration first, then looks through its queues, then waits with that
    // number. If it saw 7 and a post made it 8 in between, the wait returns at once instead of
    // sleeping over the message. The test also filters out spurious wakeups.
    auto changed = [&] { return m_nGeneration != nSeen; };
    if (nMilliseconds == INFINITE) {
        m_cond.wait(lock, changed);
    } else {
        m_cond.wait_for(lock, std::chrono::milliseconds(nMilliseconds), changed);
    }
}

void CPlMessageQueue::Wake()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nGeneration;
    }
    m_cond.notify_all();
}

void CPlMessageQueue::Close()
{
    // Swapping the calls out under the lock lets their senders be answered after it is released.
    // SendAndWait tests m_bClosed under this lock too, so a call is either in this batch or
    // refused with 0.
    std::deque<CPlSentCall*> pending;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bClosed = true;
        pending.swap(m_sent);
        m_posted.clear();
    }
    for (CPlSentCall* pCall : pending) {
        Complete(pCall, 0);
    }
}
