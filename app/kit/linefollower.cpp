#include "app/kit/linefollower.h"

#include "app/host/formhost.h"
#include "app/host/formregistry.h"
#include "platform/data/clientdataset.h"
#include "platform/ui/desktop.h"
#include "platform/ui/msgbox.h"

#include <QApplication>
#include <QMdiArea>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Views open at the top right of the window area, over the entry windows' right edge rather
// than over the menu and the lines; a second view steps left and down from an open one. The
// whole view, frame included, stays on the screen.
void placeView(FormHost &host, QWidget *view)
{
    QMdiArea *area = host.mdiArea();
    if (!area || !area->isVisible())
        return;
    const QPoint topLeft = area->mapToGlobal(QPoint(0, 0));
    QPoint at(topLeft.x() + area->width() - view->width(), topLeft.y());
    const QWidgetList windows = QApplication::topLevelWidgets();
    auto taken = [&](const QPoint &p) {
        for (QWidget *w : windows)
            if (w != view && w->isVisible() && dynamic_cast<LineFollower *>(w) && w->pos() == p)
                return true;
        return false;
    };
    for (int step = 0; step < 8 && taken(at); ++step)
        at += QPoint(-30, 30);
    placeOnScreen(view, at);
}

}   // namespace

FollowedLine followedMaterial(ClientDataSet &lines)
{
    FollowedLine line;
    line.stcode = lines.fieldByName(u"stitem_stcode"_s).asString();
    line.stname = lines.fieldByName(u"stname"_s).asString();
    line.stsize = lines.fieldByName(u"stsize"_s).asString();
    line.stunit = lines.fieldByName(u"stunit"_s).asString();
    return line;
}

void followViews(const QList<QPointer<QWidget>> &views, const FollowedLine &line)
{
    for (const QPointer<QWidget> &w : views)
        if (auto *view = dynamic_cast<LineFollower *>(w.data()); view && view->following())
            view->followLine(line);
}

QWidget *openFollower(FormHost &host, const QString &formName, const QString &caption,
                      QPointer<QWidget> &current, const FollowedLine &line)
{
    if (current)
        current->close();
    if (!host.forms().contains(formName)) {
        showMessage(u"'"_s + caption + u"' 화면은 아직 준비되지 않았습니다."_s);
        return nullptr;
    }
    QWidget *view = host.createForm(formName, nullptr, handing(line));
    if (!view)
        return nullptr;   // refused to open, shown by the registry
    view->setAttribute(Qt::WA_DeleteOnClose);
    placeView(host, view);
    view->show();
    current = view;
    return view;
}

}   // namespace korvo
