#include "app/notices/startnotice_viwgong.h"

#include "app/core/appcontext.h"
#include "app/notices/startnotice.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/msgbox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

TfrmViwGong::TfrmViwGong(AppContext &ctx, FormHost &host, QWidget *parent)
    : WindowForm(ctx, host,
                 FormSpec::mdi(u"frmViwGong"_s, u"공지사항"_s,
                               {false,
                                [this](QWidget *frame) {
                                    placeWithin(20, 20, 608, 900)(frame);
                                    loadPicture();
                                }}),
                 parent)
{
    cbChk = new QCheckBox(u"오늘 하루 안보기"_s, this);
    cbChk->setObjectName(u"cbChk"_s);
    btnClose = new QPushButton(u"닫       기"_s, this);
    btnClose->setObjectName(u"btnClose"_s);
    imgGong = new QLabel(this);
    imgGong->setObjectName(u"imgGong"_s);
    imgGong->setAlignment(Qt::AlignCenter);
    imgGong->setMinimumSize(1, 1);
    imgGong->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    auto *bar = new QHBoxLayout;
    bar->addWidget(cbChk);
    bar->addStretch(1);
    bar->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(imgGong, 1);
    layout->addLayout(bar);

    connect(cbChk, &QCheckBox::clicked, this, &TfrmViwGong::cbChkClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmViwGong::closeWindow);
    resize(608, 900);
}

void TfrmViwGong::setPicture(const QByteArray &picture)
{
    m_data = picture;
}

bool TfrmViwGong::hasPicture() const
{
    return !m_picture.isNull();
}

void TfrmViwGong::loadPicture()
{
    m_picture = QPixmap();
    imgGong->clear();
    if (m_data.isEmpty())
        return;
    if (!m_picture.loadFromData(m_data, "JPG") && !m_picture.loadFromData(m_data, "PNG")) {
        m_picture = QPixmap();
        showError(u"그림을 읽을 수 없습니다."_s);
        return;
    }
    showPicture();
}

void TfrmViwGong::showPicture()
{
    if (m_picture.isNull())
        return;
    imgGong->setPixmap(
        m_picture.scaled(imgGong->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfrmViwGong::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    showPicture();
}

void TfrmViwGong::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    closeWindow();
}

void TfrmViwGong::cbChkClick()
{
    StartNotices::recordGongChoice(noticeLoginOf(m_ctx.signIn), cbChk->isChecked());
    closeWindow();
}

void TfrmViwGong::closeWindow()
{
    closeMdiChild(this);
}

}   // namespace korvo
