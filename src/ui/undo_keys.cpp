/*
 * Gives each key sequence its own QShortcut, a child of the window that keeps a copy of its
 * action.
 */
#include "undo_keys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace ui {

void addUndoKeys(QWidget& window, std::function<void()> undo, std::function<void()> redo) {
    const auto add = [&window](QKeySequence keys, const std::function<void()>& action) {
        auto* shortcut = new QShortcut(keys, &window);
        shortcut->setContext(Qt::WindowShortcut);
        // The copies can last as long as the window, so what they capture must too.
        QObject::connect(shortcut, &QShortcut::activated, &window, action);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_Z), undo);
    add(QKeySequence(Qt::CTRL | Qt::Key_Y), redo);
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), redo);
}

}  // namespace ui
