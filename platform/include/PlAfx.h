// The class-library types in one include: strings, geometry, lists, arrays, maps, debugging aids.
#pragma once

#include "PlFormat.h"
#include "PlTypes.h"
#include "afx/AfxDebug.h"
#include "afx/CMapPtrToPtr.h"
#include "afx/CMapStringToPtr.h"
#include "afx/CMapStringToString.h"
#include "afx/CMapWordToPtr.h"
#include "afx/CObList.h"
#include "afx/CObject.h"
#include "afx/CPoint.h"
#include "afx/CPtrArray.h"
#include "afx/CPtrList.h"
#include "afx/CRect.h"
#include "afx/CSize.h"
#include "afx/CString.h"
#include "afx/CStringList.h"
#include "afx/Position.h"
#include "win32/Rect.h"

// The kernel and files areas add their class-library headers here: afx/CCriticalSection.h,
// afx/CSingleLock.h, afx/CFile.h, afx/CFileFind.h.
