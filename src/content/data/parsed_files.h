#pragma once
// Parses a set of data/ files on a few worker threads at once (private to content/data). Parsing
// is most of the load time and the files are independent; the checks that follow run in order on
// the calling thread, so the first error reported is always the same one.
#include "content/data/json_reader.h"

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace content::detail {

class ParsedFiles {
public:
    // Returns once every file is parsed or has failed.
    ParsedFiles(const std::filesystem::path& dataDir, std::vector<std::string> rels);

    // The parsed root of `rel` (one of the files given); rethrows that file's error.
    const Json& Get(const std::string& rel) const;

private:
    std::vector<std::string> m_rels;
    std::vector<Json> m_roots;
    std::vector<std::exception_ptr> m_errors;
};

}  // namespace content::detail
