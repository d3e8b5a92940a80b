// The business-card window and its group dialog against the local network: groups with gaps in
// their codes, the mobile number's boxes, numbering, deleting and the view-only right.
#include "aids/forms.h"
#include "aids/inpbusicard.h"
#include "aids/inpbusig.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"

#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::Company;
using korvo::test::FakeHost;

namespace korvo {
namespace {

class BusiCard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        registerAidsForms(host.forms());
        host.show();
    }
    TfrmInpBusiCard *open()
    {
        auto *w =
            qobject_cast<TfrmInpBusiCard *>(host.openForm(u"frminpBusiCard"_s, u"명함관리"_s));
        EXPECT_NE(w, nullptr);
        return w;
    }
    QString stored(const QString &sql) { return company.db.value(sql, {company.mid}); }
    // Moves the list to the card of that name (the list is ordered by name).
    static void goTo(TfrmInpBusiCard *w, const QString &name)
    {
        ASSERT_TRUE(w->cdstBusiCard.locate(u"bcname"_s, {name}));
    }
    // Leaves a box: the focus-out it gets when the user tabs on (the offscreen platform has no
    // active window to move the focus in).
    static void leave(QWidget *box, QWidget * = nullptr)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
        QCoreApplication::processEvents();
    }

    Company company;
    FakeHost host{company.ctx};
    MsgBoxScript boxes;
};

TEST_F(BusiCard, EachCardShowsAndKeepsItsOwnGroupWhenTheCodesHaveGaps)
{
    ASSERT_TRUE(company.db.exec(u"insert into busigroup values ($1, '00', '업무'), "
                                "($1, '01', '거래처'), ($1, '05', '친구')"_s,
                                {company.mid}));
    ASSERT_TRUE(
        company.db.exec(u"insert into busicard (member_mid, bcseq, bcname, bcgcode) values "
                        "($1, 1, '가나', '00'), ($1, 2, '다라', '01'), ($1, 3, '마바', '05')"_s,
                        {company.mid}));
    TfrmInpBusiCard *w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->ComboBox1->count(), 3);
    const struct
    {
        QString name, entry;
    } cards[] = {{u"마바"_s, u"[05] 친구"_s},
                 {u"가나"_s, u"[00] 업무"_s},
                 {u"다라"_s, u"[01] 거래처"_s}};
    for (const auto &c : cards) {
        goTo(w, c.name);
        EXPECT_EQ(w->ComboBox1->currentText(), c.entry) << qPrintable(c.name);
        // Tabbing through the group box changes nothing.
        leave(w->ComboBox1, w->edtName);
    }
    EXPECT_EQ(stored(u"select string_agg(bcname || bcgcode, ',' order by bcseq) from busicard "
                     "where member_mid = $1"_s),
              u"가나00,다라01,마바05"_s);

    // A real change is written.
    goTo(w, u"가나"_s);
    w->ComboBox1->setCurrentIndex(2);
    leave(w->ComboBox1, w->edtName);
    EXPECT_EQ(stored(u"select bcgcode from busicard where member_mid = $1 and bcseq = 1"_s),
              u"05"_s);
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
}

TEST_F(BusiCard, TheMobileNumberIsJoinedAndSplitByItsBoxes)
{
    ASSERT_TRUE(company.db.exec(u"insert into busicard (member_mid, bcseq, bcname, bcsmshp) values "
                                "($1, 1, '가나', null), ($1, 2, '다라', '02-123-4567')"_s,
                                {company.mid}));
    TfrmInpBusiCard *w = open();
    ASSERT_NE(w, nullptr);

    // A stored number with an unknown prefix still fills the two parts.
    goTo(w, u"다라"_s);
    EXPECT_EQ(w->edtHp1->text(), u"123"_s);
    EXPECT_EQ(w->edtHp2->text(), u"4567"_s);

    const struct
    {
        QString prefix, middle, last;
        QString stored;    // bcsmshp afterwards
        QString message;   // the box shown, if any
    } cases[] = {
        {u"010"_s, u"1234"_s, u"5678"_s, u"010-1234-5678"_s, QString()},
        {u"010"_s, u"12a4"_s, u"5678"_s, u"010-1234-5678"_s, u"숫자만 입력하세요!"_s},
        {u"    "_s, QString(), QString(), QString(), QString()},
        {u"011"_s, u"123"_s, QString(), QString(), QString()},   // incomplete: nothing written
    };
    for (const auto &c : cases) {
        goTo(w, u"가나"_s);
        boxes.clear();
        w->cbHp->setCurrentIndex(w->cbHp->findText(c.prefix));
        w->edtHp1->setText(c.middle);
        w->edtHp2->setText(c.last);
        leave(w->edtHp1, w->edtHp2);
        leave(w->edtHp2, w->edtEmail);
        EXPECT_EQ(stored(u"select coalesce(bcsmshp, '') from busicard where member_mid = $1 "
                         "and bcseq = 1"_s),
                  c.stored)
            << qPrintable(c.middle);
        EXPECT_EQ(boxes.texts().value(0), c.message) << qPrintable(c.middle);
    }
}

TEST_F(BusiCard, ANewCardIsNumberedByTheServerAndNeedsAName)
{
    TfrmInpBusiCard *w = open();
    ASSERT_NE(w, nullptr);
    // A member without groups gets "00" "업무".
    EXPECT_EQ(w->ComboBox1->currentText(), u"[00] 업무"_s);
    w->btnInsert->click();
    EXPECT_EQ(w->cdstBusiCard.fieldByName(u"bcseq"_s).asInteger(), 1);
    EXPECT_FALSE(w->cdstBusiCard.post().ok());
    EXPECT_EQ(boxes.texts().value(0), u"이름을 입력하십시오."_s);
    w->cdstBusiCard.fieldByName(u"bcname"_s).setValue(u"홍길동"_s);
    ASSERT_TRUE(w->cdstBusiCard.post().ok());
    EXPECT_EQ(stored(u"select bcseq || bcgcode || bcdate from busicard where member_mid = $1"_s),
              u"100"_s + company.ctx.signIn.gsServerDate);

    // "문자보내기" on a card without a number says so.
    boxes.clear();
    w->btnSms->click();
    EXPECT_EQ(boxes.texts().value(0), u"핸드폰번호를 확인하십시오."_s);

    // Deleting asks; No keeps the card.
    boxes.clear();
    boxes.answer(IDNO);
    w->btnDelete->click();
    EXPECT_EQ(stored(u"select count(*) from busicard where member_mid = $1"_s), u"1"_s);
    boxes.answer(IDYES);
    w->btnDelete->click();
    EXPECT_EQ(stored(u"select count(*) from busicard where member_mid = $1"_s), u"0"_s);
}

TEST_F(BusiCard, AViewOnlyUserBrowsesOnly)
{
    ASSERT_TRUE(company.db.exec(u"insert into busicard (member_mid, bcseq, bcname) values "
                                "($1, 1, '가나')"_s,
                                {company.mid}));
    host.setMenuTag(u"mitmBusiCard"_s, 1);
    TfrmInpBusiCard *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->pnlRight->isEnabled());
    EXPECT_TRUE(w->dgrdCust->isReadOnly());
    EXPECT_FALSE(w->cdstBusiCard.deleteRecord().ok());
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(stored(u"select count(*) from busicard where member_mid = $1"_s), u"1"_s);
}

TEST_F(BusiCard, GroupZeroAndGroupsInUseStayAndASavedCodeIsFixed)
{
    ASSERT_TRUE(company.db.exec(u"insert into busigroup values ($1, '00', '업무'), "
                                "($1, '01', '거래처'), ($1, '02', '빈그룹')"_s,
                                {company.mid}));
    ASSERT_TRUE(company.db.exec(u"insert into busicard (member_mid, bcseq, bcname, bcgcode) values "
                                "($1, 1, '가나', '01'), ($1, 2, '다라', '01')"_s,
                                {company.mid}));
    TfrmInpBusiG dialog(company.ctx, host);
    ASSERT_TRUE(dialog.FormCreate().ok());
    ClientDataSet &groups = dialog.cdsBusiG;
    ASSERT_EQ(groups.recordCount(), 3);

    groups.first();
    EXPECT_FALSE(groups.deleteRecord().ok());
    EXPECT_EQ(boxes.texts().value(0), u"그룹 기타는 삭제할 수 없습니다."_s);

    boxes.clear();
    groups.next();
    boxes.answer(IDYES);
    EXPECT_FALSE(groups.deleteRecord().ok());
    EXPECT_TRUE(boxes.texts().value(1).contains(u"2장"_s)) << qPrintable(boxes.texts().join(u'|'));

    // The code of a saved group cannot be overtyped.
    boxes.clear();
    dialog.dgrdBusiG->edit(dialog.dgrdBusiG->model()->index(1, 0));
    EXPECT_EQ(boxes.texts().value(0), u"코드는 수정할 수 없습니다.\r삭제 후 재입력 하세요."_s);

    boxes.clear();
    groups.last();
    boxes.answer(IDYES);
    ASSERT_TRUE(groups.deleteRecord().ok());
    EXPECT_EQ(stored(u"select string_agg(bcgcode, ',' order by bcgcode) from busigroup "
                     "where member_mid = $1"_s),
              u"00,01"_s);
}

// A name typed key by key past its 40 characters: the key that does not fit is refused, the
// 40 characters typed before it stay in the box and are what is stored, when the box is left
// and still when "작업종료" closes the window.
TEST_F(BusiCard, ANameKeepsWhatFitsAndStoresNothingRefused)
{
    ASSERT_TRUE(company.db.exec(u"insert into busicard (member_mid, bcseq, bcname) values "
                                "($1, 1, '가나')"_s,
                                {company.mid}));
    TfrmInpBusiCard *w = open();
    ASSERT_NE(w, nullptr);
    goTo(w, u"가나"_s);
    w->edtName->setFocus();
    w->edtName->end(false);
    QTest::keyClicks(w->edtName, QString(39, u'A'));
    ASSERT_EQ(boxes.texts().size(), 1) << qPrintable(boxes.texts().join(u'|'));
    EXPECT_TRUE(boxes.texts().at(0).contains(u"40자까지 입력할 수 있습니다"_s));
    const QString fits = u"가나"_s + QString(38, u'A');
    EXPECT_EQ(w->edtName->text(), fits);
    leave(w->edtName);
    EXPECT_EQ(stored(u"select bcname from busicard where member_mid = $1"_s), fits);
    w->btnClose->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stored(u"select bcname from busicard where member_mid = $1"_s), fits);
}

}   // namespace
// "그룹관리" opens the group dialog through the registry (its list already read when it shows)
// and reads the groups again when it closes: a group added there is offered at once.
TEST_F(BusiCard, TheGroupButtonRunsTheGroupDialogAndRereadsTheGroups)
{
    ASSERT_TRUE(
        company.db.exec(u"insert into busigroup values ($1, '00', '업무')"_s, {company.mid}));
    TfrmInpBusiCard *w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->ComboBox1->count(), 1);
    QString seen;
    int rows = -1;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TfrmInpBusiG *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = dialog->objectName();
        rows = dialog->cdsBusiG.recordCount();
        company.db.exec(u"insert into busigroup values ($1, '01', '거래처')"_s, {company.mid});
        dialog->reject();
    });
    w->btnGroup->click();
    EXPECT_EQ(seen, u"InpBusiG"_s);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(w->ComboBox1->count(), 2);
}

}   // namespace korvo
