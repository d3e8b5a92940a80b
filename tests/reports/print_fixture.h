/*
 * Writes slips of a chosen kind straight into the company's database and looks up items and bands
 * of a laid-out report by name. A test calls document() to insert a header and its lines through
 * the column names that slipKind() supplies, prints the slip, then inspects the resulting document
 * with the static helpers. Pages count from 0 and names match without regard to case. Pointers
 * returned by the lookups point into the document, so it must outlive them.
 */
#pragma once
// The print tests: the company fixture, documents of any slip kind written on its server, and
// reading laid-out pages by item name.
#include "app/core/slipkind.h"
#include "platform/report/reportdocument.h"
#include "tests/support/company.h"

#include <gtest/gtest.h>

#include <utility>

namespace korvo::test {

// The item of that name on page `page` of `doc`: a pointer into the document itself, never into
// a copy of the page, which would be gone when the function returns.
inline const report::PageItem *pageItem(const report::ReportDocument &doc, int page,
                                        const QString &name)
{
    // A page out of range gives null, so a test can probe for a page that was not printed.
    if (page < 0 || page >= doc.pages.size())
        return nullptr;
    for (const report::PageItem &i : std::as_const(doc.pages.at(page).items))
        if (i.name.compare(name, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

class PrintTest : public ::testing::Test
{
protected:
    // A failed ASSERT returns only from this function: a derived SetUp that calls it still runs
    // its remaining lines.
    void SetUp() override { ASSERT_TRUE(company.ok()); }

    // A header of the kind in warehouse "$$$$" (none for estimates) for customer C001 with the
    // remark, and `lines` lines of material 000000000001: line n has quantity n and price 100.
    void document(int code, const QString &date, const QString &no, int lines,
                  const QString &remark = QStringLiteral("머리말"))
    {
        using namespace Qt::StringLiterals;
        // The result is dereferenced at once, so the code must be one that slipKind() knows.
        const SlipKind &k = *slipKind(code);
        const QString m = k.letter + u"m"_s;
        const QString d = k.letter + u"d"_s;
        const QString remarkColumn = remarkOf(code);
        // Columns and values are parallel lists: whatever is appended to one must be appended to
        // the other at the same place.
        QStringList columns{k.headerKey[0], k.headerKey[2], k.headerKey[3], remarkColumn};
        QList<std::optional<QString>> values{company.mid, date, no, remark};
        if (k.hasWarehouseKey()) {
            columns << k.headerKey[1];
            values << u"$$$$"_s;
        }
        // These three kinds are written without a customer column.
        if (code != 17 && code != 18 && code != 7) {
            columns << m + u"ccode"_s;
            values << u"C001"_s;
        }
        // Placeholders are counted from the values, so optional columns need no other change: with
        // warehouse and customer there are six, $1 to $6.
        QStringList marks;
        for (int i = 1; i <= values.size(); ++i)
            marks << u"$%1"_s.arg(i);
        ASSERT_TRUE(company.db.exec(u"insert into "_s + k.headerTable + u" ("_s
                                        + columns.join(u", "_s) + u") values ("_s
                                        + marks.join(u", "_s) + u")"_s,
                                    values))
            << qPrintable(company.db.error());
        for (int n = 1; n <= lines; ++n) {
            QStringList lc{k.lineKey[0], k.lineKey[2], k.lineKey[3], k.lineNo,
                           k.material,   k.costItem,   k.quantity};
            QList<std::optional<QString>> lv{
                company.mid,       date, no, QString::number(n), u"000000000001"_s, u"000"_s,
                QString::number(n)};
            if (k.hasWarehouseKey()) {
                lc << k.lineKey[1];
                lv << u"$$$$"_s;
            }
            if (!k.price.isEmpty()) {
                lc << k.price << k.amount;
                lv << u"100"_s << QString::number(n * 100);
            }
            lc << d + u"remark"_s;
            lv << u"줄%1"_s.arg(n);
            QStringList lm;
            for (int i = 1; i <= lv.size(); ++i)
                lm << u"$%1"_s.arg(i);
            ASSERT_TRUE(company.db.exec(u"insert into "_s + k.lineTable + u" ("_s + lc.join(u", "_s)
                                            + u") values ("_s + lm.join(u", "_s) + u")"_s,
                                        lv))
                << qPrintable(company.db.error());
        }
    }

    // The names are listed because they follow no single pattern: emrefer and hmrefer lack the
    // final 1. Any code not listed falls to lmrefer1.
    static QString remarkOf(int code)
    {
        using namespace Qt::StringLiterals;
        switch (code) {
        case 7:
            return u"fmrefer1"_s;
        case 8:
            return u"emrefer"_s;
        case 11:
            return u"omrefer1"_s;
        case 12:
            return u"smrefer1"_s;
        case 13:
            return u"wmrefer1"_s;
        case 14:
            return u"gmrefer1"_s;
        case 15:
            return u"hmrefer"_s;
        case 17:
            return u"jmrefer1"_s;
        default:
            return u"lmrefer1"_s;
        }
    }

    // Texts of the items of that name on a page, in drawing order.
    static QStringList texts(const report::ReportDocument &doc, int page, const QString &name)
    {
        QStringList out;
        // value() yields an empty page for an index out of range, so a missing page reads as no
        // texts. The loop keeps that temporary page alive while the texts are copied out.
        for (const report::PageItem &item : doc.pages.value(page).items)
            if (item.name.compare(name, Qt::CaseInsensitive) == 0)
                out << item.lines.join(u'\n');
        return out;
    }
    static const report::PageItem *item(const report::ReportDocument &doc, int page,
                                        const QString &name)
    {
        return pageItem(doc, page, name);
    }
    static const report::PageBand *band(const report::ReportDocument &doc, int page,
                                        const QString &name)
    {
        if (page < 0 || page >= doc.pages.size())
            return nullptr;
        for (const report::PageBand &b : std::as_const(doc.pages.at(page).bands))
            if (b.name.compare(name, Qt::CaseInsensitive) == 0)
                return &b;
        return nullptr;
    }
    static int bandCount(const report::ReportDocument &doc, int page, const QString &name)
    {
        int n = 0;
        if (page < 0 || page >= doc.pages.size())
            return 0;
        for (const report::PageBand &b : std::as_const(doc.pages.at(page).bands))
            n += b.name.compare(name, Qt::CaseInsensitive) == 0;
        return n;
    }

    Company company;
};

}   // namespace korvo::test
