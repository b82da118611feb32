#pragma once

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QString>
#include <QTimer>

#include "ui/form1.h"

namespace worksheet::testing {

// The page under a name, as Ctrl+S makes it, its PDF not saved: the name goes on the surface
// and the ink so far becomes the background. The boxes are answered as they open.
inline void putNameOnPage(ui::Form1& form, const QString& name) {
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&name] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QInputDialog*>(modal)) {
            box->setTextValue(name);
            box->accept();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();  // the file's place
        }
    });
    answer.start(10);
    form.session().savePdfWithName();
    form.refresh();
}

}  // namespace worksheet::testing
