// A network object's service thread for tests and test programs, and its TCP/IP connection to
// 127.0.0.1: what the application's network thread and connection screen do for it.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "CNetwork.h"

// Steps the network object until destroyed, sleeping what each step asks (at least 1 ms).
class CNetworkStepThread {
public:
    explicit CNetworkStepThread(CNetwork& net)
        : m_thread([this, &net]() {
            while (!m_bStop.load()) {
                const int nSleep = net.ThreadStep();
                std::this_thread::sleep_for(std::chrono::milliseconds(nSleep > 0 ? nSleep : 1));
            }
        })
    {
    }
    ~CNetworkStepThread()
    {
        m_bStop = true;
        m_thread.join();
    }
    CNetworkStepThread(const CNetworkStepThread&) = delete;
    CNetworkStepThread& operator=(const CNetworkStepThread&) = delete;

private:
    std::atomic<bool> m_bStop { false };
    std::thread m_thread;
};

// Selects the TCP/IP provider and makes the connection to 127.0.0.1, hosting or joining.
inline bool ConnectToLoopback(CNetwork& net, BOOL bHosting)
{
    if (!net.EnumerateServiceProviders()) {
        return false;
    }
    for (INT i = 0; i < net.m_nServiceProviders; i++) {
        INT nType = 0;
        if (net.GetServiceProviderType(i, &nType) && nType == CNetwork::SERVICE_PROVIDER_TCPIP) {
            net.m_sTCPIPAddress = "127.0.0.1";
            return net.SelectServiceProvider(i) && net.InitializeConnectionToServiceProvider(bHosting);
        }
    }
    return false;
}
