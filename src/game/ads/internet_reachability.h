#pragma once
// "Internet reachable": the device reports a carrier-data or local-area connection. No server is
// contacted. Tests pin the answer, since the machine running them may have any network; the pin
// belongs to the running engine.
#include <optional>

struct InternetReachability {
    static bool IsReachable();
    // nullopt: ask the device again.
    static void OverrideForTests(std::optional<bool> reachable);
};
