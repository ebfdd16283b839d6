/*
 * Worker threads and the calling thread draw file numbers from one shared counter, and each stores
 * the parsed root or the exception in the slot with that number. Get later finds the slot by path
 * and returns the root or throws the stored error.
 */
#include "content/data/parsed_files.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace content::detail {

ParsedFiles::ParsedFiles(const std::filesystem::path& dataDir, std::vector<std::string> rels)
    : m_rels(std::move(rels)), m_roots(m_rels.size()), m_errors(m_rels.size()) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add hands out each index once, so no two threads write the same slot and no lock
        // is needed.
        for (size_t i; (i = next.fetch_add(1)) < m_rels.size();) {
            try {
                m_roots[i] = ParseFile(dataDir, m_rels[i]);
            } catch (...) {
                // An exception leaving a thread's function would end the program.
                m_errors[i] = std::current_exception();
            }
        }
    };
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min<size_t>(cores, 8) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t k = 0; k < helpers && k + 1 < m_rels.size(); ++k) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
}

const Json& ParsedFiles::Get(const std::string& rel) const {
    const auto it = std::find(m_rels.begin(), m_rels.end(), rel);
    const size_t i = static_cast<size_t>(it - m_rels.begin());
    if (it == m_rels.end()) throw ContentError(rel, "", "not among the files being loaded");
    if (m_errors[i]) std::rethrow_exception(m_errors[i]);
    return m_roots[i];
}

}  // namespace content::detail
