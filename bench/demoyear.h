#pragma once
// A year of documents of every kind for a bench's company, made by the demo's generator
// (server/demo/01_documents.sql) on member server 1: the last 365 days up to today.
#include "bench/benchnet.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace korvo::bench {

// The customers a year of the demo's documents goes to, as set-up statements on the member $1
// (CompanyBench::setUp): sixty of them (B001 to B060), every one handled by its user U1.
inline QStringList demoYearCustomers()
{
    using namespace Qt::StringLiterals;
    return {
        u"insert into customer (member_mid, ccode, cname) select $1::text,"
        " 'B' || lpad(n::text, 3, '0'), '거래처' || n from generate_series(1, 60) n"_s,
        u"insert into tm_customer (tm_mid, tm_uid, ccode, tm_chk) select $1::text, 'U1', ccode,"
        " '0' from customer where member_mid = $1::text"_s,
    };
}

// Loads the generator and runs it for the member `mid` (the fixture's id) with the seed
// `seed`; false after saying why on stderr.
inline bool loadDemoYear(const QString &sourceDir, const QString &mid, double seed)
{
    const QString root = sourceDir + QStringLiteral("/server/demo/");
    for (const char *name : {"00_helpers.sql", "01_documents.sql"}) {
        QFile f(root + QString::fromLatin1(name));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
            return false;
        }
        if (!runAsOwner("member1", f.readAll().toStdString()))
            return false;
    }
    // The member id is the fixture's own (letters and digits), not outside input.
    if (!QRegularExpression(QStringLiteral("^[A-Za-z0-9_]+$")).match(mid).hasMatch()) {
        std::fprintf(stderr, "unexpected member id %s\n", qPrintable(mid));
        return false;
    }
    return runAsOwner("member1", "do $$ begin perform korvo_demo.year_of_documents('"
                                     + mid.toStdString() + "', " + std::to_string(seed)
                                     + "); end $$");
}

}   // namespace korvo::bench
