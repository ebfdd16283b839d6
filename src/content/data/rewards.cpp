// data/rewards.json: the daily calendar's days, the timed rewards and the watch-video store's offers.
#include "content/data/loaders.h"
#include "game/menus/supply_drops.h"

namespace content::detail {

// Appends to the days, timed rewards and video offers of `db` in file order. Nothing is cleared
// first, so a second call on the same `db` would add the entries again.
void LoadRewards(const Json& root, const std::string& rel, ContentDb& db) {
    ReadRoot(root, rel, [&](Reader& r) {
        r.Objects("daily", 1, [&](Reader& dr, size_t) {
            pkg::rewards::DailyRewardDay d;
            d.amount = dr.Int("amount", Limit::Between(0, 10000000));
            d.unit = dr.String("unit");
            d.picture = dr.String("picture");
            db.rewards.days.push_back(std::move(d));
        });
        r.Objects("timed", 0, [&](Reader& tr, size_t) {
            pkg::rewards::TimedRewardDef t;
            t.name = tr.String("name");
            t.prize = tr.String("prize");
            // The prize is compared with the game's own list, so an unknown name fails at load
            // with the accepted ones spelled out. The separator is left off while the list is
            // still empty, so the message does not start with a comma.
            if (!supply_drops::KnownPrize(t.prize)) {
                std::string list;
                for (const char* n : supply_drops::PrizeNames()) list += (list.empty() ? "" : ", ") + std::string(n);
                tr.Fail("prize", "must be one of " + list + "; got \"" + t.prize + "\"");
            }
            t.amount = tr.Int("amount", Limit::Between(1, 10000000));
            t.unit = tr.String("unit");
            // From one minute up to a week, 7 * 86400 = 604800 seconds.
            t.intervalSeconds = tr.Int("interval_seconds", Limit::Between(60, 7 * 86400));
            db.rewards.timed.push_back(std::move(t));
        });
        r.Objects("video_offers", 1, [&](Reader& vr, size_t) {
            ContentDb::VideoOffer o;
            o.videos = vr.Int("videos", Limit::Between(1, 100));
            o.coins = vr.Int("coins", Limit::Between(1, 10000000));
            db.videoOffers.push_back(o);
        });
    });
}

}  // namespace content::detail
