// SPDX-License-Identifier: MIT
// The pointer list, with nodes handed out from blocks.
#include <new>

#include "quillform/framework.h"

// Keeps pointers in a doubly linked list whose nodes come from a free list, refilled a block at a
// time. A block size below 1 becomes 1, since an empty block would leave AddTail no node to take.
CPtrList::CPtrList(int nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 1) {}

CPtrList::~CPtrList() { RemoveAll(); }

POSITION CPtrList::AddTail(void* newElement)
{
    if (m_pNodeFree == nullptr) {
        // One block: its link, then m_nBlockSize nodes, all put on the free list.
        const std::size_t n = static_cast<std::size_t>(m_nBlockSize);
        void* raw = AfxAllocMemory(sizeof(CBlock) + n * sizeof(CNode));
        // Nothing has been changed yet, so a failed allocation leaves the list as it was.
        if (raw == nullptr) return nullptr;
        CBlock* block = new (raw) CBlock{m_pBlocks};
        m_pBlocks = block;
        char* first = static_cast<char*>(raw) + sizeof(CBlock);
        // Built from last to first, so nodes are handed out in address order: with n = 3, node 0
        // ends up at the head.
        for (std::size_t i = n; i-- > 0;)
            m_pNodeFree = new (first + i * sizeof(CNode)) CNode{m_pNodeFree, nullptr, nullptr};
    }

    CNode* node = m_pNodeFree;
    m_pNodeFree = node->pNext;
    node->pPrev = m_pNodeTail;
    node->pNext = nullptr;
    node->data = newElement;
    if (m_pNodeTail != nullptr)
        m_pNodeTail->pNext = node;
    else
        m_pNodeHead = node;
    m_pNodeTail = node;
    ++m_nCount;
    return reinterpret_cast<POSITION>(node);
}

void CPtrList::RemoveAll()
{
    // Freeing the blocks frees every node, so earlier POSITION values become invalid; the elements
    // pointed to are not deleted.
    while (m_pBlocks != nullptr) {
        CBlock* next = m_pBlocks->pNext;
        ::operator delete(m_pBlocks);
        m_pBlocks = next;
    }
    m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
    m_nCount = 0;
}
