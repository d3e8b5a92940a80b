// The related-slip views: the common window, its lists and the opening of a listed document.
#include "sales/viwrslip.h"

#include "app/core/appcontext.h"
#include "app/core/slipkind.h"
#include "app/host/formhost.h"
#include "app/kit/entryform.h"
#include "platform/data/usedvalues.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"
#include "sales/entryboxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The window a listed document opens in.
struct Target
{
    // openRow checks the right on menuEntry before it opens formName; caption goes to openForm and
    // into the refusal messages.
    QString formName, caption, menuEntry;
};

// Maps a list's targetKind, or the opener's own kind, to a window. The tax invoice numbers 121 and
// 131 are answered before the slipKind table is asked; a kind that table does not know gives a
// Target with empty names.
Target targetOf(int kind)
{
    if (kind == 121)
        return {u"frmInpTax"_s, u"매출 세금계산서관리"_s, u"mitmTaxM"_s};
    if (kind == 131)
        return {u"frmInpTax1"_s, u"매입 세금계산서관리"_s, u"mitmTaxMI"_s};
    const SlipKind *k = korvo::slipKind(kind);
    if (!k)
        return {};
    // Of the kinds the lists use, only 13 is left for the last branch, so a list of a new kind
    // needs its own case here or it is announced as "입고".
    const QString caption = kind == 7    ? u"견적의뢰"_s
                            : kind == 8  ? u"견적관리"_s
                            : kind == 11 ? u"발주"_s
                            : kind == 12 ? u"거래명세서"_s
                                         : u"입고"_s;
    return {k->formName, caption, k->menuEntry};
}

}   // namespace

RelSlipView::RelSlipView(AppContext &ctx, FormHost &host, const QString &name, bool materialHeader,
                         QWidget *parent)
    // A window of its own that its opener shows and frees (openFollower).
    : DialogForm(ctx, host, FormSpec{name, u"관련전표조회"_s, false, std::nullopt}, parent)
{
    // A window of its own above the others, fixed in size, closed by its button.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint);
    adoptDataSets({{&cdstRelslip, u"cdstRelslip"_s},
                   {&cdstRelslip1, u"cdstRelslip1"_s},
                   {&cdstRelslip2, u"cdstRelslip2"_s},
                   {&cdstRelslip3, u"cdstRelslip3"_s}});
    for (ClientDataSet *ds : {&cdstRelslip, &cdstRelslip1, &cdstRelslip2, &cdstRelslip3})
        ds->setRemoteServer(&host.sckiTotal());
    auto *main = new QVBoxLayout(this);
    // Without the header the three boxes stay null. They are created together, which is why
    // showLine tests edtName alone.
    if (materialHeader) {
        edtName = readOnlyBox(this, u"edtName"_s);
        edtSize = readOnlyBox(this, u"edtSize"_s);
        edtUnit = readOnlyBox(this, u"edtUnit"_s);
        auto *g = new QGridLayout;
        int row = 0;
        for (auto [caption, box] :
             {std::pair{u"품  명"_s, edtName}, std::pair{u"규  격"_s, edtSize},
              std::pair{u"단  위"_s, edtUnit}}) {
            g->addWidget(new QLabel(caption, this), row, 0);
            g->addWidget(box, row++, 1);
        }
        main->addLayout(g);
    }
    // The status line and the button are only created here; refresh() puts them in the layout,
    // because the lists that belong above them are added after this constructor has run.
    stsbRslip = makeNamed<QStatusBar>(this, u"stsbRslip"_s);
    stsbRslip->setSizeGripEnabled(false);
    stsbRslip->showMessage(u" 내용을 [Double Click] 하면 전표작성으로 넘어갑니다."_s);
    btnClose = makeNamed<QPushButton>(this, u"btnClose"_s, u"작업종료"_s);
    btnClose->setAutoDefault(false);
    connect(btnClose, &QPushButton::clicked, this, [this] {
        // Set before accept(), so following() already answers false while the closing signals run.
        m_closedOk = true;
        accept();
    });
}

void RelSlipView::addList(const QString &panelName, const QString &caption, ClientDataSet &rows,
                          const QStringList &columns, int targetKind)
{
    List list;
    list.panel = makeNamed<QWidget>(this, panelName);
    list.rows = &rows;
    list.targetKind = targetKind;
    auto *v = new QVBoxLayout(list.panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(caption, list.panel));
    // The grid takes its name from the panel: "pnlEst" gives "dgrdEst". The panel name therefore
    // needs a prefix of three letters.
    list.grid = makeNamed<DataGrid>(list.panel, u"dgrd"_s + panelName.mid(3));
    QList<GridColumn> grid;
    for (const QString &column : columns) {
        const QStringList parts = column.split(u';');
        // "mno;번호;40" becomes field mno, caption 번호 and width 40; a part left out comes through as
        // an empty text or a width of 0.
        grid << GridColumn(parts.value(0), parts.value(1), parts.value(2).toInt());
    }
    setupListGrid(list.grid, grid, &rows, ListSelection::Single);
    v->addWidget(list.grid);
    // The size before the append is the new list's position. Lists are hidden but not removed, so
    // the index captured for the double click stays right.
    const int index = int(m_lists.size());
    connect(list.grid, &QAbstractItemView::doubleClicked, this, [this, index] { openRow(index); });
    m_lists.append(list);
    // The lists stack above the status line and the button.
    auto *main = static_cast<QVBoxLayout *>(layout());
    main->addWidget(list.panel, 1);
}

void RelSlipView::setListSql(int list, const QString &sql)
{
    // The index is the order of the addList calls and is not checked. The text takes effect at the
    // next refresh().
    m_lists[list].sql = sql;
}

void RelSlipView::hideList(int list)
{
    // The data set is not touched here; the cleared SQL makes the next refresh() close it.
    m_lists[list].panel->hide();
    m_lists[list].sql.clear();
}

void RelSlipView::refresh()
{
    if (auto *main = static_cast<QVBoxLayout *>(layout()); main->indexOf(stsbRslip) < 0) {
        auto *bottom = new QHBoxLayout;
        bottom->addWidget(stsbRslip, 1);
        bottom->addWidget(btnClose);
        main->addLayout(bottom);
    }
    for (const List &list : std::as_const(m_lists)) {
        if (list.sql.isEmpty()) {
            // A list without SQL is hidden or was given none for this kind. Closing its data set
            // drops rows of an earlier load and makes openRow refuse the list.
            list.rows->close();
            continue;
        }
        // A list that cannot be read stays empty.
        (void)openDataSet(*list.rows, m_host.sckiTotal(), u"dstpRVFind1"_s, list.sql,
                          usedValues(list.sql, {{u"p_mid"_s, m_ctx.signIn.gsMemberId},
                                                {u"p_stcode"_s, m_stcode},
                                                {u"p_date"_s, m_date},
                                                {u"p_no"_s, m_no},
                                                {u"p_scode"_s, m_scode},
                                                {u"p_ccode"_s, m_ccode},
                                                {u"p_cname"_s, m_cname}}));
    }
}

void RelSlipView::takeHandOver(const FollowedLine &line)
{
    // The first line is taken as it is, empty values included, unlike in followLine. The kind is
    // stored only here, since the choice of lists depends on it.
    m_kind = line.slipKind;
    m_scode = line.scode;
    m_ccode = line.ccode;
    m_cname = line.cname;
    showLine(line);
}

Result<void> RelSlipView::FormCreate()
{
    // chooseLists reads m_kind, so takeHandOver must have come first; refresh then runs the SQL
    // just chosen.
    chooseLists();
    refresh();   // a list that cannot be read stays empty
    return {};
}

void RelSlipView::followLine(const FollowedLine &line)
{
    showLine(line);
    // A followed line may come without warehouse or customer; the values known so far then stay in
    // use. Material, date and number are replaced in any case by showLine.
    if (!line.scode.isEmpty())
        m_scode = line.scode;
    // Code and name change together, as ownInvoicesSql prints both side by side for the same
    // customer.
    if (!line.ccode.isEmpty()) {
        m_ccode = line.ccode;
        m_cname = line.cname;
    }
    refresh();
}

void RelSlipView::showLine(const FollowedLine &line)
{
    if (edtName) {
        edtName->setText(line.stname);
        edtSize->setText(line.stsize);
        edtUnit->setText(line.stunit);
    }
    m_stcode = line.stcode;
    m_date = line.date;
    m_no = line.no;
}

bool RelSlipView::openRow(int index)
{
    // value() gives a default List for an index out of range; its null rows end the method in the
    // test below.
    const List &list = m_lists.value(index);
    ClientDataSet *rows = list.rows;
    if (!rows || !rows->isActive() || rows->isEmpty())
        return false;
    const QString date = rows->fieldByName(u"mdate"_s).asString().trimmed();
    const QString no = rows->fieldByName(u"mno"_s).asString().trimmed();
    const int scodeField = rows->fieldIndex(u"scode"_s);
    // Lists that select no scode, such as the tax invoices, open with the opener's warehouse. A
    // missing ccode has no such fallback and is passed on empty.
    const QString scode = scodeField >= 0 ? rows->fieldByName(u"scode"_s).asString() : m_scode;
    const int ccodeField = rows->fieldIndex(u"ccode"_s);
    const QString ccode = ccodeField >= 0 ? rows->fieldByName(u"ccode"_s).asString() : QString();
    // Only a full "yyyymmdd" date, eight characters like 20240315, together with a number
    // identifies a document.
    if (date.size() != 8 || no.isEmpty())
        return false;
    const Target target = targetOf(list.targetKind);
    // The user's right on the target window decides: no access refuses, view only stays so.
    if (m_host.menuTag(target.menuEntry) == 2) {
        showMessage(u"'"_s + target.caption + u"' 화면을 사용할 권한이 없습니다."_s);
        return false;
    }
    // The opener goes only after the right on the target is settled, so a refusal leaves it open.
    // If it declines to close, nothing is opened and the view stays.
    if (m_closesOpener) {
        if (QWidget *opener = m_host.findForm(targetOf(m_kind).formName);
            opener && !opener->close())
            return false;
    }
    // A target window that is already open is used again instead of a second one being opened.
    QWidget *w = m_host.findForm(target.formName);
    if (!w)
        w = m_host.openForm(target.formName, target.caption);
    // Covers both a window that could not be opened and one that is no EntryForm and so has no
    // openAt.
    auto *entry = dynamic_cast<EntryForm *>(w);
    if (!entry) {
        showMessage(u"'"_s + target.caption + u"' 화면은 아직 준비되지 않았습니다."_s);
        return false;
    }
    entry->openAt(scode, ccode, date, no);
    m_closedOk = true;
    close();
    return true;
}

}   // namespace korvo
