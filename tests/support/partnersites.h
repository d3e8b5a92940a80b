#pragma once
// A partner company in the central database whose business number is a customer's of the
// company fixture, with a site in use (B01 "송도현장") and one out of use (B02 "폐쇄현장"):
// what korvo_customer_sites answers for that customer. Removed again with the object.
#include "tests/support/company.h"
#include "tests/support/testnet.h"

#include <QString>

namespace korvo::test {

class PartnerWithSites
{
public:
    // Adds the partner and the company's customer `ccode` ("튼튼건설") behind it; see ok().
    PartnerWithSites(Company &company, const QString &ccode)
    {
        using namespace Qt::StringLiterals;
        const QString cno = u"9"_s + m_mid.right(8);
        m_ok = m_base.exec(u"insert into enter (member_mid, eno, ename) values ($1, $2, "
                           "'튼튼건설')"_s,
                           {m_mid, cno})
               && m_base.exec(u"insert into site (member_mid, scode, sname, scuse) values "
                              "($1, 'B01', '송도현장', '0'), ($1, 'B02', '폐쇄현장', '1')"_s,
                              {m_mid})
               && company.db.exec(u"insert into customer (member_mid, ccode, cname, cno) values "
                                  "($1, $2, '튼튼건설', $3)"_s,
                                  {company.mid, ccode, cno});
    }
    ~PartnerWithSites()
    {
        using namespace Qt::StringLiterals;
        m_base.exec(u"delete from site where member_mid = $1"_s, {m_mid});
        m_base.exec(u"delete from enter where member_mid = $1"_s, {m_mid});
    }
    PartnerWithSites(const PartnerWithSites &) = delete;
    PartnerWithSites &operator=(const PartnerWithSites &) = delete;

    bool ok() const { return m_ok; }

private:
    PgSession m_base{net().base};
    QString m_mid = uniqueId(QStringLiteral("sb"));
    bool m_ok = false;
};

}   // namespace korvo::test
