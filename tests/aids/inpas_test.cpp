// The after-service windows against the local network: numbering within a month, the checks
// before saving, memos written only with the case, deleting, and the list window's ranges.
#include "aids/forms.h"
#include "aids/inpas.h"
#include "aids/viwas.h"
#include "app/kit/listframe.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/msgbox.h"

#include "tests/support/company.h"
#include "tests/support/fakehost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using korvo::test::Company;
using korvo::test::FakeHost;

namespace korvo {
namespace {

class AfterService : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.ok());
        registerAidsForms(host.forms());
        host.show();
    }
    TfrmInpAS *openEntry()
    {
        auto *w = qobject_cast<TfrmInpAS *>(host.openForm(u"frmInpAS"_s, u"A/S 관리"_s));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Closes `w` and opens the window again for a user who may only view it.
    TfrmInpAS *reopenViewOnly(TfrmInpAS *w)
    {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host.setMenuTag(u"mitmAS"_s, 1);
        return openEntry();
    }
    QString stored(const QString &sql) { return company.db.value(sql, {company.mid}); }
    // A new case of `day` for customer C001 with its two memos.
    static void enterCase(TfrmInpAS *w, int day, const QString &customer, const QString &memo)
    {
        w->btnNewClick();
        w->spedDay->setValue(day);
        w->edtCcode->setText(customer);
        w->memoS->setPlainText(memo);
        w->memoE->setPlainText(memo + u" 처리"_s);
    }

    Company company;
    FakeHost host{company.ctx};
    MsgBoxScript boxes;
};

TEST_F(AfterService, CasesOfOneMonthAreNumberedWhateverTheirDay)
{
    TfrmInpAS *w = openEntry();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->month(), u"202612"_s);
    EXPECT_EQ(w->edtMan->text(), company.ctx.signIn.gsUserName);
    enterCase(w, 20, u"C001"_s, u"누수"_s);
    EXPECT_FALSE(w->btnNew->isEnabled());
    ASSERT_TRUE(w->btnSaveClick());
    EXPECT_EQ(boxes.texts(), QStringList{u"저장완료"_s});
    enterCase(w, 3, u"C002"_s, u"파손"_s);
    ASSERT_TRUE(w->btnSaveClick());
    EXPECT_EQ(stored(u"select string_agg(assday || '/' || asseq || '/' || asccode, ',' "
                     "order by asseq) from asmgnt where member_mid = $1"_s),
              u"20/1/C001,3/2/C002"_s);
    EXPECT_EQ(stored(
                  u"select string_agg(asmsday || asmgubn || asmemo, ',' order by asmseq, asmgubn) "
                  "from asmgntmemo where member_mid = $1"_s),
              u"20E누수 처리,20S누수,3E파손 처리,3S파손"_s);
    // The list shows both, the day order first.
    EXPECT_EQ(w->cdstAs.recordCount(), 2);
    w->cdstAs.first();
    EXPECT_EQ(w->cdstAs.fieldByName(u"asseq"_s).asInteger(), 2);
    EXPECT_EQ(w->lblCname->text(), u"한빛상사"_s);
    EXPECT_EQ(w->memoS->toPlainText(), u"파손"_s);
}

// "작업종료" over a typed case asks once; "아니요" closes the window and saves nothing.
TEST_F(AfterService, ClosingOverATypedCaseAsksOnce)
{
    TfrmInpAS *w = openEntry();
    ASSERT_NE(w, nullptr);
    enterCase(w, 9, u"C001"_s, u"누수"_s);
    boxes.answer(IDNO);
    w->btnClose->click();
    QCoreApplication::processEvents();   // the frame follows its window
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(boxes.texts(), QStringList{u"저장되지 않은 내용이 있습니다. 저장하시겠습니까?"_s});
    EXPECT_EQ(host.findForm(u"frmInpAS"_s), nullptr);
    EXPECT_EQ(stored(u"select count(*) from asmgnt where member_mid = $1"_s), u"0"_s);
}

TEST_F(AfterService, ACaseWithoutCustomerOrWithAWrongProcessingDateIsNotSaved)
{
    TfrmInpAS *w = openEntry();
    ASSERT_NE(w, nullptr);
    enterCase(w, 5, QString(), u"누수"_s);
    EXPECT_FALSE(w->btnSaveClick());
    EXPECT_EQ(boxes.texts(), QStringList{u" 거래처가 등록되지 않았습니다. 확인하십시오."_s});
    EXPECT_TRUE(w->entering());

    boxes.clear();
    w->edtCcode->setText(u"C001"_s);
    w->edtEdate->setText(u"2026.13.45"_s);
    EXPECT_FALSE(w->btnSaveClick());
    EXPECT_EQ(boxes.texts(), QStringList{u" 처리일자를 확인하십시오."_s});
    EXPECT_EQ(stored(u"select (select count(*) from asmgnt where member_mid = $1) + "
                     "(select count(*) from asmgntmemo where member_mid = $1)"_s),
              u"0"_s);
}

TEST_F(AfterService, ShowingACaseWritesNothingAndDeletingRemovesItsMemos)
{
    ASSERT_TRUE(company.db.exec(
        u"insert into asmgnt (member_mid, assyyyy, assday, asseq, asccode, asgubn, asend, aschp1, "
        "aschp2, aschp3) values ($1, '202612', 7, 1, 'C001', 3, 0, '010', '1234', '5678')"_s,
        {company.mid}));
    for (int tag : {1, 0}) {
        host.setMenuTag(u"mitmAS"_s, tag);
        TfrmInpAS *w = openEntry();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->cmbGubn->currentText(), u"반품"_s);
        EXPECT_EQ(w->cbHp->currentText(), u"010"_s);
        EXPECT_EQ(w->edtHp3->text(), u"5678"_s);
        EXPECT_EQ(w->pnlRight->isEnabled(), tag == 0);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(stored(u"select count(*) from asmgntmemo where member_mid = $1"_s), u"0"_s)
            << "tag " << tag;
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));

    TfrmInpAS *w = openEntry();
    ASSERT_NE(w, nullptr);
    w->memoS->setPlainText(u"접수"_s);
    ASSERT_TRUE(w->btnSaveClick(false));
    EXPECT_EQ(stored(u"select count(*) from asmgntmemo where member_mid = $1"_s), u"2"_s);
    boxes.answer(IDNO);
    w->btnDeleteClick();
    EXPECT_EQ(stored(u"select count(*) from asmgnt where member_mid = $1"_s), u"1"_s);
    boxes.answer(IDYES);
    w->btnDeleteClick();
    EXPECT_EQ(stored(u"select (select count(*) from asmgnt where member_mid = $1) + "
                     "(select count(*) from asmgntmemo where member_mid = $1)"_s),
              u"0"_s);
}

// "삭제" deletes stored cases only: pressed while a new case is being typed it asks nothing,
// deletes nothing and keeps what was typed, which is then saved as the next case.
TEST_F(AfterService, DeleteWhileANewCaseIsTypedKeepsIt)
{
    TfrmInpAS *w = openEntry();
    ASSERT_NE(w, nullptr);
    enterCase(w, 5, u"C001"_s, u"누수"_s);
    ASSERT_TRUE(w->btnSaveClick(false));
    EXPECT_TRUE(w->btnDelete->isEnabled());

    enterCase(w, 6, u"C002"_s, u"균열"_s);
    w->edtCtel->setText(u"02-555-1234"_s);
    EXPECT_FALSE(w->btnDelete->isEnabled());
    boxes.clear();
    w->btnDeleteClick();
    w->DBNavigator1->deleteButton()->click();
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
    EXPECT_TRUE(w->entering());
    EXPECT_EQ(w->edtCcode->text(), u"C002"_s);
    EXPECT_EQ(w->edtCtel->text(), u"02-555-1234"_s);
    EXPECT_EQ(w->memoS->toPlainText(), u"균열"_s);
    EXPECT_EQ(stored(u"select count(*) from asmgnt where member_mid = $1"_s), u"1"_s);

    ASSERT_TRUE(w->btnSaveClick(false));
    EXPECT_TRUE(w->btnDelete->isEnabled());
    EXPECT_EQ(stored(u"select string_agg(asseq || '/' || asccode || '/' || coalesce(asctel, ''), "
                     "',' order by asseq) from asmgnt where member_mid = $1"_s),
              u"1/C001/,2/C002/02-555-1234"_s);
}

TEST_F(AfterService, EnteringThePanelOfAnEmptyMonthPointsToNewCase)
{
    TfrmInpAS *w = openEntry();
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
    ASSERT_TRUE(w->cdstAs.isEmpty());
    EXPECT_TRUE(w->pnlRight->isEnabled());
    // Each field of the panel, typed into or clicked: the word and the focus on "신규작성".
    for (QWidget *field :
         std::initializer_list<QWidget *>{w->edtCtel, w->memoS, w->cmbGubn, w->btnCust}) {
        boxes.clear();
        field->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        EXPECT_TRUE(w->btnNew->hasFocus()) << qPrintable(field->objectName());
        EXPECT_EQ(boxes.texts(), QStringList{u"신규생성 버튼을 누른 후 입력하세요."_s})
            << qPrintable(field->objectName());
    }
    // A click on a lookup button without a case opens nothing.
    boxes.clear();
    w->btnCustClick();
    w->btnRelaClick();
    QTest::qWait(20);
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));

    // Once a case is being entered the panel takes the focus without a word.
    w->btnNewClick();
    boxes.clear();
    w->edtCtel->setFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    EXPECT_TRUE(w->edtCtel->hasFocus());
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
    w->btnDeleteClick();   // a case being typed is no stored case: it stays
    EXPECT_TRUE(w->entering());
    boxes.answer(IDNO);   // closing without saving it

    // A view-only user has the panel shut and hears nothing.
    w = reopenViewOnly(w);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->pnlRight->isEnabled());
    boxes.clear();
    w->edtCtel->setFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
}

// The navigator's insert starts a new case as "신규작성" does and its delete asks and deletes as
// "삭제" does; a view-only user has the navigator shut.
TEST_F(AfterService, TheNavigatorInsertsAndDeletesCases)
{
    TfrmInpAS *w = openEntry();
    ASSERT_NE(w, nullptr);
    QPushButton *insert = w->DBNavigator1->insertButton();
    QPushButton *remove = w->DBNavigator1->deleteButton();
    ASSERT_TRUE(insert && remove);
    EXPECT_TRUE(w->DBNavigator1->isEnabled());
    EXPECT_TRUE(insert->isVisibleTo(w) && remove->isVisibleTo(w));

    // A case being entered in an empty month: the navigator's delete leaves it, and the focus,
    // where they are, without a word.
    QApplication::setActiveWindow(w->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
    QTest::mouseClick(insert, Qt::LeftButton);
    ASSERT_TRUE(w->entering());
    EXPECT_TRUE(w->spedDay->hasFocus());
    QTest::mouseClick(remove, Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_TRUE(w->entering());
    EXPECT_FALSE(w->dgrdCust->hasFocus());
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));

    EXPECT_TRUE(w->entering());
    EXPECT_FALSE(w->btnNew->isEnabled());
    EXPECT_TRUE(w->spedDay->isEnabled());
    EXPECT_EQ(w->edtMan->text(), company.ctx.signIn.gsUserName);
    // A second insert while a case is being entered starts no other.
    QTest::mouseClick(insert, Qt::LeftButton);
    w->spedDay->setValue(9);
    w->edtCcode->setText(u"C001"_s);
    w->memoS->setPlainText(u"누수"_s);
    ASSERT_TRUE(w->btnSaveClick(false));
    QTest::mouseClick(insert, Qt::LeftButton);
    w->edtCcode->setText(u"C002"_s);
    ASSERT_TRUE(w->btnSaveClick(false));
    EXPECT_EQ(stored(u"select string_agg(assday || '/' || asseq || '/' || asccode, ',' "
                     "order by asseq) from asmgnt where member_mid = $1"_s),
              u"9/1/C001,13/2/C002"_s);

    // Delete: No keeps the case shown, Yes removes it with its memos.
    ASSERT_TRUE(w->cdstAs.locate(u"asseq"_s, {1}));
    boxes.clear();
    boxes.answer(IDNO);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{u"선택한 내용을 삭제 하시겠습니까?"_s});
    EXPECT_EQ(stored(u"select count(*) from asmgnt where member_mid = $1"_s), u"2"_s);
    boxes.answer(IDYES);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(stored(u"select string_agg(asseq::text, ',') from asmgnt where member_mid = $1"_s),
              u"2"_s);
    EXPECT_EQ(stored(u"select count(*) from asmgntmemo where member_mid = $1 and asmseq = 1"_s),
              u"0"_s);
    EXPECT_EQ(w->cdstAs.recordCount(), 1);

    w = reopenViewOnly(w);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->DBNavigator1->isEnabled());
    w->DBNavigator1->insertButton()->click();
    EXPECT_FALSE(w->entering());
}

TEST_F(AfterService, TheListNamesNoSiteWithoutACopyAndAReversedRangeListsNothing)
{
    ASSERT_TRUE(company.db.exec(
        u"insert into asmgnt (member_mid, assyyyy, assday, asseq, asccode, asscode, asgubn, asend, "
        "asman, aseman) values ($1, '202612', 7, 1, 'C001', 'S9', 1, 1, '김담당', '이처리'), "
        "($1, '202611', 2, 1, 'C002', null, 0, 0, null, null)"_s,
        {company.mid}));
    ASSERT_TRUE(company.db.exec(u"insert into asmgntmemo values ($1, '202612', 7, 1, 'S', '소음'), "
                                "($1, '202612', 7, 1, 'E', '교체')"_s,
                                {company.mid}));
    auto *w = qobject_cast<TfrmViwAs *>(host.openForm(u"frmViwAs"_s, u"A/S 조회"_s));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->cdstDate.recordCount(), 1);
    EXPECT_EQ(w->cdstDate.fieldByName(u"sname"_s).asString(), QString());
    EXPECT_EQ(w->cdstDate.fieldByName(u"endname"_s).asString(), u"완료"_s);
    EXPECT_EQ(w->memoS1->toPlainText(), u"소음"_s);
    EXPECT_EQ(w->lblEman1->text(), u"이처리"_s);

    w->spedMM->setValue(11);
    EXPECT_EQ(w->cdstDate.recordCount(), 2);
    w->spedYY->setValue(2027);   // from 2027.11 to 2026.12
    EXPECT_EQ(w->cdstDate.recordCount(), 0);
    w->spedYY->setValue(2026);

    w->pc1->setCurrentIndex(1);
    EXPECT_EQ(w->cdstCust.recordCount(), 2);
    w->rbOpen->setChecked(true);
    EXPECT_EQ(w->cdstCust.recordCount(), 2);   // the filter does not narrow the customers
    ASSERT_TRUE(w->cdstCust.locate(u"ccode"_s, {u"C001"_s}));
    EXPECT_EQ(w->cdstCustCases.recordCount(), 0);
    w->rbAll->setChecked(true);
    ASSERT_TRUE(w->cdstCust.locate(u"ccode"_s, {u"C001"_s}));
    EXPECT_EQ(w->cdstCustCases.recordCount(), 1);
    EXPECT_EQ(w->memoE2->toPlainText(), u"교체"_s);
}

}   // namespace
}   // namespace korvo
