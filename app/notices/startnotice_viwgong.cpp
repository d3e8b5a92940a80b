#include "app/notices/startnotice_viwgong.h"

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

TfrmViwGong::TfrmViwGong(
    const QByteArray &picture, std::function<void(bool)> recordChoice, QWidget *parent)
    : QWidget(parent)
    , m_data(picture)
    , m_recordChoice(std::move(recordChoice))
{
    setObjectName(u"frmViwGong"_s);
    setWindowTitle(u"공지사항"_s);
    setAttribute(Qt::WA_DeleteOnClose);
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
    setupMdiChild(this, {false, [this](QWidget *frame) {
                             placeAt(20, 20, 608, 900)(frame);
                             loadPicture();
                         }});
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
    if (m_recordChoice)
        m_recordChoice(cbChk->isChecked());
    closeWindow();
}

void TfrmViwGong::closeWindow()
{
    closeMdiChild(this);
}

} // namespace korvo
