/*
 * Runs a window where after-service cases of one month are listed on the left and the selected one
 * is edited in the panel on the right. The panel is not bound to the data set: showCase copies the
 * current row and its two memos into the boxes and keeps a snapshot, and panelChanged compares the
 * boxes with it. writeCase checks the panel and stores it; the save button, a scroll to another
 * row, a month reload and closing all reach it. m_new marks a case not yet stored, and m_key with
 * m_storedDay identifies the stored one, so these must change together with the panel.
 */
#include "aids/inpas.h"

#include "aids/monthgrid.h"
#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/core/commproc_ui.h"
#include "app/host/formhost.h"
#include "app/kit/listframe.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "app/messages/inpsms.h"
#include "master/inpscode_rules.h"
#include "master/masterkit.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The position in this list is cast straight to AsOrder, here and in pLoadMonth, so the captions
// must stay in the order of that enum.
const QStringList kAsOrders = {u"날짜순"_s, u"거래처명순"_s, u"거래처코드순"_s};

// Runs a one-pick lookup: the chosen row, nothing after a cancel; a list that cannot be read
// is shown.
std::optional<LookupRow> asPickRow(AppContext &ctx, FormHost &host, const HlpOneArgs &args)
{
    // A failed lookup and a cancelled one both end as an empty result, so callers need one test
    // only; the failure has already been shown by then.
    const LookupPick picked = fHlpOne(ctx, host, args);
    if (!picked.ok()) {
        showError(picked.error().message);
        return std::nullopt;
    }
    return picked.value();
}

}   // namespace

TfrmInpAS::TfrmInpAS(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmInpAS"_s, u"A/S 접수/처리 관리"_s), parent)
{
    adoptDataSets({{&cdstAs, u"cdstAs"_s}});
    buildUi();
    connectEvents();
    installEnterAsTab(this);
}

TfrmInpAS::~TfrmInpAS()
{
    // cdstAs is a member and is destroyed before the base class deletes the child widgets.
    // Detaching the grid here keeps it from holding a pointer to a data set that is already gone.
    dgrdCust->setDataSet(nullptr);
}

void TfrmInpAS::buildUi()
{
    auto *top = new QHBoxLayout;
    addMonthPicker(top, this, spedYY, spedMM);
    // The picker's own caption reads "작업년월" here.
    if (auto *caption = qobject_cast<QLabel *>(top->itemAt(0)->widget()))
        caption->setText(u"작업년월"_s);
    top->addStretch(1);

    cmbxSearch = makeNamed<QComboBox>(this, u"cmbxSearch"_s);
    cmbxSearch->addItems(kAsOrders);
    dgrdCust = makeNamed<DataGrid>(this, u"dgrdCust"_s);
    // The last column, guname, is not read from the server. FormCreate adds it as a calculated
    // field, and the onCalcFields handler fills it from asgubn.
    setupListGrid(dgrdCust,
                  {{u"assday"_s, u"날짜"_s, 40},
                   {u"asseq"_s, u"번호"_s, 40},
                   {u"cname"_s, u"거래처명"_s, 130},
                   {u"guname"_s, u"구분"_s, 50}},
                  nullptr);
    DBNavigator1 = new DataNavigator(cdstAs, this);
    DBNavigator1->setObjectName(u"DBNavigator1"_s);
    // Its insert and delete are those of "신규작성" and "삭제"; a delete leaves the focus on the
    // list (the panel may have no case left to enter), and does nothing to a new case.
    DBNavigator1->addEditButtons([this] { btnNewClick(); },
                                 [this] {
                                     if (m_new)
                                         return;
                                     dgrdCust->setFocus();
                                     btnDeleteClick();
                                 });
    rbAll = makeNamed<QRadioButton>(this, u"rbAll"_s, u"전체"_s);
    rbOpen = makeNamed<QRadioButton>(this, u"rbOpen"_s, u"미처리"_s);
    rbDone = makeNamed<QRadioButton>(this, u"rbDone"_s, u"처리완료"_s);
    // Checked before connectEvents has run, so this first choice does not start a load; FormCreate
    // does the first one.
    rbAll->setChecked(true);
    auto *filters = new QHBoxLayout;
    filters->addWidget(rbAll);
    filters->addWidget(rbOpen);
    filters->addWidget(rbDone);
    auto *left = new QVBoxLayout;
    left->addWidget(cmbxSearch);
    left->addWidget(dgrdCust, 1);
    left->addWidget(DBNavigator1);
    left->addLayout(filters);

    btnNew = makeNamed<QPushButton>(this, u"btnNew"_s, u"신규작성"_s);
    btnSave = makeNamed<QPushButton>(this, u"btnSave"_s, u"저장"_s);
    btnDelete = makeNamed<QPushButton>(this, u"btnDelete"_s, u"삭제"_s);
    btnClose = makeNamed<QPushButton>(this, u"btnClose"_s, u"작업종료"_s);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    for (QPushButton *b : {btnNew, btnSave, btnDelete, btnClose})
        bottom->addWidget(b);

    auto *body = new QHBoxLayout;
    body->addLayout(left, 2);
    body->addWidget(buildPanel(), 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);
    resize(960, 620);
}

QWidget *TfrmInpAS::buildPanel()
{
    pnlRight = makeNamed<QWidget>(this, u"pnlRight"_s);
    auto *grid = new QGridLayout(pnlRight);
    int row = 0;
    // Adds one captioned row. The caption uses the current row number and the content then
    // advances it, so rows appear in the order of the calls. The memos and the message button are
    // added by hand and must advance row themselves.
    auto line = [&](const QString &caption, QLayout *content) {
        grid->addWidget(new QLabel(caption, pnlRight), row, 0);
        grid->addLayout(content, row++, 1);
    };
    auto box = [&](const QString &name) { return makeNamed<QLineEdit>(pnlRight, name); };
    auto button = [&](const QString &name, const QString &text = u"…"_s) {
        return makeNamed<QPushButton>(pnlRight, name, text);
    };
    auto hbox = [](std::initializer_list<QWidget *> widgets, bool stretch = false) {
        auto *h = new QHBoxLayout;
        for (QWidget *w : widgets)
            h->addWidget(w);
        if (stretch)
            h->addStretch(1);
        return h;
    };

    // 31 is only the starting limit; pLoadMonth sets the maximum to the length of the chosen
    // month.
    spedDay = makeNamed<SpinEdit>(pnlRight, u"spedDay"_s, 1, 31);
    line(u"접수일자"_s, hbox({spedDay}, true));
    edtMan = box(u"edtMan"_s);
    btnMan = button(u"btnMan"_s);
    line(u"담 당 자"_s, hbox({edtMan, btnMan}, true));
    cmbGubn = makeNamed<QComboBox>(pnlRight, u"cmbGubn"_s);
    cmbGubn->addItems(asKindNames());
    line(u"구  분"_s, hbox({cmbGubn}, true));
    edtRela = box(u"edtRela"_s);
    edtRela->setReadOnly(true);
    btnRela = button(u"btnRela"_s);
    line(u"관련발주서"_s,
         hbox({edtRela, btnRela, new QLabel(u"<확인한 업체발주서와 연결>"_s, pnlRight),
               new QLabel(u"1개월전 발주서부터 조회됩니다."_s, pnlRight)},
              true));
    edtCcode = box(u"edtCcode"_s);
    edtCcode->setReadOnly(true);
    edtCcode->setMaximumWidth(60);
    btnCust = button(u"btnCust"_s);
    lblCname = makeNamed<QLabel>(pnlRight, u"lblCname"_s);
    line(u"거 래 처"_s, hbox({edtCcode, btnCust, lblCname}, true));
    edtScode = box(u"edtScode"_s);
    edtScode->setReadOnly(true);
    edtScode->setMaximumWidth(90);
    btnSite = button(u"btnSite"_s);
    lblSname = makeNamed<QLabel>(pnlRight, u"lblSname"_s);
    line(u"거래처현장"_s, hbox({edtScode, btnSite, lblSname}, true));
    edtCtel = box(u"edtCtel"_s);
    line(u"업체연락처"_s, hbox({edtCtel}, true));
    edtCman = box(u"edtCman"_s);
    line(u"업체담당자"_s, hbox({edtCman}, true));
    cbHp = makeNamed<QComboBox>(pnlRight, u"cbHp"_s);
    cbHp->addItems(mobilePrefixes());
    edtHp2 = box(u"edtHp2"_s);
    edtHp3 = box(u"edtHp3"_s);
    edtHp2->setMaxLength(4);
    edtHp3->setMaxLength(4);
    line(u"담당연락처"_s, hbox({cbHp, edtHp2, edtHp3}, true));
    memoS = makeNamed<QPlainTextEdit>(pnlRight, u"memoS"_s);
    // Lets Tab move on to the next box; by default a QPlainTextEdit would insert a tab character.
    memoS->setTabChangesFocus(true);
    grid->addWidget(new QLabel(u"접수내용"_s, pnlRight), row, 0);
    grid->addWidget(memoS, row++, 1);
    edtEman = box(u"edtEman"_s);
    line(u"처리담당자"_s, hbox({edtEman}, true));
    edtEdate = makeNamed<MaskDateEdit>(pnlRight, u"edtEdate"_s);
    chkEnd = makeNamed<QCheckBox>(pnlRight, u"chkEnd"_s, u"처리완료"_s);
    line(u"처리일자"_s, hbox({edtEdate, chkEnd}, true));
    memoE = makeNamed<QPlainTextEdit>(pnlRight, u"memoE"_s);
    memoE->setTabChangesFocus(true);
    grid->addWidget(new QLabel(u"처리내용"_s, pnlRight), row, 0);
    grid->addWidget(memoE, row++, 1);
    btnSms = button(u"btnSms"_s, u"처리내용 업체담당에게 문자보내기"_s);
    grid->addWidget(btnSms, row++, 1, Qt::AlignRight);
    return pnlRight;
}

void TfrmInpAS::connectEvents()
{
    // FormCreate sets m_loading while it fills in year and month, since each of the two changes
    // would otherwise start a load of its own.
    auto reload = [this] {
        if (!m_loading)
            pLoadMonth();
    };
    connect(spedYY, &QSpinBox::valueChanged, this, reload);
    connect(spedMM, &QSpinBox::valueChanged, this, reload);
    // Switching filters toggles two buttons, the one going off and the one going on. Reacting only
    // to the one going on gives a single reload.
    for (QRadioButton *rb : {rbAll, rbOpen, rbDone})
        connect(rb, &QRadioButton::toggled, this, [reload](bool on) {
            if (on)
                reload();
        });
    // Reordering works on the rows already read and needs no query. A combo without a selection
    // reports -1, which max turns into the first order.
    connect(cmbxSearch, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (cdstAs.isActive())
            cdstAs.setIndexFieldNames(asOrderFields(AsOrder(std::max(0, index))));
    });
    // Each move of the list's cursor refills the panel through showCase, including moves made by
    // pLoadMonth and by locate in btnSaveClick.
    connect(&cdstAs, &ClientDataSet::afterScroll, this, &TfrmInpAS::showCase);
    cdstAs.onCalcFields = [](ClientDataSet &ds) {
        ds.fieldByName(u"guname"_s).setValue(asKindName(ds.fieldByName(u"asgubn"_s).asInteger()));
    };
    connect(btnNew, &QPushButton::clicked, this, &TfrmInpAS::btnNewClick);
    // Goes through a lambda because clicked carries a bool, false for a plain button. Connected
    // directly, it would arrive as `tell` and suppress the message that the case was saved.
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(true); });
    connect(btnDelete, &QPushButton::clicked, this, &TfrmInpAS::btnDeleteClick);
    connect(btnSms, &QPushButton::clicked, this, &TfrmInpAS::btnSmsClick);
    connect(btnCust, &QPushButton::clicked, this, &TfrmInpAS::btnCustClick);
    connect(btnSite, &QPushButton::clicked, this, &TfrmInpAS::btnSiteClick);
    connect(btnMan, &QPushButton::clicked, this, &TfrmInpAS::btnManClick);
    connect(btnRela, &QPushButton::clicked, this, &TfrmInpAS::btnRelaClick);
    connect(btnClose, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    onBoxExit(cbHp, [this] { prefixLeft(); });
    // This signal comes for focus changes in the whole application, so panelEntered must first
    // find out whether the widget lies inside this window's panel.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { panelEntered(now); });
}

bool TfrmInpAS::hasCase() const
{
    // A new case counts although it has no row in cdstAs yet. The pick buttons test this before
    // they fill any box.
    return m_new || (cdstAs.isActive() && !cdstAs.isEmpty());
}

void TfrmInpAS::panelEntered(QWidget *now)
{
    if (m_viewOnly || !now || !pnlRight->isAncestorOf(now) || hasCase())
        return;
    // Moving the focus emits focusChanged again, but now for a button outside the panel, so the
    // nested call returns at the ancestor test. The flag set below keeps several entries in a row
    // from queuing more than one message.
    btnNew->setFocus();
    if (m_noticeQueued)
        return;
    // Told after the focus change is done, not from inside it.
    m_noticeQueued = true;
    // The window is given as context object, so the timer's call is dropped if the window is
    // destroyed before it runs.
    QTimer::singleShot(0, this, [this] {
        m_noticeQueued = false;
        fMsgBox(u"신규생성 버튼을 누른 후 입력하세요."_s, u"안내"_s, MB_OK);
    });
}

Result<void> TfrmInpAS::FormCreate()
{
    // Tag 1 on the menu entry means browsing only. The flag is read first because the buttons
    // below, the panel and the saving paths all depend on it.
    m_viewOnly = m_host.menuTag(u"mitmAS"_s) == 1;
    // The calculated field is added before pLoadMonth opens the data set, so that it is there when
    // the rows arrive and the grid asks for it.
    cdstAs.addCalculatedField(u"guname"_s);
    dgrdCust->setDataSet(&cdstAs);
    btnNew->setEnabled(!m_viewOnly);
    btnSave->setEnabled(!m_viewOnly);
    btnDelete->setEnabled(!m_viewOnly);
    DBNavigator1->setEnabled(!m_viewOnly);
    const QString today = m_ctx.signIn.gsServerDate;
    {
        // The server date is read by position as year, month, day: 20240315 gives 2024 and 3. The
        // guard holds back the reloads of both boxes, and the one load follows below.
        QScopedValueRollback guard(m_loading, true);
        spedYY->setValue(today.left(4).toInt());
        spedMM->setValue(today.mid(4, 2).toInt());
    }
    if (!pLoadMonth())
        return DbError::abort();
    // Has to come after the load, because showCase clears the box. It does not count as a change:
    // with no case shown m_key.seq is 0, and panelChanged answers false.
    if (cdstAs.isEmpty())
        edtMan->setText(m_ctx.signIn.gsUserName);
    return {};
}

QString TfrmInpAS::month() const
{
    // Builds the fixed-width text used in queries and keys: year 2024 and month 3 become 202403.
    // Without the zero padding it would not match the six characters of a two-digit month.
    return QString::number(spedYY->value()).rightJustified(4, u'0')
           + QString::number(spedMM->value()).rightJustified(2, u'0');
}

AsFilter TfrmInpAS::filter() const
{
    return rbOpen->isChecked()   ? AsFilter::Open
           : rbDone->isChecked() ? AsFilter::Done
                                 : AsFilter::All;
}

bool TfrmInpAS::pLoadMonth()
{
    // m_writing shows that a save is already running higher up, so a reload inside it does not
    // start a second one. After btnSaveClick nothing is written again, because writeCase has just
    // renewed the snapshot.
    if (!m_viewOnly && !m_writing && panelChanged()) {
        // What was typed is saved before the month changes; a new case belongs to the month
        // it was started in.
        QScopedValueRollback guard(m_writing, true);
        writeCase();
    }
    // Must be cleared before showCase is called, which returns at once while m_new is set and
    // would leave the list and the panel apart. The two buttons switched off by btnNewClick come
    // back with it.
    if (m_new) {
        m_new = false;
        btnNew->setEnabled(true);
        btnDelete->setEnabled(true);
    }
    spedDay->setMaximum(std::max(1, fDaysInMonth(spedYY->value(), spedMM->value())));
    auto opened = openDataSet(cdstAs, m_host.sckiTotal(), u"dstpAs"_s, asMonthSql(filter()),
                              {{u"mid"_s, m_ctx.signIn.gsMemberId}, {u"ym"_s, month()}});
    if (!opened.ok()) {
        showError(opened.error().message);
        return false;
    }
    // The chosen order is applied again after each open, so changing month or filter does not lose
    // it.
    cdstAs.setIndexFieldNames(asOrderFields(AsOrder(std::max(0, cmbxSearch->currentIndex()))));
    cdstAs.first();
    // Called directly as well, so that the panel is brought up to date even when the move to the
    // first row sends no scroll signal, as with an empty month.
    showCase();
    return true;
}

void TfrmInpAS::clearPanel()
{
    // The date box is cast because the elements of this braced list must share one pointer type.
    // The day box, m_key and m_storedDay are left alone here; callers set them for the case that
    // follows.
    for (QLineEdit *e : {edtMan, edtRela, edtCcode, edtScode, edtCtel, edtCman, edtHp2, edtHp3,
                         edtEman, static_cast<QLineEdit *>(edtEdate)})
        e->clear();
    lblCname->clear();
    lblSname->clear();
    memoS->clear();
    memoE->clear();
    chkEnd->setChecked(false);
    cmbGubn->setCurrentIndex(0);
    showMobile(cbHp, edtHp2, edtHp3, QString());
    m_cname.clear();
}

void TfrmInpAS::showCase()
{
    // While a new case is being typed, scrolling the list must not overwrite the panel with the
    // row under the cursor.
    if (m_new)
        return;
    // Moving on keeps what was typed into the case shown: it is saved first, as leaving the
    // panel does.
    if (!m_viewOnly && !m_writing && panelChanged()) {
        // The cursor already stands on the next row here. Saving still reaches the right case
        // because writeCase works from the boxes, m_key and m_storedDay and does not read cdstAs.
        QScopedValueRollback guard(m_writing, true);
        writeCase();
    }
    clearPanel();
    m_storedDay = 0;
    // Key and day are reset before the emptiness test, so an empty list leaves seq at 0, which the
    // save, delete and change checks take as no stored case.
    m_key = {};
    spedDay->setEnabled(false);
    // With no case shown there is nothing to edit: entering the panel points to "신규작성".
    pnlRight->setEnabled(!m_viewOnly);
    if (!cdstAs.isActive() || cdstAs.isEmpty()) {
        m_shownCase = panelCase();
        m_shownMemoS.clear();
        m_shownMemoE.clear();
        return;
    }
    auto text = [this](const QString &field) { return cdstAs.fieldByName(field).asString(); };
    m_key = {text(u"assyyyy"_s), cdstAs.fieldByName(u"assday"_s).asInteger(),
             cdstAs.fieldByName(u"asseq"_s).asInteger()};
    m_storedDay = m_key.day;
    spedDay->setValue(m_key.day);
    edtMan->setText(text(u"asman"_s));
    // Keeps a kind outside the list from leaving the box without a selection: a stored 7 is shown
    // as entry 5, a negative value as entry 0.
    cmbGubn->setCurrentIndex(std::clamp(cdstAs.fieldByName(u"asgubn"_s).asInteger(), 0, 5));
    edtRela->setText(text(u"asrela"_s));
    edtCcode->setText(text(u"asccode"_s));
    m_cname = text(u"cname"_s);
    lblCname->setText(m_cname);
    edtScode->setText(text(u"asscode"_s));
    lblSname->setText(text(u"sname"_s));
    edtCtel->setText(text(u"asctel"_s));
    edtCman->setText(text(u"ascman"_s));
    const QString hp1 = text(u"aschp1"_s).trimmed();
    showMobile(cbHp, edtHp2, edtHp3,
               hp1.isEmpty() ? QString()
                             : hp1 + u'-' + text(u"aschp2"_s) + u'-' + text(u"aschp3"_s));
    // Set again from the fields because the joined number is passed as empty when there is no
    // prefix. A case with only 1234 and 5678 stored still shows these two parts.
    edtHp2->setText(text(u"aschp2"_s));
    edtHp3->setText(text(u"aschp3"_s));
    edtEman->setText(text(u"aseman"_s));
    edtEdate->setYmd(text(u"asedate"_s).trimmed());
    chkEnd->setChecked(cdstAs.fieldByName(u"asend"_s).asInteger() == 1);
    // The memos are read only; a case without memo rows gets them when it is saved.
    Connection &conn = m_host.SQLConnection();
    auto s = asMemo(conn, m_ctx.signIn.gsMemberId, m_key, u"S"_s);
    auto e = asMemo(conn, m_ctx.signIn.gsMemberId, m_key, u"E"_s);
    if (!s.ok() || !e.ok()) {
        showError(!s.ok() ? s.error().message : e.error().message);
        return;
    }
    memoS->setPlainText(s.value());
    memoE->setPlainText(e.value());
    // The snapshot is read back from the boxes, not taken from the server's text. A text box turns
    // CR LF into LF, so comparing with the raw text would report a change nobody typed.
    m_shownMemoS = memoS->toPlainText();
    m_shownMemoE = memoE->toPlainText();
    // Taken last, when all boxes are filled, and through the same panelCase that panelChanged
    // uses, so trimming and defaults are equal on both sides of the comparison.
    m_shownCase = panelCase();
}

AsCase TfrmInpAS::panelCase() const
{
    AsCase c;
    c.key = m_key;
    // A stored case keeps the month of its key even when the pickers have moved on: with key month
    // 202403 and the pickers on 202404, the result is still 202403.
    c.key.month = m_new || m_key.month.isEmpty() ? month() : m_key.month;
    c.key.day = spedDay->value();
    c.asccode = edtCcode->text().trimmed();
    c.asscode = edtScode->text().trimmed();
    c.asman = edtMan->text().trimmed();
    c.asrela = edtRela->text().trimmed();
    c.asgubn = std::max(0, cmbGubn->currentIndex());
    c.ascman = edtCman->text().trimmed();
    c.aschp1 = cbHp->currentText().trimmed();
    c.aschp2 = edtHp2->text().trimmed();
    c.aschp3 = edtHp3->text().trimmed();
    c.asctel = edtCtel->text().trimmed();
    c.aseman = edtEman->text().trimmed();
    c.asedate = edtEdate->ymd().trimmed();
    c.asend = chkEnd->isChecked() ? 1 : 0;
    return c;
}

bool TfrmInpAS::panelChanged() const
{
    // A new case counts as changed from the start, even with nothing typed, so closing the window
    // asks about it. A seq of 0 without m_new means no case is shown and there is nothing to
    // compare.
    if (m_new)
        return true;
    if (m_key.seq == 0)
        return false;
    const AsCase now = panelCase();
    const AsCase &was = m_shownCase;
    // A field added to AsCase and to the panel must be added here too, or an edit to that field
    // alone would not be noticed or saved on leaving.
    return now.key.day != was.key.day || now.asccode != was.asccode || now.asscode != was.asscode
           || now.asman != was.asman || now.asrela != was.asrela || now.asgubn != was.asgubn
           || now.ascman != was.ascman || now.aschp1 != was.aschp1 || now.aschp2 != was.aschp2
           || now.aschp3 != was.aschp3 || now.asctel != was.asctel || now.aseman != was.aseman
           || now.asedate != was.asedate || now.asend != was.asend
           || memoS->toPlainText() != m_shownMemoS || memoE->toPlainText() != m_shownMemoE;
}

void TfrmInpAS::btnNewClick()
{
    if (m_viewOnly || m_new)
        return;
    m_new = true;
    clearPanel();
    // The number stays 0 for now; writeCase fetches it once the checks have passed, so starting a
    // case and dropping it takes none from the counter.
    m_key = {month(), 0, 0};
    m_storedDay = 0;
    const int today = m_ctx.signIn.gsServerDate.mid(6, 2).toInt();
    // Proposes the server's day of the month, held to the length of the month shown: day 31
    // becomes 30 when the pickers stand on April. An unreadable date gives 0 and so day 1.
    spedDay->setValue(std::min(std::max(1, today), spedDay->maximum()));
    edtMan->setText(m_ctx.signIn.gsUserName);
    pnlRight->setEnabled(true);
    spedDay->setEnabled(true);
    spedDay->setFocus();
    btnNew->setEnabled(false);
    btnDelete->setEnabled(false);
}

bool TfrmInpAS::btnSaveClick(bool tell)
{
    if (!writeCase())
        return false;
    // Copied because pLoadMonth goes to the first row, and showCase then replaces m_key with the
    // key of that row.
    const AsKey key = m_key;
    pLoadMonth();
    // Returns the cursor to the saved case. If the chosen filter leaves that case out, nothing is
    // found and the panel shows the row the reload stopped at.
    cdstAs.locate(u"assyyyy;assday;asseq"_s, {key.month, key.day, key.seq});
    showCase();
    if (tell)
        fMsgBox(u"저장완료"_s, u"안내"_s, MB_OK);
    return true;
}

bool TfrmInpAS::writeCase()
{
    // Answers false both when there is nothing to write and when a check or the server refuses.
    // The checks run before a number is fetched and put the focus on the box that needs
    // correcting.
    if (m_viewOnly || (!m_new && m_key.seq == 0))
        return false;
    if (edtCcode->text().trimmed().isEmpty()) {
        fMsgBox(u" 거래처가 등록되지 않았습니다. 확인하십시오."_s, u"안내"_s, MB_OK);
        btnCust->setFocus();
        return false;
    }
    if (!asProcessDateValid(edtEdate->ymd())) {
        fMsgBox(u" 처리일자를 확인하십시오."_s, u"안내"_s, MB_OK);
        edtEdate->setFocus();
        return false;
    }
    Connection &conn = m_host.SQLConnection();
    AsCase c = panelCase();
    if (m_new) {
        // Numbers are counted per month, so the month of the case goes along as the counter's key.
        // If none can be had, nothing has been written and the panel stays as typed.
        auto seq = aidNextSeq(conn, u"asmgnt"_s, c.key.month);
        if (!seq.ok()) {
            showError(seq.error().message);
            return false;
        }
        c.key.seq = seq.value();
    }
    // The old day goes along separately from the day in the key: 0 for a new case, otherwise the
    // day under which the server holds it.
    auto saved = asSaveCase(conn, m_ctx.signIn.gsMemberId, c, m_new ? 0 : m_storedDay,
                            memoS->toPlainText(), memoE->toPlainText());
    if (!saved.ok()) {
        fMsgBox(u"저장하지 못했습니다.\r"_s + saved.error().message, u"저장오류"_s,
                MB_OK | MB_ICONERROR);
        return false;
    }
    // The lists name the site through the member's copy of it; a copy that fails leaves the
    // case saved and says so on the status line.
    if (!c.asscode.isEmpty()) {
        auto copied = asSiteCopy(conn, c.asccode, c.asscode);
        if (!copied.ok() && m_host.stsbWork())
            m_host.stsbWork()->setPanelText(1, u"현장 정보를 가져오지 못했습니다: "_s
                                                   + copied.error().message);
    }
    // From here the panel holds a stored case. m_new and m_key are set before panelCase runs,
    // because it takes the month from them; the fresh snapshot makes panelChanged answer false,
    // and another save will not fetch a second number.
    m_new = false;
    m_key = c.key;
    m_storedDay = c.key.day;
    m_shownCase = panelCase();
    m_shownMemoS = memoS->toPlainText();
    m_shownMemoE = memoE->toPlainText();
    btnNew->setEnabled(true);
    btnDelete->setEnabled(true);
    spedDay->setEnabled(false);
    return true;
}

void TfrmInpAS::btnDeleteClick()
{
    // Deleting is for stored cases: a new case being typed is kept.
    if (m_viewOnly || m_new || m_key.seq == 0)
        return;
    if (fMsgBox(u"선택한 내용을 삭제 하시겠습니까?"_s, u"삭제"_s, MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    // The row is addressed by the day known to the server, not by what the day box shows.
    auto deleted = asDeleteCase(m_host.SQLConnection(), {m_key.month, m_storedDay, m_key.seq});
    if (!deleted.ok()) {
        fMsgBox(u"삭제하지 못했습니다.\r"_s + deleted.error().message, u"삭제오류"_s,
                MB_OK | MB_ICONERROR);
        return;
    }
    pLoadMonth();
}

void TfrmInpAS::btnSmsClick()
{
    if (!m_new && (!cdstAs.isActive() || cdstAs.isEmpty()))
        return;
    if (edtCcode->text().trimmed().isEmpty()) {
        fMsgBox(u"거래처부터 선택해 주십시오."_s, u"안내"_s, MB_OK);
        btnCust->setFocus();
        return;
    }
    // Stores what was typed before the message is prepared, without the confirmation box. A
    // refused save ends here, its reason already shown. The number is checked afterwards because
    // saving reloads the panel.
    if (!m_viewOnly && panelChanged() && !btnSaveClick(false))
        return;
    if (cbHp->currentText().trimmed().isEmpty() || edtHp2->text().isEmpty()
        || edtHp3->text().isEmpty()) {
        fMsgBox(u"거래처 담당 핸드폰번호를 확인하십시오."_s, u"안내"_s, MB_OK);
        return;
    }
    auto *sms = new TfrmInpSms(m_ctx, m_host, this);
    sms->AdvEdit7->setText(m_cname);
    sms->AdvEdit1->setText(cbHp->currentText().trimmed());
    sms->AdvEdit2->setText(edtHp2->text());
    sms->AdvEdit3->setText(edtHp3->text());
    // The processing memo becomes the proposed text of the message, next to the customer's name
    // and the three parts of the number.
    sms->RichEdit1->setPlainText(memoE->toPlainText());
    sms->exec();
}

void TfrmInpAS::setCustomer(const QString &code, const QString &name, const QString &contact,
                            const QString &areaCode, const QString &tel, const QString &mobile)
{
    edtCcode->setText(code);
    // The name is kept apart from its label because the customer lookup starts its search with it
    // and the message window shows it.
    m_cname = name;
    lblCname->setText(name);
    edtCman->setText(contact);
    edtCtel->setText(asTelephone(areaCode, tel));
    const std::array<QString, 3> parts = asMobileParts(mobile);
    // Emptied first, so a customer without a mobile number does not keep the previous customer's
    // number.
    showMobile(cbHp, edtHp2, edtHp3, QString());
    if (!parts[0].isEmpty()) {
        // A prefix outside the list is kept (shown as stored) so the number stays whole.
        showMobile(cbHp, edtHp2, edtHp3, parts[0] + u'-' + parts[1] + u'-' + parts[2]);
        edtHp2->setText(parts[1]);
        edtHp3->setText(parts[2]);
    }
}

void TfrmInpAS::btnCustClick()
{
    if (!hasCase())
        return;
    HlpOneArgs args;
    args.sql = asCustomerLookupSql();
    args.params = {m_ctx.signIn.gsMemberId};
    args.fields = u"cname;ccode;cno"_s;
    args.headers = u"거래처명;코드;사업자번호"_s;
    args.widths = u"110;40;80"_s;
    args.searchText = m_cname;
    const std::optional<LookupRow> picked = asPickRow(m_ctx, m_host, args);
    if (!picked)
        return;
    const LookupRow &row = *picked;
    setCustomer(row.value(u"ccode"_s), row.value(u"cname"_s), row.value(u"cman"_s),
                row.value(u"ddd_ddno"_s), row.value(u"ctel"_s), row.value(u"csmshp"_s));
    // The old site belonged to the previous customer. It is cleared before the site lookup opens,
    // so cancelling that lookup leaves the case without a site and not with a wrong one.
    edtScode->clear();
    lblSname->clear();
    edtScode->setFocus();
    btnSiteClick();
}

void TfrmInpAS::btnSiteClick()
{
    if (!hasCase())
        return;
    const QString customer = edtCcode->text().trimmed();
    if (customer.isEmpty()) {
        fMsgBox(u"거래처부터 선택해 주십시오."_s, u"안내"_s, MB_OK);
        btnCust->setFocus();
        return;
    }
    // The customer code limits the list to that customer's sites, which is why a customer must be
    // chosen first.
    HlpOneArgs args = lookupArgs(Lookup::CustomerSite, m_ctx.signIn, customer);
    args.headers = u"거래처현장명;코드"_s;
    args.widths = u"160;70"_s;
    const std::optional<LookupRow> picked = asPickRow(m_ctx, m_host, args);
    if (!picked)
        return;
    edtScode->setText(picked->value(u"scode"_s));
    lblSname->setText(picked->value(u"sname"_s));
    edtCtel->setFocus();
}

void TfrmInpAS::btnManClick()
{
    if (!hasCase())
        return;
    auto picked = pickPerson(m_ctx, m_host, edtMan, u"160;70"_s);
    if (!picked.ok())
        showError(picked.error().message);
}

void TfrmInpAS::btnRelaClick()
{
    if (!hasCase())
        return;
    // The order list covers a range of months worked out from the month of the pickers, not from
    // today's date.
    const AsMonthRange months = asOrderMonths(month());
    HlpOneArgs args;
    args.sql = asOrderLookupSql();
    args.params = {m_ctx.signIn.gsMemberId, months.from, months.to};
    args.fields = u"odate;ono;cname;sname"_s;
    args.headers = u"발주일자;번호;거래처명;현장명"_s;
    args.widths = u"68;36;90;80"_s;
    const std::optional<LookupRow> picked = asPickRow(m_ctx, m_host, args);
    if (!picked)
        return;
    const LookupRow &row = *picked;
    edtRela->setText(row.value(u"basecode"_s));
    // Linking an order replaces customer, contact and telephone numbers with those of the order;
    // the contact comes from the order's omman field, not from cman as in the customer lookup. The
    // site is filled in right after, without a second lookup.
    setCustomer(row.value(u"ccode"_s), row.value(u"cname"_s), row.value(u"omman"_s),
                row.value(u"ddd_ddno"_s), row.value(u"ctel"_s), row.value(u"csmshp"_s));
    edtScode->setText(row.value(u"scode"_s));
    lblSname->setText(row.value(u"sname"_s));
    btnCust->setFocus();
}

void TfrmInpAS::prefixLeft()
{
    const QString prefix = cbHp->currentText();
    // A blank prefix is allowed. Anything else must be a number: 010 passes, while 01a brings the
    // message, puts the box back to its blank entry and returns the focus to it.
    if (prefix.trimmed().isEmpty() || fIsNumber(prefix.trimmed()))
        return;
    fMsgBox(u"숫자만 입력하세요!"_s, u"안내"_s, MB_OK);
    cbHp->setCurrentIndex(cbHp->findText(QString::fromUtf16(kBlankPrefix)));
    cbHp->setFocus();
}

void TfrmInpAS::closeEvent(QCloseEvent *event)
{
    // What was typed into a case is saved on leaving, as the user expects; a case that cannot
    // be saved (no customer, a wrong date) is said so and the window stays open when wanted.
    if (!m_viewOnly && panelChanged()) {
        const int answer = fMsgBox(u"저장되지 않은 내용이 있습니다. 저장하시겠습니까?"_s, u"종료"_s,
                                   MB_YESNOCANCEL | MB_ICONQUESTION);
        // Cancel keeps the window open, and so does a save that was wanted but refused, so the
        // typed text can still be corrected. Answering no goes on without saving.
        if (answer == IDCANCEL || (answer == IDYES && !btnSaveClick(false))) {
            event->ignore();
            return;
        }
    }
    cdstAs.close();
    QWidget::closeEvent(event);
}

}   // namespace korvo
