// CObject: the root of the class library's objects, and CRuntimeClass, its class record.
//
// CObject gives its subclasses a virtual destructor (so that a list or map of CObject pointers
// may delete them through the base) and the classic virtual operations GetRuntimeClass and
// Serialize, in that order around the destructor. Objects are not copyable.
// A subclass that wants its own class record uses DECLARE_DYNAMIC in its declaration and
// IMPLEMENT_DYNAMIC in its source file; IsKindOf then follows the chain of base records.
#pragma once

#include "PlTypes.h"

class CArchive;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    const CRuntimeClass* m_pBaseClass;

    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

class CObject {
public:
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    // Classic persistence hook; nothing here serialises through it, the base does nothing.
    virtual void Serialize(CArchive& ar);

    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;

public:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    static const CRuntimeClass class##class_name;                                                            \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    const CRuntimeClass class_name::class##class_name                                                        \
        = { #class_name, static_cast<int>(sizeof(class_name)), RUNTIME_CLASS(base_class_name) };             \
    const CRuntimeClass* class_name::GetRuntimeClass() const                                                 \
    {                                                                                                        \
        return RUNTIME_CLASS(class_name);                                                                    \
    }
