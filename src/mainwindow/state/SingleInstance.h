#pragma once

// The headless half of the program's start: the hand-over frame a second instance sends to the
// running one, the per-user folder that holds the instance lock and the hand-over socket, and the
// data files without which the program cannot start. The lock and the socket themselves live in
// TInstanceChannel (mainwindow/widgets/window).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// ---------------------------------------------------------------------------------------------
// Hand-over frame
//
// One frame per connection: the tag (32-bit little-endian), the number of data bytes that follow
// (32-bit little-endian), then the data: the program link's UTF-16LE code units and one NUL code
// unit. A frame without data asks the running instance only to come to the front.

/// The tag every hand-over frame starts with; other tags are refused.
inline constexpr std::uint32_t kHandOverTag = 1611;
/// Bytes of the frame header: the tag and the data byte count.
inline constexpr int kHandOverHeaderSize = 8;
/// Most data bytes a frame may announce; a larger frame is refused as soon as its header is read.
inline constexpr std::uint32_t kMaxHandOverDataSize = 64 * 1024;
/// The longest program link the program takes from its command line, in UTF-16 code units: the
/// longest a frame can carry, so that a first start and a second one take the same links.
inline constexpr qsizetype kMaxProgramLinkLength = qsizetype(kMaxHandOverDataSize / 2) - 1;
/// The byte the running instance answers a whole frame with before it closes the connection: the
/// second instance knows then that its link was taken.
inline constexpr char kHandOverAcknowledgement = '\x06';
/// The byte the running instance answers a connection with when it cannot serve one more (too many
/// connections open, or its queue of links full) and closes it: the frame was not taken and may be
/// sent again.
inline constexpr char kHandOverBusy = '\x15';

/// The frame a second instance sends: with `Argument` (the first command-line argument, empty or
/// not) its code units and one NUL, 2 * (length + 1) data bytes; without one, no data (the running
/// window only comes to the front). An argument too long for kMaxHandOverDataSize gives the frame
/// without data too, so that the window still comes forward.
QByteArray EncodeHandOverFrame(const std::optional<QString>& Argument);

/// The text carried by `Count` data bytes at `Data`: copied into a zero-filled buffer with room for
/// a terminating NUL, then read as UTF-16LE up to the first NUL code unit. Data without terminator
/// is thus read to its end, and an odd last byte is the low byte of a final code unit.
QString HandOverText(const char* Data, std::uint32_t Count);

/// Reads one hand-over frame from bytes that arrive in pieces (as a socket delivers them). Never
/// holds more than the header and kMaxHandOverDataSize data bytes; bytes after the frame are ignored.
class THandOverReader
{
public:
    enum class TState
    {
        hrNeedMore, ///< the frame is not complete yet
        hrComplete, ///< Text() holds the frame's text (empty for a frame without data)
        hrRefused,  ///< another tag, or more data announced than kMaxHandOverDataSize
    };

    /// Takes the next bytes of the connection; returns the state after them. Once complete or
    /// refused, further bytes change nothing.
    TState Append(const QByteArray& Bytes);
    TState State() const { return FState; }
    /// The frame's text once complete; empty before.
    const QString& Text() const { return FText; }

private:
    QByteArray FBuffer;
    std::uint32_t FCount = 0;
    TState FState = TState::hrNeedMore;
    QString FText;
};

// ---------------------------------------------------------------------------------------------
// Instance lock

/// The lock standing for the named mutex: a lock (flock) on a file in the runtime folder, held while
/// the object lives. The system drops the lock of a process that ends, however it ends, so a lock is
/// live exactly while its process runs; what the file holds does not matter. A name that holds no
/// lockable file of this user (a folder, a symbolic link, a file of another user, anything that cannot
/// be opened) is not a live lock of ours and is taken over.
class TInstanceLock
{
public:
    enum class TResult
    {
        ilTaken,   ///< this object holds the lock
        ilHeld,    ///< another process holds it
        ilBlocked, ///< something that cannot be taken over is in the way; Error() says what
    };

    explicit TInstanceLock(QString FileName);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    /// Takes the lock when nobody holds it, without waiting. Once taken, answers ilTaken again.
    TResult TryLock();
    bool Held() const { return FHandle >= 0; }
    /// What is in the way after ilBlocked, naming the file and the system's reason.
    const QString& Error() const { return FError; }
    const QString& FileName() const { return FFileName; }

private:
    /// Removes what stands at the lock's name (a file, a link, an empty folder); false with FError set
    /// when it cannot.
    bool RemoveInTheWay();

    QString FFileName;
    int FHandle = -1;
    QString FError;
};

// ---------------------------------------------------------------------------------------------
// Runtime folder

/// File name of the lock standing for the named mutex "Orrindel5_Mutex", in the runtime folder.
inline constexpr const char* kInstanceLockFileName = "Orrindel5_Mutex.lock";
/// File name of the hand-over socket, in the same folder.
inline constexpr const char* kHandOverSocketFileName = "Orrindel5_Mutex.socket";
/// How long a second instance keeps trying to reach the running one while that holds the lock but
/// does not listen yet (its start-up has not ended), in milliseconds.
inline constexpr int kHandOverRetryMilliseconds = 5000;

/// The per-user folder for the lock and the socket: `XdgRuntimeDir` when it is an absolute path of
/// an existing folder (`IsFolder`), else the folder "Orrindel-<Uid>" in `TempFolder`.
QString ChooseRuntimeFolder(const QString& XdgRuntimeDir, const QString& TempFolder, unsigned Uid,
                            const std::function<bool(const QString&)>& IsFolder);

/// Makes `Folder` a folder that only this user can enter: creates it with mode 0700 when missing;
/// an existing one must be a real folder (no symbolic link) owned by this user, and loses any group
/// and other permissions. False with `Error` set when it cannot be made so (another user's folder:
/// lock and socket there could be taken over by that user).
bool PreparePrivateFolder(const QString& Folder, QString* Error);

/// The runtime folder of this process: ChooseRuntimeFolder over $XDG_RUNTIME_DIR, the temporary
/// folder and the real user id; the fallback folder prepared with PreparePrivateFolder. Empty with
/// `Error` set when there is no private folder to use. Needs no application object.
QString InstanceRuntimeFolder(QString* Error);

// ---------------------------------------------------------------------------------------------
// Required files and the main window's caption

/// The program folder with a trailing "/": the folder of this process's executable. Needs no
/// application object.
QString ProgramFolder();

/// The data files without which the program cannot start, relative to the program folder, in the
/// order they are checked.
QStringList RequiredFiles();

/// The missing-files list: for each required file that `FileExists` denies, in order, the program
/// folder (with its trailing "/"), the file's relative name and one line feed. Empty when none is
/// missing.
QString MissingRequiredFiles(const QString& ProgramFolder,
                             const std::function<bool(const QString&)>& FileExists);

/// The message shown for a non-empty missing-files list.
QString MissingFilesMessage(const QString& MissingList);

/// The main window's caption; start-up refuses a main form with any other (case ignored).
inline constexpr const char* kMainFormCaption = "Orrindel 6.2";
/// The message of the error raised for a main form with another caption.
inline constexpr const char* kTitleMismatchMessage = "Application title mismatch. Check project source file.";

/// True when `Caption` equals kMainFormCaption without regard to case.
bool MainCaptionMatches(const QString& Caption);
