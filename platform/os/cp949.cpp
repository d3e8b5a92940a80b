#include "platform/os/cp949.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace korvo::cp949 {

namespace {

// One iconv conversion descriptor, closed when it goes out of scope.
class Converter
{
public:
    Converter(const char *to, const char *from)
        : m_cd(iconv_open(to, from))
    { }
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts all input; an input sequence the target cannot hold is replaced by `replacement`
    // and skipped (`skip` bytes of input, at least the whole invalid sequence).
    QByteArray run(const QByteArray &input, const char *replacement, bool utf8Input)
    {
        QByteArray out;
        if (!valid())
            return out;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char *in = const_cast<char *>(input.constData());
        size_t inLeft = size_t(input.size());
        char buffer[1024];
        while (inLeft > 0) {
            char *o = buffer;
            size_t oLeft = sizeof buffer;
            const size_t rc = iconv(m_cd, &in, &inLeft, &o, &oLeft);
            out.append(buffer, qsizetype(sizeof buffer - oLeft));
            if (rc != size_t(-1) || errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: replace one input character and go on.
            out.append(replacement);
            size_t skip = 1;
            if (utf8Input) {
                const auto lead = static_cast<unsigned char>(*in);
                skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            } else if (isLeadByte(*in) && inLeft >= 2) {
                skip = 2;
            }
            skip = std::min(skip, inLeft);
            in += skip;
            inLeft -= skip;
        }
        return out;
    }

private:
    iconv_t m_cd;
};

}   // namespace

QByteArray encode(const QString &text)
{
    Converter converter("CP949", "UTF-8");
    return converter.run(text.toUtf8(), "?", true);
}

QString decode(const QByteArray &bytes)
{
    Converter converter("UTF-8", "CP949");
    return QString::fromUtf8(converter.run(bytes, "?", false));
}

int byteLength(const QString &text)
{
    return int(encode(text).size());
}

QString left(const QString &text, int maxBytes)
{
    if (maxBytes <= 0)
        return {};
    const QByteArray bytes = encode(text);
    if (bytes.size() <= maxBytes)
        return text;
    // Walk whole characters: a lead byte always takes its trail byte with it.
    int end = 0;
    while (end < maxBytes) {
        const int width = isLeadByte(bytes.at(end)) ? 2 : 1;
        if (end + width > maxBytes)
            break;
        end += width;
    }
    return decode(bytes.left(end));
}

}   // namespace korvo::cp949
