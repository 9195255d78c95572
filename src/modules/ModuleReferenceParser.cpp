#include "modules/ModuleReferenceParser.h"

#include "platform/Exception.h"

#include <atomic>

namespace {

std::atomic<TReferenceParser*> InstalledParser{nullptr};

} // namespace

void SetReferenceParser(TReferenceParser* parser)
{
    InstalledParser = parser;
}

TReferenceParser& ReferenceParser()
{
    TReferenceParser* parser = InstalledParser;
    if (!parser)
        throw Exception(QStringLiteral("No scripture reference parser is installed."));
    return *parser;
}
