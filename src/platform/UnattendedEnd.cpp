/*
 * Holds one process-wide flag and a writer to standard error; neither function looks at the other,
 * so a caller tests the flag itself.
 */
#include "platform/UnattendedEnd.h"

#include <QString>

#include <cstdio>

namespace {

bool gUnattendedEnd = false;

} // namespace

void SetUnattendedEnd(bool On)
{
    gUnattendedEnd = On;
}

bool UnattendedEnd()
{
    return gUnattendedEnd;
}

void ReportUnattended(const QString& Text)
{
    QString line = Text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "Orrindel: %s\n", qUtf8Printable(line));
    std::fflush(stderr);
}
