#pragma once

/// Absolute verse numbers of the standard numbering (1 to 31102 over the 66 books).
namespace StandardVerses {

inline constexpr int kGenesis1_1 = 1;
inline constexpr int kGenesis1_2 = 2;
inline constexpr int kGenesis2_4 = 35;
inline constexpr int kExodus6_3 = 1659;
inline constexpr int kPsalm3_1 = 13959;
inline constexpr int kPsalm119_1 = 15900;
inline constexpr int kMatthew1_1 = 23146;
inline constexpr int kMatthew5_3 = 23238;
inline constexpr int kJohn1_1 = 26046;
inline constexpr int kJohn3_16 = 26137;
inline constexpr int kRomans16_27 = 28364;

} // namespace StandardVerses
