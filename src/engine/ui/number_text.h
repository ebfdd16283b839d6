#pragma once
// Numbers as the player reads them: one format for every coin amount, price and reward on screen.
#include <string>

namespace engine {

// 1234567 as "1,234,567"; -5000 as "-5,000".
std::string GroupedNumber(long long value);

}  // namespace engine
