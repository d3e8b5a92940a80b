// The approval-line window's datasets: the member's lines, the boxes of the current line, and
// how their changes reach the server.
#include "master/inpsign.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "platform/data/clientdataset.h"
#include "platform/data/connection.h"
#include "platform/data/dataaccess.h"
#include "platform/data/providerconnection.h"
#include "platform/data/workunit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The caller still has the refused change pending; this only picks the wording.
void tellRefused(const DbError &error)
{
    // 23505 is the SQLSTATE of a unique violation, read here as a line code already in use. Other
    // errors show their own text.
    if (error.sqlState == u"23505"_s)
        fMsgBox(u"이미 등록된 결재선코드입니다.\r코드를 바꾸어 다시 입력하세요."_s, u"저장오류"_s,
                MB_OK | MB_ICONERROR);
    else
        fMsgBox(u"저장하지 못했습니다.\r"_s + error.message, u"저장오류"_s, MB_OK | MB_ICONERROR);
}

}   // namespace

bool TfrmInpSign::openLines()
{
    const bool opened = fCdsOpen(&m_host.sckiTotal(), cdstSign, u"dstpSign"_s,
                                 u"select * from sign where member_mid = :mid  order by sicode"_s,
                                 {u"mid"_s}, {FieldType::Text}, {m_ctx.signIn.gsMemberId}, {true});
    if (!opened)
        showError(cdstSign.lastError().message);
    // Runs after a failed open too, so the boxes follow whatever state the lines are in. The
    // return value speaks for the lines only.
    cdstSignAfterScroll();
    return opened;
}

// The last test covers a line that was posted locally but refused by the server: it is out of
// Insert state, yet nothing is stored that boxes could belong to.
bool TfrmInpSign::lineStored()
{
    return cdstSign.isActive() && !cdstSign.isEmpty()
           && cdstSign.state() != ClientDataSet::State::Insert
           && cdstSign.updateStatus() != ClientDataSet::UpdateStatus::Inserted;
}

// The boxes of the current line are read again whenever the line cursor moves.
void TfrmInpSign::cdstSignAfterScroll()
{
    // While flushPending() runs, the box dataset may still hold an unsaved row, so it must not be
    // reopened.
    if (m_closing)
        return;
    // An unstored line does not query with its typed code. If "A1" was refused as a duplicate, the
    // boxes of the stored "A1" would otherwise appear under it.
    const QString sicode = lineStored() ? cdstSign.fieldByName(u"sicode"_s).asString() : QString();
    const bool opened = fCdsOpen(&m_host.sckiTotal(), cdstSignDetail, u"dstpSignD"_s,
                                 u"select * from signdetail where sign_member_mid = :mid "
                                 u"\tand sign_sicode = :sicode order by sdseq"_s,
                                 {u"mid"_s, u"sicode"_s}, {FieldType::Text, FieldType::Text},
                                 {m_ctx.signIn.gsMemberId, sicode}, {true, true});
    if (!opened)
        showError(cdstSignDetail.lastError().message);
}

void TfrmInpSign::cdstSignDetailAfterOpen()
{
    // All boxes are hidden first, so a line with three boxes leaves none showing from a previous
    // line with five.
    for (int k = 0; k < kSignBoxes; ++k) {
        UP[k]->hide();
        DN[k]->hide();
    }
    const int name = cdstSignDetail.fieldIndex(u"sdname"_s);
    const int seq = cdstSignDetail.fieldIndex(u"sdseq"_s);
    // Rows beyond kSignBoxes are not drawn: of ten rows, the eight with the lowest sdseq appear.
    const int count = std::min(cdstSignDetail.recordCount(), kSignBoxes);
    for (int k = 0; k < count; ++k) {
        UP[k]->setText(cdstSignDetail.textAt(k, name));
        // The text becomes a whole number, "3.0" giving "3", because boxRow() reads it back with
        // toInt(), which fails on a fraction.
        DN[k]->setText(QString::number(qRound(cdstSignDetail.textAt(k, seq).toDouble())));
        UP[k]->show();
        DN[k]->show();
    }
}

void TfrmInpSign::cdstSignNewRecord()
{
    cdstSign.fieldByName(u"member_mid"_s).setValue(m_ctx.signIn.gsMemberId);
    // For sicuse "0" means in use, as cdstSignCalcFields() shows it, so a new line starts in use.
    for (const QString &flag : {u"sicuse"_s, u"sibuse"_s, u"siause"_s, u"sipuse"_s, u"sinuse"_s,
                                u"sihuse"_s, u"simuse"_s, u"sieuse"_s})
        cdstSign.fieldByName(flag).setValue(u"0"_s);
    // Entry starts in the first column of the same grid row, wherever the cursor was.
    const QModelIndex current = dgrdSign->currentIndex();
    if (current.isValid() && current.column() != 0)
        dgrdSign->setCurrentIndex(current.siblingAtColumn(0));
    // A new line has no boxes yet.
    for (int k = 0; k < kSignBoxes; ++k) {
        UP[k]->hide();
        DN[k]->hide();
    }
}

// Only "0" reads as in use; any other value, an empty one included, reads as not in use.
void TfrmInpSign::cdstSignCalcFields(ClientDataSet &ds)
{
    ds.fieldByName(u"sicusename"_s)
        .setValue(ds.fieldByName(u"sicuse"_s).asString() == u"0"_s ? u"사용함"_s : u"사용안함"_s);
}

bool TfrmInpSign::cdstSignBeforePost(ClientDataSet &ds)
{
    // Codes are stored trimmed and in capitals, " ab1 " as "AB1". The field is written back only
    // when this changes it.
    const QString code = ds.fieldByName(u"sicode"_s).asString().trimmed().toUpper();
    if (code.isEmpty()) {
        fMsgBox(u"결재선코드를 입력하세요."_s, u"입력오류"_s, MB_OK);
        return false;
    }
    if (code != ds.fieldByName(u"sicode"_s).asString())
        ds.fieldByName(u"sicode"_s).setValue(code);
    return true;
}

bool TfrmInpSign::dgrdSignEditGuard(int row, const QString &field)
{
    if (field.compare(u"sicode"_s, Qt::CaseInsensitive) != 0)
        return true;
    // Grid rows count from 0 and recNo() from 1, so row 2 is record 3. A line being inserted on
    // that row passes without a cursor move.
    if (cdstSign.state() == ClientDataSet::State::Insert && cdstSign.recNo() == row + 1)
        return true;
    // The checks below read the current record, so the cursor must reach the asked row first, or
    // the edit is refused.
    if (cdstSign.recNo() != row + 1 && !cdstSign.setRecNo(row + 1))
        return false;
    if (cdstSign.updateStatus() == ClientDataSet::UpdateStatus::Inserted
        || cdstSign.fieldByName(u"sicode"_s).asString().isEmpty())
        return true;
    fMsgBox(u"결재선코드는 수정할 수 없습니다.\r삭제 후 재입력 하세요."_s, u"수정오류"_s, MB_OK);
    // Cancelling also drops other unposted changes in the same row.
    if (cdstSign.state() == ClientDataSet::State::Edit)
        cdstSign.cancel();
    return false;
}

bool TfrmInpSign::cdstSignBeforeDelete(ClientDataSet &ds)
{
    if (m_viewOnly)
        return false;
    if (fMsgBox(u"삭제하시겠습니까?"_s, u"삭제"_s, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // The row is gone when cdstSignAfterDelete() runs, so its code is kept here. An empty code
    // marks a line the server never stored, with no boxes to delete.
    m_deletingCode = ds.updateStatus() == ClientDataSet::UpdateStatus::Inserted
                             || ds.state() == ClientDataSet::State::Insert
                         ? QString()
                         : ds.fieldByName(u"sicode"_s).asString();
    return true;
}

// A refused change stays pending, so the user can correct the line and post it again.
bool TfrmInpSign::applyLines()
{
    if (cdstSign.changeCount() == 0)
        return true;
    auto applied = cdstSign.applyUpdates(-1);
    if (!applied.ok()) {
        tellRefused(applied.error());
        return false;
    }
    return true;
}

void TfrmInpSign::cdstSignAfterPost()
{
    if (m_closing)
        return;
    applyLines();
    cdstSignAfterScroll();
}

// A line goes with its boxes, both or neither.
void TfrmInpSign::cdstSignAfterDelete()
{
    if (m_closing)
        return;
    // Taken and cleared in one step, so a later delete cannot act on this code again.
    const QString code = std::exchange(m_deletingCode, QString());
    if (!code.isEmpty()) {
        Connection &conn = m_host.SQLConnection();
        WorkUnit unit(conn);
        (void)conn.exec(u"delete from signdetail where sign_member_mid = $1 and sign_sicode = $2"_s,
                        {m_ctx.signIn.gsMemberId, code});
        auto applied = cdstSign.applyUpdates(-1);
        auto committed = unit.commit();
        if (!applied.ok() || !committed.ok()) {
            // Nothing was deleted: the line comes back as it is stored.
            showError(u"결재선을 삭제하지 못했습니다.\r"_s
                      + (applied.ok() ? committed.error() : applied.error()).message);
            cdstSign.cancelUpdates();
        }
    } else {
        // An unstored line has no stored boxes, so the plain apply is enough.
        applyLines();
    }
    cdstSignAfterScroll();
}

void TfrmInpSign::cdstSignDetailAfterPost()
{
    if (m_closing)
        return;
    // Applying comes before the reread: the query reads the server, and a change not yet applied
    // would vanish from the boxes.
    applyBoxes();
    // Read again: the boxes are redrawn in sdseq order and close up.
    cdstSignAfterScroll();
}

void TfrmInpSign::applyBoxes()
{
    if (cdstSignDetail.changeCount() == 0)
        return;
    auto applied = cdstSignDetail.applyUpdates(-1);
    if (!applied.ok()) {
        fMsgBox(u"저장하지 못했습니다.\r"_s + applied.error().message, u"저장오류"_s,
                MB_OK | MB_ICONERROR);
        // Unlike a refused line, a refused box change is dropped at once; the caller's reread then
        // shows the stored boxes.
        cdstSignDetail.cancelUpdates();
    }
}

// Puts the box dataset on the row of box n: the one whose sdseq the box shows.
bool TfrmInpSign::boxRow(int n)
{
    // isHidden() tells only whether the box itself was hidden, so a box still counts while its
    // window is not on screen.
    if (n < 1 || n > kSignBoxes || DN[n - 1]->isHidden())
        return false;
    // The box's text is the key, not its position: with sequences 1, 3 and 4, box 2 looks for 3.
    const int seq = DN[n - 1]->text().toInt();
    return cdstSignDetail.locate(u"sdseq"_s, {seq});
}

// Posts and applies what is pending in both tables; false when something could not be saved.
bool TfrmInpSign::flushPending()
{
    if (!cdstSign.isActive())
        return true;
    // Makes the after-post handlers return early, so this method alone applies the changes and
    // sees each result.
    m_closing = true;
    bool saved = true;
    if (cdstSign.state() == ClientDataSet::State::Insert
        && cdstSign.fieldByName(u"sicode"_s).asString().trimmed().isEmpty()
        && cdstSign.fieldByName(u"siname"_s).asString().trimmed().isEmpty()) {
        cdstSign.cancel();   // an empty new line is dropped
    } else if (cdstSign.state() != ClientDataSet::State::Browse) {
        saved = cdstSign.post().ok();
    }
    // Lines are applied only when their post succeeded; the boxes below are tried either way.
    saved = saved && applyLines();
    if (cdstSignDetail.isActive()) {
        if (cdstSignDetail.state() != ClientDataSet::State::Browse)
            saved = cdstSignDetail.post().ok() && saved;
        // Applied directly, since applyBoxes() would discard a refused change and return no
        // result.
        if (cdstSignDetail.changeCount() > 0 && !cdstSignDetail.applyUpdates(-1).ok())
            saved = false;
    }
    // Cleared again because the window may stay open, and its handlers must then work as before.
    m_closing = false;
    return saved;
}

}   // namespace korvo
