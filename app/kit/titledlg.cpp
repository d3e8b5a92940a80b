/*
 * Runs a modal dialog with a single box and returns the text the user confirmed. fHlpTitle builds
 * the dialog, fills its labels and blocks in exec. The entry kind, fixed at construction, decides
 * the length limit, whether the picker button shows and which checks a confirm runs. For coded
 * kinds a confirm reloads the member's codes and looks the text up among them; a failed check
 * leaves the dialog open for another try.
 */
#include "app/kit/titledlg.h"

#include "app/core/appcontext.h"
#include "app/kit/entrywidgets.h"
#include "app/lookups/lookups.h"
#include "app/print/printchoice.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/enterastab.h"
#include "app/host/formhost.h"
#include "platform/ui/msgbox.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

// Zero stands for "no limit" and has to be translated before it reaches the box: QLineEdit would
// read a maximum of 0 as room for no text at all.
int titleBoxMaxLength(TitleKind kind)
{
    switch (kind) {
    case TitleKind::Customer:
    case TitleKind::NewCustomer:
        return 4;
    case TitleKind::Warehouse:
        return 10;
    case TitleKind::Free:
        break;
    }
    return 0;
}

// An empty text passes, so the caller tests for that itself. The ranges are plain ASCII: "A12"
// passes, while "A-1", a space, Hangul or full-width digits fail.
bool isLetterDigitCode(const QString &text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok =
            (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (!ok)
            return false;
    }
    return true;
}

TfrmHlpTitle::TfrmHlpTitle(AppContext &ctx, FormHost &host, TitleKind kind, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmHlpTitle"_s, u"전표제목 입력"_s), parent)
    , m_kind(kind)
{
    adoptDataSets({{&cdstHelpFind, u"cdstHelpFind"_s}});
    buildUi();
    installEnterAsTab(this);
    // The dialog asks one thing: Enter in its box confirms it.
    setEnterHandler(edtTitle, [this] {
        AdvGlowButton1Click();
        return true;
    });
    // The filter catches the box's focus events, which is when the length limit is set.
    edtTitle->installEventFilter(this);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TfrmHlpTitle::AdvGlowButton1Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TfrmHlpTitle::AdvGlowButton2Click);
    connect(sbtnCust, &QPushButton::clicked, this, &TfrmHlpTitle::sbtnCustClick);
}

void TfrmHlpTitle::buildUi()
{
    lblTitle = makeNamed<QLabel>(this, u"lblTitle"_s);
    lblCaption = makeNamed<QLabel>(this, u"lblCaption"_s, u"제  목"_s);
    edtTitle = makeNamed<QLineEdit>(this, u"edtTitle"_s);
    edtTitle->setMinimumWidth(200);
    lblCaption->setBuddy(edtTitle);
    // The picker takes no focus.
    sbtnCust = helpButton(this, u"sbtnCust"_s);
    AdvGlowButton1 = makeNamed<QPushButton>(this, u"AdvGlowButton1"_s, u"확  인"_s);
    AdvGlowButton2 = makeNamed<QPushButton>(this, u"AdvGlowButton2"_s, u"취  소"_s);
    // QDialog clicks an auto-default button on Enter, which would compete with the Enter handler
    // set on the box.
    AdvGlowButton1->setAutoDefault(false);
    AdvGlowButton2->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblTitle, 0, 0, 1, 3);
    grid->addWidget(lblCaption, 1, 0);
    grid->addWidget(edtTitle, 1, 1);
    grid->addWidget(sbtnCust, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AdvGlowButton1);
    buttons->addWidget(AdvGlowButton2);
    grid->addLayout(buttons, 2, 0, 1, 3);
}

void TfrmHlpTitle::showEvent(QShowEvent *event)
{
    // Only a code that must already exist can be picked from a list, so a free title and a new
    // customer code hide the button.
    sbtnCust->setVisible(m_kind == TitleKind::Customer || m_kind == TitleKind::Warehouse);
    QDialog::showEvent(event);
}

bool TfrmHlpTitle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtTitle && event->type() == QEvent::FocusIn) {
        const int limit = titleBoxMaxLength(m_kind);
        // 32767 is QLineEdit's own default maximum. Setting a smaller limit also cuts text already
        // in the box: five characters become four for a customer code.
        edtTitle->setMaxLength(limit > 0 ? limit : 32767);
    }
    return QDialog::eventFilter(watched, event);
}

// With everything selected, the next keystroke replaces the refused entry.
void TfrmHlpTitle::backToBox()
{
    edtTitle->setFocus();
    edtTitle->selectAll();
}

bool TfrmHlpTitle::loadCodes()
{
    // Both customer kinds read the customer table; the bound member id keeps either query to the
    // signed-in member's codes.
    const QString sql =
        m_kind != TitleKind::Warehouse
            ? u" select * from (  select ccode  from customer  where member_mid = :p_mid )  a   order by ccode "_s
            : u" select * from (  select scode  from site  where member_mid = :p_mid ) a  order by scode "_s;
    if (fCdsOpen(&m_ctx.sckiTotal, cdstHelpFind, u"dstpFind5"_s, sql, {u"p_mid"_s},
                 {FieldType::Text}, {m_ctx.signIn.gsMemberId}, {true}))
        return true;
    showError(cdstHelpFind.lastError().message);
    return false;
}

void TfrmHlpTitle::AdvGlowButton1Click()
{
    const QString text = edtTitle->text();
    const bool coded = m_kind == TitleKind::Customer || m_kind == TitleKind::Warehouse;
    const bool newCustomer = m_kind == TitleKind::NewCustomer;
    // Loading at each confirm lets the check see codes added while the dialog was open. After a
    // failed load, already reported, neither "exists" nor "is new" can be decided, so the confirm
    // ends.
    if ((coded || newCustomer) && !loadCodes())
        return;
    if (text.isEmpty()) {
        showMessage(lblCaption->text() + u"을 입력해 주십시오."_s);
        backToBox();
        return;
    }
    if (coded || newCustomer) {
        if (!isLetterDigitCode(text)) {
            fMsgBox(u"거래처코드는 영문과 숫자 조합으로 구성합니다."_s, u"입력오류"_s, MB_OK);
            backToBox();
            return;
        }
        const QString field = m_kind == TitleKind::Warehouse ? u"scode"_s : u"ccode"_s;
        // One lookup serves opposite rules. If "0012" is on the list, NewCustomer is refused and
        // Customer is accepted.
        const bool known = cdstHelpFind.locate(field, {text});
        if (newCustomer && known) {
            showMessage(u"같은 번호가 존재합니다. 다시 입력해 주심시오."_s);
            backToBox();
            return;
        }
        if (!newCustomer && !known) {
            // The picker opens with the typed text as its search. A choice there only fills the
            // box, so the user still has to confirm again.
            sbtnCustClick();
            return;
        }
    }
    accept();
}

void TfrmHlpTitle::AdvGlowButton2Click()
{
    showMessage(u"사용자가 작업을 취소하였습니다."_s);
    // The qualified call goes to the base class; the virtual reject would lead straight back here
    // without end.
    QDialog::reject();
}

void TfrmHlpTitle::sbtnCustClick()
{
    // The title box takes the chosen code.
    HlpOneArgs args;
    QString codeField;
    if (m_kind == TitleKind::Customer) {
        args = lookupArgs(Lookup::Customer, m_ctx.signIn);
        args.widths = u"100;40;90"_s;
        offerCustomerWindow(args, &m_host);
        codeField = u"ccode"_s;
    } else if (m_kind == TitleKind::Warehouse) {
        args = lookupArgs(Lookup::Warehouse, m_ctx.signIn);
        const QString word = m_ctx.signIn.gsSiteWord;
        // The list shows the name first, then the code (the warehouse lookup's columns).
        args.headers = word + u"명;"_s + word + u"코드"_s;
        args.widths = u"130;100"_s;
        codeField = u"scode"_s;
    } else {
        return;
    }
    args.searchText = edtTitle->text();
    if (auto result = pickInto(m_ctx, m_host, args, {{codeField, edtTitle}}); !result)
        showError(result.error().message);
    // Runs after a failed pick too, so the focus returns to the box either way.
    backToBox();
}

void TfrmHlpTitle::reject()
{
    AdvGlowButton2Click();
}

std::optional<QString> fHlpTitle(AppContext &ctx, FormHost &host, const TitleQuestion &ask,
                                 QWidget *parent)
{
    closeOpenLookup();
    if (findOpenDialog(u"frmHlpTitle"_s))
        return std::nullopt;
    TfrmHlpTitle dialog(ctx, host, ask.kind, parent);
    const QString &caption = ask.caption;
    dialog.setWindowTitle(caption);
    // Wide enough for the whole caption: the title bar cuts what does not fit, and the room
    // for the window icon and buttons comes on top.
    dialog.setMinimumWidth(std::max(dialog.minimumSizeHint().width(),
                                    dialog.fontMetrics().horizontalAdvance(caption) + 140));
    dialog.lblTitle->setText(ask.question);
    dialog.lblCaption->setText(ask.boxCaption);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.edtTitle->text();
}

}   // namespace korvo
