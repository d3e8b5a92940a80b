// The BIFF8 records of a one-sheet workbook in an OLE2 container made by libgsf.
// glib's headers come first: they use names that Qt defines as macros.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include "platform/ui/xlsworkbook.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <cstring>
#include <mutex>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Record identifiers of BIFF8.
enum : quint16 {
    kXlsBof = 0x0809,
    kXlsEof = 0x000A,
    kXlsCodePage = 0x0042,
    kXlsWindow1 = 0x003D,
    kXlsFont = 0x0031,
    kXlsXf = 0x00E0,
    kXlsStyle = 0x0293,
    kXlsBoundSheet = 0x0085,
    kXlsDimensions = 0x0200,
    kXlsWindow2 = 0x023E,
    kXlsLabel = 0x0204,
    kXlsNumber = 0x0203,
    kXlsBlank = 0x0201,
};

// The cell formats: XF 15 general, XF 16 text ("@", built-in format 49).
constexpr quint16 kXlsGeneralXf = 15;
constexpr quint16 kXlsTextXf = 16;

class XlsRecords
{
public:
    QByteArray bytes;

    void u8(quint8 v) { bytes.append(char(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        char b[8];
        qToLittleEndian(bits, b);
        bytes.append(b, 8);
    }
    // Starts a record; end() writes its length.
    void begin(quint16 id)
    {
        u16(id);
        m_lengthAt = bytes.size();
        u16(0);
    }
    void end()
    {
        const auto length = quint16(bytes.size() - m_lengthAt - 2);
        qToLittleEndian(length, bytes.data() + m_lengthAt);
    }
    // UTF-16 characters of a string (the high-byte flag is always set).
    void utf16(const QString &s)
    {
        for (QChar c : s)
            u16(c.unicode());
    }

private:
    qsizetype m_lengthAt = 0;
};

void xlsBof(XlsRecords &r, quint16 kind)
{
    r.begin(kXlsBof);
    r.u16(0x0600);   // BIFF8
    r.u16(kind);     // 0x0005 workbook globals, 0x0010 worksheet
    r.u16(0x0DBB);   // build
    r.u16(0x07CC);   // year
    r.u32(0);
    r.u32(0x06);   // lowest version that can read the file: BIFF8
    r.end();
}

void xlsEof(XlsRecords &r)
{
    r.begin(kXlsEof);
    r.end();
}

void xlsFont(XlsRecords &r)
{
    const QString name = u"Arial"_s;
    r.begin(kXlsFont);
    r.u16(200);   // 10 pt in twips
    r.u16(0);
    r.u16(0x7FFF);   // automatic colour
    r.u16(400);      // normal weight
    r.u16(0);
    r.u8(0);
    r.u8(0);
    r.u8(0);
    r.u8(0);
    r.u8(quint8(name.size()));
    r.u8(1);
    r.utf16(name);
    r.end();
}

void xlsXf(XlsRecords &r, bool style, quint16 format)
{
    r.begin(kXlsXf);
    r.u16(0);   // font 0
    r.u16(format);
    r.u16(style ? 0xFFF5 : 0x0001);   // locked; a style XF has no parent
    r.u8(0x20);                       // general, bottom aligned
    r.u8(0);
    r.u8(0);
    r.u8(!style && format != 0 ? 0x04 : 0x00);   // a cell XF with its own number format
    r.u32(0);
    r.u32(0);
    r.u16(0x20C0);   // automatic pattern colours
    r.end();
}

QByteArray xlsGlobals(const QString &sheetName, quint32 sheetOffset, qsizetype *boundSheetAt)
{
    XlsRecords r;
    xlsBof(r, 0x0005);
    r.begin(kXlsCodePage);
    r.u16(1200);   // UTF-16
    r.end();
    r.begin(kXlsWindow1);
    r.u16(0);
    r.u16(0);
    r.u16(0x3A00);
    r.u16(0x2000);
    r.u16(0x0038);
    r.u16(0);
    r.u16(0);
    r.u16(1);
    r.u16(0x0258);
    r.end();
    // Four fonts: the readers skip font index 4, so 0 to 3 must be there.
    for (int i = 0; i < 4; ++i)
        xlsFont(r);
    for (int i = 0; i < 15; ++i)
        xlsXf(r, true, 0);
    xlsXf(r, false, 0);    // 15: general
    xlsXf(r, false, 49);   // 16: text
    r.begin(kXlsStyle);
    r.u16(0x8000);   // built-in style of XF 0
    r.u8(0);         // Normal
    r.u8(0xFF);
    r.end();
    *boundSheetAt = r.bytes.size();
    r.begin(kXlsBoundSheet);
    r.u32(sheetOffset);
    r.u8(0);   // visible
    r.u8(0);   // worksheet
    r.u8(quint8(sheetName.size()));
    r.u8(1);
    r.utf16(sheetName);
    r.end();
    xlsEof(r);
    return r.bytes;
}

QByteArray xlsSheet(const QList<XlsRow> &rows, int columns)
{
    XlsRecords r;
    xlsBof(r, 0x0010);
    r.begin(kXlsDimensions);
    r.u32(0);
    r.u32(quint32(rows.size()));
    r.u16(0);
    r.u16(quint16(columns));
    r.u16(0);
    r.end();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const XlsRow &cells = rows.at(row);
        for (int col = 0; col < columns; ++col) {
            const XlsCell cell = col < cells.size() ? cells.at(col) : XlsCell::blank();
            if (cell.kind == XlsCell::Kind::Number) {
                r.begin(kXlsNumber);
                r.u16(quint16(row));
                r.u16(quint16(col));
                r.u16(kXlsGeneralXf);
                r.f64(cell.number);
                r.end();
            } else if (cell.kind == XlsCell::Kind::Text && !cell.text.isEmpty()) {
                const QString text = cell.text.left(kXlsMaxText);
                r.begin(kXlsLabel);
                r.u16(quint16(row));
                r.u16(quint16(col));
                r.u16(kXlsTextXf);
                r.u16(quint16(text.size()));
                r.u8(1);
                r.utf16(text);
                r.end();
            } else {
                // Empty text cells too: an empty LABEL is a record some readers refuse.
                r.begin(kXlsBlank);
                r.u16(quint16(row));
                r.u16(quint16(col));
                r.u16(cell.kind == XlsCell::Kind::Text ? kXlsTextXf : kXlsGeneralXf);
                r.end();
            }
        }
    }
    r.begin(kXlsWindow2);
    r.u16(0x06B6);   // grid, headers, zeros, default header colour, outline, selected, paged
    r.u16(0);
    r.u16(0);
    r.u16(64);
    r.u16(0);
    r.u16(0);
    r.u16(0);
    r.u32(0);
    r.end();
    xlsEof(r);
    return r.bytes;
}

// Writes the stream "Workbook" of an OLE2 file at path.
QString xlsWriteContainer(const QString &path, const QByteArray &stream)
{
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
    GError *error = nullptr;
    const QByteArray local = QFile::encodeName(path);
    GsfOutput *sink = gsf_output_stdio_new(local.constData(), &error);
    if (!sink) {
        const QString why = error ? QString::fromUtf8(error->message) : u"cannot write"_s;
        if (error)
            g_error_free(error);
        return why + u": "_s + path;
    }
    GsfOutfile *ole = gsf_outfile_msole_new(sink);
    g_object_unref(sink);
    GsfOutput *book = gsf_outfile_new_child(ole, "Workbook", FALSE);
    bool ok = book
              && gsf_output_write(book, size_t(stream.size()),
                                  reinterpret_cast<const guint8 *>(stream.constData()));
    if (book) {
        ok = gsf_output_close(book) && ok;
        g_object_unref(book);
    }
    ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
    g_object_unref(ole);
    return ok ? QString() : u"cannot write "_s + path;
}

}   // namespace

QString writeXlsWorkbook(const QString &filePath, const QString &sheetName,
                         const QList<XlsRow> &rows)
{
    int columns = 0;
    for (const XlsRow &row : rows)
        columns = std::max(columns, int(row.size()));
    if (rows.size() > 65536 || columns > 256)
        return u"too many rows or columns for a .xls sheet: "_s + filePath;
    const QString name = sheetName.left(31).isEmpty() ? u"Sheet1"_s : sheetName.left(31);

    qsizetype boundSheetAt = 0;
    const QByteArray probe = xlsGlobals(name, 0, &boundSheetAt);
    QByteArray stream = xlsGlobals(name, quint32(probe.size()), &boundSheetAt);
    stream += xlsSheet(rows, columns);
    // Readers expect the workbook stream in the container's big blocks: at least 4096 bytes.
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));

    // Written beside the target and moved over it, so a failure leaves no half file.
    const QString part = filePath + u".part"_s;
    if (const QString error = xlsWriteContainer(part, stream); !error.isEmpty()) {
        QFile::remove(part);
        return error;
    }
    QFile::remove(filePath);
    if (!QFile::rename(part, filePath)) {
        QFile::remove(part);
        return u"cannot write "_s + filePath;
    }
    return {};
}

}   // namespace korvo
