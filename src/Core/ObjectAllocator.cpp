/*
 * Hands out fixed-size objects from larger pages and takes them back for reuse. A page starts with
 * a link to the page made before it, followed by blocks of header, pad, object and pad with
 * alignment fill between them. Free objects form a list threaded through their own first bytes,
 * which Allocate pops and Free pushes, so the last one freed is the next one returned. Debug mode
 * adds byte patterns, headers, counters and checks on Free; plain mode sends Allocate and Free to
 * new[] and delete[] instead.
 */
#include "Core/ObjectAllocator.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
constexpr size_t kLinkSize = sizeof(void*);
constexpr size_t kLongHeaderFixedBytes = 7;
constexpr size_t kRecordHeaderSize = sizeof(MemBlockInfo*);

const char* const kPageMessage = "No system memory available when trying to allocate a new page.";
const char* const kPlainMessage = "Operator new failed when allocating";
const char* const kRecordMessage = "Operator new failed when allocating a new MemBlockInfo";

// Copied bytewise because with no alignment configured a link can sit at an address unfit for a
// pointer.
void* ReadLink(const unsigned char* at) {
  void* link;
  std::memcpy(&link, at, sizeof(link));
  return link;
}

void WriteLink(unsigned char* at, const void* link) { std::memcpy(at, &link, sizeof(link)); }

// Bytes to add to reach the next multiple of alignment: offset 13 with alignment 8 needs 8 - 5 =
// 3. The outer modulo turns a full 8 into 0 when the offset already fits; alignment 0 means no
// fill.
size_t FillTo(size_t offset, size_t alignment) {
  return alignment == 0 ? 0 : (alignment - offset % alignment) % alignment;
}

// The aligned operator delete must get the same alignment as the matching new, so both take it
// from here.
std::align_val_t PageAlignment(const ObjectAllocatorConfig& config) {
  return std::align_val_t(std::max<size_t>(config.alignment, alignof(std::max_align_t)));
}
}  // namespace

// Example with 8-byte links, objects of 16, no header, pads of 2, alignment 8 and 3 objects:
// leftFill is 6 (8 + 2 up to 16) and interFill is 4 (20 up to 24). Objects then start at 16, 40
// and 64, and the page takes 8 + 6 + 3 * 20 + 2 * 4 = 82 bytes. The last block has no fill after
// it.
ObjectAllocator::ObjectAllocator(size_t objectSize, const ObjectAllocatorConfig& config)
    : m_objectSize(objectSize), m_config(config) {
  const size_t header = m_config.header.size;
  const size_t pad = m_config.padBytes;
  m_config.leftFill = static_cast<uint32_t>(FillTo(kLinkSize + header + pad, m_config.alignment));
  m_config.interFill = static_cast<uint32_t>(FillTo(header + 2 * pad + m_objectSize, m_config.alignment));
  const size_t blocks = m_config.objectsPerPage;
  m_pageSize = kLinkSize + m_config.leftFill + blocks * (header + 2 * pad + m_objectSize) +
               (blocks > 0 ? blocks - 1 : 0) * m_config.interFill;
  AllocateNewPage();
}

ObjectAllocator::~ObjectAllocator() {
  while (m_pageList) {
    // The link is stored inside the page, so it has to be read before the page is released.
    unsigned char* older = static_cast<unsigned char*>(ReadLink(m_pageList));
    ::operator delete(m_pageList, PageAlignment(m_config));
    m_pageList = older;
  }
}

size_t ObjectAllocator::GetStride() const {
  return m_config.header.size + 2 * m_config.padBytes + m_objectSize + m_config.interFill;
}

size_t ObjectAllocator::GetFirstObjectOffset() const {
  return kLinkSize + m_config.leftFill + m_config.header.size + m_config.padBytes;
}

void ObjectAllocator::AllocateNewPage() {
  if (m_config.pageLimit != 0 && m_stats.pagesInUse == m_config.pageLimit)
    throw AllocatorExceptions(AllocatorExceptions::E_NO_PAGES, "No more pages available.");

  // The nothrow form lets a failure surface as E_NO_MEMORY rather than std::bad_alloc.
  auto* page = static_cast<unsigned char*>(::operator new(m_pageSize, PageAlignment(m_config), std::nothrow));
  if (!page) throw AllocatorExceptions(AllocatorExceptions::E_NO_MEMORY, kPageMessage);

  WriteLink(page, m_pageList);
  m_pageList = page;

  const size_t stride = GetStride();
  const size_t pad = m_config.padBytes;
  unsigned char* first = page + GetFirstObjectOffset();
  // Patterns go in before the free list is threaded, because the links overwrite the first bytes
  // of each object. Zeroed headers start the Long use count at 0 and the Record pointer at null.
  if (m_config.debug) {
    std::memset(page + kLinkSize, ALIGN_PATTERN, m_config.leftFill);
    for (uint32_t k = 0; k < m_config.objectsPerPage; ++k) {
      unsigned char* object = first + k * stride;
      std::memset(HeaderOf(object), 0x00, m_config.header.size);
      std::memset(object - pad, PAD_PATTERN, pad);
      std::memset(object, UNALLOCATED_PATTERN, m_objectSize);
      std::memset(object + m_objectSize, PAD_PATTERN, pad);
      if (k + 1 < m_config.objectsPerPage) std::memset(object + m_objectSize + pad, ALIGN_PATTERN, m_config.interFill);
    }
    m_stats.pagesInUse += 1;
    m_stats.freeObjects += m_config.objectsPerPage;
  }

  // Threaded from the last object to the first, so the highest address is handed out first.
  for (uint32_t k = 0; k < m_config.objectsPerPage; ++k) {
    unsigned char* object = first + k * stride;
    WriteLink(object, m_freeList);
    m_freeList = object;
  }
}

void* ObjectAllocator::Allocate() {
  // Plain mode leaves the page made by the constructor untouched.
  if (m_config.plainAllocation) {
    m_stats.objectsInUse += 1;
    m_stats.freeObjects -= 1;
    m_stats.allocations += 1;
    m_stats.allocationNumber += 1;
    auto* object = new (std::nothrow) unsigned char[m_objectSize];
    if (!object) throw AllocatorExceptions(AllocatorExceptions::E_NO_MEMORY, kPlainMessage);
    return object;
  }

  if (!m_freeList) AllocateNewPage();
  unsigned char* object = m_freeList;
  // The next link must be read before the pattern below overwrites it.
  m_freeList = static_cast<unsigned char*>(ReadLink(object));

  if (m_config.debug) {
    std::memset(object, ALLOCATED_PATTERN, m_objectSize);
    m_stats.objectsInUse += 1;
    m_stats.freeObjects -= 1;
    m_stats.allocations += 1;
    m_stats.allocationNumber += 1;
    // The header stores the allocation number, so the counter is raised first.
    WriteHeaderOnAllocate(object);
  }
  return object;
}

void* ObjectAllocator::AllocateZeroed() {
  // Out of line on purpose: the compiler may drop stores it sees right before a constructor runs.
  void* object = Allocate();
  std::memset(object, 0, m_objectSize);
  return object;
}

void ObjectAllocator::Free(void* pointer) {
  auto* object = static_cast<unsigned char*>(pointer);
  if (m_config.plainAllocation) {
    if (!object) return;
    m_stats.deallocations += 1;
    m_stats.objectsInUse -= 1;
    delete[] object;
    return;
  }

  if (m_config.debug) {
    m_stats.deallocations += 1;
    m_stats.freeObjects += 1;
    m_stats.objectsInUse -= 1;
  }

  unsigned char* page = FindPage(object);
  // A null pointer lies in no page and ends here too, whereas plain mode ignores it.
  if (!page) throw AllocatorExceptions(AllocatorExceptions::E_BAD_BOUNDARY, "Incorrect boundary passed.");

  // Outside debug mode only membership of a page is tested, so callers must pass exactly the
  // address Allocate returned.
  if (m_config.debug) {
    const unsigned char* first = page + GetFirstObjectOffset();
    const ptrdiff_t distance = object - first;
    // The negative case is tested before the unsigned cast. With a first object at 16 and a stride
    // of 24, offset 45 leaves 29 % 24 = 5 and is rejected. The later checks rely on a true object
    // start.
    if (distance < 0 || static_cast<size_t>(distance) % GetStride() != 0)
      throw AllocatorExceptions(AllocatorExceptions::E_BAD_BOUNDARY, "Incorrect boundary passed.");
    if (m_config.padBytes != 0 && !CheckPadding(object))
      throw AllocatorExceptions(AllocatorExceptions::E_CORRUPTED_BLOCK, "Block corrupted.");
    // The free-list link covers the first bytes of a freed object, so the byte right behind it is
    // the first to keep the pattern.
    if (object[kLinkSize] == FREED_PATTERN)
      throw AllocatorExceptions(AllocatorExceptions::E_MULTIPLE_FREE, "Trying to free an already freed object.");
    std::memset(object, FREED_PATTERN, m_objectSize);
    ResetHeaderOnFree(object);
  }

  WriteLink(object, m_freeList);
  m_freeList = object;
}

// With pads of 2 and objects of 16 this looks at bytes -1, -2, 16 and 17, which hold the pattern
// only if debug mode wrote it.
bool ObjectAllocator::CheckPadding(const void* pointer) const {
  const auto* object = static_cast<const unsigned char*>(pointer);
  for (uint32_t i = 1; i <= m_config.padBytes; ++i)
    if (object[-static_cast<ptrdiff_t>(i)] != PAD_PATTERN) return false;
  for (uint32_t i = 0; i < m_config.padBytes; ++i)
    if (object[m_objectSize + i] != PAD_PATTERN) return false;
  return true;
}

unsigned char* ObjectAllocator::FindPage(const unsigned char* address) const {
  // Compared as integers: the address may belong to no page at all.
  const auto target = reinterpret_cast<uintptr_t>(address);
  for (unsigned char* page = m_pageList; page; page = static_cast<unsigned char*>(ReadLink(page))) {
    const auto start = reinterpret_cast<uintptr_t>(page);
    if (target >= start && target < start + m_pageSize) return page;
  }
  return nullptr;
}

unsigned char* ObjectAllocator::HeaderOf(unsigned char* object) const {
  return object - m_config.padBytes - m_config.header.size;
}

void ObjectAllocator::WriteHeaderOnAllocate(unsigned char* object) {
  unsigned char* header = HeaderOf(object);
  const uint32_t number = m_stats.allocationNumber;
  switch (m_config.header.kind) {
    case HeaderLayout::Short:
      std::memcpy(header, &number, sizeof(number));
      header[4] = 1;
      break;
    case HeaderLayout::Long: {
      // The user's bytes come first, then seven fixed ones: use count at 0, allocation number at 2
      // to 5, in-use flag at 6.
      unsigned char* fixed = header + m_config.header.userBytes;
      fixed[0] = static_cast<unsigned char>(fixed[0] + 1);
      std::memcpy(fixed + 2, &number, sizeof(number));
      fixed[6] = 1;
      break;
    }
    case HeaderLayout::Record: {
      // The header holds just a pointer; the record lives on the heap until ResetHeaderOnFree
      // deletes it.
      auto* info = new (std::nothrow) MemBlockInfo;
      if (!info) throw AllocatorExceptions(AllocatorExceptions::E_NO_MEMORY, kRecordMessage);
      info->inUse = true;
      info->allocationNumber = number;
      std::memcpy(header, &info, sizeof(info));
      break;
    }
    default:
      break;
  }
}

void ObjectAllocator::ResetHeaderOnFree(unsigned char* object) {
  unsigned char* header = HeaderOf(object);
  switch (m_config.header.kind) {
    case HeaderLayout::Short:
      std::memset(header, 0, m_config.header.size);
      break;
    case HeaderLayout::Long:
      // Skipping two fixed bytes keeps the use count across frees, and the user's bytes stay as
      // well; only number and flag are cleared.
      std::memset(header + m_config.header.userBytes + 2, 0, kLongHeaderFixedBytes - 2);
      break;
    case HeaderLayout::Record: {
      MemBlockInfo* info;
      std::memcpy(&info, header, sizeof(info));
      if (info) {
        // The record owns its label, which therefore has to come from new[] or be null.
        delete[] info->label;
        delete info;
      }
      const MemBlockInfo* none = nullptr;
      std::memcpy(header, &none, kRecordHeaderSize);
      break;
    }
    default:
      break;
  }
}
