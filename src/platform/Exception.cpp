#include "platform/Exception.h"

#include <utility>

Exception::Exception(QString message) : FMessage(std::move(message)), FWhat(FMessage.toUtf8())
{
}
