/*
 * Builds the window in which a member's declared classes are listed and changed, wires its events
 * and takes it down again. The constructor makes the widgets before connecting them; FormCreate
 * later binds the grids, connects to the base server and fills the lists. From there a scroll in
 * cdstGroup1 reloads cdstGroup2, and a scroll in cdstGroup2 refills the check list, while the
 * buttons send changes to the server and read the declared list again. Closing shuts the datasets
 * and then the connection, and the destructor cuts the grids loose from datasets that are
 * destroyed before them.
 */
#include "master/inpgroup.h"

#include "app/core/appcontext.h"
#include "app/host/formhost.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/named.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

// SQLConnectionB starts from the settings of the host's connection but is a separate one, and
// sckiTotalBase is built on it. The header must keep declaring SQLConnectionB before
// sckiTotalBase, since members are initialised in declaration order. Nothing is connected here:
// connectBase does that when FormCreate runs.
TfrmInpGroup::TfrmInpGroup(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host, FormSpec::mdi(u"frmInpGroup"_s, u"취급자재 분류작업"_s), parent)
    , SQLConnectionB(host.SQLConnection().settings())
    , sckiTotalBase(u"sckiTotalBase"_s, SQLConnectionB)
{
    adoptDataSets({{&cdstGroup, u"cdstGroup"_s},
                   {&cdstGroup1, u"cdstGroup1"_s},
                   {&cdstGroup2, u"cdstGroup2"_s},
                   {&cdstGroup3, u"cdstGroup3"_s}});
    // Declarations change through the server functions only.
    for (ClientDataSet *ds : {&cdstGroup, &cdstGroup1, &cdstGroup2, &cdstGroup3})
        ds->setReadOnly(true);
    // buildUi must run first: connectEvents uses the widget pointers, which are null until then.
    buildUi();
    connectEvents();
}

TfrmInpGroup::~TfrmInpGroup()
{
    // The datasets are members and are destroyed before the QWidget base deletes its child grids.
    // A grid still bound at that point would hold a pointer to a dataset that is gone.
    for (DataGrid *grid : {dgrdGroup, dgrdGroup1, dgrdGroup2})
        grid->setDataSet(nullptr);
}

void TfrmInpGroup::buildUi()
{
    auto grid = [](QWidget *parent, const QString &name, const QList<GridColumn> &columns) {
        auto *g = makeNamed<DataGrid>(parent, name);
        g->setColumns(columns);
        g->setReadOnly(true);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->verticalHeader()->hide();
        return g;
    };
    auto *upper = makeNamed<QGroupBox>(this, u"AdvPanel1"_s, u"  * 취급자재 분류  "_s);
    dgrdGroup = grid(
        upper, u"dgrdGroup"_s,
        {GridColumn(u"gcode1"_s, u"대분류"_s, 50), GridColumn(u"gname1"_s, u"대분류명칭"_s, 160),
         GridColumn(u"gcode2"_s, u"중분류"_s, 50), GridColumn(u"gname2"_s, u"중분류명칭"_s, 160),
         GridColumn(u"gcode3"_s, u"소분류"_s, 50), GridColumn(u"gname3"_s, u"소분류명칭"_s, 180)});
    btnDelete = makeNamed<QPushButton>(upper, u"btnDelete"_s, u"한줄삭제"_s);
    auto *upperButtons = new QHBoxLayout;
    upperButtons->addStretch(1);
    upperButtons->addWidget(btnDelete);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->addWidget(dgrdGroup, 1);
    upperLayout->addLayout(upperButtons);

    auto *lower = makeNamed<QGroupBox>(
        this, u"AdvPanel2"_s,
        u"    *  추가할 취급자재분류를 선택하여 주십시오.                                  "
        u"(추가:하단에서 선택/추가, 삭제:상단 한줄삭제, CTRL+DELETE )"_s);
    const QList<GridColumn> codeName = {GridColumn(u"gcode1"_s, u"코드"_s, 50),
                                        GridColumn(u"gname1"_s, u"명  칭"_s, 150)};
    dgrdGroup1 = grid(lower, u"dgrdGroup1"_s, codeName);
    dgrdGroup2 =
        grid(lower, u"dgrdGroup2"_s,
             {GridColumn(u"gcode2"_s, u"코드"_s, 50), GridColumn(u"gname2"_s, u"명  칭"_s, 150)});
    chklGroup3 = makeNamed<QListWidget>(lower, u"chklGroup3"_s);
    chkAll = makeNamed<QCheckBox>(lower, u"chkAll"_s, u"전체선택"_s);
    AdvGlowButton1 = makeNamed<QPushButton>(lower, u"AdvGlowButton1"_s,
                                            u"   선택사항                      분류추가"_s);
    auto column = [lower](const QString &title, QWidget *body, QWidget *extra = nullptr) {
        auto *box = new QVBoxLayout;
        box->addWidget(new QLabel(title, lower));
        box->addWidget(body, 1);
        if (extra)
            box->addWidget(extra);
        return box;
    };
    auto *lists = new QHBoxLayout;
    lists->addLayout(column(u" < 대분류 >"_s, dgrdGroup1), 2);
    lists->addLayout(column(u" < 중분류 >"_s, dgrdGroup2), 2);
    lists->addLayout(column(u" < 소분류 >"_s, chklGroup3, chkAll), 3);
    auto *lowerButtons = new QHBoxLayout;
    lowerButtons->addStretch(1);
    lowerButtons->addWidget(AdvGlowButton1);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->addLayout(lists, 1);
    lowerLayout->addLayout(lowerButtons);

    bbtnClose = makeNamed<QPushButton>(this, u"bbtnClose"_s, u"작업종료"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bbtnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(upper, 1);
    layout->addWidget(lower, 1);
    layout->addLayout(buttons);
    resize(760, 620);
}

void TfrmInpGroup::connectEvents()
{
    // Scrolling level 1 reloads level 2, and scrolling level 2 refills the check list. Both slots
    // return at once while m_filling is set, so records passed during an open start no further
    // queries.
    connect(&cdstGroup1, &ClientDataSet::afterScroll, this, &TfrmInpGroup::dsrcGroup1DataChange);
    connect(&cdstGroup2, &ClientDataSet::afterScroll, this, &TfrmInpGroup::dsrcGroup2DataChange);
    // Ctrl+Delete in the member's list removes the current class (the grid itself is read only).
    dgrdGroup->installEventFilter(this);
    // Levels 1 and 2 are not changed here.
    for (ClientDataSet *ds : {&cdstGroup1, &cdstGroup2}) {
        ds->beforeInsert = [](ClientDataSet &) { return false; };
        ds->beforeDelete = [](ClientDataSet &) { return false; };
    }
    // The clicked signal follows the user's click and is not sent by setChecked.
    // dsrcGroup2DataChange can therefore untick chkAll without running chkAllClick.
    connect(chkAll, &QCheckBox::clicked, this, &TfrmInpGroup::chkAllClick);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TfrmInpGroup::AdvGlowButton1Click);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmInpGroup::btnDeleteClick);
    connect(bbtnClose, &QPushButton::clicked, this, [this] { closeMdiChild(this); });
}

void TfrmInpGroup::chkAllClick()
{
    const Qt::CheckState state = chkAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < chklGroup3->count(); ++i)
        chklGroup3->item(i)->setCheckState(state);
}

bool TfrmInpGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dgrdGroup && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad modifier is masked out, so Delete on the number pad works too. The rest is
        // compared exactly: Ctrl+Shift+Delete does not match and goes on to the grid.
        if (key->key() == Qt::Key_Delete
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            // btnDeleteClick checks m_viewOnly itself, which matters here because a disabled
            // button does not stop the key. Returning true keeps the key from the grid.
            btnDeleteClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmInpGroup::closeEvent(QCloseEvent *event)
{
    // The datasets are closed while their connection is still open; SQLConnectionB is shut after
    // them.
    for (ClientDataSet *ds : {&cdstGroup, &cdstGroup1, &cdstGroup2, &cdstGroup3})
        ds->close();
    if (SQLConnectionB.connected())
        SQLConnectionB.close();
    QWidget::closeEvent(event);
}

}   // namespace korvo
