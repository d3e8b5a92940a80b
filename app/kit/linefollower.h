#pragma once

#include "app/host/formhandover.h"

#include <QList>
#include <QPointer>
#include <QString>

class QWidget;

namespace korvo {

class ClientDataSet;

// The current line of an entry window, as the companion views (related slips, stock, customer
// prices) need it: the material and the document it belongs to. The opener hands the first one
// to the view it opens (openFollower), then each line it moves to (followViews).
struct FollowedLine
{
    QString stcode, stname, stsize, stunit;
    QString scode;          // the document's warehouse (empty for an estimate)
    QString date, no;       // the document's date "yyyymmdd" and number
    QString ccode, cname;   // the document's customer (empty: the view keeps the one it had)
    // Set by the opener when it opens a view; the view keeps them while it follows.
    int slipKind = 0;   // the opener's kind (7, 8, 11, 12, 13): the related documents to list
    QString side;       // the customers' side of the price view: "1" purchase, "2" sales
};

// A companion view that follows the entry window's current line while it is open. It takes the
// first line before its first load (takeHandOver: the values only, FormCreate loads). An entry
// window keeps a guarded pointer to the view it opened and, on every move to another line,
// calls followLine unless the view was closed with "작업종료".
class LineFollower : public TakesHandOver<FollowedLine>
{
public:
    virtual bool following() const = 0;
    // Takes the line and reads again.
    virtual void followLine(const FollowedLine &line) = 0;
};

// The material of the current line of an entry window's line set (stitem_stcode, stname, stsize,
// stunit); the caller adds the document.
FollowedLine followedMaterial(ClientDataSet &lines);
// Hands the line to every view of `views` that is open and still following.
void followViews(const QList<QPointer<QWidget>> &views, const FollowedLine &line);

class FormHost;

// Opens a companion view by form name as a window of its own, not modal, at the top right of
// the window area, after closing the one the opener had open (`current`, which then points at
// the new view). The view gets `line` before its first load. A program without the view names
// it ("'<caption>' 화면은 아직 준비되지 않았습니다.") and answers nullptr.
QWidget *openFollower(FormHost &host, const QString &formName, const QString &caption,
                      QPointer<QWidget> &current, const FollowedLine &line);

}   // namespace korvo
