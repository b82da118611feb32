#include "return_presses_button.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace ui {

bool ReturnPressesButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        key->modifiers() & ~Qt::KeypadModifier) {
        return false;
    }
    // The button ignored the key, which then came up to the window watched here.
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    auto* window = qobject_cast<QWidget*>(watched);
    if (button == nullptr || window == nullptr || !window->isAncestorOf(button)) {
        return false;
    }
    // A held key repeats: one press, one click, as with Space.
    if (!key->isAutoRepeat() && button->isEnabled() && button->isVisible()) {
        button->click();
    }
    return true;
}

}  // namespace ui
