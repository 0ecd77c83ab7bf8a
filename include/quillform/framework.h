// The host class framework: root class, runtime class records, module
// registration, the pointer list and the allocator.
//
// One copy of this library lives in a process, shared by the host and every
// extension module it loads. It keeps no lock: hosts register, load and
// unload modules from one thread, as they create their windows.
#pragma once

#include <cstddef>

#include "export.h"

using HINSTANCE = void*;

// An opaque list position; null ends a walk.
struct __POSITION {};
using POSITION = __POSITION*;

class CObject;
class CArchive;
class CDumpContext;
class CDynLinkLibrary;

// ---------------------------------------------------------------------------
// Allocator

// Asked before every allocation through the framework; false refuses it.
using AFX_ALLOC_HOOK = bool (*)(std::size_t nSize);

// Installs pfnNewHook (null removes the hook) and returns the previous one.
QUILLFORM_FRAMEWORK_API AFX_ALLOC_HOOK AfxSetAllocHook(AFX_ALLOC_HOOK pfnNewHook);

// nSize bytes from the framework's allocator, or null when the hook refuses or
// memory is exhausted. The block is released with ::operator delete.
QUILLFORM_FRAMEWORK_API void* AfxAllocMemory(std::size_t nSize) noexcept;

// ---------------------------------------------------------------------------
// Runtime class records

struct QUILLFORM_FRAMEWORK_API CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    unsigned int m_wSchema;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* (*m_pfnGetBaseClass)();
    CRuntimeClass* m_pNextClass;

    // A new object of the class, or null when the class has no factory or
    // the allocator refuses.
    CObject* CreateObject();

    // True when this class is pBaseClass or derives from it.
    bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // The registered class of that name among the host's own classes and those
    // of every extension module whose CDynLinkLibrary is alive; null otherwise.
    static CRuntimeClass* FromName(const char* lpszClassName);
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// ---------------------------------------------------------------------------
// Root class

class QUILLFORM_FRAMEWORK_API CObject {
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject();
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const;
    virtual void Dump(CDumpContext& dc) const;

    bool IsKindOf(const CRuntimeClass* pClass) const;

    // Through the framework's allocator. Null when it refuses, in which case
    // a new-expression yields null and runs no constructor.
    static void* operator new(std::size_t nSize) noexcept;
    static void operator delete(void* p) noexcept;

    static CRuntimeClass classCObject;

    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

protected:
    CObject() = default;
};

// ---------------------------------------------------------------------------
// Module state and extension modules

struct AFX_MODULE_STATE {
    CRuntimeClass* m_classList;      // registered classes, linked through m_pNextClass
    void* m_factoryList;             // object factories (this framework registers none)
    CRuntimeClass* m_pClassInit;     // m_classList as it was before a module's own registration
    void* m_pFactoryInit;            // m_factoryList likewise
    CDynLinkLibrary* m_libraryList;  // live extension-module registrations, newest first
};

// The state of the current module. Extension modules share the host's.
QUILLFORM_FRAMEWORK_API AFX_MODULE_STATE* AfxGetModuleState();

// Adds pNewClass at the head of the current module's class list.
QUILLFORM_FRAMEWORK_API void AfxClassInit(CRuntimeClass* pNewClass);

struct AFX_EXTENSION_MODULE {
    bool bInitialized;
    HINSTANCE hModule;
    CRuntimeClass* pFirstSharedClass;
    void* pFirstSharedFactory;
};

// Takes the classes registered since the module's pre-initialisation into
// state and gives the module state back its earlier lists. Returns 0, and
// keeps nothing of the module, when hModule is null.
QUILLFORM_FRAMEWORK_API int AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE hModule);

// Ends the module's membership: deletes its CDynLinkLibrary registrations
// (every registration when bAll is nonzero), after which FromName no longer
// finds its classes.
QUILLFORM_FRAMEWORK_API void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, int bAll = 0);

// While one of these lives, the classes of its extension module are known to
// the application.
class QUILLFORM_FRAMEWORK_API CDynLinkLibrary : public CObject {
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, int bSystem = 0);
    ~CDynLinkLibrary() override;
    CRuntimeClass* GetRuntimeClass() const override;

    static CRuntimeClass classCDynLinkLibrary;

    HINSTANCE m_hModule;
    CRuntimeClass* m_classList;
    void* m_factoryList;
    int m_bSystem;
    CDynLinkLibrary* m_pNextDLL;
};

// ---------------------------------------------------------------------------
// Pointer list

// A doubly linked list of void*. Nodes come from the framework's allocator in
// blocks of nBlockSize and are recycled until RemoveAll or destruction.
class QUILLFORM_FRAMEWORK_API CPtrList : public CObject {
public:
    explicit CPtrList(int nBlockSize = 10);
    ~CPtrList() override;

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    // The list must not be empty.
    void*& GetHead() { return m_pNodeHead->data; }
    void* GetHead() const { return m_pNodeHead->data; }
    void*& GetTail() { return m_pNodeTail->data; }
    void* GetTail() const { return m_pNodeTail->data; }

    POSITION GetHeadPosition() const { return reinterpret_cast<POSITION>(m_pNodeHead); }
    POSITION GetTailPosition() const { return reinterpret_cast<POSITION>(m_pNodeTail); }

    // The entry at rPosition; rPosition moves on to the next one (null after
    // the tail).
    void*& GetNext(POSITION& rPosition)
    {
        CNode* node = reinterpret_cast<CNode*>(rPosition);
        rPosition = reinterpret_cast<POSITION>(node->pNext);
        return node->data;
    }
    void* GetNext(POSITION& rPosition) const
    {
        const CNode* node = reinterpret_cast<const CNode*>(rPosition);
        rPosition = reinterpret_cast<POSITION>(node->pNext);
        return node->data;
    }

    // Appends newElement and returns its position; null, with the list
    // unchanged, when no node can be allocated.
    POSITION AddTail(void* newElement);

    // Drops every entry (not what they point to) and releases the node blocks.
    void RemoveAll();

private:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        void* data;
    };
    struct CBlock {
        CBlock* pNext;
    };

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    int m_nCount = 0;
    CNode* m_pNodeFree = nullptr;
    CBlock* m_pBlocks = nullptr;
    int m_nBlockSize;
};
