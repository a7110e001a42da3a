// The ACM decoder's entry points: a compressed sound stream pulled through the caller's read
// function and delivered as 16-bit samples.
//
// TEMPORARY stand-in: issue 14 replaces the bodies with the real decoder. This one checks
// the 14-byte stream header (bytes 0x97 0x28 0x03, version 1, u32 sample count, u16 channels,
// u16 rate, u16 levels and rows) and, instead of decoding, delivers the header's sample count of
// a fixed pattern: sample k is k & 0x7FFF. It keeps the decoder's contract: at most the bytes
// asked for, an odd request rounded up by one sample, 0 at the end; the rest of the stream is
// pulled through the read function by the first ACM_Read.
#pragma once

#include "PlTypes.h"

// The caller's read function: copies up to nBytes of the stream into pBuffer and answers the
// count; 0 means the stream has no more bytes.
typedef DWORD (*ACM_READ_FUNC)(void* pContext, void* pBuffer, DWORD nBytes);

// An open decoder (opaque to callers).
struct ACMDecoder;

// Opens a decoder on the stream. The outputs receive the header's channels, sample rate and
// sample count (the total of 16-bit samples of all channels). Null, with the outputs 0, when the
// stream does not begin with a valid header.
ACMDecoder* ACM_Open(ACM_READ_FUNC pfnRead, void* pContext, int* pnChannels, int* pnRate, int* pnSamples);
// Writes 16-bit samples into pBuffer: at most nBytes rounded up to a whole sample, fewer at the
// end of the stream, 0 when nothing is left. The bytes written.
DWORD ACM_Read(ACMDecoder* pDecoder, void* pBuffer, DWORD nBytes);
// Frees the decoder.
void ACM_Close(ACMDecoder* pDecoder);

// Stand-in test probe: the bytes the last closed decoder pulled through its read function, the
// header included.
DWORD ACM_StandInLastBytesPulled();
