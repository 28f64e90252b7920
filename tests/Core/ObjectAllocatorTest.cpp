/*
 * Checks ObjectAllocator through raw addresses and bytes: the page layout, the order in which
 * objects are handed out and reused, the errors thrown by Free and Allocate, and the fill patterns
 * of debug mode. Each test builds its own pool from a small configuration and reads the page at
 * the head of the pool's list. The offsets assume 8-byte pointers and four objects per page, the
 * default that the tests do not change.
 */
#include "Core/ObjectAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
constexpr size_t kObjectSize = 24;

ObjectAllocatorConfig FactoryConfig() { return ObjectAllocatorConfig{}; }

ObjectAllocatorConfig DebugConfig(uint32_t padBytes = 0) {
  ObjectAllocatorConfig config;
  config.debug = true;
  config.padBytes = padBytes;
  return config;
}

const unsigned char* Page(const ObjectAllocator& pool) { return static_cast<const unsigned char*>(pool.GetPageList()); }

// Skips whatever precedes the first object, then k whole strides; headers, pads and gaps are part
// of the stride.
const unsigned char* ObjectAt(const ObjectAllocator& pool, const unsigned char* page, size_t k) {
  return page + pool.GetFirstObjectOffset() + k * pool.GetStride();
}

// Turns a throwing Free into a value that a case table can compare; -1 means that nothing was
// thrown.
int32_t CodeOf(ObjectAllocator& pool, void* object) {
  try {
    pool.Free(object);
  } catch (const AllocatorExceptions& error) {
    return error.GetCode();
  }
  return -1;
}

bool AllBytes(const unsigned char* at, size_t count, unsigned char value) {
  for (size_t i = 0; i < count; ++i)
    if (at[i] != value) return false;
  return true;
}
}  // namespace

TEST(ObjectAllocator, FactoryPageIsLinkThenFourObjectsHandedOutFromTheTop) {
  ObjectAllocator pool(kObjectSize, FactoryConfig());
  // 8 + 4 * 24 = 104 bytes, with objects at offsets 8, 32, 56 and 80. They are handed out as 80,
  // 56, 32, 8.
  EXPECT_EQ(pool.GetPageSize(), 8 + 4 * kObjectSize);
  // Read before the first Allocate: the constructor has already made a page.
  const unsigned char* first = Page(pool);
  for (size_t k : {3, 2, 1, 0}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(pool.Allocate(), first + 8 + k * kObjectSize);
  }
  // The first page is used up, so this call must add one, which becomes the new head of the list.
  void* fifth = pool.Allocate();
  const unsigned char* second = Page(pool);
  EXPECT_NE(second, first);
  EXPECT_EQ(fifth, second + 8 + 3 * kObjectSize);
  void* link;
  std::memcpy(&link, second, sizeof(link));
  EXPECT_EQ(link, first) << "the new page links to the one made before it";
}

TEST(ObjectAllocator, LastFreedIsFirstReused) {
  ObjectAllocator pool(kObjectSize, FactoryConfig());
  void* a = pool.Allocate();
  void* b = pool.Allocate();
  // The free list works as a stack: a goes in first, then b on top, so b comes out before a.
  pool.Free(a);
  pool.Free(b);
  EXPECT_EQ(pool.Allocate(), b);
  EXPECT_EQ(pool.Allocate(), a);
}

TEST(ObjectAllocator, ForeignPointerIsIncorrectBoundaryInBothModes) {
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    ObjectAllocatorConfig config;
    config.debug = debug;
    ObjectAllocator pool(kObjectSize, config);
    // An array on the stack lies in no page of the pool, so its address can match no object.
    unsigned char elsewhere[kObjectSize] = {};
    try {
      pool.Free(elsewhere);
      ADD_FAILURE() << "no error";
    } catch (const AllocatorExceptions& error) {
      EXPECT_EQ(error.GetCode(), AllocatorExceptions::E_BAD_BOUNDARY);
      EXPECT_STREQ(error.What(), "Incorrect boundary passed.");
    }
  }
}

TEST(ObjectAllocator, DebugChecksOnFree) {
  struct Case {
    const char* name;
    uint32_t padBytes;
    // Damages the object (or returns another pointer to free) after one clean free/alloc cycle.
    unsigned char* (*spoil)(ObjectAllocator& pool, unsigned char* object);
    int32_t expectedCode;
  };
  const Case cases[] = {
      {"double free", 0,
       [](ObjectAllocator& pool, unsigned char* object) {
         // This first release is valid; the error is expected from the second one, made by CodeOf.
         pool.Free(object);
         return object;
       },
       AllocatorExceptions::E_MULTIPLE_FREE},
      {"address off the stride", 0, [](ObjectAllocator&, unsigned char* object) { return object + 4; },
       AllocatorExceptions::E_BAD_BOUNDARY},
      {"first leading pad byte", 4,
       [](ObjectAllocator&, unsigned char* object) {
         // With 4 pad bytes the leading pad covers object[-4] to object[-1], so this is its outer
         // edge.
         object[-4] = 0;
         return object;
       },
       AllocatorExceptions::E_CORRUPTED_BLOCK},
      {"last trailing pad byte", 4,
       [](ObjectAllocator&, unsigned char* object) {
         // The trailing pad covers bytes 24 to 27, so index 24 + 3 is its last byte.
         object[kObjectSize + 3] = 0;
         return object;
       },
       AllocatorExceptions::E_CORRUPTED_BLOCK},
      {"sound object", 4, [](ObjectAllocator&, unsigned char* object) { return object; }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectAllocator pool(kObjectSize, DebugConfig(c.padBytes));
    auto* object = static_cast<unsigned char*>(pool.Allocate());
    unsigned char* toFree = c.spoil(pool, object);
    EXPECT_EQ(CodeOf(pool, toFree), c.expectedCode);
  }
}

TEST(ObjectAllocator, PageLimitAppliesOnlyInDebugMode) {
  ObjectAllocatorConfig config = DebugConfig();
  config.pageLimit = 1;
  ObjectAllocator limited(kObjectSize, config);
  // Four objects fill the single page allowed; the next request would need a second one.
  for (int i = 0; i < 4; ++i) limited.Allocate();
  try {
    limited.Allocate();
    ADD_FAILURE() << "no error";
  } catch (const AllocatorExceptions& error) {
    EXPECT_EQ(error.GetCode(), AllocatorExceptions::E_NO_PAGES);
    EXPECT_STREQ(error.What(), "No more pages available.");
  }

  config.debug = false;
  ObjectAllocator unlimited(kObjectSize, config);
  // Nine objects take three pages (4 + 4 + 1), although the limit of 1 is still set in the
  // configuration.
  for (int i = 0; i < 9; ++i) EXPECT_NO_THROW(unlimited.Allocate());
}

TEST(ObjectAllocator, DebugFillPatterns) {
  ObjectAllocatorConfig config = DebugConfig(2);
  // Around each object lie a 5-byte header, a 2-byte pad, 24 bytes of object and a 2-byte pad, 33
  // bytes in all. Alignment to 16 needs a gap after them, which brings the stride to a multiple of
  // 16.
  config.header = {HeaderLayout::Short, 5, 0};
  config.alignment = 16;
  ObjectAllocator pool(kObjectSize, config);
  // Read back from the pool, because the left and inter fill sizes are worked out by it and not
  // set here.
  const ObjectAllocatorConfig& laidOut = pool.GetConfig();
  const unsigned char* page = Page(pool);
  EXPECT_TRUE(AllBytes(page + 8, laidOut.leftFill, 0xEE));
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const unsigned char* object = ObjectAt(pool, page, k);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % 16, 0u);
    EXPECT_TRUE(AllBytes(object - 2 - 5, 5, 0x00));
    EXPECT_TRUE(AllBytes(object - 2, 2, 0xDD));
    EXPECT_TRUE(AllBytes(object + 8, kObjectSize - 8, 0xAA));
    EXPECT_TRUE(AllBytes(object + kObjectSize, 2, 0xDD));
    // The last object of a page has no neighbour, so no gap follows it.
    if (k < 3) {
      EXPECT_TRUE(AllBytes(object + kObjectSize + 2, laidOut.interFill, 0xEE));
    }
  }

  auto* object = static_cast<unsigned char*>(pool.Allocate());
  EXPECT_TRUE(AllBytes(object, kObjectSize, 0xBB));
  uint32_t number;
  // Copied out because the header starts 7 bytes before a 16-byte boundary, an odd address that
  // must not be read as an integer directly.
  std::memcpy(&number, object - 2 - 5, sizeof(number));
  EXPECT_EQ(number, 1u);
  // The header spans object[-7] to object[-3]: four bytes of allocation number, then this flag.
  EXPECT_EQ(object[-2 - 1], 1) << "in-use flag";

  pool.Free(object);
  EXPECT_TRUE(AllBytes(object + 8, kObjectSize - 8, 0xCC));
  EXPECT_TRUE(AllBytes(object - 2 - 5, 5, 0x00));
}

TEST(ObjectAllocator, RecordHeadersAreMadeAndReleased) {
  ObjectAllocatorConfig config = DebugConfig();
  config.header = {HeaderLayout::Record, sizeof(MemBlockInfo*), 0};
  ObjectAllocator pool(kObjectSize, config);
  auto* object = static_cast<unsigned char*>(pool.Allocate());
  MemBlockInfo* info;
  // There are no pad bytes in this pool, so the pointer to the record lies directly before the
  // object.
  std::memcpy(&info, object - sizeof(info), sizeof(info));
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->inUse);
  EXPECT_EQ(info->allocationNumber, 1u);
  pool.Free(object);  // the sanitizer suite catches a record that is not released
  // The page still belongs to the pool after Free, so its header can be read; the pointer must
  // have been cleared.
  std::memcpy(&info, object - sizeof(info), sizeof(info));
  EXPECT_EQ(info, nullptr);
}

TEST(ObjectAllocator, PlainAllocationUsesTheHeap) {
  ObjectAllocatorConfig config;
  config.plainAllocation = true;
  ObjectAllocator pool(kObjectSize, config);
  const void* page = pool.GetPageList();
  std::vector<void*> objects;
  // Six is more than one page holds, so a pool that used its pages would have had to add one.
  for (int i = 0; i < 6; ++i) objects.push_back(pool.Allocate());
  EXPECT_EQ(pool.GetPageList(), page) << "no page is added for objects";
  EXPECT_EQ(pool.GetStats().allocations, 6u);
  for (void* object : objects) pool.Free(object);
  EXPECT_NO_THROW(pool.Free(nullptr));
  // Still 6: releasing null is accepted but not counted.
  EXPECT_EQ(pool.GetStats().deallocations, 6u);
}

TEST(ObjectAllocator, AlignmentPlacesEveryObjectOnItsBoundary) {
  ObjectAllocatorConfig config;
  config.alignment = 32;
  ObjectAllocator pool(40, config);
  // Nine objects reach a third page, so the check covers the start of new pages as well as the
  // stride.
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pool.Allocate()) % 32, 0u);
  }
}
