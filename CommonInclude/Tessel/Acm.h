// The ACM decoder: a compressed sound stream pulled through the caller's read function and
// delivered as 16-bit samples.
//
// The stream is a 14-byte header (bytes 0x97 0x28 0x03, version 1, u32 sample count, u16
// channels, u16 rate, u16 with the filter levels L in its low 4 bits and the rows R in its upper
// 12) and a bit stream of blocks of R rows by 2^L columns. Each column is coded by one of the
// band coders; the block then goes through L levels of inverse filtering whose memory carries
// from block to block.
//
// Each decoder owns all its state (amplitudes are computed, not read from a shared table), so
// several decoders may run on several threads at once; one decoder is used by one thread at a
// time.
#pragma once

#include "PlTypes.h"

// The caller's read function: copies up to nBytes of the stream into pBuffer and answers the
// count; 0 means the stream has no more bytes. The decoder asks for 512 bytes at a time, and only
// when it needs the next byte; past the end it decodes zero bytes.
typedef DWORD (*ACM_READ_FUNC)(void* pContext, void* pBuffer, DWORD nBytes);

// An open decoder (opaque to callers).
struct ACMDecoder;

// Opens a decoder on the stream. The outputs receive the header's channels, sample rate and
// sample count (the total of 16-bit samples of all channels). Null, with the outputs 0, when the
// stream does not begin with a valid header (signature, version), when memory runs out, when a
// block would hold no rows while there are samples to deliver, or when a block would hold more
// than 2^20 samples.
ACMDecoder* ACM_Open(ACM_READ_FUNC pfnRead, void* pContext, int* pnChannels, int* pnRate, int* pnSamples);
// Writes 16-bit samples into pBuffer: nBytes rounded up to a whole sample (an odd request writes
// one byte more than asked: the caller gives room), fewer at the end of the stream or when a
// block holds a reserved band code, 0 when nothing is left. The bytes written.
DWORD ACM_Read(ACMDecoder* pDecoder, void* pBuffer, DWORD nBytes);
// Frees the decoder.
void ACM_Close(ACMDecoder* pDecoder);
