#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Resources/IResourceImporter.h"

// Reads and decodes a list of files on worker threads (IResourceImporter::Prepare), in list order, while the
// main thread goes on; the main thread then takes each file's result in turn and finishes the import itself.
class ResourcePrefetch {
 public:
  // One file to prepare; a null importer means there is nothing to prepare for it.
  struct Job {
    std::string typeName;
    std::string path;
    std::shared_ptr<IResourceImporter> importer;
  };

  // Starts workerCount threads (at least one) preparing the jobs.
  ResourcePrefetch(std::vector<Job> jobs, unsigned workerCount);
  // Skips the jobs not yet started and waits for the running ones.
  ~ResourcePrefetch();
  ResourcePrefetch(const ResourcePrefetch&) = delete;
  ResourcePrefetch& operator=(const ResourcePrefetch&) = delete;

  // The files, in the order they are prepared.
  const std::vector<Job>& Jobs() const { return m_jobs; }
  // Waits until job index is prepared and hands its result over (once; null afterwards or when the importer
  // prepared nothing).
  std::unique_ptr<PreparedFile> Take(size_t index);

 private:
  void Work();

  std::vector<Job> m_jobs;
  std::vector<std::unique_ptr<PreparedFile>> m_results;
  std::vector<bool> m_done;
  std::mutex m_mutex;
  std::condition_variable m_finished;
  std::atomic<size_t> m_next{0};
  std::atomic<bool> m_stopping{false};
  std::vector<std::thread> m_workers;
};
