#pragma once
// A durable queue of text records in the store's database (progress.db), for records that must
// reach a server even when the game is killed: each Append is committed before it returns, and an
// entry leaves only when its sender removes it (after the server said it has it).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct OutboxEntry {
    std::int64_t seq = 0;  // increasing in append order, never reused within one database
    std::string body;
};

class Outbox {
public:
    virtual ~Outbox() = default;

    // Committed before it returns; gives the entry's sequence number.
    virtual std::int64_t Append(const std::string& body) = 0;
    // Up to `limit` entries after `afterSeq`, oldest first.
    virtual std::vector<OutboxEntry> Oldest(std::size_t limit, std::int64_t afterSeq = 0) = 0;
    // Removes the entries with these sequence numbers, in one transaction.
    virtual void Remove(const std::vector<std::int64_t>& seqs) = 0;
    virtual std::size_t Size() = 0;
    // False once writes fail and entries are kept in memory only.
    virtual bool Persistent() const = 0;
};

// The outbox `name` (letters, digits, '_') in <dataDir>/progress.db, on a connection of its own, so
// the store's writes and the outbox's never wait on each other's statements. Open it after the
// store (which moves a damaged file aside). A file that cannot be written gives an outbox in memory
// after one logged error.
std::unique_ptr<Outbox> OpenOutbox(const std::filesystem::path& dataDir, const std::string& name);
std::unique_ptr<Outbox> MakeMemoryOutbox();

}  // namespace engine
