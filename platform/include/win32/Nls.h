// Code pages and languages: the active code page, its double-byte lead bytes, and the system's
// default language.
//
// Linux has no system code page or default language, so both are derived once, at the first
// question, from the process locale: the language of LC_ALL, LC_CTYPE or LANG, the first that is
// set and not empty, as setlocale reads them (PlCodePageOfLocale gives the mapping). Tests hook
// either value (PlHookCodePage, PlHookLanguageId in win32/TestHooks.h); the engine's double-byte
// text handling asks these calls which bytes start a two-byte character.
#pragma once

#include "PlTypes.h"

typedef WORD LANGID;

// The active code page.
UINT GetACP();

// The system's default language id (0x409 English, 0x411 Japanese, 0x804 simplified Chinese,
// 0x412 Korean, 0x404 traditional Chinese).
LANGID GetSystemDefaultLangID();

// TRUE when TestChar starts a two-byte character in the active code page: Japanese (932),
// simplified Chinese (936), Korean (949) and traditional Chinese (950) have lead bytes;
// single-byte code pages have none.
BOOL IsDBCSLeadByte(BYTE TestChar);

// The same for a given code page.
BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);

// The code page and language that a locale name ("ja_JP.UTF-8", "zh_TW", "C"; null counts as
// "C") stands for: Japanese 932/0x411, simplified Chinese 936/0x804, Korean 949/0x412,
// traditional Chinese (zh_TW, zh_HK, zh_MO, or a "Hant" script) 950/0x404, anything else
// 1252/0x409.
void PlCodePageOfLocale(const char* pszLocale, UINT* pnCodePage, LANGID* pnLangId);
