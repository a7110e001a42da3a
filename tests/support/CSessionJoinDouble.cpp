// CSessionJoinDouble (see the header).
#include "CSessionJoinDouble.h"

#include <cstdio>
#include <cstdlib>

#include "win32/Time.h"

// Joins the machines in a star around machine 0. A send enters through Carry, Queue puts the
// sender's and addressee's ids in front and hands the bytes to a link window, and a later Step
// takes whole messages out for Deliver or, at the host, queues them again towards another client.
// Step is what moves clock and links, so Settle, OnPeek and RunMachines all drive the network
// through it. In threaded runs m_nTurn, guarded by m_turnLock, names the one thread that may touch
// the shared state. The ids and names are indexed like the machines, so the three lists need the
// same length.
CSessionJoinDouble::CSessionJoinDouble(const std::vector<CSessionNetworkDouble*>& aMachines,
    const std::vector<DWORD>& aIds, const std::vector<std::string>& aNames, const CNetworkLinkDouble::Faults& faults)
    : m_anDelivered(aMachines.size(), 0)
    , m_apMachines(aMachines)
    , m_aIds(aIds)
    , m_aNames(aNames)
{
    for (size_t n = 0; n < m_apMachines.size(); n++) {
        CSessionNetworkDouble& net = *m_apMachines[n];
        if (n == 0) {
            net.Host(m_aIds[0], m_aNames[0]);
        } else {
            net.Client(static_cast<INT>(n), m_aIds[n], m_aNames[n], 0, m_aIds[0], m_aNames[0]);
        }
        // Each machine gets the same slot table. Slot 0 is skipped because Host or Client has just
        // filled it; a client's own slot is written again with the same values.
        for (size_t k = 1; k < m_apMachines.size(); k++) {
            net.SetPlayer(static_cast<INT>(k), m_aIds[k], m_aNames[k]);
        }
        net.m_pJoin = this;
        if (n != 0) {
            // With a seed of 5, client 1 gets 5 + 7919 = 7924 and client 2 gets 5 + 15838 = 15843.
            // A seed of 0 stays 0 on each link.
            CNetworkLinkDouble::Faults linkFaults = faults;
            // Each link strikes its own datagrams.
            linkFaults.nSeed = faults.nSeed != 0 ? faults.nSeed + static_cast<DWORD>(n) * 7919u : 0;
            m_apLinks.push_back(std::make_unique<CNetworkLinkDouble>(m_aIds[0], m_aIds[n]));
            m_apLinks.back()->SetFaults(linkFaults);
        }
    }
}

// Reads the doubles through plain pointers, so they have to outlive the join. A double that has
// since been given to another join keeps that one.
CSessionJoinDouble::~CSessionJoinDouble()
{
    for (CSessionNetworkDouble* pNet : m_apMachines) {
        if (pNet->m_pJoin == this) {
            pNet->m_pJoin = nullptr;
        }
    }
}

int CSessionJoinDouble::IndexOf(const CSessionNetworkDouble& machine) const
{
    for (size_t n = 0; n < m_apMachines.size(); n++) {
        if (m_apMachines[n] == &machine) {
            return static_cast<int>(n);
        }
    }
    return -1;
}

// The first match wins, so a repeated id would lead to the lower machine.
int CSessionJoinDouble::IndexOfId(DWORD id) const
{
    for (size_t n = 0; n < m_aIds.size(); n++) {
        if (m_aIds[n] == id) {
            return static_cast<int>(n);
        }
    }
    return -1;
}

int CSessionJoinDouble::IndexOfName(const std::string& sName) const
{
    for (size_t n = 0; n < m_aNames.size(); n++) {
        if (m_aNames[n] == sName) {
            return static_cast<int>(n);
        }
    }
    return -1;
}

void CSessionJoinDouble::Carry(
    CSessionNetworkDouble& from, const std::string& sTo, DWORD dwFlags, const std::vector<BYTE>& message)
{
    const int nFrom = IndexOf(from);
    if (nFrom < 0 || !from.m_bSessionOpen) {
        return;
    }
    if ((dwFlags & CTavrelMessage::SEND_ALL_PLAYERS) != 0) {
        // One copy is queued per addressee. With three machines, a broadcast from client 1 puts
        // two messages on its own link, one for the host and one the host passes on to client 2.
        for (int n = 0; n < Machines(); n++) {
            if (n != nFrom) {
                Queue(nFrom, m_aIds[nFrom], n, message);
            }
        }
        return;
    }
    const int nTo = IndexOfName(sTo);
    if (nTo >= 0 && nTo != nFrom) {
        Queue(nFrom, m_aIds[nFrom], nTo, message);
    }
}

void CSessionJoinDouble::Queue(int nFrom, DWORD idFrom, int nTo, const std::vector<BYTE>& message)
{
    // A client's window leads to the host (side 1 of its link); the host's to each client (side 0).
    CNetworkLinkDouble& link = Link(nFrom == 0 ? nTo : nFrom);
    const int nSide = nFrom == 0 ? 0 : 1;
    // The windows stamp their own peer and local ids on what they receive: the ends of a relayed
    // message travel in front of it, as the network object's own envelope carries them.
    std::vector<BYTE> addressed(ADDRESS_SIZE);
    const DWORD idTo = m_aIds[nTo];
    // The low byte goes first, and Step reads the ids back the same way: 0x01020304 travels as 04
    // 03 02 01.
    for (int i = 0; i < 4; i++) {
        addressed[i] = static_cast<BYTE>(idFrom >> (8 * i));
        addressed[4 + i] = static_cast<BYTE>(idTo >> (8 * i));
    }
    addressed.insert(addressed.end(), message.begin(), message.end());
    // The window gets the ids of this link's two ends, not those in the prefix. With ids 10, 20
    // and 30, a message relayed from client 1 to client 2 is stamped 10 to 30 here while its
    // prefix still says 20 to 30.
    link.Window(nSide).QueueFragments(
        m_aIds[nFrom == 0 ? 0 : nFrom], m_aIds[nFrom == 0 ? nTo : 0], addressed.data(),
        static_cast<DWORD>(addressed.size()), 0);
}

void CSessionJoinDouble::Deliver(int nTo, DWORD idFrom, const std::vector<BYTE>& message)
{
    const int nFrom = IndexOfId(idFrom);
    CSessionNetworkDouble& to = *m_apMachines[nTo];
    // A message for a closed session is dropped and not counted in m_anDelivered.
    if (nFrom < 0 || !to.m_bSessionOpen) {
        return;
    }
    to.Queue(m_aNames[nFrom], message);
    m_anDelivered[nTo]++;
}

void CSessionJoinDouble::Step(DWORD nMilliseconds)
{
    m_clock.Advance(nMilliseconds);
    for (std::unique_ptr<CNetworkLinkDouble>& pLink : m_apLinks) {
        pLink->Step();
    }
    // The links have already moved for this step, so a message relayed below crosses its second
    // link in a later Step.
    for (int nClient = 1; nClient < Machines(); nClient++) {
        for (int nSide = 0; nSide < 2; nSide++) {
            CNetworkWindow& w = Link(nClient).Window(nSide);
            while (w.HasCompleteMessage()) {
                DWORD nSize = 0;
                BYTE* p = w.FetchMessage(nullptr, nullptr, &nSize, nullptr);
                if (p == nullptr) {
                    break;
                }
                // The ids are read from the first eight bytes, so anything shorter is freed
                // unread. Exactly eight bytes is an empty message.
                if (nSize < ADDRESS_SIZE) {
                    delete[] p;
                    continue;
                }
                DWORD idFrom = 0;
                DWORD idTo = 0;
                for (int i = 0; i < 4; i++) {
                    idFrom |= static_cast<DWORD>(p[i]) << (8 * i);
                    idTo |= static_cast<DWORD>(p[4 + i]) << (8 * i);
                }
                const std::vector<BYTE> message(p + ADDRESS_SIZE, p + nSize);
                delete[] p;
                const int nTo = IndexOfId(idTo);
                // Side 1 is the client's end, and what comes out there is for that client. Only
                // the host's end has to look at the addressee.
                if (nSide == 1) {
                    Deliver(nClient, idFrom, message);
                } else if (nTo > 0) {
                    // The host relays what one client sends to another.
                    Queue(0, idFrom, nTo, message);
                } else {
                    Deliver(0, idFrom, message);
                }
            }
        }
    }
}

BOOL CSessionJoinDouble::Quiet()
{
    for (std::unique_ptr<CNetworkLinkDouble>& pLink : m_apLinks) {
        for (int nSide = 0; nSide < 2; nSide++) {
            CNetworkWindow& w = pLink->Window(nSide);
            // Messages already handed to a double do not count, so the join can be quiet while a
            // machine still has some to fetch.
            if (w.GetQueueCount() != 0 || w.GetNumberBuffered() != 0 || w.HasCompleteMessage()) {
                return FALSE;
            }
        }
        if (pLink->InFlightCount() != 0) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CSessionJoinDouble::Settle(int nMaxSteps)
{
    for (int n = 0; n < nMaxSteps; n++) {
        // Asked before each step, so a join that is already quiet leaves the clock where it is.
        if (Quiet()) {
            return TRUE;
        }
        Step(20);
    }
    return FALSE;
}

void CSessionJoinDouble::OnPeek(CSessionNetworkDouble& from)
{
    if (m_bThreaded) {
        // On the waiting machine's own thread: the others run while it gives the turn on.
        const int nFrom = IndexOf(from);
        for (int n = 0; n < m_nPeekSteps; n++) {
            Step(20);
        }
        if (nFrom >= 0) {
            // Returns only when the turn has come round again. Other machines have run meanwhile,
            // so fnEnter has to set this machine's globals anew before its wait goes on.
            PassTurn(nFrom);
            if (m_pLoop->fnEnter) {
                m_pLoop->fnEnter(nFrom);
            }
        }
        return;
    }
    // A machine served below may peek itself. That inner peek returns at once, which keeps serving
    // from nesting without end.
    if (m_bInPeek) {
        return;
    }
    m_bInPeek = TRUE;
    for (int n = 0; n < m_nPeekSteps; n++) {
        Step(20);
    }
    if (m_fnServe) {
        m_fnServe(IndexOf(from));
    }
    m_bInPeek = FALSE;
}

// ---- machines on threads of their own ----

void CSessionJoinDouble::PassTurn(int nFrom)
{
    // The ring has one place more than there are machines, for the calling thread: with three
    // machines the turn goes 0, 1, 2, 3 and back to 0.
    std::unique_lock<std::mutex> lock(m_turnLock);
    m_nTurn = (nFrom + 1) % (Machines() + 1);
    // All threads wait on one condition variable, so all are woken. Waking a single one could pick
    // a thread whose turn it is not, and the turn would stay stuck.
    m_turnChanged.notify_all();
    m_turnChanged.wait(lock, [&] { return m_nTurn == nFrom; });
}

void CSessionJoinDouble::LeaveTurn(int nFrom)
{
    std::lock_guard<std::mutex> lock(m_turnLock);
    m_nTurn = (nFrom + 1) % (Machines() + 1);
    m_turnChanged.notify_all();
}

void CSessionJoinDouble::MachineThread(int n)
{
    {
        // The block ends the lock before any game code runs; PassTurn takes the same mutex and
        // would otherwise deadlock.
        std::unique_lock<std::mutex> lock(m_turnLock);
        m_turnChanged.wait(lock, [&] { return m_nTurn == n; });
    }
    if (m_pLoop->fnThreadStart) {
        m_pLoop->fnThreadStart(n);
    }
    for (;;) {
        if (m_pLoop->fnEnter) {
            m_pLoop->fnEnter(n);
        }
        // Tested after fnEnter, so that fnThreadEnd also runs with this machine's globals set.
        if (m_bStop) {
            break;
        }
        // Stays FALSE while a peek inside the pass gives the turn on, which is how RunMachines
        // tells a waiting machine from one between passes.
        m_abInLoop[n] = FALSE;
        if (m_pLoop->fnPass) {
            m_pLoop->fnPass(n);
        }
        m_abInLoop[n] = TRUE;
        PassTurn(n);
    }
    if (m_pLoop->fnThreadEnd) {
        m_pLoop->fnThreadEnd(n);
    }
    LeaveTurn(n);
}

BOOL CSessionJoinDouble::RunMachines(
    const SMachineLoop& loop, const std::function<BOOL()>& fnDone, int nMaxRounds)
{
    const int nCaller = Machines();
    m_pLoop = &loop;
    m_bStop = FALSE;
    m_abInLoop.assign(static_cast<size_t>(Machines()), 1);
    // Set before the threads start, so each of them waits until the first PassTurn below.
    m_nTurn = nCaller;
    m_bThreaded = TRUE;
    std::vector<std::thread> aThreads;
    for (int n = 0; n < Machines(); n++) {
        aThreads.emplace_back([this, n] { MachineThread(n); });
    }
    BOOL bDone = FALSE;
    BOOL bClosed = FALSE;
    for (int nRound = 0;; nRound++) {
        PassTurn(nCaller);
        BOOL bAllInLoop = TRUE;
        for (char bInLoop : m_abInLoop) {
            bAllInLoop = bAllInLoop && bInLoop != 0;
        }
        // Once the sessions are closed fnDone is no longer asked, and the result is FALSE even if
        // the work got finished after that.
        if (bAllInLoop && (bClosed || fnDone())) {
            bDone = !bClosed;
            break;
        }
        // With nMaxRounds 100, the sessions close in round 100 and a machine still waiting in
        // round 200 ends the program.
        if (nRound == nMaxRounds) {
            // Every wait ends once its session has closed.
            bClosed = TRUE;
            for (CSessionNetworkDouble* pNet : m_apMachines) {
                pNet->m_bSessionOpen = FALSE;
            }
        } else if (nRound >= 2 * nMaxRounds) {
            fprintf(
                stderr, "CSessionJoinDouble::RunMachines: a machine still waits after its session closed\n");
            std::abort();
        }
        Step(20);
    }
    // Every machine leaves its loop at its next turn, and the last gives the turn back here.
    m_bStop = TRUE;
    {
        std::unique_lock<std::mutex> lock(m_turnLock);
        m_nTurn = 0;
        m_turnChanged.notify_all();
        m_turnChanged.wait(lock, [&] { return m_nTurn == nCaller; });
    }
    // The last thread may still be on its way out of LeaveTurn when the turn arrives here.
    for (std::thread& t : aThreads) {
        t.join();
    }
    // From here a peek steps the network and calls m_fnServe again. m_pLoop points at the caller's
    // argument and must not be kept past this call.
    m_bThreaded = FALSE;
    m_pLoop = nullptr;
    m_nTurn = -1;
    return bDone;
}
