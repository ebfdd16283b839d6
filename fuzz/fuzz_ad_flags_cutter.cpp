// Any bytes as the body of the ad-flags download: the brace cutter either refuses it with a reason
// or gives records that are true slices of the body, opening with '{' and closing with '}', within
// its limits; every record it gives then goes through the record reader.
#include "game/ads/ad_flags_records.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const ad_flags::Cut cut = ad_flags::CutRecords(body);
    if (!cut.ok) {
        if (cut.error.empty() || !cut.texts.empty()) std::abort();
        return 0;
    }
    if (cut.texts.size() != cut.indices.size() || cut.texts.size() > ad_flags::kMaxRecords) std::abort();
    const size_t wrapper = body.find('{');
    size_t bytes = 0;
    for (size_t k = 0; k < cut.texts.size(); ++k) {
        const int start = cut.indices[k].GetStartIndex(), end = cut.indices[k].GetEndIndex();
        if (start <= static_cast<int>(wrapper) || end < start || static_cast<size_t>(end) >= size) std::abort();
        if (k > 0 && (start <= cut.indices[k - 1].GetStartIndex() || end <= cut.indices[k - 1].GetEndIndex())) std::abort();
        const std::string& t = cut.texts[k];
        if (t != body.substr(static_cast<size_t>(start), static_cast<size_t>(end - start + 1))) std::abort();
        if (t.front() != '{' || t.back() != '}') std::abort();
        bytes += t.size();
        const ad_flags::ReadResult r = ad_flags::ReadRecord(t);
        if (r.record.has_value() == !r.error.empty()) std::abort();
    }
    if (bytes > ad_flags::kMaxRecordBytes) std::abort();
    return 0;
}
