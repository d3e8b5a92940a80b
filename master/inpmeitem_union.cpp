/*
 * Panel that gathers materials and merges them into one chosen representative. Materials arrive
 * through addMaterial(), which keeps a list of codes and the visible list in step, row by row. The
 * representative comes from the material lookup, with its code held in a hidden field. The work
 * button checks both, asks, and runs mergeMaterials() with progress shown; closing hides the panel
 * and reports through closed() whether a merge succeeded since open().
 */
#include "master/inpmeitem_union.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "master/meitemmerge.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kHelp =
    u"<b>◈ 자재취합작업 ◈</b><br>"
    "1. 왼쪽 자재목록에서 취합할 자재를 두번 클릭하여 목록에 올립니다.<br>"
    "&nbsp;&nbsp;&nbsp;(목록의 자재를 두번 클릭하면 목록에서 빠집니다.)<br>"
    "2. 취합대표자재를 [...] 버튼으로 선택합니다.<br>"
    "3. [작업]을 누르면 목록 자재의 전표, 관련전표, 재고집계가 대표자재로 옮겨지고,<br>"
    "&nbsp;&nbsp;&nbsp;목록 자재의 거래처단가와 부가자료는 삭제됩니다.<br>"
    "4. 작업 중 오류가 나면 아무것도 바뀌지 않습니다."_s;

const QString kNotReady = u"작업할 취합 취급자재를 정확히 등록해 주십시오"_s;

}   // namespace

MeitemUnion::MeitemUnion(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::part(u"pnlUnion"_s), parent)
{
    setFixedWidth(340);
    buildUi();
    connect(lstUnion, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { removeAt(lstUnion->row(item)); });
    connect(edtStname, &ButtonEdit::buttonClicked, this, &MeitemUnion::pickRepresentative);
    // A typed name is no pick: the representative is chosen again.
    connect(edtStname, &QLineEdit::textEdited, this, [this] {
        // textEdited fires for the user's typing but not for setText(), so a pick that fills the
        // fields does not wipe its own code. With the code emptied, btnWorkClick() refuses to run
        // until a material is picked again.
        for (QLineEdit *e : {edtStsize, edtStunit, edtStcode, edtIcode})
            e->clear();
    });
    connect(btnWork, &QPushButton::clicked, this, &MeitemUnion::btnWorkClick);
    connect(btnClose, &QPushButton::clicked, this, &MeitemUnion::btnCloseClick);
}

void MeitemUnion::buildUi()
{
    auto *title = new QLabel(u"자재취합"_s, this);
    title->setStyleSheet(u"font-weight: bold"_s);
    lstUnion = makeNamed<QListWidget>(this, u"lstUnion"_s);
    edtStname = makeNamed<ButtonEdit>(this, u"edtStname"_s);
    edtStsize = makeNamed<QLineEdit>(this, u"edtStsize"_s);
    edtStunit = makeNamed<QLineEdit>(this, u"edtStunit"_s);
    for (QLineEdit *e : {edtStsize, edtStunit}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    edtStcode = makeNamed<QLineEdit>(this, u"edtStcode"_s);
    edtIcode = makeNamed<QLineEdit>(this, u"edtIcode"_s);
    // Hidden but needed: the merge goes by the code in edtStcode, while the visible fields only
    // let the user recognise the material.
    edtStcode->hide();
    edtIcode->hide();
    chkDelete =
        makeNamed<QCheckBox>(this, u"chkDelete"_s, u"작업후 취급자재에서 취합자재목록 삭제 "_s);
    lblState = makeNamed<QLabel>(this, u"lblState"_s);
    pgbUnion = makeNamed<QProgressBar>(this, u"pgbUnion"_s);
    pgbUnion->setTextVisible(false);
    pgbUnion->setMaximum(1);
    pgbUnion->setValue(0);
    btnWork = makeNamed<QPushButton>(this, u"AdvGlowButton8"_s, u"작업"_s);
    btnClose = makeNamed<QPushButton>(this, u"btnUnionClose"_s, u"닫기"_s);
    auto *help = makeNamed<QLabel>(this, u"lblUnionHelp"_s, kHelp);
    help->setTextFormat(Qt::RichText);
    help->setWordWrap(true);

    auto *rep = new QGridLayout;
    rep->addWidget(new QLabel(u"☞ 취합대표자재"_s, this), 0, 0, 1, 2);
    rep->addWidget(edtStname, 1, 0, 1, 2);
    rep->addWidget(edtStsize, 2, 0);
    rep->addWidget(edtStunit, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnWork);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(lstUnion, 1);
    layout->addLayout(rep);
    layout->addWidget(chkDelete);
    layout->addWidget(lblState);
    layout->addWidget(pgbUnion);
    layout->addLayout(buttons);
    layout->addWidget(help);
}

Result<void> MeitemUnion::FormCreate()
{
    open();
    return {};
}

void MeitemUnion::open()
{
    // Starts a new round for the flag that closed() reports. btnCloseClick() only hides the panel,
    // so without this a merge from an earlier round would be reported again.
    m_mergeRan = false;
}

// Returns false for an empty code or one already listed, so each material is merged at most once.
// The code and its list row are appended together; their equal positions are what removeAt() and
// the progress text rely on.
bool MeitemUnion::addMaterial(const QString &code, const QString &name, const QString &size,
                              const QString &unit)
{
    if (code.isEmpty() || m_codes.contains(code))
        return false;
    m_codes.append(code);
    lstUnion->addItem(u"["_s + name + u"] ["_s + size + u"] ["_s + unit + u"]"_s);
    return true;
}

void MeitemUnion::removeAt(int row)
{
    // Also covers the -1 that QListWidget::row() gives for an item it does not hold.
    if (row < 0 || row >= m_codes.size())
        return;
    m_codes.removeAt(row);
    // takeItem() hands the item over to the caller, so it has to be deleted here.
    delete lstUnion->takeItem(row);
}

// The typed name serves as the search text. The pick fills the visible fields and the hidden codes
// together, so name and code belong to the same material.
void MeitemUnion::pickRepresentative()
{
    HlpOneArgs args = lookupArgs(Lookup::Material, m_ctx.signIn);
    args.searchText = edtStname->text();
    if (auto r = pickInto(m_ctx, m_host, args,
                          {{u"stname"_s, edtStname},
                           {u"stsize"_s, edtStsize},
                           {u"stunit"_s, edtStunit},
                           {u"stitem_stcode"_s, edtStcode},
                           {u"meicode"_s, edtIcode}});
        !r)
        showError(r.error().message);
}

void MeitemUnion::btnWorkClick()
{
    // Name and code are both required: a typed name has no code, and after clearLists() the name
    // is blank.
    if (m_codes.isEmpty() || edtStname->text().trimmed().isEmpty()
        || edtStcode->text().trimmed().isEmpty()) {
        showMessage(kNotReady);
        return;
    }
    const QString question = u" 해당 목록 "_s + QString::number(m_codes.size())
                             + u"개의 취급자재를 \r\r["_s + edtStname->text() + u"]["_s
                             + edtStsize->text() + u"]["_s + edtStunit->text()
                             + u"] 로 \r\r 변경하시겠습니까?"_s;
    if (fMsgBox(question, u"자재취합"_s, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The check above guarantees at least one material, so the maximum is never 0, which Qt would
    // show as a busy bar.
    pgbUnion->setMaximum(int(m_codes.size()));
    pgbUnion->setValue(0);
    // Both buttons are off for the run because the progress callback processes events while the
    // merge is still under way.
    btnWork->setEnabled(false);
    btnClose->setEnabled(false);
    auto merged =
        mergeMaterials(m_host.SQLConnection(), m_codes, edtStcode->text().trimmed(),
                       chkDelete->isChecked(), [this](int index, const QString &) {
                           pgbUnion->setValue(index);
                           // The index is used as a row of lstUnion, which works because m_codes
                           // holds the same materials in the same order.
                           lblState->setText(lstUnion->item(index)->text() + u" 취합중.."_s);
                           // Lets the bar and label repaint but holds back clicks and keys, so the
                           // list cannot change during the merge.
                           QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                       });
    btnWork->setEnabled(true);
    btnClose->setEnabled(true);
    pgbUnion->setValue(0);
    lblState->clear();
    // On failure the list and the representative stay as they are, so the user can try again
    // without gathering them anew.
    if (!merged.ok()) {
        showError(u"자재취합을 하지 못했습니다. 바뀐 자료는 없습니다.\r"_s
                  + merged.error().message);
        return;
    }
    clearLists();
    // Set only on success and kept until the next open(), so a later failed attempt does not hide
    // that an earlier one changed the data.
    m_mergeRan = true;
    showMessage(u"작업을 완료하였습니다."_s);
}

void MeitemUnion::clearLists()
{
    m_codes.clear();
    lstUnion->clear();
    // The cast gives the braced list one element type; edtStname is a ButtonEdit and the others
    // are QLineEdit. The hidden codes are not emptied here, but the blank name already stops
    // btnWorkClick(), and typing a new one clears them.
    for (QLineEdit *e : {static_cast<QLineEdit *>(edtStname), edtStsize, edtStunit})
        e->clear();
}

void MeitemUnion::btnCloseClick()
{
    clearLists();
    hide();
    // Sent after the lists are cleared and the panel is hidden, so whoever receives it finds the
    // panel already put away. True means at least one merge went through, so material lists read
    // earlier may be out of date.
    Q_EMIT closed(m_mergeRan);
}

}   // namespace korvo
