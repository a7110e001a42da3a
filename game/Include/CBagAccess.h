// CBagAccess: one operation's access to the store (STO, store type 5) that holds a bag item's
// contents. The bag operations of the game object and the daily clean-up of a ground pile open the
// bag's store, change it and close it again.
//
// By game kind:
//   no session  the store is read from its resource (the temporary folder's copy first), changed,
//               and written back to the temporary folder on Close (CStore::Marshal: temporary file
//               and rename);
//   client      the store is read from the resource; a copy that did not come from the temporary
//               folder, or is marked outdated, is fetched from the host first (which then holds it
//               for this client); each change goes to the host as a store message and marks the
//               local copy outdated; the host's demand is given back on Close;
//   host        a demand of the server store is taken first, the store is read in its current
//               state, each change goes to the clients and into the held store, and the demand is
//               given back on Close (the last one writes the store out).
//
// Game-loop thread only, like the server stores it reaches.
#pragma once

#include "CResRef.h"
#include "CStore.h"

class CItem;
class COmnGame;

class CBagAccess {
public:
    CBagAccess(COmnGame& game, const CResRef& bag);
    CBagAccess(const CBagAccess&) = delete;
    CBagAccess& operator=(const CBagAccess&) = delete;

    // FALSE when the operation must give up; the store is then empty. A client whose fetch from
    // the host failed has closed the session (ClientFetchFailed); the host could not hold a
    // thirteenth server store.
    BOOL Open();
    // The client's fetch from the host failed in Open (the session was closed).
    BOOL ClientFetchFailed() const { return m_bFetchFailed; }

    CStore& Store() { return m_store; }

    // One unit of entry n out (the entry's item resref in the store message).
    void Take(INT n);
    // The item into the store.
    void Add(CItem& item);

    // Gives back what Open took; outside a session the store is written when bWrite is set.
    void Close(BOOL bWrite);

private:
    void BeginChange();
    void EndChange();

    COmnGame& m_game;
    CResRef m_bag;
    BOOL m_bClient;
    BOOL m_bHost;
    BOOL m_bHostHolds = FALSE;
    BOOL m_bFetchFailed = FALSE;
    CStore m_store;
};
