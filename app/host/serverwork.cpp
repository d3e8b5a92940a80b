/*
 * Ties the application's wait cursor and an optional progress bar to one object's scope.
 */
#include "app/host/serverwork.h"

#include "app/host/formhost.h"
#include "platform/ui/ribbon.h"

#include <QApplication>

#include <algorithm>

namespace korvo {

ServerWork::ServerWork(FormHost &host, int calls)
    : m_bar(host.prsbWork())
{
    if (m_bar) {
        // One extra for the starting position: 3 calls give maximum 4, reached by the third step.
        m_bar->setMaximum(std::max(1, calls) + 1);
        m_bar->setPosition(1);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

ServerWork::~ServerWork()
{
    QApplication::restoreOverrideCursor();
    if (m_bar)
        m_bar->setPosition(0);
}

void ServerWork::step()
{
    if (m_bar)
        m_bar->setPosition(1 + ++m_done);
}

}   // namespace korvo
