// data/inventory.json: one pack per consumable, with its size and coin price.
#include "content/data/loaders.h"

namespace content::detail {

namespace {

// Serves twice: to turn names into values and as the list of packs that must exist. A consumable
// added here therefore becomes mandatory in the file.
constexpr std::pair<const char*, Consumable> kConsumables[] = {{"health", Consumable::Health},
                                                               {"missiles", Consumable::Missiles},
                                                               {"bullets", Consumable::Bullets},
                                                               {"nitro", Consumable::Nitro}};

}  // namespace

std::vector<InventoryPackDef> LoadInventory(const Json& root, const std::string& rel) {
    std::vector<InventoryPackDef> packs;
    ReadRoot(root, rel, [&](Reader& r) {
        // No minimum count is set because the loop after it finds what is missing and names it. An
        // empty list fails there with "health", the first in the table.
        r.Objects("packs", 0, [&](Reader& pr, size_t) {
            InventoryPackDef p;
            p.consumable = pr.Enum<Consumable>("consumable", kConsumables);
            for (const auto& o : packs)
                if (o.consumable == p.consumable) pr.Fail("consumable", "a second pack of the same consumable");
            p.name = pr.String("name");
            p.amount = pr.Int("amount", Limit::Between(1, 10000));
            p.price = pr.Int("price", Limit::Between(1, 100000000));
            packs.push_back(std::move(p));
        });
        // Together with the duplicate test above, this leaves exactly one pack for each entry of
        // the table, in the order of the file.
        for (const auto& [name, c] : kConsumables) {
            bool found = false;
            for (const auto& p : packs) found = found || p.consumable == c;
            if (!found) r.Fail("packs", std::string("no pack of \"") + name + "\"");
        }
    });
    return packs;
}

}  // namespace content::detail
