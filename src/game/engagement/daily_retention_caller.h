#pragma once
// Schedules the four come-back reminders once per run of the app, counted from this start.
#include "engine/core/singleton.h"

class DailyRetentionCaller : public engine::Singleton<DailyRetentionCaller> {
public:
    DailyRetentionCaller() { dontDestroyOnLoad = true; }

protected:
    void Start() override;
};
