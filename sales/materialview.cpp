/*
 * Shows one material in a small window that follows the opener's current line. A derived view adds
 * its list with addList and supplies refresh, which finds the current material and warehouse in
 * m_stcode and m_scode. The first line arrives through takeHandOver and is loaded by FormCreate;
 * later lines come through followLine, which loads at once.
 */
#include "sales/materialview.h"

#include "app/core/appcontext.h"
#include "app/kit/entrywidgets.h"
#include "platform/ui/named.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

MaterialView::MaterialView(AppContext &ctx, FormHost &host, const QString &formName,
                           const QString &caption, QWidget *parent)
    // A window of its own that its opener shows and frees (openFollower).
    : WindowForm(ctx, host, FormSpec{formName, caption, false, std::nullopt}, parent)
{
    // Qt::Tool keeps this a window of its own even when it has a parent.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    edtName = readOnlyBox(this, u"edtName"_s);
    edtSize = readOnlyBox(this, u"edtSize"_s);
    edtUnit = readOnlyBox(this, u"edtUnit"_s);
    btnClose = makeNamed<QPushButton>(this, u"btnClose"_s, u"작업종료"_s);
    m_header = new QGridLayout;
    m_header->addWidget(new QLabel(u"품  명"_s, this), 0, 0);
    m_header->addWidget(edtName, 0, 1, 1, 3);
    m_header->addWidget(new QLabel(u"규  격"_s, this), 1, 0);
    m_header->addWidget(edtSize, 1, 1);
    m_header->addWidget(new QLabel(u"단  위"_s, this), 1, 2);
    m_header->addWidget(edtUnit, 1, 3);
    m_main = new QVBoxLayout(this);
    m_main->addLayout(m_header);
    connect(btnClose, &QPushButton::clicked, this, [this] {
        // Set before close(), so following() is already false while the window closes. No other
        // code sets it.
        m_closedOk = true;
        close();
    });
}

// Also places the close button, which has no layout until then, so a view calls this once.
void MaterialView::addList(QWidget *list, int width, int height)
{
    m_main->addWidget(list, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnClose);
    m_main->addLayout(bottom);
    // "작업종료" is made first but comes last in the focus order.
    setTabOrder(list, btnClose);
    resize(width, height);
}

void MaterialView::takeHandOver(const FollowedLine &line)
{
    // Taken as it is, even when empty, and without a load, because FormCreate does the first one.
    m_scode = line.scode;
    showMaterial(line);
}

Result<void> MaterialView::FormCreate()
{
    refresh();   // a list that cannot be read is shown by the view; it opens all the same
    return {};
}

void MaterialView::followLine(const FollowedLine &line)
{
    // A line that names no warehouse keeps the previous one, so the list stays on it while the
    // material changes.
    if (!line.scode.isEmpty())
        m_scode = line.scode;
    showMaterial(line);
    refresh();
}

void MaterialView::showMaterial(const FollowedLine &line)
{
    // The code for the next refresh and the texts shown change together, so the header matches the
    // list once it is read.
    m_stcode = line.stcode;
    edtName->setText(line.stname);
    edtSize->setText(line.stsize);
    edtUnit->setText(line.stunit);
}

}   // namespace korvo
