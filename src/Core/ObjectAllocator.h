#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The pool's one error type, thrown by value.
class AllocatorExceptions {
 public:
  enum Code : int32_t {
    E_NO_MEMORY = 0,
    E_NO_PAGES = 1,
    E_BAD_BOUNDARY = 2,
    E_MULTIPLE_FREE = 3,
    E_CORRUPTED_BLOCK = 4,
  };

  AllocatorExceptions(int32_t code, std::string message) : m_code(code), m_message(std::move(message)) {}
  virtual ~AllocatorExceptions() = default;

  // The message text of the error.
  virtual const char* What() const { return m_message.c_str(); }
  // The error code (see Code).
  int32_t GetCode() const { return m_code; }

 private:
  int32_t m_code;
  std::string m_message;
};

// Layout of the header in front of every block.
struct HeaderLayout {
  enum Kind : uint32_t { None = 0, Short = 1, Long = 2, Record = 3 };

  uint32_t kind = None;
  uint64_t size = 0;       // header bytes in front of every block
  uint64_t userBytes = 0;  // leading bytes of a long header that belong to the pool's user
};

// The record a record header points to.
struct MemBlockInfo {
  bool inUse = false;
  char* label = nullptr;  // owned by the record
  uint32_t allocationNumber = 0;
};

// How a pool lays out and checks its pages.
struct ObjectAllocatorConfig {
  uint32_t objectsPerPage = 4;
  uint32_t padBytes = 0;
  uint32_t pageLimit = 0;  // 0: no limit (counted in debug mode only)
  HeaderLayout header;
  bool plainAllocation = false;  // every object straight from the general heap
  bool debug = false;            // fill patterns, counters, headers and the extra checks of Free
  uint32_t alignment = 0;        // 0: none; otherwise every object starts on a multiple of it
  uint32_t leftFill = 0;         // computed by the pool
  uint32_t interFill = 0;        // computed by the pool
};

// Counters of a pool; in pool mode they move only in debug mode.
struct ObjectAllocatorStats {
  uint32_t objectsInUse = 0;
  uint32_t allocations = 0;
  uint32_t allocationNumber = 0;
  uint32_t deallocations = 0;
  uint32_t pagesInUse = 0;
  uint32_t freeObjects = 0;
};

// A pool of equal-sized raw memory slots carved out of pages: an 8-byte link to the previous page,
// then the blocks. Freed slots are handed out again last freed, first out.
class ObjectAllocator {
 public:
  static constexpr unsigned char UNALLOCATED_PATTERN = 0xAA;
  static constexpr unsigned char ALLOCATED_PATTERN = 0xBB;
  static constexpr unsigned char FREED_PATTERN = 0xCC;
  static constexpr unsigned char PAD_PATTERN = 0xDD;
  static constexpr unsigned char ALIGN_PATTERN = 0xEE;

  // Builds the pool and adds its first page; throws code 0 when the heap refuses.
  ObjectAllocator(size_t objectSize, const ObjectAllocatorConfig& config);
  // Releases every page, newest first, without destructing objects still in them.
  ~ObjectAllocator();
  ObjectAllocator(const ObjectAllocator&) = delete;
  ObjectAllocator& operator=(const ObjectAllocator&) = delete;

  // Memory for one object (not constructed); throws code 0 or 1.
  void* Allocate();
  // As Allocate, with every byte of the object zero (so members a constructor leaves alone start at 0).
  void* AllocateZeroed();
  // Takes back memory this pool handed out (already destructed); throws code 2, 3 or 4.
  void Free(void* object);
  // Adds a page to the pool; throws code 0 or 1.
  void AllocateNewPage();
  // True when every pad byte around the object still holds its pattern.
  bool CheckPadding(const void* object) const;

  // The newest page (its first 8 bytes link to the one made before it), null when none.
  const void* GetPageList() const { return m_pageList; }
  // The next slot Allocate hands out, null when the free list is empty.
  const void* GetFreeList() const { return m_freeList; }
  // Bytes of one page.
  size_t GetPageSize() const { return m_pageSize; }
  // Bytes from one block to the next.
  size_t GetStride() const;
  // Offset of object 0 from the start of its page.
  size_t GetFirstObjectOffset() const;
  // The configuration with the fills computed.
  const ObjectAllocatorConfig& GetConfig() const { return m_config; }
  // The counters.
  const ObjectAllocatorStats& GetStats() const { return m_stats; }

 private:
  unsigned char* FindPage(const unsigned char* address) const;
  unsigned char* HeaderOf(unsigned char* object) const;
  void WriteHeaderOnAllocate(unsigned char* object);
  void ResetHeaderOnFree(unsigned char* object);

  size_t m_objectSize;
  size_t m_pageSize = 0;
  ObjectAllocatorStats m_stats;
  ObjectAllocatorConfig m_config;
  unsigned char* m_pageList = nullptr;
  unsigned char* m_freeList = nullptr;
};
