#pragma once
// The rows a statement gives, read through the provider as the windows read them.
#include "platform/data/clientdataset.h"
#include "platform/data/dataaccess.h"
#include "platform/data/providerconnection.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace korvo::test {

// Each row as the values of the fields asked, joined by ","; a statement the server refuses
// fails the test and gives no rows.
inline QStringList statementRows(ProviderConnection &server, const QString &sql,
                                 const SqlValues &values, const QStringList &fields)
{
    ClientDataSet ds;
    auto opened = openDataSet(ds, server, QStringLiteral("dstpFind2"), sql, values);
    EXPECT_TRUE(opened.ok()) << qPrintable(opened.ok() ? QString() : opened.error().message);
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next()) {
        QStringList cells;
        for (const QString &f : fields)
            cells << ds.fieldByName(f).asString();
        out << cells.join(u',');
    }
    return out;
}

}   // namespace korvo::test
