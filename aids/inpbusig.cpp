/*
 * Runs one grid over the signed-in member's rows of busigroup. The constructor ties the dataset's
 * hooks and signals to the methods below, and FormCreate then reads the rows and binds them to the
 * grid. A post or delete first passes its guard, which can refuse it, and then reaches
 * applyPending, which sends it to the server. Closing goes through done, which settles what is
 * left and uses m_closing to keep applyPending quiet meanwhile.
 */
#include "aids/inpbusig.h"

#include "aids/aids_data.h"
#include "app/core/appcontext.h"
#include "app/core/commproc.h"
#include "app/core/commproc_ui.h"
#include "app/host/formhost.h"
#include "master/masterkit.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// SQLSTATE 23505 is a unique violation, here a group code the member already has, so the user is
// told to change the code. Other errors carry the server's own text.
QString groupRefusedMessage(const DbError &error)
{
    if (error.sqlState == u"23505"_s)
        return u"그룹코드가 이미 등록되어 있습니다.\r코드를 바꾸어 다시 입력하세요."_s;
    return u"저장하지 못했습니다.\r"_s + error.message;
}

}   // namespace

TfrmInpBusiG::TfrmInpBusiG(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"InpBusiG"_s, u"그룹관리"_s), parent)
{
    adoptDataSets({{&cdsBusiG, u"cdsBusiG"_s}});
    dgrdBusiG = makeNamed<DataGrid>(this, u"dgrdBusiG"_s);
    dgrdBusiG->setColumns({{u"bcgcode"_s, u"그룹코드"_s, 70}, {u"bcgname"_s, u"그룹명칭"_s, 200}});
    dgrdBusiG->setAppendOnArrowDown(true);
    btnClose = makeNamed<QPushButton>(this, u"btnClose"_s, u"작업종료"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dgrdBusiG, 1);
    layout->addLayout(buttons);
    resize(340, 400);

    // The grid has no member column, so the owner is filled in here. The cursor moves to the code
    // column because a new row needs its code first.
    connect(&cdsBusiG, &ClientDataSet::newRecord, this, [this] {
        cdsBusiG.fieldByName(u"member_mid"_s).setValue(m_ctx.signIn.gsMemberId);
        const QModelIndex current = dgrdBusiG->currentIndex();
        if (current.isValid() && current.column() != 0)
            dgrdBusiG->setCurrentIndex(current.siblingAtColumn(0));
    });
    connect(&cdsBusiG, &ClientDataSet::afterPost, this, &TfrmInpBusiG::applyPending);
    connect(&cdsBusiG, &ClientDataSet::afterDelete, this, &TfrmInpBusiG::applyPending);
    cdsBusiG.beforeDelete = [this](ClientDataSet &ds) { return groupBeforeDelete(ds); };
    cdsBusiG.beforePost = [this](ClientDataSet &ds) { return groupBeforePost(ds); };
    dgrdBusiG->setEditGuard([this](int row, const QString &field) {
        return codeCellEditable(cdsBusiG, row, field, u"bcgcode"_s,
                                u"코드는 수정할 수 없습니다.\r삭제 후 재입력 하세요."_s);
    });
    connect(dgrdBusiG->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            &TfrmInpBusiG::columnChanged);
    // accept ends in done, as does leaving the dialog with Esc, so the check for unsaved rows runs
    // on either way out.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    installEnterAsTab(this);
}

TfrmInpBusiG::~TfrmInpBusiG()
{
    // The grid is a child widget and is destroyed after the member cdsBusiG, so it must let go of
    // the dataset first.
    dgrdBusiG->setDataSet(nullptr);
}

Result<void> TfrmInpBusiG::FormCreate()
{
    auto opened = openDataSet(cdsBusiG, m_host.sckiTotal(), u"dstpFind2"_s,
                              u"select * from busigroup where member_mid = :mid order by bcgcode"_s,
                              {{u"mid"_s, m_ctx.signIn.gsMemberId}});
    dgrdBusiG->setDataSet(&cdsBusiG);
    if (!opened.ok()) {
        showError(opened.error().message);
        return DbError::abort();
    }
    cdsBusiG.setUpdateTable(u"busigroup"_s);
    columnChanged();
    return {};
}

bool TfrmInpBusiG::groupBeforePost(ClientDataSet &ds)
{
    if (!fIsBlank(ds.fieldByName(u"bcgcode"_s).asString()))
        return true;
    fMsgBox(u"그룹코드를 입력하세요."_s, u"입력오류"_s, MB_OK);
    return false;
}

// Group "00" is refused before any question is asked. A row the server never accepted skips the
// card count: a refused duplicate of code "05" can be removed even while cards use the saved "05".
// If the count itself fails, the group is kept.
bool TfrmInpBusiG::groupBeforeDelete(ClientDataSet &ds)
{
    const QString code = ds.fieldByName(u"bcgcode"_s).asString().trimmed();
    if (code == u"00"_s) {
        fMsgBox(u"그룹 기타는 삭제할 수 없습니다."_s, u"삭제"_s, MB_OK);
        return false;
    }
    if (fMsgBox(u"해당 그룹을 삭제하시겠습니까?"_s, u"삭제"_s, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    if (ds.state() == ClientDataSet::State::Insert
        || ds.updateStatus() == ClientDataSet::UpdateStatus::Inserted)
        return true;
    // Deleting a group in use would leave its cards in no group.
    auto used = cardsInGroup(m_host.SQLConnection(), m_ctx.signIn.gsMemberId, code);
    if (!used.ok()) {
        showError(used.error().message);
        return false;
    }
    if (used.value() > 0) {
        fMsgBox(u"이 그룹의 명함이 "_s + QString::number(used.value())
                    + u"장 있어 삭제할 수 없습니다."_s,
                u"삭제"_s, MB_OK);
        return false;
    }
    return true;
}

void TfrmInpBusiG::applyPending()
{
    // While done is closing the dialog, posts made on its behalf must not be sent and reported a
    // second time from here.
    if (m_closing || cdsBusiG.changeCount() == 0)
        return;
    auto applied = cdsBusiG.applyUpdates(-1);
    if (!applied.ok())
        fMsgBox(groupRefusedMessage(applied.error()), u"저장오류"_s, MB_OK | MB_ICONERROR);
}

void TfrmInpBusiG::columnChanged()
{
    // Codes in Latin letters, names in Hangul.
    const QModelIndex current = dgrdBusiG->currentIndex();
    pSetIme(!current.isValid() || current.column() == 0 ? 0 : 1, dgrdBusiG);
}

void TfrmInpBusiG::done(int result)
{
    if (!m_closing && cdsBusiG.isActive()) {
        // A new row with neither code nor name counts as untouched; one with just a name does not.
        const bool blank = cdsBusiG.state() == ClientDataSet::State::Insert
                           && fIsBlank(cdsBusiG.fieldByName(u"bcgcode"_s).asString())
                           && fIsBlank(cdsBusiG.fieldByName(u"bcgname"_s).asString());
        // Set before saving because a post inside it would call applyPending. It is taken back
        // when the dialog stays open, so later edits are applied again.
        m_closing = true;
        if (!saveBeforeClose(cdsBusiG, blank, groupRefusedMessage)) {
            m_closing = false;
            return;
        }
    }
    QDialog::done(result);
}

}   // namespace korvo
