// Test controls of the session layer (dx/DPlay.h). Process-wide; each stays in force until
// PlResetDPlayTestHooks. Production code never calls these. Any thread.
#pragma once

#include "PlTypes.h"
#include "dx/DPlay.h"

// Every object of the layer drops every nDropEvery-th and sends twice every nDoubleEvery-th
// unreliable datagram it sends (counted together over all objects); 0 turns either off.
// Guaranteed sends are never touched.
void PlDPlaySetUnreliableFaults(UINT nDropEvery, UINT nDoubleEvery);
// How many unreliable datagrams were dropped and doubled since the last reset.
void PlDPlayGetUnreliableFaultCounts(UINT* pnDropped, UINT* pnDoubled);

// The longest time (ms, at least 1) the layer's service thread waits on its socket before
// looking at its timers again. Default 5.
void PlDPlaySetServiceWait(DWORD dwMilliseconds);

// ENet's peer time-out bounds for connections made from now on (defaults 5,000 and 25,000 ms).
void PlDPlaySetPeerTimeouts(DWORD dwMinimum, DWORD dwMaximum);

// How long Open(DPOPEN_JOIN) waits for the host's connection and answer (default 5,000 ms).
void PlDPlaySetJoinWait(DWORD dwMilliseconds);

// The object stops servicing its connections and forgets them without a word to its peers, as
// a machine that vanished would; its peers find out by their time-outs. FALSE for a null object
// or one without an open session.
BOOL PlDPlaySimulateVanish(LPDIRECTPLAY pDP);

// Lines the layer logged since the last reset (malformed datagrams, refused joins), joined with
// '\n'. Up to 64 KiB are kept.
void PlDPlayGetLog(char* pszOut, DWORD dwOutSize);

// Fuzzing entry: hands datagrams to a new stand-alone object as if a peer had sent them.
// pData holds one or more datagrams, each preceded by its length (u16, little-endian); a
// length that runs past the end ends the run. nRole 0: a host's connection from one client
// (each datagram on both channels); 1: a client's connection to its host (both channels);
// 2: session probes to a host; 3: probe replies to a searching client. The object has no
// socket: its answers are dropped. FALSE for an unknown role.
BOOL PlDPlayFeedDatagrams(int nRole, const BYTE* pData, DWORD dwSize);

// Everything back to its default; the counts and the log emptied.
void PlResetDPlayTestHooks();
