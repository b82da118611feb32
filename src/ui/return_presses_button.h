#pragma once

#include <QObject>

namespace ui {

// Return and Enter press the focused push button, option button or check box of the window it
// watches, as Space does: Qt's buttons outside a dialog take only Space.
class ReturnPressesButton : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ui
