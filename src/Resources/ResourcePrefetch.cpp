/*
 * Worker threads claim job indices from one atomic counter and prepare the files without holding
 * the lock. Each stores its result and done flag under the mutex, and Take sleeps on that flag, so
 * one slow file holds up only the caller waiting for it.
 */
#include "Resources/ResourcePrefetch.h"

#include <algorithm>

ResourcePrefetch::ResourcePrefetch(std::vector<Job> jobs, unsigned workerCount)
    : m_jobs(std::move(jobs)), m_results(m_jobs.size()), m_done(m_jobs.size(), false) {
  // At least one thread, but no more than there are jobs: 8 workers for 3 jobs give 3.
  const size_t count = std::min<size_t>(std::max(1u, workerCount), std::max<size_t>(1, m_jobs.size()));
  for (size_t i = 0; i < count; ++i) m_workers.emplace_back([this] { Work(); });
}

ResourcePrefetch::~ResourcePrefetch() {
  m_stopping = true;
  for (std::thread& worker : m_workers) worker.join();
}

void ResourcePrefetch::Work() {
  for (size_t index = m_next++; index < m_jobs.size() && !m_stopping; index = m_next++) {
    const Job& job = m_jobs[index];
    std::unique_ptr<PreparedFile> result = job.importer ? job.importer->Prepare(job.path) : nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_results[index] = std::move(result);
    m_done[index] = true;
    m_finished.notify_all();
  }
}

std::unique_ptr<PreparedFile> ResourcePrefetch::Take(size_t index) {
  if (index >= m_jobs.size()) return nullptr;
  std::unique_lock<std::mutex> lock(m_mutex);
  m_finished.wait(lock, [&] { return m_done[index]; });
  return std::move(m_results[index]);
}
