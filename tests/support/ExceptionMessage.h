#pragma once

#include "platform/Exception.h"

#include <QString>

/// The message of the Exception `f` raises, "<no exception>" when it raises none.
template <class F>
QString MessageOf(F&& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}
