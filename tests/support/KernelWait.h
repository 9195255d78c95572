#pragma once

// What a thread or a process waits for in the kernel, read from /proc: a test holds a lock, or keeps
// a resource, exactly until the other side waits for it, instead of for a time guessed long enough.

#include <QFile>
#include <QList>
#include <QString>

#include <sys/syscall.h>
#include <unistd.h>

/// The system call that thread `Tid` of process `Pid` (0: its main thread) waits in; -1 while it
/// runs; -2 when /proc does not say (then nothing can be known about it).
inline long KernelWaitOf(qint64 Pid, qint64 Tid = 0)
{
    QFile file(Tid ? QStringLiteral("/proc/%1/task/%2/syscall").arg(Pid).arg(Tid)
                   : QStringLiteral("/proc/%1/syscall").arg(Pid));
    if (!file.open(QIODevice::ReadOnly))
        return -2;
    const QByteArray text = file.readAll().trimmed();
    if (text == "running")
        return -1;
    bool ok = false;
    const long number = text.split(' ').value(0).toLong(&ok);
    return ok ? number : -2;
}

/// The kernel's id of the calling thread.
inline qint64 CurrentThreadId()
{
    return qint64(::syscall(SYS_gettid));
}

/// True while thread `Tid` of this process waits on a futex (a lock or a condition), or when /proc
/// does not say.
inline bool ThreadWaitsOnALock(qint64 Tid)
{
    const long call = KernelWaitOf(::getpid(), Tid);
    return call == SYS_futex || call == -2;
}

/// True while process `Pid` sleeps (between two tries of something), or when /proc does not say.
inline bool ProcessSleeps(qint64 Pid)
{
    const long call = KernelWaitOf(Pid);
    return call == SYS_nanosleep || call == SYS_clock_nanosleep || call == -2;
}
