/*
 * Keeps a member's business cards in a grid and a panel that both edit the same data set,
 * cdstBusiCard. Leaving a box posts the card through postCard, cardBeforePost checks name and
 * number, and applyPending then sends the change to the server. The group box and the three mobile
 * boxes are not bound to fields: showCard fills them from the current card, and their exit
 * handlers write back. m_showing keeps that filling from being taken for an edit, and m_closing
 * leaves the last save to closeEvent.
 */
#include "aids/inpbusicard.h"

#include "aids/aids_data.h"
#include "aids/busicard_rules.h"
#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/core/commproc_ui.h"
#include "app/host/formhost.h"
#include "app/kit/formopen.h"
#include "app/kit/listframe.h"
#include "app/messages/inpsms.h"
#include "master/inpscode_rules.h"
#include "master/masterkit.h"
#include "platform/data/dataaccess.h"
#include "platform/os/shellopen.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/workbookexport.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The search kinds and the field each orders the list by.
const QStringList kCardSearchKinds = {u"이름"_s, u"핸드폰번호"_s, u"그룹"_s, u"회사명"_s};
// Matched by position with the captions above: entry 1, the mobile number, orders by bcsmshp. An
// entry added to one list needs its partner in the other.
const QStringList kCardSearchFields = {u"bcname"_s, u"bcsmshp"_s, u"bcgcode"_s, u"bccompany"_s};

// One wording for a refused save, whether it fails while fetching the number, while sending the
// change or while closing; saveBeforeClose receives this function as an argument.
QString cardRefusedMessage(const DbError &error)
{
    return u"저장하지 못했습니다.\r"_s + error.message;
}

}   // namespace

TfrmInpBusiCard::TfrmInpBusiCard(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frminpBusiCard"_s, u"명함관리"_s), parent)
{
    adoptDataSets({{&cdstBusiCard, u"cdstBusiCard"_s}});
    buildUi();
    connectEvents();
    installEnterAsTab(this);
}

TfrmInpBusiCard::~TfrmInpBusiCard()
{
    // Both grids are child widgets and outlive the member data set during destruction, so they are
    // detached first.
    dgrdCust->setDataSet(nullptr);
    dgrdExcel->setDataSet(nullptr);
}

void TfrmInpBusiCard::buildUi()
{
    cmbxSearch = makeNamed<QComboBox>(this, u"cmbxSearch"_s);
    cmbxSearch->addItems(kCardSearchKinds);
    edtSearch = makeNamed<QLineEdit>(this, u"edtSearch"_s);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(u"검  색"_s, this));
    search->addWidget(cmbxSearch);
    search->addWidget(edtSearch, 1);

    dgrdCust = makeNamed<DataGrid>(this, u"dgrdCust"_s);
    GridColumn smshp(u"bcsmshp"_s, u"핸드폰번호"_s, 100);
    smshp.readOnly = true;   // the number is kept through the three boxes and their rules
    GridColumn group(u"bcgcode"_s, u"그룹"_s, 40);
    group.readOnly = true;   // the group through the group box
    dgrdCust->setColumns({GridColumn(u"bcname"_s, u"이 름"_s, 80), smshp, group,
                          GridColumn(u"bccompany"_s, u"회사명"_s, 120)});
    auto *navigator = new DataNavigator(cdstBusiCard, this);
    navigator->setObjectName(u"DBNavigator1"_s);
    btnInsert = makeNamed<QPushButton>(this, u"btnInsert"_s, u"추가"_s);
    btnDelete = makeNamed<QPushButton>(this, u"btnDelete"_s, u"삭제"_s);
    auto *nav = new QHBoxLayout;
    nav->addWidget(navigator);
    nav->addWidget(btnInsert);
    nav->addWidget(btnDelete);
    nav->addStretch(1);

    // The export's list: every card with the columns of the spreadsheet, never shown.
    dgrdExcel = makeNamed<DataGrid>(this, u"dgrdExcel"_s);
    // Shares the data set with the visible list, so the export holds the same cards, with columns
    // of its own that can change without touching the screen.
    dgrdExcel->setColumns({{u"bcname"_s, u"이  름"_s},
                           {u"bcsmshp"_s, u"핸드폰번호"_s},
                           {u"bcemail"_s, u"E-Mail"_s},
                           {u"bccompany"_s, u"회사명"_s},
                           {u"bcposition"_s, u"직  책"_s},
                           {u"bczipcode"_s, u"우편번호"_s},
                           {u"bcaddr1"_s, u"주소1"_s},
                           {u"bcaddr2"_s, u"주소2"_s},
                           {u"ddd_ddno"_s, u"전화지역"_s},
                           {u"bctel"_s, u"전화번호"_s},
                           {u"ddd_ddno_bcfax"_s, u"팩스지역"_s},
                           {u"bcfax"_s, u"팩스번호"_s},
                           {u"bcurl"_s, u"홈페이지"_s},
                           {u"bcremark"_s, u"비  고"_s},
                           {u"bcgcode"_s, u"그룹"_s}});
    dgrdExcel->setReadOnly(true);
    dgrdExcel->hide();

    auto *left = new QVBoxLayout;
    left->addLayout(search);
    left->addWidget(dgrdCust, 1);
    left->addLayout(nav);

    btnExcel = makeNamed<QPushButton>(this, u"btnExcel"_s, u"엑셀저장"_s);
    btnClose = makeNamed<QPushButton>(this, u"btnClose"_s, u"작업종료"_s);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnExcel);
    bottom->addWidget(btnClose);

    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(buildPanel(), 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);
    resize(900, 560);
}

QWidget *TfrmInpBusiCard::buildPanel()
{
    pnlRight = makeNamed<QWidget>(this, u"pnlRight"_s);
    auto *grid = new QGridLayout(pnlRight);
    int row = 0;
    // Places the caption on the current row without advancing it; the last widget added to a row
    // does that with row++. Leaving the ++ out would put the next caption on top of this one.
    auto label = [&](const QString &text) { grid->addWidget(new QLabel(text, pnlRight), row, 0); };
    // Binds a box directly to a field of the current card, so these boxes need no code in
    // showCard.
    auto edit = [&](const QString &name, const QString &field) {
        auto *e = makeNamed<DBEdit>(pnlRight, name);
        e->setDataField(&cdstBusiCard, field);
        return e;
    };
    auto button = [&](const QString &name, const QString &text) {
        return makeNamed<QPushButton>(pnlRight, name, text);
    };

    label(u"그    룹"_s);
    ComboBox1 = makeNamed<QComboBox>(pnlRight, u"ComboBox1"_s);
    btnGroup = button(u"btnGroup"_s, u"그룹관리"_s);
    grid->addWidget(ComboBox1, row, 1, 1, 2);
    grid->addWidget(btnGroup, row++, 3);
    label(u"이    름"_s);
    edtName = edit(u"edtName"_s, u"bcname"_s);
    grid->addWidget(edtName, row++, 1, 1, 3);
    label(u"직    책"_s);
    edtPosition = edit(u"edtPosition"_s, u"bcposition"_s);
    grid->addWidget(edtPosition, row++, 1, 1, 3);
    label(u"회 사 명"_s);
    edtCompany = edit(u"edtCompany"_s, u"bccompany"_s);
    grid->addWidget(edtCompany, row++, 1, 1, 3);
    label(u"전화번호"_s);
    edtTelDdd = edit(u"edtTelDdd"_s, u"ddd_ddno"_s);
    btnTelDdd = button(u"btnTelDdd"_s, u"…"_s);
    edtTel = edit(u"edtTel"_s, u"bctel"_s);
    grid->addWidget(edtTelDdd, row, 1);
    grid->addWidget(btnTelDdd, row, 2);
    grid->addWidget(edtTel, row++, 3);
    label(u"팩스번호"_s);
    edtFaxDdd = edit(u"edtFaxDdd"_s, u"ddd_ddno_bcfax"_s);
    btnFaxDdd = button(u"btnFaxDdd"_s, u"…"_s);
    edtFax = edit(u"edtFax"_s, u"bcfax"_s);
    grid->addWidget(edtFaxDdd, row, 1);
    grid->addWidget(btnFaxDdd, row, 2);
    grid->addWidget(edtFax, row++, 3);
    label(u"핸드폰번호"_s);
    cbHp = makeNamed<QComboBox>(pnlRight, u"cbHp"_s);
    cbHp->addItems(mobilePrefixes());
    // Here edtHp1 is the middle part and edtHp2 the last, with the prefix in cbHp. All three
    // together make up the single field bcsmshp.
    edtHp1 = makeNamed<QLineEdit>(pnlRight, u"edtHp1"_s);
    edtHp2 = makeNamed<QLineEdit>(pnlRight, u"edtHp2"_s);
    edtHp1->setMaxLength(4);
    edtHp2->setMaxLength(4);
    auto *hp = new QHBoxLayout;
    hp->addWidget(cbHp);
    hp->addWidget(edtHp1);
    hp->addWidget(edtHp2);
    hp->addWidget(new QLabel(u"☜ SMS전송"_s, pnlRight));
    btnSms = button(u"btnSms"_s, u"문자보내기"_s);
    hp->addWidget(btnSms);
    grid->addLayout(hp, row++, 1, 1, 3);
    label(u"우편번호"_s);
    edtZip = edit(u"edtZip"_s, u"bczipcode"_s);
    btnZip = button(u"btnZip"_s, u"…"_s);
    edtAddr1 = edit(u"edtAddr1"_s, u"bcaddr1"_s);
    grid->addWidget(edtZip, row, 1);
    grid->addWidget(btnZip, row, 2);
    grid->addWidget(edtAddr1, row++, 3);
    label(u"주    소"_s);
    edtAddr2 = edit(u"edtAddr2"_s, u"bcaddr2"_s);
    edtAddr3 = edit(u"edtAddr3"_s, u"bcaddr3"_s);
    grid->addWidget(edtAddr2, row, 1, 1, 2);
    grid->addWidget(edtAddr3, row++, 3);
    label(u"구 주 소"_s);
    edtAddrOld1 = edit(u"edtAddrOld1"_s, u"bcaddrold1"_s);
    edtAddrOld2 = edit(u"edtAddrOld2"_s, u"bcaddrold2"_s);
    grid->addWidget(edtAddrOld1, row, 1, 1, 2);
    grid->addWidget(edtAddrOld2, row++, 3);
    // These address boxes are handed to the postcode lookup in btnZipClick and cannot be typed
    // into; edtAddr2 is left out and stays open for typing.
    for (DBEdit *box : {edtZip, edtAddr1, edtAddr3, edtAddrOld1, edtAddrOld2})
        box->setReadOnly(true);
    label(u"E - Mail"_s);
    edtEmail = edit(u"edtEmail"_s, u"bcemail"_s);
    btnMail = button(u"btnMail"_s, u"바로가기"_s);
    grid->addWidget(edtEmail, row, 1, 1, 2);
    grid->addWidget(btnMail, row++, 3);
    label(u"홈페이지"_s);
    edtUrl = edit(u"edtUrl"_s, u"bcurl"_s);
    btnUrl = button(u"btnUrl"_s, u"바로가기"_s);
    grid->addWidget(edtUrl, row, 1, 1, 2);
    grid->addWidget(btnUrl, row++, 3);
    label(u"비    고"_s);
    edtRemark = edit(u"edtRemark"_s, u"bcremark"_s);
    grid->addWidget(edtRemark, row++, 1, 1, 3);
    // The empty row below the last one takes up spare height, so the boxes stay together at the
    // top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
    caretToEndOnFocus(edtCompany);
    return pnlRight;
}

void TfrmInpBusiCard::connectEvents()
{
    connect(cmbxSearch, &QComboBox::currentIndexChanged, this, &TfrmInpBusiCard::searchChange);
    connect(edtSearch, &QLineEdit::textChanged, this, &TfrmInpBusiCard::searchChange);
    connect(&cdstBusiCard, &ClientDataSet::newRecord, this, &TfrmInpBusiCard::cardNewRecord);
    // Each post and each delete is followed at once by sending it to the server, so changes do not
    // pile up until the window closes.
    connect(&cdstBusiCard, &ClientDataSet::afterPost, this, &TfrmInpBusiCard::applyPending);
    connect(&cdstBusiCard, &ClientDataSet::afterDelete, this, &TfrmInpBusiCard::applyPending);
    // Needed for the boxes without a field binding, the group and the mobile number; moving to a
    // card and opening the data set both refresh them.
    connect(&cdstBusiCard, &ClientDataSet::afterScroll, this, &TfrmInpBusiCard::showCard);
    connect(&cdstBusiCard, &ClientDataSet::afterOpen, this, &TfrmInpBusiCard::showCard);
    // Answering false from either hook stops the action. The hooks sit on the data set, so they
    // cover the grid, the navigator and the panel alike.
    cdstBusiCard.beforePost = [this](ClientDataSet &ds) { return cardBeforePost(ds); };
    cdstBusiCard.beforeDelete = [this](ClientDataSet &ds) { return cardBeforeDelete(ds); };
    connect(btnInsert, &QPushButton::clicked, this, [this] {
        if (!m_viewOnly && cdstBusiCard.isActive())
            cdstBusiCard.append();
    });
    connect(btnDelete, &QPushButton::clicked, this, [this] {
        if (cdstBusiCard.isActive() && !cdstBusiCard.isEmpty()) {
            // An aborted delete is one that a hook refused; the user has already answered there,
            // so only other failures are shown.
            auto deleted = cdstBusiCard.deleteRecord();
            if (!deleted.ok() && !deleted.error().aborted)
                showError(deleted.error().message);
        }
    });
    // Leaving a box of the panel saves the card, as leaving the record does.
    for (DBEdit *box : pnlRight->findChildren<DBEdit *>())
        connect(box, &QLineEdit::editingFinished, this, &TfrmInpBusiCard::postCard);
    onBoxExit(ComboBox1, [this] { groupLeft(); });
    // The three boxes share one handler, which is told which part was left. They write into
    // bcsmshp, so the grid's column for it is read only.
    onBoxExit(cbHp, [this] {
        mobileBoxLeft(cdstBusiCard, u"bcsmshp"_s, cbHp, edtHp1, edtHp2, MobileBox::Prefix);
    });
    onBoxExit(edtHp1, [this] {
        mobileBoxLeft(cdstBusiCard, u"bcsmshp"_s, cbHp, edtHp1, edtHp2, MobileBox::Middle);
    });
    onBoxExit(edtHp2, [this] {
        mobileBoxLeft(cdstBusiCard, u"bcsmshp"_s, cbHp, edtHp1, edtHp2, MobileBox::Last);
    });
    connect(btnTelDdd, &QPushButton::clicked, this,
            [this] { pickAreaCode(m_host, cdstBusiCard, u"ddd_ddno"_s, this); });
    connect(btnFaxDdd, &QPushButton::clicked, this,
            [this] { pickAreaCode(m_host, cdstBusiCard, u"ddd_ddno_bcfax"_s, this); });
    connect(btnSms, &QPushButton::clicked, this, &TfrmInpBusiCard::btnSmsClick);
    connect(btnGroup, &QPushButton::clicked, this, &TfrmInpBusiCard::btnGroupClick);
    connect(btnMail, &QPushButton::clicked, this, &TfrmInpBusiCard::btnMailClick);
    connect(btnUrl, &QPushButton::clicked, this, &TfrmInpBusiCard::btnUrlClick);
    connect(btnZip, &QPushButton::clicked, this, &TfrmInpBusiCard::btnZipClick);
    connect(btnExcel, &QPushButton::clicked, this, &TfrmInpBusiCard::btnExcelClick);
    connect(btnClose, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
}

Result<void> TfrmInpBusiCard::FormCreate()
{
    m_viewOnly = m_host.menuTag(u"mitmBusiCard"_s) == 1;
    // Loaded before the cards, because opening them already triggers showCard, which looks for the
    // card's group among the entries of this box.
    if (!pLoadGroups())
        return DbError::abort();
    auto opened = openDataSet(cdstBusiCard, m_host.sckiTotal(), u"dstpBcard"_s,
                              u"select * from busicard where member_mid = :mid order by bcname"_s,
                              {{u"mid"_s, m_ctx.signIn.gsMemberId}});
    dgrdCust->setDataSet(&cdstBusiCard);
    dgrdExcel->setDataSet(&cdstBusiCard);
    if (!opened.ok()) {
        showError(opened.error().message);
        return DbError::abort();
    }
    // The list starts by name, the same field as the first search kind, so list and search box
    // agree before the user chooses anything.
    cdstBusiCard.setIndexFieldNames(u"bcname"_s);
    dgrdCust->setReadOnly(m_viewOnly);
    // Browsing users must not start a new card by pressing the down arrow on the last row.
    dgrdCust->setAppendOnArrowDown(!m_viewOnly);
    dgrdCust->setSelectionBehavior(m_viewOnly ? QAbstractItemView::SelectRows
                                              : QAbstractItemView::SelectItems);
    pnlRight->setEnabled(!m_viewOnly);
    // Names, companies and positions are typed in Hangul, the name column included.
    pSetIme(1, this);
    btnInsert->setEnabled(!m_viewOnly);
    btnDelete->setEnabled(!m_viewOnly);
    showCard();
    return {};
}

bool TfrmInpBusiCard::pLoadGroups()
{
    auto groups = cardGroups(m_host.SQLConnection(), m_ctx.signIn.gsMemberId);
    if (!groups.ok()) {
        showError(groups.error().message);
        return false;
    }
    // Clearing and refilling the box changes its index several times; with its signals blocked, no
    // listener takes this for a choice by the user.
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    // Each entry carries code and name in one text. showCard finds a card's group by that text and
    // groupLeft reads the code back out of it, so all of them rely on the format of
    // cardGroupEntry.
    for (const CardGroup &g : groups.value())
        ComboBox1->addItem(cardGroupEntry(g.code, g.name));
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    return true;
}

void TfrmInpBusiCard::searchChange()
{
    if (!cdstBusiCard.isActive())
        return;
    const int kind = std::max(0, cmbxSearch->currentIndex());
    // The order is set before searching because the nearest match is looked up in the current sort
    // field. With the mobile number chosen and 010 typed, the list is ordered by bcsmshp and moves
    // to the closest number. An empty search text only reorders.
    cdstBusiCard.setIndexFieldNames(kCardSearchFields.value(kind));
    if (!edtSearch->text().isEmpty())
        cdstBusiCard.findNearest({edtSearch->text()});
}

void TfrmInpBusiCard::cardNewRecord()
{
    // Values the user never types: the owner, by which FormCreate selects the cards, the server's
    // date and a starting group.
    cdstBusiCard.fieldByName(u"member_mid"_s).setValue(m_ctx.signIn.gsMemberId);
    cdstBusiCard.fieldByName(u"bcdate"_s).setValue(m_ctx.signIn.gsServerDate);
    cdstBusiCard.fieldByName(u"bcgcode"_s).setValue(u"00"_s);
    // A card begun while the server cannot be reached gets its number when it is saved; that
    // save says why it cannot be stored, so nothing is said here.
    (void)numberNewCard();
    // Moves the cell cursor to the name, the first column of the grid, because a card cannot be
    // saved without one.
    const QModelIndex current = dgrdCust->currentIndex();
    if (current.isValid() && current.column() != 0)
        dgrdCust->setCurrentIndex(current.siblingAtColumn(0));
}

Result<void> TfrmInpBusiCard::numberNewCard()
{
    // Called when a card is begun and again before it is stored. A number obtained the first time
    // is kept, so the second call fetches one only if the first failed.
    if (!cdstBusiCard.fieldByName(u"bcseq"_s).isNull())
        return {};
    auto seq = aidNextSeq(m_host.SQLConnection(), u"busicard"_s, QString());
    if (!seq.ok())
        return seq.error();
    cdstBusiCard.fieldByName(u"bcseq"_s).setValue(seq.value());
    return {};
}

bool TfrmInpBusiCard::cardBeforePost(ClientDataSet &ds)
{
    // Checked for new and changed cards alike, so an existing card cannot lose its name either.
    if (fIsBlank(ds.fieldByName(u"bcname"_s).asString())) {
        fMsgBox(u"이름을 입력하십시오."_s, u"입력오류"_s, MB_OK);
        return false;
    }
    // A changed card already has its number; only an inserted one can still be without.
    if (ds.state() != ClientDataSet::State::Insert)
        return true;
    // A card is never kept without its number: until the server gives one, the card stays
    // being typed and nothing of it is stored.
    const Result<void> numbered = numberNewCard();
    if (!numbered.ok())
        fMsgBox(cardRefusedMessage(numbered.error()), u"저장오류"_s, MB_OK | MB_ICONERROR);
    return numbered.ok();
}

bool TfrmInpBusiCard::cardBeforeDelete(ClientDataSet &)
{
    // Repeats the view-only rule here because a delete may also come from the navigator or the
    // grid, not only from the disabled button.
    if (m_viewOnly || !pnlRight->isEnabled())
        return false;
    if (fMsgBox(u"삭제하시겠습니까?"_s, u"삭제"_s, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        fMsgBox(u"사용자가 작업을 취소하였습니다."_s, u"안내"_s, MB_OK);
        return false;
    }
    return true;
}

void TfrmInpBusiCard::applyPending()
{
    // While closeEvent runs saveBeforeClose this handler stays out, so one failure is not reported
    // twice. A count of 0 means there is nothing to send.
    if (m_closing || cdstBusiCard.changeCount() == 0)
        return;
    auto applied = cdstBusiCard.applyUpdates(-1);
    if (!applied.ok())
        fMsgBox(cardRefusedMessage(applied.error()), u"저장오류"_s, MB_OK | MB_ICONERROR);
}

void TfrmInpBusiCard::postCard()
{
    // Filling the boxes in showCard must not store anything, and a card that is only being browsed
    // has nothing to post.
    if (m_showing || cdstBusiCard.state() == ClientDataSet::State::Browse
        || cdstBusiCard.state() == ClientDataSet::State::Inactive)
        return;
    // A new card is kept open until it has a name; the list's own post asks for it.
    if (cdstBusiCard.state() == ClientDataSet::State::Insert
        && fIsBlank(cdstBusiCard.fieldByName(u"bcname"_s).asString()))
        return;
    // This can end in cardBeforePost refusing, which has told the user already, so an aborted
    // result stays silent here.
    auto posted = cdstBusiCard.post();
    if (!posted.ok() && !posted.error().aborted)
        showError(posted.error().message);
}

void TfrmInpBusiCard::showCard()
{
    // Set for the whole refill and put back on each way out, so postCard ignores anything the
    // boxes trigger meanwhile.
    QScopedValueRollback guard(m_showing, true);
    if (!cdstBusiCard.isActive() || cdstBusiCard.isEmpty()) {
        // With no card to show, the number of the previous one must not remain, since the box
        // handlers and the message button read these boxes.
        showMobile(cbHp, edtHp1, edtHp2, QString());
        return;
    }
    // Looks up the position of the card's group code among the entries as they stand in the box,
    // so it follows the list last read by pLoadGroups.
    const int group = cardGroupIndex(
        [this] {
            QStringList entries;
            for (int i = 0; i < ComboBox1->count(); ++i)
                entries.append(ComboBox1->itemText(i));
            return entries;
        }(),
        cdstBusiCard.fieldByName(u"bcgcode"_s).asString());
    if (group >= 0)
        ComboBox1->setCurrentIndex(group);
    showMobile(cbHp, edtHp1, edtHp2, cdstBusiCard.fieldByName(u"bcsmshp"_s).asString());
}

void TfrmInpBusiCard::groupLeft()
{
    if (m_viewOnly || !cdstBusiCard.isActive() || cdstBusiCard.isEmpty())
        return;
    const QString code = cardGroupCode(ComboBox1->currentText());
    // Only a real change is written: tabbing through the box leaves the card as it is.
    if (code.isEmpty() || code == cdstBusiCard.fieldByName(u"bcgcode"_s).asString().trimmed())
        return;
    // Only a browsed card has to be switched to editing; one being inserted or edited can take the
    // value at once. If editing is refused, the card keeps its group.
    if (cdstBusiCard.state() == ClientDataSet::State::Browse && !cdstBusiCard.edit())
        return;
    cdstBusiCard.fieldByName(u"bcgcode"_s).setValue(code);
    // Posts straight away, as leaving a bound box does. A new card without a name stays open and
    // keeps the chosen group until it can be saved.
    postCard();
}

void TfrmInpBusiCard::btnSmsClick()
{
    // Finishes a pending edit first, so the name read from the data set below is the one just
    // typed.
    postCard();
    if (!cdstBusiCard.isActive() || cdstBusiCard.isEmpty())
        return;
    const QString name = cdstBusiCard.fieldByName(u"bcname"_s).asString();
    if (fIsBlank(name))
        return;
    if (edtHp1->text().isEmpty() || edtHp2->text().isEmpty()) {
        fMsgBox(u"핸드폰번호를 확인하십시오."_s, u"안내"_s, MB_OK);
        return;
    }
    auto *sms = new TfrmInpSms(m_ctx, m_host, this);
    sms->AdvEdit7->setText(name);
    sms->AdvEdit1->setText(cbHp->currentText().trimmed());
    sms->AdvEdit2->setText(edtHp1->text());
    sms->AdvEdit3->setText(edtHp2->text());
    sms->exec();
}

void TfrmInpBusiCard::btnGroupClick()
{
    postCard();
    // The dialog may add, rename or remove groups, so the list is read again afterwards. That
    // selects the first entry, and showCard must then restore the card's own group; without it,
    // leaving the box would write the first group into the card.
    runDialog(m_host, this, u"InpBusiG"_s, u"그룹관리"_s, {});
    pLoadGroups();
    showCard();
}

void TfrmInpBusiCard::btnMailClick()
{
    // An address that gives no usable target is not opened at all; it brings the same message as
    // one the system fails to open.
    const QString target = cardMailTarget(edtEmail->text());
    if (target.isEmpty() || !ShellOpen::openUrl(target))
        fMsgBox(u"E-Mail 주소를 확인하십시오."_s, u"안내"_s, MB_OK);
}

void TfrmInpBusiCard::btnUrlClick()
{
    const QString target = cardPageTarget(edtUrl->text());
    if (target.isEmpty() || !ShellOpen::openUrl(target))
        fMsgBox(u"홈페이지 주소를 확인하십시오."_s, u"안내"_s, MB_OK);
}

void TfrmInpBusiCard::btnZipClick()
{
    // The lookup fills fields of the current card, and postCard does not save a new card without a
    // name, so the name is asked for first.
    if (!cdstBusiCard.isActive() || fIsBlank(cdstBusiCard.fieldByName(u"bcname"_s).asString())) {
        fMsgBox(u"이름을 입력하신후 진행하세요"_s, u"안내"_s, MB_OK);
        edtName->setFocus();
        return;
    }
    startZipLookup(m_host, &cdstBusiCard,
                   {edtZip, edtAddr1, edtAddr2, edtAddr3, edtAddrOld1, edtAddrOld2}, edtAddr2);
}

void TfrmInpBusiCard::btnExcelClick()
{
    // Stores the card being edited, so the file holds its latest values; the hidden grid reads
    // from the same data set.
    postCard();
    exportGridToExcel(dgrdExcel, u"명함정보.xls"_s);
}

void TfrmInpBusiCard::closeEvent(QCloseEvent *event)
{
    if (!m_closing && cdstBusiCard.isActive()) {
        // A new card without a name could never pass cardBeforePost. saveBeforeClose is told of it
        // separately, so it can be treated differently from a card with real content.
        const bool blank = cdstBusiCard.state() == ClientDataSet::State::Insert
                           && fIsBlank(cdstBusiCard.fieldByName(u"bcname"_s).asString());
        // Set before saving so that applyPending stays quiet, and taken back when the close is
        // refused; otherwise later edits in the still open window would no longer be sent to the
        // server.
        m_closing = true;
        if (!saveBeforeClose(cdstBusiCard, blank, cardRefusedMessage)) {
            m_closing = false;
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
}

}   // namespace korvo
