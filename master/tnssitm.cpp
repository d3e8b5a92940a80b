/*
 * Finds standard materials in one of three ways and hands the found rows to the shared copy code.
 * Each search button checks its input and passes a fixed condition to search(), which opens
 * cdstMainitem; the grid shows that data set and both copy buttons take their rows from it. The
 * four classification boxes are shared state: groupLookup() fills them, classChosen() checks them
 * and classCode() joins them into one prefix. A copy that answers true ends in materialsCopied().
 */
#include "master/tnssitm.h"

#include "app/core/appcontext.h"
#include "app/core/commproc_ui.h"
#include "app/host/formhost.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "master/materialshared.h"
#include "master/meitemcopy.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Ends in an open "where", so a condition must follow it. The grid and copyRows() read their
// fields from this list by name; a column dropped here is missing in both.
const QString kStandardColumns =
    u"select s.macode, s.maname, s.masize, s.maunit, s.magcode, s.mamid, "
    "s.madate, s.mapermit, s.machcode from mainitem s where "_s;
// strpos() looks for the text as it is typed, so % and _ are plain characters here and not
// wildcards. The subquery with "in" keeps a material with several matching synonyms to one row,
// where a join would repeat it.
const QString kBySynonym = u"s.macode in (select y.stitem_stcode from syname y "
                           "where strpos(y.syname, :text) > 0)"_s;
// A classification chosen to level 3 or 4 finds the materials under it.
const QString kByClass = u"starts_with(s.magcode, :gcode)"_s;

// What is said when a higher level is needed and empty.
const char16_t *const kMissingLevel[3] = {u"대분류를 선택해 주세요.", u"중분류를 선택해 주세요.",
                                          u"소분류를 선택해 주세요."};

}   // namespace

// The widgets are null until buildUi() has run, so the connections and filters come after it.
TfrmTnsSitm::TfrmTnsSitm(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmTnsSitm"_s, u"기준자재이송"_s), parent)
{
    adoptDataSets({{&cdstMainitem, u"cdstMainitem"_s}});
    cdstMainitem.setReadOnly(true);
    buildUi();
    connect(btnNameSearch, &QPushButton::clicked, this, &TfrmTnsSitm::btnNameSearchClick);
    connect(btnClassSearch, &QPushButton::clicked, this, &TfrmTnsSitm::btnClassSearchClick);
    connect(btnInClassSearch, &QPushButton::clicked, this, &TfrmTnsSitm::btnInClassSearchClick);
    connect(btnAll, &QPushButton::clicked, this, &TfrmTnsSitm::btnAllClick);
    connect(btnSel, &QPushButton::clicked, this, &TfrmTnsSitm::btnSelClick);
    // Box index 0 to 3 becomes level 1 to 4. The index is captured by value because the loop
    // variable is gone by the time a button is clicked.
    for (int i = 0; i < 4; ++i)
        connect(edtGcode[i], &ButtonEdit::buttonClicked, this, [this, i] { groupLookup(i + 1); });
    // Enter in a search box runs its search.
    setEnterHandler(edtSearch1, [this] {
        btnNameSearchClick();
        return true;
    });
    setEnterHandler(edtSearch2, [this] {
        btnInClassSearchClick();
        return true;
    });
    installEnterAsTab(this);
    edtSearch1->installEventFilter(this);
    edtSearch2->installEventFilter(this);
}

TfrmTnsSitm::~TfrmTnsSitm()
{
    // cdstMainitem is a member and dies right after this body, while the grid is a child widget
    // that the base class deletes later. Without this line the grid would still point to a
    // destroyed data set in between.
    grdMainitem->setDataSet(nullptr);
}

void TfrmTnsSitm::buildUi()
{
    edtSearch1 = makeNamed<QLineEdit>(this, u"edtSearch1"_s);
    btnNameSearch = makeNamed<QPushButton>(this, u"btnNameSearch"_s, u"자재명칭검색"_s);
    auto *classes = new QGridLayout;
    const QString titles[4] = {u"대분류"_s, u"중분류"_s, u"소분류"_s, u"세분류"_s};
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        edtGcode[i] = makeNamed<ButtonEdit>(this, u"edtGcode"_s + n);
        // The first level takes 2 characters and the others 3, so a joined code has at most 2 + 3
        // + 3 + 3 = 11.
        edtGcode[i]->setMaxLength(i == 0 ? 2 : 3);
        edtGcode[i]->setFixedWidth(70);
        edtGname[i] = makeNamed<QLineEdit>(this, u"edtGname"_s + n);
        edtGname[i]->setReadOnly(true);
        edtGname[i]->setFocusPolicy(Qt::NoFocus);
        // Two levels stand in each row and each takes three columns: label, code, name. Level 4 (i
        // = 3) lands in row 1, columns 3 to 5.
        classes->addWidget(new QLabel(titles[i], this), i / 2, (i % 2) * 3);
        classes->addWidget(edtGcode[i], i / 2, (i % 2) * 3 + 1);
        classes->addWidget(edtGname[i], i / 2, (i % 2) * 3 + 2);
    }
    btnClassSearch = makeNamed<QPushButton>(this, u"btnClassSearch"_s, u"분류전체검색"_s);
    edtSearch2 = makeNamed<QLineEdit>(this, u"edtSearch2"_s);
    btnInClassSearch = makeNamed<QPushButton>(this, u"btnInClassSearch"_s, u"분류내자재검색"_s);
    grdMainitem = makeNamed<DataGrid>(this, u"grdMainitem"_s);
    setupListGrid(grdMainitem,
                  {GridColumn(u"maname"_s, u"자재 명칭"_s, 220),
                   GridColumn(u"masize"_s, u"규격"_s, 160), GridColumn(u"maunit"_s, u"단위"_s, 50)},
                  &cdstMainitem, ListSelection::Extended);
    const CopyBar bar = makeCopyBar(this, cdstMainitem);
    lblCount = bar.lblCount;
    btnAll = bar.btnAll;
    btnSel = bar.btnSel;
    btnClose = bar.btnClose;
    // Push buttons in a QDialog are auto-default, so Enter in a line edit could press one of them.
    // Turned off, Enter is left to the handlers set in the constructor.
    for (QPushButton *b : {btnNameSearch, btnClassSearch, btnInClassSearch})
        b->setAutoDefault(false);

    auto *name = new QHBoxLayout;
    name->addWidget(new QLabel(u"자재명칭"_s, this));
    name->addWidget(edtSearch1, 1);
    name->addWidget(btnNameSearch);
    auto *inClass = new QHBoxLayout;
    inClass->addWidget(btnClassSearch);
    inClass->addSpacing(12);
    inClass->addWidget(new QLabel(u"분류내 자재명칭"_s, this));
    inClass->addWidget(edtSearch2, 1);
    inClass->addWidget(btnInClassSearch);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(name);
    layout->addLayout(classes);
    layout->addLayout(inClass);
    layout->addWidget(grdMainitem, 1);
    layout->addLayout(bar.layout);
    resize(640, 560);
}

// Calls pSetIme() as either search box takes the focus. The event is passed on in every case, so
// the box still handles its own focus change.
bool TfrmTnsSitm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == edtSearch1 || watched == edtSearch2))
        pSetIme(1, this);
    return QDialog::eventFilter(watched, event);
}

void TfrmTnsSitm::groupLookup(int level)
{
    // The level is used as an array index below, so anything outside 1 to 4 is dropped here.
    if (level < 1 || level > 4)
        return;
    // Checks the levels above the asked one from the top down and stops at the first empty one.
    // For level 4 the index runs 0 to 2, which is as far as kMissingLevel goes.
    for (int i = 0; i + 1 < level; ++i) {
        if (edtGcode[i]->text().trimmed().isEmpty()) {
            fMsgBox(QString::fromUtf16(kMissingLevel[i]), u"분류 오류"_s, MB_OK);
            edtGcode[level - 1]->setFocus();
            return;
        }
    }
    // The codes of the higher levels go into the lookup trimmed.
    HlpOneArgs args =
        levelPickerArgs(level, edtGcode[0]->text().trimmed(), edtGcode[1]->text().trimmed(),
                        edtGcode[2]->text().trimmed(), u"60;165"_s);
    // The number completes the field names: level 2 reads gcode2 and gname2 into the second pair
    // of boxes.
    const QString n = QString::number(level);
    args.resultFields = args.fields;
    if (auto r = pickInto(m_ctx, m_host, args,
                          {{u"gcode"_s + n, edtGcode[level - 1]},
                           {u"gname"_s + n, edtGname[level - 1]}});
        !r)
        showError(r.error().message);
}

// Joins the trimmed codes in level order into the prefix for kByClass. "01", "002", "003" and an
// empty fourth box give "01002003", which also finds everything below that level; a fourth code
// "004" narrows it to "01002003004". Call it only after classChosen(), as an empty box in the
// middle would pull the later codes forward.
QString TfrmTnsSitm::classCode() const
{
    QString code;
    for (ButtonEdit *e : edtGcode)
        code += e->text().trimmed();
    return code;
}

bool TfrmTnsSitm::classChosen()
{
    // Stops at level 3: the fourth level may stay empty and then only leaves the prefix shorter.
    for (int i = 0; i < 3; ++i) {
        if (edtGcode[i]->text().trimmed().isEmpty()) {
            fMsgBox(u"분류선택을 해주세요."_s, u"분류오류"_s, MB_OK);
            edtGcode[0]->setFocus();
            return false;
        }
    }
    return true;
}

// Runs one search. A null text or gcode means the condition has no such placeholder, and no value
// is added for it; callers pass QString() for that. The condition goes into the SQL as it is, so
// it must be one of the fixed texts above, while user input travels as values.
void TfrmTnsSitm::search(const QString &condition, const QString &text, const QString &gcode)
{
    SqlValues values;
    if (!text.isNull())
        values.append({u"text"_s, text});
    if (!gcode.isNull())
        values.append({u"gcode"_s, gcode});
    const auto opened =
        openDataSet(cdstMainitem, m_host.sckiTotal(), u"dstpFind3"_s,
                    kStandardColumns + condition + u" order by s.maname, s.masize"_s, values);
    // On failure only the error is shown; the completion message and the focus change are skipped.
    if (!opened.ok()) {
        showError(opened.error().message);
        return;
    }
    showMessage(u"검색이 완료되었습니다."_s);
    grdMainitem->setFocus();
}

// An empty text is refused because strpos() finds an empty string at position 1 of any synonym,
// which would list every material that has one.
void TfrmTnsSitm::btnNameSearchClick()
{
    if (edtSearch1->text().trimmed().isEmpty()) {
        fMsgBox(u"검색할 자재를 입력해주세요"_s, u"입력오류"_s, MB_OK);
        edtSearch1->setFocus();
        return;
    }
    search(kBySynonym, edtSearch1->text().trimmed(), QString());
}

void TfrmTnsSitm::btnClassSearchClick()
{
    if (classChosen())
        search(kByClass, QString(), classCode());
}

void TfrmTnsSitm::btnInClassSearchClick()
{
    if (!classChosen())
        return;
    if (edtSearch2->text().trimmed().isEmpty()) {
        fMsgBox(u"검색할 자재를 입력해주세요"_s, u"입력오류"_s, MB_OK);
        edtSearch2->setFocus();
        return;
    }
    // Both conditions apply together, so both :text and :gcode get a value.
    search(kBySynonym + u" and "_s + kByClass, edtSearch2->text().trimmed(), classCode());
}

void TfrmTnsSitm::btnAllClick()
{
    copyRows(CopyScope::All, u"조회된 기준자재를 이송하시겠습니까?"_s);
}

void TfrmTnsSitm::btnSelClick()
{
    copyRows(CopyScope::Marked, u"선택된 기준자재를 이송하시겠습니까?"_s);
}

// Takes all loaded rows or the marked ones, as scope says, and reads five fields that must be in
// kStandardColumns. The signal goes out only when copyWithQuestion() answers true, so otherwise
// the materials window is not told to read again.
void TfrmTnsSitm::copyRows(CopyScope scope, const QString &question)
{
    const auto materials =
        materialsToCopy(cdstMainitem, grdMainitem, scope,
                        {u"maname"_s, u"masize"_s, u"maunit"_s, u"macode"_s, u"magcode"_s});
    if (copyWithQuestion(m_host, materials, question, u"기준자재 이송"_s))
        Q_EMIT materialsCopied();
}

}   // namespace korvo
