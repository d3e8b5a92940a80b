#pragma once
// A window still showing a document as written while another PC of the member has sent it: each
// of the window's actions on it (a line change, a header box, the delete, the send) is refused
// with a Korean text naming the sent state; where the window offers "다시 읽기", 예 shows the
// document as the server holds it. The member's document and the partner's copy agree after.
#include "app/kit/entryform.h"
#include "app/partners/partnercopy.h"
#include "platform/data/connection.h"
#include "platform/ui/msgbox.h"
#include "tests/sales/send_fixture.h"
#include "tests/support/entryaccess.h"
#include "tests/support/testnet.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace korvo::test {

using namespace Qt::StringLiterals;

enum class StaleAct { LineChange, HeaderBox, Delete, Send };

struct StaleCase
{
    const char *name;
    StaleAct act;
    QString text;     // the refusal the window's box shows
    bool readAgain;   // the box asks "다시 읽기" (answered 예)
};

inline void PrintTo(const StaleCase &c, std::ostream *os)
{
    *os << c.name;
}

// The document of a kind: what another PC sends, the column of its state, the line column the
// window changes and to what, the lines as rows on either server.
struct StaleDoc
{
    PartnerDocKind kind;
    QStringList key;
    SendChoice choice;
    QString state, lineColumn, lineValue, lines;
    QString headerBox = u"edtCman"_s;   // a header box of the window, typed and left with Enter
};

// The cases of a kind: `changed` the server's refusal of a change, `deleted` of the delete. A
// refused store or delete asks "다시 읽기"; the send dialog says the document was sent already
// and the window reads it again.
inline std::vector<StaleCase> staleCases(const QString &changed, const QString &deleted)
{
    const QString already = u"이미 발송된 전표입니다."_s;
    return {{"LineChange", StaleAct::LineChange, changed, true},
            {"HeaderBox", StaleAct::HeaderBox, changed, true},
            {"Delete", StaleAct::Delete, deleted, true},
            {"Send", StaleAct::Send, already, false}};
}

inline std::string staleCaseName(const ::testing::TestParamInfo<StaleCase> &info)
{
    return info.param.name;
}

// The table over one fixture: `send` runs the window's send, answering every box with 예, and
// returns the boxes' texts.
template <typename Fixture>
class StaleTable : public Fixture, public ::testing::WithParamInterface<StaleCase>
{
protected:
    // Runs the case in window `w`, which shows the document as written, after another PC of the
    // member sent it on its own connection.
    void run(EntryForm &w, const StaleDoc &doc, const std::function<QStringList()> &send)
    {
        const StaleCase &c = GetParam();
        {
            Connection other;
            ASSERT_TRUE(openAsMember(other, this->company.mid, this->company.address));
            const PartnerCopyResult sent = copyToPartner(other, this->company.ctx.signIn, doc.kind,
                                                         doc.key, this->buyer, doc.choice);
            ASSERT_TRUE(sent.done) << qPrintable(sent.reason);
        }
        auto e = entry(w);
        ASSERT_EQ(e.cdstMast.fieldByName(doc.state).asString(), u"3"_s);   // as read before
        e.cdstDetail.first();
        const QString lineWas = e.cdstDetail.fieldByName(doc.lineColumn).asString();
        QStringList texts;
        QList<ShownBox> boxes;
        {
            MsgBoxScript script;
            script.setResponder([](const ShownBox &) { return int(IDYES); });
            act(w, e, doc, c.act, send, texts);
            boxes = script.shown();
            for (const ShownBox &b : boxes)
                texts << b.text;
            QCoreApplication::processEvents();
        }
        const QString all = texts.join(u" | "_s);
        EXPECT_TRUE(all.contains(c.text)) << qPrintable(all);
        // The refusal's box is Korean through (the send's question before it names the program).
        static const QRegularExpression latin(u"[A-Za-z]{3,}"_s);
        for (const QString &t : texts) {
            if (t.contains(c.text)) {
                EXPECT_FALSE(latin.match(t).hasMatch()) << qPrintable(t);
            }
        }
        const bool asked = std::any_of(boxes.begin(), boxes.end(), [](const ShownBox &b) {
            return b.caption == u"다시 읽기"_s;
        });
        EXPECT_EQ(asked, c.readAgain) << qPrintable(all);
        // The window shows the document as the server holds it (sent); nothing of the action is
        // kept.
        QCoreApplication::processEvents();
        EXPECT_EQ(e.cdstMast.fieldByName(doc.state).asString(), u"1"_s)
            << "the window still shows the document as written";
        EXPECT_EQ(e.cdstDetail.changeCount(), 0);
        EXPECT_EQ(e.cdstMast.changeCount(), 0);
        e.cdstDetail.first();
        EXPECT_EQ(e.cdstDetail.fieldByName(doc.lineColumn).asString(), lineWas);
        // Both servers hold it as sent.
        EXPECT_FALSE(this->sender(doc.lines).isEmpty());
        EXPECT_EQ(this->sender(doc.lines), this->receiver(doc.lines));
        const auto [status, said] = netctlCheck({this->company.mid, this->buyer});
        EXPECT_EQ(status, 0) << qPrintable(said);
    }

private:
    static void act(EntryForm &w, EntryParts &e, const StaleDoc &doc, StaleAct what,
                    const std::function<QStringList()> &send, QStringList &texts)
    {
        switch (what) {
        case StaleAct::LineChange:
            e.cdstDetail.first();
            ASSERT_TRUE(e.cdstDetail.edit());
            ASSERT_TRUE(e.cdstDetail.fieldByName(doc.lineColumn).setValue(doc.lineValue));
            (void)e.cdstDetail.post();
            break;
        case StaleAct::HeaderBox: {
            QLineEdit *box = w.findChild<QLineEdit *>(doc.headerBox);
            ASSERT_TRUE(box);
            box->setFocus();
            box->setText(u"박업체"_s);
            box->setModified(true);
            QTest::keyClick(box, Qt::Key_Return);
            break;
        }
        case StaleAct::Delete:
            ASSERT_TRUE(e.btnDelete);
            ASSERT_TRUE(e.btnDelete->isEnabled());
            e.btnDelete->click();
            break;
        case StaleAct::Send:
            texts = send();
            break;
        }
    }
};

}   // namespace korvo::test
