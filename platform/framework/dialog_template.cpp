#include "platform/framework/dialog_template.h"

#include "platform/framework/resource_set.h"
#include "platform/framework/trackbar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <vector>

namespace {

constexpr const char* kControlId = "controlId";

// A check box that a click only reports: its state is the program's to set.
class PlainCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override {}
};

// An auto radio button: a click, a double-click or Space selects it, and a selected one stays
// selected; only the selection of another button of its group clears it. (A Qt radio button
// outside an exclusive group toggles instead.)
class AutoRadioButton : public QRadioButton {
public:
    AutoRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent)
    {
        setAutoExclusive(false);  // groups follow the template's WS_GROUP marks
    }

protected:
    void nextCheckState() override { setChecked(true); }
};

QWidget* makeControl(QWidget* parent, const DialogControl& control, QSize size)
{
    const QString text = QString::fromUtf8(control.text ? control.text : "");
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* button = new QPushButton(text, parent);
        button->setDefault(control.kind == ControlKind::DefPushButton);
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::Static: {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        return label;
    }
    case ControlKind::Icon: {
        auto* label = new QLabel(parent);
        label->setPixmap(resource_set::loadIcon(control.iconId).pixmap(size));
        return label;
    }
    case ControlKind::Trackbar: {
        auto* slider = new Trackbar((control.style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        // The page is a fifth of the range, at least 1, as the platform's trackbar has it
        // while no page size is set: a click in the channel moves the thumb that far.
        QObject::connect(slider, &QSlider::rangeChanged, slider,
                         [slider](int min, int max) { slider->setPageStep(qMax(1, (max - min) / 5)); });
        slider->setRange(0, 100);  // a trackbar's own range until it is set
        // Without automatic ticks a trackbar marks only its ends; no marks reads the same.
        slider->setTickPosition(QSlider::NoTicks);
        return slider;
    }
    case ControlKind::Edit:
        return new QLineEdit(text, parent);
    case ControlKind::CheckBox:
        return new PlainCheckBox(text, parent);
    case ControlKind::RadioButton:
        return new AutoRadioButton(text, parent);
    case ControlKind::GroupBox: {
        // A frame and a title, drawn over the controls it frames but never in their way:
        // they take the clicks, as there.
        auto* box = new QGroupBox(text, parent);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    }
    }
    return new QWidget(parent);
}

// Auto radio buttons: checking one unchecks the others of its group, the controls from one
// WS_GROUP mark to the next. None need be checked (Qt's own exclusive groups insist on one
// once any was).
void linkRadioGroup(const std::vector<QRadioButton*>& group)
{
    for (QRadioButton* radio : group) {
        QObject::connect(radio, &QRadioButton::toggled, radio, [radio, group](bool checked) {
            if (!checked)
                return;
            for (QRadioButton* other : group)
                if (other != radio)
                    other->setChecked(false);
        });
    }
}

}  // namespace

DialogBaseUnits dialogBaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int average = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    return DialogBaseUnits{qMax(1, average), qMax(1, metrics.height())};
}

QRect dialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy)
{
    auto toX = [&](int v) { return (v * units.x + 2) / 4; };
    auto toY = [&](int v) { return (v * units.y + 4) / 8; };
    return QRect(toX(x), toY(y), toX(cx), toY(cy));
}

QSize buildDialogControls(QWidget* parent, const DialogTemplate& dialog)
{
    // The template names its font and size; the application's family stands in for the face.
    QFont font = QApplication::font();
    if (dialog.pointSize > 0)
        font.setPointSize(dialog.pointSize);
    parent->setFont(font);
    const DialogBaseUnits units = dialogBaseUnits(font);
    std::vector<QRadioButton*> radioGroup;
    for (const DialogControl& control : dialog.controls) {
        if (control.style & WS_GROUP) {
            linkRadioGroup(radioGroup);
            radioGroup.clear();
        }
        const QRect place = dialogUnitsToPixels(units, control.x, control.y, control.cx, control.cy);
        QWidget* widget = makeControl(parent, control, place.size());
        widget->setGeometry(place);
        widget->setProperty(kControlId, control.id);
        widget->setProperty("tarveloGroupStart", bool(control.style & WS_GROUP));
        if (!(control.style & WS_TABSTOP) && control.kind != ControlKind::Static && control.kind != ControlKind::Icon)
            widget->setFocusPolicy(Qt::ClickFocus);
        if (auto* radio = qobject_cast<QRadioButton*>(widget))
            radioGroup.push_back(radio);
    }
    linkRadioGroup(radioGroup);
    return dialogUnitsToPixels(units, 0, 0, dialog.cx, dialog.cy).size();
}

QWidget* findDialogItem(const QWidget* parent, UINT id)
{
    for (QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QVariant value = child->property(kControlId);
        if (value.isValid() && value.toUInt() == id)
            return child;
    }
    return nullptr;
}

void connectDialogButtons(QWidget* parent, const DialogTemplate& dialog, const std::function<void(UINT)>& onClick)
{
    for (const DialogControl& control : dialog.controls) {
        auto* button = qobject_cast<QAbstractButton*>(findDialogItem(parent, control.id));
        if (!button || qobject_cast<QRadioButton*>(button))
            continue;
        const UINT id = control.id;
        QObject::connect(button, &QAbstractButton::clicked, parent, [onClick, id] { onClick(id); });
    }
}
