/*
 * Tests verses against ranges, and finds a module's build type by hashing its header from each
 * type's seed until one gives the stored hash.
 */
#include "modules/common/QVModuleCommonTypes.h"

#include "modules/common/QVAdler.h"

#include <algorithm>

bool VerseInRanges(int verse, const TVerseRangeList& ranges)
{
    // The ranges may overlap and come in any order; an empty list holds no verse.
    return std::any_of(ranges.begin(), ranges.end(),
                       [verse](const TVerseRange& r) { return r.First <= verse && verse <= r.Last; });
}

std::uint32_t HashSeedOf(TModuleBuildType type)
{
    switch (type) {
    case TModuleBuildType::mbtOfficial:
        return kHashSeedOfficial;
    case TModuleBuildType::mbtUserModule:
        return kHashSeedUserModule;
    case TModuleBuildType::mbtUserBuild:
        return kHashSeedUserBuild;
    }
    return kHashSeedOfficial;
}

std::uint32_t ComputeModuleHash(TModuleBuildType type, const void* header, std::uint32_t length)
{
    std::uint32_t value = HashSeedOf(type);
    AdlerUpdate(value, header, length);
    return value;
}

std::optional<TModuleBuildType> MatchModuleHash(const void* header, std::uint32_t length, std::uint32_t storedHash)
{
    // At most one type can match: the seeds' low halves differ, and the same bytes shift them
    // equally modulo 65521.
    for (TModuleBuildType type :
         {TModuleBuildType::mbtOfficial, TModuleBuildType::mbtUserModule, TModuleBuildType::mbtUserBuild})
        if (ComputeModuleHash(type, header, length) == storedHash)
            return type;
    return std::nullopt;
}
