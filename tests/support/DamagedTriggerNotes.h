// Reads the hits dealt from the damaged triggers (204) in the message queue's record: each trigger
// is read once, whether it has run already or not (a hit dealt while the queue drains, such as one
// from an effect message, sends its trigger in the same drain).
#pragma once

#include <set>

#include "CMessage.h"
#include "CMessageHandler.h"
#include "CMessageSetTrigger.h"
#include "CTavrelTessel.h"

class CDamagedTriggerNotes {
public:
    // Calls fnHit(creature hurt, amount) for each damaged trigger queued since the last call.
    template <class F> void Note(F&& fnHit)
    {
        std::set<const CMessage*> now;
        for (const auto& pMessage : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
            now.insert(pMessage.get());
            if (m_seen.count(pMessage.get()) != 0) {
                continue;
            }
            const auto* pTrigger = dynamic_cast<const CMessageSetTrigger*>(pMessage.get());
            if (pTrigger != nullptr && pTrigger->m_trigger.m_triggerID == 204) {
                fnHit(pTrigger->m_targetId, pTrigger->m_trigger.GetSpecificID());
            }
        }
        // Only messages still in the record are remembered: a pruned one's address may come back.
        m_seen.swap(now);
    }

private:
    std::set<const CMessage*> m_seen;
};
