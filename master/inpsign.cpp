/*
 * Edits approval lines in a grid and, below it, the row of titled boxes that belongs to the
 * current line. A title dragged from the palette passes through the event filter to
 * pnlRightDragDrop, which adds a detail row; the context menus of a box rename or delete its row.
 * Each change is posted as soon as it is made, and the dataset signals wired in connectEvents
 * carry on from there. The box widgets also hold state: a hidden button marks a free place, and
 * the caption of a DN button is the sequence number of its box. Handlers count boxes from 1, the
 * arrays from 0.
 */
#include "master/inpsign.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The event filter takes only drags that carry this format, so text dragged in from elsewhere
// makes no box.
const QString kTitleMime = u"application/x-korvo-signtitle"_s;

// The order fixes both the place and the object name of a button: index 7, 상무, becomes btnTitle8
// in row 2, column 1 of the palette, counted from 0.
const QStringList &paletteTitles()
{
    static const QStringList titles{u"담당"_s,   u"대리"_s, u"과장"_s, u"주임"_s, u"이사"_s,
                                    u"임원"_s,   u"부장"_s, u"상무"_s, u"전무"_s, u"계장"_s,
                                    u"공장장"_s, u"회장"_s, u"차장"_s, u"소장"_s, u"사장"_s};
    return titles;
}

}   // namespace

// Both datasets are children of the window and are held by reference, so nothing here deletes them
// by hand. buildUi has to run before connectEvents, which uses the widgets and actions it makes.
TfrmInpSign::TfrmInpSign(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmInpSign"_s, u"결재선정보"_s), parent)
    , cdstSign(*new ClientDataSet(this))
    , cdstSignDetail(*new ClientDataSet(this))
{
    cdstSign.setObjectName(u"cdstSign"_s);
    cdstSignDetail.setObjectName(u"cdstSignDetail"_s);
    cdstSign.addCalculatedField(u"sicusename"_s);
    buildUi();
    connectEvents();
}

TfrmInpSign::~TfrmInpSign()
{
    // The datasets were made before the grid, and Qt deletes children in order of creation.
    // Detaching here keeps the grid from holding a dataset that is already gone.
    dgrdSign->setDataSet(nullptr);
}

void TfrmInpSign::buildUi()
{
    dgrdSign = makeNamed<DataGrid>(this, u"dgrdSign"_s);
    dgrdSign->setColumns({
        GridColumn(u"sicode"_s, u"결재선코드"_s, 80),
        GridColumn(u"siname"_s, u"결재선명"_s, 200),
        GridColumn(u"sicusename"_s, u"사용여부"_s, 70, Qt::AlignCenter),
        GridColumn(u"siremark"_s, u"비    고"_s, 260),
    });
    dgrdSign->setToolTip(u"사용여부에서 오른쪽 클릭하시면 사용여부를 지정할 수 있습니다."_s);
    // Without this policy the grid would not emit customContextMenuRequested, and the use menu
    // would never open.
    dgrdSign->setContextMenuPolicy(Qt::CustomContextMenu);
    m_usePopup = makeNamed<QMenu>(this, u"pmnUse"_s);
    mnlUseY = m_usePopup->addAction(u"사용함"_s);
    mnlUseY->setObjectName(u"mnlUseY"_s);
    mnlUseN = m_usePopup->addAction(u"사용안함"_s);
    mnlUseN->setObjectName(u"mnlUseN"_s);

    bbtnClose = makeNamed<QPushButton>(this, u"bbtnClose"_s, u"작업종료"_s);

    auto *boxes = new QHBoxLayout;
    boxes->addWidget(buildPalette());
    boxes->addWidget(buildBoxArea(), 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bbtnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dgrdSign, 1);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    resize(760, 560);
    installEnterAsTab(this);
}

QWidget *TfrmInpSign::buildPalette()
{
    pnlLeft = makeNamed<QWidget>(this, u"pnlLeft"_s);
    auto *grid = new QGridLayout(pnlLeft);
    grid->setSpacing(2);
    for (int i = 0; i < paletteTitles().size(); ++i) {
        auto *b = makeNamed<QPushButton>(pnlLeft, u"btnTitle"_s + QString::number(i + 1),
                                         paletteTitles().at(i));
        b->setToolTip(u"결재라인에 drag하여 사용"_s);
        // Pressing a title must not take the focus, or it would end a title edit that is still
        // open in a box.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(60);
        b->installEventFilter(this);
        titleButtons.append(b);
        grid->addWidget(b, i / 3, i % 3);
    }
    return pnlLeft;
}

QWidget *TfrmInpSign::buildBoxArea()
{
    pnlRight = makeNamed<QWidget>(this, u"pnlRight"_s);
    // Drag events reach the filter only if the panel accepts drops. A drag over a box button goes
    // to the panel too, since the button itself accepts none.
    pnlRight->setAcceptDrops(true);
    pnlRight->installEventFilter(this);
    auto *grid = new QGridLayout;
    grid->setSpacing(0);
    // Each place gets a title button, a number button, an editor and a menu. For k = 0 these are
    // UP1, DN1, EDIT1 and pmnBox1, and the menu calls N11Click(1) or N12Click(1).
    for (int k = 0; k < kSignBoxes; ++k) {
        const QString n = QString::number(k + 1);
        UP[k] = makeNamed<QPushButton>(pnlRight, u"UP"_s + n);
        UP[k]->setFixedSize(64, 24);
        DN[k] = makeNamed<QPushButton>(pnlRight, u"DN"_s + n);
        DN[k]->setFixedSize(64, 56);
        EDIT[k] = makeNamed<QLineEdit>(pnlRight, u"EDIT"_s + n);
        EDIT[k]->setFixedSize(64, 24);
        EDIT[k]->setMaxLength(10);   // the width of a box's title
        EDIT[k]->installEventFilter(this);
        // Hidden is the mark of an unused place: shownSeqs and N11Click both read it.
        for (QWidget *w : {static_cast<QWidget *>(UP[k]), static_cast<QWidget *>(DN[k]),
                           static_cast<QWidget *>(EDIT[k])})
            w->hide();
        m_boxPopups[k] = makeNamed<QMenu>(this, u"pmnBox"_s + n);
        QAction *change = m_boxPopups[k]->addAction(u"수정"_s);
        change->setObjectName(u"N11_"_s + n);
        QAction *remove = m_boxPopups[k]->addAction(u"삭제"_s);
        remove->setObjectName(u"N12_"_s + n);
        connect(change, &QAction::triggered, this, [this, k] { N11Click(k + 1); });
        connect(remove, &QAction::triggered, this, [this, k] { N12Click(k + 1); });
        for (QPushButton *b : {UP[k], DN[k]}) {
            b->setFocusPolicy(Qt::NoFocus);
            b->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(b, &QWidget::customContextMenuRequested, this, [this, k, b](const QPoint &pos) {
                m_boxPopups[k]->popup(b->mapToGlobal(pos));
            });
        }
        grid->addWidget(UP[k], 0, k);
        grid->addWidget(EDIT[k], 0, k);   // over the title, shown while it is changed
        grid->addWidget(DN[k], 1, k);
        // Hidden widgets take no room in a layout, so the minimum sizes here and below keep the
        // row of boxes from collapsing while places are unused.
        grid->setColumnMinimumWidth(k, 64);
    }
    grid->setRowMinimumHeight(0, 24);
    grid->setRowMinimumHeight(1, 56);
    auto *layout = new QVBoxLayout(pnlRight);
    layout->addLayout(grid);
    for (const QString &hint : {u"Hint1.왼쪽직책을 마우스로 선택하여 오른쪽으로 가져오세요."_s,
                                u"Hint2.직책명을 수정하거나 삭제하려면 오른쪽 마우스클릭하세요."_s,
                                u"Hint3.해당하는 직책명이 없는 경우는 옮긴 후 수정하세요."_s})
        layout->addWidget(new QLabel(hint, pnlRight));
    layout->addStretch(1);
    return pnlRight;
}

// Wires the menus, the dataset signals and the dataset hooks. The hooks are single function slots,
// not signals, so assigning another one replaces the one set here.
void TfrmInpSign::connectEvents()
{
    connect(mnlUseY, &QAction::triggered, this, &TfrmInpSign::mnlUseYClick);
    connect(mnlUseN, &QAction::triggered, this, &TfrmInpSign::mnlUseNClick);
    connect(dgrdSign, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        m_usePopup->popup(dgrdSign->viewport()->mapToGlobal(pos));
    });
    connect(bbtnClose, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
    connect(&cdstSign, &ClientDataSet::newRecord, this, &TfrmInpSign::cdstSignNewRecord);
    connect(&cdstSign, &ClientDataSet::afterScroll, this, &TfrmInpSign::cdstSignAfterScroll);
    connect(&cdstSign, &ClientDataSet::afterPost, this, &TfrmInpSign::cdstSignAfterPost);
    connect(&cdstSign, &ClientDataSet::afterDelete, this, &TfrmInpSign::cdstSignAfterDelete);
    connect(&cdstSignDetail, &ClientDataSet::afterPost, this,
            &TfrmInpSign::cdstSignDetailAfterPost);
    // A delete shares the handler of a post, so adding, renaming and removing a box all end in the
    // same place.
    connect(&cdstSignDetail, &ClientDataSet::afterDelete, this,
            &TfrmInpSign::cdstSignDetailAfterPost);
    connect(&cdstSignDetail, &ClientDataSet::afterOpen, this,
            &TfrmInpSign::cdstSignDetailAfterOpen);
    cdstSign.onCalcFields = [this](ClientDataSet &ds) { cdstSignCalcFields(ds); };
    cdstSign.beforePost = [this](ClientDataSet &ds) { return cdstSignBeforePost(ds); };
    cdstSign.beforeDelete = [this](ClientDataSet &ds) { return cdstSignBeforeDelete(ds); };
    dgrdSign->setEditGuard(
        [this](int row, const QString &field) { return dgrdSignEditGuard(row, field); });
    connect(dgrdSign->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            [this](const QModelIndex &current) {
                // Codes in Latin letters, the rest in Hangul.
                const bool code = current.column() == 0;
                dgrdSign->setAttribute(Qt::WA_InputMethodEnabled, !code);
                dgrdSign->setInputMethodHints(code ? Qt::ImhLatinOnly | Qt::ImhPreferUppercase
                                                   : Qt::ImhNone);
            });
}

// Attaches the grid, opens the lines and then applies the access mode, which comes from the menu
// tag: 1 means view only. Disabling the two panels also disables the buttons in them, so neither
// drags nor box menus can start. The changing handlers test m_viewOnly again for calls that come
// another way.
Result<void> TfrmInpSign::FormCreate()
{
    m_viewOnly = m_host.menuTag(u"mitmSanction"_s) == 1;
    dgrdSign->setDataSet(&cdstSign);
    openLines();
    // View only: whole lines are selected, nothing is edited, no box can be changed.
    dgrdSign->setReadOnly(m_viewOnly);
    dgrdSign->setAppendOnArrowDown(!m_viewOnly);
    dgrdSign->setSelectionBehavior(m_viewOnly ? QAbstractItemView::SelectRows
                                              : QAbstractItemView::SelectItems);
    pnlLeft->setEnabled(!m_viewOnly);
    pnlRight->setEnabled(!m_viewOnly);
    mnlUseY->setEnabled(!m_viewOnly);
    mnlUseN->setEnabled(!m_viewOnly);
    return {};
}

// Reads the numbers from the captions, left to right: boxes captioned 1, 2 and 4 give {1, 2, 4}.
// isHidden tells whether the box itself was hidden, so the result holds even while the whole
// window is not on screen, where isVisible would be false for every box.
QList<int> TfrmInpSign::shownSeqs() const
{
    QList<int> seqs;
    for (QPushButton *b : DN) {
        if (!b->isHidden())
            seqs.append(b->text().toInt());
    }
    return seqs;
}

// Adds a box with the dropped title to the current line. signDropFor chooses the outcome from the
// access mode, the line and the number of boxes shown; every outcome but Add leaves the boxes as
// they are.
void TfrmInpSign::pnlRightDragDrop(const QString &title)
{
    // A line just begun is not yet counted as a record, so the Insert state counts as having one;
    // lineStored then tells whether it can take boxes.
    const bool hasLine =
        cdstSign.recordCount() > 0 || cdstSign.state() == ClientDataSet::State::Insert;
    switch (signDropFor(m_viewOnly, hasLine, lineStored(), int(shownSeqs().size()))) {
    case SignDrop::Ignore:
        return;
    case SignDrop::NoLine:
        showMessage(u"결재선 코드를 먼저 입력하심시오."_s);
        // With no line at all, a new one is begun so that the user can type its code straight
        // away. In the Unsaved case the line exists already, and only the focus moves.
        cdstSign.append();
        dgrdSign->setFocus();
        return;
    case SignDrop::Unsaved:
        showMessage(u"결재선 코드를 먼저 입력하심시오."_s);
        dgrdSign->setFocus();
        return;
    case SignDrop::Full:
        showMessage(u"결재란은 8개 이상을 만들 수 없습니다."_s);
        return;
    case SignDrop::Add:
        break;
    }
    // The number is worked out from the boxes on show, so it must be taken before the new row is
    // posted.
    const int seq = newSignSeq(shownSeqs());
    cdstSignDetail.append();
    // Member, line code and number tie the box to its line and must all be set before the post.
    cdstSignDetail.fieldByName(u"sign_member_mid"_s).setValue(m_ctx.signIn.gsMemberId);
    cdstSignDetail.fieldByName(u"sign_sicode"_s)
        .setValue(cdstSign.fieldByName(u"sicode"_s).asString());
    cdstSignDetail.fieldByName(u"sdseq"_s).setValue(seq);
    cdstSignDetail.fieldByName(u"sdname"_s).setValue(title);
    auto posted = cdstSignDetail.post();
    // An aborted post is passed over in silence; other errors are shown. The other posts and the
    // delete in this window do the same.
    if (!posted.ok() && !posted.error().aborted)
        showError(posted.error().message);
}

// Opens the editor over the title of box n. Nothing is written yet: the change is stored by
// EDIT1Exit once the editor loses the focus.
void TfrmInpSign::N11Click(int n)
{
    if (m_viewOnly || n < 1 || n > kSignBoxes || UP[n - 1]->isHidden())
        return;
    QLineEdit *edit = EDIT[n - 1];
    edit->setText(UP[n - 1]->text());
    edit->show();
    // The editor shares its layout cell with the title button and has to be on top to be seen.
    edit->raise();
    edit->setFocus();
    edit->selectAll();
}

// Ends the title edit of box n. The text is read first, then the editor is cleared and hidden, so
// a second queued call for the same edit stops at the hidden test. Blank text leaves the old title
// in place.
void TfrmInpSign::EDIT1Exit(int n)
{
    QLineEdit *edit = EDIT[n - 1];
    if (edit->isHidden())
        return;
    const QString text = edit->text().trimmed();
    edit->clear();
    edit->hide();
    // edit() works on the current detail row, so boxRow(n) has to succeed first; N12Click relies
    // on the same before it deletes.
    if (text.isEmpty() || !boxRow(n))
        return;
    UP[n - 1]->setText(text);
    cdstSignDetail.edit();
    cdstSignDetail.fieldByName(u"sdname"_s).setValue(text);
    auto posted = cdstSignDetail.post();
    if (!posted.ok() && !posted.error().aborted)
        showError(posted.error().message);
}

void TfrmInpSign::N12Click(int n)
{
    if (m_viewOnly || n < 1 || n > kSignBoxes || !boxRow(n))
        return;
    auto deleted = cdstSignDetail.deleteRecord();
    if (!deleted.ok() && !deleted.error().aborted)
        showError(deleted.error().message);
}

void TfrmInpSign::mnlUseYClick()
{
    // In `sicuse` "0" means in use and "1" not in use, the reverse of a usual flag.
    setUse(u"0"_s);
}

void TfrmInpSign::mnlUseNClick()
{
    setUse(u"1"_s);
}

// Stores the use flag of the current line at once. An empty list, or a row that cannot be put into
// edit state, leaves everything unchanged.
void TfrmInpSign::setUse(const QString &sicuse)
{
    if (m_viewOnly || cdstSign.isEmpty())
        return;
    if (!cdstSign.edit())
        return;
    cdstSign.fieldByName(u"sicuse"_s).setValue(sicuse);
    auto posted = cdstSign.post();
    if (!posted.ok() && !posted.error().aborted)
        showError(posted.error().message);
}

// Handles three kinds of watched objects: palette buttons start drags, the box area accepts them,
// and the editors report the loss of focus. Returning true keeps the event from its target;
// whatever is not handled goes on as usual.
bool TfrmInpSign::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QPushButton *>(watched);
    if (button && titleButtons.contains(button)) {
        // A palette title is dragged with the left button.
        if (event->type() == QEvent::MouseButtonPress) {
            m_dragStart = static_cast<QMouseEvent *>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseMove) {
            auto *move = static_cast<QMouseEvent *>(event);
            // The distance is the sum of both axes: with a start distance of 10, a press at (5,5)
            // and a move to (11,9) give 6 + 4 = 10 and start the drag. Shorter moves stay ordinary
            // presses.
            if ((move->buttons() & Qt::LeftButton)
                && (move->position().toPoint() - m_dragStart).manhattanLength()
                       >= QApplication::startDragDistance()) {
                auto *drag = new QDrag(button);
                auto *mime = new QMimeData;
                mime->setData(kTitleMime, button->text().toUtf8());
                mime->setText(button->text());
                drag->setMimeData(mime);
                drag->setPixmap(button->grab());
                // The drag swallows the mouse release, so the button would stay pressed;
                // setDown(false) lifts it without a click.
                button->setDown(false);
                // exec returns only when the drag has ended. Qt disposes of the drag object
                // afterwards, and the mime data belongs to it.
                drag->exec(Qt::CopyAction);
                return true;
            }
        }
    } else if (watched == pnlRight) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (drag->mimeData()->hasFormat(kTitleMime)) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            if (drop->mimeData()->hasFormat(kTitleMime)) {
                drop->acceptProposedAction();
                const QString title = QString::fromUtf8(drop->mimeData()->data(kTitleMime));
                // The drag's own loop ends first; then the boxes change.
                QMetaObject::invokeMethod(
                    this, [this, title] { pnlRightDragDrop(title); }, Qt::QueuedConnection);
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        for (int k = 0; k < kSignBoxes; ++k) {
            if (watched == EDIT[k]) {
                const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
                // Opening the editor's own context menu or switching to another window also takes
                // the focus, but the edit is not over then. In the other cases the call is queued,
                // so the editor is hidden only after the focus change is complete.
                if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                    QMetaObject::invokeMethod(
                        this, [this, k] { EDIT1Exit(k + 1); }, Qt::QueuedConnection);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Tries to store pending changes first and asks only if that fails. Any answer but Yes keeps the
// window open with its data untouched.
void TfrmInpSign::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        if (!flushPending()
            && fMsgBox(u"저장되지 않은 자료가 있습니다.\r저장하지 않고 닫으시겠습니까?"_s,
                       u"종료"_s, MB_YESNO | MB_ICONQUESTION)
                   != IDYES) {
            event->ignore();
            return;
        }
        // Set before the datasets are closed, so a further close event goes straight to the base
        // class without asking again.
        m_closing = true;
        // Drops what could not be stored, boxes before the lines they belong to.
        cdstSignDetail.cancelUpdates();
        cdstSign.cancelUpdates();
        cdstSignDetail.close();
        cdstSign.close();
    }
    QWidget::closeEvent(event);
}

}   // namespace korvo
