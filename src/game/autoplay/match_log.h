#pragma once
// Watches every match from its start to its outcome panel and keeps one record per decided match;
// ends the run once the wanted number has been decided. Lives across scene loads.
#include "engine/core/object.h"
#include "engine/core/singleton.h"

#include <string>
#include <vector>

class GameController;

struct MatchRecord {
    int mode = 0;
    int level = 0;
    int truck = 0;
    std::string outcome;  // "win" or "fail"
    int kills = 0;
    int target = 0;
    int coins_before = 0;
    int coins_after = 0;
    int stunts = 0;       // stunts run to their end
    int stunt_coins = 0;  // what the stunts' "+coins" counter paid
    double game_seconds = 0.0;
    // Game seconds the player's truck lay on its side or roof (or was being put back on its wheels).
    double seconds_on_side = 0.0;
    // Flag matches: the player's flags and place (1 = first); -1 and 0 in the other modes.
    int flags = -1;
    int rank = 0;
};

class MatchLog : public engine::Singleton<MatchLog> {
public:
    MatchLog() { dontDestroyOnLoad = true; }

    // 0: never end the run.
    int matchesToPlay = 0;

    const std::vector<MatchRecord>& Records() const { return m_records; }
    // The records as a JSON array.
    std::string RecordsJson() const;

    // The live log, if one was started.
    static MatchLog* Current() { return Instance(); }
    // A persistent log object (one per run).
    static MatchLog* Begin(int matchesToPlay);

protected:
    void Update() override;

private:
    void Track(GameController* gc);
    void Decide(const char* outcome);
    void QuitWhenSettled();

    engine::Ref<GameController> m_match;
    bool m_decided = false;
    bool m_quitPending = false;
    MatchRecord m_current;
    double m_startTime = 0.0;
    std::vector<MatchRecord> m_records;
};
