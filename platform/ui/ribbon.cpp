/*
 * Builds the main window's command area and its status and progress display from plain Qt widgets.
 * Control runs from Ribbon through its pages and their groups down to single buttons, each a tool
 * button bound to a QAction of the same name. Callers get the action back and work through it, not
 * through the button. Objects are created with a Qt parent, which deletes them. StatusPanels and
 * ProgressBar stand apart and share no state with the ribbon.
 */
#include "platform/ui/ribbon.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korvo {

int tagOf(const QObject *object)
{
    // A null object and an object that never had a tag both read as 0, the value for read and
    // write.
    return object ? object->property("Tag").toInt() : 0;
}

void setTag(QObject *object, int tag)
{
    if (object)
        object->setProperty("Tag", tag);
}

namespace {

// An action named `name` with a tool button of the same name that triggers it.
std::pair<QAction *, QToolButton *> actionButton(QWidget *owner, const QString &name,
                                                 const QString &caption, const QIcon &icon)
{
    auto *action = new QAction(icon, caption, owner);
    action->setObjectName(name);
    auto *button = new QToolButton(owner);
    button->setObjectName(name);
    // The button takes its text, icon and enabled state from the action, so changing the action is
    // enough to change the button. As both carry one name, a lookup by name needs the type as
    // well.
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    return {action, button};
}

}   // namespace

RibbonPage::RibbonPage(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(4);
    // This stretch must stay the last item: it takes the spare width and keeps the groups to the
    // left.
    m_layout->addStretch(1);
}

RibbonGroup *RibbonPage::addGroup(const QString &caption)
{
    auto *group = new RibbonGroup(caption, this);
    // Inserts before the closing stretch: with two groups the layout counts 3 items, so the third
    // group goes in at index 2.
    m_layout->insertWidget(m_layout->count() - 1, group);
    return group;
}

RibbonGroup::RibbonGroup(const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 0);
    outer->setSpacing(0);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(1);
    outer->addLayout(m_buttons, 1);
    // A rule between the buttons and the group's caption, so the caption does not read as a
    // second line of the button above it.
    auto *rule = new QFrame(this);
    rule->setObjectName(u"captionRule"_s);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    // A group without a caption hides its rule but keeps the rule's room. The policy is a copy and
    // counts only once it is set back.
    QSizePolicy keepRoom = rule->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    rule->setSizePolicy(keepRoom);
    rule->setVisible(!caption.isEmpty());
    outer->addSpacing(2);
    outer->addWidget(rule);
    m_caption = new QLabel(caption, this);
    m_caption->setForegroundRole(QPalette::PlaceholderText);
    m_caption->setObjectName(u"caption"_s);
    m_caption->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_caption);
}

QString RibbonGroup::caption() const
{
    return m_caption->text();
}

QAction *RibbonGroup::addButton(const QString &name, const QString &caption, const QIcon &icon)
{
    auto [action, button] = actionButton(this, name, caption, icon);
    // A button without an icon shows its text alone.
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly
                                             : Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    button->setMinimumSize(64, 56);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_buttons->addWidget(button);
    return action;
}

Ribbon::Ribbon(QWidget *parent)
    : QTabWidget(parent)
{
    setDocumentMode(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

RibbonPage *Ribbon::addPage(const QString &name, const QString &caption)
{
    auto *page = new RibbonPage(this);
    page->setObjectName(name);
    // The tab widget takes over the page as its child here.
    addTab(page, caption);
    return page;
}

RibbonPage *Ribbon::page(const QString &caption) const
{
    for (int i = 0; i < count(); ++i) {
        // The caption must match exactly, blanks included, and the first of equal captions wins.
        // The cast relies on tabs being added through addPage().
        if (tabText(i) == caption)
            return static_cast<RibbonPage *>(widget(i));
    }
    return nullptr;
}

bool Ribbon::selectPage(const QString &caption)
{
    RibbonPage *p = page(caption);
    if (!p)
        return false;
    setCurrentWidget(p);
    return true;
}

QAction *Ribbon::addCornerButton(const QString &name, const QString &caption, const QIcon &icon)
{
    auto [action, button] = actionButton(this, name, caption, icon);
    // A corner holds one widget, so a second call puts its button in the first one's place.
    setCornerWidget(button, Qt::TopRightCorner);
    return action;
}

StatusPanels::StatusPanels(QWidget *parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

int StatusPanels::addPanel(int width)
{
    auto *label = new QLabel(this);
    // The name is made before the append, so the size is the new panel's index: "panel0" for the
    // first.
    label->setObjectName(u"panel%1"_s.arg(m_panels.size()));
    label->setFixedWidth(width);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    addWidget(label);
    m_panels.append(label);
    return int(m_panels.size() - 1);
}

void StatusPanels::setPanelText(int index, const QString &text)
{
    // An index outside the panels is ignored here and reads as an empty text in panelText().
    if (index >= 0 && index < m_panels.size())
        m_panels.at(index)->setText(text);
}

QString StatusPanels::panelText(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels.at(index)->text() : QString();
}

ProgressBar::ProgressBar(QWidget *parent)
    : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
    // Idle (at its minimum) the bar is not drawn at all, and keeps its room in the layout.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    setVisible(false);
    // The bar follows its value from here on. It stays visible at 100 until the value goes back to
    // 0.
    connect(this, &QProgressBar::valueChanged, this,
            [this](int value) { setVisible(value > minimum()); });
}

void ProgressBar::setPosition(int position)
{
    // Positions outside the range are clamped: 130 becomes 100, and -5 becomes 0, which hides the
    // bar.
    setValue(std::clamp(position, minimum(), maximum()));
    repaint();
}

}   // namespace korvo
