/*
 * Turns the outcome of mapping a module file into either an object with its size and time or an
 * exception that names the file, and words the error for a file changed while mapped.
 */
#include "modules/common/MappedFile.h"

#include "platform/Exception.h"

QString ChangedFileMessage(const QString& fileName)
{
    return QStringLiteral("The file %1 was changed by another program while it was open: restart the program "
                          "to read it again.")
        .arg(fileName);
}

TMappedFile::TMappedFile(const QString& fileName, bool exclusive) : FFileName(fileName), FExclusive(exclusive)
{
    // Both failures throw, so the constructor completes only with a mapping in place.
    switch (FMapping.Open(fileName, exclusive)) {
    case TReadOnlyFileMapping::TFailure::None:
        break;
    case TReadOnlyFileMapping::TFailure::Open:
        throw Exception(QStringLiteral("Failed to open %1 (%2)").arg(fileName, FMapping.ErrorText()));
    case TReadOnlyFileMapping::TFailure::Map:
        throw Exception(QStringLiteral("File mapping failed on %1 (%2)").arg(fileName, FMapping.ErrorText()));
    }
    FFileSize = std::uint32_t(FMapping.Size());
    if (const auto t = FMapping.ModifyTimeUnix())
        FFileModifyTime = DateTimeFromUnixSeconds(*t);
}

void TMappedFile::RaiseChanged() const
{
    throw Exception(ChangedFileMessage(FFileName));
}
