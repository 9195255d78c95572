#include "platform/Exception.h"

#include <system_error>
#include <utility>

Exception::Exception(QString message) : FMessage(std::move(message)), FWhat(FMessage.toUtf8())
{
}

QString SystemErrorText(int errorNumber)
{
    // The generic category gives strerror's text without strerror's shared buffer.
    return QString::fromStdString(std::generic_category().message(errorNumber));
}

QString ErrorNumberText(int errorNumber)
{
    return QString::number(errorNumber) + QStringLiteral(": ") + SystemErrorText(errorNumber);
}
