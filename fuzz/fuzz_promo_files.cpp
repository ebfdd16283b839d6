// Any bytes as each of the three promotion files (links, names, house ad). The reader gives a
// record or a short reason, never both missing; whatever it keeps is valid UTF-8 without control
// characters, names and descriptions fit their caps, links are http or https, and tidying a kept
// text again changes nothing.
#include "game/promo/promo_records.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

void CheckText(const std::string& s, size_t max) {
    const promo_files::Utf8Text again = promo_files::ToUtf8(s);
    if (!again.note.empty() || again.text != s) std::abort();  // not valid UTF-8
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) std::abort();
    if (CodePoints(s) > max) std::abort();
    if (promo_files::CleanText(s, max) != s) std::abort();
}

void CheckLink(const std::string& s) {
    if (!s.empty() && !promo_files::IsPromoLink(s)) std::abort();
}

template <class R>
void CheckRead(const promo_files::Read<R>& r) {
    if (r.ok == !r.error.empty() || r.error.size() > 300) std::abort();
    if (r.notes.size() > 16) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const promo_files::Utf8Text text = promo_files::ToUtf8(body);
    if (promo_files::ToUtf8(text.text).note.size()) std::abort();

    const auto links = promo_files::ReadCredentials(body);
    CheckRead(links);
    for (const std::string* l : {&links.record.Gameurl1, &links.record.Gameurl2, &links.record.Gameurl3,
                                 &links.record.Gameurl4})
        CheckLink(*l);

    const auto names = promo_files::ReadNamesAndDescription(body);
    CheckRead(names);
    const NamesAndDescription& n = names.record;
    for (const std::string* s : {&n.GameName1, &n.GameName2, &n.GameName3, &n.GameName4})
        CheckText(*s, promo_files::kMaxNameChars);
    for (const std::string* s : {&n.GameDesc1, &n.GameDesc2, &n.GameDesc3, &n.GameDesc4})
        CheckText(*s, promo_files::kMaxDescriptionChars);

    const auto house = promo_files::ReadChartBoostCredentials(body);
    CheckRead(house);
    CheckLink(house.record.Gameurl1);
    CheckLink(house.record.Gameurl2);
    CheckText(house.record.FirstGameBundleID, promo_files::kMaxLinkChars + 1);
    return 0;
}
