#pragma once
// The ad gate and its two adapters, made once and kept across scene loads, so the switches the
// remote flags write are seen wherever ads are asked for.
namespace content {

void EnsureAdServices();

}  // namespace content
