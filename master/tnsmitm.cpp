/*
 * Finds a partner's materials on the server and copies them into the member's own. FormCreate
 * reads the customer list, against which typed codes are checked; btnSearchClick fills cdstCuitem
 * for the code and text entered, and copyRows passes its rows to the shared copy functions. The
 * grid, the count label and both copy buttons work from cdstCuitem. A change of the customer code
 * closes it, so materials found for one customer are not copied under another.
 */
#include "master/tnsmitm.h"

#include "app/core/appcontext.h"
#include "app/core/commproc_ui.h"
#include "app/host/formhost.h"
#include "app/lookups/hlpone.h"
#include "app/lookups/lookups.h"
#include "master/meitemcopy.h"
#include "platform/data/dataaccess.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/edits.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/named.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// What the server says when the partner's list cannot be read.
QString partnerRefusal(const DbError &error)
{
    // Three error states have a fixed text of their own; any other error shows a general line
    // followed by its own message.
    if (error.sqlState == u"KR001"_s)
        return u"등록된 거래처가 아닙니다."_s;
    if (error.sqlState == u"KR002"_s)
        return u"거래처가 회원사가 아니어서 자재를 가져올 수 없습니다."_s;
    if (error.sqlState == u"KR003"_s)
        return u"거래처의 서버 정보가 없어 자재를 가져올 수 없습니다."_s;
    return u"거래처 자재를 읽지 못했습니다.\r"_s + error.message;
}

}   // namespace

TfrmTnsMitm::TfrmTnsMitm(AppContext &ctx, FormHost &host, QWidget *parent)
    : DialogForm(ctx, host, FormSpec::dialog(u"frmTnsMitm"_s, u"거래처자재이송"_s), parent)
{
    adoptDataSets({{&cdstCust, u"cdstCust"_s}, {&cdstCuitem, u"cdstCuitem"_s}});
    cdstCust.setReadOnly(true);
    cdstCuitem.setReadOnly(true);
    // Comes before the connections and handlers below, which need the widgets it creates.
    buildUi();
    connect(edtCustCode, &ButtonEdit::buttonClicked, this, &TfrmTnsMitm::custLookup);
    connect(edtCustCode, &QLineEdit::textChanged, this, &TfrmTnsMitm::edtCustCodeChange);
    setUpperCaseInput(edtCustCode);
    // Enter in the empty code box opens the customer lookup.
    setEnterHandler(edtCustCode, [this] {
        if (!edtCustCode->text().trimmed().isEmpty())
            return false;
        custLookup();
        return true;
    });
    connect(btnSearch, &QPushButton::clicked, this, &TfrmTnsMitm::btnSearchClick);
    connect(btnAll, &QPushButton::clicked, this, &TfrmTnsMitm::btnAllClick);
    connect(btnSel, &QPushButton::clicked, this, &TfrmTnsMitm::btnSelClick);
    // Enter in the search box searches.
    setEnterHandler(edtSearch, [this] {
        btnSearchClick();
        return true;
    });
    installEnterAsTab(this);
    edtCustCode->installEventFilter(this);
    edtSearch->installEventFilter(this);
}

TfrmTnsMitm::~TfrmTnsMitm()
{
    // The grid is a child widget and is destroyed by the base class, after the data set members
    // are gone, so it has to let go of cdstCuitem here.
    grdCuitem->setDataSet(nullptr);
}

void TfrmTnsMitm::buildUi()
{
    edtCustCode = makeNamed<ButtonEdit>(this, u"edtCustCode"_s);
    edtCustCode->setMaxLength(4);
    edtCustCode->setFixedWidth(90);
    edtCustName = makeNamed<QLineEdit>(this, u"edtCustName"_s);
    edtCustName->setReadOnly(true);
    edtCustName->setFocusPolicy(Qt::NoFocus);
    edtSearch = makeNamed<QLineEdit>(this, u"edtSearch"_s);
    btnSearch = makeNamed<QPushButton>(this, u"btnSearch"_s, u"검색"_s);
    grdCuitem = makeNamed<DataGrid>(this, u"grdCuitem"_s);
    setupListGrid(grdCuitem,
                  {GridColumn(u"stname"_s, u"자재명칭"_s, 220),
                   GridColumn(u"stsize"_s, u"규격"_s, 160), GridColumn(u"stunit"_s, u"단위"_s, 50),
                   GridColumn(u"macode"_s, u"구분"_s, 100)},
                  &cdstCuitem, ListSelection::Extended);
    // The bar already closes the dialog and follows the list's row count; the constructor connects
    // btnAll and btnSel.
    const CopyBar bar = makeCopyBar(this, cdstCuitem);
    lblCount = bar.lblCount;
    btnAll = bar.btnAll;
    btnSel = bar.btnSel;
    btnClose = bar.btnClose;
    // Like the buttons of the bar, so that Enter in a box is left to the handlers set in the
    // constructor.
    btnSearch->setAutoDefault(false);

    auto *cust = new QHBoxLayout;
    cust->addWidget(new QLabel(u"거래처"_s, this));
    cust->addWidget(edtCustCode);
    cust->addWidget(edtCustName, 1);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(u"자재명칭"_s, this));
    search->addWidget(edtSearch, 1);
    search->addWidget(btnSearch);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cust);
    layout->addLayout(search);
    layout->addWidget(grdCuitem, 1);
    layout->addLayout(bar.layout);
    resize(640, 520);
}

Result<void> TfrmTnsMitm::FormCreate()
{
    const auto opened =
        openDataSet(cdstCust, m_host.sckiTotal(), u"dstpFind3"_s,
                    u"select * from customer where member_mid = :mid order by ccode, cname"_s,
                    {{u"mid"_s, m_ctx.signIn.gsMemberId}});
    // A failed read is shown but not returned, so the window still opens. Typed codes then find no
    // name, and leaving the box with a code in it opens the lookup.
    if (!opened.ok())
        showError(opened.error().message);
    // findKey searches the index fields, so the edit handlers can look up a code only with this
    // index set.
    cdstCust.setIndexFieldNames(u"ccode"_s);
    return {};
}

bool TfrmTnsMitm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == edtCustCode)
        edtCustCodeExit();
    else if (event->type() == QEvent::FocusIn && watched == edtSearch)
        pSetIme(1, this);
    else if (event->type() == QEvent::FocusIn && watched == edtCustCode)
        pSetIme(0, this);
    // The filter only reacts to the focus changes and passes each event on, so the boxes still
    // handle their own focus.
    return QDialog::eventFilter(watched, event);
}

// A new customer closes the list found for the previous one.
void TfrmTnsMitm::edtCustCodeChange()
{
    // Runs on each change of the text, typed or written by the lookup. Retyping the same code
    // therefore also needs a new search.
    cdstCuitem.close();
    const QString code = edtCustCode->text().trimmed();
    // A code typed only in part is normally not found, so the name stays empty until the code
    // matches a customer.
    edtCustName->setText(cdstCust.isActive() && !code.isEmpty() && cdstCust.findKey({code})
                             ? cdstCust.fieldByName(u"cname"_s).asString()
                             : QString());
}

void TfrmTnsMitm::edtCustCodeExit()
{
    const QString code = edtCustCode->text().trimmed();
    // An empty box may be left freely, since the search asks for the customer itself. A code that
    // is unknown, or cannot be checked because the customer list is closed, opens the lookup.
    if (!code.isEmpty() && !(cdstCust.isActive() && cdstCust.findKey({code})))
        custLookup();
}

void TfrmTnsMitm::custLookup()
{
    HlpOneArgs args = lookupArgs(Lookup::Customer, m_ctx.signIn);
    args.widths = u"155;40;120"_s;
    offerCustomerWindow(args, &m_host);
    // The pick is written straight into the two boxes; a changed code then runs edtCustCodeChange,
    // which closes the previous list.
    if (auto r =
            pickInto(m_ctx, m_host, args, {{u"cname"_s, edtCustName}, {u"ccode"_s, edtCustCode}});
        !r) {
        showError(r.error().message);
        return;
    }
    // When the lookup ends with the code box still empty, the focus is not moved on to the search
    // box.
    if (!edtCustCode->text().trimmed().isEmpty())
        edtSearch->setFocus();
}

void TfrmTnsMitm::btnSearchClick()
{
    if (edtCustCode->text().trimmed().isEmpty()) {
        fMsgBox(u"검색할 거래처를 입력 해주세요"_s, u"입력오류"_s, MB_OK);
        edtCustCode->setFocus();
        return;
    }
    // An empty text is stopped here, so the server function is not called without something to
    // search for.
    if (edtSearch->text().trimmed().isEmpty()) {
        fMsgBox(u"검색할 자재를 입력해주세요"_s, u"입력오류"_s, MB_OK);
        edtSearch->setFocus();
        return;
    }
    // The code and the text travel as named parameters, so a quote in a material name needs no
    // escaping.
    const auto opened = openDataSet(cdstCuitem, m_host.sckiTotal(), u"dstpFind1"_s,
                                    u"select * from korvo_partner_items(:ccode, :text)"_s,
                                    {{u"ccode"_s, edtCustCode->text().trimmed()},
                                     {u"text"_s, edtSearch->text().trimmed()}});
    if (!opened.ok()) {
        showError(partnerRefusal(opened.error()));
        return;
    }
    // Also shown when the search found nothing; the count label, updated on opening, tells the
    // number of rows.
    showMessage(u"검색이 완료되었습니다."_s);
    grdCuitem->setFocus();
}

void TfrmTnsMitm::btnAllClick()
{
    copyRows(CopyScope::All, u"조회된 거래처의 회원자재를 이송하시겠습니까?"_s);
}

void TfrmTnsMitm::btnSelClick()
{
    copyRows(CopyScope::Marked, u"선택된 거래처자재를 이송하시겠습니까?"_s);
}

void TfrmTnsMitm::copyRows(CopyScope scope, const QString &question)
{
    // The empty last name says that this list has no classification: materialsToCopy leaves
    // fromStandardList false, and copyMaterials sends a null classification.
    const auto materials =
        materialsToCopy(cdstCuitem, grdCuitem, scope,
                        {u"stname"_s, u"stsize"_s, u"stunit"_s, u"macode"_s, QString()});
    // True means that the copy was committed, even if the member already had every material and
    // none was added. A declined question or an error emits nothing.
    if (copyWithQuestion(m_host, materials, question, u"거래처자재 이송"_s))
        Q_EMIT materialsCopied();
}

}   // namespace korvo
