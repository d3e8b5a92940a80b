/*
 * Changes up to six things in the member's materials: class code, price, name, size, unit and
 * classification. Each has a tick box and a panel, kept in the same order in the box arrays and in
 * m_panels. btnRunClick() collects the input, lets materialChangeRefusal() check it, asks the user
 * and passes a MaterialChange to applyMaterialChange() for the codes in m_codes or for all
 * materials. The dialog stays open after a run; m_changed remembers a successful one until
 * btnCloseClick() sends materialsChanged().
 */
#include "master/updmitm.h"

#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/host/formhost.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "master/roundingchoice.h"
#include "master/updmitm_rules.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "platform/ui/ribbon.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Says that the changes show after closing, because materialsChanged() is sent by btnCloseClick()
// and not by the run.
const QString kDone = u" 변경이 완료되었습니다. <작업종료> 후 변경사항이 반영됩니다."_s;

// What the lookup of one classification level needs: its query, the column headings and the
// message for an empty higher level.
struct GroupLevel
{
    const char16_t *sql;
    const char16_t *headers;
    const char16_t *missing;
};

// The entry for a level is at level - 1. Each query names the codes of all higher levels as :g1,
// :g2 and :g3, in the order in which groupLookup() appends them. Level 1 has no higher level, so
// its null message is never read.
const GroupLevel kGroups[4] = {
    {u"select gcode1, gname1 from group1 order by gcode1", u"코드;대분류명", nullptr},
    {u"select gcode2, gname2 from group2 where group1_gcode1 = :g1 order by gcode2",
     u"코드;중분류명칭", u"대분류를 선택해 주십시오."},
    {u"select gcode3, gname3 from group3 where group2_group1_gcode1 = :g1 "
     "and group2_gcode2 = :g2 order by gcode3",
     u"코드;소분류명칭", u"대분류/중분류를 선택해 주십시오."},
    {u"select gcode4, gname4 from group4 where group3_group2_group1_gcode1 = :g1 "
     "and group3_group2_gcode2 = :g2 and group3_gcode3 = :g3 order by gcode4",
     u"코드;세분류명칭", u"대분류/중분류/소분류를 선택해 주십시오."},
};

// A box that shows the name belonging to a code. It takes neither typing nor focus, so its text
// comes from a lookup.
QLineEdit *nameBox(QWidget *parent, const QString &name)
{
    auto *box = makeNamed<QLineEdit>(parent, name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

}   // namespace

TfrmUpdMitm::TfrmUpdMitm(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmUpdMitm"_s, u"회원자재 내용변경"_s), parent)
{
    buildUi();
    for (QCheckBox *c : {chkIcode, chkPrice, chkName, chkSize, chkUnit, chkClass})
        connect(c, &QCheckBox::toggled, this, &TfrmUpdMitm::enablePanels);
    // Index 8 is the entry after the eight member prices. Only that one works with two different
    // prices, so only then are the source and target boxes shown. The first addItem() in
    // buildPricePanel() already changed the index before this connection; the start state comes
    // from hide() there.
    connect(cmbWork, &QComboBox::currentIndexChanged, this, [this](int index) {
        cmbSource->setVisible(index == 8);
        cmbTarget->setVisible(index == 8);
    });
    connect(edit1, &ButtonEdit::buttonClicked, this, &TfrmUpdMitm::itemLookup);
    for (int i = 0; i < 4; ++i)
        connect(editg[i], &ButtonEdit::buttonClicked, this, [this, i] { groupLookup(i + 1); });
    connect(btnRun, &QPushButton::clicked, this, &TfrmUpdMitm::btnRunClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmUpdMitm::btnCloseClick);
    // Ticking the box already runs enablePanels() through the connection above. The direct call
    // below makes the start state of the panels independent of that signal.
    chkPrice->setChecked(true);
    enablePanels();
}

QWidget *TfrmUpdMitm::buildPricePanel()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    cmbWork = makeNamed<QComboBox>(panel, u"cmbWork"_s);
    cmbSource = makeNamed<QComboBox>(panel, u"cmbSource"_s);
    cmbTarget = makeNamed<QComboBox>(panel, u"cmbTarget"_s);
    // All three boxes get the same names in the same order, so index k means member price k + 1 in
    // each. btnRunClick() counts on this and on there being eight names, which puts the entry
    // added after the loop at index 8.
    for (const QString &name : m_ctx.signIn.gsUprNames) {
        cmbWork->addItem(name);
        cmbSource->addItem(name);
        cmbTarget->addItem(name);
    }
    cmbWork->addItem(u"이"_s);
    cmbSource->hide();
    cmbTarget->hide();
    edtRate = makeNamed<QLineEdit>(panel, u"edtRate"_s, u"0.00"_s);
    edtRate->setAlignment(Qt::AlignRight);
    m_rounding = new RoundingChoice(panel);
    rbtnCut = m_rounding->rbtnCut;
    rbtnRound = m_rounding->rbtnRound;
    rbtnRaise = m_rounding->rbtnRaise;
    // The two scope buttons get a parent of their own. Radio buttons exclude each other per
    // parent, so this keeps them apart from other radio buttons in the panel.
    auto *scope = new QWidget(panel);
    auto *scopeRow = new QHBoxLayout(scope);
    scopeRow->setContentsMargins(0, 0, 0, 0);
    rbtnSelected = makeNamed<QRadioButton>(scope, u"rbtnSelected"_s, u"선택자재"_s);
    rbtnAll = makeNamed<QRadioButton>(scope, u"rbtnAll"_s, u"전체자재(단가변경/복사만)"_s);
    scopeRow->addWidget(rbtnSelected);
    scopeRow->addWidget(rbtnAll);
    rbtnSelected->setChecked(true);
    grid->addWidget(new QLabel(u"작업단가"_s, panel), 0, 0);
    grid->addWidget(cmbWork, 0, 1);
    grid->addWidget(cmbSource, 0, 2);
    grid->addWidget(cmbTarget, 0, 3);
    grid->addWidget(new QLabel(u"☞ 적용요율"_s, panel), 1, 0);
    grid->addWidget(edtRate, 1, 1);
    grid->addWidget(new QLabel(u"☞ 소수점처리"_s, panel), 2, 0);
    grid->addWidget(m_rounding, 2, 1, 1, 3);
    grid->addWidget(scope, 3, 0, 1, 4);
    grid->addWidget(
        new QLabel(u"작업단가 : <회원단가 1-8> 작업단가에 요율적용하여 작업단가를 변경\n"
                   " <이동복사>  원본단가에 요율적용하여 대상단가를 변경"_s,
                   panel),
        4, 0, 1, 4);
    return panel;
}

// Builds one row per level with label, code and name. The length limits are 2 characters for the
// first code and 3 for the others.
QWidget *TfrmUpdMitm::buildClassPanel()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    const QString titles[4] = {u"대분류"_s, u"중분류"_s, u"소분류"_s, u"세분류"_s};
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        editg[i] = makeNamed<ButtonEdit>(panel, u"editg"_s + n);
        editg[i]->setMaxLength(i == 0 ? 2 : 3);
        editg[i]->setFixedWidth(70);
        edtGName[i] = nameBox(panel, u"edtGName"_s + n);
        grid->addWidget(new QLabel(titles[i], panel), i, 0);
        grid->addWidget(editg[i], i, 1);
        grid->addWidget(edtGName[i], i, 2);
    }
    return panel;
}

void TfrmUpdMitm::buildUi()
{
    chkIcode = makeNamed<QCheckBox>(this, u"chkIcode"_s, u"구분변경"_s);
    chkPrice = makeNamed<QCheckBox>(this, u"chkPrice"_s, u"단가변경"_s);
    chkName = makeNamed<QCheckBox>(this, u"chkName"_s, u"명칭변경"_s);
    chkSize = makeNamed<QCheckBox>(this, u"chkSize"_s, u"규격변경"_s);
    chkUnit = makeNamed<QCheckBox>(this, u"chkUnit"_s, u"단위변경"_s);
    chkClass = makeNamed<QCheckBox>(this, u"chkClass"_s, u"분류변경"_s);

    // The code and its name share one container, so the pair can be enabled, disabled and placed
    // as a single panel.
    auto *icode = new QWidget(this);
    auto *icodeRow = new QHBoxLayout(icode);
    icodeRow->setContentsMargins(0, 0, 0, 0);
    edit1 = makeNamed<ButtonEdit>(icode, u"edit1"_s);
    edit1->setMaxLength(3);
    edit1->setFixedWidth(70);
    edit2 = nameBox(icode, u"edit2"_s);
    icodeRow->addWidget(edit1);
    icodeRow->addWidget(edit2, 1);
    edtName = makeNamed<QLineEdit>(this, u"edtName"_s);
    edtName->setMaxLength(40);
    edtSize = makeNamed<QLineEdit>(this, u"edtSize"_s);
    edtSize->setMaxLength(30);
    edtUnit = makeNamed<QLineEdit>(this, u"edtUnit"_s);
    edtUnit->setMaxLength(10);
    // The order must match the boxes arrays here and in enablePanels(), since box i controls panel
    // i. Name, size and unit are single line edits that serve as their own panels.
    m_panels = {icode, buildPricePanel(), edtName, edtSize, edtUnit, buildClassPanel()};

    auto *grid = new QGridLayout;
    const QCheckBox *boxes[6] = {chkIcode, chkPrice, chkName, chkSize, chkUnit, chkClass};
    for (int i = 0; i < 6; ++i) {
        // The array holds pointers to const, but addWidget() takes a plain pointer, hence the
        // cast.
        grid->addWidget(const_cast<QCheckBox *>(boxes[i]), i, 0, Qt::AlignTop);
        grid->addWidget(m_panels[i], i, 1);
    }
    btnRun = makeNamed<QPushButton>(this, u"btnRun"_s, u"변경작업"_s);
    btnClose = makeNamed<QPushButton>(this, u"btnClose"_s, u"작업종료"_s);
    // Without this, Enter in a line edit could press one of the buttons, as push buttons in a
    // QDialog are auto-default.
    btnRun->setAutoDefault(false);
    btnClose->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(u"단가를 변경 또는 복사 합니다."_s, this), 1);
    buttons->addWidget(btnRun);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"왼쪽 작업구분 선택 후 우측 입력가능"_s, this));
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

// A panel is open for input only while its box is ticked; closed boxes show silver.
void TfrmUpdMitm::enablePanels()
{
    const QCheckBox *boxes[6] = {chkIcode, chkPrice, chkName, chkSize, chkUnit, chkClass};
    for (int i = 0; i < 6; ++i) {
        // Disabling a container also disables the widgets in it, so one call per panel is enough.
        m_panels[i]->setEnabled(boxes[i]->isChecked());
        for (QLineEdit *e : m_panels[i]->findChildren<QLineEdit *>())
            e->setStyleSheet(boxes[i]->isChecked() ? u"background: white"_s
                                                   : u"background: silver"_s);
        // findChildren() returns descendants only and not the panel itself. Name, size and unit
        // are line edits themselves, so they get their colour here.
        if (auto *e = qobject_cast<QLineEdit *>(m_panels[i]))
            e->setStyleSheet(boxes[i]->isChecked() ? u"background: white"_s
                                                   : u"background: silver"_s);
    }
}

// Fills edit1 with the code and edit2 with the name of the picked class. A failed lookup only
// shows its error.
void TfrmUpdMitm::itemLookup()
{
    if (auto r = pickInto(m_ctx, m_host, lookupArgs(Lookup::MaterialClass, m_ctx.signIn),
                          {{u"iname"_s, edit2}, {u"icode"_s, edit1}});
        !r)
        showError(r.error().message);
}

void TfrmUpdMitm::groupLookup(int level)
{
    if (level < 1 || level > 4)
        return;
    // Each level above the asked one must have a code, as the query is limited by all of them. The
    // message belongs to the asked level and names all its higher levels, so it fits whichever one
    // is empty.
    for (int i = 0; i + 1 < level; ++i) {
        if (editg[i]->text().trimmed().isEmpty()) {
            showMessage(QString::fromUtf16(kGroups[level - 1].missing));
            editg[level - 1]->setFocus();
            return;
        }
    }
    const QString n = QString::number(level);
    HlpOneArgs args;
    args.sql = QString::fromUtf16(kGroups[level - 1].sql);
    // Appends the higher codes from the top down: level 3 appends two values, for :g1 and :g2, and
    // level 1 none.
    for (int i = 0; i + 1 < level; ++i)
        args.params.append(editg[i]->text().trimmed());
    // Level 2 gives "gcode2;gname2". The same names are used as result fields and in the mapping
    // to the boxes below.
    args.fields = u"gcode"_s + n + u";gname"_s + n;
    args.headers = QString::fromUtf16(kGroups[level - 1].headers);
    args.widths = u"40;180"_s;
    args.resultFields = args.fields;
    if (auto r =
            pickInto(m_ctx, m_host, args,
                     {{u"gcode"_s + n, editg[level - 1]}, {u"gname"_s + n, edtGName[level - 1]}});
        !r)
        showError(r.error().message);
}

void TfrmUpdMitm::btnRunClick()
{
    // The values go in by position, so their order must follow the members of MaterialChangeInput.
    // The {} holds the place of the four classification codes, which the loop below fills. Texts
    // are passed even for boxes that are not ticked; the flags tell which of them count.
    MaterialChangeInput in{chkIcode->isChecked(), chkPrice->isChecked(), chkName->isChecked(),
                           chkSize->isChecked(),  chkUnit->isChecked(),  chkClass->isChecked(),
                           edit1->text(),         edtRate->text(),       edtName->text(),
                           edtSize->text(),       edtUnit->text(),       {},
                           int(m_codes.size())};
    for (int i = 0; i < 4; ++i)
        in.levels[i] = editg[i]->text();
    // An empty answer means the input may be used. Any other text is shown and ends the run before
    // the question and before anything is written.
    const QString refusal = materialChangeRefusal(in);
    if (!refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }
    MaterialChange change;
    change.price = in.priceOn;
    const int work = cmbWork->currentIndex();
    // For entries 0 to 7 a price is scaled in place: index 2 gives source 3 and target 3. For
    // index 8 the two extra boxes decide: source index 0 and target index 4 put the scaled price 1
    // into price 5.
    change.sourcePrice = work == 8 ? cmbSource->currentIndex() + 1 : work + 1;
    change.targetPrice = work == 8 ? cmbTarget->currentIndex() + 1 : work + 1;
    change.rate = fStrToAmount(edtRate->text());
    change.rounding = m_rounding->mode();
    // The choice of all materials counts only while the price box is ticked. Otherwise the run
    // stays with the marked materials, whatever that button shows.
    const bool all = in.priceOn && rbtnAll->isChecked();
    // For all materials only the price part of the change is filled. Name, size, unit, class code
    // and classification are left unset even if their boxes are ticked, and the question tells the
    // user so.
    if (all) {
        if (fMsgBox(
                u"단가변경과 전체자재를 선택한 경우 단가변경작업만 진행합니다.\r\r작업을 하시겠습니까?"_s,
                u"변경작업"_s, MB_YESNO | MB_ICONQUESTION)
            != IDYES)
            return;
    } else {
        // The captions of the ticked boxes go into the question, joined with a slash, so the user
        // sees each kind of change before agreeing.
        QStringList works;
        const QCheckBox *boxes[6] = {chkIcode, chkPrice, chkName, chkSize, chkUnit, chkClass};
        for (const QCheckBox *b : boxes) {
            if (b->isChecked())
                works.append(b->text());
        }
        if (fMsgBox(u"선택된 회원자재에 대해 "_s + works.join(u'/') + u"작업을 하시겠습니까?"_s,
                    u"변경작업"_s, MB_YESNO | MB_ICONQUESTION)
            != IDYES)
            return;
        // Only ticked parts are copied into the change; the others keep the defaults of
        // MaterialChange. Text left in a box that is no longer ticked therefore does not get into
        // the change.
        if (in.icodeOn)
            change.icode = edit1->text();
        if (in.nameOn)
            change.name = edtName->text();
        if (in.sizeOn)
            change.size = edtSize->text();
        if (in.unitOn)
            change.unit = edtUnit->text();
        if (in.classOn)
            change.levels = in.levels;
    }
    ProgressBar *bar = m_host.prsbWork();
    // For all materials the number is not known here, so the bar gets a maximum of 1.
    bar->setMaximum(all ? 1 : int(m_codes.size()));
    // An empty code list is what stands for all materials. A run for marked materials must
    // therefore not get here with m_codes empty; their number is handed to materialChangeRefusal()
    // above.
    auto written = applyMaterialChange(m_host.SQLConnection(), m_ctx.signIn.gsMemberId,
                                       all ? QStringList() : m_codes, change);
    bar->setPosition(0);
    // A failed run returns before m_changed is set. If an earlier run succeeded, the flag stays
    // true and closing still reports the change.
    if (!written.ok()) {
        showError(u"변경하지 못했습니다. 바뀐 자재는 없습니다.\r"_s + written.error().message);
        return;
    }
    m_changed = true;
    showMessage(kDone);
}

// Sends materialsChanged() at most once per click, however many runs were made, and sends it
// before the dialog closes. With no successful run it just closes.
void TfrmUpdMitm::btnCloseClick()
{
    if (m_changed)
        Q_EMIT materialsChanged();
    accept();
}

}   // namespace korvo
