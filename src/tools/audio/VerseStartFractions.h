#pragma once

#include <vector>

class TQVBibleModule;

/// Share of a chapter's audio before its first verse is read (the chapter heading), and after its
/// last verse (closing silence), in recordings without verse timing.
inline constexpr double kAudioLeadFraction = 0.05;
inline constexpr double kAudioTailFraction = 0.015;

/// Estimated verse starts for recordings without verse timing, as fractions (0..1) of the
/// chapter's audio: a verse starts after the lead plus the share of the rest that the chapter's
/// earlier verses take in characters of plain text. Computed once from the Bible the program reads
/// chapters by (the KJV), when chapter audio is set up; read on the user-interface thread.
class TVerseStartFractions
{
public:
    /// Reads every verse of `Bible` once; verses without text count as empty, and a chapter without
    /// any text spreads its verses evenly.
    explicit TVerseStartFractions(const TQVBibleModule& Bible);

    /// The start fraction of absolute verse `Verse`; 0 outside the Bible's verses.
    float StartFraction(int Verse) const;

private:
    /// Item verse - 1.
    std::vector<float> FFractions;
};
