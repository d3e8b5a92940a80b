#pragma once

// Pieces that the estimate, purchase-order, request-for-quotation and comparison prints share:
// the print font, framed label and value cells, the SQL of the member's company row and of a
// telephone number, the rows of a parameterised query, the rows of a print run, and the print
// date of a run.
#include "app/print/reportrun_form.h"
#include "platform/data/result.h"
#include "platform/report/report.h"

#include <QVariantList>

#include <functional>

class QObject;

namespace korvo {

class AppContext;
class Connection;
struct PrintRequest;
struct StatementRun;

report::FontSpec docFont(qreal size, bool bold = false);

// A framed caption, centred; a framed value text (a row field), left-aligned and wrapped.
void addDocLabelCell(report::Band &band, const QString &name, const QString &text,
                     const QRectF &rect, qreal size = 9, bool bold = false);
report::Element &addDocValueCell(report::Band &band, const QString &name, const QString &field,
                                 const QRectF &rect, qreal size = 9, bool bold = false);

// SQL text of a telephone number: the bare number when the area code is blank, else area code,
// `separator` and number; null when there is no number.
QString docPhoneSql(const QString &area, const QString &number, const QString &separator);

// A lateral join that gives the columns of the company row of member `memberExpr` as `alias`:
// eno, p_ename (short name and name), p_eaddr (the three address parts), eowner, eman, entel,
// enfax. One row (the lowest ecode) whatever the member keeps.
QString docCompanyJoin(const QString &memberExpr, const QString &alias);

Result<report::RowSource> docRows(Connection &conn, const QString &sql, const QVariantList &params);

// The rows a document print prints: the statement run of the request (with the report
// centre's choices when `owner` is the centre) read by `read` as the signed-in member and user;
// the form's data says whether they were read, how many, or the reader's error.
struct DocRun
{
    report::RowSource rows;
    PrintForm::Data data;
};
using DocLineReader =
    std::function<Result<report::RowSource>(Connection &conn, const QString &memberId,
                                            const QString &userId, const StatementRun &run)>;
DocRun readDocRun(AppContext &ctx, const PrintRequest &request, QObject *owner,
                  const DocLineReader &read);

// A document print with one report, found under its name (case ignored), over the rows of a
// run. The form builds m_report in its constructor.
class DocPrintForm : public PrintForm
{
public:
    report::Report *findReport(const QString &name) override
    {
        return name.compare(m_reportName, Qt::CaseInsensitive) == 0 ? &m_report : nullptr;
    }
    Data printData() const override { return m_data; }

protected:
    DocPrintForm(QString reportName, DocRun run)
        : m_reportName(std::move(reportName))
        , m_data(std::move(run.data))
    {
        m_report.rows = std::move(run.rows);
    }

    report::Report m_report;

private:
    QString m_reportName;
    Data m_data;
};

// The print date of a run, "yyyymmdd": the centre's when it prints one, else the request's, else
// the server date of the sign-in.
QString docPrintDate(AppContext &ctx, const PrintRequest &request, QObject *owner);

// "2026년 12월 14일" from "20261214"; empty for a blank date.
QString docDateText(const QString &yyyymmdd);

}   // namespace korvo
