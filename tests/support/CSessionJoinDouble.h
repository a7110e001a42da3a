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
//     CSessionJoinDouble join({ &host, &ana, &bob }, { 10, 20, 30 }, { "Host", "Ana", "Bob" }, faults);
//     join.Settle(); // everything sent is delivered
#pragma once

#include <functional>
#include <memory>
#include <string>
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
    // Called after the network steps of a peek, with the index of the machine that waits.
    std::function<void(int nWaiting)> m_fnServe;
    // Network steps a peek makes (each of 20 ms).
    int m_nPeekSteps = 10;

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
};
