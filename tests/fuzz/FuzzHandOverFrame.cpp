// libFuzzer target: the bytes another process sends over the hand-over socket. The reader takes them
// in pieces of any size; it must refuse or complete without a crash, never keep more than one frame,
// and give the same result however the bytes are split. A frame it encodes must read back whole.
//
// The first input byte chooses the piece size (1..64); the rest is the connection's data.
#include "mainwindow/state/SingleInstance.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

THandOverReader ReadInPieces(const QByteArray& bytes, int piece)
{
    THandOverReader reader;
    for (int i = 0; i < bytes.size(); i += piece)
        reader.Append(bytes.mid(i, piece));
    return reader;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int piece = 1 + data[0] % 64;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));

    const THandOverReader whole = ReadInPieces(bytes, bytes.size() > 0 ? bytes.size() : 1);
    const THandOverReader split = ReadInPieces(bytes, piece);
    Require(whole.State() == split.State());
    Require(whole.Text() == split.Text());
    Require(whole.Text().size() <= static_cast<qsizetype>(kMaxHandOverDataSize / 2));

    // The input read as an argument must survive encoding and reading back.
    const QString argument = QString::fromUtf8(bytes);
    const QByteArray frame = EncodeHandOverFrame(argument);
    const THandOverReader back = ReadInPieces(frame, piece);
    Require(back.State() == THandOverReader::TState::hrComplete);
    if (frame.size() > kHandOverHeaderSize)
        Require(back.Text() == argument.section(QChar(0), 0, 0));
    return 0;
}
