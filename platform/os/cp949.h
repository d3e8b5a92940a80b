#pragma once

#include <QByteArray>
#include <QString>

namespace korvo {

// The Korean double-byte code page (CP949) in which fixed-width print lines and message byte
// limits are counted. Conversion runs through iconv; a character that the code page cannot hold
// becomes "?" (one byte), as the system's conversion did.
namespace cp949 {

QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);
// Whether a byte can start a double-byte character.
inline bool isLeadByte(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    return b >= 0x81 && b <= 0xFE;
}
// Number of bytes of the text in the code page.
int byteLength(const QString &text);
// The longest beginning of the text that takes at most maxBytes bytes; a double-byte character
// is never split (it is dropped whole when only its first byte would fit).
QString left(const QString &text, int maxBytes);

}   // namespace cp949
}   // namespace korvo
