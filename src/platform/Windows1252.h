#pragma once

#include <QByteArray>
#include <QString>

/// Windows code page 1252 ("ANSI" text of module files). Bytes 0x00..0x7F and 0xA0..0xFF map to
/// the same code points; 0x80..0x9F map through the code page's table, and the five bytes the code
/// page leaves undefined map to the C1 control of the same value, as Windows itself decodes them.
QString DecodeWindows1252(const char* data, qsizetype length);
inline QString DecodeWindows1252(const QByteArray& bytes)
{
    return DecodeWindows1252(bytes.constData(), bytes.size());
}

/// Encodes to code page 1252; characters the code page cannot hold become `replacement`.
QByteArray EncodeWindows1252(const QString& text, char replacement = '?');
