// The bulk workbook's layouts and names, without a server.
#include "tax/taxlist_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo;

// Positions matter here, not just names: 22 leading columns, four line blocks of eight and five
// closing columns make 59. The fourth block therefore ends at index 53.
TEST(HometaxLayout, ColumnsAndTextColumnsOfBothLayouts)
{
    const QStringList one = hometaxColumns(1);
    const QStringList two = hometaxColumns(2);
    ASSERT_EQ(one.size(), 59);
    ASSERT_EQ(two.size(), 51);
    EXPECT_EQ(one.mid(0, 4), (QStringList{u"t1"_s, u"t2"_s, u"eno"_s, u"t3"_s}));
    EXPECT_EQ(one.indexOf(u"tmvat"_s), 20);
    EXPECT_EQ(one.mid(22, 8),
              (QStringList{u"td1"_s, u"tdname1"_s, u"tdsize1"_s, u"tdqty1"_s, u"tdupr1"_s,
                           u"tdkumk1"_s, u"tdvat1"_s, u"tdremark1"_s}));
    EXPECT_EQ(one.at(53), u"tdremark4"_s);
    EXPECT_EQ(one.mid(54), (QStringList{u"t7"_s, u"t71"_s, u"t72"_s, u"t8"_s, u"t9"_s}));
    // Layout 2 is layout 1 without the supplier's eight columns, in the same order.
    QStringList withoutSupplier = one;
    for (const QString &c : {u"eno"_s, u"t3"_s, u"ename"_s, u"eowner"_s, u"eaddr"_s, u"estatus"_s,
                             u"eitem"_s, u"eemail"_s})
        withoutSupplier.removeOne(c);
    EXPECT_EQ(two, withoutSupplier);

    // Text columns are not simply cut down with the supplier's: layout 2 drops eno and cno but
    // gains t2.
    EXPECT_EQ(hometaxTextColumns(1), (QStringList{u"t1"_s, u"eno"_s, u"cno"_s, u"td1"_s, u"td2"_s,
                                                  u"td3"_s, u"td4"_s, u"t9"_s}));
    EXPECT_EQ(hometaxTextColumns(2),
              (QStringList{u"t1"_s, u"t2"_s, u"td1"_s, u"td2"_s, u"td3"_s, u"td4"_s, u"t9"_s}));
    // 100 invoices still take layout 1 and 101 take layout 2, the same limit that the question's
    // text gives the user.
    for (const auto &[invoices, layout] : {std::pair{0, 1}, {100, 1}, {101, 2}, {5000, 2}})
        EXPECT_EQ(hometaxLayout(invoices), layout) << invoices;
}

// The dates go into the names as they are passed, dots included. The question starts with the
// finished workbook name, so a change to the name changes the question too.
TEST(HometaxLayout, NamesAndQuestion)
{
    const QString name = hometaxName(u"2026.12.01"_s, u"2026.12.31"_s);
    EXPECT_EQ(name, u"매출세금계산서(2026.12.01-2026.12.31) 국세청자료제출용"_s);
    EXPECT_EQ(hometaxQuestion(name),
              name
                  + u"을 저장하시겠습니까?\r\r100건 이하일 경우 일괄발급, 100건 초과일 경우 "
                    "일괄발급(100건초과 시)에서 변환하시기 바랍니다."_s);
    EXPECT_EQ(taxListExportName(u"폐기세금계산서"_s, u"2026.12.01"_s, u"2026.12.13"_s,
                                u"매출-일자별"_s),
              u"폐기세금계산서(2026.12.01-2026.12.13)매출-일자별"_s);
}
