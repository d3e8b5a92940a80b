/*
 * Exports a grid to a spreadsheet file and leads the user through it. exportGridToExcel() prepares
 * the folder, asks before overwriting, calls writeWorkbook() and reports the outcome in message
 * boxes. writeWorkbook() shows no boxes: it collects the columns that are not hidden and writes
 * .xlsx through libxlsxwriter, or hands over to writeXlsFromView() for .xls. Both writers take
 * their figures from shownNumber(), but .xls also turns raw texts that read as numbers into
 * numbers. Errors travel as texts, with an empty one meaning success.
 */
#include "platform/ui/workbookexport.h"

#include "platform/os/workfolder.h"
#include "platform/ui/displayformat.h"
#include "platform/ui/gridcolumn.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/xlsworkbook.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// A number as text, or nothing: digits with optional thousands separators and decimals.
std::optional<double> numberFromText(const QString &text)
{
    // Separators must group by three and a leading zero stands only before decimals: "1,234",
    // "0.50" and "-5.5" match, while "0001" and "12,34" do not and stay text, which keeps codes
    // intact.
    static const QRegularExpression number(
        u"^-?(0|[1-9][0-9]{0,2}(,[0-9]{3})+|[1-9][0-9]*)(\\.[0-9]+)?$"_s);
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QString(t).remove(u',').toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<double> numberFromValue(const QVariant &raw)
{
    // Goes by the stored type, not by what could be converted: a string holding digits, a bool or
    // a date gives nothing here.
    switch (raw.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return raw.toDouble();
    default:
        return std::nullopt;
    }
}

// A number cell's value: the figure the grid shows, rounded as the column's mask rounds it
// (a raw value or a cell text that reads as a number), so that the sheet's sums are the sums of
// the shown figures. A text is read as a number only when the model gives no raw value, or
// with `anyText`.
std::optional<double> shownNumber(const QVariant &raw, const QString &text, const QString &mask,
                                  bool anyText)
{
    // A raw number wins over the cell's text. A raw value of another type, such as a date, never
    // has its text read as a number.
    std::optional<double> number = numberFromValue(raw);
    QString plain;
    // 17 significant digits are enough to bring back the same double.
    if (number)
        plain = QString::number(*number, 'g', 17);
    else if (!raw.isValid() || (anyText && raw.metaType().id() == QMetaType::QString))
        number = numberFromText(text);
    // Without a mask there is nothing to round to, so the number leaves unchanged.
    if (!number || mask.isEmpty())
        return number;
    // Only a number read from text gets here with no plain form yet: " 1,234.5 " becomes "1234.5"
    // before the rounding.
    if (plain.isEmpty())
        plain = text.trimmed().remove(u',');
    return roundedAsShown(plain, mask).toDouble();
}

// Dates leave as the grid shows them ("2026.12.01").
constexpr char kDateFormat[] = "yyyy.mm.dd";

// A list whose rest is still to come (ClientDataSet::setFirstRows) is written whole.
void wholeList(QAbstractItemModel *model)
{
    // The model's row count covers only the rows fetched so far, so the export would otherwise end
    // early.
    while (model && model->canFetchMore({}))
        model->fetchMore({});
}

// The grid as .xls rows: text columns as text, numbers as numbers, other texts as text.
QString writeXlsFromView(const QTableView *view, const QList<int> &columns, const QString &filePath,
                         const WorkbookOptions &options)
{
    wholeList(view->model());
    const QAbstractItemModel *model = view->model();
    // The list position is the sheet row, so empty rows fill the space above: with firstRow 2 the
    // header lands at index 2. A negative firstRow counts as 0.
    QList<XlsRow> rows(std::max(0, options.firstRow));
    QList<bool> asText;
    QStringList masks;
    XlsRow header;
    for (int c : columns) {
        const QString caption = model->headerData(c, Qt::Horizontal).toString();
        // Text columns are matched by their exact caption, so changing a header's caption also
        // affects this choice.
        asText.append(options.textColumns.contains(caption));
        masks.append(model->headerData(c, Qt::Horizontal, DisplayFormatRole).toString());
        header.append(XlsCell::textCell(caption));
    }
    if (options.header)
        rows.append(header);
    for (int r = 0; r < model->rowCount(); ++r) {
        XlsRow cells;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QModelIndex index = model->index(r, columns.at(i));
            const QVariant raw = index.data(RawValueRole);
            // A raw string is taken as it is; any other value comes as the text the grid displays.
            const QString text = raw.isValid() && raw.metaType().id() == QMetaType::QString
                                     ? raw.toString()
                                     : index.data(Qt::DisplayRole).toString();
            // Outside the text columns a text that reads as a number is a number cell: the
            // receivers of .xls files read the cell types per column. This writer has no
            // number formats: a date stays the text the grid shows.
            std::optional<double> number;
            // In a text column the number stays unset, so even "1,234" is written as text.
            // Elsewhere it becomes 1234.
            if (!asText.at(i))
                number = shownNumber(raw, text, masks.at(i), true);
            cells.append(number ? XlsCell::numberCell(*number) : XlsCell::textCell(text));
        }
        rows.append(cells);
    }
    return writeXlsWorkbook(filePath, u"Sheet1"_s, rows);
}

}   // namespace

QString writeWorkbook(const QTableView *view, const QString &filePath,
                      const WorkbookOptions &options)
{
    if (view)
        wholeList(view->model());
    const QAbstractItemModel *model = view ? view->model() : nullptr;
    if (!model)
        return u"no grid to export"_s;

    // The position in this list is the sheet column and the entry is the model column, so hidden
    // columns leave no gaps: with column 1 of 0 to 2 hidden, model column 2 becomes sheet column
    // 1.
    QList<int> columns;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (!view->isColumnHidden(c))
            columns.append(c);
    }

    if (options.xls)
        return writeXlsFromView(view, columns, filePath, options);

    const QByteArray path = QFile::encodeName(filePath);
    lxw_workbook *book = workbook_new(path.constData());
    // From here on every path must reach workbook_close(), which writes the file and frees the
    // workbook with its sheets and formats.
    if (!book)
        return u"cannot create "_s + filePath;
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    QHash<QString, lxw_format *> formats;
    // Columns with the same mask share one format. An empty mask gives null, which libxlsxwriter
    // takes as the default format.
    auto formatFor = [&](const QString &mask) -> lxw_format * {
        if (mask.isEmpty())
            return nullptr;
        auto it = formats.find(mask);
        if (it == formats.end()) {
            lxw_format *f = workbook_add_format(book);
            format_set_num_format(f, mask.toUtf8().constData());
            it = formats.insert(mask, f);
        }
        return it.value();
    };

    lxw_row_t row = lxw_row_t(std::max(0, options.firstRow));
    for (int i = 0; i < columns.size(); ++i) {
        const int c = columns.at(i);
        // The grid's width is in pixels and the sheet's in characters: 140 pixels give 20, and 21
        // pixels give 3, raised to the minimum of 4.
        worksheet_set_column(sheet, lxw_col_t(i), lxw_col_t(i),
                             std::max(4.0, view->columnWidth(c) / 7.0), nullptr);
        if (options.header) {
            const QString caption = model->headerData(c, Qt::Horizontal).toString();
            worksheet_write_string(sheet, row, lxw_col_t(i), caption.toUtf8().constData(), nullptr);
        }
    }
    // Data starts below the captions, or on the first row itself when there is no header.
    if (options.header)
        ++row;

    QList<bool> asText;
    QStringList masks;
    QList<lxw_format *> numberFormats;
    for (int c : std::as_const(columns)) {
        const QString caption = model->headerData(c, Qt::Horizontal).toString();
        asText.append(options.textColumns.contains(caption));
        masks.append(model->headerData(c, Qt::Horizontal, DisplayFormatRole).toString());
        numberFormats.append(formatFor(masks.last()));
    }
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, kDateFormat);

    for (int r = 0; r < model->rowCount(); ++r, ++row) {
        for (int i = 0; i < columns.size(); ++i) {
            const QModelIndex index = model->index(r, columns.at(i));
            const QVariant raw = index.data(RawValueRole);
            // Dates are handled before the text column check, so a date stays a date cell even in
            // a column listed as text.
            if (raw.metaType().id() == QMetaType::QDate) {
                const QDate day = raw.toDate();
                lxw_datetime when{day.year(), day.month(), day.day(), 0, 0, 0};
                worksheet_write_datetime(sheet, row, lxw_col_t(i), &when, dateFormat);
                continue;
            }
            const QString text = raw.isValid() && raw.metaType().id() == QMetaType::QString
                                     ? raw.toString()
                                     : index.data(Qt::DisplayRole).toString();
            std::optional<double> number;
            // With anyText false, a raw string stays text here even if it looks like a number.
            // Display text is parsed only when the model gives no raw value.
            if (!asText.at(i))
                number = shownNumber(raw, text, masks.at(i), false);
            // The cell holds the rounded figure and the format only adds the mask's look. An empty
            // text leaves the cell unwritten.
            if (number)
                worksheet_write_number(sheet, row, lxw_col_t(i), *number, numberFormats.at(i));
            else if (!text.isEmpty())
                worksheet_write_string(sheet, row, lxw_col_t(i), text.toUtf8().constData(),
                                       nullptr);
        }
    }

    // The file is written only now, so a path that cannot be written shows up as an error here.
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        return QString::fromUtf8(lxw_strerror(error)) + u": "_s + filePath;
    return {};
}

static const QString kExcelFolder = u"c:\\korvo\\excel"_s;

QString excelExportPath(const QString &name, bool xls)
{
    QString base = name;
    // Separators are replaced first so that the name stays one file in the folder. Only one ending
    // is dropped, in upper or lower case: "a/b.XLS" becomes "a_b.xlsx", or "a_b.xls" with xls set.
    base.replace(u'/', u'_').replace(u'\\', u'_');
    static const QRegularExpression ending(u"\\.xlsx?$"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    base.remove(ending);
    return WorkFolder::map(kExcelFolder) + u'/' + base + (xls ? u".xls"_s : u".xlsx"_s);
}

QString exportGridToExcel(const QTableView *view, const QString &name,
                          const WorkbookOptions &options)
{
    const QString folder = WorkFolder::map(kExcelFolder);
    // mkpath() also succeeds when the folder is already there.
    if (!QDir().mkpath(folder)) {
        showError(u"Cannot create "_s + kExcelFolder);
        return {};
    }
    const QString path = excelExportPath(name, options.xls);

    // The question has to come before writeWorkbook(), which replaces an existing file without
    // asking.
    if (QFileInfo::exists(path)) {
        QString question = options.overwriteQuestion.isEmpty()
                               ? u"파일 %s 이 이미 존재합니다. 겹쳐쓰시겠습니까? "_s
                               : options.overwriteQuestion;
        question.replace(u"%s"_s, path);
        // Any answer but Yes, including closing the box, leaves the old file untouched and returns
        // an empty path.
        if (fMsgBox(question, applicationTitle(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return {};
    }
    const QString error = writeWorkbook(view, path, options);
    // The user has seen the error by the time the empty path is returned, so callers need not show
    // it again.
    if (!error.isEmpty()) {
        showError(error);
        return {};
    }
    // A custom closing message is shown as given, without the path being added.
    showMessage(options.doneMessage.isEmpty() ? path + u"\r\r저장하였습니다."_s
                                              : options.doneMessage);
    return path;
}

}   // namespace korvo
