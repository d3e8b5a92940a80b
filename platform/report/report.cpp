/*
 * Builds the keys by which groups break, fills a report definition with groups and sums, and finds
 * its bands by name. The lookup walks the report's own bands and each one's chain of children, so
 * the pointers it returns lead into the report itself.
 */
#include "platform/report/report.h"

namespace korvo::report {

QString Group::keyFor(const PrintContext &context) const
{
    if (key)
        return key(context);
    QString k;
    for (const QString &f : keyFields) {
        k += context.text(f);
        k += QChar(0x1f);   // keeps "ab"+"c" apart from "a"+"bc"
    }
    return k;
}

Group &Report::addGroup(const QString &name, const QStringList &keyFields)
{
    Group g;
    g.name = name;
    g.keyFields = keyFields;
    g.header.name = name + QStringLiteral("Header");
    g.footer.name = name + QStringLiteral("Footer");
    groups.append(g);
    // The reference points into the list, so a further addGroup() may move the group and leave it
    // dangling.
    return groups.last();
}

void Report::addSum(const QString &name, const QString &field, int resetGroup)
{
    SumDef s;
    s.name = name;
    s.field = field;
    s.resetGroup = resetGroup;
    sums.append(s);
}

namespace {

Band *findIn(Band &b, const QString &name)
{
    for (Band *p = &b; p; p = p->child.get())
        if (p->name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

}   // namespace

Band *Report::band(const QString &name)
{
    if (name.isEmpty())
        return nullptr;   // unnamed bands are not looked up (a caller without a band name)
    // The order decides between equal names: the fixed bands first, then the groups from the
    // outermost.
    QList<Band *> all{&pageHeader, &pageFooter, &columnHeader, &detail, &subDetail, &summary};
    if (columnHeaderContinuation)
        all.append(columnHeaderContinuation.get());
    for (Group &g : groups) {
        all.append(&g.header);
        all.append(&g.footer);
    }
    for (Band *b : all)
        if (Band *found = findIn(*b, name))
            return found;
    return nullptr;
}

}   // namespace korvo::report
