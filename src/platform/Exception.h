#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

/// Base of every exception the program raises on purpose: it carries the message text that the
/// user interface shows in a message box. Subclasses add nothing but their type, so that callers
/// can tell failures apart (declare them with ORRINDEL_DECLARE_EXCEPTION).
class Exception : public std::exception
{
public:
    explicit Exception(QString message);

    const QString& Message() const noexcept { return FMessage; }
    /// UTF-8 copy of the message for code that only knows std::exception.
    const char* what() const noexcept override { return FWhat.constData(); }

private:
    QString FMessage;
    QByteArray FWhat;
};

/// Declares `Name` deriving from `Base` with the base's constructors.
#define ORRINDEL_DECLARE_EXCEPTION(Name, Base)                                                           \
    class Name : public Base                                                                             \
    {                                                                                                    \
    public:                                                                                              \
        using Base::Base;                                                                                \
    };

/// Raised by the string list for index, duplicate and sorted-list violations.
ORRINDEL_DECLARE_EXCEPTION(EStringListError, Exception)

/// The system's own words for error number `errorNumber` (an errno value), such as "Permission
/// denied" or "No space left on device". Safe on any thread. Every message about a failed file
/// operation takes its reason from here (or from the Qt file object that saw the failure).
QString SystemErrorText(int errorNumber);
/// The error number and the system's words for it, as file messages show them in parentheses:
/// "13: Permission denied".
QString ErrorNumberText(int errorNumber);
