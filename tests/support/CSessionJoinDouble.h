// CSessionJoinDouble: machines of one session in one process, each a CSessionNetworkDouble, joined
// as the transport joins them: machine 0 hosts in slot 0, machine n is the client in slot n, and
// each client reaches the host over a CNetworkLinkDouble of its own (real sliding windows over an
// in-memory link with the faults the test sets). A client's message to another client goes to the
// host, which relays it with the sender's id. What arrives waits in the receiver's double under the
// sender's name, in the order it came.
//
// Time is the join's test clock (GetTickCount stands still while the join lives, so make it after
// the games): Step moves it and every link on by the given milliseconds. A peek (a blocking
// wait's round) steps the network and then calls m_fnServe with the waiting machine, so that the
// test lets the other machines answer (their blocking requests, their message pass).
//
// That serving runs the other machines inside the waiting machine's wait, on its stack: a wait
// that another machine's wait can end only after it has returned itself never ends. RunMachines
// gives every machine a thread of its own instead, as on separate machines: one machine runs at a
// time (the turn goes round, so the games' globals are set for the machine whose turn it is and
// every hand-over orders memory), a peek gives the turn on and the wait goes on when it comes back,
// so each wait pumps only its own machine's queue.
//
//     CSessionJoinDouble join({ &host, &ana, &bob }, { 10, 20, 30 }, { "Host", "Ana", "Bob" }, faults);
//     join.Settle(); // everything sent is delivered
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CNetworkLinkDouble.h"
#include "CSessionNetworkDouble.h"

class CSessionJoinDouble : public CSessionNetworkDouble::CJoinPort {
public:
    CSessionJoinDouble(const std::vector<CSessionNetworkDouble*>& aMachines, const std::vector<DWORD>& aIds,
        const std::vector<std::string>& aNames, const CNetworkLinkDouble::Faults& faults);
    ~CSessionJoinDouble() override;
    CSessionJoinDouble(const CSessionJoinDouble&) = delete;
    CSessionJoinDouble& operator=(const CSessionJoinDouble&) = delete;

    // One step of every link after the clock has moved on by nMilliseconds; what is whole is
    // delivered (or relayed by the host).
    void Step(DWORD nMilliseconds = 10);
    // Steps until nothing is queued, in flight or unacknowledged on any link; FALSE when that has
    // not happened within nMaxSteps.
    BOOL Settle(int nMaxSteps = 20000);
    // The link of client n (1..): side 0 is the host's.
    CNetworkLinkDouble& Link(int nClient) { return *m_apLinks[nClient - 1]; }
    int Machines() const { return static_cast<int>(m_apMachines.size()); }
    CNetworkTestClock& Clock() { return m_clock; }
    // Messages delivered to each machine so far.
    std::vector<size_t> m_anDelivered;
    // Called after the network steps of a peek, with the index of the machine that waits (not
    // while RunMachines runs: the waiting machine gives the turn on instead).
    std::function<void(int nWaiting)> m_fnServe;
    // Network steps a peek makes (each of 20 ms).
    int m_nPeekSteps = 10;
    // TRUE when nothing is queued, in flight or unacknowledged on any link.
    BOOL Quiet();

    // What each machine's thread runs while RunMachines lasts (n is the machine's index).
    struct SMachineLoop {
        std::function<void(int n)> fnThreadStart; // once, on the machine's thread, before its first pass
        std::function<void(int n)> fnEnter; // every time the machine takes the turn (its globals)
        std::function<void(int n)> fnPass; // one pass of the machine's game loop
        std::function<void(int n)> fnThreadEnd; // once, on the machine's thread, after its last pass
    };
    // Runs every machine on a thread of its own, one at a time, until fnDone says the work is over
    // at a moment when every machine is back in its game loop (no wait under way). The turn goes
    // from the calling thread to machine 0, 1, ... and back; between two rounds the calling thread
    // steps the network once (20 ms) and asks fnDone (it may look at every machine: none runs
    // meanwhile). A machine in a blocking wait gives the turn on at every peek (after the peek's
    // network steps) and goes on with its wait when the turn comes back. FALSE when fnDone has not
    // said so within nMaxRounds rounds: every session double is then closed, so that the waits
    // end, and the threads end as well (a machine still waiting after as many rounds more ends
    // the program with a line, as a hang would).
    BOOL RunMachines(const SMachineLoop& loop, const std::function<BOOL()>& fnDone, int nMaxRounds);

    // ---- CSessionNetworkDouble::CJoinPort ----
    void Carry(CSessionNetworkDouble& from, const std::string& sTo, DWORD dwFlags,
        const std::vector<BYTE>& message) override;
    void OnPeek(CSessionNetworkDouble& from) override;

private:
    // The sender's and the addressee's ids in front of every message on a link.
    static constexpr DWORD ADDRESS_SIZE = 8;

    int IndexOf(const CSessionNetworkDouble& machine) const;
    int IndexOfId(DWORD id) const;
    int IndexOfName(const std::string& sName) const;
    // Queues a message from machine nFrom (its id stamped) to machine nTo over the link that
    // leaves the sending machine towards it.
    void Queue(int nFrom, DWORD idFrom, int nTo, const std::vector<BYTE>& message);
    void Deliver(int nTo, DWORD idFrom, const std::vector<BYTE>& message);

    CNetworkTestClock m_clock;
    std::vector<CSessionNetworkDouble*> m_apMachines;
    std::vector<DWORD> m_aIds;
    std::vector<std::string> m_aNames;
    std::vector<std::unique_ptr<CNetworkLinkDouble>> m_apLinks;
    BOOL m_bInPeek = FALSE;

    // The turn of RunMachines: the index of the machine that may run, Machines() for the caller.
    // Turn holders alone read or write the members below m_turnChanged, and the games.
    void PassTurn(int nFrom);
    void LeaveTurn(int nFrom);
    void MachineThread(int n);
    std::mutex m_turnLock;
    std::condition_variable m_turnChanged;
    int m_nTurn = -1;
    BOOL m_bThreaded = FALSE;
    BOOL m_bStop = FALSE;
    const SMachineLoop* m_pLoop = nullptr;
    // Each machine is in its game loop between two passes (not inside a wait).
    std::vector<char> m_abInLoop;
};
