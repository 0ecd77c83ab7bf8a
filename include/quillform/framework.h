// SPDX-License-Identifier: MIT
/// \file
/// \brief The host class framework: root class, runtime class records,
/// module registration, the pointer list and the allocator.
///
/// One copy of this library (quillform_framework) lives in a process,
/// shared by the host and every extension module it loads. It keeps no
/// lock: hosts register, load and unload modules from one thread, as they
/// create their windows.
#pragma once

#include <cstddef>

#include "export.h"

#ifdef _WIN32
// The instance handle as <windows.h> declares it (a pointer to its own
// incomplete struct, or the plain handle under NO_STRICT), so that a host
// can include this header and <windows.h> in either order.
#ifdef NO_STRICT
typedef void* HINSTANCE;
#else
struct HINSTANCE__;
typedef struct HINSTANCE__* HINSTANCE;
#endif
#else
/// \brief A module's instance handle, as the loader gives it to the module
/// (on Windows the type <windows.h> declares).
using HINSTANCE = void*;
#endif

/// \brief The record a POSITION points to; never defined or dereferenced by
/// hosts.
struct __POSITION {};
/// \brief An opaque list position; null ends a walk.
using POSITION = __POSITION*;

class CObject;
class CArchive;
class CDumpContext;
class CDynLinkLibrary;

// ---------------------------------------------------------------------------
// Allocator

/// \brief Asked with the size before every allocation through the
/// framework; returning false refuses it.
using AFX_ALLOC_HOOK = bool (*)(std::size_t nSize);

/// \brief Installs an allocation hook.
/// \param pfnNewHook the new hook; null removes the hook
/// \return the previous hook, or null
QUILLFORM_FRAMEWORK_API AFX_ALLOC_HOOK AfxSetAllocHook(AFX_ALLOC_HOOK pfnNewHook);

/// \brief A block from the framework's allocator: every object of the
/// library and the array of ArcToPoints() come from here.
/// \param nSize bytes wanted
/// \return the block, released with <tt>\::operator delete</tt>; null when the hook
///         refuses or memory is exhausted (nothing throws)
QUILLFORM_FRAMEWORK_API void* AfxAllocMemory(std::size_t nSize) noexcept;

// ---------------------------------------------------------------------------
// Runtime class records

/// \brief A class's runtime record: its name, size, schema, factory and
/// base class.
///
/// Each class has one, a static member named class plus the class name
/// (CLine::classCLine). A host finds the module's classes by name through
/// FromName() while the module is loaded, and creates objects through
/// CreateObject() without linking the module.
struct QUILLFORM_FRAMEWORK_API CRuntimeClass {
    const char* m_lpszClassName;  ///< the class's name, "CLine" for CLine
    int m_nObjectSize;            ///< sizeof one object of the class, bytes
    unsigned int
        m_wSchema;  ///< schema number: 1 for the module's classes, 0xFFFF for the framework's
    CObject* (*m_pfnCreateObject)();        ///< the factory, or null for a class that has none
    CRuntimeClass* (*m_pfnGetBaseClass)();  ///< the base class's record, or null at the root
    CRuntimeClass* m_pNextClass;  ///< the next record of the registration list; the framework's

    /// \brief A new object of the class through its factory.
    /// \return the object, which the caller owns and deletes; null when the
    ///         class has no factory or the allocator refuses
    CObject* CreateObject();

    /// \brief Whether this class is \p pBaseClass or derives from it,
    /// following the base links.
    /// \param pBaseClass the record to look for
    /// \return true when found
    bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    /// \brief The registered class of that name.
    ///
    /// Searches the host's own registered classes, then those of every
    /// extension module whose CDynLinkLibrary is alive.
    /// \param lpszClassName the name, or null
    /// \return the record; null when no such class is known (or for null)
    static CRuntimeClass* FromName(const char* lpszClassName);
};

/// \brief The runtime class record of \p class_name:
/// RUNTIME_CLASS(CLine) is &CLine::classCLine.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// ---------------------------------------------------------------------------
// Root class

/// \brief The framework's root class.
///
/// Its five virtual slots, in this order, are the layout of every derived
/// class's virtual table: GetRuntimeClass, the destructor, Serialize,
/// AssertValid, Dump. Objects are not copyable.
class QUILLFORM_FRAMEWORK_API CObject {
public:
    /// \brief The record of the object's class.
    /// \return #classCObject here; each derived class returns its own
    virtual CRuntimeClass* GetRuntimeClass() const;
    /// \brief Virtual, so deleting through a CObject* destroys the whole
    /// object.
    virtual ~CObject();
    /// \brief Serialisation; does nothing here, and no class of the library
    /// overrides it.
    /// \param ar the archive (never read)
    virtual void Serialize(CArchive& ar);
    /// \brief Validity check; does nothing.
    virtual void AssertValid() const;
    /// \brief Diagnostic dump; does nothing.
    /// \param dc the dump context (never read)
    virtual void Dump(CDumpContext& dc) const;

    /// \brief Whether the object's class is \p pClass or derives from it.
    /// \param pClass the record to test against
    /// \return GetRuntimeClass()->IsDerivedFrom(pClass)
    bool IsKindOf(const CRuntimeClass* pClass) const;

    /// \brief Storage through AfxAllocMemory().
    ///
    /// Null when the allocator refuses, in which case a new-expression
    /// yields null and runs no constructor: test the result of new.
    /// \param nSize bytes wanted
    /// \return the storage, or null
    static void* operator new(std::size_t nSize) noexcept;
    /// \brief Gives storage back with <tt>\::operator delete</tt>.
    ///
    /// Releases any block from AfxAllocMemory() too, such as the array of
    /// ArcToPoints(). The Windows DLLs export it as "_ZN7CObjectdlEPv"
    /// (mingw, x86 and x64) or "??3CObject@@SAXPAX@Z" (Visual C++ ABI, x86)
    /// and "??3CObject@@SAXPEAX@Z" (x64), __cdecl, one pointer, for hosts
    /// built with the other compiler.
    /// \param p the storage, or null
    static void operator delete(void* p) noexcept;

    /// \brief The root's record: name "CObject", no factory, no base.
    static CRuntimeClass classCObject;

    CObject(const CObject&) = delete;             ///< not copyable
    CObject& operator=(const CObject&) = delete;  ///< not assignable

protected:
    /// \brief Only derived classes construct a CObject.
    CObject() = default;
};

// ---------------------------------------------------------------------------
// Module state and extension modules

/// \brief The registration lists of the current module.
struct AFX_MODULE_STATE {
    CRuntimeClass* m_classList;   ///< registered classes, newest first, linked through m_pNextClass
    void* m_factoryList;          ///< object factories (this framework registers none)
    CRuntimeClass* m_pClassInit;  ///< m_classList as it was before a module's own registration
    void* m_pFactoryInit;         ///< m_factoryList likewise
    CDynLinkLibrary* m_libraryList;  ///< live extension-module registrations, newest first
};

/// \brief The state of the current module; extension modules share the
/// host's.
/// \return the one state of the process, zero until something registers
QUILLFORM_FRAMEWORK_API AFX_MODULE_STATE* AfxGetModuleState();

/// \brief Adds \p pNewClass at the head of the current module's class list.
/// \param pNewClass a record that lives as long as it stays registered; its
///        m_pNextClass is overwritten
QUILLFORM_FRAMEWORK_API void AfxClassInit(CRuntimeClass* pNewClass);

/// \brief A module's membership record, zero before the first
/// AfxInitExtensionModule().
struct AFX_EXTENSION_MODULE {
    bool bInitialized;  ///< true once AfxInitExtensionModule() has accepted the module
    HINSTANCE hModule;  ///< the module's instance handle
    CRuntimeClass* pFirstSharedClass;  ///< the classes the module registered
    void* pFirstSharedFactory;         ///< its factories
};

/// \brief Makes \p state the record of a loaded module.
///
/// Moves the classes registered since the module's pre-initialisation (the
/// module state's current lists) into \p state and gives the module state
/// back its earlier lists (m_pClassInit, m_pFactoryInit). A record that is
/// already initialised is left as it is, and so are the module state's
/// lists: the call returns 1 and changes nothing.
/// \param state the module's record
/// \param hModule the module's instance handle
/// \return 1; 0 when \p hModule is null, in which case the lists go back to
///         what they were before the module registered and \p state is
///         untouched
QUILLFORM_FRAMEWORK_API int AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE hModule);

/// \brief Ends the module's membership.
///
/// Deletes the CDynLinkLibrary registrations of \p state's module (every
/// registration when \p bAll is nonzero), after which CRuntimeClass::FromName()
/// no longer finds its classes, and clears bInitialized.
/// \param state the module's record
/// \param bAll nonzero: end every module's registration
QUILLFORM_FRAMEWORK_API void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, int bAll = 0);

/// \brief While one of these lives, the classes of its extension module
/// are known to the application.
///
/// A module creates one with new at load; AfxTermExtensionModule() deletes
/// it.
class QUILLFORM_FRAMEWORK_API CDynLinkLibrary : public CObject {
public:
    /// \brief Links the registration in at the head of the module state's
    /// library list.
    /// \param state the module's record, initialised
    /// \param bSystem kept in #m_bSystem; not otherwise read
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, int bSystem = 0);
    /// \brief Unlinks the registration.
    ~CDynLinkLibrary() override;
    /// \brief Returns #classCDynLinkLibrary.
    /// \return the record
    CRuntimeClass* GetRuntimeClass() const override;

    /// \brief The record: name "CDynLinkLibrary", no factory, base CObject.
    static CRuntimeClass classCDynLinkLibrary;

    HINSTANCE m_hModule;          ///< the module's instance handle
    CRuntimeClass* m_classList;   ///< the module's classes
    void* m_factoryList;          ///< the module's factories
    int m_bSystem;                ///< as given to the constructor
    CDynLinkLibrary* m_pNextDLL;  ///< the next registration, older
};

// ---------------------------------------------------------------------------
// Pointer list

/// \brief A doubly linked list of void*.
///
/// Nodes come from the framework's allocator in blocks of nBlockSize and are
/// recycled until RemoveAll() or destruction. The list never deletes what
/// its entries point to.
class QUILLFORM_FRAMEWORK_API CPtrList : public CObject {
public:
    /// \brief An empty list.
    /// \param nBlockSize nodes per allocated block; values below 1 count as 1
    explicit CPtrList(int nBlockSize = 10);
    /// \brief RemoveAll().
    ~CPtrList() override;

    /// \brief The number of entries.
    /// \return the count
    int GetCount() const { return m_nCount; }
    /// \brief Whether the list has no entries.
    /// \return true when empty
    bool IsEmpty() const { return m_nCount == 0; }

    /// \brief The head entry; the list must not be empty.
    /// \return a reference to the entry
    void*& GetHead() { return m_pNodeHead->data; }
    /// \brief The head entry; the list must not be empty.
    /// \return the entry
    void* GetHead() const { return m_pNodeHead->data; }
    /// \brief The tail entry; the list must not be empty.
    /// \return a reference to the entry
    void*& GetTail() { return m_pNodeTail->data; }
    /// \brief The tail entry; the list must not be empty.
    /// \return the entry
    void* GetTail() const { return m_pNodeTail->data; }

    /// \brief Where a walk from the head starts.
    /// \return the head's position; null for an empty list
    POSITION GetHeadPosition() const { return reinterpret_cast<POSITION>(m_pNodeHead); }
    /// \brief The tail's position.
    /// \return the position; null for an empty list
    POSITION GetTailPosition() const { return reinterpret_cast<POSITION>(m_pNodeTail); }

    /// \brief The entry at \p rPosition, moving \p rPosition on.
    /// \param rPosition a valid position of this list; becomes the next one
    ///        (null after the tail)
    /// \return a reference to the entry
    void*& GetNext(POSITION& rPosition)
    {
        CNode* node = reinterpret_cast<CNode*>(rPosition);
        rPosition = reinterpret_cast<POSITION>(node->pNext);
        return node->data;
    }
    /// \brief The entry at \p rPosition, moving \p rPosition on.
    /// \param rPosition a valid position of this list; becomes the next one
    ///        (null after the tail)
    /// \return the entry
    void* GetNext(POSITION& rPosition) const
    {
        const CNode* node = reinterpret_cast<const CNode*>(rPosition);
        rPosition = reinterpret_cast<POSITION>(node->pNext);
        return node->data;
    }

    /// \brief Appends an entry at the tail.
    /// \param newElement the entry
    /// \return its position; null, with the list unchanged, when no node
    ///         can be allocated
    POSITION AddTail(void* newElement);

    /// \brief Drops every entry (not what they point to) and releases the
    /// node blocks.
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
