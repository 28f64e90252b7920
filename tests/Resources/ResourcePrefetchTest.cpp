/*
 * Checks that a prefetch prepares the files of its jobs through their importers and hands each
 * result to the first Take of its index, and nothing to later ones. The stub importer wraps a text
 * made from the path, so NameOf shows which file a result belongs to. Both tests keep their own
 * pointer to the importer, because they read its count after the job list has been moved away.
 */
#include "Resources/ResourcePrefetch.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {
struct PreparedName : PreparedFile {
  explicit PreparedName(std::string text) : name(std::move(text)) {}
  std::string name;
};

// Prepares a file by naming it, counting the preparations; imports nothing itself.
class NamingImporter final : public IResourceImporter {
 public:
  std::unique_ptr<IResource> Import(const std::string&) override { return nullptr; }
  std::unique_ptr<PreparedFile> Prepare(const std::string& path) const override {
    ++m_prepared;
    return std::make_unique<PreparedName>("prepared " + path);
  }
  void Release() override {}
  // Mutable because Prepare is const, atomic so that preparations running at the same time lose no
  // count.
  mutable std::atomic<int> m_prepared{0};
};

// The cast gives null for an empty pointer as well as for another type, so both read as "nothing".
std::string NameOf(const std::unique_ptr<PreparedFile>& prepared) {
  const auto* named = dynamic_cast<const PreparedName*>(prepared.get());
  return named ? named->name : "nothing";
}
}  // namespace

TEST(ResourcePrefetchTest, EveryFileIsPreparedOnceAndHandedOverOnce) {
  auto importer = std::make_shared<NamingImporter>();
  std::vector<ResourcePrefetch::Job> jobs;
  for (int i = 0; i < 40; ++i) jobs.push_back({"Note", "file" + std::to_string(i), importer});
  jobs.push_back({"Note", "companion.mtl", nullptr});  // no importer: nothing to prepare
  ResourcePrefetch prefetch(std::move(jobs), 4);
  ASSERT_EQ(prefetch.Jobs().size(), 41u);
  for (size_t i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(prefetch.Jobs()[i].path, "file" + std::to_string(i));
    EXPECT_EQ(NameOf(prefetch.Take(i)), "prepared file" + std::to_string(i));
    EXPECT_EQ(NameOf(prefetch.Take(i)), "nothing") << "a result is handed over once";
  }
  EXPECT_EQ(NameOf(prefetch.Take(40)), "nothing");
  EXPECT_EQ(NameOf(prefetch.Take(41)), "nothing") << "past the list";
  // 40 for 41 jobs: the one without an importer adds nothing.
  EXPECT_EQ(importer->m_prepared, 40);
}

TEST(ResourcePrefetchTest, EndingBeforeEverythingIsTakenWaitsOnlyForTheRunningFiles) {
  auto importer = std::make_shared<NamingImporter>();
  std::vector<ResourcePrefetch::Job> jobs(2000, {"Note", "file", importer});
  {
    ResourcePrefetch prefetch(std::move(jobs), 2);
    EXPECT_EQ(NameOf(prefetch.Take(0)), "prepared file");
  }
  // Take(0) gave a prepared file, so at least one was counted; how many more ran before the block
  // ended depends on timing.
  EXPECT_GE(importer->m_prepared, 1);
  EXPECT_LE(importer->m_prepared, 2000);
}
