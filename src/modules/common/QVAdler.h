#pragma once

#include <cstdint>

/// Advances a running Adler-32 value (sum A in the low, sum B in the high 16 bits) over `length`
/// bytes at `data`. Started from 1 this is the Adler-32 of RFC 1950; module header hashes start
/// from a seed of their own.
void AdlerUpdate(std::uint32_t& value, const void* data, std::uint32_t length);
