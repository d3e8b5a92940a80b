#pragma once

#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>

class QAction;
class QHBoxLayout;
class QGridLayout;
class QLabel;

namespace korvo {

// The right a menu entry carries for the signed-in user: 0 read and write, 1 view only,
// 2 no access. Kept on the action (or any object) as its "Tag".
int tagOf(const QObject *object);
void setTag(QObject *object, int tag);

class RibbonGroup;

// One page of the ribbon: groups of large buttons side by side.
class RibbonPage : public QWidget
{
public:
    explicit RibbonPage(QWidget *parent = nullptr);
    RibbonGroup *addGroup(const QString &caption);

private:
    QHBoxLayout *m_layout = nullptr;
};

// A captioned group of large buttons (icon above text) in one row, the caption underneath a
// rule, in a quieter colour than the buttons' texts.
class RibbonGroup : public QWidget
{
public:
    RibbonGroup(const QString &caption, QWidget *parent = nullptr);
    // A button for a new action named `name` ("agbSup"); the action is returned and owned by
    // the group, the button gets the same object name. Connect the action's triggered().
    QAction *addButton(const QString &name, const QString &caption, const QIcon &icon = {});
    QString caption() const;

private:
    QHBoxLayout *m_buttons = nullptr;
    QLabel *m_caption = nullptr;
};

// The main window's ribbon: tabbed pages of groups of large buttons. Pages are found by their
// caption as shown ("  매출관리  ", blanks included).
class Ribbon : public QTabWidget
{
public:
    explicit Ribbon(QWidget *parent = nullptr);
    RibbonPage *addPage(const QString &name, const QString &caption);
    RibbonPage *page(const QString &caption) const;
    bool selectPage(const QString &caption);
    // A button in the corner of the tab bar (the help button).
    QAction *addCornerButton(const QString &name, const QString &caption, const QIcon &icon = {});
};

// A status bar of fixed-width text panels (panel 0 first).
class StatusPanels : public QStatusBar
{
public:
    explicit StatusPanels(QWidget *parent = nullptr);
    int addPanel(int width);
    int panelCount() const { return int(m_panels.size()); }
    void setPanelText(int index, const QString &text);
    QString panelText(int index) const;

private:
    QList<QLabel *> m_panels;
};

// The shared progress bar of long operations. setPosition() paints at once, so the bar moves
// while a synchronous loop runs without giving the event loop a turn. At its minimum (idle) the
// bar is hidden, keeping its room.
class ProgressBar : public QProgressBar
{
public:
    explicit ProgressBar(QWidget *parent = nullptr);
    void setPosition(int position);
    int position() const { return value(); }
};

}   // namespace korvo
