// The path-search thread: takes the queued search requests of the game object one at a time, front
// list first, prepares each search (requester, target objects, group members, snapshot of the search
// map), runs CPathSearch::FindPath outside every lock and hands the walk back in the request.
//
// Threads: the body runs on its own thread, started by COmnGame::StartSearchThread. It reaches
// objects only with THREAD_SEARCH shares and gives every share back before the search starts.
#pragma once

#include "PlTypes.h"
#include "win32/Thread.h"

class COmnGame;
class CSearchRequest;

// The thread body; pGame is the game object. Ends when a semaphore wait fails, when it wakes to
// empty lists, or after the pass in which the game's quit flag is seen; then gives its entry in the
// application's thread table back, closes the semaphore and sets it to NULL under the search lock.
void __cdecl PathSearchThread(void* pGame);

// Serves every request of both lists, front first (step 4 of a pass). Entered and left with
// pGame->m_searchLock held; bQuit is the quit flag read for the pass. pSnapshot is the thread's
// buffer of 320 x 320 bytes.
void PathSearchServeLists(COmnGame* pGame, BOOL bQuit, BYTE* pSnapshot);

// Serves one request taken off a list: deletes a stale one, fails it when bQuit is set, else
// searches and ends it in STATE_DONE, STATE_NO_GOAL or STATE_FAILED (a request that turned stale
// meanwhile is deleted instead). Entered and left with pGame->m_searchLock held; released during the
// preparation and the search.
void PathSearchServeRequest(COmnGame* pGame, CSearchRequest* pRequest, BOOL bQuit, BYTE* pSnapshot);

// Puts a request on the thread's lists (the caller holds pGame->m_searchLock): a request of
// PRIORITY_FRONT on the front list, which also ends long searches so that waiting creatures are
// served sooner, any other on the second list. The semaphore wakes the thread (several queued
// requests before it wakes make one wake-up: it empties both lists each time).
void PathSearchQueueLocked(COmnGame* pGame, CSearchRequest* pRequest);
