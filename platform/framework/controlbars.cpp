#include "platform/framework/controlbars.h"

#include "platform/framework/afxres.h"
#include "platform/framework/frame.h"
#include "platform/framework/menu.h"
#include "platform/framework/resource_set.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLabel>

#include <dirent.h>

#include <cstring>
#include <memory>
#include <optional>

CToolBar::CToolBar()
{
    setObjectName(QStringLiteral("toolBar"));
    setWindowTitle(QStringLiteral("Standard"));
}

BOOL CToolBar::CreateEx(CFrameWnd* parent, UINT id)
{
    if (!parent)
        return FALSE;
    m_frame = parent;
    setProperty("controlId", id);
    parent->addToolBar(Qt::TopToolBarArea, this);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT resourceId)
{
    const ToolBarResource* bar = resource_set::findToolBar(resourceId);
    if (!bar)
        return FALSE;
    setIconSize(QSize(bar->buttonWidth, bar->buttonHeight));
    for (const ToolBarButton& button : bar->buttons) {
        if (button.command == ID_SEPARATOR) {
            addSeparator();
            continue;
        }
        const QPixmap own = resource_set::toolBarImage(button.command, bar->buttonWidth, bar->buttonHeight);
        const QIcon icon = QIcon::fromTheme(QString::fromUtf8(button.themeIcon), QIcon(own));
        const QStringList prompt = resource_set::loadString(button.command).split(QLatin1Char('\n'));
        QAction* action = addAction(icon, prompt.value(1));
        action->setProperty("tarveloCommand", button.command);
        action->setToolTip(prompt.value(1));
        action->setStatusTip(prompt.value(0));
        const UINT command = button.command;
        connect(action, &QAction::triggered, this, [this, command] {
            if (m_frame)
                m_frame->RouteCommand(command, true);
        });
    }
    return TRUE;
}

void CToolBar::EnableDocking(DWORD alignment)
{
    Qt::ToolBarAreas areas;
    if (alignment & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftToolBarArea;
    if (alignment & CBRS_ALIGN_TOP)
        areas |= Qt::TopToolBarArea;
    if (alignment & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightToolBarArea;
    if (alignment & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomToolBarArea;
    setAllowedAreas(areas);
    setMovable(areas != Qt::NoToolBarArea);
    setFloatable(areas != Qt::NoToolBarArea);
}

QAction* CToolBar::ButtonOf(UINT command) const
{
    for (QAction* action : actions())
        if (!action->isSeparator() && commandOf(action) == command)
            return action;
    return nullptr;
}

namespace {

struct LockKeyLed {
    UINT indicator;
    const char* ledSuffix;  // the kernel's name for the keyboard light
};

constexpr LockKeyLed kLockKeyLeds[] = {
    {ID_INDICATOR_CAPS, "::capslock"},
    {ID_INDICATOR_NUM, "::numlock"},
    {ID_INDICATOR_SCRL, "::scrolllock"},
};

// The keyboards' lights the system shows, read once for all the indicators of a refresh: the
// refresh runs five times a second.
QStringList keyboardLights()
{
    QStringList names;
    std::unique_ptr<DIR, int (*)(DIR*)> leds(::opendir("/sys/class/leds"), ::closedir);
    if (!leds)
        return names;
    while (const dirent* entry = ::readdir(leds.get()))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.append(QFile::decodeName(entry->d_name));
    return names;
}

// Whether a lock key is on, from the keyboards' lights (Qt reports no lock states): on while
// any keyboard's light is on; unknown where no keyboard shows its lights to the system.
std::optional<bool> lockKeyState(UINT indicator, const QStringList& lights)
{
    for (const LockKeyLed& led : kLockKeyLeds) {
        if (led.indicator != indicator)
            continue;
        const QDir leds(QStringLiteral("/sys/class/leds"));
        bool shown = false;
        for (const QString& name : lights) {
            if (!name.endsWith(QLatin1String(led.ledSuffix), Qt::CaseInsensitive))
                continue;
            shown = true;
            QFile brightness(leds.filePath(name + QStringLiteral("/brightness")));
            if (brightness.open(QIODevice::ReadOnly) && brightness.readAll().trimmed().toInt() > 0)
                return true;
        }
        return shown ? std::optional<bool>(false) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

CStatusBar::CStatusBar()
{
    setObjectName(QStringLiteral("statusBar"));
    setSizeGripEnabled(true);
}

BOOL CStatusBar::Create(CFrameWnd* parent, UINT id)
{
    if (!parent)
        return FALSE;
    setProperty("controlId", id);
    parent->setStatusBar(this);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    if (!ids || count < 1)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        auto* label = new QLabel(this);
        if (ids[i] == ID_SEPARATOR) {
            if (m_message)
                return FALSE;
            m_message = label;
            label->setText(resource_set::loadString(AFX_IDS_IDLEMESSAGE));
            addWidget(label, 1);
            continue;
        }
        const QString text = resource_set::loadString(ids[i]);
        if (text.isEmpty())
            return FALSE;
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 8);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        addPermanentWidget(label);
        m_indicators.push_back({ids[i], label});
    }
    RefreshIndicators();
    return TRUE;
}

void CStatusBar::SetMessageText(const QString& text)
{
    if (m_message)
        m_message->setText(text);
}

QString CStatusBar::MessageText() const
{
    return m_message ? m_message->text() : QString();
}

void CStatusBar::RefreshIndicators()
{
    const QStringList lights = keyboardLights();
    for (const Indicator& indicator : m_indicators) {
        const std::optional<bool> on = lockKeyState(indicator.id, lights);
        indicator.label->setText(on.value_or(false) ? resource_set::loadString(indicator.id) : QString(""));
    }
}
